// What a drag replays at every mouse move in a spherical figure of whole figures: the
// (2,3,5) tessellation (62 points, 15 mirrors), a history of unit figures with a ring
// of six circles and an open chain of fifty, and regular polygons on the sides of a
// regular 12-gon. The first executions are made once; each run empties the tables and
// replays the steps.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "kernel/Random.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/exec/SphereRows.h"
#include "sphere/model/SphereModel.h"

using namespace kv;

namespace {

struct TSphereFigureBench {
    TSphereModel model;
    TFigureModel& m = *model.figure;
    TExprEngine evaluator{3};
    TRandom random{5};
    TSphereHooks hooks{model};
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TExecutorTable table{EngineCommonRows(), SphereKindExecutorRows()};
    std::vector<TStep> steps;

    // The first execution; a step that fails there is not timed.
    bool First(TStep step) {
        TExecContext ctx{m, step, true, env};
        if (table.Execute(step.type, ctx, nullptr) != 0) return false;
        steps.push_back(step);
        return true;
    }
    void Replay() {
        m.ResetObjectTables();
        for (TStep& s : steps) {
            TExecContext ctx{m, s, false, env};
            benchmark::DoNotOptimize(table.Execute(s.type, ctx, nullptr));
        }
    }
};

// A unit figure's step with its texts and the style of references 3..5.
TStep SphereBenchStep(int16_t type, std::initializer_list<int16_t> refs, const char* text1 = "",
                      const char* text2 = "") {
    TStep s(type, refs);
    s.SetTexts(text1, text2, "");
    s.SetStyle(3, TPenAttr{0, 1, 0});
    return s;
}

void BM_SphereReplayTessellation235(benchmark::State& state) {
    TSphereFigureBench b;
    TStep tiling(31, {3, 2, 3, 5});
    tiling.SetTexts("(2,3,5)", "", "");
    if (!b.First(tiling)) {
        state.SkipWithError("the tessellation was not made");
        return;
    }
    for (auto _ : state)
        b.Replay();
    state.counters["points"] = static_cast<double>(b.m.LastPoint() + 1);
}
BENCHMARK(BM_SphereReplayTessellation235)->Unit(benchmark::kMicrosecond);

void BM_SphereReplayUnitFiguresAndChains(benchmark::State& state) {
    TSphereFigureBench b;
    b.First(SphereBenchStep(55, {12, 2}, "", "160"));
    b.First(SphereBenchStep(62, {40}));
    b.First(SphereBenchStep(60, {}));
    b.First(SphereBenchStep(64, {}, "1.1"));
    TStep ring(169, {6, 1, 19, 7});
    ring.SetTexts("0.4", "", "");
    b.First(ring);
    TStep chain(169, {50, 0, 150, 51});
    chain.SetTexts("0.3", "0.02", "");
    b.First(chain);
    for (auto _ : state)
        b.Replay();
    state.counters["points"] = static_cast<double>(b.m.LastPoint() + 1);
}
BENCHMARK(BM_SphereReplayUnitFiguresAndChains)->Unit(benchmark::kMicrosecond);

// Regular polygons of 3 to 8 sides on the sides of a regular 12-gon, either way round,
// every sixth one taking the vertices it finds in place.
void BM_SphereReplayPolygonsOnSides(benchmark::State& state) {
    TSphereFigureBench b;
    if (!b.First(SphereBenchStep(55, {12, 2}, "", "160"))) {
        state.SkipWithError("the 12-gon was not made");
        return;
    }
    for (int i = 0; i < 120; ++i) {
        const auto a = static_cast<int16_t>(i % 12), next = static_cast<int16_t>((i + 1) % 12);
        const bool reversed = i / 12 % 2 != 0;
        TStep polygon(149, {static_cast<int16_t>(3 + i % 6), reversed ? next : a, reversed ? a : next, -1});
        polygon.SetStyle(4, TPenAttr{0, 1, 0});
        polygon.refs[39] = i % 6 == 5 ? int16_t{-1} : int16_t{1};
        b.First(polygon);
    }
    for (auto _ : state)
        b.Replay();
    state.counters["points"] = static_cast<double>(b.m.LastPoint() + 1);
}
BENCHMARK(BM_SphereReplayPolygonsOnSides)->Unit(benchmark::kMicrosecond);

} // namespace
