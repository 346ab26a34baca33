// Redrawing an embedded picture: a metafile of 2000 segments, 200 circles,
// hatched polygons and labels played into a 600 x 400 off-screen bitmap, as
// the top layer does on every repaint.
#include <benchmark/benchmark.h>

#include <random>

#include "AppMain.h"
#include "DcPainter.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"
#include "platform/Font.h"

namespace {

void Draw(kv::TDeviceContext& dc) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(0, 599), y(0, 399), r(2, 60);
    dc.SelectPen({kv::TPenStyle::Solid, 1, kv::Rgb(0, 0, 160)});
    for (int i = 0; i < 2000; ++i) {
        dc.MoveTo(x(rng), y(rng));
        dc.LineTo(x(rng), y(rng));
    }
    dc.SelectBrush(kv::TBrush::Hollow());
    for (int i = 0; i < 200; ++i) {
        int cx = x(rng), cy = y(rng), rr = r(rng);
        dc.Ellipse(cx - rr, cy - rr, cx + rr + 1, cy + rr + 1);
    }
    dc.SelectBrush(kv::TBrush::Hatched(kv::THatch::DiagCross, kv::Rgb(200, 0, 0)));
    for (int i = 0; i < 50; ++i) {
        kv::TPoint tri[] = {{x(rng), y(rng)}, {x(rng), y(rng)}, {x(rng), y(rng)}};
        dc.Polygon(tri, 3);
    }
    dc.SelectFont(kv::MakeLogFont("Arial", 10, 96));
    dc.SetBkMode(kv::TBkMode::Transparent);
    for (int i = 0; i < 50; ++i)
        dc.TextOut(x(rng), y(rng), "P12");
}

std::vector<uint8_t> MakePicture() {
    kv::TScreenDescription s;
    kv::TEmfDc dc(kv::TEmfDc::FrameForPixels(600, 400, s), u"bench", s);
    Draw(dc);
    return dc.Finish();
}

void BM_PlayPicture(benchmark::State& state) {
    kv::TEmfPicture picture(MakePicture());
    kv::TBitmap bitmap(600, 400);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        dc.DrawPicture(picture, {0, 0, 600, 400});
    }
}
BENCHMARK(BM_PlayPicture)->Unit(benchmark::kMillisecond);

// The same drawing made directly, for the player's share of the time.
void BM_DrawDirectly(benchmark::State& state) {
    kv::TBitmap bitmap(600, 400);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        Draw(dc);
    }
}
BENCHMARK(BM_DrawDirectly)->Unit(benchmark::kMillisecond);

} // namespace

// Fonts need the application object, which must go before Qt's own exit routines run.
KORVANE_BENCHMARK_MAIN_WITH_APP()
