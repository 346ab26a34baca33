#include "kernel/ConvexHull.h"

#include <algorithm>
#include <cmath>

#include "kernel/Random.h"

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

// See HullGatherCoplanar. The wrapping first sweeps once over all points,
// taking every point above the current plane (the classic gift-wrapping step,
// which already ends on the supporting plane for well-separated points), then
// confirms by steepest rotations. Distances from the plane are measured with
// a unit normal: a normal scaled by the triangle a b c would make the
// tolerance grow without bound for a c near the line ab. A rotation needs a
// point above the plane by at least the gathering tolerance: points within it
// join the face anyway, and chasing them among nearly coplanar points could go
// round for ever. After the sweep an exact wrap needs no further rotation, so
// a wrap still turning after MaxWrapRotations has met an edge that rounding
// made (points lie all round it): the result is then WrapUnsettled.
constexpr int32_t MaxWrapRotations = 32;
constexpr int32_t WrapUnsettled = -2;

// A double-precision copy of the points for a first look: a point whose
// distance from the plane, computed in doubles, lies below -margin is below it
// by far more than EpsFine, so the extended test is skipped without changing
// any result. Most points of a large hull are far below each face's plane.
struct TScreen {
    std::vector<double> x, y, z;
    double margin = 0;

    TScreen(const std::vector<TVec3>& p) : x(p.size()), y(p.size()), z(p.size()) {
        Real extent = 1;
        for (size_t i = 0; i < p.size(); ++i) {
            x[i] = static_cast<double>(p[i].x);
            y[i] = static_cast<double>(p[i].y);
            z[i] = static_cast<double>(p[i].z);
            extent = std::max({extent, fabsl(p[i].x), fabsl(p[i].y), fabsl(p[i].z)});
        }
        // The rounding of a double distance stays below 1e-15 times the extent.
        margin = static_cast<double>(1e-10L * extent);
    }
};

struct TScreenPlane {
    const TScreen* s;
    double ax, ay, az, nx = 0, ny = 0, nz = 0;
    TScreenPlane(const TScreen* screen, TVec3 A)
        : s(screen), ax(static_cast<double>(A.x)), ay(static_cast<double>(A.y)),
          az(static_cast<double>(A.z)) {}
    void SetNormal(TVec3 N) {
        nx = static_cast<double>(N.x);
        ny = static_cast<double>(N.y);
        nz = static_cast<double>(N.z);
    }
    bool FarBelow(int32_t i) const {
        return s && nx * (s->x[i] - ax) + ny * (s->y[i] - ay) + nz * (s->z[i] - az) < -s->margin;
    }
};

int32_t GatherCoplanar(const TVec3* pts, int32_t n, int16_t* work, const TScreen* screen = nullptr) {
    const int32_t a = work[0], b = work[1];
    const TVec3 A = pts[a];
    const TVec3 e = pts[b] - A;
    TScreenPlane quick(screen, A);
    int32_t c = -1;
    TVec3 N;
    for (int32_t i = 0; i < n && c < 0; ++i) {
        if (i == a || i == b) continue;
        TVec3 foot;
        Real t;
        if (!Vec3ProjectOnLine(pts[i], A, pts[b], foot, t) || !(Vec3TaxicabDistance(pts[i], foot) > EpsFine))
            continue;
        N = Vec3Cross(e, pts[i] - A);
        if (Vec3Normalize(N)) c = i;
    }
    if (c < 0) return -1;
    quick.SetNormal(N);

    for (int32_t i = 0; i < n; ++i) {
        if (i == a || i == b || i == c || quick.FarBelow(i)) continue;
        if (Vec3Dot(N, pts[i] - A) >= EpsFine) {
            TVec3 next = Vec3Cross(e, pts[i] - A);
            if (!Vec3Normalize(next)) continue;
            c = i;
            N = next;
            quick.SetNormal(N);
        }
    }

    int32_t count = 2;
    for (int32_t rotation = 0;; ++rotation) {
        Real best = 0;
        int32_t next = -1;
        count = 2;
        for (int32_t i = 0; i < n; ++i) {
            if (i == a || i == b || quick.FarBelow(i)) continue;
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
        if (next < 0) break;
        if (rotation >= MaxWrapRotations) return WrapUnsettled;
        c = next;
        N = Vec3Cross(e, pts[c] - A);
        Vec3Normalize(N);
        quick.SetNormal(N);
    }
    return count;
}

// Sends every point to the lowest index within EpsFine (taxicab) of it, so
// that the wrapping and the ordering never meet two copies of one corner.
// Writes the distinct points to uniq and their input indices to orig.
void MergeCoincident(const TVec3* pts, int32_t n, std::vector<TVec3>& uniq, std::vector<int16_t>& orig) {
    std::vector<int32_t> byX(n), rank(n);
    for (int32_t i = 0; i < n; ++i)
        byX[i] = i;
    std::stable_sort(byX.begin(), byX.end(), [pts](int32_t i, int32_t j) { return pts[i].x < pts[j].x; });
    for (int32_t r = 0; r < n; ++r)
        rank[byX[r]] = r;
    std::vector<uint8_t> merged(n, 0);
    for (int32_t i = 0; i < n; ++i) {
        if (merged[i]) continue;
        uniq.push_back(pts[i]);
        orig.push_back(static_cast<int16_t>(i));
        for (int32_t dir = -1; dir <= 1; dir += 2) {
            for (int32_t r = rank[i] + dir; r >= 0 && r < n; r += dir) {
                int32_t j = byX[r];
                if (!(fabsl(pts[j].x - pts[i].x) <= EpsFine)) break;
                if (j > i && !merged[j] && Vec3TaxicabDistance(pts[i], pts[j]) <= EpsFine) merged[j] = 1;
            }
        }
    }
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
    int32_t count = GatherCoplanar(pts, n, work);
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

bool ConvexHullFaces(const TVec3* pts, int16_t n, THullFaceList& faces) {
    faces.Clear();
    if (pts == nullptr || n < 3) return false;
    for (int16_t i = 0; i < n; ++i)
        if (!Finite(pts[i])) return false;

    std::vector<TVec3> P;
    std::vector<int16_t> orig;
    MergeCoincident(pts, n, P, orig);
    const int32_t u = static_cast<int32_t>(P.size());
    if (u < 3) return false;
    const int16_t un = static_cast<int16_t>(u);

    int16_t s = -1;
    TVec3 dir;
    for (int attempt = 0; attempt < 1000 && s < 0; ++attempt) {
        dir.z = 1 - 2 * RandomReal(0, 1);
        dir.y = 1 - 2 * RandomReal(0, 1);
        dir.x = 1 - 2 * RandomReal(0, 1);
        if (Vec3Normalize(dir)) s = HullExtremePoint(P.data(), un, dir);
    }
    if (s < 0) return false;
    int16_t t = HullFirstEdge(P.data(), un, s, dir);
    if (t < 0) return false;

    struct TEdge {
        int16_t a, b;
    };
    std::vector<TEdge> todo{{s, t}};
    THullEdgeSet finished;
    finished.Reserve(static_cast<size_t>(6 * u + 16));
    std::vector<int16_t> work(u), ord(u + 1);
    std::vector<uint8_t> used(u);
    std::vector<TVec3> facePts(u + 1);
    const TScreen screen(P);
    // Euler's formula allows at most 2u - 4 faces; more means the input
    // defeated the tolerances and the result would be nonsense.
    const int32_t maxFaces = 2 * u;

    while (!todo.empty()) {
        TEdge edge = todo.back();
        todo.pop_back();
        if (HullEdgeDone(finished, edge.a, edge.b)) continue;
        work[0] = edge.a;
        work[1] = edge.b;
        int32_t m = GatherCoplanar(P.data(), u, work.data(), &screen);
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
        for (int32_t i = 0; i < k; ++i) {
            int16_t p = ord[i], q = ord[i + 1];
            finished.Insert(p, q);
            if (!HullEdgeDone(finished, q, p)) todo.push_back({q, p});
            faces.vertices.push_back(orig[p]);
        }
        faces.start.push_back(static_cast<int32_t>(faces.vertices.size()));
    }
    if (faces.Count() < 1) return false;

    // Newest first, as the solid window walks them.
    THullFaceList reversed;
    reversed.vertices.reserve(faces.vertices.size());
    for (int32_t f = faces.Count() - 1; f >= 0; --f) {
        reversed.vertices.insert(reversed.vertices.end(), faces.Face(f), faces.Face(f) + faces.Size(f));
        reversed.start.push_back(static_cast<int32_t>(reversed.vertices.size()));
    }
    faces = std::move(reversed);
    return true;
}

std::unique_ptr<TFaceRec[]> ConvexHull3D(const TVec3* pts, int16_t n, int16_t& faceCount, int16_t* unstored) {
    faceCount = 0;
    if (unstored) *unstored = 0;
    THullFaceList faces;
    if (!ConvexHullFaces(pts, n, faces)) return nullptr;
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

void ConvexHullVolume(const TVec3* pts, int16_t n, Real& volume) {
    volume = 0;
    THullFaceList faces;
    if (!ConvexHullFaces(pts, n, faces)) return;
    TVec3 g;
    for (int16_t i = 0; i < n; ++i)
        g = g + pts[i];
    g = (1 / static_cast<Real>(n)) * g;
    std::vector<TVec3> face;
    for (int32_t f = 0; f < faces.Count(); ++f) {
        int32_t k = faces.Size(f);
        face.resize(k + 1);
        for (int32_t i = 0; i < k; ++i)
            face[i] = pts[faces.Face(f)[i]];
        volume += Vec3PyramidVolume(g, face.data(), k);
    }
}

} // namespace kv
