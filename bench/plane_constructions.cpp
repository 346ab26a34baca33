// The replay of the plane construction steps, as every drag step and animation frame
// runs it: a triangle, then a history cycling through bisectors, rays at an angle,
// perpendiculars and parallels, tangents at and from points and common tangents, in
// the Euclidean plane and in the Poincaré disk; and regular polygons on the triangle's
// sides in both.
#include <benchmark/benchmark.h>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Replay.h"
#include "engine/model/History.h"
#include "kernel/Random.h"
#include "plane/PlaneKinds.h"
#include "plane/exec/PlaneHooks.h"

using namespace kv;

namespace {

struct TPlaneRig {
    explicit TPlaneRig(bool hyperbolic)
        : model(TFigureCapacities::Plane(hyperbolic)), table(EngineCommonRows(), PlaneExecutorRows()),
          replayer(model, table, env) {}

    void Command(const TStep& step) {
        TStep& pending = history.BeginStep(step);
        TExecContext ctx{model, pending, true, env};
        if (table.Execute(pending.type, ctx, nullptr) == 0)
            history.CommitStep();
        else
            history.DropPending();
    }

    TFigureModel model;
    TExprEngine evaluator{2};
    TRandom random{3};
    TPlaneHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TExecutorTable table;
    THistory history;
    TReplayer replayer;
};

TStep Styled(int16_t type, std::initializer_list<int16_t> refs, int styleRef, const char* text = "") {
    TStep s(type, refs);
    s.SetStyle(styleRef, TPenAttr{4, 1, 0});
    s.SetText(text);
    return s;
}

// The triangle both figures start from. Its vertices: the hyperbolic placement of the
// default hooks keeps the coordinates that stand in the table.
void StartTriangle(TPlaneRig& rig) {
    TFigureModel& m = rig.model;
    m.points[0] = TVec2(-0.3, -0.2);
    m.points[1] = TVec2(0.4, -0.1);
    m.points[2] = TVec2(0.1, 0.5);
    TStep triangle(53);
    triangle.SetTexts("0.3", "0.4", "0.5");
    triangle.SetStyle(3, TPenAttr{0, 1, 0});
    rig.Command(triangle);
}

void Build(TPlaneRig& rig, int steps) {
    StartTriangle(rig);
    rig.Command(Styled(91, {0, 1}, 3));
    rig.Command(Styled(91, {2, 1}, 3));
    for (int i = 0; i < steps; ++i) {
        switch (i % 6) {
        case 0:
            rig.Command(Styled(113, {0, 1, 2}, 3));
            break;
        case 1:
            rig.Command(Styled(114, {0, 1}, 3, "30"));
            break;
        case 2:
            rig.Command(Styled(115, {2, 0, 1, 0, static_cast<int16_t>(2 + i % 2)}, 5));
            break;
        case 3:
            rig.Command(Styled(136, {0, 1, 0}, 3));
            break;
        case 4:
            rig.Command(Styled(135, {0, 1, 2, 0}, 4));
            break;
        default:
            rig.Command(Styled(137, {0, 1, 0, 2, 1, 1}, 6));
            break;
        }
    }
}

void Replay(benchmark::State& state, bool hyperbolic) {
    TPlaneRig rig(hyperbolic);
    Build(rig, static_cast<int>(state.range(0)));
    rig.replayer.Replay(rig.history.Steps());
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.replayer.Replay(rig.history.Steps()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rig.history.Steps().size()));
    state.counters["points"] = rig.model.LastPoint() + 1;
}

void BM_ReplayConstructionsEuclidean(benchmark::State& state) {
    Replay(state, false);
}
void BM_ReplayConstructionsHyperbolic(benchmark::State& state) {
    Replay(state, true);
}

// Regular polygons of 3 to 8 sides on the triangle's sides, either way round, every
// sixth one taking the vertices it finds in place; argument 1 in the Poincaré disk.
void BM_ReplayPolygonsOnSides(benchmark::State& state) {
    const bool hyperbolic = state.range(0) != 0;
    TPlaneRig rig(hyperbolic);
    StartTriangle(rig);
    for (int i = 0; i < 120; ++i) {
        const auto a = static_cast<int16_t>(i % 3), b = static_cast<int16_t>((i + 1 + i / 3 % 2) % 3);
        TStep polygon = Styled(149, {static_cast<int16_t>(3 + i % 6), a, b, -1}, 4);
        polygon.refs[39] = i % 6 == 5 ? int16_t{-1} : int16_t{1};
        rig.Command(polygon);
    }
    // A refused polygon is dropped: the replay would time fewer of them.
    if (rig.history.Steps().size() != 121) {
        state.SkipWithError("a polygon on a side was refused");
        return;
    }
    rig.replayer.Replay(rig.history.Steps());
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.replayer.Replay(rig.history.Steps()));
    state.counters["points"] = rig.model.LastPoint() + 1;
}

} // namespace

BENCHMARK(BM_ReplayConstructionsEuclidean)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayConstructionsHyperbolic)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayPolygonsOnSides)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
