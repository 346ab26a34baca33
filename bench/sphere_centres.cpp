// The replay of the sphere's triangle-centre and tangent-circle steps, as every drag
// step of a figure built on them runs it: triangles of free points about the sphere,
// each with its circumcentre, orthocentre, circumscribed, inscribed and escribed
// circles, and the three circles about its vertices with their Soddy circles.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/sphere/support/SphereCentresRig.h"
#include "engine/model/Lookups.h"

using namespace kv;

namespace {

// n triangles of different shapes with seven steps each (and three side lines).
void BuildSphereFigure(kvtest::TSphereCentresRig& rig, int n) {
    for (int i = 0; i < n; ++i) {
        const Real t = 0.37L * i, s = 0.05L * (i % 7);
        const int16_t a = rig.FreePoint(TVec3(cosl(t), sinl(t), 0.2L + s));
        const int16_t b = rig.FreePoint(TVec3(cosl(t + 0.5L), sinl(t + 0.5L), -0.1L));
        const int16_t c = rig.FreePoint(TVec3(cosl(t + 0.2L), sinl(t + 0.2L), 0.8L - s));
        const int16_t ab = rig.SegmentStep(a, b), bc = rig.SegmentStep(b, c), ca = rig.SegmentStep(c, a);
        for (int16_t type : {124, 128, 131})
            rig.Command(TStep(type, {a, b, c}));
        for (int16_t type : {132, 134})
            rig.Command(TStep(type, {a, b, c, ab, bc, ca}));
        rig.Command(TStep(133, {a, b, c, 1}));
    }
}

} // namespace

static void BM_ReplaySphereCentres(benchmark::State& state) {
    kvtest::TSphereCentresRig rig;
    BuildSphereFigure(rig, static_cast<int>(state.range(0)));
    rig.Replay();
    for (auto _ : state) {
        rig.Replay();
        benchmark::DoNotOptimize(rig.Fig().LastPoint());
    }
    state.SetItemsProcessed(state.iterations() * rig.history.Count());
    state.counters["points"] = rig.Fig().LastPoint() + 1;
    state.counters["circles"] = rig.Fig().LastCircle() + 1;
}
BENCHMARK(BM_ReplaySphereCentres)->Arg(100)->Unit(benchmark::kMicrosecond);
