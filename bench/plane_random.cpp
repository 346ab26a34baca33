// A replay of the random figures and the figures of given measures: a figure of random
// triangles and quadrilaterals, a 120-gon, regular and star polygons, a 20 x 20 grid,
// circles by radius, arcs, vector sums and random points, drawn once and then rebuilt
// per iteration as a replay rebuilds it (tables cleared, first-execution flag off).
// The replay must allocate nothing; the counter reports what it saw.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/ExprEngine.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneHooks.h"

using namespace kv;

namespace {

TExecutor Find(int16_t type) {
    for (auto rows : {RandomFigureRows(), GivenMeasureRows()})
        for (const TExecutorRow& row : rows)
            if (row.type == type) return row.executor;
    return nullptr;
}

struct TFigure {
    TFigureModel model{TFigureCapacities::Plane()};
    TPlaneHooks hooks;
    TRandom random{17};
    TExprEngine evaluator{2};
    TExecEnvironment env{evaluator, random, hooks, hooks};
    std::vector<TStep> steps;

    TFigure() {
        hooks.SetViewBox({{0, 0}, 5, 5});
        auto add = [&](TStep step, const char* t1 = "", const char* t2 = "", const char* t3 = "") {
            step.SetTexts(t1, t2, t3);
            steps.push_back(step);
        };
        for (int i = 0; i < 10; ++i) {
            add(TStep(60));
            add(TStep(59));
            add(TStep(72));
            add(TStep(54));
        }
        add(TStep(62, {120}));
        TStep star(55, {9, 4});
        star.variant = 1;
        add(star, "1");
        add(TStep(55, {40, -1}), "0.5");
        TStep grid(66, {20, 20});
        grid.variant = 1;
        add(grid, "5", "4", "15");
        for (int16_t i = 0; i < 30; ++i) {
            add(TStep(92, {i, static_cast<int16_t>(100 * i)}), "1.5");
            add(TStep(94, {i, static_cast<int16_t>(i + 1)}), "40");
            add(TStep(208, {2, i, static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 2),
                            static_cast<int16_t>(i + 3), static_cast<int16_t>(i + 4)}),
                "AB CD");
            add(TStep(81, {0, 1, 0}));
        }
    }
    // One pass over the steps; false when a step failed.
    bool Run(bool first) {
        model.ResetObjectTables();
        bool ok = true;
        for (TStep& step : steps) {
            TExecContext ctx{model, step, first, env};
            ok = Find(step.type)(ctx, nullptr) == 0 && ok;
        }
        return ok;
    }
};

} // namespace

static void BM_ReplayRandomAndMeasuredFigures(benchmark::State& state) {
    TFigure figure;
    if (!figure.Run(true)) state.SkipWithError("a step failed");
    figure.Run(false); // warm-up
    kvtest::StartCountingAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(figure.Run(false));
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["points"] = figure.model.LastPoint() + 1;
    state.counters["segments"] = figure.model.LastSegment() + 1;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ReplayRandomAndMeasuredFigures)->Unit(benchmark::kMicrosecond);
