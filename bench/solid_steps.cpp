// The replay of polyhedron and point steps, as every animation frame and drag runs
// it: a figure of a box, prisms, a pyramid, an antiprism, a vertex-type solid, a
// regular polygon face, a polar tiling of 12 by 20 and derived points; and a figure of
// library solids (the largest ones and a mirrored snub) with a pyramid of cubes.

#include <benchmark/benchmark.h>

#include <vector>

#include "SolidBenchScene.h"

using namespace kv;
using kvbench::BenchTexts;

namespace {

// The polyhedra and derived points of the figure.
void AddSolidSteps(kvbench::TSolidBenchScene& s) {
    std::vector<TStep>& steps = s.steps;
    steps.push_back(BenchTexts(TStep(301), "2", "1", "1.5"));
    steps.push_back(BenchTexts(TStep(303, {24}), "1", "2"));
    steps.push_back(BenchTexts(TStep(304, {12}), "1", "2"));
    steps.push_back(BenchTexts(TStep(306, {16}), "1", "1"));
    TStep vertex(305, {3, 4, 4, 4}, {0.816496580927726032732428024901963797322L});
    vertex.refs[10] = 7;
    steps.push_back(BenchTexts(vertex, "1"));
    steps.push_back(BenchTexts(TStep(308, {9}), "1.5"));
    steps.push_back(BenchTexts(TStep(309, {1, 12, 20, 0, 1, 222}), "2"));
    steps.push_back(TStep(402, {0, 1, 6}));
    steps.push_back(BenchTexts(TStep(442, {0, 1, 2, 0}), "2", "", "ABC"));
    s.Build();
}

void BM_ReplaySolidSteps(benchmark::State& state) {
    kvbench::TSolidBenchScene s;
    AddSolidSteps(s);
    TReplayer replayer(*s.model.figure, s.table, s.env);
    for (auto _ : state)
        benchmark::DoNotOptimize(replayer.Replay(s.steps));
    state.counters["points"] = s.model.figure->LastPoint() + 1;
    state.counters["faces"] = s.model.figure->LastFace() + 1;
}
BENCHMARK(BM_ReplaySolidSteps);

// Library solids 5, 13 (mirrored), 15, 19, 92, 114 and a pyramid of 6 layers of cubes.
void BM_ReplayLibrarySolids(benchmark::State& state) {
    kvbench::TSolidBenchScene s;
    for (int16_t type : {321, 330, 332, 336, 571, 339}) {
        TStep step(type);
        step.variant = type == 330;
        s.steps.push_back(BenchTexts(step, "1.5"));
    }
    s.steps.push_back(BenchTexts(TStep(371, {6, 7 * 36 + 1, 5 * 36 + 1}), "1"));
    s.Build();
    TReplayer replayer(*s.model.figure, s.table, s.env);
    for (auto _ : state)
        benchmark::DoNotOptimize(replayer.Replay(s.steps));
    state.counters["points"] = s.model.figure->LastPoint() + 1;
    state.counters["faces"] = s.model.figure->LastFace() + 1;
}
BENCHMARK(BM_ReplayLibrarySolids);

} // namespace
