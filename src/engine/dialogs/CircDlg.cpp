/*
 * Runs the dialogs that delete circles, intersect them, draw tangents and Soddy circles, or make a
 * circle or arc from typed data. The common base converts typed labels and formulas, fills circle
 * lists and shows error codes. The list dialogs treat a row number as a circle index, check it and
 * ask the host for the construction. Undo goes back to the host with the step type concerned; the
 * tangent and arc dialogs keep a stack of the types they made, because theirs can vary. Cancel
 * hides the list and arc dialogs, so that stack survives until they are shown again.
 */
#include "engine/dialogs/CircDlg.h"

#include <algorithm>

#include "engine/ExprText.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Labels typed into the dialogs.
constexpr int PointLabelChars = 18;
constexpr int ArcLabelChars = 8;
constexpr int ArcFormulaChars = 39;
// The edit of "INTLC" shows this when the window has no line to suggest.
constexpr int NotFoundString = 402;

// Labels are stored in CP1252 and the controls take UTF-8. An index that is no point gives an
// empty text, so a figure without points leaves the edit blank.
std::string PointLabel(const TFigureModel& model, int point) {
    std::string label;
    if (model.IsPointIndex(point)) model.LabelOf(point, label);
    return Cp1252ToUtf8(label);
}

} // namespace

// --- common part ------------------------------------------------------------------------------

std::string UpperCaseFormula(std::string_view formula) {
    std::string out(formula);
    // Only the bytes a to z change, so accented letters and formula symbols pass through and the
    // length stays the same.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

TConstructionDlg::TConstructionDlg(TWindow* parent, TConstructionDlgHost& host, std::string resourceName,
                                   TDlgPos* rememberedPos)
    : TDlg(parent, std::move(resourceName), rememberedPos), host_(host) {}

// A list with a single row counts as chosen even when nothing is selected, so the user need not
// click it. An empty list gives -1, and callers take any negative result as no choice.
int TConstructionDlg::ChosenEntry(int listId) const {
    const int count = ItemCount(listId);
    if (count <= 0) return -1;
    if (count == 1) return 0;
    return GetSelIndex(listId);
}

void TConstructionDlg::UseLabelFont(int id) {
    SetItemFont(id, host_.LabelFont());
}

// The rows must keep the order ListCircles delivers, because the dialogs read a row number as a
// circle index. Clearing the list also drops its selection, which a caller has to save beforehand
// if it wants it back.
void TConstructionDlg::FillCircleList(int listId) {
    std::vector<std::string> lines;
    ListCircles(
        host_.Figure(),
        [this](int circle, std::string& out, bool first, bool measures, bool equation) {
            return host_.DescribeCircle(circle, out, first, measures, equation);
        },
        lines);
    ClearList(listId);
    for (const std::string& line : lines)
        AddString(listId, line);
}

// Only positive codes are errors. Zero and negative codes pass silently as success, so callers can
// use the result directly as a condition.
bool TConstructionDlg::Report(int16_t code) {
    if (code > 0) {
        host_.ShowError(code);
        return false;
    }
    return true;
}

// The length limit is applied to the typed UTF-8 text before the conversion to CP1252, and the
// result is in capitals: typing ab reads as AB.
std::string TConstructionDlg::ReadLabels(int id, int chars) const {
    return UpperCaseFormula(Utf8ToCp1252(LimitUtf8(GetItemText(id), chars)));
}

// Differs from ReadLabels only in the conversion, which yields the formula encoding in place of
// plain CP1252.
std::string TConstructionDlg::ReadFormula(int id, int chars) const {
    return UpperCaseFormula(Utf8ToFormula(LimitUtf8(GetItemText(id), chars)));
}

// --- circle lists --------------------------------------------------------------------------------

TCircDlg::TCircDlg(TWindow* parent, TConstructionDlgHost& host, std::string resourceName, int lists,
                   TDlgPos* rememberedPos)
    : TConstructionDlg(parent, host, std::move(resourceName), rememberedPos),
      lists_(std::clamp(lists, 1, 2)) {}

// The lists must have consecutive ids from CdlgFirstListId, since list k is addressed as that id
// plus k.
void TCircDlg::SetupWindow() {
    for (int k = 0; k < lists_; ++k)
        UseLabelFont(CdlgFirstListId + k);
    FillCircleLists();
    TConstructionDlg::SetupWindow();
}

// Refills the lists while keeping the selection by row number, not by circle. With rows 1 and 4
// selected and only four rows left afterwards, row 1 is selected again and row 4 is dropped.
void TCircDlg::FillCircleLists() {
    for (int k = 0; k < lists_; ++k) {
        const int id = CdlgFirstListId + k;
        // Has to be read before FillCircleList, which empties the list.
        const std::vector<int> kept = GetSelIndices(id);
        FillCircleList(id);
        for (int index : kept)
            if (index < ItemCount(id)) SetItemSelected(id, index, true);
    }
    RefreshUndo();
}

// A list number the dialog does not have gives -1, the same answer as no choice.
int TCircDlg::SelectedCircle(int list) const {
    if (list < 0 || list >= lists_) return -1;
    return ChosenEntry(CdlgFirstListId + list);
}

bool TCircDlg::CheckShown(int circle) {
    const TFigureModel& model = Host().Figure();
    // The index test comes first because it guards the array access after it. A missing circle and
    // a hidden one get the same message.
    if (!model.IsCircleIndex(circle) || !model.circles[circle].shown) {
        Host().ShowError(CodeNotFound);
        return false;
    }
    return true;
}

// A result of -1 means the message has already been shown, so callers simply return. Without
// mustBeShown a hidden circle is accepted, and the index is not checked against the figure either.
int TCircDlg::CircleToWorkOn(int list, bool mustBeShown) {
    const int circle = SelectedCircle(list);
    if (circle < 0) {
        Host().ShowError(CodeMakeSelection);
        return -1;
    }
    if (mustBeShown && !CheckShown(circle)) return -1;
    return circle;
}

// The base class handler is not called: the dialog is only hidden and keeps its controls and
// selections for the next showing.
void TCircDlg::CmCancel() {
    Hide();
}

// --- "apagar círculo" ----------------------------------------------------------------------------

TDelCircDlg::TDelCircDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TCircDlg(parent, host, "DELCIRC", 1, rememberedPos) {}

void TDelCircDlg::SetupCommands(TCommandTable& table) {
    TCircDlg::SetupCommands(table);
    table.On(52, &TDelCircDlg::CmDelete);
    table.On(CdlgUndoId, &TDelCircDlg::CmUndo);
}

void TDelCircDlg::CmDelete() {
    const int circle = CircleToWorkOn();
    if (circle < 0) return;
    Report(Host().DeleteCircle(circle));
}

void TDelCircDlg::CmUndo() {
    Host().UndoStep(StepTypeDeleteCircle);
}

// --- Soddy circles --------------------------------------------------------------------------------

TSoddyDlg::TSoddyDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TCircDlg(parent, host, "SODDY", 1, rememberedPos) {}

void TSoddyDlg::SetupCommands(TCommandTable& table) {
    TCircDlg::SetupCommands(table);
    table.On(CdlgDoId, &TSoddyDlg::CmDraw);
    table.On(CdlgUndoId, &TSoddyDlg::CmUndo);
}

// Needs exactly three selected rows; with any other number the button does nothing and shows no
// message. This reads the selection itself, as the circle helpers deliver one row only.
void TSoddyDlg::CmDraw() {
    const std::vector<int> chosen = GetSelIndices(CdlgFirstListId);
    if (chosen.size() != 3) return;
    Report(Host().ConstructSoddyCircles(chosen[0], chosen[1], chosen[2]));
}

void TSoddyDlg::CmUndo() {
    Host().UndoStep(StepTypeSoddyCircles);
}

// --- line and circle -------------------------------------------------------------------------------

TLCIntDlg::TLCIntDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TCircDlg(parent, host, "INTLC", 1, rememberedPos) {}

// Starts with the labels of a line the figure suggests, converted from CP1252 for the edit, or
// with a resource text when there is none.
void TLCIntDlg::SetupWindow() {
    std::string text, second;
    if (SuggestLineLabels(Host().Figure(), text, SuggestOneLine, second))
        SetItemText(CdlgFirstEditId, Cp1252ToUtf8(text));
    else
        SetItemText(CdlgFirstEditId, LoadString(NotFoundString));
    SetTextLimit(CdlgFirstEditId, PointLabelChars);
    UseLabelFont(CdlgFirstEditId);
    TCircDlg::SetupWindow();
}

void TLCIntDlg::SetupCommands(TCommandTable& table) {
    TCircDlg::SetupCommands(table);
    table.On(CdlgDoId, &TLCIntDlg::CmMark);
    table.On(CdlgUndoId, &TLCIntDlg::CmUndo);
}

// The circle is settled first, so a missing choice is reported before the line's labels are read.
void TLCIntDlg::CmMark() {
    const int circle = CircleToWorkOn();
    if (circle < 0) return;
    Report(Host().IntersectLineCircle(ReadLabels(CdlgFirstEditId, PointLabelChars), circle));
}

void TLCIntDlg::CmUndo() {
    Host().UndoStep(StepTypeIntersectLineCircle);
}

// --- two circles ----------------------------------------------------------------------------------

TCircCircDlg::TCircCircDlg(TWindow* parent, TConstructionDlgHost& host, bool tangents, TDlgPos* rememberedPos)
    : TCircDlg(parent, host, tangents ? "TANCC" : "INTCC", 2, rememberedPos), tangents_(tangents),
      stepType_(tangents ? StepTypeCommonTangents : StepTypeIntersectCircles) {}

// The check box has a meaning only for tangents, so the intersection form of the dialog hides it.
void TCircCircDlg::SetupWindow() {
    ShowItem(CdlgFirstCheckId, tangents_);
    TCircDlg::SetupWindow();
}

void TCircCircDlg::SetupCommands(TCommandTable& table) {
    TCircDlg::SetupCommands(table);
    table.On(CdlgDoId, &TCircCircDlg::CmMark);
    table.On(CdlgUndoId, &TCircCircDlg::CmUndo);
}

// Both lists show the same circles. In a figure with a single circle, each list yields row 0
// without a selection, and the test for equal circles then ends with CodeNothingToDo.
void TCircCircDlg::CmMark() {
    const int a = SelectedCircle(0);
    const int b = SelectedCircle(1);
    if (a < 0 || b < 0) {
        Host().ShowError(CodeMakeSelection);
        return;
    }
    if (!CheckShown(a) || !CheckShown(b)) return;
    if (a == b) {
        Host().ShowError(CodeNothingToDo);
        return;
    }
    if (tangents_)
        Report(Host().CommonTangents(a, b, IsChecked(CdlgFirstCheckId)));
    else
        Report(Host().IntersectCircles(a, b));
}

// The constructor chose the step type along with the dialog's resource, so one handler serves both
// forms.
void TCircCircDlg::CmUndo() {
    Host().UndoStep(stepType_);
}

// --- tangents from a point ------------------------------------------------------------------------

TTanDlg::TTanDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TCircDlg(parent, host, "TANBOX", 1, rememberedPos) {}

// Proposes the figure's last point as the one to draw the tangents from.
void TTanDlg::SetupWindow() {
    const TFigureModel& model = Host().Figure();
    SetItemText(CdlgFirstEditId, PointLabel(model, model.LastPoint()));
    SetTextLimit(CdlgFirstEditId, PointLabelChars);
    UseLabelFont(CdlgFirstEditId);
    TCircDlg::SetupWindow();
}

void TTanDlg::SetupCommands(TCommandTable& table) {
    TCircDlg::SetupCommands(table);
    table.On(CdlgDoId, &TTanDlg::CmDraw);
    table.On(CdlgUndoId, &TTanDlg::CmUndo);
}

void TTanDlg::RefreshUndo() {
    // Undo is offered only while the figure's last step has the type of the last one made here; a
    // later step of another type disables the button. The empty test must come first, because
    // back() on an empty vector is undefined.
    EnableItem(CdlgUndoId, !made_.empty() && made_.back() == Host().LastStepType());
}

void TTanDlg::CmDraw() {
    // Without a circle the command has nothing to work on: ask for one, as the
    // other circle dialogs do.
    const int circle = CircleToWorkOn(0, false);
    if (circle < 0) return;
    // The type is taken from the host right after a successful call, while the new step is still
    // the last one. A refused construction records nothing.
    if (Report(Host().TangentsFromPoint(circle, ReadLabels(CdlgFirstEditId, PointLabelChars))))
        made_.push_back(Host().LastStepType());
    RefreshUndo();
}

void TTanDlg::CmUndo() {
    if (made_.empty()) return;
    const int16_t type = made_.back();
    // The entry is removed before the host undoes the step, so a refresh during that call would
    // already see the shorter stack.
    made_.pop_back();
    Host().UndoStep(type);
    RefreshUndo();
}

// --- circle or arc ---------------------------------------------------------------------------------

TArcDlg::TArcDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TConstructionDlg(parent, host, "CENRAD", rememberedPos) {}

void TArcDlg::SetupWindow() {
    const TFigureModel& model = Host().Figure();
    for (int id : {ArcCentreId, ArcThroughId, ArcStartId, ArcEndId})
        SetTextLimit(id, ArcLabelChars);
    for (int id : {ArcRadiusId, ArcAngleId})
        SetTextLimit(id, ArcFormulaChars);
    // This loop relies on the edit ids being consecutive from ArcCentreId to ArcAngleId.
    for (int id = ArcCentreId; id <= ArcAngleId; ++id)
        UseLabelFont(id);
    SetItemText(ArcCentreId, PointLabel(model, model.LastPoint()));
    SetItemText(ArcRadiusId, "1.00");
    SetItemText(ArcStartId, PointLabel(model, 0));
    SetItemText(ArcAngleId, "120.00");
    // Checks the second choice, the radius, which matches the prepared 1.00 and the fallback in
    // Mode.
    SetCheck(ArcFirstModeId + 1, true);
    SetCheck(ArcClockwiseId, false);
    TConstructionDlg::SetupWindow();
}

void TArcDlg::SetupCommands(TCommandTable& table) {
    TConstructionDlg::SetupCommands(table);
    table.On(CdlgDoId, &TArcDlg::CmDraw);
    table.On(CdlgUndoId, &TArcDlg::CmUndo);
    // The four mode buttons share one handler, which receives the id to tell them apart.
    table.OnRange(ArcFirstModeId, ArcFirstModeId + 3, &TArcDlg::CmMode);
}

// Numbers the modes from 1 to 4 in button order; with no button checked it falls back to 2, the
// radius.
int TArcDlg::Mode() const {
    for (int m = 0; m < 4; ++m)
        if (IsChecked(ArcFirstModeId + m)) return m + 1;
    return 2;
}

void TArcDlg::CmMode(int id) {
    // Each choice has its edit: 251 the point, 252 the radius, 253 the end, 254 the angle.
    static constexpr int edits[] = {ArcThroughId, ArcRadiusId, ArcEndId, ArcAngleId};
    // The table must follow the order of the buttons, since the id's offset is its index.
    // Selecting the text lets typing replace the old value at once.
    SetFocusItem(edits[id - ArcFirstModeId]);
    SelectItemText(edits[id - ArcFirstModeId]);
}

// All six texts are read whatever the mode, and the mode goes along to tell the host which
// construction is wanted.
void TArcDlg::CmDraw() {
    const int mode = Mode();
    TArcTexts texts;
    texts.centre = ReadLabels(ArcCentreId, ArcLabelChars);
    texts.through = ReadLabels(ArcThroughId, ArcLabelChars);
    texts.radius = ReadFormula(ArcRadiusId, ArcFormulaChars);
    texts.start = ReadLabels(ArcStartId, ArcLabelChars);
    texts.end = ReadLabels(ArcEndId, ArcLabelChars);
    texts.angle = ReadFormula(ArcAngleId, ArcFormulaChars);
    // The recorded type is computed from the mode, so the four step types must be consecutive in
    // button order: mode 1 gives StepTypeCircleCentrePoint itself and mode 3 the type two above
    // it.
    if (Report(Host().MakeCircleOrArc(mode, texts, IsChecked(ArcClockwiseId))))
        made_.push_back(static_cast<int16_t>(StepTypeCircleCentrePoint - 1 + mode));
}

// Takes back this dialog's steps from the newest to the oldest: after a mode 2 and then a mode 4
// drawing, the first click names the type of mode 4. With nothing recorded it does nothing.
void TArcDlg::CmUndo() {
    if (made_.empty()) return;
    const int16_t type = made_.back();
    made_.pop_back();
    Host().UndoStep(type);
}

// Hiding keeps the typed texts and made_, so undo can go on when the dialog is shown again.
void TArcDlg::CmCancel() {
    Hide();
}

} // namespace kv
