// One full redraw of a large figure: 9001 segments and 1001 circles on a
// 1000 x 700 off-screen bitmap (the goal is one frame at 60 Hz, 16 ms).
#include <benchmark/benchmark.h>

#include <random>

#include "DcPainter.h"

namespace {

struct TFigure {
    std::vector<kv::TPoint> segments; // pairs
    std::vector<kv::TRect> circles;
};

TFigure MakeFigure() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, 999), y(0, 699), r(2, 150);
    TFigure f;
    for (int i = 0; i < 9001; ++i)
        f.segments.push_back({x(rng), y(rng)}), f.segments.push_back({x(rng), y(rng)});
    for (int i = 0; i < 1001; ++i) {
        int cx = x(rng), cy = y(rng), rr = r(rng);
        f.circles.push_back({cx - rr, cy - rr, cx + rr + 1, cy + rr + 1});
    }
    return f;
}

void BM_DrawSegmentsAndCircles(benchmark::State& state) {
    TFigure figure = MakeFigure();
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        dc.FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        dc.SelectPen({kv::TPenStyle::Solid, 1, kv::Rgb(0, 0, 160)});
        for (size_t i = 0; i < figure.segments.size(); i += 2) {
            dc.MoveTo(figure.segments[i].x, figure.segments[i].y);
            dc.LineTo(figure.segments[i + 1].x, figure.segments[i + 1].y);
        }
        dc.SelectBrush(kv::TBrush::Hollow());
        dc.SelectPen({kv::TPenStyle::Solid, 1, kv::Rgb(160, 0, 0)});
        for (const kv::TRect& c : figure.circles)
            dc.Ellipse(c.left, c.top, c.right, c.bottom);
        benchmark::DoNotOptimize(bitmap.Pixel(500, 350));
    }
}
BENCHMARK(BM_DrawSegmentsAndCircles)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
void BM_SegmentsOnly(benchmark::State& state) {
    TFigure figure = MakeFigure();
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        for (size_t i = 0; i < figure.segments.size(); i += 2) {
            dc.MoveTo(figure.segments[i].x, figure.segments[i].y);
            dc.LineTo(figure.segments[i + 1].x, figure.segments[i + 1].y);
        }
    }
}
BENCHMARK(BM_SegmentsOnly)->Unit(benchmark::kMillisecond);
void BM_CirclesOnly(benchmark::State& state) {
    TFigure figure = MakeFigure();
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        dc.SelectBrush(kv::TBrush::Hollow());
        for (const kv::TRect& c : figure.circles)
            dc.Ellipse(c.left, c.top, c.right, c.bottom);
    }
}
BENCHMARK(BM_CirclesOnly)->Unit(benchmark::kMillisecond);
} // namespace
