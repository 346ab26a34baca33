// Traces: painting from the cache (what every repaint of the base layer costs) against
// drawing a trace straight, which rebuilds the figure steps + 1 times. The figure is a
// triangle with a circle and a movable point on it; the trace is the point's path
// while its parameter runs once round, and the whole figure with labels.
#include <benchmark/benchmark.h>

#include "../tests/engine/NullDc.h"
#include "../tests/engine/StepMix.h"
#include "engine/model/Traces.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

using kvtest::TNullDc;

struct THost : TTraceHost {
    kvtest::TEngineRig rig{3};
    TWorldView view;
    int16_t point = -1;

    THost() {
        view.SetViewByCentre(0, 0, 20);
        rig.Command(kvtest::TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5"));
        rig.Command(TStep(91, {0, 1, -1, 0, 0, 0}));
        rig.model.defs[rig.model.LastPoint() + 1].parameter = 0.1L;
        rig.Command(TStep(202, {0, 1, rig.model.LastCircle()}));
        point = rig.model.LastPoint();
    }
    TFigureModel& Figure() override { return rig.model; }
    TExprEngine& Evaluator() override { return rig.evaluator; }
    const TWorldView& View() const override { return view; }
    void RebuildFigure() override { rig.Replay(); }
    TPen TracePen(uint8_t colour, int16_t width) override { return TPen{TPenStyle::Solid, width, colour}; }
    void DrawShapes(TDeviceContext& dc) override {
        TPoint p;
        view.WorldToPixel(rig.model.points[point], &p);
        dc.Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    }
    void DrawPointsAndLabels(TDeviceContext& dc) override {
        TPoint p;
        view.WorldToPixel(rig.model.points[point], &p);
        dc.TextOut(p.x, p.y, "D");
    }
};

TTrace PathTrace(const THost& host, int16_t steps) {
    return TTrace(TraceKindPath, false, host.point, host.point, 0, 1, steps, 4, 2);
}

} // namespace

// A path and a whole figure with labels of `range` steps each, from the cache.
static void BM_TracesPaintCache(benchmark::State& state) {
    THost host;
    const auto steps = static_cast<int16_t>(state.range(0));
    TTraceSet set;
    set.Append(PathTrace(host, steps));
    set.Append(TTrace(TraceKindFigureLabels, false, host.point, 0, 0, 1, steps, 4, 0));
    set.Update(host);
    TNullDc dc;
    for (auto _ : state)
        set.DrawTraces(dc, host);
    state.SetItemsProcessed(state.iterations() * 2 * (steps + 1));
}
BENCHMARK(BM_TracesPaintCache)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same path drawn straight: what every repaint would cost without the cache.
static void BM_TracesDrawDirect(benchmark::State& state) {
    THost host;
    const TTrace trace = PathTrace(host, static_cast<int16_t>(state.range(0)));
    TNullDc dc;
    for (auto _ : state)
        DrawTrace(dc, trace, host);
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_TracesDrawDirect)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
