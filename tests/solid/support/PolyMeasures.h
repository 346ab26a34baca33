#pragma once
// Measures of the solids a step made, taken from the figure's own faces: the volume
// by the divergence theorem (so it is positive only when every face runs
// counter-clockwise seen from outside), the surface area, the Euler counts, the
// regularity of a face, and the same volume and area from qhull's qconvex on the
// solid's vertices.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/model/FigureModel.h"
#include "kernel/Vec3.h"

namespace kvtest {

// The vertices of face f as positions.
inline std::vector<kv::TVec3> FacePoints(const kv::TFigureModel& m, int f) {
    std::vector<kv::TVec3> p;
    for (int k = 0; k < m.faces[f].count; ++k)
        p.push_back(m.points3[m.faces[f].vertices[k]]);
    return p;
}

// Six times the signed volume swept from the origin, summed over faces first..last.
inline long double SolidVolume(const kv::TFigureModel& m, int first, int last) {
    long double six = 0;
    for (int f = first; f <= last; ++f) {
        const auto p = FacePoints(m, f);
        for (size_t k = 1; k + 1 < p.size(); ++k)
            six += kv::Vec3Triple(p[0], p[k], p[k + 1]);
    }
    return six / 6;
}

inline long double SolidArea(const kv::TFigureModel& m, int first, int last) {
    long double area = 0;
    for (int f = first; f <= last; ++f) {
        const auto p = FacePoints(m, f);
        kv::TVec3 twice{};
        for (size_t k = 1; k + 1 < p.size(); ++k)
            twice = twice + kv::Vec3Cross(p[k] - p[0], p[k + 1] - p[0]);
        area += std::sqrt(kv::Vec3Dot(twice, twice)) / 2;
    }
    return area;
}

// The distinct edges of faces first..last.
inline int SolidEdgeCount(const kv::TFigureModel& m, int first, int last) {
    std::set<std::pair<int, int>> edges;
    for (int f = first; f <= last; ++f) {
        const kv::TFaceRec& face = m.faces[f];
        for (int k = 0; k < face.count; ++k) {
            const int a = face.vertices[k], b = face.vertices[k + 1];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return static_cast<int>(edges.size());
}

// Every vertex of face f within tol of its plane, every side of length `side`, every
// vertex at one distance from the centroid: a planar regular polygon.
inline bool FaceIsRegular(const kv::TFigureModel& m, int f, long double side, long double tol = 1e-12L) {
    const auto p = FacePoints(m, f);
    const size_t n = p.size();
    if (n < 3) return false;
    kv::TVec3 c{};
    for (auto q : p)
        c = c + q;
    c = (1.0L / n) * c;
    kv::TVec3 normal = kv::Vec3Cross(p[1] - p[0], p[2] - p[1]);
    if (!kv::Vec3Normalize(normal)) return false;
    const long double r = kv::Vec3Distance(p[0], c);
    for (size_t k = 0; k < n; ++k) {
        if (std::fabs(kv::Vec3Dot(p[k] - p[0], normal)) > tol) return false;
        if (std::fabs(kv::Vec3Distance(p[k], p[(k + 1) % n]) - side) > tol) return false;
        if (std::fabs(kv::Vec3Distance(p[k], c) - r) > tol) return false;
    }
    return true;
}

inline bool QConvexAvailable() {
    return std::system("command -v qconvex >/dev/null 2>&1") == 0;
}

// qconvex FS on the points: the hull's area and volume; false when it did not run.
inline bool QConvexAreaVolume(const std::vector<kv::TVec3>& p, long double& area, long double& volume) {
    char name[] = "/tmp/korvane_solidXXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "w");
    std::fprintf(out, "3\n%zu\n", p.size());
    for (const auto& q : p)
        std::fprintf(out, "%.21Lg %.21Lg %.21Lg\n", q.x, q.y, q.z);
    std::fclose(out);
    const std::string cmd = std::string("qconvex FS < ") + name;
    FILE* in = popen(cmd.c_str(), "r");
    bool ok = false;
    if (in) {
        int zero = 0, two = 0;
        double a = 0, v = 0;
        ok = std::fscanf(in, "%d %d %lf %lf", &zero, &two, &a, &v) == 4;
        area = a;
        volume = v;
        ok = pclose(in) == 0 && ok;
    }
    std::remove(name);
    return ok;
}

// qconvex Fv FS on the points: the number of facets after qhull's merging of coplanar
// facets, the hull's area and volume; false when it did not run.
inline bool QConvexFacetsAreaVolume(const std::vector<kv::TVec3>& p, int& facets, long double& area,
                                    long double& volume) {
    char name[] = "/tmp/korvane_hullXXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "w");
    std::fprintf(out, "3\n%zu\n", p.size());
    for (const auto& q : p)
        std::fprintf(out, "%.21Lg %.21Lg %.21Lg\n", q.x, q.y, q.z);
    std::fclose(out);
    const std::string cmd = std::string("qconvex Fv FS < ") + name;
    FILE* in = popen(cmd.c_str(), "r");
    bool ok = false;
    if (in) {
        ok = std::fscanf(in, "%d", &facets) == 1;
        // Each facet's line: its vertex count and vertices.
        for (int f = 0; ok && f < facets; ++f) {
            int n = 0, v = 0;
            ok = std::fscanf(in, "%d", &n) == 1;
            for (int k = 0; ok && k < n; ++k)
                ok = std::fscanf(in, "%d", &v) == 1;
        }
        int zero = 0, two = 0;
        double a = 0, v = 0;
        ok = ok && std::fscanf(in, "%d %d %lf %lf", &zero, &two, &a, &v) == 4;
        area = a;
        volume = v;
        ok = pclose(in) == 0 && ok;
    }
    std::remove(name);
    return ok;
}

// Points first..last as positions.
inline std::vector<kv::TVec3> PointRange(const kv::TFigureModel& m, int first, int last) {
    std::vector<kv::TVec3> p;
    for (int i = first; i <= last; ++i)
        p.push_back(m.points3[i]);
    return p;
}

} // namespace kvtest
