#include "sphere/model/SphereArcs.h"

#include <cmath>

#include "kernel/SphereConstruct.h"

namespace kv {

namespace {

// The kernel's angles (Vec3Angle) use the double-precision pi; so do the arc
// limits, so that an arc's far end (t = pi for a half circle) stays outside it.
// Shorter vectors and arcs count as none.
constexpr Real ArcEps = static_cast<Real>(1e-16);
// A crossing found this far round from p1 lies just before it and counts as p1.
constexpr Real CrossingWrap = static_cast<Real>(5.0);
// A crossing this close past p1 is taken when neither lies on the arc.
constexpr Real CrossingNear = static_cast<Real>(0.01);
// Weights of a and of the turned direction in the angle steps' new point.
constexpr Real GreatCircleFootWeight = static_cast<Real>(0.352);
constexpr Real GreatCircleSideWeight = static_cast<Real>(0.936);

bool SeenFrom(TVec3 observer, TVec3 p) {
    return Vec3Dot(observer, p) > 1;
}

// The crossing that ends a once-crossed arc.
TVec3 PickCrossing(const TVec3 x[2], const bool on[2], const Real t[2]) {
    if (on[0]) return x[0];
    if (on[1]) return x[1];
    return t[0] < CrossingNear ? x[0] : x[1];
}

} // namespace

bool ArcParameter(const TGreatCircleRec& g, bool wholeCircle, TVec3 P, Real& t) {
    t = Vec3Angle(g.start, TVec3{}, P);
    if (Vec3Dot(g.tangent, P) < 0) t = -t;
    return wholeCircle || (t >= 0 && t <= g.angle);
}

bool PointOnCircleArc(const TSphCircleFrame& f, TVec3 q, Real arcDegrees, TVec3 P, Real& t) {
    t = Vec3Angle(q, f.centre, P);
    if (Vec3Dot(P - f.centre, f.binormal) < 0) t = 2 * PiDouble - t;
    // A point a hair behind the first one turns a whole turn, which is the first
    // point again: without this a full circle would lose it.
    if (t >= 2 * PiDouble) t = 0;
    return t < arcDegrees * PiDouble / 180;
}

bool PointOnShortArc(TVec3 centre, TVec3 a, TVec3 b, TVec3 P, Real& t) {
    const TVec3 u = a - centre;
    TVec3 n = Vec3Cross(u, b - centre);
    if (sqrtl(Vec3Dot(n, n)) < ArcEps || !Vec3Normalize(n)) {
        t = 0;
        return false;
    }
    const TVec3 w = Vec3Cross(n, u);
    t = Vec3Angle(a, centre, P);
    if (Vec3Dot(P - centre, w) < 0) t = 2 * PiDouble - t;
    return t < Vec3Angle(a, centre, b);
}

bool FootOnArc(const TGreatCircleRec& g, bool wholeCircle, TVec3 P, TVec3& F, Real& t) {
    TVec3 m = Vec3Cross(g.pole, P);
    if (sqrtl(Vec3Dot(m, m)) < ArcEps || !Vec3Normalize(m)) return false;
    F = Vec3Cross(m, g.pole);
    return ArcParameter(g, wholeCircle, F, t);
}

bool FootOnCircle(TVec3 c, const TSphCircleFrame& f, TVec3 q, Real arcDegrees, TVec3 P, TVec3& F, Real& t) {
    TVec3 across = P - Vec3Dot(P, c) * c;
    if (sqrtl(Vec3Dot(across, across)) < ArcEps || !Vec3SetLength(across, cosl(f.height))) return false;
    F = across + f.centre;
    return PointOnCircleArc(f, q, arcDegrees, F, t);
}

namespace {

void AddHit(TSphereHits& hits, int16_t i, int& found) {
    (found == 0 ? hits.first : hits.second) = i;
    ++found;
}

} // namespace

TSphereHits FindSegmentsNear(const TFigureModel& m, TVec3 P, Real tol) {
    TSphereHits hits;
    hits.ratio = static_cast<Real>(0.5);
    if (m.points3.empty() || m.segmentGreatCircles.empty()) return hits;
    int found = 0;
    Real t = 0, length = 0;
    for (int i = 0; i <= m.LastSegment() && found < 2; ++i) {
        const TSegmentRec& s = m.segments[i];
        if (!s.shown) continue;
        const TGreatCircleRec& g = m.segmentGreatCircles[i];
        TVec3 F;
        Real ti = 0;
        if (!FootOnArc(g, s.extendedFirst && s.extendedLast, P, F, ti) || Vec3TaxicabDistance(P, F) >= tol)
            continue;
        AddHit(hits, static_cast<int16_t>(i), found);
        t = ti;
        length = g.angle;
    }
    if (found == 1) hits.ratio = length < ArcEps ? 0 : t / length;
    return hits;
}

TSphereHits FindCirclesNear(const TFigureModel& m, std::span<const TSphCircleFrame> frames, TVec3 P,
                            Real tol) {
    TSphereHits hits;
    if (m.points3.empty()) return hits;
    int found = 0;
    for (int i = 0; i <= m.LastCircle() && i < static_cast<int>(frames.size()) && found < 2; ++i) {
        const TCircleRec& c = m.circles[i];
        const int n = static_cast<int>(m.points3.size());
        if (!c.shown || c.count < 1 || c.centre < 0 || c.centre >= n || c.points[0] < 0 || c.points[0] >= n)
            continue;
        TVec3 pole = m.points3[c.centre];
        if (!Vec3Normalize(pole)) continue;
        TVec3 F;
        Real ti = 0;
        if (!FootOnCircle(pole, frames[static_cast<size_t>(i)], m.points3[c.points[0]], c.arcAngle, P, F,
                          ti) ||
            Vec3TaxicabDistance(P, F) >= tol)
            continue;
        AddHit(hits, static_cast<int16_t>(i), found);
        hits.ratio = ti;
    }
    hits.ratio /= 2 * PiDouble;
    return hits;
}

TClipArcResult ClipArcToVisible(TVec3 observer, const TSphereLimb& limb, TVec3 centre, TVec3 n, TVec3& p1,
                                TVec3& p2) {
    const bool vs = SeenFrom(observer, p1), ve = SeenFrom(observer, p2);
    TVec3 x[2] = {TVec3{}, TVec3{}};
    bool on[2] = {false, false};
    Real t[2] = {0, 0};
    const bool meet = SphIntersectCircles(limb.direction, limb.point, n, p1, x);
    if (meet)
        for (int k = 0; k < 2; ++k)
            on[k] = PointOnShortArc(centre, p1, p2, x[k], t[k]);
    if (vs == ve) {
        // Both ends on one side: the arc crosses the limb exactly when both crossings
        // of the two circles lie on it. (Looking at the arc's middle instead misses a
        // short excursion to the other side near one end.)
        if (!on[0] || !on[1] || x[0] == x[1]) return vs ? ClipArcAllVisible : ClipArcAllHidden;
        const bool swap = t[1] <= t[0];
        p1 = x[swap ? 1 : 0];
        p2 = x[swap ? 0 : 1];
        return vs ? ClipArcMiddleHidden : ClipArcMiddleVisible;
    }
    // One crossing. Circles that only touch numerically leave the arc as it is.
    if (!meet) return vs ? ClipArcAllVisible : ClipArcAllHidden;
    if (t[0] > CrossingWrap) t[0] = 0;
    if (vs) {
        p2 = PickCrossing(x, on, t);
        return ClipArcEndHidden;
    }
    p1 = PickCrossing(x, on, t);
    return ClipArcStartHidden;
}

bool GreatCircleAtAngle(TExecContext& ctx, int16_t a, int16_t b, Real theta, int16_t group) {
    TFigureModel& m = ctx.model;
    if (m.points3.empty() || !m.IsPointDefined(a) || !m.IsPointDefined(b)) return false;
    const TVec3 A = m.points3[a];
    TVec3 n = Vec3Cross(A, m.points3[b]);
    if (sqrtl(Vec3Dot(n, n)) < ArcEps || !Vec3Normalize(n)) return false;
    if (m.LastPoint() >= MaxPoints - 1 || m.LastSegment() >= m.SegmentCap()) return false;
    const TVec3 toward = Vec3Cross(n, A);
    // 0.352^2 + 0.936^2 = 1: a unit vector well away from a and from its antipode.
    const TVec3 P =
        GreatCircleFootWeight * A + GreatCircleSideWeight * (cosl(theta) * toward + sinl(theta) * n);
    if (ctx.Geometry().AddPoint3D(ctx, P.x, P.y, P.z, group, -1) < 0) return false;
    const int16_t p = m.LastPoint();
    const int16_t s = m.AddSegment(a, p);
    if (s < 0) return false;
    m.segments[s].extendedFirst = m.segments[s].extendedLast = 1;
    m.SphericalSegmentCurve(s, a, p);
    return true;
}

} // namespace kv
