#pragma once
// The option commands of the construction windows: what the mouse buttons do and
// the toolbar, the on/off options, the appearance of point labels, the figure's
// description, the codes of the measurement symbols, undo and redo, the function
// library and the PiCTeX export.

#include <cstdint>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/dialogs/LabDlg.h"
#include "engine/model/CommandState.h"

namespace kv {

class TExprEngine;

// What the option commands need of their window beyond the common host.
class TOptionHost : public TCommandHost {
public:
    virtual TCommandState& CommandState() = 0;
    virtual TExprEngine& Evaluator() = 0;
    // The mouse mode (the "&Botões" command's number).
    virtual int16_t MouseMode() = 0;
    virtual void SetMouseMode(int16_t mode) = 0;
    // The toolbar: made on first use, then shown; a visible one shows the mode.
    virtual void ShowToolbar() = 0;
    virtual void ShowToolbarMode() = 0;
    // The open graph window follows "&Monitorar traços".
    virtual void FollowMonitorTraces(bool on) = 0;
    virtual int16_t PointSize() = 0;
    virtual void SetPointSize(int16_t size) = 0;
    // The font dialog on one of the window's font slots; true when one was chosen.
    virtual bool ChooseFont(int slot) = 0;
    virtual bool AxesShown() = 0;
    // 1 shows every label, -1 hides them, 0 gives all the opposite of the last point's.
    virtual void ShowAllLabels(int mode) = 0;
    virtual std::string FigureDescription() = 0;
    virtual void SetFigureDescription(std::string text) = 0;
    // 0 undoes the last step, -1 redoes the last undone one.
    virtual void UndoRedo(int kind) = 0;
    // The function library (modeless, made on first use).
    virtual void ShowFunctionDialog() = 0;
    // The picture as PiCTeX source, traces and figure.
    virtual void ExportPictex() = 0;
};

class TOptionCommands {
public:
    explicit TOptionCommands(TOptionHost& host) : host_(host), labelHost_(*this) {}

    static void Register(TCommandTable& table, TModuleOf<TOptionCommands> of);

    // "&Botões": the mouse mode becomes the command's number.
    void CmMouseMode(int id);
    // The offset new labels and the "Em cima" / "Do lado" commands give, in pixels.
    int16_t DefaultLabelOffset() const { return defaultLabelOffset_; }

    // The option toggles.
    void CmToolbar();
    void CmAllowMouseDelete();
    void CmNegativeAngles();
    void CmCounterClockwise();
    void CmCopyAttributes();
    void CmFillCopy();
    void CmSaveLabels();
    void CmShowUnits();
    void CmMonitorTraces();
    void CmCollectData();
    // Check marks the menu level does not give.
    void CeSaveLabels(TCommandEnabler& ce);
    void CeShowUnits(TCommandEnabler& ce);
    void CeMonitorTraces(TCommandEnabler& ce);
    void CeMouseMode(TCommandEnabler& ce);

    // The label commands.
    void CmLabelStyle();
    void CmPointSize();
    void CmLabelFont();
    void CmAxisLabelFont();
    void CmPointMarks();
    void CmLabelsOnOff();
    void CmLabelsOnTop();
    void CmLabelsBeside();
    void CmSwapLabels();

    void CmHeader();
    void CmAsciiCodes();
    void CmUndo();
    void CmRedo();
    void CmFunctions();
    void CmPictex();

private:
    // The label dialog's view of the figure.
    class TModuleLabelHost : public TLabelHost {
    public:
        explicit TModuleLabelHost(TOptionCommands& module) : m_(module) {}
        TFigureModel& LabelFigure() override { return m_.host_.Figure(); }
        void SetModified() override { m_.host_.MarkModified(); }
        void RedrawFigure() override;

    private:
        TOptionCommands& m_;
    };

    // Every point's label offset (and the default) becomes `offset`.
    void SetAllLabelOffsets(int16_t offset);

    TOptionHost& host_;
    TModuleLabelHost labelHost_;
    int16_t defaultLabelOffset_ = 10;
};

} // namespace kv
