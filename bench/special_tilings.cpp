// The tilings windows on a 1000 x 700 pixel area. The figure layer is what a view
// change (an arrow key, PgDn) redraws: the 4-6-12 preset (3620 points, 5335 lines,
// 1716 fills), the (2,3,7) tiling at depth 4 and the spherical (2,3,5) tiling in the
// painted mode (the fills cut at the limb, the mirrors as great circles); the goal is one frame at 60 Hz,
// 16.7 ms each. Each preset's whole build (the patch, its fills and the two rows of
// translations, the image points found again among thousands) and one undo (the
// figure rebuilt without its last row) are timed as well. Each figure layer is also
// paired with its pixel floor, the rows alternating two views (one zoom step apart on
// the plane, one turn step on the sphere) so that each drawing follows a view change.
#include "AppMain.h"
#include "PixelFloor.h"
#include "Picture.h"
#include "engine/model/History.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrWWin.h"
#include "sphere/exec/SphereTess.h"

namespace {

template <class W> class TBenchTilingWin : public W {
public:
    TBenchTilingWin() : W(nullptr, "bench") {
        this->SetReadSettings(false);
        this->SetWriteSettings(false);
        this->MoveWindow({0, 0, 1000, 700});
        this->SetAreaToClient();
        this->SyncView();
        this->SetRandomSeed(67);
    }
};

template <class W> void RedrawFigureLayer(benchmark::State& state, W& w) {
    kv::TBitmap picture(1000, 700);
    {
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
    }
    for (auto _ : state) {
        w.InvalidateBuffer(kv::TFigr10Win::LayerFigure);
        auto dc = kv::MakeBitmapDc(picture);
        w.PaintFigure(*dc, -1);
        kv::bench::KeepPicture(picture);
    }
    state.counters["points"] = w.Figure().LastPoint() + 1;
    state.counters["lines"] = w.Figure().LastSegment() + 1;
    state.counters["fills"] = w.Figure().fillRegions.Count();
}

void BM_TilingFigureLayer4612(benchmark::State& state) {
    TBenchTilingWin<kv::TFigrTWin> w;
    if (w.LibraryTiling(642) != 0) state.SkipWithError("the preset failed");
    RedrawFigureLayer(state, w);
}
BENCHMARK(BM_TilingFigureLayer4612)->Unit(benchmark::kMillisecond);

void BM_HyperbolicFigureLayer237(benchmark::State& state) {
    TBenchTilingWin<kv::TFigrUWin> w;
    if (w.BuildHyperbolicTiling(2, 3, 7) != 0) state.SkipWithError("the tiling failed");
    RedrawFigureLayer(state, w);
}
BENCHMARK(BM_HyperbolicFigureLayer237)->Unit(benchmark::kMillisecond);

void BM_SphericalFigureLayer235(benchmark::State& state) {
    TBenchTilingWin<kv::TFigrWWin> w;
    if (w.BuildSphericalTiling(kv::TessKind235, 0) != 0) state.SkipWithError("the tiling failed");
    w.SetDisplayMode(kv::SolidModePainted);
    // The mirrors drawn too: the heavier picture of the two.
    w.SetHideLines(false);
    w.FitViewToScene();
    RedrawFigureLayer(state, w);
}
BENCHMARK(BM_SphericalFigureLayer235)->Unit(benchmark::kMillisecond);

// The background and figure layers against their floor, in two views one view command
// apart taken in turn from iteration to iteration (the rows kept their names from when
// they redrew one view), with the counts of what the layers hand to the device in the
// first view.
template <class W, class TStep> void FigureLayerVersusFloor(benchmark::State& state, W& w, TStep step) {
    std::deque<kv::bench::TFloorRecorder> recorded;
    kv::bench::FigureLayersVersusFloor(state, w, 2, step, recorded);
    int fills = 0, lines = 0;
    for (const auto& item : recorded[0].Items())
        item.kind == kv::bench::TFloorRecorder::TItem::Fill ? ++fills
                                                            : lines += static_cast<int>(item.count / 2);
    state.counters["deviceFills"] = fills;
    state.counters["deviceLines"] = lines;
}

void BM_TilingLayer4612VersusFloor(benchmark::State& state) {
    TBenchTilingWin<kv::TFigrTWin> w;
    if (w.LibraryTiling(642) != 0) state.SkipWithError("the preset failed");
    FigureLayerVersusFloor(state, w, kv::bench::ZoomStepViews(w));
}
BENCHMARK(BM_TilingLayer4612VersusFloor)->Unit(benchmark::kMillisecond);

void BM_HyperbolicLayer237VersusFloor(benchmark::State& state) {
    TBenchTilingWin<kv::TFigrUWin> w;
    if (w.BuildHyperbolicTiling(2, 3, 7) != 0) state.SkipWithError("the tiling failed");
    FigureLayerVersusFloor(state, w, kv::bench::ZoomStepViews(w));
}
BENCHMARK(BM_HyperbolicLayer237VersusFloor)->Unit(benchmark::kMillisecond);

void BM_SphericalLayer235VersusFloor(benchmark::State& state) {
    TBenchTilingWin<kv::TFigrWWin> w;
    if (w.BuildSphericalTiling(kv::TessKind235, 0) != 0) state.SkipWithError("the tiling failed");
    w.SetDisplayMode(kv::SolidModePainted);
    w.SetHideLines(false);
    w.FitViewToScene();
    // One turn step of the observer to the left and back.
    FigureLayerVersusFloor(state, w, [&w](int k) { k == 1 ? w.CmTurnLeft() : w.CmTurnRight(); });
}
BENCHMARK(BM_SphericalLayer235VersusFloor)->Unit(benchmark::kMillisecond);

void BM_TilingPresetBuild(benchmark::State& state) {
    const int command = static_cast<int>(state.range(0));
    TBenchTilingWin<kv::TFigrTWin> w;
    for (auto _ : state)
        if (w.LibraryTiling(command) != 0) state.SkipWithError("the preset failed");
    state.counters["points"] = w.Figure().LastPoint() + 1;
}
BENCHMARK(BM_TilingPresetBuild)
    ->DenseRange(kv::FirstPresetCommand, kv::LastPresetCommand)
    ->Unit(benchmark::kMillisecond);

void BM_TilingPresetUndo(benchmark::State& state) {
    const int command = static_cast<int>(state.range(0));
    TBenchTilingWin<kv::TFigrTWin> w;
    for (auto _ : state) {
        state.PauseTiming();
        if (w.LibraryTiling(command) != 0) state.SkipWithError("the preset failed");
        state.ResumeTiming();
        w.Command(98);
    }
    state.counters["points"] = w.Figure().LastPoint() + 1;
}
BENCHMARK(BM_TilingPresetUndo)
    ->DenseRange(kv::FirstPresetCommand, kv::LastPresetCommand)
    ->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
