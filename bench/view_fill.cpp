// A filled regular hyperbolic 1000-gon about the centre of the disk, vertices at
// model radius 0.95 and the whole disk in view, painted into a 1000 x 700 image:
// the sides sampled as arcs, the polygon's region cut to the area and painted.
// Arcs of a full circle and of one leaving the view drawn as chords alongside.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "view/Arc.h"
#include "view/Fill.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

struct TScene {
    TWorldView view;
    TBitmap bitmap{1000, 700};
    std::unique_ptr<TDeviceContext> bitmapDc = MakeBitmapDc(bitmap);
    TDeviceContext& dc = *bitmapDc;
    TFillContext ctx{&view, &dc, TDrawTarget::Screen};
    TScene() {
        view.SetArea(TViewArea{0, 0, 1000, 700, false});
        view.SetViewCentreHalf(0, 0, 1.07L, 1.07L, false);
        view.Sync();
        dc.SelectBrush(TBrush::Solid(Rgb(0, 128, 255)));
        dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
    }
};

void BM_FillHyperbolic1000Gon(benchmark::State& state) {
    TScene scene;
    scene.ctx.hyperbolic = true;
    const int n = 1000;
    std::vector<TVec2> points(n);
    std::vector<uint8_t> defined(n, 1);
    std::vector<int16_t> list(n + 1, -1);
    for (int i = 0; i < n; ++i) {
        Real a = 2 * PiDouble * i / n;
        points[i] = {0.95L * std::cos(a), 0.95L * std::sin(a)};
        list[i] = static_cast<int16_t>(i);
    }
    const TPointTableRef table{points.data(), defined.data(), n};
    for (auto _ : state) {
        bool drawn = FillPolygonByCodes(scene.ctx, table, list, 5);
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_FillHyperbolic1000Gon)->Unit(benchmark::kMillisecond);

void BM_ArcsAsChords(benchmark::State& state) {
    TScene scene;
    scene.dc.SelectPen(TPen{TPenStyle::Solid, 1, Rgb(0, 0, 0)});
    for (auto _ : state) {
        DrawArcClipped(scene.ctx, {0, 0}, {1, 0}, 2 * PiDouble, 1);
        DrawArcClipped(scene.ctx, {0, -20}, {0, -41}, 2 * PiDouble, 1);
    }
}
BENCHMARK(BM_ArcsAsChords)->Unit(benchmark::kMicrosecond);

} // namespace
