// Dragging a free point of a spherical figure of 2000, 4000 or 8000 steps (free points, arcs and whole
// great circles, circles, crossings of two lines and of a line with a circle, movable
// points on arcs and circles) with the mouse tool of the spherical window: each
// mouse move is one whole replay of the history and one repaint of the cached layers
// into a 1000 x 700 picture in the dotted mode. The goal is a frame at 60 Hz, 16 ms.
// The same with a point that half the figure hangs on: every unit's lines and circles
// go through it or about it, so a move draws two thirds of the curves anew.
//
// One turn ("&Ver > Rotacio&nar") or zoom step of the 8000-step figure with its
// repaint, beside a repaint that changes nothing (every curve drawn from its kept
// strokes). Goal: 10 ms, and 13 ms for the drag of the point half the figure hangs on,
// so that a loaded machine still keeps them inside a frame.
#include <cmath>
#include <random>
#include <vector>

#include "AppMain.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "sphere/FigrSWin.h"
#include "Picture.h"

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

// Units of eleven steps until the history holds `steps`: four free points, a whole great
// circle and an arc through them, their crossing, a circle about the first point, the
// great circle's crossings with it and a movable point on the arc and on the circle.
// With a `hub`, every unit's first point is the hub rather than a free point of its own.
int Build(TBenchSphereWin& w, int steps, int16_t hub = -1) {
    std::mt19937 rng(30);
    std::normal_distribution<double> g(0, 1);
    auto any = [&] { return kv::TVec3{g(rng), g(rng), g(rng)}; };
    kv::TFigureModel& f = w.Figure();
    int failed = 0;
    while (w.History().Count() + 11 <= steps) {
        const int16_t p1 = hub >= 0 ? hub : w.FreePoint(any()), p2 = w.FreePoint(any());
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
    while (w.History().Count() < steps)
        w.FreePoint(any());
    return failed;
}

void DragHeldPoint(benchmark::State& state, bool hub) {
    TBenchSphereWin w;
    // The point dragged is a free one in sight, in the middle of the disc, placed
    // first: a press takes the first point within the hit tolerance, and however
    // crowded the figure, that is this one.
    kv::TVec3 towards = w.Camera().observer;
    kv::Vec3Normalize(towards);
    const int16_t held = w.FreePoint(towards);
    const int failed = Build(w, static_cast<int>(state.range(0)), hub ? held : -1);
    w.SetMouseMode(kv::MouseModeDragPoints);
    kv::TBitmap picture(1000, 700);
    {
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
    }
    int32_t sx = 0, sy = 0;
    w.ProjectToPixel(w.Figure().points3[held], sx, sy);
    const kv::TVec3 start = w.Figure().points3[held];
    std::vector<kv::TVec3> before;
    for (int i = 0; i <= w.Figure().LastPoint(); ++i)
        before.push_back(w.Figure().points3[i]);
    w.EvLButtonDown(w.Mouse({sx, sy}, true));
    int k = 0;
    // Frames after which the held point was where it had been: a move that did nothing.
    int stayed = 0;
    for (auto _ : state) {
        // Round and round a small circle of pixels about where the point started: the
        // mouse moves by two pixels a frame.
        const Real turn = 0.05L * (++k);
        const kv::TVec3 was = w.Figure().points3[held];
        w.EvMouseMove(w.Mouse({sx + static_cast<int>(lroundl(40 * cosl(turn))),
                               sy + static_cast<int>(lroundl(40 * sinl(turn)))},
                              false));
        stayed += w.Figure().points3[held] == was;
        if (state.range(1) != 0) {
            auto dc = kv::MakeBitmapDc(picture);
            w.PaintFigure(*dc, held);
        }
        kv::bench::KeepPicture(picture);
    }
    state.counters["steps"] = w.History().Count();
    state.counters["points"] = w.Figure().LastPoint() + 1;
    state.counters["segments"] = w.Figure().LastSegment() + 1;
    state.counters["circles"] = w.Figure().LastCircle() + 1;
    state.counters["failedSteps"] = failed;
    state.counters["moved"] = static_cast<double>(kv::Vec3TaxicabDistance(start, w.Figure().points3[held]));
    // The points that followed the held one: how much of the figure hangs on it.
    int followed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        followed += kv::Vec3TaxicabDistance(before[i], w.Figure().points3[static_cast<int>(i)]) > 1e-9L;
    state.counters["pointsMoved"] = followed;
    if (stayed > 0) state.SkipWithError("the held point did not move on every frame");
}
void BM_SphereDragFreePoint(benchmark::State& state) {
    DragHeldPoint(state, false);
}
// Arguments: the figure's steps; 1 for the move and the repaint (the goal), 0 for the
// move and its replay alone.
BENCHMARK(BM_SphereDragFreePoint)
    ->ArgNames({"steps", "repaint"})
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Args({4000, 1})
    ->Args({4000, 0})
    ->Args({8000, 1})
    ->Args({8000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_SphereDragHubPoint(benchmark::State& state) {
    DragHeldPoint(state, true);
}
BENCHMARK(BM_SphereDragHubPoint)
    ->ArgNames({"steps", "repaint"})
    ->Args({8000, 1})
    ->Args({8000, 0})
    ->Unit(benchmark::kMillisecond);

// Arguments: the figure's steps; 0 for a repaint alone (the reference), 1 for a turn
// to the left and 2 for a zoom step (in and out by turns), each with its repaint.
void BM_SphereTurnOrZoom(benchmark::State& state) {
    TBenchSphereWin w;
    const int failed = Build(w, static_cast<int>(state.range(0)));
    kv::TBitmap picture(1000, 700);
    {
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
    }
    const int64_t what = state.range(1);
    int k = 0;
    // Frames after which the observer (a turn) or the view's width (a zoom) was as before.
    int unchanged = 0;
    for (auto _ : state) {
        const kv::TVec3 observer = w.Camera().observer;
        const Real halfWidth = w.ViewState().halfWidth;
        if (what == 1)
            w.CmTurnLeft();
        else if (what == 2)
            (++k % 2 != 0) ? w.CmZoomIn() : w.CmZoomOut();
        if (what == 1) unchanged += w.Camera().observer == observer;
        if (what == 2) unchanged += w.ViewState().halfWidth == halfWidth;
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
        kv::bench::KeepPicture(picture);
    }
    state.counters["steps"] = w.History().Count();
    state.counters["segments"] = w.Figure().LastSegment() + 1;
    state.counters["circles"] = w.Figure().LastCircle() + 1;
    state.counters["failedSteps"] = failed;
    if (unchanged > 0) state.SkipWithError("the view did not turn or zoom on every frame");
}
BENCHMARK(BM_SphereTurnOrZoom)
    ->ArgNames({"steps", "change"})
    ->Args({8000, 0})
    ->Args({8000, 1})
    ->Args({8000, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
