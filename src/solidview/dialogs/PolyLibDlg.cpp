/*
 * Lists library solids by category, builds the chosen one through the host and offers to undo it.
 * The free functions map a category and list position to one library index, which picks both the
 * name string and the type code, so list, mirror box and build agree on the solid. Filling the
 * list selects its first entry, after which the mirror box must be refreshed. Build pushes the
 * type of a finished solid on undo_, and the undo button is recomputed from that stack and the
 * host's history.
 */
#include "solidview/dialogs/PolyLibDlg.h"

#include <cstdio>

#include "engine/ExprText.h"
#include "engine/exec/Dispatch.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"
#include "solid/model/LibraryTables.h"

namespace kv {

namespace {

// Each offset is the sum of the sizes before it, 5 + 13 + 4 = 22 for the convex solids, so a
// changed size moves all later offsets.
constexpr int CategoryOffsets[PolyLibCategoryCount] = {0, 5, 18, 22, 114};
constexpr int CategorySizes[PolyLibCategoryCount] = {5, 13, 4, 92, 2};
// The semiregular list shows the solids by their families, not in string order.
constexpr int SemiregularOrder[13] = {2, 1, 11, 6, 5, 7, 0, 9, 10, 4, 8, 12, 3};
constexpr int CategorySemiregular = 1, CategoryConvex = 3;

} // namespace

int PolyLibCategorySize(int category) {
    return category >= 0 && category < PolyLibCategoryCount ? CategorySizes[category] : 0;
}

// Position 0 of the semiregular list gives SemiregularOrder[0] = 2 and so index 5 + 2 = 7;
// position 0 of the convex list gives 22 + 0 = 22.
int PolyLibIndex(int category, int position) {
    if (position < 0 || position >= PolyLibCategorySize(category)) return -1;
    if (category == CategorySemiregular) position = SemiregularOrder[position];
    return CategoryOffsets[category] + position;
}

std::string PolyLibEntryText(int category, int position) {
    const int index = PolyLibIndex(category, position);
    if (index < 0) return {};
    std::string name = LoadString(PolyhedronNameBase + index);
    if (category != CategoryConvex) return name;
    char number[16];
    // The number is the list position plus one, not the library index.
    std::snprintf(number, sizeof number, "J%02d ", position + 1);
    return number + name;
}

bool PolyLibChiral(int category, int position) {
    const int index = PolyLibIndex(category, position);
    if (index < 0) return false;
    const TPolyhedronEntry* entry = FindPolyhedron(PolyLibCodes[index]);
    return entry && (entry->flags & PolyhedronChiral);
}

TPolyLibDlg::TPolyLibDlg(TWindow* parent, TPolyLibHost& host) : TDlg(parent, "POLYLIB"), host_(host) {
    SetTextLimit(PolyLibEdgeId, 255);
}

void TPolyLibDlg::SetupWindow() {
    TDlg::SetupWindow();
    for (int k = 0; k < PolyLibCategoryCount; ++k)
        SetCheck(PolyLibFirstCategoryId + k, k == 0);
    category_ = 0;
    SetItemText(PolyLibEdgeId, "1.00");
    SetCheck(PolyLibReflectId, false);
    SetCheck(PolyLibAllFacesId, false);
    FillList();
    UpdateReflectBox();
    RefreshUndo();
}

void TPolyLibDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    for (int k = 0; k < PolyLibCategoryCount; ++k)
        table.On(PolyLibFirstCategoryId + k, &TPolyLibDlg::CmCategory);
    table.On(PolyLibUnitEdgeId, &TPolyLibDlg::CmUnitEdge);
    table.On(PolyLibColourId, &TPolyLibDlg::CmColour);
    table.On(PolyLibBuildId, &TPolyLibDlg::CmBuild);
    table.On(PolyLibUndoId, &TPolyLibDlg::CmUndo);
}

void TPolyLibDlg::CmOk() {
    Build();
}

void TPolyLibDlg::CmCancel() {
    host_.HideColourPicker();
    Hide();
}

void TPolyLibDlg::EvControlChanged(int id) {
    if (id == PolyLibListId) UpdateReflectBox();
    TDlg::EvControlChanged(id);
}

void TPolyLibDlg::CmCategory() {
    // With no button checked, category_ keeps its value.
    for (int k = 0; k < PolyLibCategoryCount; ++k)
        if (IsChecked(PolyLibFirstCategoryId + k)) category_ = k;
    FillList();
    UpdateReflectBox();
}

void TPolyLibDlg::CmUnitEdge() {
    SetItemText(PolyLibEdgeId, "1.00");
}

void TPolyLibDlg::CmColour() {
    // The picker gets the address of faceColour_, so the dialog must outlive that binding; Build
    // reads whatever the field holds by then.
    host_.OpenColourPicker(&faceColour_);
}

void TPolyLibDlg::FillList() {
    // The list follows a change of the window's font between two categories.
    SetItemFont(PolyLibListId, host_.ListFont());
    ClearList(PolyLibListId);
    for (int i = 0; i < PolyLibCategorySize(category_); ++i)
        AddString(PolyLibListId, PolyLibEntryText(category_, i));
    SetSelIndex(PolyLibListId, 0);
}

void TPolyLibDlg::UpdateReflectBox() {
    ShowItem(PolyLibReflectId, IsChiralSelection());
}

int TPolyLibDlg::SelectedIndex() const {
    const int n = ItemCount(PolyLibListId);
    if (n <= 0) return -1;
    if (n == 1) return 0;
    return GetSelIndex(PolyLibListId);
}

int16_t TPolyLibDlg::Build() {
    const int index = PolyLibIndex(category_, SelectedIndex());
    if (index < 0) return -1;
    const std::string edge = Utf8ToFormula(GetItemText(PolyLibEdgeId));
    // Hiding the mirror box does not uncheck it, so chirality is tested again here; otherwise a
    // check left from a chiral solid would ask for a mirrored build of one that has no mirror
    // image.
    const bool mirror = IsChiralSelection() && IsChecked(PolyLibReflectId);
    const int colour = IsChecked(PolyLibAllFacesId) ? faceColour_ : -1;
    const int16_t type = PolyLibCodes[index];
    const int16_t code = host_.AddLibrarySolidStep(type, edge, colour, mirror);
    // Only a solid that became a step can be undone from here.
    if (code != 0) return code;
    // The count is read after the new step was added, so above 1 means a step stood before this
    // dialog's first solid. Built into an empty history, the count is 1, the flag stays false and
    // undo waits for a second solid.
    if (undo_.empty() && host_.HistoryCount() > 1) firstBuildUndoable_ = true;
    undo_.push_back(type);
    RefreshUndo();
    return 0;
}

bool TPolyLibDlg::CanUndo() const {
    return !undo_.empty() && (undo_.size() >= 2 || firstBuildUndoable_) && host_.CanUndoStep(undo_.back());
}

void TPolyLibDlg::RefreshUndo() {
    if (host_.HistoryCount() == 0) {
        undo_.clear();
        firstBuildUndoable_ = false;
    }
    EnableItem(PolyLibUndoId, CanUndo());
}

void TPolyLibDlg::CmUndo() {
    if (undo_.empty()) return;
    host_.UndoStep(undo_.back());
    undo_.pop_back();
    RefreshUndo();
}

} // namespace kv
