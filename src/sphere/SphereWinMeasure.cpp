// The spherical window's measurements in formulas, its circles in the object lists,
// the refresh of those lists and the placement of a right click on a line or circle.

#include <algorithm>
#include <string>

#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "platform/Resources.h"
#include "sphere/FigrSWin.h"
#include "sphere/model/SphereArcs.h"
#include "sphere/model/SphereMeasureTokens.h"

namespace kv {

namespace {

constexpr int CircleCentreString = 171;  // "centro"
constexpr int CircleThroughString = 168; // "através de"
constexpr int CircleRadiusString = 169;  // "raio"
constexpr int CircleArcString = 172;     // "arco"
constexpr int CircleDegreesString = 199; // "graus"

constexpr int16_t SphStepMovableOnLine = 201;
constexpr int16_t SphStepMovableOnCircle = 202;

} // namespace

int16_t TFigrSWin::EvalMeasureTokens(TExprEngine& engine) {
    const TCommandState& state = CommandState();
    return EvalSphereMeasureTokens(engine, Figure(), {state.positiveAngles, state.counterClockwise});
}

bool TFigrSWin::DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures, bool) {
    const TFigureModel& f = Figure();
    if (circle < 0 || circle > f.LastCircle()) return false;
    const TCircleRec& c = f.circles[circle];
    const bool centreKnown = f.IsPointIndex(c.centre);
    out += LoadString(CircleCentreString);
    out += ' ';
    if (centreKnown) {
        AppendLabel(out, c.centre);
        if (withMeasures) PointCoordsText(c.centre, out, true, false, false);
    }
    out += "; ";
    out += LoadString(CircleThroughString);
    out += ' ';
    const int listed = std::clamp<int>(c.count, 0, MaxPointsOnCircle);
    const int named = firstPointOnly ? std::min(listed, 1) : listed;
    for (int k = 0; k < named; ++k)
        if (f.IsPointIndex(c.points[k])) AppendLabel(out, c.points[k]);
    if (withMeasures && centreKnown && listed > 0 && f.IsPointIndex(c.points[0]) && !f.points3.empty()) {
        // The radius in space: the chord from the centre (a point of the sphere) to the
        // circle, as the lists have always given it.
        out += "; ";
        out += LoadString(CircleRadiusString);
        out += ' ';
        out += FormatNumber(Vec3Distance(f.points3[c.centre], f.points3[c.points[0]]));
    }
    if (!c.full) {
        out += "; ";
        out += LoadString(CircleArcString);
        out += ' ';
        out += FormatNumber(c.arcAngle);
        out += ' ';
        out += LoadString(CircleDegreesString);
    }
    return c.shown != 0;
}

void TFigrSWin::RefreshObjectDialogs() {
    if (pointDragging_) return;
    TFigrQWin::RefreshObjectDialogs();
}

int16_t TFigrSWin::PlacePointAtClick(TVec3 click) {
    TFigureModel& f = Figure();
    if (f.points3.empty()) return -1;
    const Real tol = CoordsAtMousePixels * ViewState().unitsPerPixelX;
    const TSphereHits lines = FindSegmentsNear(f, click, tol);
    const TSphereHits circles = FindCirclesNear(f, f.circleFrames, click, tol);
    std::string first, second;
    if (lines.second >= 0) {
        f.SegmentName(lines.first, first);
        f.SegmentName(lines.second, second);
        return DoIntersection(first, second);
    }
    if (circles.second >= 0) return IntersectCircles(circles.first, circles.second);
    if (lines.first >= 0 && circles.first >= 0) {
        f.SegmentName(lines.first, first);
        return IntersectLineCircle(first, circles.first);
    }
    // One object: a movable point on it, its parameter waiting in the next slot.
    const int next = f.LastPoint() + 1;
    if (next >= MaxPoints || (lines.first < 0 && circles.first < 0)) return -1;
    if (lines.first >= 0) {
        const TSegmentRec& r = f.segments[lines.first];
        f.defs[next].parameter = lines.ratio;
        History().BeginStep(SphStepMovableOnLine, {r.points[0], r.LastPoint(), lines.first});
    } else {
        const TCircleRec& c = f.circles[circles.first];
        // The step turns the parameter's share of the circle's arc; the hit is a share
        // of a full turn.
        const Real arc = c.arcAngle > 0 ? c.arcAngle : 360;
        f.defs[next].parameter = circles.ratio * 360 / arc;
        History().BeginStep(SphStepMovableOnCircle, {c.centre, c.points[0], circles.first});
    }
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    txn.Commit(TCommitPolicy::RedrawAtOnce);
    return code;
}

} // namespace kv
