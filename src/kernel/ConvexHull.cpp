#include "kernel/ConvexHull.h"

#include <algorithm>
#include <cmath>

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

// The plane through a and b wrapped towards c, with its unit normal.
bool WrapPlane(const TVec3* pts, int32_t a, int32_t b, int32_t c, TVec3& N) {
    N = Vec3Cross(pts[b] - pts[a], pts[c] - pts[a]);
    return Vec3Normalize(N);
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
                if (!Vec3Normalize(turned)) continue;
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

// A k-d tree over double copies of the points, so that the wrapping looks only
// at the points near each plane: those far below it (by more than the rounding
// of a double distance, far beyond EpsFine) cannot change any result.
class TPointTree {
public:
    // Builds the tree over pts[0 .. n - 1], reusing the storage of the last one.
    void Build(const TVec3* pts, int32_t n) {
        x_.resize(n), y_.resize(n), z_.resize(n), id_.resize(n), order_.resize(n);
        Real extent = 1;
        for (int32_t i = 0; i < n; ++i)
            extent = std::max({extent, fabsl(pts[i].x), fabsl(pts[i].y), fabsl(pts[i].z)});
        // The rounding of a double distance stays below 1e-15 times the extent.
        margin_ = static_cast<double>(1e-10L * extent);
        for (int32_t i = 0; i < n; ++i)
            order_[i] = i;
        nodes_.clear();
        nodes_.reserve(static_cast<size_t>(n / (LeafSize / 2) + 2) * 2);
        nodes_.push_back({});
        Build(pts, 0, 0, n);
    }

    double Margin() const { return margin_; }

    // Every point with p . N > h (h a double), in tree order.
    template <class Visit> void Above(double nx, double ny, double nz, double h, Visit&& visit) const {
        int32_t stack[StackSize];
        int32_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const TNode& node = nodes_[stack[--top]];
            if (Reach(node, nx, ny, nz) <= h) continue;
            if (node.left < 0) {
                for (int32_t k = node.begin; k < node.end; ++k)
                    if (nx * x_[k] + ny * y_[k] + nz * z_[k] > h) visit(id_[k]);
            } else {
                stack[top++] = node.left;
                stack[top++] = node.left + 1;
            }
        }
    }

    // Every point inside the box lo .. hi.
    template <class Visit> void InBox(const double lo[3], const double hi[3], Visit&& visit) const {
        int32_t stack[StackSize];
        int32_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const TNode& node = nodes_[stack[--top]];
            if (node.lo[0] > hi[0] || node.hi[0] < lo[0] || node.lo[1] > hi[1] || node.hi[1] < lo[1] ||
                node.lo[2] > hi[2] || node.hi[2] < lo[2])
                continue;
            if (node.left < 0) {
                for (int32_t k = node.begin; k < node.end; ++k)
                    if (x_[k] >= lo[0] && x_[k] <= hi[0] && y_[k] >= lo[1] && y_[k] <= hi[1] &&
                        z_[k] >= lo[2] && z_[k] <= hi[2])
                        visit(id_[k]);
            } else {
                stack[top++] = node.left;
                stack[top++] = node.left + 1;
            }
        }
    }

    // Gift wrapping about the line through a and b: the point whose plane
    // through the line has every other point on or below it (up to rounding),
    // found by branch and bound: the leaves nearest the edge first, where the
    // answer usually lies, and then only boxes reaching above the plane of
    // the best point so far. -1 when every point lies on the line. With near,
    // also lists the points met within Margin below the plane of their time
    // (and those on the line); see GatherCoplanar for when that list holds
    // every point near the final plane.
    int32_t Wrap(const TVec3* pts, int32_t a, int32_t b, std::vector<int32_t>* near) const {
        const double ax = static_cast<double>(pts[a].x), ay = static_cast<double>(pts[a].y),
                     az = static_cast<double>(pts[a].z);
        const double ex = static_cast<double>(pts[b].x) - ax, ey = static_cast<double>(pts[b].y) - ay,
                     ez = static_cast<double>(pts[b].z) - az;
        const double mx = ax + ex / 2, my = ay + ey / 2, mz = az + ez / 2;
        const double tiny = 1e-30 * (ex * ex + ey * ey + ez * ez);
        const double slack = near ? margin_ : 0;
        int32_t best = -1;
        double nx = 0, ny = 0, nz = 0, h = 0;
        int32_t stack[StackSize];
        int32_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const TNode& node = nodes_[stack[--top]];
            if (best >= 0 && Reach(node, nx, ny, nz) <= h - slack) continue;
            if (node.left >= 0) {
                // The child nearer the edge's midpoint goes on top of the stack.
                const TNode& l = nodes_[node.left];
                const TNode& r = nodes_[node.left + 1];
                bool leftFirst = Distance2(l, mx, my, mz) <= Distance2(r, mx, my, mz);
                stack[top++] = leftFirst ? node.left + 1 : node.left;
                stack[top++] = leftFirst ? node.left : node.left + 1;
                continue;
            }
            for (int32_t k = node.begin; k < node.end; ++k) {
                const int32_t i = id_[k];
                if (i == a || i == b) continue;
                const double vx = x_[k] - ax, vy = y_[k] - ay, vz = z_[k] - az;
                if (best >= 0) {
                    const double d = nx * vx + ny * vy + nz * vz;
                    if (d <= 0) {
                        if (near && d > -slack) near->push_back(i);
                        continue;
                    }
                }
                if (near) near->push_back(i);
                const double cx = ey * vz - ez * vy, cy = ez * vx - ex * vz, cz = ex * vy - ey * vx;
                const double len2 = cx * cx + cy * cy + cz * cz;
                if (!(len2 > tiny * (vx * vx + vy * vy + vz * vz))) continue; // on the line
                const double inv = 1 / std::sqrt(len2);
                nx = cx * inv, ny = cy * inv, nz = cz * inv;
                h = nx * ax + ny * ay + nz * az;
                best = i;
            }
        }
        return best;
    }

private:
    static constexpr int32_t LeafSize = 8;
    static constexpr int32_t StackSize = 256;
    // A box and a ball around the node's points: on curved point sets such
    // as a sphere the ball is the tighter bound for most directions.
    struct TNode {
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        double centre[3] = {0, 0, 0}, radius = 0;
        int32_t begin = 0, end = 0, left = -1;
    };

    // A bound on p . N over the node's points (N a unit vector).
    static double Reach(const TNode& node, double nx, double ny, double nz) {
        double box = (nx > 0 ? nx * node.hi[0] : nx * node.lo[0]) +
                     (ny > 0 ? ny * node.hi[1] : ny * node.lo[1]) +
                     (nz > 0 ? nz * node.hi[2] : nz * node.lo[2]);
        double ball = nx * node.centre[0] + ny * node.centre[1] + nz * node.centre[2] + node.radius;
        return std::min(box, ball);
    }
    static double Distance2(const TNode& node, double x, double y, double z) {
        double dx = std::max({node.lo[0] - x, 0.0, x - node.hi[0]});
        double dy = std::max({node.lo[1] - y, 0.0, y - node.hi[1]});
        double dz = std::max({node.lo[2] - z, 0.0, z - node.hi[2]});
        return dx * dx + dy * dy + dz * dz;
    }

    void Build(const TVec3* pts, int32_t at, int32_t begin, int32_t end) {
        std::vector<int32_t>& order = order_;
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int32_t k = begin; k < end; ++k) {
            const TVec3& p = pts[order[k]];
            const double c[3] = {static_cast<double>(p.x), static_cast<double>(p.y),
                                 static_cast<double>(p.z)};
            for (int j = 0; j < 3; ++j)
                lo[j] = std::min(lo[j], c[j]), hi[j] = std::max(hi[j], c[j]);
        }
        TNode& node = nodes_[at];
        std::copy(lo, lo + 3, node.lo);
        std::copy(hi, hi + 3, node.hi);
        node.begin = begin;
        node.end = end;
        double sum[3] = {0, 0, 0};
        for (int32_t k = begin; k < end; ++k) {
            const TVec3& p = pts[order[k]];
            sum[0] += static_cast<double>(p.x), sum[1] += static_cast<double>(p.y),
                sum[2] += static_cast<double>(p.z);
        }
        double r2 = 0;
        for (int j = 0; j < 3; ++j)
            node.centre[j] = std::clamp(sum[j] / (end - begin), lo[j], hi[j]);
        for (int32_t k = begin; k < end; ++k) {
            const TVec3& p = pts[order[k]];
            double dx = static_cast<double>(p.x) - node.centre[0],
                   dy = static_cast<double>(p.y) - node.centre[1],
                   dz = static_cast<double>(p.z) - node.centre[2];
            r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
        }
        // Widened by more than the rounding of the square root and the dot products.
        node.radius = std::sqrt(r2) * (1 + 1e-12);
        if (end - begin <= LeafSize) {
            for (int32_t k = begin; k < end; ++k) {
                const TVec3& p = pts[order[k]];
                x_[k] = static_cast<double>(p.x);
                y_[k] = static_cast<double>(p.y);
                z_[k] = static_cast<double>(p.z);
                id_[k] = order[k];
            }
            return;
        }
        int axis = 0;
        for (int j = 1; j < 3; ++j)
            if (hi[j] - lo[j] > hi[axis] - lo[axis]) axis = j;
        const int32_t mid = begin + (end - begin) / 2;
        std::nth_element(order.begin() + begin, order.begin() + mid, order.begin() + end,
                         [pts, axis](int32_t i, int32_t j) {
                             const TVec3& p = pts[i];
                             const TVec3& q = pts[j];
                             return axis == 0 ? p.x < q.x : axis == 1 ? p.y < q.y : p.z < q.z;
                         });
        const int32_t left = static_cast<int32_t>(nodes_.size());
        nodes_[at].left = left;
        nodes_.push_back({});
        nodes_.push_back({});
        Build(pts, left, begin, mid);
        Build(pts, left + 1, mid, end);
    }

    std::vector<double> x_, y_, z_;
    std::vector<int32_t> id_, order_;
    std::vector<TNode> nodes_;
    double margin_ = 0;
};

// HullGatherCoplanar through the tree: the same confirming rotations and the
// same gathering, on the points the tree cannot rule out. from is the outward
// unit normal of the face across the edge, when there is one. The planes
// tried while wrapping turn from that face towards the new one, and a point
// far below one of them (by Margin) lies within EpsFine of the final plane
// only when the two faces are nearly flat to each other (it would lie behind
// the edge, close to the plane's continuation): otherwise the points met by
// the wrap are all that the gathering needs, and the tree is not walked twice.
int32_t GatherCoplanar(const TVec3* pts, const TPointTree& tree, int16_t* work, const double* from,
                       std::vector<int32_t>& near) {
    const int32_t a = work[0], b = work[1];
    near.clear();
    int32_t c = tree.Wrap(pts, a, b, from ? &near : nullptr);
    TVec3 N;
    if (c < 0 || !WrapPlane(pts, a, b, c, N)) return -1;
    const TVec3 A = pts[a];
    const double nx = static_cast<double>(N.x), ny = static_cast<double>(N.y), nz = static_cast<double>(N.z);
    bool reuse = from && from[0] * nx + from[1] * ny + from[2] * nz < 1 - 1e-4;
    if (reuse) {
        const double h = static_cast<double>(Vec3Dot(N, A)) - tree.Margin();
        auto below = [&](int32_t i) {
            return nx * static_cast<double>(pts[i].x) + ny * static_cast<double>(pts[i].y) +
                       nz * static_cast<double>(pts[i].z) <=
                   h;
        };
        near.erase(std::remove_if(near.begin(), near.end(), below), near.end());
        std::sort(near.begin(), near.end());
    }
    auto band = [&tree, A, &reuse](TVec3 n, std::vector<int32_t>& out) {
        if (reuse) {
            reuse = false; // out holds the points of the wrap, for the first plane only
            return;
        }
        out.clear();
        const double nx = static_cast<double>(n.x), ny = static_cast<double>(n.y),
                     nz = static_cast<double>(n.z);
        const double h = static_cast<double>(Vec3Dot(n, A)) - tree.Margin();
        tree.Above(nx, ny, nz, h, [&out](int32_t i) { out.push_back(i); });
        std::sort(out.begin(), out.end());
    };
    return SettleWrap(pts, work, c, N, band, near);
}

// Sends every point to the lowest index within EpsFine (taxicab) of it, so
// that the wrapping and the ordering never meet two copies of one corner.
// Writes the distinct points to uniq and their input indices to orig.
// tree and merged are working storage.
void MergeCoincident(const TVec3* pts, int32_t n, TPointTree& tree, std::vector<uint8_t>& merged,
                     std::vector<TVec3>& uniq, std::vector<int16_t>& orig) {
    tree.Build(pts, n);
    // The box of a query is widened by the rounding of the double copies.
    const double reach = static_cast<double>(EpsFine) + tree.Margin() * 1e-5;
    uniq.clear();
    orig.clear();
    merged.assign(n, 0);
    for (int32_t i = 0; i < n; ++i) {
        if (merged[i]) continue;
        uniq.push_back(pts[i]);
        orig.push_back(static_cast<int16_t>(i));
        const double c[3] = {static_cast<double>(pts[i].x), static_cast<double>(pts[i].y),
                             static_cast<double>(pts[i].z)};
        const double lo[3] = {c[0] - reach, c[1] - reach, c[2] - reach};
        const double hi[3] = {c[0] + reach, c[1] + reach, c[2] + reach};
        tree.InBox(lo, hi, [&](int32_t j) {
            if (j > i && !merged[j] && Vec3TaxicabDistance(pts[i], pts[j]) <= EpsFine) merged[j] = 1;
        });
    }
}

// 1 - 2 RandomReal(0, 1) from the caller's generator of 31-bit integers.
Real RandomCoordinate(const std::function<int32_t()>& random) {
    return 1 - 2 * (static_cast<Real>(random() % 1000000) * 1e-6L);
}

bool Finite(const TVec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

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
// An edge to wrap about, with the face it came from (-1 for the first).
struct THullEdge {
    int16_t a, b;
    int32_t from;
};

// The hull's working storage, kept from one call to the next on each thread:
// a volume in a measurement text is hulled at every replay and drag step, and
// then allocates nothing once the storage has grown to the point count.
struct THullScratch {
    TPointTree tree;
    std::vector<uint8_t> merged, used;
    std::vector<TVec3> points, facePts;
    std::vector<int16_t> orig, work, ord;
    std::vector<THullEdge> todo;
    std::vector<double> normals; // outward unit normal of every face found, 3 per face
    std::vector<int32_t> near;
    THullEdgeSet finished;
    THullFaceList found;
};
} // namespace

bool ConvexHullFaces(const TVec3* pts, int16_t n, THullFaceList& faces,
                     const std::function<int32_t()>& random) {
    faces.Clear();
    if (pts == nullptr || n < 3) return false;
    for (int16_t i = 0; i < n; ++i)
        if (!Finite(pts[i])) return false;

    thread_local THullScratch scratch;
    std::vector<TVec3>& P = scratch.points;
    std::vector<int16_t>& orig = scratch.orig;
    MergeCoincident(pts, n, scratch.tree, scratch.merged, P, orig);
    const int32_t u = static_cast<int32_t>(P.size());
    if (u < 3) return false;
    const int16_t un = static_cast<int16_t>(u);

    int16_t s = -1;
    TVec3 dir;
    for (int attempt = 0; attempt < 1000 && s < 0; ++attempt) {
        dir.z = RandomCoordinate(random);
        dir.y = RandomCoordinate(random);
        dir.x = RandomCoordinate(random);
        if (Vec3Normalize(dir)) s = HullExtremePoint(P.data(), un, dir);
    }
    if (s < 0) return false;
    int16_t t = HullFirstEdge(P.data(), un, s, dir);
    if (t < 0) return false;

    std::vector<THullEdge>& todo = scratch.todo;
    todo.assign(1, {s, t, -1});
    std::vector<double>& normals = scratch.normals;
    normals.clear();
    THullEdgeSet& finished = scratch.finished;
    finished.Clear();
    finished.Reserve(static_cast<size_t>(6 * u + 16));
    std::vector<int16_t>& work = scratch.work;
    std::vector<int16_t>& ord = scratch.ord;
    std::vector<uint8_t>& used = scratch.used;
    std::vector<TVec3>& facePts = scratch.facePts;
    work.resize(u), ord.resize(u + 1), used.resize(u), facePts.resize(u + 1);
    TPointTree& tree = scratch.tree;
    tree.Build(P.data(), u);
    std::vector<int32_t>& near = scratch.near;
    // Euler's formula allows at most 2u - 4 faces; more means the input
    // defeated the tolerances and the result would be nonsense.
    const int32_t maxFaces = 2 * u;

    while (!todo.empty()) {
        THullEdge edge = todo.back();
        todo.pop_back();
        if (HullEdgeDone(finished, edge.a, edge.b)) continue;
        work[0] = edge.a;
        work[1] = edge.b;
        const double* from = edge.from >= 0 ? &normals[3 * static_cast<size_t>(edge.from)] : nullptr;
        int32_t m = GatherCoplanar(P.data(), tree, work.data(), from, near);
        if (m == WrapUnsettled) {
            faces.Clear();
            return false;
        }
        if (m <= 2) continue;
        for (int32_t i = 0; i < m; ++i)
            facePts[i] = P[work[i]];
        int32_t k = OrderFace(facePts.data(), m, ord.data(), u + 1, used.data());
        if (k <= 2) continue;
        for (int32_t i = 0; i < k; ++i)
            ord[i] = work[ord[i]];
        ord[k] = ord[0];
        // A directed side belongs to one face only: a face sharing one with a
        // face already found is that face again, reached from a side that the
        // other ordering split at a collinear point.
        bool seen = false;
        for (int32_t i = 0; i < k && !seen; ++i)
            seen = HullEdgeDone(finished, ord[i], ord[i + 1]);
        if (seen) continue;
        if (faces.Count() >= maxFaces) {
            faces.Clear();
            return false;
        }
        const int32_t face = faces.Count();
        TVec3 normal;
        for (int32_t i = 0; i < k; ++i)
            normal = normal + Vec3Cross(P[ord[i]], P[ord[i + 1]]);
        Vec3Normalize(normal);
        normals.insert(normals.end(), {static_cast<double>(normal.x), static_cast<double>(normal.y),
                                       static_cast<double>(normal.z)});
        for (int32_t i = 0; i < k; ++i) {
            int16_t p = ord[i], q = ord[i + 1];
            finished.Insert(p, q);
            if (!HullEdgeDone(finished, q, p)) todo.push_back({q, p, face});
            faces.vertices.push_back(orig[p]);
        }
        faces.start.push_back(static_cast<int32_t>(faces.vertices.size()));
    }
    if (faces.Count() < 1) return false;

    // Newest first, as the solid window walks them.
    THullFaceList& reversed = scratch.found;
    reversed.Clear();
    for (int32_t f = faces.Count() - 1; f >= 0; --f) {
        reversed.vertices.insert(reversed.vertices.end(), faces.Face(f), faces.Face(f) + faces.Size(f));
        reversed.start.push_back(static_cast<int32_t>(reversed.vertices.size()));
    }
    std::swap(faces, reversed);
    return true;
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
    thread_local THullFaceList faces;
    thread_local std::vector<TVec3> face;
    if (!ConvexHullFaces(pts, n, faces, random)) return;
    TVec3 g;
    for (int16_t i = 0; i < n; ++i)
        g = g + pts[i];
    g = (1 / static_cast<Real>(n)) * g;
    for (int32_t f = 0; f < faces.Count(); ++f) {
        int32_t k = faces.Size(f);
        face.resize(k + 1);
        for (int32_t i = 0; i < k; ++i)
            face[i] = pts[faces.Face(f)[i]];
        volume += Vec3PyramidVolume(g, face.data(), k);
    }
}

} // namespace kv
