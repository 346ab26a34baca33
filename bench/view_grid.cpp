// One paint of the axes and grid layer on a 1000 x 700 off-screen bitmap with
// everything on: half-width 50 (about 100 grid lines each way), the rectangular
// grid with every fifth line strong, the polar grid, grid points, axes with
// arrowheads, ticks, tick labels (the x axis in multiples of pi) and the axis
// names. The goal is well under one frame at 60 Hz (16 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AppMain.h"
#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/PaintDc.h"
#include "view/AxesGrid.h"
#include "view/Pens.h"
#include "view/ViewState.h"
#include "Picture.h"

namespace {

struct TScene {
    kv::TWorldView view;
    kv::TAxesGridSettings settings;
    kv::TPenContext pens;
    kv::TAxesLook look;

    TScene() {
        view.SetArea({0, 0, 1000, 700, false});
        view.SetViewByCentre(0, 0, 50);
        kv::TAxesGridSettings& s = settings;
        s.axesShown = true;
        s.arrows = true;
        s.axisNamesShown = true;
        s.gridPoints = true;
        s.gridFlags = 15 | kv::GridRectangular | kv::GridPolar;
        s.tickLabelFlags = kv::TickLabelsX | kv::TickLabelsY;
        s.labelFrequencyX = s.labelFrequencyY = 5;
        s.piMultiplesX = true;
        kv::UpdateDerivedScales(s, view.State());
        look.tickLabelFont = kv::MakeLogFont("Symbol", 10, 96, kv::SymbolCharset);
        look.axisNameFont = kv::MakeLogFont("Times New Roman", 12, 96);
        look.axisColor = kv::Rgb(0, 0, 160);
        look.gridColor = kv::Rgb(0, 160, 0);
    }
};

void PaintLayer(benchmark::State& state, TScene& scene) {
    kv::TAxesGridBuffers buffers;
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        auto dc = kv::MakeBitmapDc(bitmap);
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        kv::DrawAxesAndGrid(*dc, scene.view, scene.settings, scene.pens, scene.look, nullptr, &buffers);
        kv::bench::KeepPicture(bitmap);
    }
}

void BM_DrawAxesAndGrid(benchmark::State& state) {
    TScene scene;
    PaintLayer(state, scene);
}
BENCHMARK(BM_DrawAxesAndGrid)->Unit(benchmark::kMillisecond);

// The same layer with the dotted grid: styled lines go through the painter.
void BM_DrawAxesAndDottedGrid(benchmark::State& state) {
    TScene scene;
    scene.settings.gridFlags |= kv::GridDotted;
    PaintLayer(state, scene);
}
BENCHMARK(BM_DrawAxesAndDottedGrid)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
