// One redraw of a full segment table through the world view: 9001 segments,
// half of them crossing the view's edge, clipped and drawn on a 1000 x 700
// off-screen bitmap (the goal is one frame at 60 Hz, 16 ms).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kernel/Capacities.h"
#include "platform/PaintDc.h"
#include "view/Pens.h"
#include "view/ViewState.h"
#include "Picture.h"

namespace {

struct TSegment {
    kv::TVec2 p, q;
};

// The view shows x in [-10, 10] and y in [-7, 7].
std::vector<TSegment> MakeSegments() {
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> x(-10, 10), y(-7, 7), far(-500, 500);
    std::vector<TSegment> segments;
    for (int i = 0; i < kv::MaxSegments; ++i) {
        kv::TVec2 p{x(rng), y(rng)}, q{x(rng), y(rng)};
        if (i % 2 == 1) {
            // From inside the view to well beyond one of its sides.
            q = {far(rng), far(rng)};
            if (q.x > -20 && q.x < 20) q.x += q.x < 0 ? -20 : 20;
        }
        segments.push_back({p, q});
    }
    return segments;
}

kv::TWorldView MakeView() {
    kv::TWorldView view;
    view.SetArea({0, 0, 1000, 700, false});
    view.SetViewByCentre(0, 0, 10);
    return view;
}

void BM_DrawSegmentsClipped(benchmark::State& state) {
    const std::vector<TSegment> segments = MakeSegments();
    const kv::TWorldView view = MakeView();
    kv::TPenContext context;
    context.itemColors.fill(kv::Rgb(0, 0, 160));
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        auto dc = kv::MakeBitmapDc(bitmap);
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        // One pen for the whole layer, as the painters make them.
        dc->SelectPen(kv::CreateItemPen(context, {4, 1, 0}));
        int drawn = 0;
        for (const TSegment& s : segments)
            drawn += view.DrawSegment(*dc, s.p, s.q, true);
        benchmark::DoNotOptimize(drawn);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_DrawSegmentsClipped)->Unit(benchmark::kMillisecond);

// The clipping alone, without drawing.
void BM_ClipSegmentsToView(benchmark::State& state) {
    const std::vector<TSegment> segments = MakeSegments();
    const kv::TWorldView view = MakeView();
    for (auto _ : state) {
        int kept = 0;
        for (const TSegment& s : segments) {
            kv::TVec2 p = s.p, q = s.q;
            kept += view.ClipToView(p, q);
            benchmark::DoNotOptimize(p);
        }
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_ClipSegmentsToView)->Unit(benchmark::kMicrosecond);

} // namespace
