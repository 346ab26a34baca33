// The whole-figure replay, as every undo, drag step and animation frame runs it:
// a generated history of mixed basic steps (triangles, quadrilaterals, segments,
// lines, rays, circles, points on segments and circles with formula texts,
// movable points, circles of Apollonius, pen changes), and one of plain segments
// for the cost of a simple step; chains of circles in each plane model.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/engine/StepMix.h"

using namespace kv;

// 2000 mixed steps; one replay per iteration.
static void BM_ReplayMixedHistory(benchmark::State& state) {
    kvtest::TEngineRig rig(5);
    kvtest::TStepMix mix(rig, 5);
    mix.Add(static_cast<int>(state.range(0)));
    rig.Replay();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Replay());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["points"] = rig.model.LastPoint() + 1;
}
BENCHMARK(BM_ReplayMixedHistory)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A triangle and then segments: the replay's cost per simple step.
static void BM_ReplaySegments(benchmark::State& state) {
    kvtest::TEngineRig rig(6);
    rig.Command(kvtest::TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5"));
    for (int i = 1; i < state.range(0); ++i)
        rig.Command(TStep(111, {static_cast<int16_t>(i % 3), static_cast<int16_t>((i + 1) % 3), 0, 0, -1}));
    rig.Replay();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Replay());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplaySegments)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The listing replay of the mixed history: every step renders its description.
static void BM_ReplayMixedListing(benchmark::State& state) {
    struct TSink : TListingSink {
        void Line(std::string_view line) override { chars += line.size(); }
        size_t chars = 0;
    } sink;
    kvtest::TEngineRig rig(5);
    kvtest::TStepMix mix(rig, 5);
    mix.Add(static_cast<int>(state.range(0)));
    rig.Replay({&sink});
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Replay({&sink}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplayMixedListing)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Chains of circles in the Euclidean plane (0), the disk (1) and the half-plane (2):
// open chains, rings and rings of congruent circles; one replay per iteration.
static void BM_ReplayCircleChain(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    kvtest::TEngineRig rig(7, TFigureCapacities::Plane(model > 0));
    if (model == 2) rig.model.hypModel = THypModel::HalfPlane;
    for (int i = 0; i < 30; ++i) {
        const int16_t kind = static_cast<int16_t>(i % 3), n = kind == 0 ? 12 : 8;
        TStep step(169, {n, kind, static_cast<int16_t>(3 * n + (kind > 0 ? 1 : 0)),
                         static_cast<int16_t>(n + 1), 0, 0, 0});
        step.SetTexts(kind == 0 ? "0.8" : "0.5", kind == 0 ? "0.3" : "", "");
        if (rig.Command(step) != 0) {
            state.SkipWithError("a chain was refused");
            return;
        }
    }
    rig.Replay();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Replay());
    state.SetItemsProcessed(state.iterations() * 30);
    state.counters["points"] = rig.model.LastPoint() + 1;
}
BENCHMARK(BM_ReplayCircleChain)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
