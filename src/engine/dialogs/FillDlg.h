#pragma once
// The modeless fill dialog "FILLDLG" (caption "preencher"): creates, orders and
// deletes the filled regions of a construction window. New regions take the palette
// colour of the window's colour slot 5 and the hatch chosen with "estilo"; they are a
// polygon through typed (or clicked) labels or the disc of a chosen circle, and go
// before or after the region chosen in the list.
//
// The dialog reaches its window through TFillDialogHost.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model/FillRegions.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"

namespace kv {

class TFigureModel;

// Control ids of "FILLDLG".
inline constexpr int FillColourId = 205;
inline constexpr int FillStyleId = 701;
inline constexpr int FillHatchNameId = 231;
inline constexpr int FillMouseId = 271;
inline constexpr int FillPolygonId = 251;
inline constexpr int FillCircleId = 252;
inline constexpr int FillLabelsId = 211;
inline constexpr int FillCircleListId = 294;
inline constexpr int FillApplyId = 91;
inline constexpr int FillBeforeId = 253;
inline constexpr int FillAfterId = 254;
inline constexpr int FillRegionListId = 293;
inline constexpr int FillDeleteOneId = 52;
inline constexpr int FillDeleteAllId = 54;

// The window's colour slot whose palette colour new regions take.
inline constexpr int FillColourSlot = 5;
// Longest label list the edit takes, and how much of it a clicked label is appended to.
inline constexpr int FillLabelsLimit = 499;
inline constexpr int FillClickedLabelsLimit = 250;

// Strings of the delete-all question.

// What the dialog needs of its window.
class TFillDialogHost {
public:
    virtual ~TFillDialogHost() = default;
    virtual TFigureModel& FillFigure() = 0;
    virtual TFillRegionList& FillRegions() = 0;
    // The palette colour of the given colour slot.
    virtual int16_t ColourSlotColour(int slot) const = 0;
    // Opens the colour picker on a colour slot; hides it again.
    virtual void OpenColourPicker(int slot) = 0;
    virtual void HideColourPicker() = 0;
    // The window's one-line circle text (UTF-8); false when the circle is not in use.
    virtual bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                                bool withEquation) = 0;
    // The regions changed: the figure layer is invalidated and the window repainted.
    virtual void FillRegionsChanged() = 0;
    virtual void MarkModified() = 0;
    // An animation runs: the dialog leaves the focus where it is.
    virtual bool IsAnimating() const = 0;
};

// The circle list of a dialog: one line per circle (see ListCircles in Lookups.h).
bool ListCircles(const TFigureModel& model, const TDescribeCircle& describe, TDialog& dialog, int listId);

class TFillDlg : public TDlg {
public:
    TFillDlg(TWindow* parent, TFillDialogHost& host, TDlgPos* rememberedPos = nullptr);

    // The window's left click then adds the clicked point's label to the polygon text.
    bool IsMouseFill() const;
    // Open, shown and in mouse mode: the window hands its left clicks to the dialog.
    bool WantsMouseClicks() const;
    // After constructions: both lists again, the chosen circle kept when it still exists.
    void Refresh();
    // The region list again; empties the polygon text and focuses it unless an
    // animation runs.
    void FillRegionList();
    // Appends a label (figure bytes) to the polygon text, read up to 250 characters.
    void AddPointLabel(std::string_view label);
    int16_t Hatch() const { return hatch_; }
    // The circle chosen in the circle list (its circle index), -1 for none.
    int ChosenCircle() const;
    // The region chosen in the region list, -1 for none.
    int ChosenRegion() const;

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // "fechar": hides the dialog and the colour picker.
    void CmCancel() override;
    void EvControlChanged(int id) override;

private:
    void CmColour();
    void CmStyle();
    void CmPolygon();
    void CmFill();
    void CmDeleteOne();
    void CmDeleteAll();
    void FillCircleList();
    void ShowHatch();
    void ShowError(int16_t code);

    TFillDialogHost& host_;
    int16_t hatch_ = 0;
    int16_t circle_ = -1; // the circle last chosen
};

} // namespace kv
