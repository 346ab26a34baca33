// The replay of polyhedron and point steps, as every animation frame and drag runs
// it: a figure of a box, prisms, a pyramid, an antiprism, a vertex-type solid, a
// regular polygon face, a polar tiling of 12 by 20 and derived points.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/Replay.h"
#include "kernel/Random.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"

using namespace kv;

namespace {

TStep Texts(TStep s, const char* a, const char* b = "", const char* c = "") {
    s.SetTexts(a, b, c);
    return s;
}

struct TStepsScene {
    TStepsScene() : random(1), hooks(model), table(EngineCommonRows(), SolidExecutorRows()) {
        steps.push_back(Texts(TStep(301), "2", "1", "1.5"));
        steps.push_back(Texts(TStep(303, {24}), "1", "2"));
        steps.push_back(Texts(TStep(304, {12}), "1", "2"));
        steps.push_back(Texts(TStep(306, {16}), "1", "1"));
        TStep vertex(305, {3, 4, 4, 4}, {0.816496580927726032732428024901963797322L});
        vertex.refs[10] = 7;
        steps.push_back(Texts(vertex, "1"));
        steps.push_back(Texts(TStep(308, {9}), "1.5"));
        steps.push_back(Texts(TStep(309, {1, 12, 20, 0, 1, 222}), "2"));
        steps.push_back(TStep(402, {0, 1, 6}));
        steps.push_back(Texts(TStep(442, {0, 1, 2, 0}), "2", "", "ABC"));
        TReplayer first(*model.figure, table, env);
        TReplayRequest request;
        request.firstExecution = true;
        first.Replay(steps, request);
    }
    TSolidModel model;
    TExprEngine evaluator{3};
    TRandom random;
    TSolidHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TExecutorTable table;
    std::vector<TStep> steps;
};

void BM_ReplaySolidSteps(benchmark::State& state) {
    TStepsScene s;
    TReplayer replayer(*s.model.figure, s.table, s.env);
    for (auto _ : state)
        benchmark::DoNotOptimize(replayer.Replay(s.steps));
    state.counters["points"] = s.model.figure->LastPoint() + 1;
    state.counters["faces"] = s.model.figure->LastFace() + 1;
}
BENCHMARK(BM_ReplaySolidSteps);

} // namespace
