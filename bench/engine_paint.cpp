// Painting a construction window: a repaint with every layer valid (what most paints
// cost), a hyperbolic window that redraws its background with the cached traces on
// every paint, the check that the traces' cache still fits the figure (done before
// every paint), and the fill regions with the XOR raster operation.
#include <benchmark/benchmark.h>

#include "../tests/engine/NullDc.h"
#include "AppMain.h"
#include "engine/support/PaintTestWin.h"
#include "platform/PaintDc.h"

using namespace kv;

namespace {

using kvtest::TNullDc;
using kvtest::TPaintTestWin;

// 600 x 400 over [-6, 6] x [-4, 4]; 40 fixed points, a point on a circle traced in
// 100 steps, ten square fill regions.
void Build(TPaintTestWin& w) {
    kvtest::FrameView(w);
    for (int i = 0; i < 10; ++i) {
        const Real x = -5 + i, y = -3 + 0.5L * i;
        const int first = w.Fixed(x, y);
        w.Fixed(x + 2, y), w.Fixed(x + 2, y + 2), w.Fixed(x, y + 2);
        TFillRegion r;
        for (int k = 0; k < 4; ++k)
            r.points[k] = static_cast<int16_t>(first + k);
        r.points[4] = -1;
        r.colour = static_cast<int16_t>(2 + i);
        w.Figure().fillRegions.regions.push_back(r);
    }
    const int moving = w.OnCircle({0.5L, 0.25L}, 0.5L);
    w.Traces().Append(TTrace(TraceKindPath, true, 0, static_cast<int16_t>(moving), 0, 1, 100, 4, 0));
    w.UpdateTraces();
}

void BM_RepaintWithValidLayers(benchmark::State& state) {
    TPaintTestWin w;
    Build(w);
    TNullDc dc;
    w.Paint(dc);
    for (auto _ : state)
        w.Paint(dc);
}
BENCHMARK(BM_RepaintWithValidLayers);

void BM_HyperbolicRepaintWithCachedTraces(benchmark::State& state) {
    TPaintTestWin w(true);
    Build(w);
    TNullDc dc;
    w.Paint(dc);
    for (auto _ : state)
        w.Paint(dc);
}
BENCHMARK(BM_HyperbolicRepaintWithCachedTraces);

void BM_TraceCacheCheck(benchmark::State& state) {
    TPaintTestWin w;
    Build(w);
    for (auto _ : state)
        benchmark::DoNotOptimize(w.TracesStale());
}
BENCHMARK(BM_TraceCacheCheck);

void BM_XorFillRegions(benchmark::State& state) {
    TPaintTestWin w;
    Build(w);
    w.SetFillMode(FillModeXor);
    TBitmap bitmap(600, 400);
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap);
    for (auto _ : state)
        w.DrawFillRegions(*dc);
}
BENCHMARK(BM_XorFillRegions);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
