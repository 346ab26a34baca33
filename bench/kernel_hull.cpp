// Hull of a full point table (7878 points) on the unit sphere, where every
// point is a vertex (about 15750 triangles), and in the unit ball, where few
// are. When Debian's qhull library is present the same points are also hulled
// by qhull in the same run (its default options, which merge coplanar facets
// as we do), and the ratio of the two times is reported, on seven clouds of
// 1000 to 7878 points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "kernel/Capacities.h"
#include "kernel/ConvexHull.h"

#ifdef KORVANE_HAVE_QHULL
extern "C" {
#include <libqhull_r/qhull_ra.h>
}
#endif

namespace {

std::vector<kv::TVec3> SpherePoints(int n) {
    std::mt19937 rng(1907);
    std::normal_distribution<double> gauss;
    std::vector<kv::TVec3> p;
    while (static_cast<int>(p.size()) < n) {
        kv::TVec3 q(gauss(rng), gauss(rng), gauss(rng));
        if (kv::Vec3Normalize(q)) p.push_back(q);
    }
    return p;
}

void BM_HullOfSpherePoints(benchmark::State& state) {
    auto p = SpherePoints(static_cast<int>(state.range(0)));
    kv::THullFaceList faces;
    std::mt19937 rng(5);
    auto random = [&rng] { return static_cast<int32_t>(rng() >> 1); };
    for (auto _ : state) {
        bool ok = kv::ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, random);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["faces"] = faces.Count();
}
BENCHMARK(BM_HullOfSpherePoints)->Arg(1000)->Arg(kv::MaxPoints)->Unit(benchmark::kMillisecond);

std::vector<kv::TVec3> BallPoints(int n) {
    std::mt19937 rng(1907);
    std::uniform_real_distribution<double> uni(-1, 1);
    std::vector<kv::TVec3> p;
    while (static_cast<int>(p.size()) < n) {
        kv::TVec3 q(uni(rng), uni(rng), uni(rng));
        if (kv::Vec3Dot(q, q) <= 1) p.push_back(q);
    }
    return p;
}

// The clouds the paired benchmark hulls: every point a vertex (sphere, flat
// ellipsoid, paraboloid), few vertices among many points (ball, Gaussian), and
// large faces of coplanar points (the cylinder's caps, the cube's surface grid,
// whose sides also hold rows of collinear points).
enum CloudKind { Sphere, Ball, FlatEllipsoid, Paraboloid, Cylinder, Gaussian, CubeGrid };

const char* CloudName(CloudKind kind) {
    static const char* const names[] = {"sphere",   "ball",     "flat ellipsoid", "paraboloid",
                                        "cylinder", "gaussian", "cube grid"};
    return names[kind];
}

std::vector<kv::TVec3> Cloud(CloudKind kind, int n) {
    std::mt19937 rng(1907);
    std::uniform_real_distribution<double> uni(-1, 1);
    std::normal_distribution<double> gauss;
    std::vector<kv::TVec3> p;
    switch (kind) {
    case Sphere:
        return SpherePoints(n);
    case Ball:
        return BallPoints(n);
    case FlatEllipsoid: // semi-axes 2, 1 and 0.05
        for (const kv::TVec3& q : SpherePoints(n))
            p.push_back(kv::TVec3(2 * q.x, q.y, 0.05L * q.z));
        return p;
    case Paraboloid: // z = x^2 + y^2 over the unit disc
        while (static_cast<int>(p.size()) < n) {
            const double x = uni(rng), y = uni(rng);
            if (x * x + y * y <= 1) p.push_back(kv::TVec3(x, y, x * x + y * y));
        }
        return p;
    case Cylinder: // radius 1, height 2; a fifth of the points on the caps
        while (static_cast<int>(p.size()) < n) {
            const double x = uni(rng), y = uni(rng), z = uni(rng);
            if (p.size() % 5 == 0) {
                if (x * x + y * y <= 1) p.push_back(kv::TVec3(x, y, z < 0 ? -1 : 1));
            } else if (const double r = std::sqrt(x * x + y * y); r > 0 && r <= 1) {
                p.push_back(kv::TVec3(x / r, y / r, z));
            }
        }
        return p;
    case Gaussian:
        while (static_cast<int>(p.size()) < n)
            p.push_back(kv::TVec3(gauss(rng), gauss(rng), gauss(rng)));
        return p;
    case CubeGrid: { // the largest surface grid of at most n points: 6 m^2 + 2
        int m = 1;
        while (6 * (m + 1) * (m + 1) + 2 <= n)
            ++m;
        for (int i = 0; i <= m; ++i)
            for (int j = 0; j <= m; ++j)
                for (int k = 0; k <= m; ++k)
                    if (i == 0 || i == m || j == 0 || j == m || k == 0 || k == m)
                        p.push_back(kv::TVec3(-1 + 2.0 * i / m, -1 + 2.0 * j / m, -1 + 2.0 * k / m));
        std::shuffle(p.begin(), p.end(), rng);
        return p;
    }
    }
    return p;
}

void BM_HullVolumeOfSpherePoints(benchmark::State& state) {
    auto p = SpherePoints(kv::MaxPoints);
    kv::Real volume = 0;
    std::mt19937 rng(5);
    auto random = [&rng] { return static_cast<int32_t>(rng() >> 1); };
    for (auto _ : state) {
        kv::ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume, random);
        benchmark::DoNotOptimize(volume);
    }
    state.counters["volume"] = static_cast<double>(volume);
}
BENCHMARK(BM_HullVolumeOfSpherePoints)->Unit(benchmark::kMillisecond);

#ifdef KORVANE_HAVE_QHULL
// qhull's facet count of the points (merged facets), -1 on failure.
int Qhull(std::vector<double>& coords) {
    qhT qhData;
    qhT* qh = &qhData;
    qh_zero(qh, stderr);
    char options[] = "qhull";
    int facets = -1;
    if (qh_new_qhull(qh, 3, static_cast<int>(coords.size() / 3), coords.data(), False, options, nullptr,
                     stderr) == 0) {
        facets = 0;
        for (facetT* f = qh->facet_list; f && f->next; f = f->next)
            ++facets;
    }
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
    return facets;
}

std::vector<double> Coordinates(const std::vector<kv::TVec3>& p) {
    std::vector<double> c;
    for (const kv::TVec3& q : p)
        c.insert(c.end(), {static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z)});
    return c;
}

void BM_QhullOfSpherePoints(benchmark::State& state) {
    auto coords = Coordinates(SpherePoints(static_cast<int>(state.range(0))));
    int facets = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(facets = Qhull(coords));
    state.counters["faces"] = facets;
}
BENCHMARK(BM_QhullOfSpherePoints)->Arg(1000)->Arg(kv::MaxPoints)->Unit(benchmark::kMillisecond);

// Both hulls of the same points, alternately within each iteration, so that
// the ratio (ours / qhull) is measured under the same machine load. The first
// argument picks the cloud (see Cloud), the second the point count (smaller
// counts show how the time grows).
void BM_HullVersusQhull(benchmark::State& state) {
    const CloudKind kind = static_cast<CloudKind>(state.range(0));
    auto p = Cloud(kind, static_cast<int>(state.range(1)));
    auto coords = Coordinates(p);
    std::mt19937 rng(5);
    auto random = [&rng] { return static_cast<int32_t>(rng() >> 1); };
    kv::THullFaceList faces;
    double ours = 0, theirs = 0;
    int theirFaces = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(
            kv::ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, random));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(theirFaces = Qhull(coords));
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.SetLabel(CloudName(kind));
    state.counters["points"] = static_cast<double>(p.size());
    state.counters["faces"] = faces.Count();
    state.counters["qhull_faces"] = theirFaces;
    state.counters["ours_ms"] = ours / runs;
    state.counters["qhull_ms"] = theirs / runs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_HullVersusQhull)
    ->ArgNames({"cloud", "n"})
    ->ArgsProduct({{Sphere, Ball, FlatEllipsoid, Paraboloid, Cylinder, Gaussian, CubeGrid},
                   {1000, 2000, 4000, kv::MaxPoints}})
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
