/*
 * Places the points of quadrilaterals, triangles and points on objects in the plane, and moves the
 * image copies of selected points. Where a figure may be hyperbolic, most methods hand over to a
 * separate hyperbolic routine and do the Euclidean case here. A first execution chooses a
 * position; later ones read the positions still standing in the step's point slots, so the figure
 * keeps its place and turn while its measures change. The image methods share the work area from
 * Images(): copies are moved there first, then matched with existing points or added as new ones.
 */
#include "plane/exec/PlaneHooks.h"

#include <cmath>

#include "engine/ExprArith.h"
#include "engine/model/Lookups.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneExec.h"

namespace kv {

namespace {

TVec2 Turned(TVec2 v, Real angle) {
    Vec2Rotate(&v, angle);
    return v;
}

// p turned about o.
TVec2 TurnedAbout(TVec2 o, TVec2 p, Real angle) {
    return o + Turned(p - o, angle);
}

// Reads the definitions unchecked, so callers test both indices first.
int16_t SharedGroup(const TFigureModel& m, int16_t a, int16_t b) {
    int16_t g = m.defs[a].group;
    return g > 0 && g == m.defs[b].group ? g : PointGroupFixed;
}

} // namespace

// Vertices go to the four slots after the last point: P[0], its neighbours P[1] at distance
// reals[0] and P[3] at distance reals[2], the angle reals[1] between them, and P[2] opposite,
// placed according to the type.
int16_t TPlaneHooks::PlaceQuadrilateral(TExecContext& ctx, int16_t type) {
    TFigureModel& m = ctx.model;
    if (m.IsHyperbolic()) return PlaceHypTriangleSAS(ctx, true);
    TStep& s = ctx.step;
    const int first = m.LastPoint() + 1;
    if (first + 3 > MaxPoints - 1) return 0;
    TVec2* P = &m.points[first];
    const Real a = s.reals[0], angle = s.reals[1], b = s.reals[2];
    TVec2 side(a, 0);
    if (ctx.firstExecution) {
        // The window's view, not the box a window-free run was given.
        const TViewBox box = ViewBox();
        TRandom& random = ctx.Random();
        s.reals[3] = random.Uniform(static_cast<Real>(0.4) * box.halfWidth, 1);
        s.reals[4] = random.Uniform(static_cast<Real>(0.4) * box.halfHeight, 1);
        P[0] = TVec2(box.centre.x - s.reals[3], box.centre.y - s.reals[4]);
    } else {
        // P[0] stays as it is and the old P[1] gives only the direction; the length is set to a
        // again. If the two coincide, the side falls back to the horizontal.
        side = P[1] - P[0];
        if (!Vec2SetLength(&side, a)) side = TVec2(a, 0);
    }
    const TVec2 p2 = P[0] + side;
    TVec2 t = Turned(side, angle);
    if (!Vec2SetLength(&t, b)) t = TVec2(0, b);
    const TVec2 p4 = P[0] + t;
    TVec2 p3;
    if (type == 56) {
        // Parallelogram: the opposite vertex is p2 moved by the other side.
        p3 = p2 + t;
    } else if (type == 58) {
        TVec2 foot;
        Real param = 0;
        // Kite: P[0] reflected in the diagonal p2-p4, as twice the foot of the perpendicular minus
        // P[0]. Without a usable diagonal the vertex falls on P[0].
        p3 = Vec2ProjectOnLine(P[0], p2, p4, &foot, &param) ? 2 * foot - P[0] : P[0];
    } else {
        // p4 mirrored in the vertical line midway between P[0] and p2: with P[0] = (0,0), p2 =
        // (6,0) and p4 = (1,2) it is (5,2).
        p3 = TVec2(P[0].x + p2.x - p4.x, p4.y);
    }
    SettlePoint(P[1], p2);
    SettlePoint(P[2], p3);
    SettlePoint(P[3], p4);
    return 0;
}

int16_t TPlaneHooks::PlaceTriangleAAA(TExecContext& ctx) {
    return ctx.model.IsHyperbolic() ? PlaceHypTriangleAAA(ctx) : TPlacementHooks::PlaceTriangleAAA(ctx);
}

int16_t TPlaneHooks::PlaceTriangleSAS(TExecContext& ctx) {
    // The same hyperbolic routine serves PlaceQuadrilateral, which passes true to get a fourth
    // vertex.
    return ctx.model.IsHyperbolic() ? PlaceHypTriangleSAS(ctx, false)
                                    : TPlacementHooks::PlaceTriangleSAS(ctx);
}

// Builds the triangle on its circumscribed circle. The given side reals[1] is BC, with reals[0]
// the angle at C and reals[2] the angle at B. Kinds 16 to 18 in reference 20 are the flat
// triangles PlaceTriangleSSS passes on; they are laid along a line from the lengths in reals[3]
// and reals[5].
int16_t TPlaneHooks::PlaceTriangleASA(TExecContext& ctx) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int first = m.LastPoint() + 1;
    if (first + 2 > MaxPoints - 1) return 4;
    TVec2& A = m.points[first];
    TVec2& B = m.points[first + 1];
    TVec2& C = m.points[first + 2];
    const int16_t kind = s.refs[20] >= 16 && s.refs[20] <= 18 ? s.refs[20] : int16_t{0};
    const TVec2 unit(cosl(1), sinl(1));
    if (kind == 0) {
        const Real alpha = s.reals[0], side = s.reals[1], beta = s.reals[2];
        const Real gamma = Pi80 - alpha - beta;
        // Written as negated comparisons so that a NaN angle is refused too. The bound on gamma
        // also keeps the sine in the next division away from zero.
        if (!(alpha >= Eps) || !(beta >= Eps) || !(gamma >= Eps)) return 1;
        // Law of sines: a side is twice the circumradius times the sine of the opposite angle, and
        // gamma, at A, is opposite BC.
        const Real R = side / (2 * sinl(gamma));
        TVec2 O(0, 0);
        if (ctx.firstExecution) {
            A = R * unit;
        } else {
            // The centre again from A and B: the triangle keeps its place and turn.
            TVec2 v = Turned(B - A, Pi80 / 2 - alpha);
            // In the isosceles triangle OAB the angle at O is 2 alpha, so the base angle at A is
            // pi/2 - alpha: AB turned by it points to the centre.
            O = Vec2SetLength(&v, R) ? A + v : A - R * unit;
        }
        // An arc is twice the inscribed angle facing it: AB faces alpha at C, and BC faces gamma
        // at A.
        const TVec2 b = TurnedAbout(O, A, 2 * alpha);
        SettlePoint(B, b);
        SettlePoint(C, TurnedAbout(O, b, 2 * gamma));
        return 0;
    }
    TVec2 u = unit;
    if (ctx.firstExecution) {
        A = s.reals[1] * unit;
    } else {
        TVec2 v = A - B;
        // u points from B to A, so subtracting a multiple of it from A goes towards B. When the
        // two coincide the starting direction is kept.
        if (Vec2Normalize(&v)) u = v;
    }
    SettlePoint(B, A - s.reals[3] * u);
    // In kind 17 A lies between B and C, so C goes to the other side of A; in 16 and 18 B and C
    // are on the same side.
    SettlePoint(C, kind == 17 ? A + s.reals[5] * u : A - s.reals[5] * u);
    // The kind is used up here; unless it is set again, the next execution takes the general
    // branch.
    s.refs[20] = -1;
    return 0;
}

// Turns three sides a = AB, b = BC, c = CA into the two angles and the side PlaceTriangleASA
// expects. reals[0] and reals[2] are overwritten by angles, so they must hold the sides again at
// each call; the lengths are kept in reals[3] and reals[5].
int16_t TPlaneHooks::PlaceTriangleSSS(TExecContext& ctx) {
    if (ctx.model.IsHyperbolic()) return PlaceHypTriangleSSS(ctx);
    TStep& s = ctx.step;
    Real* r = s.reals;
    r[3] = r[0];
    r[5] = r[2];
    const Real a = r[3], b = r[1], c = r[5];
    switch (s.refs[20]) {
    // Flat triangles get their angles directly: C lies between A and B in 16, A between B and C in
    // 17, B between A and C in 18.
    case 16:
        r[0] = Pi80;
        r[2] = 0;
        break;
    case 17:
        r[0] = r[2] = 0;
        break;
    case 18:
        r[0] = 0;
        r[2] = Pi80;
        break;
    default:
        // Law of cosines for the angles at C and B. Sides 3, 4, 5 give arccos 0.8 and a right
        // angle; PlaceTriangleASA then finds R = 4 / (2 * 0.8) = 2.5.
        SafeArcCos((b * b + c * c - a * a) / (2 * b * c), r[0]);
        SafeArcCos((a * a + b * b - c * c) / (2 * a * b), r[2]);
        break;
    }
    return PlaceTriangleASA(ctx);
}

int16_t TPlaneHooks::PlacePointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t) {
    TFigureModel& m = ctx.model;
    if (m.IsHyperbolic()) return PlacePointOnHypSegment(ctx, a, b, segment, t);
    if (!m.IsPointDefined(a) || !m.IsPointDefined(b) || !m.IsSegmentIndex(segment)) return 2;
    // Tested before the point is added, so a full list leaves no stray point in the figure.
    if (m.segments[segment].count >= MaxPointsOnSegment) return 9;
    const TVec2 A = m.points[a], B = m.points[b];
    const TVec2 P = A + t * (B - A);
    if (m.AddPoint(P.x, P.y, SharedGroup(m, a, b), -1) < 0) return 4;
    InsertPointInLine(m, m.LastPoint(), segment);
    return 0;
}

int16_t TPlaneHooks::PlacePointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t circle,
                                        Real radians) {
    TFigureModel& m = ctx.model;
    if (m.IsHyperbolic()) return PlacePointOnHypCircle(ctx, circle, point, radians);
    if (!m.IsPointDefined(centre) || !m.IsPointDefined(point) || !m.IsCircleIndex(circle)) return 2;
    if (m.circles[circle].count >= MaxPointsOnCircle) return 14;
    const TVec2 P = TurnedAbout(m.points[centre], m.points[point], radians);
    if (m.AddPoint(P.x, P.y, SharedGroup(m, centre, point), -1) < 0) return 4;
    AddPointToCircle(m, m.LastPoint(), circle);
    return 0;
}

// n must be a unit vector: only then is the dot product the signed distance from the line, which
// is subtracted twice. With a = (0,0) and n = (0,1), the point (3,2) goes to (3,-2).
void ReflectPointInLine(TVec2 a, TVec2 n, TVec2* p) {
    TVec2 d = *p - a;
    const Real s = Vec2Dot(&d, &n);
    *p = *p - 2 * s * n;
}

void TPlaneHooks::RotateDilateImages(TExecContext& ctx, int16_t centre, Real factor, Real radians) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointIndex(centre)) return;
    TImageWork& work = Images();
    const TVec2 c = m.points[centre];
    const int last = m.LastPoint();
    if (m.IsHyperbolic()) {
        for (int i = 0; i <= last; ++i)
            if (m.selected[i]) {
                TVec2 x;
                HypRotateDilate(m.hypModel, c, work.copy[i], radians, factor, x);
                work.copy[i] = x;
            }
        return;
    }
    TVec2 w;
    // Factor and angle become one vector in polar form, so a single product per copy both turns
    // and scales.
    Vec2FromPolar(factor, radians, &w);
    for (int i = 0; i <= last; ++i)
        if (m.selected[i]) Vec2RotateAbout(c, w, &work.copy[i]);
}

void TPlaneHooks::ReflectImages(TExecContext& ctx, int16_t a, int16_t b) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointIndex(a) || !m.IsPointIndex(b)) return;
    if (m.IsHyperbolic()) {
        // In the disk, after the motion that takes a to the centre, the mirror is a
        // diameter and the reflection a Euclidean one; the motion back returns the
        // copies to the window's model.
        const TVec2 pa = m.points[a];
        TVec2 pb = m.points[b];
        if (!MoveToOrigin(m.hypModel, pa, pb)) return;
        TVec2 n(-pb.y, pb.x);
        // Fails when a and b coincide: there is no mirror, and the copies stay where they are.
        if (!Vec2Normalize(&n)) return;
        TImageWork& work = Images();
        const int last = m.LastPoint();
        const TVec2 origin(0, 0);
        for (int i = 0; i <= last; ++i) {
            if (!m.selected[i]) continue;
            TVec2 x = work.copy[i];
            // A copy that cannot be moved there and back keeps its position, while the others are
            // still reflected.
            if (!MoveToOrigin(m.hypModel, pa, x)) continue;
            ReflectPointInLine(origin, n, &x);
            if (MoveFromOrigin(m.hypModel, pa, x)) work.copy[i] = x;
        }
        return;
    }
    const TVec2 pa = m.points[a], d = m.points[b] - pa;
    TVec2 n(-d.y, d.x);
    if (!Vec2Normalize(&n)) return;
    TImageWork& work = Images();
    const int last = m.LastPoint();
    for (int i = 0; i <= last; ++i)
        if (m.selected[i]) ReflectPointInLine(pa, n, &work.copy[i]);
}

// From this call on FindImagePoint searches the grid instead of asking the model, with the same
// tolerance.
void TPlaneHooks::BeginImagePoints(const TFigureModel& model) {
    grid_.Build(model, model.samePointTolerance);
    gridActive_ = true;
}

int16_t TPlaneHooks::FindImagePoint(const TFigureModel& model, int16_t source) {
    const TVec2 p = Images().copy[source];
    if (gridActive_) return grid_.Find(model, p);
    return model.PointNear(p.x, p.y, model.samePointTolerance);
}

int16_t TPlaneHooks::AddImagePointAt(TExecContext& ctx, int16_t source, int slot, int16_t group,
                                     int16_t code) {
    TFigureModel& m = ctx.model;
    // A slot of 0 or more names an existing point whose position is taken over; otherwise the
    // moved copy of the source is used.
    const TVec2 p = slot >= 0 ? m.points[slot] : Images().copy[source];
    if (m.AddPoint(p.x, p.y, group, code) < 0) return -1;
    return m.LastPoint();
}

int16_t TPlaneHooks::PlacePointOnHypercycle(TExecContext& ctx, int16_t n, Real t) {
    // No window is passed, so the arc is chosen by the plain disk or half-plane test.
    return PlacePointOnHypercycleAt(ctx, n, t, nullptr);
}

int16_t TPlaneHooks::PlacePointOnHorocycle(TExecContext& ctx, int16_t n, Real t) {
    return PlacePointOnHorocycleAt(ctx, n, t);
}

int16_t TPlaneHooks::GatherSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    return GatherPlaneSoddyCircles(ctx, work);
}

int16_t TPlaneHooks::SolveSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    return SolvePlaneSoddyCircles(ctx, work);
}

int16_t TPlaneHooks::FindSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution) {
    return FindPlaneSoddyCircle(model, solution);
}

bool TPlaneHooks::IsSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution) {
    return IsPlaneSoddyCircle(model, n, solution);
}

int TPlaneHooks::UnmatchedSoddyCircle(const TSoddyWork& work) {
    return work.solutions[0].valid ? 1 : 0;
}

int16_t TPlaneHooks::PlaceRegularPolygonOnSide(TExecContext& ctx, int16_t a, int16_t b, int n,
                                               TVec3* vertices) {
    return PlacePlanePolygonOnSide(ctx.model, a, b, n, vertices);
}

int16_t TPlaneHooks::AddPointAt(TExecContext& ctx, const TVec3& at, int16_t group) {
    return ctx.model.AddPoint(at.x, at.y, group, -1);
}

int16_t TPlaneHooks::AddFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                                   int16_t p3) {
    return AddPlaneFullCircle(ctx, styleRef, centre, p1, p2, p3);
}

} // namespace kv
