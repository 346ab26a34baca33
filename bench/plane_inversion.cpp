// The inversion step as a replay runs it over a large figure: 3000 selected points,
// 400 lines not through the centre (each a circle through it), 150 lines through the
// centre (two rays each), 200 circles and 50 circles through the centre, in the
// Euclidean plane; one execution per iteration, the tables given back after it.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/ExprEngine.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneHooks.h"

using namespace kv;

static void BM_InvertLargeFigure(benchmark::State& state) {
    TFigureModel m(TFigureCapacities::Plane());
    TPlaneHooks hooks;
    TExprEngine evaluator{2};
    TRandom random;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> x(-10, 10), unit(0.2, 3);
    const int16_t o = m.AddPoint(0.1L, 0.2L, 0, -1);
    const int16_t p = m.AddPoint(2.1L, 0.2L, 0, -1);
    const int points = 3000;
    for (int i = 0; i < points; ++i)
        m.AddPoint(x(rng), x(rng), 0, -1);
    std::uniform_int_distribution<int> pick(2, points + 1);
    for (int i = 0; i < 400; ++i) {
        const int16_t a = static_cast<int16_t>(pick(rng)),
                      b = static_cast<int16_t>(a + 1 <= points + 1 ? a + 1 : 2);
        m.AddSegment(a, b);
    }
    for (int i = 0; i < 150; ++i) {
        // a, O, b on one line: b mirrors a about O at another distance.
        const TVec2 d(unit(rng), unit(rng) - 1.5);
        m.AddPoint(0.1L - d.x, 0.2L - d.y, 0, -1);
        const int16_t a = m.LastPoint();
        m.AddPoint(0.1L + 2 * d.x, 0.2L + 2 * d.y, 0, -1);
        const int16_t s = m.AddSegment(a, m.LastPoint());
        m.segments[s].InsertPoint(o, 1);
        m.segments[s].extendedLast = i % 3 == 0;
    }
    for (int i = 0; i < 250; ++i) {
        const int16_t c = static_cast<int16_t>(pick(rng));
        const int16_t k =
            m.AddCircle(c, i < 200 ? static_cast<int16_t>(pick(rng)) : o, i % 4 == 0 ? 120 : 360);
        if (i >= 200) m.circles[k].AddPoint(static_cast<int16_t>(pick(rng)));
    }
    std::string range;
    m.DefinedLabelRange(range);
    TStep step(148, {o, p});
    step.SetTexts("", range, "");
    step.refs[39] = 1;
    const TExecutor invert = PlaneInversionRows()[0].executor;
    const int lastPoint = m.LastPoint(), lastLine = m.LastSegment(), lastCircle = m.LastCircle();
    TExecContext ctx{m, step, true, env};
    if (invert(ctx, nullptr) != 0) state.SkipWithError("the inversion failed");
    ctx.firstExecution = false;
    step.number = 0;
    for (auto _ : state) {
        m.ReserveObjects(lastPoint - m.LastPoint(), lastLine - m.LastSegment(), lastCircle - m.LastCircle(),
                         0, 0);
        benchmark::DoNotOptimize(invert(ctx, nullptr));
    }
    state.counters["points"] = m.LastPoint() - lastPoint;
    state.counters["lines"] = m.LastSegment() - lastLine;
    state.counters["circles"] = m.LastCircle() - lastCircle;
}
BENCHMARK(BM_InvertLargeFigure)->Unit(benchmark::kMicrosecond);
