// Hot space routines: every spherical step rotates its points to the pole and
// back, and every 3-D hit test and measurement takes angles.
#include <benchmark/benchmark.h>

#include <cmath>

#include "kernel/RegularPolygon.h"
#include "kernel/Sphere.h"

using namespace kv;

static void BM_SphRotateFromPoleAndBack(benchmark::State& state) {
    TVec3 a(0.3L, -0.5L, 0.8L), p(-0.2L, 0.9L, 0.1L);
    Vec3Normalize(a);
    Vec3Normalize(p);
    for (auto _ : state) {
        SphRotateFromPole(a, p, true);
        SphRotateFromPole(a, p, false);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_SphRotateFromPoleAndBack);

static void BM_Vec3Angle(benchmark::State& state) {
    TVec3 p(1, 2, 3), v(0.5L, -1, 2), q(-2, 0.25L, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(Vec3Angle(p, v, q));
    }
}
BENCHMARK(BM_Vec3Angle);

static void BM_SphCircleChain12(benchmark::State& state) {
    const Real r[3] = {0.5L, 0.3L, acosl(cosl(0.8L) / cosl(0.3L))};
    TVec3 pts[37] = {TVec3(0, 0, 1), TVec3(0.6L, 0.8L, 0)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(SphCircleChain(pts, r, 12, true));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SphCircleChain12);
