// The hit tests and small builders of the plane window (TFigrCWin).

#include <cmath>

#include "kernel/LineConic.h"
#include "kernel/PlaneConstruct.h"
#include "plane/FigrCWin.h"
#include "plane/exec/PlaneExec.h"

namespace kv {

namespace {

// A squared length below Eps gives exactly 0, so the radius tests that call this treat a very
// short vector as having no direction.
Real Length(TVec2 v) {
    const Real q = v.x * v.x + v.y * v.y;
    return q < Eps ? 0 : sqrtl(q);
}

// The angle at the centre from s to f in degrees, brought to the sign of the arc.
Real ArcFraction(TVec2 centre, TVec2 s, TVec2 f, Real arc) {
    // The signed angle alone cannot tell which way round the arc runs, so a full turn is added or
    // taken off when the signs differ. For arc = 270 and a = -120, a becomes 240 and the result is
    // 240 / 270, about 0.89.
    Real a = Vec2SignedAngle(s, centre, f) * RadToDeg;
    if (a > 0 && arc < 0) {
        a -= 360;
    } else if (a < 0 && arc > 0) {
        a += 360;
    }
    // An arc of no size has no fraction; -1 lies outside the range that both circle tests accept,
    // so it counts as a miss.
    return fabsl(arc) < Eps ? -1 : a / arc;
}

} // namespace

// The reach is fixed in pixels and turned into figure units, so it grows as the view zooms out.
// The horizontal scale serves for both directions.
Real TFigrCWin::HitTolerance() const {
    return HitPixels * ViewState().unitsPerPixelX;
}

// --- single objects --------------------------------------------------------------------

bool TFigrCWin::HitLineEuclidean(TVec2 a, TVec2 b, TVec2* p, Real* t, Real tolerance, bool extendedA,
                                 bool extendedB) {
    const TVec2 d = b - a;
    // q is p moved by d turned a quarter turn, so the line from p to q is the perpendicular and
    // its crossing with ab is the foot. With a = (0,0), b = (4,0) and p = (1,0.1), q is (1,4.1),
    // the foot (1,0) and tt 0.25.
    const TVec2 q = *p + TVec2{-d.y, d.x};
    Real s = 0, tt = 0;
    TVec2 foot;
    if (Vec2IntersectLines(a, b, *p, q, tt, s, foot) != 0) return false;
    // Each axis is compared by itself, so the reach is a square around p: offsets of 0.6 and 0.6
    // pass a tolerance of 1.
    if (fabsl(foot.x - p->x) > tolerance || fabsl(foot.y - p->y) > tolerance) return false;
    *p = foot;
    *t = tt;
    // A foot before a or past b counts only where the line is drawn on beyond that end.
    if (tt < 0) return extendedA;
    if (tt > 1) return extendedB;
    return true;
}

int16_t TFigrCWin::HypLinePosition(int line, TVec2 x) const {
    return static_cast<int16_t>(HypLinePlace(Figure(), line, x));
}

// Hyperbolic length along a line goes with the logarithm of a cross ratio taken with the line's
// two ends, e0 and e1. Dividing by the value for b makes the result a share of the stretch from a
// to b: x = b gives 1.
Real TFigrCWin::HypLineParameter(int line, TVec2 x, int a, int b) const {
    const TFigureModel& f = Figure();
    if (!f.IsSegmentIndex(line) || f.segmentCurves.empty() || !f.IsPointIndex(a) || !f.IsPointIndex(b))
        return 0;
    const TModelCurve& curve = f.segmentCurves[line];
    const TVec2 e0 = curve.points[0], e1 = curve.points[1];
    const Real whole = logl(Vec2CrossRatio(e0, f.points[a], f.points[b], e1));
    // When a and b nearly coincide there is no stretch to measure by, and the division below must
    // not happen.
    if (fabsl(whole) < Eps) return 0;
    return logl(Vec2CrossRatio(e0, f.points[a], x, e1)) / whole;
}

// The foot of the hyperbolic perpendicular is dropped on the line through the segment's first and
// last points. The point and parameter are written only after both tests pass, so a miss leaves
// the caller's point where it was.
bool TFigrCWin::HitLineHyperbolic(int line, TVec2* p, Real tolerance, Real* parameter) const {
    const TFigureModel& f = Figure();
    const TSegmentRec& r = f.segments[line];
    const int16_t ia = r.points[0], ib = r.LastPoint();
    if (!f.IsPointIndex(ia) || !f.IsPointIndex(ib)) return false;
    TVec2 foot;
    HypPerpendicular(f.points[ia], f.points[ib], *p, foot, HypPerpFoot);
    // Here the two offsets are added, so 0.6 and 0.6 make 1.2 and fail a tolerance of 1, unlike in
    // the Euclidean test.
    if (fabsl(foot.x - p->x) + fabsl(foot.y - p->y) > tolerance) return false;
    if (HypLinePosition(line, foot) != 0) return false;
    *p = foot;
    *parameter = HypLineParameter(line, foot, ia, ib);
    return true;
}

// On entry arc is the sweep in degrees from s; once the radius test passes, it holds the fraction
// of that sweep at which the point lies, and p is moved onto the circle.
bool TFigrCWin::HitCircleEuclidean(TVec2 c, TVec2 s, Real* arc, Real tolerance, TVec2* p) {
    const Real r = Length(s - c);
    const Real rho = Length(*p - c);
    // A point at the centre has no direction to be pushed out along, and a circle of no radius has
    // no start direction for the angle.
    if (r <= Eps || rho <= Eps || fabsl(rho - r) >= tolerance) return false;
    TVec2 v = *p - c;
    Vec2SetLength(&v, r);
    *p = c + v;
    const Real fraction = ArcFraction(c, s, *p, *arc);
    *arc = fraction;
    return fraction > 0 && fraction < 1;
}

// Moving the centre to the origin lets both radii be compared as plain lengths. The tolerance
// therefore applies in the moved picture, not at the circle's own place.
bool TFigrCWin::HitCircleHyperbolic(TVec2 c, TVec2 s, Real* arc, Real tolerance, TVec2* p) const {
    TVec2 s1 = s, p1 = *p;
    MoveToOrigin(c, s1);
    MoveToOrigin(c, p1);
    const Real r = Length(s1);
    const Real rho = Length(p1);
    if (r <= Eps || rho <= Eps || fabsl(rho - r) >= tolerance) return false;
    Vec2SetLength(&p1, r);
    // Only this copy is moved back; p1 stays in the moved picture, because the angle below is
    // taken at the origin together with s1.
    TVec2 snapped = p1;
    MoveFromOrigin(c, snapped);
    *p = snapped;
    const Real fraction = ArcFraction({0, 0}, s1, p1, *arc);
    *arc = fraction;
    return fraction >= 0 && fraction <= 1;
}

// --- finders ---------------------------------------------------------------------------

namespace {

void Record(TObjectHits& hits, int16_t index, Real parameter) {
    if (hits.first < 0) {
        hits.first = index;
    } else {
        hits.second = index;
    }
    hits.parameter = parameter;
}

} // namespace

// The search goes in index order and stops at two hits, enough to name an intersection. A hit
// moves the local copy of the point onto its line, so the second line is tested from there.
void TFigrCWin::FindLinesAt(TVec2 point, TObjectHits& hits) const {
    hits.first = hits.second = -1;
    const TFigureModel& f = Figure();
    const Real tolerance = HitTolerance();
    for (int i = 0; i <= f.LastSegment() && hits.second < 0; ++i) {
        const TSegmentRec& r = f.segments[i];
        if (!r.shown || r.count < 2) continue;
        Real t = 0;
        bool hit = false;
        if (IsHyperbolic()) {
            hit = HitLineHyperbolic(i, &point, tolerance, &t);
        } else {
            const int16_t a = r.points[0], b = r.LastPoint();
            if (!f.IsPointIndex(a) || !f.IsPointIndex(b)) continue;
            hit = HitLineEuclidean(f.points[a], f.points[b], &point, &t, tolerance, r.extendedFirst != 0,
                                   r.extendedLast != 0);
        }
        if (hit) Record(hits, static_cast<int16_t>(i), t);
    }
}

void TFigrCWin::FindCirclesAt(TVec2 point, TObjectHits& hits) const {
    hits.first = hits.second = -1;
    hits.parameter = 0.5L;
    const TFigureModel& f = Figure();
    const Real tolerance = HitTolerance();
    for (int i = 0; i <= f.LastCircle() && hits.second < 0; ++i) {
        const TCircleRec& c = f.circles[i];
        if (!c.shown || c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) continue;
        // The test overwrites this with a fraction, so each circle starts from a fresh copy and
        // the model's sweep stays as it is.
        Real arc = c.arcAngle;
        const TVec2 centre = f.points[c.centre], start = f.points[c.points[0]];
        const bool hit = IsHyperbolic() ? HitCircleHyperbolic(centre, start, &arc, tolerance, &point)
                                        : HitCircleEuclidean(centre, start, &arc, tolerance, &point);
        if (hit) Record(hits, static_cast<int16_t>(i), arc);
    }
}

void TFigrCWin::FindHypercyclesAt(TVec2 point, TObjectHits& hits) const {
    hits.first = hits.second = -1;
    const TFigureModel& f = Figure();
    if (f.hypercycleCurves.empty()) return;
    const Real tolerance = HitTolerance();
    for (int i = 0; i <= f.LastHypercycle() && hits.second < 0; ++i) {
        if (!f.hypercycles[i].shown) continue;
        const TModelCurve& m = f.hypercycleCurves[i];
        const TVec2 e0 = m.points[0], e1 = m.points[1], k = m.points[2];
        Real value = 0;
        bool hit = false;
        // A nonzero kind is tested as the straight piece from e0 to e1, otherwise as an arc about
        // k. Either way the recorded value is a fraction from e0 towards e1.
        if (m.kind != 0) {
            hit = HitLineEuclidean(e0, e1, &point, &value, tolerance, false, false);
        } else {
            Real arc = Vec2SignedAngle(e0, k, e1) * RadToDeg;
            // The hypercycle's own point on the centre's side of the chord: the major arc.
            const int16_t own = m.refs[1];
            // The other arc has the same ends but runs the opposite way: 100 degrees becomes -260,
            // and -100 becomes 260.
            if (f.IsPointIndex(own) && Vec2SameSide(e0, e1, f.points[own], k)) arc += arc >= 0 ? -360 : 360;
            value = arc;
            hit = HitCircleEuclidean(k, e0, &value, tolerance, &point);
        }
        if (hit) Record(hits, static_cast<int16_t>(i), value);
    }
}

void TFigrCWin::FindHorocyclesAt(TVec2 point, TObjectHits& hits) const {
    hits.first = hits.second = -1;
    const TFigureModel& f = Figure();
    if (f.horocycleCurves.empty()) return;
    const Real tolerance = HitTolerance();
    for (int i = 0; i <= f.LastHorocycle() && hits.second < 0; ++i) {
        if (!f.horocycles[i].shown) continue;
        const TModelCurve& m = f.horocycleCurves[i];
        // The sweep is a whole turn from the curve's second point, so an angle of -90 becomes 270
        // and is recorded as 0.75.
        Real value = 360;
        if (m.kind == 0 && HitCircleEuclidean(m.points[2], m.points[1], &value, tolerance, &point))
            Record(hits, static_cast<int16_t>(i), value);
    }
}

// --- guard, measures and builders --------------------------------------------------------

int16_t TFigrCWin::PointNeededInPlane(TCommandTarget& window, int point) {
    const TFigureModel& f = static_cast<TFigrCWin&>(window).Figure();
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const TCircleRec& c = f.circles[i];
        // A circle holds on to its centre, and to a point on it only when that is its single one.
        // Hidden circles hold nothing.
        if (c.shown && (c.centre == point || (c.count == 1 && c.points[0] == point))) return CodeCircleNeeds;
    }
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& r = f.segments[i];
        // A segment with three or more points can lose one and still have two to run through.
        if (r.shown && r.count == 2 && r.IndexOf(static_cast<int16_t>(point)) >= 0) return CodeSegmentNeeds;
    }
    return 0;
}

// The vertex comes first here but goes in the middle for HypAngle. A right angle gives 0.25.
Real TFigrCWin::HypAngleFraction(TVec2 v, TVec2 p, TVec2 q) const {
    return HypAngle(p, v, q) / TwoPi;
}

int16_t TFigrCWin::AddRayTo(int16_t v, TVec2 end, int16_t group, bool hyperbolic) {
    TFigureModel& f = Figure();
    // Both entries are checked before either is made, so a refusal adds nothing.
    if (!HasRoomFor(1, 0, 0)) return CodeNoRoom;
    if (!HasRoomFor(0, 1, 0)) return CodeTooManyLines;
    const int16_t point = AddPoint(end.x, end.y, group, -1);
    if (point < 0) return CodeNoRoom;
    const int16_t ray = f.AddSegment(v, point);
    f.segments[ray].shown = 1;
    // The curve is made for the segment just added, so it needs both the new index and the new
    // point.
    if (hyperbolic) HyperbolicSegmentCurve(ray, v, point);
    f.segments[ray].extendedLast = 1;
    return 0;
}

int16_t TFigrCWin::AddRayAtAngle(int16_t v, int16_t b, Real angle, int16_t group) {
    const TFigureModel& f = Figure();
    if (!f.IsPointDefined(v) || !f.IsPointDefined(b)) return CodeNotFound;
    TVec2 u = f.points[b] - f.points[v];
    Vec2Rotate(&u, angle);
    // The factor only sets how far from v the new end lies, since AddRayTo marks the ray as
    // extended past it.
    return AddRayTo(v, f.points[v] + u * RayTurnFactor, group, false);
}

int16_t TFigrCWin::AddHypRayAtAngle(int16_t v, int16_t b, Real angle, int16_t group) {
    const TFigureModel& f = Figure();
    if (!f.IsPointDefined(v) || !f.IsPointDefined(b)) return CodeNotFound;
    TVec2 end;
    HypTurnRay(f.points[v], f.points[b], angle, end);
    return AddRayTo(v, end, group, true);
}

int16_t TFigrCWin::AddPointOnPolygon(int polygon, int16_t group, Real parameter) {
    TFigureModel& f = Figure();
    if (!f.IsFaceIndex(polygon)) return CodeNotFound;
    const TFaceRec& face = f.faces[polygon];
    const int n = face.count;
    // v has a fixed size and also takes a closing copy at v[n], so the count is checked before
    // anything is copied.
    if (n < 1 || n > MaxFaceVertices) return CodeNotFound;
    TVec2 v[FaceSlots];
    for (int k = 0; k < n; ++k) {
        if (!f.IsPointIndex(face.vertices[k])) return CodeNotFound;
        v[k] = f.points[face.vertices[k]];
    }
    v[n] = v[0];
    if (!HasRoomFor(1, 0, 0)) return CodeNoRoom;
    // Whole turns round the outline are dropped: 2.25 gives 0.25 and 1 gives 0. Truncation is
    // towards zero, so -0.25 stays -0.25.
    const Real fraction = parameter - truncl(parameter);
    // The point found comes back in v[0], replacing the first vertex.
    Vec2PointAlongPolyline(n, v, fraction);
    const int16_t point = AddPoint(v[0].x, v[0].y, group, -1);
    if (point < 0) return CodeNoRoom;
    // The definition keeps the polygon's index, tying the new point to that face.
    f.defs[point].polygon = static_cast<int16_t>(polygon);
    return 0;
}

} // namespace kv
