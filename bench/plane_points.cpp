// Replay of a plane figure made of free points, lines, circles and their meeting
// points: 250 groups of four free points, two lines, a circle and the line-line,
// line-circle and circle-circle steps (2250 steps), Euclidean and hyperbolic. A drag
// replays the whole figure at every mouse move.
#include <initializer_list>

#include "AppMain.h"
#include "plane/FigrEWin.h"

namespace {

class TBenchPlaneWin : public kv::TFigrEWin {
public:
    explicit TBenchPlaneWin(bool hyperbolic) : TFigrEWin(nullptr, "bench", hyperbolic, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
    }

    void Run(int16_t type, std::initializer_list<int16_t> refs) {
        kv::TStep& step = History().BeginStep(type, refs);
        int k = 0;
        for (const int16_t r : refs)
            step.refs[k++] = r;
        if (RunPendingStep(true) <= 0)
            CommitStep();
        else
            History().DropPending();
    }

    int16_t Free(kv::Real x, kv::Real y) {
        const int16_t slot = static_cast<int16_t>(Figure().LastPoint() + 1);
        Figure().points[slot] = {x, y};
        Run(121, {-1});
        return slot;
    }

    // Group g: a cross of two lines about a centre, a circle about it, and the three
    // meeting steps; the circle of group g also meets the one of group g - 1 in its row.
    void Group(int g, bool hyperbolic) {
        const kv::Real s = hyperbolic ? 0.02L : 0.5L;
        const kv::Real cx = hyperbolic ? -0.5L + (g % 25) * 0.04L : -10 + (g % 25) * 0.8L;
        const kv::Real cy = hyperbolic ? -0.3L + (g / 25) * 0.06L : -7 + (g / 25) * 1.4L;
        const int16_t a = Free(cx - s, cy), b = Free(cx + s, cy + s / 4);
        const int16_t c = Free(cx, cy - s), d = Free(cx + s / 3, cy + s);
        Run(116, {a, b, -1, 0, -1});
        const int16_t line1 = Figure().LastSegment();
        Run(116, {c, d, -1, 0, -1});
        const int16_t line2 = Figure().LastSegment();
        Run(91, {a, c, -1, -1, 0, -1});
        const int16_t circle = Figure().LastCircle();
        Run(103, {a, b, c, d, line1, line2});
        Run(104, {c, d, a, c, line2, circle, -1});
        if (g % 25 > 0) Run(105, {a, c, lastCentre_, lastPoint_, circle, lastCircle_});
        lastCentre_ = a, lastPoint_ = c, lastCircle_ = circle;
    }

private:
    int16_t lastCentre_ = -1, lastPoint_ = -1, lastCircle_ = -1;
};

void Replay(benchmark::State& state, bool hyperbolic) {
    TBenchPlaneWin w(hyperbolic);
    for (int g = 0; g < 250; ++g)
        w.Group(g, hyperbolic);
    for (auto _ : state) {
        w.ReplayHistory(nullptr, 0);
        benchmark::DoNotOptimize(w.Figure().LastPoint());
    }
    state.counters["steps"] = w.History().Count();
    state.counters["points"] = w.Figure().LastPoint() + 1;
    int defined = 0;
    for (int i = 0; i <= w.Figure().LastPoint(); ++i)
        defined += w.Figure().IsPointDefined(i);
    state.counters["defined"] = defined;
}

void BM_PlanePointsReplayEuclidean(benchmark::State& state) {
    Replay(state, false);
}
BENCHMARK(BM_PlanePointsReplayEuclidean)->Unit(benchmark::kMillisecond);

void BM_PlanePointsReplayHyperbolic(benchmark::State& state) {
    Replay(state, true);
}
BENCHMARK(BM_PlanePointsReplayHyperbolic)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
