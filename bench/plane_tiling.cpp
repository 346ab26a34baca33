// The hyperbolic tiling step: its replay over a (7, 3, 2) tiling of eight generations
// (about 2000 points and 900 lines, restored from the tables as a replay restores
// them; it must allocate nothing, the counter reports what it saw), the build on its
// first execution for 4 to 9 generations (the rows 5..9 give the growth of the build
// time with the number of points: 9 generations are 2927 points and 1302 lines), and
// the refusal of 10 generations, whose lines do not fit the table.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/ExprEngine.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneHooks.h"

using namespace kv;

namespace {

TExecutor TilingExecutor() {
    for (const TExecutorRow& row : TilingPatchRows())
        if (row.type == 30) return row.executor;
    return nullptr;
}

struct TTiling {
    TFigureModel model{TFigureCapacities::Plane(true)};
    TPlaneHooks hooks;
    TExprEngine evaluator{2};
    TRandom random;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TStep step{30, {7, 3, 2, 0}};
    int16_t generations;

    explicit TTiling(int16_t count) : generations(count) {
        model.samePointTolerance = static_cast<Real>(1e-8);
    }
    int16_t Run(bool first) {
        model.ResetObjectTables();
        // The first execution keeps the last point index where the count was.
        if (first) step.refs[3] = generations;
        TExecContext ctx{model, step, first, env};
        return TilingExecutor()(ctx, nullptr);
    }
};

} // namespace

static void BM_ReplayHyperbolicTiling(benchmark::State& state) {
    TTiling tiling(8);
    if (tiling.Run(true) != 0) state.SkipWithError("the tiling failed");
    tiling.Run(false); // warm-up
    kvtest::StartCountingAllocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(tiling.Run(false));
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["points"] = tiling.model.LastPoint() + 1;
    state.counters["lines"] = tiling.model.LastSegment() + 1;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ReplayHyperbolicTiling)->Unit(benchmark::kMicrosecond);

static void BM_BuildHyperbolicTiling(benchmark::State& state) {
    TTiling tiling(static_cast<int16_t>(state.range(0)));
    for (auto _ : state)
        if (tiling.Run(true) != 0) state.SkipWithError("the tiling failed");
    state.counters["points"] = tiling.model.LastPoint() + 1;
    state.counters["lines"] = tiling.model.LastSegment() + 1;
}
BENCHMARK(BM_BuildHyperbolicTiling)->Arg(4)->DenseRange(5, 9)->Unit(benchmark::kMillisecond);

static void BM_RefuseHyperbolicTiling(benchmark::State& state) {
    TTiling tiling(10);
    for (auto _ : state)
        if (tiling.Run(true) != CodeNoRoom) state.SkipWithError("the tiling was not refused");
    state.counters["points"] = tiling.model.LastPoint() + 1;
}
BENCHMARK(BM_RefuseHyperbolicTiling)->Unit(benchmark::kMillisecond);
