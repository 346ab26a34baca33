/*
 * Collects the count, radii and kind of a circle ring and has the host construct it. Marking first
 * runs CheckCircleRing against the figure's geometry and table space, and only an accepted request
 * reaches the host's command. The check boxes determine the mode, and CmOption keeps them and the
 * radius fields consistent with it. Undo is refreshed after each mark or undo because it depends
 * on the type of the last step.
 */
#include "engine/dialogs/RingDlg.h"

#include "engine/dialogs/NumberList.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {
constexpr int RadiusChars = 39;
constexpr int DefaultCountEntry = 5; // "6"
// A hyperbolic ring of congruent circles needs at least this many to close.
constexpr int HyperbolicCongruentMin = 7;
// On the sphere at most this many congruent circles touch around one.
constexpr int SphericalCongruentMax = 5;
} // namespace

int16_t CheckCircleRing(const TFigureModel& model, int count, int mode) {
    if (count < 1) return CodeTooFewCircles;
    if (mode == 1 && count < 3) return CodeTooFewCircles;
    if (mode == 2 && model.IsHyperbolic() && count < HyperbolicCongruentMin) return CodeTooFewCircles;
    if (mode == 2 && model.IsSpherical() && count > SphericalCongruentMax) return CodeTooManyCircles;
    // Room is needed for three points per circle and one more: with last point 10 and 6 circles,
    // index 10 + 18 + 1 = 29 must not exceed MaxPoints - 1.
    if (model.LastPoint() + 3 * count + 1 > MaxPoints - 1) return CodeNoRoom;
    // Circles need one entry beyond the count: with last circle 2 and 6 circles, 9 must not exceed
    // the cap.
    if (model.LastCircle() + count + 1 > model.CircleCap()) return CodeNoRoom;
    return 0;
}

TRingDlg::TRingDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos)
    : TConstructionDlg(parent, host, "CIRRING", rememberedPos) {}

bool TRingDlg::CurvedWindow() const {
    const TFigureModel& model = Host().Figure();
    return model.IsHyperbolic() || model.IsSpherical();
}

void TRingDlg::SetupWindow() {
    SetTextLimit(RingInnerId, RadiusChars);
    SetTextLimit(RingOuterId, RadiusChars);
    SetItemText(RingInnerId, "1.0");
    SetItemText(RingOuterId, "1.0");
    UseLabelFont(RingInnerId);
    UseLabelFont(RingOuterId);
    FillNumberList(*this, RingCountId, 1, RingMaxCircles, DefaultCountEntry);
    SetCheck(RingClosedId, true);
    SetCheck(RingCongruentId, false);
    ShowItem(RingCongruentId, CurvedWindow());
    // Brings the fields in line with the checks just set; the closed ring starts with the outer
    // radius disabled.
    CmOption();
    RefreshUndo();
    TConstructionDlg::SetupWindow();
}

void TRingDlg::SetupCommands(TCommandTable& table) {
    TConstructionDlg::SetupCommands(table);
    table.On(CdlgDoId, &TRingDlg::CmMark);
    table.On(CdlgUndoId, &TRingDlg::CmUndo);
    table.On(RingClosedId, &TRingDlg::CmOption);
    table.On(RingCongruentId, &TRingDlg::CmOption);
}

// Congruent takes precedence over closed, and its box counts only in a curved window, the only
// kind that shows it.
int TRingDlg::Mode() const {
    if (CurvedWindow() && IsChecked(RingCongruentId)) return 2;
    return IsChecked(RingClosedId) ? 1 : 0;
}

void TRingDlg::CmOption() {
    if (CurvedWindow()) {
        const bool congruent = IsChecked(RingCongruentId);
        // A congruent ring is always closed, so clearing the closed box while congruent is checked
        // sets it again here. This must come before the closed state is read below.
        if (congruent) SetCheck(RingClosedId, true);
        ShowItem(RingInnerId, !congruent);
        ShowItem(RingInnerLabelId, !congruent);
    }
    const bool closed = IsChecked(RingClosedId);
    EnableItem(RingOuterId, !closed);
    EnableItem(RingOuterLabelId, !closed);
}

void TRingDlg::RefreshUndo() {
    EnableItem(CdlgUndoId, Host().LastStepType() == StepTypeCircleChain);
}

void TRingDlg::CmMark() {
    const int selected = GetSelIndex(RingCountId);
    // The entries start at 1, so entry 5 means 6 circles. No selection becomes 0, which
    // CheckCircleRing refuses as too few.
    const int count = selected >= 0 ? selected + 1 : 0;
    const int mode = Mode();
    // The radius formulas are read and the command is run only when Report lets the check's code
    // pass.
    if (Report(CheckCircleRing(Host().Figure(), count, mode)))
        Report(Host().DoCircleRing(ReadFormula(RingInnerId, RadiusChars),
                                   ReadFormula(RingOuterId, RadiusChars), count, mode));
    RefreshUndo();
}

void TRingDlg::CmUndo() {
    Host().UndoStep(StepTypeCircleChain);
    RefreshUndo();
}

void TRingDlg::CmCancel() {
    // Hides the dialog without resetting its fields here.
    Hide();
}

} // namespace kv
