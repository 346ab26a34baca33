#include "plane/commands/UnitFigureCommands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ExprTokens.h"
#include "engine/exec/Transform.h"
#include "engine/model/History.h"
#include "framework/Dialogs.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// Commands.
constexpr int CmGridId = 716;
constexpr int CmRandomTrapeziumId = 709;
constexpr int CmRandomParallelogramId = 721;
constexpr int CmRandomIsoscelesTrapeziumId = 871;
constexpr int CmRandomRectangleId = 872;
constexpr int CmEditCoordinatesId = 759;

// Strings.

// What the evaluator answers for a point instead of a number.
constexpr int16_t PointResultKind = -4;

// The grid's counts, and what the point table holds.
constexpr int PointSlots = MaxPoints;
// Where a unit figure's step keeps its style.
constexpr int UnitStyleRef = 3;
// Fields of "GRIDSPX", as a step text holds them (40 characters).
constexpr int GridFieldSize = StepTextFieldBytes;
// The random quadrilaterals.
constexpr int QuadrilateralCorners = 4;
// The centre-vertex prompt: 21 characters; at most ten points are read.
constexpr int CentrePromptSize = 22;
constexpr int CentrePointsRead = 10;

// The leading integer of a typed count, as far as its digits go; 0 without digits.
// Saturates rather than wrapping, so that the range check sees a long number as large.
int LeadingCount(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, -1000000, 1000000));
}

} // namespace

void TUnitFigureCommands::Register(TCommandTable& table, TModuleOf<TUnitFigureCommands> of) {
    TModuleCommands<TUnitFigureCommands> m(table, of);
    m.On(CmGridId, &TUnitFigureCommands::CmGrid);
    m.On(CmRandomTrapeziumId, &TUnitFigureCommands::CmRandomTrapezium);
    m.On(CmRandomParallelogramId, &TUnitFigureCommands::CmRandomParallelogram);
    m.On(CmRandomIsoscelesTrapeziumId, &TUnitFigureCommands::CmRandomIsoscelesTrapezium);
    m.On(CmRandomRectangleId, &TUnitFigureCommands::CmRandomRectangle);
    m.On(CmEditCoordinatesId, &TUnitFigureCommands::CmEditCoordinates);
}

// --- unit figures -------------------------------------------------------------------------------

void TUnitFigureCommands::CmGrid() {
    std::string width = "7.0", height = "5.0", angle = "0.0", columns = "7", rows = "5";
    TGenDlg dlg(host_.DialogParent(), "GRIDSPX", GridFieldSize, &width, &height, &angle, &columns, &rows);
    if (dlg.Execute() != IdOk) return;
    const TFigureModel& f = host_.Figure();
    const int lastPoint = f.LastPoint(), lastSegment = f.LastSegment();
    const int m = LeadingCount(columns), n = LeadingCount(rows);
    if (m < GridMinCount || m > GridMaxCount || n < GridMinCount || n > GridMaxCount) {
        host_.ShowCode(CodeOutOfRange);
        return;
    }
    if (m * n + lastPoint >= PointSlots) {
        host_.ShowCode(CodeNotFound);
        return;
    }
    // A row line per row and a column line per column.
    if (lastSegment + m + n > f.SegmentCap()) {
        host_.ShowCode(CodeTooManyLines);
        return;
    }
    TStep& step = host_.History().BeginStep(66, {static_cast<int16_t>(m), static_cast<int16_t>(n)});
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    step.SetTexts(width, height, angle);
    step.variant = 1;
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    // Below 0: done, with a remark.
    if (code < 0) txn.SetCode(0);
    if (txn.Commit(TCommitPolicy::FitView)) {
        host_.UpdateMenu(1);
        return;
    }
    if (code > 0) host_.ShowCode(code);
}

void TUnitFigureCommands::RandomQuadrilateral(int16_t type) {
    const TFigureModel& f = host_.Figure();
    if (f.LastPoint() + QuadrilateralCorners > PointSlots - 1) {
        host_.ShowCode(CodeOutOfLabels);
        return;
    }
    if (f.LastSegment() + QuadrilateralCorners > f.SegmentCap()) {
        host_.ShowCode(CodeTooManyLines);
        return;
    }
    TStep& step = host_.History().BeginStep(type);
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    if (txn.Commit(TCommitPolicy::FitView)) {
        host_.UpdateMenu(1);
        return;
    }
    if (code > 0) host_.ShowCode(code);
}

// --- points at typed coordinates ----------------------------------------------------------------

bool TUnitFigureCommands::GetPointText(std::string& x, std::string& y, std::string& label) {
    TFigureModel& f = host_.Figure();
    const int16_t p = f.FindLabel(label);
    if (p < 0 || !f.IsPointDefined(p)) return false;
    label.clear();
    f.LabelOf(p, label);
    x = NumberText(f.points[p].x);
    y = NumberText(f.points[p].y);
    return true;
}

int16_t TUnitFigureCommands::MovePointTo(std::string& x, std::string& y, const std::string& label) {
    TFigureModel& f = host_.Figure();
    const int16_t p = f.FindLabel(label);
    Real vx = 0, vy = 0;
    const int16_t xFault = FormulaValue(x, vx);
    const int16_t yFault = FormulaValue(y, vy);
    if (p >= 0 && f.defs[p].group < 0) return CodeCannotMove;
    if (xFault || yFault) return xFault ? xFault : yFault;
    if (p < 0 || !f.IsPointDefined(p)) return CodeNotFound;

    const int16_t group = f.defs[p].group;
    if (group == 0) {
        f.points[p] = {vx, vy};
    } else {
        // The whole group moves by the same vector and keeps its shape.
        const TVec2 shift = TVec2(vx, vy) - f.points[p];
        for (int i = 0; i <= f.LastPoint(); ++i)
            if (f.defs[i].group == group) f.points[i] = f.points[i] + shift;
    }
    host_.Replay();
    x = NumberText(f.points[p].x);
    y = NumberText(f.points[p].y);
    host_.PointMoved();
    return 0;
}

void TUnitFigureCommands::CmEditCoordinates() {
    if (!host_.IsHyperbolic()) {
        host_.EditCoordinatesOnAxes();
        return;
    }
    if (!host_.IsHalfPlane()) CmCentreVertex();
}

// --- the centre vertex of the disk --------------------------------------------------------------

void TUnitFigureCommands::CmCentreVertex() {
    if (!host_.IsHyperbolic() || host_.IsHalfPlane()) return;
    std::string text = "A";
    TInpDlg dlg(host_.DialogParent(), LoadString(StringInput), LoadString(StringCentre), &text,
                CentrePromptSize);
    if (dlg.Execute() != IdOk) return;
    CentreVertex(text);
}

bool TUnitFigureCommands::CentreVertex(std::string_view labels) {
    if (!host_.IsHyperbolic() || host_.IsHalfPlane()) return false;
    TFigureModel& f = host_.Figure();
    std::array<int16_t, CentrePointsRead + 1> list{};
    const int n = f.ParseDefinedLabels(labels, list.data(), CentrePointsRead);
    if (n < 1) return false;
    const TVec2 first = f.points[list[0]];
    if (first.x * first.x + first.y * first.y < EpsFine) return false;

    const TVec2 centre(0, 0);
    for (int i = 0; i <= f.LastPoint(); ++i) {
        TVec2 moved;
        // Only the disk gets here.
        if (HypTransport(THypModel::Disk, first, centre, f.points[i], moved)) f.points[i] = moved;
    }
    f.points[list[0]] = centre;
    if (n >= 2) {
        // The turn about the centre that takes the second point onto the positive x axis.
        const TVec2 second = f.points[list[1]];
        const Real r = std::hypot(second.x, second.y);
        if (r > 0) {
            const Real c = second.x / r, s = -second.y / r;
            for (int i = 0; i <= f.LastPoint(); ++i) {
                const TVec2 q = f.points[i];
                f.points[i] = {q.x * c - q.y * s, q.x * s + q.y * c};
            }
            f.points[list[1]] = {r, 0};
        }
    }
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& rec = f.segments[i];
        if (rec.count >= 2) f.HyperbolicSegmentCurve(i, rec.points[0], rec.LastPoint());
    }
    host_.Replay();
    host_.FigureMoved();
    return true;
}

// --- numbers -----------------------------------------------------------------------------------

// A formula's value: the first number of an evaluation that gave neither an error
// nor a point (0), else the code to tell; a value that is not finite counts as none.
int16_t TUnitFigureCommands::FormulaValue(const std::string& text, Real& value) {
    std::string copy = text;
    TVec3 v;
    const int16_t code = host_.Evaluate(copy, v);
    if (code > 0) return FormulaFault(code);
    if (code == PointResultKind || !std::isfinite(v.x)) return CodeCannotUnderstand;
    value = v.x;
    return 0;
}

// The window's number without the blanks its width puts before it.
std::string TUnitFigureCommands::NumberText(Real value) const {
    std::string text = host_.FormatNumber(value);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace kv
