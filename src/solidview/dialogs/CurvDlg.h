#pragma once
// TCurvDlg ("CURVS", "editar curvas e superfícies"): the curved objects of the solid
// window in one list, each with its description ("não utilizado: " before one taken
// out of use). The chosen object is drawn highlighted over the figure; "apagar" takes
// it out of use (a step), "refazer" brings a deleted one back by taking its deletion
// out of the history, "transparente" makes it transparent (a step) or, when it is
// transparent already, takes that step out of the history again; the two colour
// buttons open the colour picker on the dialog's fill and line colours, which the
// window turns into colour steps (TObjectColourSource). Modeless: "fechar" hides it.

#include <cstdint>
#include <span>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/LogFont.h"
#include "kernel/Records.h"
#include "solidview/dialogs/ObjectColourSource.h"

namespace kv {

class TFigureModel;

inline constexpr const char* CurvDlgResource = "CURVS";
inline constexpr int CurvListId = 293;
inline constexpr int CurvLabelsId = 783;      // "legendas on/off"
inline constexpr int CurvDeleteId = 52;       // "apagar"
inline constexpr int CurvRestoreId = 861;     // "refazer"
inline constexpr int CurvLineColourId = 209;  // "cor do traçado"
inline constexpr int CurvFillColourId = 208;  // "cor de preenchimento"
inline constexpr int CurvTransparentId = 790; // "transparente"
// The colour picker's change codes of the fill and the line colour.
inline constexpr int32_t CurvFillColourCode = 5;
inline constexpr int32_t CurvLineColourCode = 6;
// A list entry's description is cut to this many characters.
inline constexpr int CurvDescriptionChars = 255;

// The first step of `steps` that took the object `s` out of use: a step 379 whose
// first reference is the object's kind and whose next four are its defining points;
// -1 for none.
int FindSurfaceDeletionStep(std::span<const TStep> steps, const TSurfaceRec& s);
// The first step 384 that toggled the transparency of curved object `index` (its
// curved-object flag set); -1 for none.
int FindSurfaceTransparencyStep(std::span<const TStep> steps, int index);

class TCurvHost {
public:
    virtual ~TCurvHost() = default;
    virtual const TFigureModel& Figure() = 0;
    virtual int16_t DisplayMode() = 0;
    // The object's description (document bytes), at most `chars` characters.
    virtual std::string SurfaceText(int index, int chars) = 0;
    // Step 379 on the object; true when made.
    virtual bool DeleteSurface(int index) = 0;
    // "refazer": the object's deletion taken out of the history; true when done.
    virtual bool RestoreSurface(int index) = 0;
    // "transparente": a step 384 on an opaque object, or the step that made it
    // transparent taken out of the history; true when something changed.
    virtual bool ToggleSurfaceTransparency(int index) = 0;
    // "legendas on/off": the labels of all points, then the repaint.
    virtual void ToggleAllLabels() = 0;
    virtual void OpenColourPicker(int titleString, int16_t* colour, int32_t code) = 0;
    virtual void HideColourPicker() = 0;
    virtual void RefreshColourPicker() = 0;
    // The object drawn highlighted over the figure (-1: none).
    virtual void HighlightSurface(int index) = 0;
    // The dialog went off the screen: the window's picture without the highlight.
    virtual void DialogClosed() = 0;
    // The font of the list: the window's font slot 6 as it stands.
    virtual TLogFont ListFont() = 0;
};

class TCurvDlg : public TDlg, public TObjectColourSource {
public:
    TCurvDlg(TWindow* parent, TCurvHost& host);

    // Rebuilds the list (with the window's list font again when `newFont`). The chosen
    // object stays chosen while it is in use (a colour being picked for it keeps its
    // target); otherwise the first object in use is, or entry 0 when none is.
    void FillList(bool newFont = false);
    // The chosen object's colours, its highlight and the buttons it allows; with
    // `picker` the colour picker follows (hidden for an object out of use, else
    // repainted). A refresh after a step leaves a picker another dialog opened alone.
    void SelectionChanged(bool picker = true);
    // The chosen object: the selection, or the one entry of a list of one; -1 for none.
    int SelectedObject() const override;
    int16_t PickedColour(int32_t code) const override;
    int16_t FillColour() const { return fill_; }
    int16_t LineColour() const { return line_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmOk() override {}
    void CmCancel() override;
    void EvControlChanged(int id) override;

private:
    void CmDelete();
    void CmRestore();
    void CmTransparent();
    void CmLabels();
    void CmFillColour();
    void CmLineColour();
    void UpdateButtons();
    bool SelectedInUse() const;

    TCurvHost& host_;
    int16_t fill_ = 1;
    int16_t line_ = 0;
};

} // namespace kv
