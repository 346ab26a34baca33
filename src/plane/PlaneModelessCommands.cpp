// The plane commands that open a modeless do/undo dialog, and the two dialog
// commands the plane window answers itself: attaching copies of a figure along sides
// and a point from two coordinate expressions.

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "plane/Figr2Win.h"

namespace kv {

namespace {

// Dialog commands and the step types their "undo" takes back.
constexpr int16_t DialogPointByXY = 13, StepPointByXY = 122;
constexpr int16_t DialogParallels = 2, StepParallels = 115;
constexpr int16_t DialogHypParallels = 19, StepHypParallels = 119;
constexpr int16_t DialogCommonPerpendicular = 22, StepCommonPerpendicular = 139;
constexpr int16_t DialogAttachFigure = 15, StepAttachFigure = 155;
constexpr int16_t DialogPointOnPolygon = 18, StepPointOnPolygon = 204;
constexpr int16_t DialogHypercycle = 20, StepHypercycle = 130;
constexpr int16_t DialogHorocycle = 21, StepHorocycle = 138;

constexpr int16_t CodeUnreadable = 1; // "não posso entender"
constexpr int16_t CodeNotFound = 2;   // "não posso encontrar"
constexpr int16_t CodeNoLabels = 116; // "fora das legendas"

// Entries of a typed list of sides or of a selection.
constexpr int AttachListEntries = 99;
// Characters a step's text field holds.
constexpr size_t StepFieldChars = StepTextFieldBytes - 1;

// The number of point entries of a parsed list (the separators between lists are none).
int PointEntries(const int16_t* list, int last) {
    int n = 0;
    for (int i = 0; i <= last; ++i)
        n += list[i] != LabelListMark;
    return n;
}

bool Finite(TVec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// --- the commands ------------------------------------------------------------------------------

void TFigrEWin::SetupModelessCommands(TCommandTable& table) {
    table.On(CmPointByCoordinatesId, &TFigrEWin::CmPointByCoordinates);
    table.On(CmParallelsId, &TFigrEWin::CmParallels);
    table.On(CmCommonPerpendicularId, &TFigrEWin::CmCommonPerpendicular);
    table.On(CmAttachFigureId, &TFigrEWin::CmAttachFigure);
    table.On(CmPointOnPolygonId, &TFigrEWin::CmPointOnPolygon);
    table.On(CmHypercycleId, &TFigrEWin::CmHypercycle);
    table.On(CmHorocycleId, &TFigrEWin::CmHorocycle);
}

void TFigrEWin::ShowDoUndoDialog(TPlaneDialog which, int16_t command, int16_t undoType,
                                 const std::string& text1, const std::string& text2) {
    ShowPlaneDialog(which, [&] {
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), PlaneDialogResource(which), command, undoType,
                                            text1, text2);
    });
}

void TFigrEWin::CmPointByCoordinates() {
    // Typed coordinates mean little without the axes to read them against.
    if (!PlaneDialog(TPlaneDialog::PointByCoordinates) && !AxesSettings().axesShown) {
        MutableAxesSettings().axesShown = true;
        InvalidateBuffer(LayerFigure);
        Invalidate();
        UpdateMenu(0);
    }
    ShowDoUndoDialog(TPlaneDialog::PointByCoordinates, DialogPointByXY, StepPointByXY, "0.0", "0.0");
}

void TFigrEWin::CmParallels() {
    std::string line, point;
    if (!SuggestLineLabels(Figure(), line, SuggestLineAndPoint, point)) return;
    // The hyperbolic step draws two parallels, the Euclidean one.
    const int more = IsHyperbolic() ? 2 : 1;
    if (!HasRoomFor(more, more, 0)) return;
    if (IsHyperbolic())
        ShowDoUndoDialog(TPlaneDialog::Parallels, DialogHypParallels, StepHypParallels, line, point);
    else
        ShowDoUndoDialog(TPlaneDialog::Parallels, DialogParallels, StepParallels, line, point);
}

void TFigrEWin::CmCommonPerpendicular() {
    std::string first, second;
    if (!IsHyperbolic() || !SuggestLineLabels(Figure(), first, SuggestTwoLines, second)) return;
    ShowDoUndoDialog(TPlaneDialog::CommonPerpendicular, DialogCommonPerpendicular, StepCommonPerpendicular,
                     first, second);
}

void TFigrEWin::CmAttachFigure() {
    std::string carried, side;
    if (IsHyperbolic() || !SuggestLineLabels(Figure(), carried, SuggestTwoLines, side)) return;
    ShowDoUndoDialog(TPlaneDialog::AttachFigure, DialogAttachFigure, StepAttachFigure, carried, side);
}

void TFigrEWin::CmPointOnPolygon() {
    // An empty first text would leave the dialog without its list field.
    if (Figure().LastPoint() < 2) return;
    std::string labels;
    Figure().LastLabelsText(labels, 3, 3);
    ShowDoUndoDialog(TPlaneDialog::PointOnPolygon, DialogPointOnPolygon, StepPointOnPolygon, labels,
                     PolygonPointDefaultParameter);
}

void TFigrEWin::CmHypercycle() {
    std::string line, point;
    if (!IsHyperbolic() || Figure().LastHypercycle() >= Figure().HypercycleCap() ||
        !SuggestLineLabels(Figure(), line, SuggestLineAndPoint, point))
        return;
    ShowDoUndoDialog(TPlaneDialog::Hypercycle, DialogHypercycle, StepHypercycle, line, point);
}

void TFigrEWin::CmHorocycle() {
    std::string line, point;
    if (!IsHyperbolic() || Figure().LastHorocycle() >= Figure().HorocycleCap() ||
        !SuggestLineLabels(Figure(), line, SuggestLineSecondPoint, point))
        return;
    ShowDoUndoDialog(TPlaneDialog::Horocycle, DialogHorocycle, StepHorocycle, line, point);
}

// --- attach a copy along sides ------------------------------------------------------------------

int16_t TFigrDWin::DoAttach(const std::string& selection, const std::string& sides, const std::string*, int) {
    TFigureModel& f = Figure();
    std::array<int16_t, AttachListEntries + 1> chosen{};
    std::array<int16_t, AttachListEntries + 1> targets{};
    const int lastChosen = ParseLabelList(selection, chosen.data(), AttachListEntries);
    const int lastTarget = ParseLabelList(sides, targets.data(), AttachListEntries);
    if (PointEntries(chosen.data(), lastChosen) < 2 || PointEntries(targets.data(), lastTarget) < 2)
        return CodeUnreadable;
    // Every replay selects from the step's text: a longer one would copy fewer points.
    const std::string text = UpperCaseCp1252(selection);
    if (text.size() > StepFieldChars) return CodeUnreadable;
    int16_t ab[2];
    for (int i = 0, n = 0; n < 2; ++i)
        if (chosen[i] != LabelListMark) ab[n++] = chosen[i];
    const int16_t carriedLine = FindLineThrough(f, ab[0], ab[1]);

    int16_t code = CodeNotFound;
    bool attached = false;
    // The separator is no point, so pairs form within each list.
    for (int i = 0; i < lastTarget; ++i) {
        const int16_t c = targets[i], d = targets[i + 1];
        if (!IsPointDefined(c) || !IsPointDefined(d)) continue;
        // A side that already has its line gets no copy of the carried one.
        const int16_t skipped = FindLineThrough(f, c, d) >= 0 ? carriedLine : int16_t{-1};
        TStep& step = History().BeginStep(StepAttachFigure, {ab[0], ab[1], c, d, skipped});
        step.SetTexts(text, {}, {});
        if (!History().saveLabels) step.refs[39] = 1;
        // A copy keeps the counts of its first execution at every replay: it must
        // run as one to record them.
        TStepTransaction txn = BeginSteps();
        txn.Run(true);
        const bool kept = txn.Commit(TCommitPolicy::Quiet);
        code = txn.Code();
        if (!kept) continue;
        attached = true;
    }
    if (!attached) return CodeNotFound;
    FitViewToFigure(true);
    InvalidateBuffer(LayerTop);
    Invalidate();
    return code;
}

// --- point by coordinates -----------------------------------------------------------------------

int16_t TFigrDWin::DoPointByXY(const std::string& x, const std::string& y) {
    TFigureModel& f = Figure();
    if (f.LastPoint() >= MaxPoints - 1) return CodeNoLabels;
    // Cut to the step's fields, a text would give another number.
    if (x.size() > StepFieldChars || y.size() > StepFieldChars) return CodeUnreadable;
    const int before = f.LastPoint();
    TStep& step = History().BeginStep(StepPointByXY);
    step.SetTexts(x, y, {});
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    // Only a finite point may be kept: the zoom-out below could never show another.
    if (code == 0 && (f.LastPoint() != before + 1 || !Finite(f.points[f.LastPoint()])))
        txn.SetCode(CodeUnreadable);
    if (!txn.Commit(TCommitPolicy::Quiet)) return txn.Code();

    // Zoom out by doubling until the point shows, but never past the largest view.
    const TVec2 p = f.points[f.LastPoint()];
    const TViewState& v = ViewState();
    const Real cx = v.centre.x, cy = v.centre.y;
    Real hx = v.halfWidth, hy = v.halfHeight;
    bool doubled = false;
    while ((fabsl(p.x - cx) > hx || fabsl(p.y - cy) > hy) && hx > 0 && hy > 0 && 2 * hx <= ViewLimit &&
           2 * hy <= ViewLimit) {
        hx *= 2;
        hy *= 2;
        doubled = true;
    }
    if (doubled) {
        // Both half-sizes, so that a view with unequal scales keeps them and the
        // point shows vertically too; the old view goes on the stack.
        ClearTraceMarks();
        SetViewBox(cx, cy, hx, hy, false);
    } else {
        InvalidateBuffer(LayerTop);
        Invalidate();
    }
    return 0;
}

} // namespace kv
