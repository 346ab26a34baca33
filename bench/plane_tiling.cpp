// The hyperbolic tiling step: its replay over a (7, 3, 2) tiling of eight generations
// (about 2000 points and 900 lines, restored from the tables as a replay restores
// them; it must allocate nothing, the counter reports what it saw), the build on its
// first execution for 4 to 9 generations (the rows 5..9 give the growth of the build
// time with the number of points: 9 generations are 2927 points and 1302 lines), and
// the refusal of 10 generations, whose lines do not fit the table. The build with
// "fill copies" on (every generation copies the filled tiles, 2541 fills at 9
// generations) is paired in each iteration with the same build without fills: the
// ratio is what copying the fills costs, the rows 5..9 its growth.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocationCounter.h"
#include "engine/ExprEngine.h"
#include "engine/model/FillRegions.h"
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

// The window's fill list and its "fill copies" option, as a tiling window hands them
// to the step.
struct TFillingHooks : TPlaneHooks {
    TFillRegionList regions;
    bool fillCopies = false;
    TFillTarget FillTarget() override {
        if (!fillCopies) return {};
        return {&regions, 5, true};
    }
};

struct TTiling {
    TFigureModel model{TFigureCapacities::Plane(true)};
    TFillingHooks hooks;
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
        hooks.regions.Clear();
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

static void BM_BuildHyperbolicTilingFilled(benchmark::State& state) {
    using TClock = std::chrono::steady_clock;
    const auto generations = static_cast<int16_t>(state.range(0));
    TTiling filled(generations), plain(generations);
    filled.hooks.fillCopies = true;
    double plainSeconds = 0, filledSeconds = 0;
    for (auto _ : state) {
        const TClock::time_point t0 = TClock::now();
        if (filled.Run(true) != 0) state.SkipWithError("the filled tiling failed");
        const TClock::time_point t1 = TClock::now();
        if (plain.Run(true) != 0) state.SkipWithError("the tiling failed");
        const TClock::time_point t2 = TClock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        filledSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(seconds);
    }
    state.counters["points"] = filled.model.LastPoint() + 1;
    state.counters["fills"] = filled.hooks.regions.Count();
    state.counters["plainMs"] = benchmark::Counter(plainSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = plainSeconds > 0 ? filledSeconds / plainSeconds : 0;
}
BENCHMARK(BM_BuildHyperbolicTilingFilled)->DenseRange(5, 9)->UseManualTime()->Unit(benchmark::kMillisecond);
