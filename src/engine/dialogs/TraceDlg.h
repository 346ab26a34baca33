#pragma once
// The trace dialogs of a construction window: the modal list "TRACEINV" ("relação
// de traços") with new, edit, delete and delete all, and the modal editor of one
// trace ("TRACEEDIT"; the graph window's "GRTRACE" has the same controls).
//
// Both reach the window through small hosts: the editor needs the figure's labels,
// the expression engine and the colour picker; the list also the window's trace
// set and what the window does after a change (marks, base layer, repaint).

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

class TExprEngine;
class TFigureModel;
class TTraceSet;

// Control ids of "TRACEINV".
inline constexpr int TraceListId = 293;
inline constexpr int TraceNewId = 53;
inline constexpr int TraceEditId = 51;
inline constexpr int TraceDeleteId = 52;
inline constexpr int TraceDeleteAllId = 54;

// Control ids of "TRACEEDIT" and "GRTRACE".
inline constexpr int TraceFirstVariableId = 251; // # $ @ & % ? are 251..256
inline constexpr int TracePointControlId = 257;  // "vértice"
inline constexpr int TraceControlPointId = 211;
inline constexpr int TraceStartId = 212;
inline constexpr int TraceEndId = 213;
inline constexpr int TraceStepsId = 214;
inline constexpr int TraceTracedPointId = 215;
inline constexpr int TraceWidthId = 216;
inline constexpr int TraceOnPointId = 258;     // "sobre o vértice"
inline constexpr int TraceWholeFigureId = 259; // "figura completa"
inline constexpr int TraceWithLabelsId = 271;  // "com legendas"
inline constexpr int TraceColourId = 206;      // "cor"

// The colour slot the editor's "cor" edits.
inline constexpr int TraceColourSlot = 6;
// Labels typed into the editor are read up to this many characters.
inline constexpr size_t TraceLabelChars = 29;
// String of the confirmation of "apagar todos".

// What the editor needs of its window.
class TTraceEditHost {
public:
    virtual ~TTraceEditHost() = default;
    virtual TFigureModel& Figure() = 0;
    // Evaluates the start and end formulas.
    virtual TExprEngine& ExprEngine() = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
    // The palette index in a colour slot, and setting it.
    virtual int16_t ColorSlot(int slot) const = 0;
    virtual void SetColorSlot(int slot, int16_t paletteIndex) = 0;
    // Opens the window's colour picker on the slot; hides it.
    virtual void EditColorSlot(int slot) = 0;
    virtual void HideColorWindow() = 0;
};

// What the list needs besides.
class TTraceDialogHost : public TTraceEditHost {
public:
    virtual TTraceSet& Traces() = 0;
    virtual void MarkModified() = 0;
    // Clears the trace marks and the graph marks.
    virtual void ClearMarks() = 0;
    // Appends the trace, draws it into the base layer and repaints.
    virtual void AddTraceToView(const TTrace& trace) = 0;
    // After a trace changed or went away: the base layer is invalidated and the
    // window repainted.
    virtual void TracesChanged() = 0;
};

// What a new trace starts as when there is none to copy: the path of point 0 while
// # runs from 0 to 1 in 100 steps, colour 4, width byte 0.
TTrace DefaultTrace();

// What the editor's OK makes of its fields, checked. 0, or the code to show.
struct TTraceFields {
    int variable = -1;      // 0..5, or -1 for a point control
    std::string pointLabel; // control point (Windows-1252)
    std::string start, end; // formulas (Windows-1252)
    std::string steps;
    bool onPoint = true;
    std::string tracedLabel;
    bool withLabels = false;
    std::string width;
    int16_t colour = 0;
};
int16_t BuildTrace(const TTraceFields& fields, TFigureModel& model, TExprEngine& engine, TTrace* trace);

class TTrEditDlg : public TDlg {
public:
    // Edits `trace` in place on OK. resourceName: "TRACEEDIT" or "GRTRACE".
    TTrEditDlg(TWindow* parent, TTraceEditHost& host, TTrace& trace, std::string resourceName = "TRACEEDIT");

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    bool CanClose() override;
    void CmCancel() override;

private:
    void CmPointControl();
    void CmColour();

    TTraceEditHost& host_;
    TTrace& trace_;
};

class TTraceDlg : public TDlg {
public:
    TTraceDlg(TWindow* parent, TTraceDialogHost& host);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void CmNew();
    void CmEditTrace();
    void CmDelete();
    void CmDeleteAll();
    // The trace "editar" and "apagar" act on, or -1 (after message 15 when several
    // are listed and none is selected).
    int ChooseTrace();
    void FillList();
    bool RunEditor(TTrace& trace);

    TTraceDialogHost& host_;
};

} // namespace kv
