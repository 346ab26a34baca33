// Drawing the embedded pictures of a graphic window: 20 pasted metafiles (each 200
// lines, 20 hatched triangles and 10 texts), opaque and transparent, half of
// them attached to an object, played into their rectangles on a 1000 x 700
// off-screen bitmap. What a repaint of the top layer costs for them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AppMain.h"
#include "platform/Application.h"
#include "platform/EmfWriter.h"
#include "platform/Font.h"
#include "platform/PaintDc.h"
#include "view/OLMWinm.h"
#include "Picture.h"

namespace {

kv::TEmfPicture MakePicture(int seed) {
    const kv::TScreenDescription s = kv::ScreenDescription();
    kv::TEmfDc dc(kv::TEmfDc::FrameForPixels(200, 150, s), std::u16string(u"bench\0p\0\0", 9), s);
    dc.SelectPen({kv::TPenStyle::Solid, 1, kv::Rgb(0, 0, 160)});
    for (int i = 0; i < 200; ++i) {
        dc.MoveTo((i * 7 + seed) % 200, (i * 13) % 150);
        dc.LineTo((i * 11) % 200, (i * 3 + seed) % 150);
    }
    dc.SelectBrush(kv::TBrush::Hatched(kv::THatch::DiagCross, kv::Rgb(160, 0, 0)));
    for (int i = 0; i < 20; ++i) {
        kv::TPoint tri[] = {{i * 9, 10}, {i * 9 + 20, 60}, {i * 9 + 5, 90}};
        dc.Polygon(tri, 3);
    }
    dc.SelectFont(kv::MakeLogFont("Arial", 10, 96));
    for (int i = 0; i < 10; ++i)
        dc.TextOut(10, 10 + i * 13, "Korvane " + std::to_string(i));
    return kv::TEmfPicture(dc.Finish());
}

class TBenchWin : public kv::TOLMWinm {
public:
    TBenchWin() : TOLMWinm(nullptr, "bench") {
        SetArea(1000, 700);
        AreaChanged();
        for (int i = 0; i < 20; ++i) {
            kv::TPictureNode p;
            p.metafile = MakePicture(i);
            p.sequenceId = i;
            p.attachment = i % 2 ? 0 : -1;
            p.transparent = i % 3 != 0;
            p.xLeft = -4.5L + (i % 5) * 1.8L;
            p.xRight = p.xLeft + 1.6L;
            p.yTop = 4.5L - (i / 5) * 2.2L;
            p.yBottom = p.yTop - 1.2L;
            Pictures().push_back(std::move(p));
        }
    }
    kv::TVec2 AttachedObjectPosition(int32_t) const override { return {0.05L, -0.05L}; }
};

void BM_DrawPictures(benchmark::State& state) {
    TBenchWin w;
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        auto dc = kv::MakeBitmapDc(bitmap);
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        w.DrawPictures(*dc);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_DrawPictures)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
