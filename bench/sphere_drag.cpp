// Dragging a free point of a 2000-step spherical figure (free points, arcs and whole
// great circles, circles, crossings of two lines and of a line with a circle, movable
// points on arcs and circles) with the mouse tool of the spherical window: each
// mouse move is one whole replay of the history and one repaint of the cached layers
// into a 1000 x 700 picture in the dotted mode. The goal is a frame at 60 Hz, 16 ms.
#include <cmath>
#include <random>

#include "AppMain.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "sphere/FigrSWin.h"

namespace {

using kv::Real;

class TBenchSphereWin : public kv::TFigrSWin {
public:
    TBenchSphereWin() : TFigrSWin(nullptr, "bench") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        FitViewToScene();
        ViewOptions().mode = kv::SolidModeDotted;
    }

    // Builds, runs as a first execution and commits a step; 0 when committed.
    int16_t Step(int16_t type, std::initializer_list<int16_t> refs) {
        History().BeginStep(type, refs);
        const int16_t code = RunPendingStep(true);
        if (code > 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
    int16_t FreePoint(kv::TVec3 p) {
        kv::Vec3Normalize(p);
        kv::TFigureModel& f = Figure();
        f.points3[f.LastPoint() + 1] = p;
        Step(121, {FreeLabelCode()});
        return f.LastPoint();
    }
    kv::TMouseInfo Mouse(kv::TPoint at, bool press) const {
        kv::TMouseInfo m;
        m.x = at.x;
        m.y = at.y;
        m.button = press ? kv::TMouseButton::Left : kv::TMouseButton::None;
        m.leftDown = true;
        return m;
    }
};

// Units of eleven steps until the history holds 2000: four free points, a whole great
// circle and an arc through them, their crossing, a circle about the first point, the
// great circle's crossings with it and a movable point on the arc and on the circle.
int Build(TBenchSphereWin& w) {
    std::mt19937 rng(30);
    std::normal_distribution<double> g(0, 1);
    auto any = [&] { return kv::TVec3{g(rng), g(rng), g(rng)}; };
    kv::TFigureModel& f = w.Figure();
    int failed = 0;
    while (w.History().Count() + 11 <= 2000) {
        const int16_t p1 = w.FreePoint(any()), p2 = w.FreePoint(any());
        const int16_t p3 = w.FreePoint(any()), p4 = w.FreePoint(any());
        failed += w.Step(116, {p1, p2}) != 0;
        const int16_t line = f.LastSegment();
        failed += w.Step(111, {p3, p4}) != 0;
        const int16_t segment = f.LastSegment();
        failed += w.Step(103, {p1, p2, p3, p4, line, segment, -1}) != 0;
        failed += w.Step(91, {p1, p3}) != 0;
        const int16_t circle = f.LastCircle();
        failed += w.Step(104, {p1, p2, p1, p3, line, circle, -1}) != 0;
        f.defs[f.LastPoint() + 1].parameter = 0.3L;
        failed += w.Step(201, {p3, p4, segment}) != 0;
        f.defs[f.LastPoint() + 1].parameter = 0.6L;
        failed += w.Step(202, {p1, p3, circle}) != 0;
    }
    while (w.History().Count() < 2000)
        w.FreePoint(any());
    return failed;
}

void BM_SphereDragFreePoint(benchmark::State& state) {
    TBenchSphereWin w;
    const int failed = Build(w);
    w.SetMouseMode(kv::SphereModeDrag);
    // The point dragged is a free one in sight, near the middle of the disc. A press
    // takes the first point within the hit tolerance: the place is moved on until no
    // other point lies within twice that, or the press would pick up another one.
    kv::TVec3 towards = w.Camera().observer;
    kv::Vec3Normalize(towards);
    kv::TVec3 at = towards;
    for (int k = 1; k < 400 && w.FindPointNear(at, 2 * w.HitTolerance()) >= 0; ++k) {
        at = towards + kv::TVec3{0.002L * k * cosl(k), 0.002L * k * sinl(k), 0};
        kv::Vec3Normalize(at);
    }
    const int16_t held = w.FreePoint(at);
    kv::TBitmap picture(1000, 700);
    {
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
    }
    int32_t sx = 0, sy = 0;
    w.ProjectToPixel(w.Figure().points3[held], sx, sy);
    const kv::TVec3 start = w.Figure().points3[held];
    w.EvLButtonDown(w.Mouse({sx, sy}, true));
    int k = 0;
    for (auto _ : state) {
        // Round and round a small circle of pixels about where the point started.
        const Real turn = 0.05L * (++k);
        w.EvMouseMove(w.Mouse({sx + static_cast<int>(lroundl(40 * cosl(turn))),
                               sy + static_cast<int>(lroundl(40 * sinl(turn)))},
                              false));
        if (state.range(0) != 0) {
            auto dc = kv::MakeBitmapDc(picture);
            w.PaintFigure(*dc, held);
        }
        benchmark::DoNotOptimize(picture.Pixel(500, 350));
    }
    state.counters["steps"] = w.History().Count();
    state.counters["points"] = w.Figure().LastPoint() + 1;
    state.counters["segments"] = w.Figure().LastSegment() + 1;
    state.counters["circles"] = w.Figure().LastCircle() + 1;
    state.counters["failedSteps"] = failed;
    state.counters["moved"] = static_cast<double>(kv::Vec3TaxicabDistance(start, w.Figure().points3[held]));
}
// Argument 1: the move and the repaint (the goal); 0: the move and its replay alone.
BENCHMARK(BM_SphereDragFreePoint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
