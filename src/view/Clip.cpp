#include "view/Clip.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace kv {

Real PlaneValue(const TPlane& plane, TVec3 point) {
    return plane.a * point.x + plane.b * point.y + plane.c * point.z - plane.d;
}

int16_t SegmentPlaneIntersection(const TPlane& plane, TVec3 p, TVec3 q, Real tolerance, TVec3* crossing,
                                 Real* t) {
    Real vp = PlaneValue(plane, p), vq = PlaneValue(plane, q);
    Real denominator = vp - vq;
    if (fabsl(denominator) < tolerance) return fabsl(vp) < tolerance ? CrossSegmentInPlane : CrossParallel;
    Real s = vp / denominator;
    *crossing = TVec3(p.x * (1 - s) + q.x * s, p.y * (1 - s) + q.y * s, p.z * (1 - s) + q.z * s);
    *t = s;
    if (s < -tolerance) return CrossBeforeP;
    if (s < tolerance) return CrossAtP;
    if (s <= 1 - tolerance) return CrossBetween;
    if (s <= 1 + tolerance) return CrossAtQ;
    return CrossBeyondQ;
}

namespace {

struct TCrossing {
    Real x, y, t;
};

// At most P, Q and the four edges: a fixed list, kept sorted by t. A crossing
// with the same t as earlier ones goes after them, so the first found stays first.
class TCrossingList {
public:
    explicit TCrossingList(bool extend) : extend_(extend) {}
    void Insert(Real x, Real y, Real t) {
        if (!extend_ && (t < 0 || t > 1)) return;
        int i = count_;
        while (i > 0 && t < items_[i - 1].t) {
            items_[i] = items_[i - 1];
            --i;
        }
        items_[i] = {x, y, t};
        ++count_;
    }
    bool Empty() const { return count_ == 0; }
    const TCrossing& First() const { return items_[0]; }
    const TCrossing& Last() const { return items_[count_ - 1]; }

private:
    TCrossing items_[6];
    int count_ = 0;
    bool extend_;
};

// The other coordinate start + step of a crossing with an edge, when it lies
// on the edge's side from lo to hi. A segment through a corner gives crossings
// that rounding may put a few ulps beyond that side on both edges; such a
// crossing is taken (and put on the corner), or the segment would be lost
// although it runs into the rectangle.
bool CrossingOnEdge(Real start, Real step, Real lo, Real hi, Real* coordinate) {
    Real c = start + step;
    Real slack = step == 0 ? 0 : 8 * LDBL_EPSILON * (fabsl(start) + fabsl(step));
    if (!(lo - slack <= c && c <= hi + slack)) return false;
    *coordinate = c < lo ? lo : c > hi ? hi : c;
    return true;
}

} // namespace

namespace {

// Whether the segment p-q lies wholly beyond the side `lo` (below it) or `hi`
// (above it) of one coordinate, a and b being its ends' coordinates, by more than
// every rounding and slack of the crossings below could bridge: then no crossing
// is found, and it is refused without dividing. Most segments of a large figure
// lie beside a close view.
bool FarBeside(Real a, Real b, Real lo, Real hi) {
    const Real margin = 64 * LDBL_EPSILON * (fabsl(a) + fabsl(b) + fabsl(lo) + fabsl(hi));
    return (a < lo - margin && b < lo - margin) || (a > hi + margin && b > hi + margin);
}

} // namespace

bool SegmentFarBeside(Real xmin, Real xmax, Real ymin, Real ymax, TVec2 p, TVec2 q) {
    return FarBeside(p.x, q.x, xmin, xmax) || FarBeside(p.y, q.y, ymin, ymax);
}

int ClipSegment(Real xmin, Real xmax, Real ymin, Real ymax, TVec2& p, TVec2& q, bool extend) {
    bool inP = Vec2InRect(p, xmin, xmax, ymin, ymax) != 0;
    bool inQ = Vec2InRect(q, xmin, xmax, ymin, ymax) != 0;
    if (inP && inQ && !extend) return 1;
    if (!extend && (FarBeside(p.x, q.x, xmin, xmax) || FarBeside(p.y, q.y, ymin, ymax))) return 0;
    TCrossingList list(extend);
    if (inP) list.Insert(p.x, p.y, 0);
    Real dx = q.x - p.x, dy = q.y - p.y;
    if (fabsl(dx) > Eps) {
        for (Real edge : {xmax, xmin}) {
            Real t = (edge - p.x) / dx;
            Real y;
            if (CrossingOnEdge(p.y, dy * t, ymin, ymax, &y)) list.Insert(edge, y, t);
        }
    }
    if (fabsl(dy) > Eps) {
        for (Real edge : {ymax, ymin}) {
            Real t = (edge - p.y) / dy;
            Real x;
            if (CrossingOnEdge(p.x, dx * t, xmin, xmax, &x)) list.Insert(x, edge, t);
        }
    }
    if (list.Empty()) return 0;
    if (inQ) list.Insert(q.x, q.y, 1);
    p = {list.First().x, list.First().y};
    q = {list.Last().x, list.Last().y};
    return 1;
}

int ClipSegmentToRect(const TRealRect& rect, TVec2& p, TVec2& q, bool extend) {
    return ClipSegment(rect.xmin, rect.xmax, rect.ymin, rect.ymax, p, q, extend);
}

} // namespace kv
