// Hull of a full point table (7878 points) on the unit sphere, where every
// point is a vertex (about 15750 triangles), and in the unit ball, where few
// are. When Debian's qhull library is present the same points are also hulled
// by qhull in the same run (its default options, which merge coplanar facets
// as we do), and the ratio of the two times is reported.
#include <benchmark/benchmark.h>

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
// the ratio (ours / qhull) is measured under the same machine load: the first
// argument 0 for points on the sphere, 1 for points in the ball, the second
// the point count (smaller counts show how the time grows).
void BM_HullVersusQhull(benchmark::State& state) {
    const int n = static_cast<int>(state.range(1));
    auto p = state.range(0) ? BallPoints(n) : SpherePoints(n);
    auto coords = Coordinates(p);
    std::mt19937 rng(5);
    auto random = [&rng] { return static_cast<int32_t>(rng() >> 1); };
    kv::THullFaceList faces;
    double ours = 0, theirs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(
            kv::ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces, random));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(Qhull(coords));
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["qhull_ms"] = theirs / runs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_HullVersusQhull)
    ->ArgNames({"ball", "n"})
    ->ArgsProduct({{0, 1}, {1000, 2000, 4000, kv::MaxPoints}})
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
