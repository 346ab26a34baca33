// The points of a construction window: one paint of 1000 points (marks 1 to 4 in
// turn, every label shown, a fifth of them with subscripts) on a 1000 x 700
// off-screen bitmap, and the label hit test that misses all of them, as every press
// of the text mode makes one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/win/MacWin.h"
#include "platform/Application.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

class TBenchWin : public kv::TMacWin {
public:
    TBenchWin() : TMacWin(nullptr, "pontos") {
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        kv::TFigureModel& f = Figure();
        for (int i = 0; i < 1000; ++i) {
            const int16_t code = static_cast<int16_t>(i % 5 == 0 ? 26 * (i / 5 % 100 + 1) + i % 26 : i);
            f.AddPoint(-9.5L + (i % 40) * 0.5L, -6.5L + (i / 40) * 0.5L, 0, code);
            f.attrs[i].mark = static_cast<int16_t>(1 + i % 4);
            f.attrs[i].labelShown = 1;
        }
    }
};

void BM_DrawPointsAndLabels(benchmark::State& state) {
    TBenchWin w;
    kv::TBitmap bitmap(1000, 700);
    auto dc = kv::MakeBitmapDc(bitmap);
    for (auto _ : state) {
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        w.DrawPointsAndLabels(*dc, -1, 4);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_DrawPointsAndLabels)->Unit(benchmark::kMillisecond);

void BM_LabelAtPixelMiss(benchmark::State& state) {
    TBenchWin w;
    kv::TBitmap bitmap(1000, 700);
    auto dc = kv::MakeBitmapDc(bitmap);
    w.DrawPointsAndLabels(*dc, -1, 4); // the label boxes
    for (auto _ : state)
        benchmark::DoNotOptimize(w.LabelAtPixel({999, 0}));
}
BENCHMARK(BM_LabelAtPixelMiss)->Unit(benchmark::kMicrosecond);

} // namespace

// Text needs the application's font database.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
