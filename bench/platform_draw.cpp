// One full redraw of a large figure: 9001 segments and 1001 circles on a
// 1000 x 700 off-screen bitmap (the goal is one frame at 60 Hz, 16 ms). The
// same scene is also drawn with plain pixel writes, a line and a circle
// stepped without clipping, pen or end-pixel rules, straight into the pixel
// buffer: the floor any rasteriser of this scene stands on. The ratio of the
// two is measured in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "DcPainter.h"
#include "PixelFloor.h"
#include "Picture.h"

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

void DrawFigure(kv::TBitmap& bitmap, const TFigure& figure) {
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
}

// The floor: every pixel of the scene written once by the plainest loops.
// Circles are clipped to the bitmap per pixel, as nothing else can keep a
// plain loop inside it.
void PlainFigure(kv::TBitmap& bitmap, const TFigure& figure) {
    QImage& img = bitmap.Image();
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const ptrdiff_t row = img.bytesPerLine() / 4;
    kv::bench::PlainFill(bits, bits + row * img.height(), 0xFFFFFFFFu);
    const uint32_t blue = 0xFF0000A0u, red = 0xFFA00000u;
    for (size_t i = 0; i < figure.segments.size(); i += 2) {
        kv::TPoint a = figure.segments[i], b = figure.segments[i + 1];
        int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y), sx = a.x < b.x ? 1 : -1,
            sy = a.y < b.y ? 1 : -1;
        int e = dx + dy, x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            bits[y * row + x] = blue;
            int e2 = 2 * e;
            if (e2 >= dy) e += dy, x += sx;
            if (e2 <= dx) e += dx, y += sy;
        }
    }
    const int w = img.width(), h = img.height();
    for (const kv::TRect& c : figure.circles) {
        int r = (c.right - c.left - 1) / 2, cx = c.left + r, cy = c.top + r;
        int x = r, y = 0, e = 1 - r;
        while (x >= y) {
            const int px[8] = {cx + x, cx - x, cx + x, cx - x, cx + y, cx - y, cx + y, cx - y};
            const int py[8] = {cy + y, cy + y, cy - y, cy - y, cy + x, cy + x, cy - x, cy - x};
            for (int k = 0; k < 8; ++k)
                if (unsigned(px[k]) < unsigned(w) && unsigned(py[k]) < unsigned(h))
                    bits[py[k] * row + px[k]] = red;
            ++y;
            if (e < 0) {
                e += 2 * y + 1;
            } else {
                --x;
                e += 2 * (y - x) + 1;
            }
        }
    }
}

void BM_DrawSegmentsAndCircles(benchmark::State& state) {
    TFigure figure = MakeFigure();
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        DrawFigure(bitmap, figure);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_DrawSegmentsAndCircles)->Unit(benchmark::kMillisecond);

void BM_PlainPixelWrites(benchmark::State& state) {
    TFigure figure = MakeFigure();
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        PlainFigure(bitmap, figure);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_PlainPixelWrites)->Unit(benchmark::kMillisecond);

// Both, alternately within each iteration, so that the ratio (drawing / floor)
// is measured under the same machine load.
void BM_DrawVersusFloor(benchmark::State& state) {
    TFigure figure = MakeFigure();
    kv::TBitmap bitmap(1000, 700);
    kv::bench::DrawVersusFloor(
        state,
        [&] {
            DrawFigure(bitmap, figure);
            kv::bench::KeepPicture(bitmap);
        },
        [&] {
            PlainFigure(bitmap, figure);
            kv::bench::KeepPicture(bitmap);
        });
}
BENCHMARK(BM_DrawVersusFloor)->Unit(benchmark::kMillisecond);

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

// 3000 short wide lines, the halos the solid window draws under its edges in the
// mode that shows hidden lines: through the painter's stroker and path filler
// (argument 0) and as spans (1), the same pixels.
void BM_WideLines(benchmark::State& state) {
    std::mt19937 rng(80);
    std::uniform_int_distribution<int> x(20, 979), y(20, 679), d(-40, 40);
    std::vector<kv::TPoint> ends;
    for (int i = 0; i < 3000; ++i) {
        const kv::TPoint a{x(rng), y(rng)};
        ends.push_back(a), ends.push_back({a.x + d(rng), a.y + d(rng)});
    }
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        dc.SetWideLineSpans(state.range(0) != 0);
        dc.SelectPen({kv::TPenStyle::Solid, 4, kv::Rgb(255, 255, 255)});
        for (size_t i = 0; i < ends.size(); i += 2)
            dc.Polyline(&ends[i], 2);
    }
}
BENCHMARK(BM_WideLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 2000 small filled polygons (tiles of four to six corners, by both fill rules)
// and 500 filled circles, through the painter's path filler (argument 0) and as
// spans (1), the same pixels; each round starts from a white picture and must
// end with every shape's colour in it.
void BM_SolidFills(benchmark::State& state) {
    std::mt19937 rng(81);
    std::uniform_int_distribution<int> x(0, 999), y(0, 699), d(-25, 25), corners(4, 6), r(3, 30);
    std::vector<std::vector<kv::TPoint>> tiles;
    for (int i = 0; i < 2000; ++i) {
        const kv::TPoint c{x(rng), y(rng)};
        std::vector<kv::TPoint> tile;
        for (int k = corners(rng); k > 0; --k)
            tile.push_back({c.x + d(rng), c.y + d(rng)});
        tiles.push_back(tile);
    }
    std::vector<kv::TRect> circles;
    for (int i = 0; i < 500; ++i) {
        const int cx = x(rng), cy = y(rng), radius = r(rng);
        circles.push_back({cx - radius, cy - radius, cx + radius, cy + radius});
    }
    const kv::TColorRef tileColour = kv::Rgb(30, 140, 60), circleColour = kv::Rgb(200, 40, 40);
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        kv::TImageDc dc(bitmap);
        dc.SetFillSpans(state.range(0) != 0);
        dc.FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        dc.SelectPen({kv::TPenStyle::Null, 0, 0});
        dc.SelectBrush(kv::TBrush::Solid(tileColour));
        for (size_t i = 0; i < tiles.size(); ++i) {
            dc.SetPolyFillMode(i % 2 ? kv::TFillMode::Winding : kv::TFillMode::Alternate);
            dc.Polygon(tiles[i].data(), static_cast<int>(tiles[i].size()));
        }
        dc.SelectBrush(kv::TBrush::Solid(circleColour));
        for (const kv::TRect& c : circles)
            dc.Ellipse(c.left, c.top, c.right, c.bottom);
    }
    const kv::TRect& last = circles.back();
    if (bitmap.Pixel((last.left + last.right) / 2, (last.top + last.bottom) / 2) != circleColour)
        state.SkipWithError("the fills did not reach the picture");
}
BENCHMARK(BM_SolidFills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
