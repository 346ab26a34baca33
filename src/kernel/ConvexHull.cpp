#include "kernel/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// Orders the m coplanar points as a convex polygon starting with the side
// 0 -> 1: from the last vertex the next one is the point making the smallest
// turn; points behind the closing direction lie inside and are dropped. At
// most capacity vertices; 0 when the face is abandoned. used has m entries.
int32_t OrderFace(const TVec3* points, int32_t m, int16_t* ord, int32_t capacity, uint8_t* used) {
    if (m < 2 || capacity < 2) return 0;
    for (int32_t i = 0; i < m; ++i)
        used[i] = i < 2;
    ord[0] = 0;
    ord[1] = 1;
    int32_t k = 1;
    for (;;) {
        TVec3 e = points[ord[k]] - points[ord[k - 1]];
        TVec3 w = points[0] - points[ord[k]];
        if (!Vec3Normalize(w)) return 0;
        Real c0 = Vec3Dot(e, w);
        Real best = c0;
        int32_t next = -1;
        for (int32_t i = 2; i < m; ++i) {
            if (used[i]) continue;
            TVec3 u = points[i] - points[ord[k]];
            if (!Vec3Normalize(u)) {
                used[i] = 1;
                continue;
            }
            Real c = Vec3Dot(e, u);
            if (c < c0) {
                used[i] = 1;
            } else if (c > best) {
                best = c;
                next = i;
            }
        }
        if (next < 0) break;
        if (k + 1 >= capacity) return 0;
        ++k;
        ord[k] = static_cast<int16_t>(next);
        used[next] = 1;
    }
    return k + 1;
}

// See HullGatherCoplanar. Distances from the plane are measured with a unit
// normal: a normal scaled by the triangle a b c would make the tolerance grow
// without bound for a c near the line ab. A rotation needs a point above the
// plane by at least the gathering tolerance: points within it join the face
// anyway, and chasing them among nearly coplanar points could go round for
// ever. Once the plane is close to the supporting one an exact wrap needs no
// further rotation, so a wrap still turning after MaxWrapRotations has met an
// edge that rounding made (points lie all round it): the result is then
// WrapUnsettled.
constexpr int32_t MaxWrapRotations = 32;
constexpr int32_t WrapUnsettled = -2;

// Scales N to unit length; false when it is zero or not finite. Unlike
// Vec3Normalize there is no absolute floor: the cross product of two short
// sides (points a few 1e-9 apart beside a sliver) is far below Eps and still
// a sound direction.
bool UnitDirection(TVec3& N) {
    Real len = sqrtl(Vec3Dot(N, N));
    if (!(len > 0) || !std::isfinite(len)) return false;
    N = (1 / len) * N;
    return true;
}

// The plane through a and b wrapped towards c, with its unit normal; false
// when c lies on the line ab up to rounding.
bool WrapPlane(const TVec3* pts, int32_t a, int32_t b, int32_t c, TVec3& N) {
    const TVec3 e = pts[b] - pts[a], v = pts[c] - pts[a];
    N = Vec3Cross(e, v);
    const Real scale = sqrtl(Vec3Dot(e, e) * Vec3Dot(v, v));
    return sqrtl(Vec3Dot(N, N)) > 1e-17L * scale && UnitDirection(N);
}

// Confirms the plane through the edge (work[0], work[1]) and c by steepest
// rotations and gathers the points on it into work. candidates(N, out) lists,
// in increasing index order, every point that may lie above the plane through
// a with unit normal N or within EpsFine of it (at least those).
template <class Candidates>
int32_t SettleWrap(const TVec3* pts, int16_t* work, int32_t c, TVec3 N, Candidates&& candidates,
                   std::vector<int32_t>& near) {
    const int32_t a = work[0], b = work[1];
    const TVec3 A = pts[a];
    const TVec3 e = pts[b] - A;
    for (int32_t rotation = 0;; ++rotation) {
        candidates(N, near);
        Real best = 0;
        int32_t next = -1, count = 2;
        for (int32_t i : near) {
            if (i == a || i == b) continue;
            TVec3 v = pts[i] - A;
            Real d = Vec3Dot(N, v);
            if (fabsl(d) < EpsFine) {
                work[count++] = static_cast<int16_t>(i);
                continue;
            }
            if (d < 0 || i == c) continue;
            Real len = sqrtl(Vec3Dot(v, v));
            if (!(len >= Eps)) continue;
            d /= len;
            if (d > best) {
                TVec3 turned = Vec3Cross(e, v);
                if (!UnitDirection(turned)) continue;
                best = d;
                next = i;
            }
        }
        if (next < 0) return count;
        if (rotation >= MaxWrapRotations) return WrapUnsettled;
        c = next;
        WrapPlane(pts, a, b, c, N);
    }
}

// The wrapping over every point: the first point off the line ab, then one sweep taking every point above the
// current plane (the classic gift-wrapping step, which already ends on the supporting plane for
// well-separated points), then the confirming rotations over all points.
int32_t GatherCoplanar(const TVec3* pts, int32_t n, int16_t* work, std::vector<int32_t>& near) {
    const int32_t a = work[0], b = work[1];
    const TVec3 A = pts[a];
    int32_t c = -1;
    TVec3 N;
    for (int32_t i = 0; i < n && c < 0; ++i) {
        if (i == a || i == b) continue;
        TVec3 foot;
        Real t;
        if (!Vec3ProjectOnLine(pts[i], A, pts[b], foot, t) || !(Vec3TaxicabDistance(pts[i], foot) > EpsFine))
            continue;
        if (WrapPlane(pts, a, b, i, N)) c = i;
    }
    if (c < 0) return -1;
    for (int32_t i = 0; i < n; ++i) {
        if (i == a || i == b || i == c) continue;
        TVec3 next;
        if (Vec3Dot(N, pts[i] - A) >= EpsFine && WrapPlane(pts, a, b, i, next)) {
            c = i;
            N = next;
        }
    }
    auto all = [n](TVec3, std::vector<int32_t>& out) {
        if (static_cast<int32_t>(out.size()) == n) return;
        out.resize(n);
        for (int32_t i = 0; i < n; ++i)
            out[i] = i;
    };
    near.clear();
    return SettleWrap(pts, work, c, N, all, near);
}

// Sends every point to the lowest index within EpsFine (taxicab) of it, so
// that the hull and the ordering of a face never meet two copies of one
// corner. Writes the distinct points to uniq and their input indices to orig.
// Copies lie within EpsFine of each other along any direction of taxicab
// length at most 1, so along one such direction (oblique, so that no face of
// a box lines up with it) they fall into the same or neighbouring slices of
// that width: a hash of the slices finds them.
struct TCopyFinder {
    struct TSlot {
        int64_t slice; // the slice number
        int32_t head;  // its first point, -1 for an empty slot
    };
    std::vector<TSlot> slots;
    std::vector<int32_t> next; // the next point of the same slice
    std::vector<int64_t> slice;
    std::vector<uint8_t> merged;
    std::vector<int8_t> side; // the neighbouring slice that may hold copies: -1, +1 or none (0)
    std::vector<int32_t> at;  // the slot of the point's slice

    size_t Find(int64_t key) const {
        const size_t mask = slots.size() - 1;
        size_t i = static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (slots[i].head >= 0 && slots[i].slice != key)
            i = (i + 1) & mask;
        return i;
    }

    // pts[i] rounded to doubles is X[3 i .. 3 i + 2]; extent is at least the
    // largest magnitude among them. True when some points are copies: then
    // uniq, uniqX and orig receive the distinct points, their doubles and
    // their input indices; false when every point stands for itself.
    bool Merge(const TVec3* pts, const double* X, double extent, int32_t n, std::vector<TVec3>& uniq,
               std::vector<double>& uniqX, std::vector<int16_t>& orig) {
        constexpr double Kx = 0.4142135623730950, Ky = 0.3183098861837907, Kz = 0.2674190089311834;
        // Eight times the reach of a copy, EpsFine widened by the rounding of
        // the keys (a few units of 2^-53 of the extent): the copies of a point
        // lie in its slice, or for a point in the outer eighths, also in the
        // neighbour on that side. Far slices share the end numbers, which only
        // costs comparisons.
        const double width = 8 * (static_cast<double>(EpsFine) + 1e-15 * std::max(extent, 1.0));
        size_t size = 16;
        while (size < 2 * static_cast<size_t>(n))
            size *= 2;
        slots.assign(size, {0, -1});
        next.resize(n);
        slice.resize(n);
        side.resize(n);
        at.resize(n);
        for (int32_t i = n - 1; i >= 0; --i) {
            const double* x = X + 3 * static_cast<size_t>(i);
            const double key = (Kx * x[0] + Ky * x[1] + Kz * x[2]) / width;
            // floor, without a call into the maths library
            const double clamped = std::clamp(key, -4e18, 4e18);
            int64_t whole = static_cast<int64_t>(clamped);
            whole -= static_cast<double>(whole) > clamped;
            slice[i] = whole;
            const double f = clamped - static_cast<double>(whole);
            side[i] = static_cast<int8_t>(f > 0.875 ? 1 : f < 0.125 ? -1 : 0);
            const size_t k = Find(whole);
            TSlot& slot = slots[k];
            slot.slice = whole;
            next[i] = slot.head;
            slot.head = i;
            at[i] = static_cast<int32_t>(k);
        }
        merged.assign(n, 0);
        bool copies = false;
        for (int32_t i = 0; i < n; ++i) {
            if (merged[i]) continue;
            for (int k = 0; k < (side[i] ? 2 : 1); ++k)
                for (int32_t j = slots[k ? Find(slice[i] + side[i]) : at[i]].head; j >= 0; j = next[j])
                    if (j > i && !merged[j] && Vec3TaxicabDistance(pts[i], pts[j]) <= EpsFine)
                        merged[j] = 1, copies = true;
        }
        if (!copies) return false;
        uniq.clear();
        uniqX.clear();
        orig.clear();
        for (int32_t i = 0; i < n; ++i) {
            if (merged[i]) continue;
            uniq.push_back(pts[i]);
            uniqX.insert(uniqX.end(), X + 3 * static_cast<size_t>(i), X + 3 * static_cast<size_t>(i) + 3);
            orig.push_back(static_cast<int16_t>(i));
        }
        return true;
    }
};

// --- the sign of an orientation, exactly -----------------------------------------------------
// Sums and products of long doubles are carried exactly as expansions (sums of
// non-overlapping long doubles), so that a point a rounding's width off a face
// is still on the right side of it: the hull then never meets a contradiction,
// however flat or thin its faces are.

inline void TwoSum(Real a, Real b, Real& x, Real& y) {
    x = a + b;
    const Real bv = x - a, av = x - bv;
    y = (a - av) + (b - bv);
}

inline void TwoDiff(Real a, Real b, Real& x, Real& y) {
    x = a - b;
    const Real bv = a - x, av = x + bv;
    y = (a - av) + (bv - b);
}

// Halves of a 64-bit significand.
inline void Split(Real a, Real& hi, Real& lo) {
    constexpr Real Splitter = 4294967297.0L; // 2^32 + 1
    const Real c = Splitter * a, big = c - a;
    hi = c - big;
    lo = a - hi;
}

inline void TwoProduct(Real a, Real b, Real& x, Real& y) {
    x = a * b;
    Real ahi, alo, bhi, blo;
    Split(a, ahi, alo);
    Split(b, bhi, blo);
    const Real e1 = x - ahi * bhi, e2 = e1 - alo * bhi, e3 = e2 - ahi * blo;
    y = alo * blo - e3;
}

// Adds b to the expansion e[0 .. n - 1] in place, dropping zero parts.
int32_t GrowExpansion(Real* e, int32_t n, Real b) {
    Real q = b;
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        Real sum, part;
        TwoSum(q, e[i], sum, part);
        q = sum;
        if (part != 0) e[k++] = part;
    }
    if (q != 0 || k == 0) e[k++] = q;
    return k;
}

// Sign of (b - a) x (c - a) . (d - a), computed exactly.
int ExactOrient(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d) {
    Real u[3][2], v[3][2], w[3][2];
    const Real A[3] = {a.x, a.y, a.z}, B[3] = {b.x, b.y, b.z}, C[3] = {c.x, c.y, c.z}, D[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        TwoDiff(B[i], A[i], u[i][0], u[i][1]);
        TwoDiff(C[i], A[i], v[i][0], v[i][1]);
        TwoDiff(D[i], A[i], w[i][0], w[i][1]);
    }
    static constexpr int Terms[6][4] = {{0, 1, 2, 1},  {1, 2, 0, 1},  {2, 0, 1, 1},
                                        {0, 2, 1, -1}, {1, 0, 2, -1}, {2, 1, 0, -1}};
    Real e[6 * 8 * 4 + 1];
    int32_t n = 0;
    for (const auto& t : Terms)
        for (int p = 0; p < 2; ++p)
            for (int q = 0; q < 2; ++q)
                for (int r = 0; r < 2; ++r) {
                    const Real x = u[t[0]][p], y = v[t[1]][q], z = w[t[2]][r];
                    if (x == 0 || y == 0 || z == 0) continue;
                    Real h, l, hh, hl, lh, ll;
                    TwoProduct(x, y, h, l);
                    TwoProduct(t[3] * h, z, hh, hl);
                    TwoProduct(t[3] * l, z, lh, ll);
                    for (Real part : {hh, hl, lh, ll})
                        if (part != 0) n = GrowExpansion(e, n, part);
                }
    if (n == 0) return 0;
    return e[n - 1] > 0 ? 1 : e[n - 1] < 0 ? -1 : 0;
}

// The same sign, decided in plain arithmetic when the value clears its
// rounding error by far (nearly always).
inline int Orient(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d) {
    const Real ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const Real vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const Real wx = d.x - a.x, wy = d.y - a.y, wz = d.z - a.z;
    const Real p1 = vy * wz, p2 = vz * wy, p3 = vz * wx, p4 = vx * wz, p5 = vx * wy, p6 = vy * wx;
    const Real det = ux * (p1 - p2) + uy * (p3 - p4) + uz * (p5 - p6);
    const Real bound = 1e-18L * (fabsl(ux) * (fabsl(p1) + fabsl(p2)) + fabsl(uy) * (fabsl(p3) + fabsl(p4)) +
                                 fabsl(uz) * (fabsl(p5) + fabsl(p6)));
    if (det > bound) return 1;
    if (det < -bound) return -1;
    // A point in the plane of a face parallel to an axis (a box's, a grid's)
    // shares that coordinate with its corners: every product then has a zero
    // difference as a factor, and the value is exactly zero (a difference of
    // long doubles is zero only when they are equal).
    auto zero = [](Real u, Real p, Real q, Real r, Real s) {
        return u == 0 || ((p == 0 || q == 0) && (r == 0 || s == 0));
    };
    if (zero(ux, vy, wz, vz, wy) && zero(uy, vz, wx, vx, wz) && zero(uz, vx, wy, vy, wx)) return 0;
    return ExactOrient(a, b, c, d);
}

// --- the incremental hull ----------------------------------------------------------------------
// Every point not yet added waits on one face it lies strictly above (its
// conflict), so that adding it finds the faces it sees by walking from that
// one, and only the points of the faces it removes look for a new conflict.
// The point added next is the farthest above a face picked at random: what it
// encloses is dropped at once, so that points deep inside (most of a ball's)
// wait on few faces before they go. Measured growth is n log n on points on a
// sphere and in a ball.

struct TTriangle {
    int32_t v[3];    // counter-clockwise seen from outside
    int32_t nb[3];   // the face across v[i] -> v[i + 1]
    int32_t first;   // the first point waiting on this face, or -1
    int32_t far;     // the waiting point farthest above it
    double height;   // its height, scaled by the face's area
    double plane[4]; // (b - a) x (c - a) and its product with a, on the double copies
    uint32_t mark;
    bool alive;
    int8_t axis; // the coordinate its corners share exactly (0 .. 2), -1 for none, -2 not yet known
};

class TIncrementalHull {
public:
    // The hull of pts[0 .. n - 1] (distinct points, the four of start
    // spanning a solid); random picks the faces, which sets the order of the
    // triangles but never the hull.
    void Build(const TVec3* pts, const double* X, int32_t n, const int32_t start[4],
               const std::function<int32_t()>& random) {
        pts_ = pts;
        // The box of the points, found on their doubles X: rounding keeps the
        // order, so each least or greatest long double coordinate is among the
        // points whose double is the least or greatest one.
        double dlo[3], dhi[3];
        for (int k = 0; k < 3; ++k)
            dlo[k] = dhi[k] = X[k];
        for (int32_t i = 1; i < n; ++i)
            for (int k = 0; k < 3; ++k) {
                const double v = X[3 * static_cast<size_t>(i) + k];
                dlo[k] = std::min(dlo[k], v);
                dhi[k] = std::max(dhi[k], v);
            }
        auto coord = [](const TVec3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; };
        Real lo[3] = {}, hi[3] = {};
        bool seen[6] = {};
        for (int32_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k) {
                const double v = X[3 * static_cast<size_t>(i) + k];
                if (v != dlo[k] && v != dhi[k]) continue;
                const Real c = coord(pts[i], k);
                if (v == dlo[k]) lo[k] = seen[k] ? std::min(lo[k], c) : c, seen[k] = true;
                if (v == dhi[k]) hi[k] = seen[3 + k] ? std::max(hi[k], c) : c, seen[3 + k] = true;
            }
        const TVec3 mid = 0.5L * (TVec3(lo[0], lo[1], lo[2]) + TVec3(hi[0], hi[1], hi[2]));
        xyz_.resize(3 * static_cast<size_t>(n));
        double dsize = 0;
        for (int32_t i = 0; i < n; ++i) {
            const TVec3 q = pts[i] - mid;
            double* d = &xyz_[3 * static_cast<size_t>(i)];
            d[0] = static_cast<double>(q.x);
            d[1] = static_cast<double>(q.y);
            d[2] = static_cast<double>(q.z);
            dsize = std::max(dsize, std::max(std::fabs(d[0]), std::max(std::fabs(d[1]), std::fabs(d[2]))));
        }
        // The largest long double offset, among those whose double is largest.
        Real size = 0;
        for (int32_t i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                if (std::fabs(xyz_[3 * static_cast<size_t>(i) + k]) == dsize)
                    size = std::max(size, fabsl(coord(pts[i], k) - coord(mid, k)));
        // The moves, the copies, the differences, the cross products and the
        // final sum each err by a few units of 2^-53 of size (or its powers):
        // about 700 2^-53 size^3 in all, which 2^-40 size^3 covers with room to
        // spare.
        bound_ = static_cast<double>(ldexpl(size * size * size, -40));
        tris_.clear();
        free_.clear();
        stamp_ = 0;
        next_.assign(n, -1);
        waiting_.assign(n, -1);
        startAt_.assign(n, -1);
        endAt_.assign(n, -1);
        int32_t a = start[0], b = start[1], c = start[2], d = start[3];
        if (Orient(pts[a], pts[b], pts[c], pts[d]) > 0) std::swap(b, c);
        const int32_t f[4][3] = {{a, b, c}, {a, d, b}, {b, d, c}, {c, d, a}};
        for (const auto& t : f)
            NewTriangle(t[0], t[1], t[2]);
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t k = 0; k < 3; ++k)
                for (int32_t j = 0; j < 4; ++j)
                    for (int32_t m = 0; m < 3; ++m)
                        if (tris_[j].v[m] == tris_[i].v[(k + 1) % 3] &&
                            tris_[j].v[(m + 1) % 3] == tris_[i].v[k])
                            tris_[i].nb[k] = j;
        pending_.clear();
        const int32_t firstFaces[4] = {0, 1, 2, 3};
        for (int32_t p = 0; p < n; ++p)
            if (p != a && p != b && p != c && p != d) Wait(p, firstFaces, 4);
        // The farthest point of a face picked at random: the points it
        // encloses leave at once, so few wait long.
        while (!pending_.empty()) {
            const size_t k = static_cast<uint32_t>(random()) % pending_.size();
            const int32_t t = pending_[k];
            pending_[k] = pending_.back();
            pending_.pop_back();
            if (tris_[t].alive && tris_[t].first >= 0) Add(tris_[t].far);
        }
    }

    const std::vector<TTriangle>& Triangles() const { return tris_; }

private:
    int32_t NewTriangle(int32_t a, int32_t b, int32_t c) {
        int32_t t;
        if (!free_.empty()) {
            t = free_.back();
            free_.pop_back();
        } else {
            t = static_cast<int32_t>(tris_.size());
            tris_.push_back({});
        }
        TTriangle& f = tris_[t];
        f = {{a, b, c}, {-1, -1, -1}, -1, -1, 0, {0, 0, 0, 0}, 0, true, -2};
        const double* A = &xyz_[3 * static_cast<size_t>(a)];
        const double* B = &xyz_[3 * static_cast<size_t>(b)];
        const double* C = &xyz_[3 * static_cast<size_t>(c)];
        const double ux = B[0] - A[0], uy = B[1] - A[1], uz = B[2] - A[2];
        const double vx = C[0] - A[0], vy = C[1] - A[1], vz = C[2] - A[2];
        f.plane[0] = uy * vz - uz * vy;
        f.plane[1] = uz * vx - ux * vz;
        f.plane[2] = ux * vy - uy * vx;
        f.plane[3] = f.plane[0] * A[0] + f.plane[1] * A[1] + f.plane[2] * A[2];
        return t;
    }

    // How far p lies above the plane of t (scaled by twice its area), positive
    // exactly when p is strictly above. Decided on double copies of the points
    // (moved to the middle of their box) when the value clears a bound on
    // every rounding for points of that size, otherwise by Orient.
    inline double Height(int32_t p, int32_t t) {
        const double* f = tris_[t].plane;
        const double* d = &xyz_[3 * static_cast<size_t>(p)];
        const double det = f[0] * d[0] + f[1] * d[1] + f[2] * d[2] - f[3];
        if (det > bound_ || det < -bound_) return det;
        return CloseHeight(p, t, det);
    }
    // Points within rounding of the plane (rare but for many coplanar points):
    // the exact sign decides, the height stays tiny. A face whose corners
    // share a coordinate (a face of a box or a grid) holds the points with
    // that coordinate exactly: those are settled by one comparison.
    [[gnu::noinline]] double CloseHeight(int32_t p, int32_t t, double det) {
        TTriangle& f = tris_[t];
        const TVec3 &a = pts_[f.v[0]], &b = pts_[f.v[1]], &c = pts_[f.v[2]], &q = pts_[p];
        if (f.axis == -2)
            f.axis = static_cast<int8_t>(a.x == b.x && a.x == c.x   ? 0
                                         : a.y == b.y && a.y == c.y ? 1
                                         : a.z == b.z && a.z == c.z ? 2
                                                                    : -1);
        if ((f.axis == 0 && q.x == a.x) || (f.axis == 1 && q.y == a.y) || (f.axis == 2 && q.z == a.z))
            return -1;
        return Orient(a, b, c, q) > 0 ? std::max(det, 0.0) + 1e-300 : -1;
    }
    bool Sees(int32_t p, int32_t t) { return Height(p, t) > 0; }

    // Puts p on the first of the faces it sees; a point that sees none is inside.
    void Wait(int32_t p, const int32_t* faces, int32_t count) {
        waiting_[p] = -1;
        for (int32_t k = 0; k < count; ++k)
            if (const double h = Height(p, faces[k]); h > 0) {
                TTriangle& f = tris_[faces[k]];
                waiting_[p] = faces[k];
                next_[p] = f.first;
                if (f.first < 0) pending_.push_back(faces[k]);
                f.first = p;
                if (f.far < 0 || h > f.height) f.far = p, f.height = h;
                return;
            }
    }

    void Add(int32_t p) {
        const uint32_t stamp = ++stamp_;
        visible_.clear();
        horizon_.clear();
        const int32_t start = waiting_[p];
        tris_[start].mark = stamp;
        visible_.push_back(start);
        // The faces p sees form a disc around the one it waits on.
        for (size_t i = 0; i < visible_.size(); ++i) {
            const int32_t t = visible_[i];
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t g = tris_[t].nb[k];
                if (tris_[g].mark == stamp) continue;
                if (Sees(p, g)) {
                    tris_[g].mark = stamp;
                    visible_.push_back(g);
                } else {
                    horizon_.push_back({t, k});
                }
            }
        }
        // Visible faces across a horizon edge are met once per edge; a face
        // that is not visible may border the disc along several edges.
        made_.clear();
        for (const auto& [t, k] : horizon_) {
            const int32_t a = tris_[t].v[k], b = tris_[t].v[(k + 1) % 3], g = tris_[t].nb[k];
            const int32_t f = NewTriangle(a, b, p);
            tris_[f].nb[0] = g;
            for (int32_t m = 0; m < 3; ++m)
                if (tris_[g].v[m] == b && tris_[g].v[(m + 1) % 3] == a) tris_[g].nb[m] = f;
            startAt_[a] = f;
            endAt_[b] = f;
            made_.push_back(f);
        }
        for (int32_t f : made_) {
            TTriangle& t = tris_[f];
            t.nb[1] = startAt_[t.v[1]]; // across b -> p
            t.nb[2] = endAt_[t.v[0]];   // across p -> a
        }
        waiting_[p] = -1;
        for (int32_t t : visible_) {
            for (int32_t q = tris_[t].first; q >= 0;) {
                const int32_t after = next_[q];
                if (q != p) Wait(q, made_.data(), static_cast<int32_t>(made_.size()));
                q = after;
            }
            tris_[t].alive = false;
            free_.push_back(t);
        }
    }

    const TVec3* pts_ = nullptr;
    std::vector<double> xyz_;
    double bound_ = 0;
    std::vector<TTriangle> tris_;
    std::vector<int32_t> free_, next_, waiting_, startAt_, endAt_, visible_, made_, pending_;
    std::vector<std::pair<int32_t, int32_t>> horizon_;
    uint32_t stamp_ = 0;
};

} // namespace

bool HullEdgeDone(const THullEdgeSet& list, int16_t a, int16_t b) {
    return list.Contains(a, b);
}

int16_t HullExtremePoint(const TVec3* pts, int16_t n, TVec3 dir) {
    Real best = -FarAway, previous = -FarAway;
    int16_t index = -1;
    for (int16_t i = 0; i < n; ++i) {
        Real d = Vec3Dot(pts[i], dir);
        if (d > best) {
            previous = best;
            best = d;
            index = i;
        }
    }
    return best >= previous + Eps ? index : -1;
}

int16_t HullFirstEdge(const TVec3* pts, int16_t n, int16_t start, TVec3 dir) {
    Real best = -FarAway, bestLength = 0;
    int16_t result = -1;
    for (int16_t i = 0; i < n; ++i) {
        if (i == start) continue;
        TVec3 v = pts[i] - pts[start];
        Real len = sqrtl(Vec3Dot(v, v));
        if (!(len > Eps)) continue;
        Real c = Vec3Dot(v, dir) / len;
        if ((fabsl(best - c) < Eps && len < bestLength) || c > best) {
            result = i;
            best = c;
            bestLength = len;
        }
    }
    return result;
}

int16_t HullGatherCoplanar(const TVec3* pts, int16_t n, int16_t* work) {
    if (n < 3 || work[0] < 0 || work[0] >= n || work[1] < 0 || work[1] >= n) return -1;
    std::vector<int32_t> near;
    int32_t count = GatherCoplanar(pts, n, work, near);
    return static_cast<int16_t>(count < 0 ? -1 : count);
}

int16_t HullOrderFace(const TVec3* face, int16_t m, int16_t ord[MaxFaceVertices + 1]) {
    if (m < 3) return 0;
    std::vector<uint8_t> used(m);
    return static_cast<int16_t>(OrderFace(face, m, ord, MaxFaceVertices, used.data()));
}

Real Vec3PyramidVolume(TVec3 apex, TVec3* face, int32_t k) {
    if (k < 3) return 0;
    face[k] = face[0];
    // The vector area of the polygon (a fan from vertex 0), so that collinear
    // leading vertices do not lose the face.
    TVec3 s;
    for (int32_t i = 1; i + 1 < k; ++i)
        s = s + Vec3Cross(face[i] - face[0], face[i + 1] - face[0]);
    Real v = fabsl(Vec3Dot(apex - face[0], s)) / 6;
    return std::isfinite(v) ? v : 0;
}

namespace {

// Four points spanning a solid, well apart, into start: 1; 0 when every point
// lies within EpsFine of the plane of start[0 .. 2] (normal gets its unit
// normal); -1 when every point lies within EpsFine of one line. Each point is
// picked in long double as the first reaching the extreme value; the doubles X
// (within reach of X's rounding, below range) only narrow down the points
// worth that look.
int FindStart(const TVec3* P, const double* X, double range, int32_t u, int32_t start[4], TVec3& normal) {
    auto x = [X](int32_t i, int k) { return X[3 * static_cast<size_t>(i) + k]; };
    // The first index of the largest long double value among the points whose
    // double estimate comes within slack of the largest estimate: the same as
    // the first index of the largest value over all points.
    auto pick = [u](auto&& estimate, auto&& value, double slack, Real& best) {
        double top = -1;
        for (int32_t i = 0; i < u; ++i)
            top = std::max(top, estimate(i));
        int32_t index = -1;
        best = 0;
        for (int32_t i = 0; i < u; ++i)
            if (estimate(i) >= top - slack)
                if (const Real d = value(i); d > best) best = d, index = i;
        return index;
    };
    // Rounding keeps the order of values: the least x has the least double.
    double least = x(0, 0);
    for (int32_t i = 1; i < u; ++i)
        least = std::min(least, x(i, 0));
    int32_t i0 = -1;
    for (int32_t i = 0; i < u; ++i)
        if (x(i, 0) == least && (i0 < 0 || P[i].x < P[i0].x)) i0 = i;
    const TVec3 o = P[i0];
    const double ox = x(i0, 0), oy = x(i0, 1), oz = x(i0, 2);
    // Differences of doubles err by 2^-52 range, their squares and products
    // by a few times range^2 2^-52: 1e-13 leaves room to spare.
    const double r2 = 4 * range * range;
    Real best = 0;
    const int32_t i1 = pick(
        [&](int32_t i) {
            const double a = x(i, 0) - ox, b = x(i, 1) - oy, c = x(i, 2) - oz;
            return a * a + b * b + c * c;
        },
        [&](int32_t i) {
            const Real a = P[i].x - o.x, b = P[i].y - o.y, c = P[i].z - o.z;
            return a * a + b * b + c * c;
        },
        1e-13 * r2, best);
    if (i1 < 0) return -1;
    const TVec3 e = P[i1] - o;
    const double ex = static_cast<double>(e.x), ey = static_cast<double>(e.y), ez = static_cast<double>(e.z);
    const int32_t i2 = pick(
        [&](int32_t i) {
            const double a = x(i, 0) - ox, b = x(i, 1) - oy, c = x(i, 2) - oz;
            const double cx = ey * c - ez * b, cy = ez * a - ex * c, cz = ex * b - ey * a;
            return cx * cx + cy * cy + cz * cz;
        },
        [&](int32_t i) {
            const Real a = P[i].x - o.x, b = P[i].y - o.y, c = P[i].z - o.z;
            const Real cx = e.y * c - e.z * b, cy = e.z * a - e.x * c, cz = e.x * b - e.y * a;
            return cx * cx + cy * cy + cz * cz;
        },
        1e-13 * r2 * r2, best);
    if (i2 < 0 || !(sqrtl(best / Vec3Dot(e, e)) > EpsFine)) return -1;
    normal = Vec3Cross(e, P[i2] - o);
    if (!UnitDirection(normal)) return -1;
    const double nx = static_cast<double>(normal.x), ny = static_cast<double>(normal.y),
                 nz = static_cast<double>(normal.z);
    const int32_t i3 = pick(
        [&](int32_t i) { return std::fabs(nx * (x(i, 0) - ox) + ny * (x(i, 1) - oy) + nz * (x(i, 2) - oz)); },
        [&](int32_t i) {
            return fabsl(normal.x * (P[i].x - o.x) + normal.y * (P[i].y - o.y) + normal.z * (P[i].z - o.z));
        },
        1e-13 * 2 * range, best);
    start[0] = i0, start[1] = i1, start[2] = i2, start[3] = i3;
    return best > EpsFine ? 1 : 0;
}

// The hull's working storage, kept from one call to the next on each thread:
// a volume in a measurement text is hulled at every replay and drag step, and
// then allocates nothing once the storage has grown to the point count.
struct THullScratch {
    TCopyFinder copies;
    TIncrementalHull hull;
    std::vector<uint8_t> used;
    std::vector<double> X, uniqX; // the input points' doubles, the distinct points' doubles
    const TVec3* P = nullptr;     // the distinct points: the input, or points when some were copies
    int32_t u = 0;                // their count
    std::vector<TVec3> points, facePts, normals;
    std::vector<int16_t> orig, ord;
    std::vector<int32_t> compact, alive, region, byArea, regionStart, regionTris, stack, mark, faceIdx;
    std::vector<Real> area;
    std::vector<std::pair<Real, int32_t>> flat;
};

// The points as doubles into X, false when a coordinate is not finite or
// beyond the range of doubles (the hull's filters work on those); extent gets
// the largest magnitude.
bool ToDoubles(const TVec3* pts, int32_t n, std::vector<double>& X, double& extent) {
    X.resize(3 * static_cast<size_t>(n));
    double big = 0;
    bool finite = true;
    for (int32_t i = 0; i < n; ++i) {
        double* d = &X[3 * static_cast<size_t>(i)];
        d[0] = static_cast<double>(pts[i].x);
        d[1] = static_cast<double>(pts[i].y);
        d[2] = static_cast<double>(pts[i].z);
        for (int k = 0; k < 3; ++k) {
            finite = finite && std::isfinite(d[k]);
            big = std::max(big, std::fabs(d[k]));
        }
    }
    extent = big;
    return finite;
}

// The distinct points into s.P and s.u; -1 as FindStart when they span no
// solid, else 1 with the hull built.
int PrepareHull(const TVec3* pts, int16_t n, double extent, const std::function<int32_t()>& random,
                THullScratch& s, int32_t start[4], TVec3& normal) {
    const double* PX = s.X.data();
    if (s.copies.Merge(pts, PX, extent, n, s.points, s.uniqX, s.orig)) {
        s.P = s.points.data();
        s.u = static_cast<int32_t>(s.points.size());
        PX = s.uniqX.data();
    } else {
        s.P = pts;
        s.u = n;
        s.orig.resize(n);
        for (int32_t i = 0; i < n; ++i)
            s.orig[i] = static_cast<int16_t>(i);
    }
    if (s.u < 3) return -1;
    const int found = FindStart(s.P, PX, extent, s.u, start, normal);
    if (found <= 0) return found;
    s.hull.Build(s.P, PX, s.u, start, random);
    return 1;
}

// Points within EpsFine of one plane: their convex polygon, seen from both sides.
void FlatHull(const TVec3* P, int32_t u, const std::vector<int16_t>& orig, const int32_t start[4], TVec3 n,
              THullScratch& s, THullFaceList& faces) {
    TVec3 e1 = P[start[1]] - P[start[0]];
    UnitDirection(e1);
    const TVec3 e2 = Vec3Cross(n, e1);
    // Andrew's monotone chain on the coordinates along e1 and e2.
    auto& pts = s.flat;
    pts.clear();
    for (int32_t i = 0; i < u; ++i)
        pts.push_back({Vec3Dot(P[i] - P[start[0]], e1), i});
    std::vector<int32_t>& chain = s.stack;
    chain.clear();
    std::vector<Real>& y = s.area;
    y.resize(u);
    for (int32_t i = 0; i < u; ++i)
        y[i] = Vec3Dot(P[i] - P[start[0]], e2);
    std::sort(pts.begin(), pts.end(), [&y](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && y[a.second] < y[b.second]);
    });
    auto turn = [&](int32_t a, int32_t b, int32_t c) {
        const Real xa = Vec3Dot(P[a] - P[start[0]], e1), xb = Vec3Dot(P[b] - P[start[0]], e1),
                   xc = Vec3Dot(P[c] - P[start[0]], e1);
        return (xb - xa) * (y[c] - y[a]) - (y[b] - y[a]) * (xc - xa);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const size_t base = chain.size();
        for (int32_t k = 0; k < u; ++k) {
            const int32_t i = pts[pass == 0 ? k : u - 1 - k].second;
            while (chain.size() >= base + 2 && turn(chain[chain.size() - 2], chain.back(), i) <= 0)
                chain.pop_back();
            chain.push_back(i);
        }
        chain.pop_back();
    }
    if (chain.size() < 3) return;
    for (int32_t i : chain)
        faces.vertices.push_back(orig[i]);
    faces.start.push_back(static_cast<int32_t>(faces.vertices.size()));
    for (size_t k = chain.size(); k-- > 0;)
        faces.vertices.push_back(orig[chain[k]]);
    faces.start.push_back(static_cast<int32_t>(faces.vertices.size()));
}

// Leaves out of the convex polygon points[ord[0 .. k - 1]] every corner within
// EpsFine of the line through its neighbours: a point on a side of a joined
// face (a grid's points along a box's edge) may be a corner of its triangles
// and be met first when ordering, but is no corner of the face. Returns the
// new count.
int32_t DropStraightCorners(const TVec3* points, int16_t* ord, int32_t k) {
    for (bool dropped = k > 3; dropped && k > 3;) {
        dropped = false;
        for (int32_t i = 0; i < k && k > 3; ++i) {
            const TVec3 a = points[ord[(i + k - 1) % k]], b = points[ord[i]], c = points[ord[(i + 1) % k]];
            TVec3 side = c - a;
            if (!UnitDirection(side)) continue;
            const TVec3 off = Vec3Cross(side, b - a);
            if (sqrtl(Vec3Dot(off, off)) > EpsFine) continue;
            std::copy(ord + i + 1, ord + k, ord + i);
            --k;
            dropped = true;
        }
    }
    return k;
}

// Joins neighbouring triangles of the hull whose corners lie within EpsFine of
// the plane of the largest among them into one face, a convex polygon.
void MergeFaces(THullScratch& s, THullFaceList& faces) {
    const std::vector<TTriangle>& tris = s.hull.Triangles();
    const TVec3* P = s.P;
    const int32_t u = s.u;
    s.compact.assign(tris.size(), -1);
    s.alive.clear();
    for (int32_t t = 0; t < static_cast<int32_t>(tris.size()); ++t)
        if (tris[t].alive) s.compact[t] = static_cast<int32_t>(s.alive.size()), s.alive.push_back(t);
    const int32_t T = static_cast<int32_t>(s.alive.size());
    auto dot = [](const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    s.normals.resize(T);
    s.area.resize(T);
    for (int32_t c = 0; c < T; ++c) {
        const TTriangle& t = tris[s.alive[c]];
        const TVec3 e = P[t.v[1]] - P[t.v[0]], f = P[t.v[2]] - P[t.v[0]];
        TVec3 n(e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x);
        s.area[c] = dot(n, n);
        UnitDirection(n);
        s.normals[c] = n;
    }
    // Only triangles with a neighbour nearly in their plane can join others;
    // the rest are faces of their own (on a sphere, all of them).
    s.region.assign(T, -1);
    s.byArea.clear();
    s.used.assign(T, 0);
    for (int32_t c = 0; c < T; ++c) {
        const TTriangle& t = tris[s.alive[c]];
        const TVec3 n = s.normals[c];
        const Real h = dot(n, P[t.v[0]]);
        for (int32_t k = 0; k < 3; ++k) {
            const TTriangle& o = tris[t.nb[k]];
            for (int32_t v : o.v)
                if (fabsl(dot(n, P[v]) - h) < 2 * EpsFine && v != t.v[0] && v != t.v[1] && v != t.v[2])
                    s.used[c] = s.used[s.compact[t.nb[k]]] = 1;
        }
    }
    int32_t regions = 0;
    for (int32_t c = 0; c < T; ++c)
        if (s.used[c])
            s.byArea.push_back(c);
        else
            s.region[c] = regions++;
    std::sort(s.byArea.begin(), s.byArea.end(), [&s](int32_t a, int32_t b) { return s.area[a] > s.area[b]; });
    for (int32_t seed : s.byArea) {
        if (s.region[seed] >= 0) continue;
        const int32_t r = regions++;
        const TVec3 n = s.normals[seed];
        const Real h = dot(n, P[tris[s.alive[seed]].v[0]]);
        s.region[seed] = r;
        s.stack.assign(1, seed);
        while (!s.stack.empty()) {
            const TTriangle& t = tris[s.alive[s.stack.back()]];
            s.stack.pop_back();
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t g = s.compact[t.nb[k]];
                if (s.region[g] >= 0 || dot(n, s.normals[g]) < 0) continue;
                const TTriangle& o = tris[t.nb[k]];
                bool near = true;
                for (int32_t m = 0; m < 3 && near; ++m)
                    near = fabsl(dot(n, P[o.v[m]]) - h) < EpsFine;
                if (!near) continue;
                s.region[g] = r;
                s.stack.push_back(g);
            }
        }
    }
    // The triangles of each region, in hull order.
    s.regionStart.assign(regions + 1, 0);
    for (int32_t c = 0; c < T; ++c)
        ++s.regionStart[s.region[c] + 1];
    for (int32_t r = 0; r < regions; ++r)
        s.regionStart[r + 1] += s.regionStart[r];
    s.regionTris.resize(T);
    s.faceIdx.assign(s.regionStart.begin(), s.regionStart.end() - 1);
    for (int32_t c = 0; c < T; ++c)
        s.regionTris[s.faceIdx[s.region[c]]++] = c;
    s.mark.assign(u, -1);
    s.facePts.resize(u + 1);
    s.ord.resize(u + 1);
    s.used.resize(u);
    std::vector<int32_t>& work = s.stack;
    // Faces in the order of their first triangle, which the random picks set.
    s.faceIdx.assign(regions, 0);
    for (int32_t c = 0; c < T; ++c) {
        const int32_t r = s.region[c];
        if (s.faceIdx[r]) continue;
        s.faceIdx[r] = 1;
        // A side of the polygon to start from: an edge to another region.
        int32_t a = -1, b = -1;
        for (int32_t i = s.regionStart[r]; i < s.regionStart[r + 1] && a < 0; ++i) {
            const TTriangle& t = tris[s.alive[s.regionTris[i]]];
            for (int32_t k = 0; k < 3; ++k)
                if (s.region[s.compact[t.nb[k]]] != r) {
                    a = t.v[k], b = t.v[(k + 1) % 3];
                    break;
                }
        }
        if (a < 0) continue;
        if (s.regionStart[r + 1] - s.regionStart[r] == 1) {
            for (int32_t v : tris[s.alive[c]].v)
                faces.vertices.push_back(s.orig[v]);
            faces.start.push_back(static_cast<int32_t>(faces.vertices.size()));
            continue;
        }
        work.assign({a, b});
        s.mark[a] = s.mark[b] = r;
        for (int32_t i = s.regionStart[r]; i < s.regionStart[r + 1]; ++i)
            for (int32_t v : tris[s.alive[s.regionTris[i]]].v)
                if (s.mark[v] != r) s.mark[v] = r, work.push_back(v);
        const int32_t m = static_cast<int32_t>(work.size());
        for (int32_t i = 0; i < m; ++i)
            s.facePts[i] = P[work[i]];
        const int32_t k =
            DropStraightCorners(s.facePts.data(), s.ord.data(),
                                OrderFace(s.facePts.data(), m, s.ord.data(), u + 1, s.used.data()));
        if (k <= 2) continue;
        for (int32_t i = 0; i < k; ++i)
            faces.vertices.push_back(s.orig[work[s.ord[i]]]);
        faces.start.push_back(static_cast<int32_t>(faces.vertices.size()));
    }
}

} // namespace

bool ConvexHullFaces(const TVec3* pts, int16_t n, THullFaceList& faces,
                     const std::function<int32_t()>& random) {
    faces.Clear();
    if (pts == nullptr || n < 3) return false;
    thread_local THullScratch scratch;
    double extent = 0;
    if (!ToDoubles(pts, n, scratch.X, extent)) return false;
    int32_t start[4];
    TVec3 normal;
    const int found = PrepareHull(pts, n, extent, random, scratch, start, normal);
    if (found < 0) return false;
    if (found == 0)
        FlatHull(scratch.P, scratch.u, scratch.orig, start, normal, scratch, faces);
    else
        MergeFaces(scratch, faces);
    return faces.Count() > 0;
}

std::unique_ptr<TFaceRec[]> ConvexHull3D(const TVec3* pts, int16_t n, int16_t& faceCount,
                                         const std::function<int32_t()>& random, int16_t* unstored) {
    faceCount = 0;
    if (unstored) *unstored = 0;
    THullFaceList faces;
    if (!ConvexHullFaces(pts, n, faces, random)) return nullptr;
    int32_t fit = 0;
    for (int32_t f = 0; f < faces.Count(); ++f)
        fit += faces.Size(f) <= MaxFaceVertices;
    if (unstored) *unstored = static_cast<int16_t>(faces.Count() - fit);
    if (fit < 1) return nullptr;
    auto records = std::make_unique<TFaceRec[]>(fit);
    for (int32_t f = 0; f < faces.Count(); ++f)
        if (faces.Size(f) <= MaxFaceVertices) records[faceCount++].SetVertices(faces.Size(f), faces.Face(f));
    return records;
}

void ConvexHullVolume(const TVec3* pts, int16_t n, Real& volume, const std::function<int32_t()>& random) {
    volume = 0;
    if (pts == nullptr || n < 4) return;
    thread_local THullScratch scratch;
    double extent = 0;
    if (!ToDoubles(pts, n, scratch.X, extent)) return;
    int32_t start[4];
    TVec3 normal;
    if (PrepareHull(pts, n, extent, random, scratch, start, normal) <= 0) return;
    // Tetrahedra from a point inside to every triangle, straight from the
    // triangulated hull: no face merging can lose volume.
    const TVec3* P = scratch.P;
    TVec3 g;
    for (int32_t i = 0; i < scratch.u; ++i)
        g = g + P[i];
    g = (1 / static_cast<Real>(scratch.u)) * g;
    Real sum = 0;
    for (const TTriangle& t : scratch.hull.Triangles())
        if (t.alive) sum += Vec3Triple(P[t.v[0]] - g, P[t.v[1]] - g, P[t.v[2]] - g);
    volume = std::isfinite(sum) && sum > 0 ? sum / 6 : 0;
}

} // namespace kv
