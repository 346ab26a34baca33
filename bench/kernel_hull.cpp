// Hull of a full point table (7878 points) on the unit sphere: every point is
// a vertex, so the wrapping finds about 15750 triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernel/Capacities.h"
#include "kernel/ConvexHull.h"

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
    for (auto _ : state) {
        bool ok = kv::ConvexHullFaces(p.data(), static_cast<int16_t>(p.size()), faces);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["faces"] = faces.Count();
}
BENCHMARK(BM_HullOfSpherePoints)->Arg(1000)->Arg(kv::MaxPoints)->Unit(benchmark::kMillisecond);

void BM_HullVolumeOfSpherePoints(benchmark::State& state) {
    auto p = SpherePoints(kv::MaxPoints);
    kv::Real volume = 0;
    for (auto _ : state) {
        kv::ConvexHullVolume(p.data(), static_cast<int16_t>(p.size()), volume);
        benchmark::DoNotOptimize(volume);
    }
    state.counters["volume"] = static_cast<double>(volume);
}
BENCHMARK(BM_HullVolumeOfSpherePoints)->Unit(benchmark::kMillisecond);

} // namespace
