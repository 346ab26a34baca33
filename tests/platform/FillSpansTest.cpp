// Solid fills written as spans into a bitmap against the same fills through
// QPainter's path filler (the pixels every picture was drawn with so far), pixel
// for pixel: polygons by both fill rules (concave, crossing themselves, with
// repeated and collinear corners, flat and single-point ones), rectangles,
// ellipses, pies, chords, rectangle and region fills; corners beyond the bitmap
// and far beyond it; clipping by rectangles and by regions that are none; every
// raster mode; and seeded sweeps that reach the ties the filler's rounding decides.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/ScanConvert.h"

namespace kv {
namespace {

using test::White;

enum class TFillShape { Polygon, Rectangle, Ellipse, Pie, Chord, FillRect, Region };

struct TFillCase {
    TFillShape shape = TFillShape::Polygon;
    std::vector<TPoint> points; // a polygon's corners; two corners of a box, then the arc's rays
    TFillMode mode = TFillMode::Alternate;
    TRop2 rop = TRop2::Copy;
    std::vector<TRect> clip; // none: no clipping; else the union of these (empty rectangles: nothing)
    bool pen = false;        // an outline as well
};

std::string DescribeFill(const TFillCase& c) {
    static const char* const names[] = {"polygon", "rectangle", "ellipse", "pie",
                                        "chord",   "fill rect", "region"};
    std::string s = names[static_cast<int>(c.shape)];
    s += c.mode == TFillMode::Winding ? " winding" : " alternate";
    s += " rop " + std::to_string(static_cast<int>(c.rop)) + ":";
    for (TPoint p : c.points)
        s += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    for (const TRect& r : c.clip)
        s += " clip " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
             "," + std::to_string(r.bottom);
    return s;
}

TRect BoxOf(const TFillCase& c) {
    return {c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y};
}

// The cases drawn one over another in turning colours on a bitmap with a
// pattern (so that the raster modes have something to work on), with spans or
// through the painter.
TBitmap DrawFills(const std::vector<TFillCase>& cases, int w, int h, bool spans) {
    TBitmap b(w, h, White);
    {
        TImageDc ground(b);
        for (int y = 0; y < h; y += 3)
            ground.FillRect({0, y, w, y + 1}, TBrush::Solid(Rgb(20 + y % 200, 90, 160)));
    }
    TImageDc dc(b);
    dc.SetFillSpans(spans);
    int k = 0;
    for (const TFillCase& c : cases) {
        if (!c.clip.empty()) {
            const TRegion clip = TRegion::FromRects(c.clip.data(), static_cast<int>(c.clip.size()));
            dc.SelectClipRegion(&clip);
        }
        const TColorRef colour = Rgb(k * 37 % 256, k * 91 % 256, 200 - k % 50);
        dc.SelectBrush(TBrush::Solid(colour));
        dc.SelectPen(c.pen ? TPen{TPenStyle::Solid, 0, Rgb(0, 0, 0)} : TPen{TPenStyle::Null, 0, 0});
        dc.SetPolyFillMode(c.mode);
        dc.SetRop2(c.rop);
        const TRect r = c.points.size() >= 2 ? BoxOf(c) : TRect{};
        const TPoint s = c.points.size() >= 4 ? c.points[2] : TPoint{},
                     e = c.points.size() >= 4 ? c.points[3] : s;
        switch (c.shape) {
        case TFillShape::Polygon:
            dc.Polygon(c.points.data(), static_cast<int>(c.points.size()));
            break;
        case TFillShape::Rectangle:
            dc.Rectangle(r.left, r.top, r.right, r.bottom);
            break;
        case TFillShape::Ellipse:
            dc.Ellipse(r.left, r.top, r.right, r.bottom);
            break;
        case TFillShape::Pie:
            dc.Pie(r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
            break;
        case TFillShape::Chord:
            dc.Chord(r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
            break;
        case TFillShape::FillRect:
            dc.FillRect(r, TBrush::Solid(colour));
            break;
        case TFillShape::Region: {
            // Two crossing boxes as one region: rectangles in bands, with a notch.
            const TRect rects[] = {r, {r.left + 3, r.top - 4, r.left + 9, r.bottom + 5}};
            dc.PaintRegion(TRegion::FromRects(rects, 2));
            break;
        }
        }
        dc.SetRop2(TRop2::Copy);
        dc.SelectClipRegion(nullptr);
        ++k;
    }
    return b;
}

int DifferingPixels(const TBitmap& a, const TBitmap& b, int* firstX = nullptr, int* firstY = nullptr) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                if (n++ == 0 && firstX) *firstX = x, *firstY = y;
            }
    return n;
}

// Each case alone on a fresh bitmap, both ways; the first differing pixel named.
void ExpectSameFills(const std::vector<TFillCase>& cases, int w, int h) {
    for (const TFillCase& c : cases) {
        const TBitmap got = DrawFills({c}, w, h, true), want = DrawFills({c}, w, h, false);
        int x = 0, y = 0;
        const int n = DifferingPixels(got, want, &x, &y);
        EXPECT_EQ(n, 0) << DescribeFill(c) << ": first at (" << x << "," << y << ")";
    }
}

TEST(FillSpans, ShapesFillThePixelsOfThePathFiller) {
    std::vector<TFillCase> cases;
    const std::vector<std::vector<TPoint>> polygons = {
        {{10, 10}, {50, 12}, {30, 40}},                                               // triangle
        {{5, 5}, {60, 5}, {60, 45}, {5, 45}},                                         // box
        {{5, 5}, {60, 5}, {60, 45}, {5, 45}, {5, 5}},                                 // box closed by hand
        {{10, 40}, {30, 5}, {50, 40}, {30, 25}},                                      // concave arrow
        {{30, 2}, {40, 45}, {5, 15}, {55, 15}, {20, 45}},                             // star: crossing itself
        {{10, 10}, {50, 10}, {10, 40}, {50, 40}},                                     // bow tie
        {{5, 5}, {70, 5}, {70, 50}, {5, 50}, {20, 15}, {55, 15}, {55, 40}, {20, 40}}, // box in box
        {{12, 8}, {12, 8}, {40, 9}, {40, 9}, {25, 33}},                               // repeated corners
        {{5, 20}, {25, 20}, {45, 20}, {45, 30}, {5, 30}},                             // collinear corners
        {{5, 20}, {60, 20}},                                                          // flat: two corners
        {{5, 20}, {60, 21}, {30, 20}},                                                // a sliver
        {{30, 30}, {30, 30}, {30, 30}},                                               // one point
        {{0, 0}, {79, 1}, {78, 59}, {1, 58}},                                         // the bitmap's edges
        {{-20, -10}, {100, 5}, {60, 90}, {-5, 70}},                                   // beyond every edge
        {{-40, 30}, {-5, 10}, {-10, 50}},                                             // left of the bitmap
        {{20, 70}, {60, 65}, {40, 90}},                                               // below it
        {{-900000, 30}, {900000, 31}, {40, 50}},                                      // far, within reach
        {{40, -1000000}, {41, 1000000}, {-3, 20}},                                    // far and steep
        {{-3000000, 10}, {3000000, 20}, {40, 55}},                                    // beyond reach
        {{-2147483000, -2147483000}, {2147483000, 100}, {50, 2147483000}},            // the ends of int
        {{1, 1}, {2, 59}, {3, 1}},                                                    // steep and thin
        {{0, 30}, {79, 31}, {0, 32}},                                                 // shallow and thin
    };
    const std::vector<std::vector<TRect>> clips = {{},
                                                   {{20, 15, 61, 46}},
                                                   {{-10, 30, 45, 90}},
                                                   {{10, 10, 30, 30}, {40, 20, 70, 50}},
                                                   {{25, 25, 25, 40}}};
    for (const auto& p : polygons)
        for (TFillMode mode : {TFillMode::Alternate, TFillMode::Winding})
            for (const auto& clip : clips)
                cases.push_back({TFillShape::Polygon, p, mode, TRop2::Copy, clip});
    // Boxes: inside, on the edges, beyond them, one pixel, far.
    const std::vector<std::vector<TPoint>> boxes = {
        {{10, 10}, {50, 40}, {70, 25}, {10, 5}},    {{0, 0}, {80, 60}, {0, 30}, {80, 30}},
        {{-15, -8}, {30, 22}, {40, -8}, {-15, 22}}, {{33, 33}, {35, 35}, {36, 33}, {33, 36}},
        {{20, 10}, {21, 50}, {21, 30}, {20, 30}},   {{-2000000, 5}, {40, 2000000}, {40, 5}, {-2000000, 5}},
        {{5, 12}, {76, 49}, {5, 49}, {76, 12}}};
    for (TFillShape shape : {TFillShape::Rectangle, TFillShape::Ellipse, TFillShape::Pie, TFillShape::Chord,
                             TFillShape::FillRect, TFillShape::Region})
        for (const auto& b : boxes)
            for (const auto& clip : clips)
                cases.push_back({shape, b, TFillMode::Alternate, TRop2::Copy, clip});
    // Raster modes and outlines over the fills.
    for (TRop2 rop : {TRop2::Xor, TRop2::NotXor})
        for (TFillShape shape : {TFillShape::Polygon, TFillShape::Rectangle, TFillShape::Ellipse,
                                 TFillShape::FillRect, TFillShape::Region})
            for (const auto& clip : clips) {
                const auto& p = shape == TFillShape::Polygon ? polygons[4] : boxes[0];
                cases.push_back({shape, p, TFillMode::Winding, rop, clip});
                cases.push_back({shape, p, TFillMode::Alternate, rop, clip, true});
            }
    ExpectSameFills(cases, 80, 60);
}

// Thousands of random polygons, boxes and arcs with random fill rules, raster
// modes and clips: the filler's 16.16 steps, its rounding of slopes and its
// cutting of edges at the clip's sides decide pixel centres that lie on an edge,
// and a span writer that does not follow them exactly misses some.
void RandomFillSweep(unsigned seed, int reach, int count) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-reach, 60 + reach), y(-reach, 50 + reach), corners(3, 9),
        small(-12, 60), coin(0, 7), shape(0, 9);
    auto point = [&] { return TPoint{x(random), y(random)}; };
    std::vector<TFillCase> cases;
    for (int i = 0; i < count; ++i) {
        TFillCase c;
        c.shape = TFillShape::Polygon;
        const int s = shape(random);
        if (s < 6) {
            for (int k = corners(random); k > 0; --k)
                c.points.push_back(point());
        } else {
            c.shape = s == 6   ? TFillShape::Ellipse
                      : s == 7 ? TFillShape::Pie
                      : s == 8 ? TFillShape::Chord
                               : TFillShape::Rectangle;
            for (int k = 0; k < 4; ++k)
                c.points.push_back({small(random), small(random)});
        }
        c.mode = coin(random) < 4 ? TFillMode::Alternate : TFillMode::Winding;
        const int r = coin(random);
        c.rop = r == 0 ? TRop2::Xor : r == 1 ? TRop2::NotXor : TRop2::Copy;
        const int clip = coin(random);
        if (clip == 0) {
            const int l = small(random) / 2 + 6, t = small(random) / 2 + 6;
            c.clip = {{l, t, l + 20, t + 15}};
        } else if (clip == 1) {
            const int l = small(random) / 2, t = small(random) / 2;
            c.clip = {
                {l, t, l + 14, t + 22}, {l + 20, t + 5, l + 35, t + 12}, {l + 5, t + 25, l + 30, t + 30}};
        } else if (clip == 2) {
            c.clip = {{small(random), small(random), small(random), small(random)}};
        }
        cases.push_back(c);
    }
    // Several hundred to a bitmap, over each other, so that a pixel set by one
    // fill and not by another also counts.
    for (size_t from = 0; from < cases.size(); from += 500) {
        const std::vector<TFillCase> part(cases.begin() + static_cast<long>(from),
                                          cases.begin() +
                                              static_cast<long>(std::min(cases.size(), from + 500)));
        EXPECT_EQ(DifferingPixels(DrawFills(part, 48, 40, true), DrawFills(part, 48, 40, false)), 0)
            << "seed " << seed << ", fills " << from << " ..";
    }
    // And each of the first alone, where a difference is named.
    ExpectSameFills(std::vector<TFillCase>(cases.begin(), cases.begin() + std::min(count, 600)), 48, 40);
}

TEST(FillSpans, ARandomSweepFillsThePixelsOfThePathFiller) {
    RandomFillSweep(101, 12, 6000);
}

// Corners far outside the bitmap: long edges whose slopes are rounded to 16.16 and
// which the filler cuts at the sides of the clip.
TEST(FillSpans, ARandomSweepOfFarCornersFillsThePixelsOfThePathFiller) {
    RandomFillSweep(7, 3000, 2000);
    RandomFillSweep(8, 200000, 1000);
}

// The polygon spans themselves: ordered, within the clip, and refused beyond reach.
TEST(FillSpans, PolygonSpansStayInTheClipAndRefuseFarCorners) {
    TScanBuffers buffers;
    std::vector<TSpan> spans;
    const TPoint star[] = {{30, -20}, {45, 70}, {-10, 15}, {75, 15}, {10, 70}};
    const TRect clip{5, 3, 50, 40};
    for (bool winding : {false, true}) {
        ASSERT_TRUE(PolygonFillSpans(star, 5, winding, clip, buffers, spans));
        ASSERT_FALSE(spans.empty());
        for (size_t i = 0; i < spans.size(); ++i) {
            const TSpan& s = spans[i];
            EXPECT_TRUE(s.left < s.right && s.left >= clip.left && s.right <= clip.right && s.y >= clip.top &&
                        s.y < clip.bottom);
            if (i > 0) EXPECT_TRUE(spans[i - 1].y < s.y || spans[i - 1].right < s.left);
        }
    }
    const TPoint far[] = {{0, 0}, {FillReach + 1, 0}, {0, 10}};
    EXPECT_FALSE(PolygonFillSpans(far, 3, false, clip, buffers, spans));
    const TPoint near[] = {{0, 0}, {FillReach, 0}, {0, -FillReach}};
    EXPECT_TRUE(PolygonFillSpans(near, 3, false, clip, buffers, spans));
}

} // namespace
} // namespace kv
