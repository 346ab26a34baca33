#pragma once
// A solid figure for the replay benchmarks: the solid model with its hooks, an
// evaluator of dimension 3, a seeded generator and the solid kind's table; the steps
// run once as their first execution when Build is called.

#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Replay.h"
#include "kernel/Random.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"

namespace kvbench {

struct TSolidBenchScene {
    TSolidBenchScene() : random(1), hooks(model), table(kv::EngineCommonRows(), kv::SolidExecutorRows()) {}
    // Runs the steps as their first execution.
    void Build() {
        kv::TReplayer first(*model.figure, table, env);
        kv::TReplayRequest request;
        request.firstExecution = true;
        first.Replay(steps, request);
    }
    kv::TSolidModel model;
    kv::TExprEngine evaluator{3};
    kv::TRandom random;
    kv::TSolidHooks hooks;
    kv::TExecEnvironment env{evaluator, random, hooks, hooks};
    kv::TExecutorTable table;
    std::vector<kv::TStep> steps;
};

inline kv::TStep BenchTexts(kv::TStep s, const char* a, const char* b = "", const char* c = "") {
    s.SetTexts(a, b, c);
    return s;
}

} // namespace kvbench
