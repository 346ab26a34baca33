/*
 * Keeps a list of the figure's shown faces and turns the buttons into steps made by the host. The
 * list and its edit field hold text, so SelectedFace parses the labels back into a face index
 * before a command acts on it. ApplySelection copies the chosen face into selected_ and colour_,
 * which the colour picker works from. After a successful add, delete, transparency or subdivision,
 * Push records the history's last step, and CmUndo takes it back while IsLastStep still recognises
 * it.
 */
#include "solidview/dialogs/FaceDlg.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/ExprText.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "platform/CommandTable.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Faces.h"

namespace kv {

namespace {

// A list entry's number: three digits at least, then ".  ".
constexpr int FaceNumberDigits = 3;
// FaceEntryLabels recognises the number by the '.' that starts this ending and then skips the
// spaces, so the two must change together.
constexpr const char* FaceNumberEnd = ".  ";
// What a list entry's text is read up to.
constexpr size_t FaceEntryChars = 129;

} // namespace

// Strips a leading run of digits only when a '.' follows it: "007.  ABC" stops at i = 3, skips the
// dot and both spaces and gives "ABC". Text with no leading digits, or digits without a dot such
// as "12", comes back unchanged.
std::string FaceEntryLabels(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == 0 || i >= text.size() || text[i] != '.') return text;
    ++i;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.substr(i);
}

TFaceDlg::TFaceDlg(TWindow* parent, TFaceHost& host) : TDlg(parent, FaceDlgResource), host_(host) {
    SetTextLimit(FaceListId, FaceEditChars);
}

void TFaceDlg::SetupWindow() {
    FillList(true);
    SelectFirst();
    TDlg::SetupWindow();
}

void TFaceDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(FaceAddId, &TFaceDlg::CmAdd);
    table.On(FaceDeleteId, &TFaceDlg::CmDelete);
    table.On(FaceUndoId, &TFaceDlg::CmUndo);
    table.On(FaceLabelsId, &TFaceDlg::CmLabels);
    table.On(FaceColourId, &TFaceDlg::CmColour);
    table.On(FaceTransparentId, &TFaceDlg::CmTransparent);
    table.On(FaceCentreId, &TFaceDlg::CmCentre);
    table.On(FaceMidpointId, &TFaceDlg::CmMidpoint);
    table.On(FaceNumbersId, &TFaceDlg::CmNumbers);
}

// The dialog is hidden, not destroyed, so undo_ and the selection are still there when it is shown
// again.
void TFaceDlg::CmCancel() {
    Hide();
    host_.HideColourPicker();
    host_.DialogClosed();
}

void TFaceDlg::EvControlChanged(int id) {
    TDlg::EvControlChanged(id);
    // Typing in the edit field changes no selection; choosing an entry does.
    if (id == FaceListId && GetSelIndex(FaceListId) != listSelection_) ApplySelection();
}

// Hidden faces get no entry, so a list position is not a face index: with face 1 hidden, position
// 1 shows face 2. That is why the selection is read back through the labels.
void TFaceDlg::FillList(bool newFont) {
    if (newFont || !ItemFont(FaceListId)) SetItemFont(FaceListId, host_.ListFont());
    ClearList(FaceListId);
    const TFigureModel& f = host_.Figure();
    for (int i = 0; i <= f.LastFace(); ++i) {
        if (!f.faces[i].shown) continue;
        std::string entry;
        if (!noNumbers_) {
            // Padded, never cut: face 1000 keeps its four digits.
            entry = std::to_string(i);
            if (entry.size() < FaceNumberDigits) entry.insert(0, FaceNumberDigits - entry.size(), '0');
            entry += FaceNumberEnd;
        }
        std::string labels;
        f.FaceLabelsText(labels, i, 0);
        AddString(FaceListId, entry + FormulaToUtf8(labels));
    }
    // The same position may now name another face. With -1 here, the next change event that finds
    // an entry selected reads it again.
    listSelection_ = -1;
}

void TFaceDlg::SelectFirst() {
    SetSelIndex(FaceListId, 0);
    ApplySelection();
}

// Finds the face by its vertex labels alone; the entry's number is stripped and never used, so
// this works with numbers switched off as well. Returns -1 when nothing is selected, when the
// labels are shorter than two characters or do not parse, or when FindEqualFace finds no match.
int TFaceDlg::SelectedFace(bool fromEdit) {
    std::string text;
    if (fromEdit) {
        text = GetItemText(FaceListId);
    } else {
        const int entry = GetSelIndex(FaceListId);
        if (entry < 0) return -1;
        text = ItemString(FaceListId, entry);
    }
    text = Utf8ToFormula(text);
    if (text.size() > FaceEntryChars) text.resize(FaceEntryChars);
    text = FaceEntryLabels(text);
    if (text.size() < 2 || text[0] == '~') return -1;
    TFigureModel& f = host_.Figure();
    TFaceRec face;
    if (FaceFromLabels(f, UpperCaseCp1252(text), face) < 2) return -1;
    return FindEqualFace(f, face, f.LastPoint(), f.LastFace());
}

// The index is tested before faces is read. A segment, with a count of 2, is listed but not
// usable; a triangle is the smallest item that passes.
bool TFaceDlg::IsUsable(int face) const {
    const TFigureModel& f = host_.Figure();
    return f.IsFaceIndex(face) && f.faces[face].shown && f.faces[face].count > 2;
}

// Tests the face again on each call, so one that has been hidden since it was chosen gives -1 here
// although selected_ still holds its index.
int TFaceDlg::SelectedObject() const {
    return IsUsable(selected_) ? selected_ : -1;
}

// colour_ is loaded before the host hears of the change, because an open colour picker then shows
// the new face's colour. Without a usable face the picker is hidden and colour_ keeps its old
// value.
void TFaceDlg::ApplySelection() {
    listSelection_ = GetSelIndex(FaceListId);
    selected_ = SelectedFace(false);
    if (IsUsable(selected_))
        colour_ = host_.Figure().faces[selected_].colour;
    else
        host_.HideColourPicker();
    UpdateColourButton();
    host_.SelectionChanged();
}

void TFaceDlg::UpdateColourButton() {
    EnableItem(FaceColourId, SelectedObject() >= 0);
}

// Must run right after the host has made the step, since it copies the history's last one. The
// count includes that step: if the history grows from 11 to 12, the node holds 12. When the last
// step is of another type, nothing is recorded.
void TFaceDlg::Push(int16_t type) {
    const TStep* last = host_.LastStep();
    if (!last || last->type != type) return;
    TLibUndoNode node;
    node.type = type;
    node.count = host_.HistoryCount();
    node.variant = last->variant;
    std::copy(std::begin(last->refs), std::end(last->refs), node.refs.begin());
    undo_.push_back(node);
}

// The count alone is not enough: after step 12 is undone and another made, the count is 12 again,
// and then type, variant and references tell the two apart.
bool TFaceDlg::IsLastStep(const TLibUndoNode& node) {
    const TStep* last = host_.LastStep();
    return last && host_.HistoryCount() == node.count && last->type == node.type &&
           last->variant == node.variant && std::equal(node.refs.begin(), node.refs.end(), last->refs);
}

void TFaceDlg::CmAdd() {
    TFigureModel& f = host_.Figure();
    if (f.LastFace() >= f.FaceCap()) {
        host_.ShowCode(CodeNoRoom);
        return;
    }
    const std::string typed = UpperCaseCp1252(FaceEntryLabels(Utf8ToFormula(GetItemText(FaceListId))));
    TFaceRec face;
    // Text that does not parse and a face equal to one already found in the figure get the same
    // refusal, before any step is built.
    if (typed.empty() || FaceFromLabels(f, typed, face) < 2 ||
        FindEqualFace(f, face, f.LastPoint(), f.LastFace()) >= 0) {
        host_.ShowCode(CodeNothingToDo);
        return;
    }
    // Index -1 asks for an addition; CmDelete passes the index of an existing face instead.
    if (host_.AddOrDeleteFace(face, -1, typed) != 0) return;
    Push(StepTypeAddOrDeleteFace);
    FillList(false);
    // Entries run in index order, so the last one is the shown face with the highest index.
    SetSelIndex(FaceListId, ItemCount(FaceListId) - 1);
    ApplySelection();
}

// Acts on the face named in the edit field. There is no IsUsable test, so segments can be deleted
// too.
void TFaceDlg::CmDelete() {
    const int face = SelectedFace(true);
    if (face < 0) return;
    TFigureModel& f = host_.Figure();
    std::string labels;
    f.FaceLabelsText(labels, face, 0);
    if (host_.AddOrDeleteFace(f.faces[face], face, labels) != 0) return;
    Push(StepTypeAddOrDeleteFace);
    FillList(false);
    SelectFirst();
}

void TFaceDlg::CmTransparent() {
    const int face = SelectedFace(true);
    if (!IsUsable(face)) return;
    if (host_.ToggleFaceTransparency(face) != 0) return;
    Push(StepTypeToggleTransparency);
    // The edit field may name a face other than the list's chosen one, so the selection moves to
    // the face just changed before the button and the outline are updated.
    selected_ = face;
    UpdateColourButton();
    host_.SelectionChanged();
}

// Variant 1 comes from CmCentre and 0 from CmMidpoint; the same value decides the room asked for
// and the step made. The list is rebuilt afterwards, and the selection returns to its first entry.
void TFaceDlg::Subdivide(int variant) {
    const int face = SelectedFace(true);
    if (!IsUsable(face)) {
        host_.ShowCode(CodeNothingToDo);
        return;
    }
    // The room the executor will ask for, tested the same way before the step is
    // built: a subdivision that just fits is made, one that does not is refused here.
    TFigureModel& f = host_.Figure();
    if (!SolidRoomFor(f, SubdivisionCounts(f.faces[face].count, variant != 0))) {
        host_.ShowCode(CodeNoRoom);
        return;
    }
    if (host_.SubdivideFace(face, variant) != 0) return;
    Push(StepTypeSubdivideFace);
    FillList(false);
    SelectFirst();
}

void TFaceDlg::CmColour() {
    if (SelectedObject() < 0) return;
    // The picker gets the address of colour_, the field PickedColour reports, so the dialog must
    // outlive the picker's use of it.
    host_.OpenColourPicker(&colour_);
}

void TFaceDlg::CmLabels() {
    host_.ToggleAllLabels();
}

void TFaceDlg::CmNumbers() {
    noNumbers_ = !noNumbers_;
    FillList(false);
    SelectFirst();
}

void TFaceDlg::CmUndo() {
    if (undo_.empty()) return;
    const TLibUndoNode node = undo_.back();
    // The node goes whether or not its step can still be undone, so each press uses up one node.
    // With a node of count 6 and a history of 7 steps, the press drops the node and leaves the
    // history alone.
    undo_.pop_back();
    // Only while the change is still the history's last step: a later step of the
    // window, or one of the same type made elsewhere after this one was undone, is
    // not this dialog's to take.
    if (IsLastStep(node)) host_.UndoStep(node.type);
    FillList(false);
    SelectFirst();
}

} // namespace kv
