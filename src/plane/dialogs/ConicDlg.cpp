/*
 * Edits the plane model's two conic vectors from modeless dialogs: the base class handles choosing
 * and deleting entries and opening the colour picker, while each derived class counts, erases,
 * lists and draws for its own vector. Setup puts labels of the figure's latest points in the
 * boxes, then the shared setup fills the list box. Drawing turns the typed labels into distinct,
 * defined points, inserts a record at the front of the vector, refills the list box and tells the
 * window. Rows are added in vector order and a row number is used directly as a vector index, so
 * the list box has to be refilled after a change to the vector.
 */
#include "plane/dialogs/ConicDlg.h"

#include <algorithm>

#include "engine/ExprEngine.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"
#include "plane/model/Conics.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Typed label fields are read up to this many characters.
constexpr int LabelChars = 29;
constexpr const char* UnitFormula = "1.0";

// The points of a label text, at most `n` of them, tokens' marks left out.
int ReadPoints(TFigureModel& model, const std::string& text, int16_t* out, int n) {
    // Separate tokens are each followed by a mark: room for both.
    int16_t parsed[16];
    // A wanted point may take two entries, its label and a mark, so three points ask for 7 entries
    // and five ask for 11; the cap of 15 stays within the 16 slots of `parsed`.
    const int16_t last = model.ParseLabelList(text, parsed, std::min(2 * n + 1, 15));
    int count = 0;
    // `last` is an index, not a count, so a negative one gives 0 points. Labels beyond the first
    // `n` are dropped without a message, and callers test only for fewer than `n`.
    for (int i = 0; i <= last && count < n; ++i)
        if (parsed[i] != LabelListMark) out[count++] = parsed[i];
    return count;
}

int16_t ConicColour(TConicHost& host) {
    return host.SlotColour(ConicColorSlot);
}

} // namespace

// --- the common part -----------------------------------------------------------------------

TConicListDlg::TConicListDlg(TConicHost& host, std::string resourceName)
    : TConstructionDlg(host.DialogParent(), host.DialogHost(), std::move(resourceName)), host_(host) {}

TPlaneModel& TConicListDlg::Model() const {
    return host_.Model();
}

// The model must already hold a figure, since the pointer is followed directly.
TFigureModel& TConicListDlg::Figure() const {
    return *host_.Model().figure;
}

// The derived classes fill their own boxes first and call this last; FillList is virtual, so the
// same call loads either vector.
void TConicListDlg::SetupWindow() {
    SetItemFont(ConicListId, host_.TableFont());
    FillList();
    TConstructionDlg::SetupWindow();
}

void TConicListDlg::SetupCommands(TCommandTable& table) {
    TConstructionDlg::SetupCommands(table);
    table.On(ConicDeleteId, &TConicListDlg::CmDelete);
    table.On(ConicDeleteAllId, &TConicListDlg::CmDeleteAll);
    table.On(ConicColourId, &TConicListDlg::CmColour);
}

// Hiding keeps the dialog object, and with it the point creator it was given, for the next time it
// is shown.
void TConicListDlg::CmCancel() {
    Host().HideColourPicker();
    Hide();
}

void TConicListDlg::ListChanged() {
    host_.ConicsChanged();
    Host().MarkModified();
}

// Callers simply return on -1, because the message for a longer list without a selected row has
// already been shown here.
int TConicListDlg::SelectedIndex() {
    const int count = Count();
    if (count == 0) return -1;
    if (count == 1) return 0;
    const int selected = GetSelIndex(ConicListId);
    if (selected >= 0 && selected < count) return selected;
    Host().ShowError(CodeMakeSelection);
    return -1;
}

void TConicListDlg::CmDelete() {
    const int index = SelectedIndex();
    if (index < 0) return;
    Erase(index);
    FillList();
    const int count = Count();
    // The entry that moved up into the gap is selected, or the first when the last was deleted: of
    // three rows, deleting row 1 selects row 1 again, while deleting row 2 selects row 0.
    if (count > 0) SetSelIndex(ConicListId, index < count ? index : 0);
    // A deleted conic is a change of the document like any other.
    ListChanged();
}

void TConicListDlg::CmDeleteAll() {
    if (MessageBox(this, LoadString(StringDeleteAllItems), LoadString(StringCaution), TMsgButtons::YesNo) !=
        IdYes)
        return;
    EraseAll();
    ListChanged();
    FillList();
}

// Only the slot's colour is chosen here. Listed conics keep the colour stored in them, and the
// next one drawn reads the slot.
void TConicListDlg::CmColour() {
    Host().OpenColourPicker(ConicColorSlot);
}

// --- three-point conics --------------------------------------------------------------------

TConicDlg::TConicDlg(TConicHost& host) : TConicListDlg(host, "CONIC3PT") {}

void TConicDlg::SetupWindow() {
    const TFigureModel& model = Figure();
    const int last = model.LastPoint();
    std::string pair, third;
    // With five points `last` is 4, so the pair box gets points 2 and 3 and the third box gets
    // point 4. With fewer than three points the pair box starts empty.
    if (last >= 2) {
        model.AppendLabel(pair, last - 2);
        model.AppendLabel(pair, last - 1);
    }
    model.AppendLabel(third, last);
    SetItemText(ConicPairId, Cp1252ToUtf8(pair));
    SetItemText(ConicThirdId, Cp1252ToUtf8(third));
    SetItemText(ConicFormulaId, UnitFormula);
    SetItemText(ConicCoordinateId, UnitFormula);
    SetTextLimit(ConicFormulaId, static_cast<int>(ConicFormulaChars));
    for (int id : {ConicPairId, ConicThirdId, ConicFormulaId})
        UseLabelFont(id);
    // Has to come before ShowKindTexts, which picks its captions by reading the radio buttons.
    SetCheck(ConicEccentricityId, true);
    ShowKindTexts();
    TConicListDlg::SetupWindow();
}

void TConicDlg::SetupCommands(TCommandTable& table) {
    TConicListDlg::SetupCommands(table);
    table.On(ConicDrawId, &TConicDlg::CmDraw);
    table.On(ConicEllipseId, &TConicDlg::CmKind);
    table.On(ConicEccentricityId, &TConicDlg::CmKind);
    table.On(ConicHyperbolaId, &TConicDlg::CmKind);
    table.On(ConicMarkPointId, &TConicDlg::CmMarkPoint);
    table.On(ConicUndoId, &TConicDlg::CmUndo);
}

// The eccentricity button is not read: whenever neither of the other two is checked, the kind is
// the directrix one.
int16_t TConicDlg::Kind() const {
    if (IsChecked(ConicEllipseId)) return ConicEllipse;
    if (IsChecked(ConicHyperbolaId)) return ConicHyperbola;
    return ConicDirectrix;
}

void TConicDlg::ShowKindTexts() {
    const bool directrix = Kind() == ConicDirectrix;
    SetItemText(ConicPairLabelId, LoadString(directrix ? 1756 : 1752));
    SetItemText(ConicThirdLabelId, LoadString(directrix ? 1757 : 1753));
}

void TConicDlg::CmKind() {
    ShowKindTexts();
}

int TConicDlg::Count() const {
    return static_cast<int>(Model().conics.size());
}

void TConicDlg::Erase(int index) {
    auto& list = Model().conics;
    list.erase(list.begin() + index);
}

void TConicDlg::EraseAll() {
    Model().conics.clear();
}

void TConicDlg::FillList() {
    const TFigureModel& model = Figure();
    ClearList(ConicListId);
    std::string line;
    for (const TPlaneConic& conic : Model().conics) {
        line.clear();
        DescribeConic(model, conic, line);
        AddString(ConicListId, Cp1252ToUtf8(line));
    }
}

void TConicDlg::CmDraw() {
    TFigureModel& model = Figure();
    // The texts are joined in box order, so the pair lands in points[0] and points[1] and the
    // third label in points[2].
    const std::string labels = ReadLabels(ConicPairId, LabelChars) + ReadLabels(ConicThirdId, LabelChars);
    int16_t points[3];
    if (ReadPoints(model, labels, points, 3) < 3 || !model.AllPointsDefined(3, points)) return;
    if (points[0] == points[1] || points[0] == points[2] || points[1] == points[2]) return;
    TPlaneConic conic;
    conic.points = {points[0], points[1], points[2]};
    conic.colour = ConicColour(ConicHost());
    conic.kind = Kind();
    // Only this kind stores a formula and its value; the other two are given just points, colour
    // and kind. A failed evaluation or a negative value returns before the vector is touched,
    // while zero is accepted.
    if (conic.kind == ConicDirectrix) {
        std::string formula = ReadFormula(ConicFormulaId, static_cast<int>(ConicFormulaChars));
        conic.expression = formula;
        Real value = 0;
        const int16_t code = Host().ExprEngine().EvalNumber(formula, value);
        if (code != 0) {
            Host().ShowError(code);
            return;
        }
        if (value < 0) {
            Host().ShowError(CodePositiveValue);
            return;
        }
        conic.value = value;
    }
    auto& list = Model().conics;
    // The newest conic becomes entry 0 and the others move down by one, so an index held from
    // before no longer names the same conic.
    list.insert(list.begin(), conic);
    FillList();
    ListChanged();
}

void TConicDlg::CmMarkPoint() {
    const int index = SelectedIndex();
    if (index < 0 || !pointCreator_) return;
    Report(pointCreator_(index, ReadFormula(ConicCoordinateId, static_cast<int>(ConicFormulaChars))));
}

void TConicDlg::CmUndo() {
    Host().UndoStep(StepTypePointOnConic);
}

// --- five-point conics ---------------------------------------------------------------------

TConicRecDlg::TConicRecDlg(TConicHost& host) : TConicListDlg(host, "CONIC5PT") {}

void TConicRecDlg::SetupWindow() {
    std::string labels;
    Figure().LastLabelsText(labels, 5, 5);
    SetItemText(ConicPairId, Cp1252ToUtf8(labels));
    UseLabelFont(ConicPairId);
    TConicListDlg::SetupWindow();
}

void TConicRecDlg::SetupCommands(TCommandTable& table) {
    TConicListDlg::SetupCommands(table);
    // This id has the same number, 91, as ConicMarkPointId of the three-point dialog. Registering
    // it here rather than in the base class keeps the two commands apart.
    table.On(Conic5DrawId, &TConicRecDlg::CmDraw);
}

int TConicRecDlg::Count() const {
    return static_cast<int>(Model().conics5.size());
}

void TConicRecDlg::Erase(int index) {
    auto& list = Model().conics5;
    list.erase(list.begin() + index);
}

void TConicRecDlg::EraseAll() {
    Model().conics5.clear();
}

void TConicRecDlg::FillList() {
    const TFigureModel& model = Figure();
    ClearList(ConicListId);
    std::string line;
    for (const TConic5Node& node : Model().conics5) {
        line.clear();
        DescribeConic5(model, node, line);
        AddString(ConicListId, Cp1252ToUtf8(line));
    }
}

void TConicRecDlg::CmDraw() {
    TFigureModel& model = Figure();
    int16_t points[5];
    if (ReadPoints(model, ReadLabels(ConicPairId, LabelChars), points, 5) < 5 ||
        !model.AllPointsDefined(5, points)) {
        Host().ShowError(CodeTooFewVertices);
        return;
    }
    // Compares the ten pairs of the five points, so that a label typed twice is refused before a
    // node is built.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (points[i] == points[j]) {
                Host().ShowError(CodeDuplicateLabel);
                return;
            }
    TConic5Node node;
    // Initialising comes first, so that it cannot overwrite the points and colour set next.
    InitConic5Node(&node);
    std::copy(points, points + 5, node.points);
    node.colour = ConicColour(ConicHost());
    auto& list = Model().conics5;
    list.insert(list.begin(), node);
    FillList();
    ListChanged();
}

// --- the window's dialogs ------------------------------------------------------------------

} // namespace kv
