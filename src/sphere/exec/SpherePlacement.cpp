#include "sphere/exec/SpherePlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/model/Lookups.h"
#include "kernel/Random.h"
#include "kernel/SphereMeasure.h"
#include "sphere/exec/SphereExec.h"

namespace kv {

namespace {

constexpr Real PlaceDegToRad = Pi80 / 180;
// Angles and sides this close to their bounds still count as reaching them.
constexpr Real PlaceBoundSlack = static_cast<Real>(1e-13);

// Where a new triangle's first two vertices are drawn: the sine of their distance from
// the observer's direction in these bands, at any azimuth.
constexpr Real FirstSlotSineLow = static_cast<Real>(0.55), FirstSlotSineHigh = static_cast<Real>(0.75);
constexpr Real SecondSlotSineLow = static_cast<Real>(0.40), SecondSlotSineHigh = static_cast<Real>(0.50);

// arccos of a cosine computed from sides or angles: rounding just past +-1 is clamped,
// anything further (or not a number) fixes no triangle.
bool SlackArcCos(Real cosine, Real& angle) {
    if (!(fabsl(cosine) <= 1 + SphCosineSlack)) return false;
    angle = acosl(std::clamp(cosine, Real{-1}, Real{1}));
    return true;
}

// A vertex a replay finds where it stood (to rounding) stays bit for bit: the frame
// is rebuilt from the vertices themselves, and taking its rounding back at every
// replay would move them, and a document opened again, in their last bits.
void PlaceSettle(TVec3& slot, TVec3 value) {
    if (!(Vec3TaxicabDistance(slot, value) < ReplaySettleTolerance)) slot = value;
}

// The group two points share when it is at least 1, else -1.
int16_t PlaceSharedGroup(const TFigureModel& m, int16_t a, int16_t b) {
    const int16_t pair[2] = {a, b};
    return GroupRule(m, pair, 2);
}

} // namespace

int16_t PlaceSphTriangleSAS(TExecContext& ctx, TVec3 towards, bool fourthVertex) {
    TFigureModel& m = ctx.model;
    Real* r = ctx.step.reals;
    const Real a = r[0], angleB = r[1], c = r[2];
    if (!(a + PlaceBoundSlack <= Pi80) || !(c + PlaceBoundSlack <= Pi80) || !std::isfinite(angleB))
        return CodeInconsistent;
    const int first = m.LastPoint() + 1;
    const int count = fourthVertex ? 4 : 3;
    if (m.points3.empty() || first + count > MaxPoints) return CodeNoRoom;
    TVec3* slot = &m.points3[first];
    if (ctx.firstExecution) {
        SphRandomPointAbout(ctx.Random(), FirstSlotSineLow, FirstSlotSineHigh, 0, TwoPi, towards, slot[0]);
        SphRandomPointAbout(ctx.Random(), SecondSlotSineLow, SecondSlotSineHigh, 0, TwoPi, towards, slot[1]);
    }
    // The frame about B: its pole B, v the direction from B towards the first slot, u a
    // quarter turn counter-clockwise from v seen from outside.
    TVec3 pole = slot[1];
    if (!Vec3Normalize(pole)) pole = {0, 0, 1};
    TVec3 v = slot[0] - Vec3Dot(slot[0], pole) * pole;
    if (!Vec3Normalize(v)) {
        TVec3 e2;
        Vec3OrthoBasis(pole, v, e2, false);
        if (!Vec3Normalize(v)) return CodeInconsistent;
    }
    const TVec3 u = Vec3Cross(pole, v);
    const TVec3 A = cosl(c) * pole + sinl(c) * v;
    // C lies at the angle B from BA, turning clockwise seen from outside above B.
    const TVec3 C = cosl(a) * pole + sinl(a) * (cosl(angleB) * v - sinl(angleB) * u);
    PlaceSettle(slot[0], A);
    PlaceSettle(slot[1], pole);
    PlaceSettle(slot[2], C);
    if (fourthVertex) {
        TVec3 n = Vec3Cross(A, C);
        // A and C equal or opposite span no mirror: D stays on B.
        PlaceSettle(slot[3], Vec3Normalize(n) ? pole - 2 * Vec3Dot(pole, n) * n : pole);
    }
    return 0;
}

int16_t PlaceSphTriangleAAA(TExecContext& ctx, TVec3 towards) {
    Real* r = ctx.step.reals;
    for (int k = 0; k < 3; ++k) {
        if (!(r[k] + PlaceBoundSlack <= 180)) return CodeInconsistent;
        r[k] *= PlaceDegToRad;
    }
    const Real A = r[0], B = r[1], C = r[2];
    if (!(A + B + C >= Pi80 + PlaceBoundSlack)) return CodeInconsistent;
    Real a = 0, c = 0;
    if (!SlackArcCos((cosl(A) + cosl(B) * cosl(C)) / (sinl(B) * sinl(C)), a) ||
        !SlackArcCos((cosl(C) + cosl(A) * cosl(B)) / (sinl(A) * sinl(B)), c))
        return CodeInconsistent;
    r[0] = a;
    r[2] = c;
    return PlaceSphTriangleSAS(ctx, towards, false);
}

int16_t PlaceSphTriangleSSS(TExecContext& ctx, TVec3 towards) {
    Real* r = ctx.step.reals;
    for (int k = 0; k < 3; ++k)
        if (!(r[k] + PlaceBoundSlack <= Pi80)) return CodeInconsistent;
    const Real a = r[0], b = r[1], c = r[2];
    Real angleB = 0;
    if (!SlackArcCos((cosl(b) - cosl(a) * cosl(c)) / (sinl(a) * sinl(c)), angleB)) return CodeInconsistent;
    r[1] = angleB;
    return PlaceSphTriangleSAS(ctx, towards, false);
}

int16_t PlaceSphPointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t s, Real t) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointDefined(a) || !m.IsPointDefined(b) || !m.IsSegmentIndex(s) || m.points3.empty())
        return CodeNotFound;
    if (!m.segments[s].shown || m.segments[s].count >= MaxPointsOnSegment) return CodeNothingToDo;
    const TGreatCircleRec& g = m.segmentGreatCircles[s];
    const Real theta = t * g.angle;
    const TVec3 P = cosl(theta) * g.start + sinl(theta) * g.tangent;
    if (AddSpherePoint(ctx, P, PlaceSharedGroup(m, a, b)) < 0) return CodeNoRoom;
    return InsertPointInLine(m, m.LastPoint(), s) ? int16_t{0} : CodeNothingToDo;
}

int16_t PlaceSphPointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t c, Real radians) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointDefined(centre) || !m.IsPointDefined(point) || !m.IsCircleIndex(c) || m.points3.empty())
        return CodeNotFound;
    if (!m.circles[c].shown || m.circles[c].count >= MaxPointsOnCircle) return CodeNothingToDo;
    const TSphCircleFrame& f = m.circleFrames[c];
    const TVec3 P = f.centre + cosl(radians) * f.radial + sinl(radians) * f.binormal;
    if (AddSpherePoint(ctx, P, PlaceSharedGroup(m, centre, point)) < 0) return CodeNoRoom;
    return AddPointToCircle(m, m.LastPoint(), c) ? int16_t{0} : CodeNothingToDo;
}

Real SphPointDistance(const TFigureModel& m, int16_t a, int16_t b) {
    if (!m.IsPointIndex(a) || !m.IsPointIndex(b) || m.points3.empty()) return 0;
    return SphDistance(m.points3[a], m.points3[b]);
}

} // namespace kv
