// The replay of triangle-centre and tangent-circle steps, as every drag step of a
// figure built on them runs it: triangles from typed sides, then on each their
// circumcentre, incentre, orthocentre, Fermat and Brocard points, circumcircle,
// centroid and the circles about the vertices with their Soddy circles.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/engine/StepMix.h"
#include "plane/PlaneKinds.h"

using namespace kv;

namespace {

// The engine's rig with the plane window's executors laid over its table.
struct TCentresRig : kvtest::TEngineRig {
    TCentresRig() : TEngineRig(3) {
        table.Overlay(PlaneExecutorRows());
        hooks.SetViewBox({TVec2(0, 0), 20, 20});
    }
};

// n triangles of different shapes with nine steps each.
void BuildFigure(TCentresRig& rig, int n) {
    for (int i = 0; i < n; ++i) {
        const std::string side = std::to_string(6 + 0.03 * i);
        rig.Command(kvtest::TextStep(53, {-1, -1, -1, 0, 0, -1}, side.c_str(), "9", "13"));
        const int16_t c = rig.model.LastPoint(), b = static_cast<int16_t>(c - 1),
                      a = static_cast<int16_t>(c - 2);
        for (int16_t type : {124, 107, 128, 125, 126})
            rig.Command(TStep(type, {a, b, c}));
        rig.Command(TStep(131, {a, b, c, 0, 0, 0}));
        std::string labels;
        for (int16_t p : {a, b, c})
            rig.model.LabelOf(p, labels);
        rig.Command(kvtest::TextStep(108, {0}, "", labels.c_str()));
        rig.Command(TStep(133, {a, b, c, 1, 0, 0}));
    }
}

} // namespace

static void BM_ReplayTriangleCentres(benchmark::State& state) {
    TCentresRig rig;
    BuildFigure(rig, static_cast<int>(state.range(0)));
    rig.Replay();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Replay());
    state.SetItemsProcessed(state.iterations() * rig.history.Count());
    state.counters["points"] = rig.model.LastPoint() + 1;
    state.counters["circles"] = rig.model.LastCircle() + 1;
}
BENCHMARK(BM_ReplayTriangleCentres)->Arg(100)->Unit(benchmark::kMicrosecond);
