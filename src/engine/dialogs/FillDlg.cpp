/*
 * Edits the window's list of filled regions through a dialog that holds only the chosen hatch and
 * circle itself. A fill builds a region from typed labels or a chosen circle and inserts it next
 * to the chosen region; the delete commands remove one or all. After each change the window is
 * told, then the region list is refilled from the model, which also empties the label text. List
 * positions serve directly as region and circle indexes, so both lists must keep the order of what
 * they show.
 */
#include "engine/dialogs/FillDlg.h"

#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/FillRegionLabels.h"
#include "engine/model/Lookups.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

bool ListCircles(const TFigureModel& model, const TDescribeCircle& describe, TDialog& dialog, int listId) {
    std::vector<std::string> lines;
    const bool any = ListCircles(model, describe, lines);
    dialog.ClearList(listId);
    for (const std::string& line : lines)
        dialog.AddString(listId, line);
    return any;
}

TFillDlg::TFillDlg(TWindow* parent, TFillDialogHost& host, TDlgPos* rememberedPos)
    : TDlg(parent, "FILLDLG", rememberedPos), host_(host) {}

void TFillDlg::SetupWindow() {
    hatch_ = 0;
    ShowHatch();
    SetTextLimit(FillLabelsId, FillLabelsLimit);
    SetCheck(FillPolygonId, true);
    SetCheck(FillAfterId, true);
    SetCheck(FillMouseId, false);
    host_.OpenColourPicker(FillColourSlot);
    FillRegionList();
    // Cleared before the circle list is filled, so that the first circle becomes the chosen one
    // when there is one.
    circle_ = -1;
    FillCircleList();
    TDlg::SetupWindow();
}

void TFillDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(FillColourId, &TFillDlg::CmColour);
    table.On(FillStyleId, &TFillDlg::CmStyle);
    table.On(FillPolygonId, &TFillDlg::CmPolygon);
    table.On(FillApplyId, &TFillDlg::CmFill);
    table.On(FillDeleteOneId, &TFillDlg::CmDeleteOne);
    table.On(FillDeleteAllId, &TFillDlg::CmDeleteAll);
}

bool TFillDlg::IsMouseFill() const {
    return IsChecked(FillMouseId);
}

// The creation test comes first, so the check box is read only once the window exists.
bool TFillDlg::WantsMouseClicks() const {
    return IsCreated() && IsVisible() && !IsHidden() && IsMouseFill();
}

void TFillDlg::Refresh() {
    FillRegionList();
    FillCircleList();
}

void TFillDlg::FillRegionList() {
    const TFigureModel& model = host_.FillFigure();
    TDescribeCircle describe = [this](int circle, std::string& out, bool firstOnly, bool measures,
                                      bool equation) {
        return host_.DescribeCircle(circle, out, firstOnly, measures, equation);
    };
    ClearList(FillRegionListId);
    for (const TFillRegion& region : host_.FillRegions().regions)
        AddString(FillRegionListId, FillRegionText(model, region, describe));
    SetItemText(FillLabelsId, "");
    if (!host_.IsAnimating()) SetFocusItem(FillLabelsId);
}

void TFillDlg::FillCircleList() {
    TDescribeCircle describe = [this](int circle, std::string& out, bool firstOnly, bool measures,
                                      bool equation) {
        return host_.DescribeCircle(circle, out, firstOnly, measures, equation);
    };
    // With no circles the choice falls back to -1, so a later refill that finds some starts at the
    // first.
    if (!ListCircles(host_.FillFigure(), describe, *this, FillCircleListId)) {
        circle_ = -1;
        return;
    }
    // The chosen circle stays chosen while it exists; otherwise the first one.
    if (circle_ < 0 || circle_ >= ItemCount(FillCircleListId)) circle_ = 0;
    SetSelIndex(FillCircleListId, circle_);
}

void TFillDlg::EvControlChanged(int id) {
    // Remembered here because a refill clears the list and has to restore the selection from this
    // field.
    if (id == FillCircleListId) circle_ = static_cast<int16_t>(GetSelIndex(FillCircleListId));
    TDlg::EvControlChanged(id);
}

void TFillDlg::AddPointLabel(std::string_view label) {
    // Two limits apply: the old text is cut to 250 before the label is added, the result to 499. A
    // text of 260 characters thus loses its last 10, and the new label still fits behind the rest.
    std::string text = LimitUtf8(GetItemText(FillLabelsId), FillClickedLabelsLimit);
    text += Cp1252ToUtf8(label);
    SetItemText(FillLabelsId, LimitUtf8(text, FillLabelsLimit));
}

namespace {
// The entry a command works on: the only one of a list of one, else the selection.
int ChosenEntry(const TDialog& dialog, int id) {
    const int n = dialog.ItemCount(id);
    // A single entry counts as chosen even when it is not selected; an empty list gives -1.
    if (n == 1) return 0;
    const int sel = dialog.GetSelIndex(id);
    return sel >= 0 && sel < n ? sel : -1;
}
} // namespace

int TFillDlg::ChosenCircle() const {
    return ChosenEntry(*this, FillCircleListId);
}

int TFillDlg::ChosenRegion() const {
    return ChosenEntry(*this, FillRegionListId);
}

void TFillDlg::CmColour() {
    host_.OpenColourPicker(FillColourSlot);
}

void TFillDlg::CmStyle() {
    // Steps through the hatches and returns to 0 after HatchCount - 1.
    hatch_ = static_cast<int16_t>((hatch_ + 1) % HatchCount);
    ShowHatch();
}

void TFillDlg::ShowHatch() {
    SetItemText(FillHatchNameId, HatchName(hatch_));
}

void TFillDlg::CmPolygon() {
    SetFocusItem(FillLabelsId);
}

void TFillDlg::ShowError(int16_t code) {
    MessageBox(this, MessageText(code), "hmm...");
}

// Builds the whole region in a local first, so an early return with a message leaves the window's
// regions untouched.
void TFillDlg::CmFill() {
    TFillRegion region;
    region.colour = host_.ColourSlotColour(FillColourSlot);
    region.hatch = hatch_;
    region.circle = -1;
    if (IsChecked(FillCircleId)) {
        const int circle = ChosenCircle();
        if (circle < 0) return ShowError(CodeMakeSelection);
        region.circle = static_cast<int16_t>(circle);
    } else {
        const std::string labels = Utf8ToCp1252(LimitUtf8(GetItemText(FillLabelsId), FillLabelsLimit));
        // Fewer than three corners enclose no area, so such a label list is refused.
        if (PolygonFromLabels(host_.FillFigure(), labels, &region) < 3) return ShowError(CodeOutOfLabels);
    }
    const TFillPlace place = IsChecked(FillBeforeId) ? TFillPlace::Before : TFillPlace::After;
    // The chosen region must be read before the list is refilled below, since refilling drops the
    // selection.
    host_.FillRegions().Insert(region, ChosenRegion(), place);
    host_.FillRegionsChanged();
    FillRegionList();
    host_.MarkModified();
}

void TFillDlg::CmDeleteOne() {
    TFillRegionList& list = host_.FillRegions();
    const int chosen = ChosenRegion();
    // The position comes from the control but is used on the model's list, hence the check against
    // that list's count.
    if (list.Empty() || chosen < 0 || chosen >= list.Count()) return ShowError(CodeMakeSelection);
    list.Remove(chosen);
    host_.FillRegionsChanged();
    FillRegionList();
    // Selects the region that moved into the freed place. Of four regions, deleting entry 1
    // selects the new entry 1; deleting entry 3 leaves three, so the selection goes to 0.
    if (!list.Empty()) SetSelIndex(FillRegionListId, chosen < list.Count() ? chosen : 0);
    // A deletion is a change of the document like any other: without this it would
    // be lost on closing without a question.
    host_.MarkModified();
}

void TFillDlg::CmDeleteAll() {
    if (MessageBox(this, LoadString(StringDeleteAllItems), LoadString(StringCaution), TMsgButtons::YesNo) !=
        IdYes)
        return;
    TFillRegionList& list = host_.FillRegions();
    // Read before clearing, so that confirming on an empty list does not mark the document
    // modified.
    const bool had = !list.Empty();
    list.Clear();
    host_.FillRegionsChanged();
    FillRegionList();
    if (had) host_.MarkModified();
}

void TFillDlg::CmCancel() {
    // The picker was opened along with the dialog and is hidden separately, as hiding the dialog
    // is a call of its own.
    host_.HideColourPicker();
    Hide();
}

} // namespace kv
