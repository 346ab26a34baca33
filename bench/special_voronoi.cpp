// Dragging a site of a full Voronoi window (24 sites in a 1000 x 700 pixel view of
// 20 x 14 world units). Each mouse move replays the figure and repaints: the cells
// are recomputed and the figure layer drawn again. The goal is one frame at 60 Hz,
// 16.7 ms. The cells alone are timed as well, to tell them from the painting, and
// the figure layer is paired with its pixel floor in two views taken in turn.
#include <cmath>
#include <random>

#include "AppMain.h"
#include "PixelFloor.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/FigrVWin.h"
#include "special/voronoi/VoronoiCells.h"
#include "Picture.h"

namespace {

using kv::Real;

// The dragged site walks a small circle, so each run sees a fresh configuration.
void BM_VoronoiCellsOfAFullWindow(benchmark::State& state) {
    const kv::TVoronoiRect view{-10, 10, -7, 7};
    kv::TVec2 sites[kv::VoronoiMaxSites];
    std::mt19937 rng(1936);
    std::uniform_real_distribution<double> ux(-10, 10), uy(-7, 7);
    for (kv::TVec2& s : sites)
        s = {ux(rng), uy(rng)};
    const kv::TVec2 centre = sites[0];
    kv::TVoronoiCell cells[kv::VoronoiMaxSites];
    int step = 0;
    for (auto _ : state) {
        const long double a = 0.01L * step++;
        sites[0] = {centre.x + 0.5L * std::cos(a), centre.y + 0.5L * std::sin(a)};
        kv::VoronoiCellsOf(sites, kv::VoronoiMaxSites, view, cells);
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_VoronoiCellsOfAFullWindow)->Unit(benchmark::kMicrosecond);

class TBenchVoronoiWin : public kv::TFigrVWin {
public:
    TBenchVoronoiWin() : TFigrVWin(nullptr, "bench.vor") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
    }
    kv::TMouseInfo Mouse(kv::TVec2 at, kv::TMouseButton button, bool left, bool right) const {
        kv::TPoint p;
        WorldToPixel(at, &p);
        kv::TMouseInfo m;
        m.x = p.x;
        m.y = p.y;
        m.button = button;
        m.leftDown = left;
        m.rightDown = right;
        return m;
    }
};

// The full window's sites as the user adds them: right clicks.
void AddSites(TBenchVoronoiWin& w) {
    w.SetViewByCentre(0, 0, 10);
    std::mt19937 rng(1936);
    std::uniform_real_distribution<double> ux(-9, 9), uy(-6, 6);
    while (w.Figure().LastPoint() + 1 < kv::VoronoiMaxSites)
        w.EvRButtonDown(w.Mouse({ux(rng), uy(rng)}, kv::TMouseButton::Right, false, true));
}

void BM_VoronoiDragSiteOfAFullWindow(benchmark::State& state) {
    TBenchVoronoiWin w;
    AddSites(w);
    kv::TBitmap picture(1000, 700);
    {
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
    }
    const kv::TVec2 start = w.Figure().points[0];
    w.EvLButtonDown(w.Mouse(start, kv::TMouseButton::Left, true, false));
    int k = 0;
    for (auto _ : state) {
        const Real turn = 0.05L * (++k);
        w.EvMouseMove(w.Mouse(start + kv::TVec2{0.5L * cosl(turn), 0.5L * sinl(turn)}, kv::TMouseButton::None,
                              true, false));
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
        kv::bench::KeepPicture(picture);
    }
    kv::TVoronoiSites sites;
    kv::TVoronoiCell cells[kv::VoronoiMaxSites];
    w.ComputeCells(sites, cells);
    int drawn = 0;
    for (int i = 0; i < sites.count; ++i)
        drawn += cells[i].count > 0;
    state.counters["sites"] = sites.count;
    state.counters["cells"] = drawn;
    state.counters["moved"] = static_cast<double>(kv::Vec2Distance(&start, &w.Figure().points[0]));
}
BENCHMARK(BM_VoronoiDragSiteOfAFullWindow)->Unit(benchmark::kMillisecond);

// The background and figure layers of the full window drawn one over the other, as
// the layer stack draws them, and their floor alternately within each iteration:
// the cells and lines the two layers hand to the device, written as plain pixels. The
// row alternates two views one zoom step apart from iteration to iteration, as a user
// zooming in and out redraws the layer.
void BM_VoronoiLayerVersusFloor(benchmark::State& state) {
    TBenchVoronoiWin w;
    AddSites(w);
    std::deque<kv::bench::TFloorRecorder> recorded;
    kv::bench::FigureLayersVersusFloor(state, w, 2, kv::bench::ZoomStepViews(w), recorded);
    state.counters["deviceItems"] = static_cast<double>(recorded[0].Items().size());
}
BENCHMARK(BM_VoronoiLayerVersusFloor)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
