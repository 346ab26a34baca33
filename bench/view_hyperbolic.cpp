// One replay's worth of the hyperbolic kernel's hot pattern: every point of a
// full table (7878) moved to the centre of the disk and back with one centre,
// and its distance from that centre, in each model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kernel/Capacities.h"
#include "view/Hyperbolic.h"

using namespace kv;

namespace {

std::vector<TVec2> Table(THypModel model) {
    std::vector<TVec2> pts(MaxPoints);
    for (int i = 0; i < MaxPoints; ++i) {
        // A spiral filling the disk up to radius 0.95.
        Real r = 0.95L * (i + 1) / MaxPoints, a = 0.37L * i;
        pts[i] = TVec2(r * std::cos(a), r * std::sin(a));
        if (model == THypModel::HalfPlane) DiskToHalfPlane(pts[i]);
    }
    return pts;
}

void BM_ReplayMotionsAndDistances(benchmark::State& state) {
    const THypModel model = state.range(0) ? THypModel::HalfPlane : THypModel::Disk;
    std::vector<TVec2> pts = Table(model);
    TVec2 centre(0.3L, -0.2L);
    if (model == THypModel::HalfPlane) DiskToHalfPlane(centre);
    for (auto _ : state) {
        Real sum = 0;
        for (TVec2& p : pts) {
            TVec2 q = p;
            MoveToOrigin(model, centre, q);
            MoveFromOrigin(model, centre, q);
            sum += HypDistance(model, centre, q);
            p = q;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * MaxPoints);
}
BENCHMARK(BM_ReplayMotionsAndDistances)->Arg(0)->Arg(1)->ArgName("halfplane")->Unit(benchmark::kMicrosecond);

} // namespace
