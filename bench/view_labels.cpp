// The text labels of a window: one paint of 100 labels (a third of them turned, half
// of them opaque, some attached to the frame) on a 1000 x 700 off-screen bitmap, and
// a hit test that misses all of them (the whole list is searched), as every click of
// the text mode and every press of a drag makes one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AppMain.h"
#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/PaintDc.h"
#include "view/OLMWint.h"
#include "Picture.h"

namespace {

class TBenchWin : public kv::TOLMWint {
public:
    TBenchWin() : TOLMWint(nullptr, "labels") {
        SetArea(1000, 700);
        AreaChanged();
        for (int i = 0; i < 100; ++i) {
            kv::TTextLabel l;
            l.number = static_cast<int16_t>(i);
            std::string text = "r\xf3tulo ";
            text += std::to_string(i);
            l.SetText(text);
            l.transparent = i % 2;
            l.shown = 1;
            l.pointSize = 12;
            l.font = kv::MakeLogFont(i % 4 ? "Arial" : "Times New Roman", 12, 96);
            l.font.escapement = i % 3 == 0 ? 450 : 0;
            l.attachment = i % 5 == 0 ? kv::AttachViewFrame : kv::AttachFigure;
            l.xLeft = -4.5L + (i % 10) * 0.9L;
            l.yTop = 4.5L - (i / 10) * 0.9L;
            l.xRight = l.xLeft + 0.5L;
            l.yBottom = l.yTop - 0.2L;
            Labels().push_back(l);
        }
    }
};

void BM_DrawLabels(benchmark::State& state) {
    TBenchWin w;
    kv::TBitmap bitmap(1000, 700);
    auto dc = kv::MakeBitmapDc(bitmap);
    for (auto _ : state) {
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        w.DrawLabels(*dc, 0);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_DrawLabels)->Unit(benchmark::kMillisecond);

void BM_HitTestLabelsMiss(benchmark::State& state) {
    TBenchWin w;
    for (auto _ : state)
        benchmark::DoNotOptimize(w.HitTestLabels({999, 699}).index);
}
BENCHMARK(BM_HitTestLabelsMiss)->Unit(benchmark::kMicrosecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
