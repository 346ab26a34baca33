// The sphere's construction steps as a drag replays them at every mouse move: the
// tables given back to the base points, then circles, arcs, crossings, the incentre,
// bisectors, perpendiculars, tangents and the polar triangle computed again.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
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

struct TSphereBenchScene {
    TSphereBenchScene() : table(EngineCommonRows(), SphereKindExecutorRows()) {}
    TSphereModel model;
    TExprEngine evaluator{3};
    TRandom random{1};
    TSphereHooks hooks{model};
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TExecutorTable table;
    std::vector<TStep> steps;

    TFigureModel& Figure() { return *model.figure; }
    int Run(TStep& s) {
        TExecContext ctx{Figure(), s, false, env};
        return table.Execute(s.type, ctx, nullptr);
    }
};

TVec3 BenchLatLon(Real lat, Real lon) {
    return {cosl(lat) * cosl(lon), cosl(lat) * sinl(lon), sinl(lat)};
}

TStep BenchText(TStep s, const char* text) {
    s.SetText(text);
    return s;
}

void BM_ReplaySphereSteps(benchmark::State& state) {
    TSphereBenchScene s;
    TFigureModel& m = s.Figure();
    for (int k = 0; k < 6; ++k) {
        const TVec3 p = BenchLatLon(0.25L * k - 0.6L, 1.05L * k);
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
    }
    const TFigureModel::TTableEnds base = m.TableEnds();
    // Points 0..5; circles 0 and 1 about points 0 and 1; lines 0 and 1 through 2-3
    // and 4-5.
    std::vector<TStep>& st = s.steps;
    st.push_back(BenchText(TStep(92, {0, 100}), "0.9"));  // point 6, circle 0
    st.push_back(BenchText(TStep(92, {1, 4100}), "0.8")); // point 7, circle 1
    st.push_back(TStep(116, {2, 3}));                     // line 0
    st.push_back(TStep(116, {4, 5}));                     // line 1
    st.push_back(TStep(103, {2, 3, 4, 5, 0, 1}));         // points 8, 9
    st.push_back(TStep(104, {2, 3, 0, 6, 0, 0}));         // points 10, 11
    st.push_back(TStep(105, {0, 6, 1, 7, 0, 1}));         // points 12, 13
    st.push_back(TStep(107, {0, 1, 2}));
    st.push_back(TStep(113, {0, 1, 2}));
    st.push_back(TStep(115, {3, 4, 5, 1, 4}));
    st.push_back(TStep(135, {0, 6, 5, 0}));
    st.push_back(TStep(137, {0, 6, 0, 1, 7, 1}));
    st.push_back(TStep(170, {0, 1, 2}));
    st.push_back(BenchText(TStep(94, {3, 4, -1}), "70"));
    for (TStep& step : st)
        if (step.type >= 103 && step.type <= 105) step.refs[6] = -1;
    for (TStep& step : st)
        s.Run(step);
    for (auto _ : state) {
        m.GiveBackTo(base);
        for (TStep& step : st)
            benchmark::DoNotOptimize(s.Run(step));
    }
    state.counters["points"] = m.LastPoint() + 1;
    state.counters["lines"] = m.LastSegment() + 1;
    state.counters["circles"] = m.LastCircle() + 1;
}
BENCHMARK(BM_ReplaySphereSteps);

} // namespace
