/*
 * Lists the figure's curved objects and sends deletion, restoring, transparency and colour
 * requests for the chosen one to the host. A list row has the same number as its object, and the
 * commands and the highlight rest on that. FillList rebuilds the rows, and SelectionChanged then
 * brings buttons, highlight and the two colour copies in line with the choice. The two free
 * functions search the history for the step that deleted an object or toggled its transparency.
 */
#include "solidview/dialogs/CurvDlg.h"

#include "engine/ExprText.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int StringLinePicker = 126; // "desenhar"
// The fill colour shows in the painted and ray-traced modes only, on the kinds that
// enclose a solid or a disc.
constexpr int16_t ModeDotted = 1, ModeShown = 2;
constexpr int16_t FirstCurveKind = 7;
} // namespace

// A deletion step names its object by kind and four points, not by index, so all five references
// must agree in order. The earliest match wins, and -1 means there is none.
int FindSurfaceDeletionStep(std::span<const TStep> steps, const TSurfaceRec& s) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const TStep& step = steps[i];
        if (step.type != StepTypeDeleteSurface || step.refs[0] != s.kind) continue;
        bool same = true;
        for (int k = 0; k < 4; ++k)
            same = same && step.refs[1 + k] == s.points[k];
        if (same) return static_cast<int>(i);
    }
    return -1;
}

// Here the object is matched by its index, and a step with variant 0 is passed over even when the
// index agrees.
int FindSurfaceTransparencyStep(std::span<const TStep> steps, int index) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const TStep& step = steps[i];
        if (step.type == StepTypeToggleTransparency && step.variant != 0 && step.refs[0] == index)
            return static_cast<int>(i);
    }
    return -1;
}

TCurvDlg::TCurvDlg(TWindow* parent, TCurvHost& host) : TDlg(parent, CurvDlgResource), host_(host) {}

void TCurvDlg::SetupWindow() {
    TDlg::SetupWindow();
    FillList(true);
    SelectionChanged();
}

void TCurvDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(CurvDeleteId, &TCurvDlg::CmDelete);
    table.On(CurvRestoreId, &TCurvDlg::CmRestore);
    table.On(CurvTransparentId, &TCurvDlg::CmTransparent);
    table.On(CurvLabelsId, &TCurvDlg::CmLabels);
    table.On(CurvFillColourId, &TCurvDlg::CmFillColour);
    table.On(CurvLineColourId, &TCurvDlg::CmLineColour);
}

void TCurvDlg::CmCancel() {
    host_.HideColourPicker();
    Hide();
    host_.DialogClosed();
}

void TCurvDlg::EvControlChanged(int id) {
    if (id == CurvListId) SelectionChanged();
    TDlg::EvControlChanged(id);
}

void TCurvDlg::FillList(bool newFont) {
    if (newFont) SetItemFont(CurvListId, host_.ListFont());
    // Read before the list is cleared, because the choice is taken from the list itself.
    const int chosen = SelectedInUse() ? SelectedObject() : -1;
    ClearList(CurvListId);
    const TFigureModel& f = host_.Figure();
    int first = -1;
    // Objects out of use get a row too: skipping one would shift the rows after it away from their
    // indices, and it could not be chosen for restoring.
    for (int i = 0; i <= f.LastSurface(); ++i) {
        std::string text;
        if (!f.surfaces[i].inUse)
            text = LoadString(StringNotInUse) + ": ";
        else if (first < 0)
            first = i;
        text += FormulaToUtf8(host_.SurfaceText(i, CurvDescriptionChars));
        AddString(CurvListId, text);
    }
    // The former choice wins if still in use, then the first object in use, then row 0. With
    // object 0 out of use and 2 just deleted, row 1 is chosen.
    if (f.IsSurfaceIndex(chosen) && f.surfaces[chosen].inUse) first = chosen;
    if (f.LastSurface() >= 0) SetSelIndex(CurvListId, first >= 0 ? first : 0);
    UpdateButtons();
}

int TCurvDlg::SelectedObject() const {
    const int n = ItemCount(CurvListId);
    // A single row counts as chosen even when the list reports no selection.
    const int i = n == 1 ? 0 : GetSelIndex(CurvListId);
    // The index is checked against the figure as well as the list, since the rows may date from
    // before the figure last changed.
    return i >= 0 && i < n && host_.Figure().IsSurfaceIndex(i) ? i : -1;
}

int16_t TCurvDlg::PickedColour(int32_t code) const {
    return code == CurvFillColourCode ? fill_ : code == CurvLineColourCode ? line_ : int16_t{-1};
}

bool TCurvDlg::SelectedInUse() const {
    const int i = SelectedObject();
    return i >= 0 && host_.Figure().surfaces[i].inUse;
}

void TCurvDlg::UpdateButtons() {
    const int i = SelectedObject();
    const bool inUse = SelectedInUse();
    const int16_t mode = host_.DisplayMode();
    const bool solid = i >= 0 && host_.Figure().surfaces[i].kind < FirstCurveKind;
    EnableItem(CurvDeleteId, inUse);
    // Restoring needs a chosen object that is out of use; with no choice inUse is false too, hence
    // the test of i.
    EnableItem(CurvRestoreId, i >= 0 && !inUse);
    EnableItem(CurvLineColourId, inUse);
    EnableItem(CurvFillColourId, inUse && solid && mode != ModeDotted && mode != ModeShown);
    EnableItem(CurvTransparentId, inUse);
}

void TCurvDlg::SelectionChanged(bool picker) {
    const int i = SelectedObject();
    UpdateButtons();
    if (i < 0) {
        host_.HighlightSurface(-1);
        return;
    }
    const TSurfaceRec& s = host_.Figure().surfaces[i];
    // The copies are refreshed before the picker is, because the picker was given their addresses.
    fill_ = s.fillColour;
    line_ = s.pen.colour;
    if (!s.inUse) {
        if (picker) host_.HideColourPicker();
        // An object out of use can be chosen but is not outlined, so the previous highlight is
        // taken away.
        host_.HighlightSurface(-1);
        return;
    }
    host_.HighlightSurface(i);
    if (picker) host_.RefreshColourPicker();
}

void TCurvDlg::CmDelete() {
    const int i = SelectedObject();
    if (!SelectedInUse()) return;
    // The list is refilled only when the host reports success, while the buttons and highlight are
    // brought up to date either way.
    if (host_.DeleteSurface(i)) FillList();
    SelectionChanged();
}

void TCurvDlg::CmRestore() {
    const int i = SelectedObject();
    // SelectedInUse is also false when nothing is chosen, so the index needs its own test.
    if (i < 0 || SelectedInUse()) return;
    // The window refills the list when the figure is rebuilt.
    if (host_.RestoreSurface(i)) FillList();
    SelectionChanged();
}

void TCurvDlg::CmTransparent() {
    const int i = SelectedObject();
    if (!SelectedInUse()) return;
    // The index was read before this call, as the host may rebuild the list during it.
    host_.ToggleSurfaceTransparency(i);
    // The rebuilt list may stand elsewhere: the object stays the chosen one.
    if (i < ItemCount(CurvListId)) SetSelIndex(CurvListId, i);
    SelectionChanged();
}

void TCurvDlg::CmLabels() {
    host_.ToggleAllLabels();
}

void TCurvDlg::CmFillColour() {
    if (!SelectedInUse()) return;
    // The picker works on the dialog's copy, not on the object's own field; the code tells the
    // fill from the line, and PickedColour answers to the same codes.
    host_.OpenColourPicker(StringFillWith, &fill_, CurvFillColourCode);
}

void TCurvDlg::CmLineColour() {
    if (!SelectedInUse()) return;
    host_.OpenColourPicker(StringLinePicker, &line_, CurvLineColourCode);
}

} // namespace kv
