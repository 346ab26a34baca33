// Dragging a free point of a 2000-step plane figure (free points, lines and segments,
// circles, intersections of lines and of a line with a circle, movable points on
// segments and circles): each mouse move is one whole replay of the history and one
// repaint of the cached layers into a 1000 x 700 picture. The goal is a frame at
// 60 Hz, 16 ms.
#include <cmath>
#include <random>

#include "AppMain.h"
#include "plane/FigrEWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

using kv::Real;

class TBenchPlaneWin : public kv::TFigrEWin {
public:
    TBenchPlaneWin() : TFigrEWin(nullptr, "bench", false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
    }

    // Builds, runs as a first execution and commits a step; 0 when committed.
    int16_t Step(int16_t type, std::initializer_list<int16_t> refs) {
        History().BeginStep(type, refs);
        const int16_t code = RunPendingStep(true);
        // Below 0: done, with a line extended to reach the new point.
        if (code > 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
    int16_t FreePoint(Real x, Real y) {
        kv::TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        Step(121, {FreeLabelCode()});
        return f.LastPoint();
    }
    kv::TMouseInfo Mouse(kv::TVec2 at, bool press) const {
        kv::TPoint p;
        WorldToPixel(at, &p);
        kv::TMouseInfo m;
        m.x = p.x;
        m.y = p.y;
        m.button = press ? kv::TMouseButton::Left : kv::TMouseButton::None;
        m.leftDown = true;
        return m;
    }
};

// Units of eleven steps until the history holds 2000: four free points, a line and a
// segment through them, their intersection, a circle about the first point, the
// line's intersections with it and a movable point on the segment and on the circle.
int Build(TBenchPlaneWin& w) {
    std::mt19937 rng(30);
    std::uniform_real_distribution<double> x(-9, 9), y(-6, 6);
    kv::TFigureModel& f = w.Figure();
    int failed = 0;
    while (w.History().Count() + 11 <= 2000) {
        const int16_t p1 = w.FreePoint(x(rng), y(rng)), p2 = w.FreePoint(x(rng), y(rng));
        const int16_t p3 = w.FreePoint(x(rng), y(rng)), p4 = w.FreePoint(x(rng), y(rng));
        failed += w.Step(116, {p1, p2}) != 0;
        const int16_t line = f.LastSegment();
        failed += w.Step(111, {p3, p4}) != 0;
        const int16_t segment = f.LastSegment();
        failed += w.Step(103, {p1, p2, p3, p4, line, segment}) != 0;
        failed += w.Step(91, {p1, p3}) != 0;
        const int16_t circle = f.LastCircle();
        failed += w.Step(104, {p1, p2, p1, p3, line, circle, -1}) != 0;
        f.defs[f.LastPoint() + 1].parameter = 0.3L;
        failed += w.Step(201, {p3, p4, segment}) != 0;
        f.defs[f.LastPoint() + 1].parameter = 0.6L;
        failed += w.Step(202, {p1, p3, circle}) != 0;
    }
    while (w.History().Count() < 2000)
        w.FreePoint(x(rng), y(rng));
    return failed;
}

void BM_PlaneDragFreePoint(benchmark::State& state) {
    TBenchPlaneWin w;
    w.SetViewByCentre(0, 0, 10);
    // Intersections beyond the drawn part of a segment count (and extend it), so
    // every step of the figure makes its objects.
    w.CmAutoExtend();
    const int failed = Build(w);
    w.OptionCommands().CmMouseMode(kv::MouseModeDragPoints);
    kv::TBitmap picture(1000, 700);
    {
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
    }
    const kv::TVec2 start = w.Figure().points[0];
    w.EvLButtonDown(w.Mouse(start, true));
    int k = 0;
    for (auto _ : state) {
        // Round and round a small circle about where the point started.
        const Real turn = 0.05L * (++k);
        w.EvMouseMove(w.Mouse(start + kv::TVec2{0.5L * cosl(turn), 0.5L * sinl(turn)}, false));
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, 0);
        kv::bench::KeepPicture(picture);
    }
    state.counters["steps"] = w.History().Count();
    state.counters["points"] = w.Figure().LastPoint() + 1;
    state.counters["failedSteps"] = failed;
    state.counters["moved"] = static_cast<double>(kv::Vec2Distance(&start, &w.Figure().points[0]));
}
BENCHMARK(BM_PlaneDragFreePoint)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
