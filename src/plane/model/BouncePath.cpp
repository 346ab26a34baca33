// The bounce path: a ray reflected off the figure's segments, circles and conics.

#include "plane/model/BouncePath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/FigureModel.h"
#include "kernel/LineConic.h"
#include "kernel/PlaneConstruct.h"
#include "plane/model/Conics.h"

namespace kv {

namespace {

constexpr Real DegreesPerRadian = 180 / Pi80;
// Below this (taxicab) a parabola's impact is its vertex, where the tangent is
// the directrix's direction.
constexpr Real VertexTolerance = EpsFine;

// A quarter turn counter-clockwise, (1, 0) to (0, 1); BounceMirror uses it to make a tangent out
// of a radius or a normal.
TVec2 Turned(TVec2 v) {
    return {-v.y, v.x};
}

TVec2 Unit(TVec2 v) {
    Vec2Normalize(&v);
    return v;
}

// The ray parameter of a point on the ray p + t d.
Real RayParameter(TVec2 p, TVec2 d, TVec2 x) {
    // The parameter counts in lengths of d, not in world units: with p = (1, 0), d = (2, 0) and x
    // = (5, 0) it is 8 / 4 = 2. Hits on different curves compare directly because one search uses
    // the same p and d throughout.
    const Real dd = Vec2Dot(&d, &d);
    // Written as a negated comparison so that a NaN direction takes this exit too, along with one
    // too short to divide by.
    if (!(dd > Eps * Eps)) return FarAway;
    const TVec2 px = x - p;
    return Vec2Dot(&px, &d) / dd;
}

bool OnArc(const TBounceCircle& c, TVec2 x) {
    if (c.full) return true;
    Real theta = Vec2SignedAngle(c.first, c.centre, x) * DegreesPerRadian;
    // The angle is brought to the sign of the arc before the lengths are compared. On an arc of
    // 270 degrees a point at -100 becomes 260 and lies on it; on an arc of -90 a point at 30
    // becomes -330 and does not.
    if (c.arcDegrees > 0 && theta < 0) theta += 360;
    if (c.arcDegrees <= 0 && theta > 0) theta -= 360;
    return fabsl(theta) <= fabsl(c.arcDegrees);
}

bool CountsAsCrossing(int16_t code) {
    return code == 35 || code == 5 || code == 6 || code == 67 || code == 4;
}

// The impact of a curve from its intersection code and points (out[0] the far one,
// out[1] the near one): only ahead of p; the curve just left is met at its far
// point, unless that is p again (the ray only grazes it). `on` tells whether a
// point lies on the drawn part.
template <class TOnCurve>
bool CurveImpact(int16_t code, const TVec2 out[2], TVec2 p, TVec2 d, bool lastHit, Real nearTolerance,
                 TOnCurve on, TVec2* at, Real* t) {
    TVec2 candidates[2];
    int n = 0;
    // Tested before the list of crossing codes, since this case has one candidate of its own,
    // out[0].
    if (code == PosParallel) {
        candidates[n++] = out[0];
    } else if (!CountsAsCrossing(code)) {
        return false;
    } else if (lastHit || code == 35 || code == 5) {
        candidates[n++] = out[0];
    } else {
        // The near point goes first because the loop returns the first candidate that passes; the
        // far one gets its turn when the near one is behind p or off the drawn arc.
        candidates[n++] = out[1];
        candidates[n++] = out[0];
    }
    for (int i = 0; i < n; ++i) {
        const TVec2 x = candidates[i];
        const Real s = RayParameter(p, d, x);
        // Drops points behind the ray and p itself, and a NaN parameter as well.
        if (!(s > 0)) continue;
        if (lastHit && Vec2TaxicabDistance(&x, &p) <= nearTolerance) continue;
        if (!on(x)) continue;
        *at = x;
        *t = s;
        return true;
    }
    return false;
}

void Consider(TBounceHit* best, TVec2 at, Real t, TBounceKind kind, int16_t index, int slot) {
    // Strictly nearer only: of two impacts at one place the first found stays.
    if (!(t < best->t)) return;
    *best = {at, t, kind, index, slot};
}

void SearchLines(const TBounceScene& scene, TVec2 p, TVec2 d, int16_t ignore, TBounceHit* best) {
    const TVec2 q = p + d;
    for (size_t i = 0; i < scene.lines.size(); ++i) {
        const TBounceLine& line = scene.lines[i];
        // A straight ray cannot meet the line it has just left a second time, so that line is
        // skipped outright; otherwise rounding could find it again just ahead of p.
        if (line.index == ignore) continue;
        Real t = 0, s = 0;
        TVec2 x;
        if (Vec2IntersectLines(p, q, line.a, line.b, t, s, x) != 0) continue;
        if (!(t > 0 && t < best->t)) continue;
        // s runs from 0 at line.a to 1 at line.b, so s = 1.5 counts only when the segment is
        // extended past its last point, and s = -0.5 only when it is extended past its first.
        const bool within =
            (s >= 0 && s <= 1) || (s < 0 && line.extendedFirst) || (s > 1 && line.extendedLast);
        if (within) Consider(best, x, t, TBounceKind::Line, line.index, static_cast<int>(i));
    }
}

void SearchCircles(const TBounceScene& scene, TVec2 p, TVec2 d, int16_t last, TBounceHit* best) {
    const TVec2 q = p + d;
    for (size_t i = 0; i < scene.circles.size(); ++i) {
        const TBounceCircle& c = scene.circles[i];
        TVec2 out[2];
        const int16_t code = Vec2IntersectLineCircle(p, q, c.centre, c.radius, out);
        TVec2 at;
        Real t = 0;
        // The circle just left stays in the search, unlike a line: a ray reflected inside it meets
        // it again on the far side. CurveImpact is told so and leaves out the starting point.
        if (CurveImpact(
                code, out, p, d, c.index == last, scene.nearTolerance, [&c](TVec2 x) { return OnArc(c, x); },
                &at, &t))
            Consider(best, at, t, TBounceKind::Circle, c.index, static_cast<int>(i));
    }
}

void SearchConics(const std::vector<TBounceConic>& conics, TBounceKind kind, const TBounceScene& scene,
                  TVec2 p, TVec2 d, int16_t last, TBounceHit* best) {
    const TVec2 q = p + d;
    for (size_t i = 0; i < conics.size(); ++i) {
        const TBounceConic& c = conics[i];
        TVec2 out[2];
        int16_t code = PosNone;
        switch (kind) {
        case TBounceKind::Ellipse:
            code = Vec2IntersectLineEllipse(p, q, c.p[0], c.p[1], c.p[2], out);
            break;
        case TBounceKind::Parabola:
            code = Vec2IntersectLineParabola(p, q, c.p[0], c.p[1], c.p[2], out);
            break;
        default:
            code = Vec2IntersectLineHyperbola(p, q, c.p[0], c.p[1], c.p[2], out);
            break;
        }
        TVec2 at;
        Real t = 0;
        if (CurveImpact(
                code, out, p, d, c.index == last, scene.nearTolerance, [](TVec2) { return true; }, &at, &t))
            Consider(best, at, t, kind, c.index, static_cast<int>(i));
    }
}

// The meaning of the three points depends on the list: two foci and a point of the curve for
// ellipses and hyperbolas, two points of the directrix and then the focus for parabolas.
// BounceMirror relies on this order.
void AddConic(std::vector<TBounceConic>& list, TVec2 a, TVec2 b, TVec2 c, int16_t index) {
    TBounceConic conic;
    conic.p[0] = a;
    conic.p[1] = b;
    conic.p[2] = c;
    conic.index = index;
    list.push_back(conic);
}

} // namespace

// --- the scene ------------------------------------------------------------------------------

void TBounceScene::Clear() {
    lines.clear();
    circles.clear();
    ellipses.clear();
    parabolas.clear();
    hyperbolas.clear();
    nearTolerance = 0;
    reach = 0;
}

void CollectBounceScene(const TFigureModel& f, const std::vector<TPlaneConic>* conics, Real nearTolerance,
                        Real halfWidth, Real halfHeight, TBounceScene& scene) {
    scene.Clear();
    scene.nearTolerance = nearTolerance;
    // At least the view's full diagonal, so a last leg that starts inside the view ends at or
    // beyond its edge: half sizes 4 and 3 give 14 against a diagonal of 10.
    scene.reach = 2 * (halfWidth + halfHeight);
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& r = f.segments[i];
        if (!r.shown || r.count < 2) continue;
        const int16_t a = r.points[0], b = r.LastPoint();
        if (!f.IsPointDefined(a) || !f.IsPointDefined(b)) continue;
        // The index kept is the figure's, not the place in scene.lines, and the two drift apart
        // once a segment is skipped. A hit carries both: index to recognise the curve just left,
        // slot to look it up.
        scene.lines.push_back(
            {f.points[a], f.points[b], r.extendedFirst != 0, r.extendedLast != 0, static_cast<int16_t>(i)});
    }
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const TCircleRec& r = f.circles[i];
        // A circle that degenerated into a line has no circle to reflect in.
        if (!r.shown || !r.curved || r.count < 1) continue;
        if (!f.IsPointDefined(r.centre) || !f.IsPointDefined(r.points[0])) continue;
        TBounceCircle c;
        c.centre = f.points[r.centre];
        c.first = f.points[r.points[0]];
        c.radius = Vec2Distance(&c.centre, &c.first);
        if (!(c.radius * c.radius >= Eps)) continue;
        // Hyperbolic arcs are measured about another centre: there the whole circle counts.
        c.full = r.full != 0 || f.IsHyperbolic();
        c.arcDegrees = c.full ? 0 : r.arcAngle;
        c.index = static_cast<int16_t>(i);
        scene.circles.push_back(c);
    }
    if (!conics || f.IsHyperbolic()) return;
    // The bound keeps the index within int16_t, the type in which hits and the last curve are
    // remembered.
    for (size_t i = 0; i < conics->size() && i <= static_cast<size_t>(INT16_MAX); ++i) {
        const TPlaneConic& conic = (*conics)[i];
        if (!f.AllPointsDefined(3, conic.points.data())) continue;
        const TVec2 p0 = f.points[conic.points[0]], p1 = f.points[conic.points[1]],
                    p2 = f.points[conic.points[2]];
        const auto index = static_cast<int16_t>(i);
        switch (conic.kind) {
        case ConicEllipse:
            AddConic(scene.ellipses, p0, p1, p2, index);
            break;
        case ConicHyperbola:
            AddConic(scene.hyperbolas, p0, p1, p2, index);
            break;
        case ConicDirectrix: {
            const Real e = conic.value;
            // A negative, NaN or infinite ratio gives no mirror.
            if (!(e >= 0) || !std::isfinite(e)) break;
            if (fabsl(e - 1) < ParabolaTolerance) {
                AddConic(scene.parabolas, p0, p1, p2, index);
                break;
            }
            // The foci form: the path meets it and reflects in its tangent as it
            // would in the same conic given by its foci.
            TVec2 centre, u, v;
            if (!DirectrixConicFrame(p0, p1, p2, e, &centre, &u, &v)) break;
            // u reaches from the centre to a vertex and e * u to a focus. With e = 0.5 and u = (4,
            // 0) the foci lie 2 from the centre and the vertex 4, so its focal distances 2 and 6
            // add up to the axis, 8.
            AddConic(e < 1 ? scene.ellipses : scene.hyperbolas, centre + e * u, centre - e * u, centre + u,
                     index);
            break;
        }
        default:
            break;
        }
    }
}

// --- impacts and mirrors ----------------------------------------------------------------------

bool NextBounceImpact(const TBounceScene& scene, TVec2 p, TVec2 d, TBounceKind lastKind, int16_t lastIndex,
                      TBounceHit* hit) {
    TBounceHit best;
    const auto lastOf = [&](TBounceKind kind) { return lastKind == kind ? lastIndex : int16_t{-1}; };
    // The order of the searches settles ties: Consider keeps the first of two equal impacts, so a
    // line wins over a circle at the same place, and a circle over a conic.
    SearchLines(scene, p, d, lastOf(TBounceKind::Line), &best);
    SearchCircles(scene, p, d, lastOf(TBounceKind::Circle), &best);
    SearchConics(scene.ellipses, TBounceKind::Ellipse, scene, p, d, lastOf(TBounceKind::Ellipse), &best);
    SearchConics(scene.parabolas, TBounceKind::Parabola, scene, p, d, lastOf(TBounceKind::Parabola), &best);
    SearchConics(scene.hyperbolas, TBounceKind::Hyperbola, scene, p, d, lastOf(TBounceKind::Hyperbola),
                 &best);
    if (best.kind == TBounceKind::None) return false;
    *hit = best;
    return true;
}

// Gives the direction of the tangent at the impact; its length varies by kind and carries no
// meaning.
TVec2 BounceMirror(const TBounceScene& scene, const TBounceHit& hit) {
    const auto slot = static_cast<size_t>(hit.slot);
    const TVec2 x = hit.at;
    switch (hit.kind) {
    case TBounceKind::Line:
        return scene.lines[slot].b - scene.lines[slot].a;
    case TBounceKind::Circle:
        return Turned(x - scene.circles[slot].centre);
    case TBounceKind::Ellipse: {
        const TBounceConic& c = scene.ellipses[slot];
        // The unit vectors towards the foci add up to the inner normal, which is then turned. With
        // foci (3, 0) and (-3, 0) and x = (0, 4) the sum is (0, -1.6) and the tangent (1.6, 0).
        return Turned(Unit(c.p[0] - x) + Unit(c.p[1] - x));
    }
    case TBounceKind::Hyperbola: {
        const TBounceConic& c = scene.hyperbolas[slot];
        return Unit(c.p[0] - x) + Unit(c.p[1] - x);
    }
    case TBounceKind::Parabola: {
        // The tangent is the perpendicular bisector of the focus and the impact's
        // foot on the directrix; it passes through their midpoint.
        const TBounceConic& c = scene.parabolas[slot];
        TVec2 foot;
        Real t = 0;
        if (!Vec2ProjectOnLine(x, c.p[0], c.p[1], &foot, &t)) return c.p[0] - c.p[1];
        const TVec2 y = Vec2Midpoint(&c.p[2], &foot);
        if (Vec2TaxicabDistance(&y, &x) < VertexTolerance) return c.p[0] - c.p[1];
        // With the directrix y = -1, the focus (0, 1) and the impact (2, 1), the foot is (2, -1)
        // and the midpoint (1, 0), so the tangent runs along (-1, -1).
        return y - x;
    }
    default:
        return {};
    }
}

// --- the path -----------------------------------------------------------------------------------

void BuildBouncePath(const TBounceScene& scene, const TBounceStart& start, std::vector<TVec2>& path) {
    path.clear();
    const int impacts = std::clamp<int>(start.impacts, BounceImpactsMin, BounceImpactsMax);
    TVec2 p = start.start, d = start.toward - start.start;
    path.push_back(p);
    // A start that already lies on a curve names it here, so the first leg treats that curve as
    // just left.
    TBounceKind lastKind = start.kind;
    int16_t lastIndex = start.index;
    // Ends on a miss or on the impact after the last one counted. With a count of 2 and no miss
    // the path has four points: the start, two impacts and the half-way point.
    for (int found = 0;;) {
        TBounceHit hit;
        if (!NextBounceImpact(scene, p, d, lastKind, lastIndex, &hit)) {
            Vec2SetLength(&d, scene.reach);
            path.push_back(p + d);
            return;
        }
        if (++found > impacts) {
            // The leg towards the impact after the last one is drawn half-way.
            path.push_back(Vec2Midpoint(&p, &hit.at));
            return;
        }
        Vec2ReflectInAxis(&d, BounceMirror(scene, hit));
        p = hit.at;
        lastKind = hit.kind;
        lastIndex = hit.index;
        path.push_back(p);
    }
}

// The caller fills scratch with the current scene before each call. After a rebuild it holds the
// previous scene and must be collected anew. The reference returned is to the cache's own path,
// which the next rebuild overwrites.
const std::vector<TVec2>& TBounceCache::Update(TBounceScene& scratch, const TBounceStart& start) {
    if (valid_ && start == start_ && scratch == scene_) return path_;
    // Swapped rather than copied, so the old scene's buffers go back to the caller, and Clear
    // keeps their capacity for the next collection.
    std::swap(scratch, scene_);
    start_ = start;
    BuildBouncePath(scene_, start_, path_);
    valid_ = true;
    ++builds_;
    return path_;
}

} // namespace kv
