// The polygon fill that needs no region: its spans against the region Qt builds of the
// same polygon (the pixels every picture was drawn with so far), on tiles like the
// Penrose window's, concave and crossing polygons, both fill rules, far vertices and
// clipping rectangles; and the bitmap fill against the region fill, pixel for pixel.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DcRegion.h"
#include "platform/DeviceContext.h"
#include "platform/PaintDc.h"

using namespace kv;

namespace {

// The pixels of `within` a region holds, row by row as '#' and '.'.
std::string PixelsOf(const TRegion& region, const TRect& within) {
    std::string s;
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x)
            s += region.Contains(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::string PixelsOf(const std::vector<TSpan>& spans, const TRect& within) {
    std::string s(static_cast<size_t>(within.Height()) * (within.Width() + 1), '.');
    for (int y = 0; y < within.Height(); ++y)
        s[static_cast<size_t>(y) * (within.Width() + 1) + within.Width()] = '\n';
    for (const TSpan& p : spans)
        for (int x = p.left; x < p.right; ++x)
            s[static_cast<size_t>(p.y - within.top) * (within.Width() + 1) + (x - within.left)] = '#';
    return s;
}

// Spans in order: rows from the top, disjoint and left to right within a row.
bool Ordered(const std::vector<TSpan>& spans) {
    for (size_t i = 1; i < spans.size(); ++i) {
        const TSpan &a = spans[i - 1], &b = spans[i];
        if (b.y < a.y || (b.y == a.y && b.left < a.right)) return false;
    }
    return true;
}

void ExpectSameAsRegion(const std::vector<TPoint>& poly, TFillMode mode, const TRect& within) {
    std::vector<TSpan> spans;
    PolygonRegionSpans(poly.data(), static_cast<int>(poly.size()), mode, within, spans);
    const TRegion region = TRegion::FromRect(within).Intersected(
        TRegion::FromPolygon(poly.data(), static_cast<int>(poly.size()), mode));
    std::string where;
    for (TPoint p : poly)
        where += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    ASSERT_EQ(PixelsOf(spans, within), PixelsOf(region, within))
        << where << (mode == TFillMode::Winding ? "winding" : "alternate");
    EXPECT_TRUE(Ordered(spans)) << where;
}

struct TShapeCase {
    const char* name;
    std::vector<TPoint> poly;
};

TEST(PolygonSpans, SameAsRegionForShapesWithEdgeCases) {
    const std::vector<TShapeCase> cases = {
        {"kite", {{20, 5}, {34, 18}, {20, 40}, {6, 18}}},
        {"dart (concave)", {{20, 5}, {34, 38}, {20, 26}, {6, 38}}},
        {"thin rhomb", {{2, 20}, {30, 17}, {58, 20}, {30, 23}}},
        {"axis rectangle", {{5, 5}, {25, 5}, {25, 15}, {5, 15}}},
        {"rectangle closed again", {{5, 5}, {25, 5}, {25, 15}, {5, 15}, {5, 5}}},
        {"clockwise triangle", {{5, 5}, {5, 30}, {40, 12}}},
        {"steep edges", {{10, 0}, {11, 45}, {12, 0}}},
        {"shallow edges", {{0, 10}, {59, 11}, {0, 12}}},
        {"bow tie (crossing)", {{5, 5}, {40, 30}, {40, 5}, {5, 30}}},
        {"star (winding differs)", {{30, 2}, {42, 38}, {10, 14}, {50, 14}, {18, 38}}},
        {"line (no area)", {{5, 5}, {30, 20}, {5, 5}}},
        {"one pixel", {{7, 7}, {8, 7}, {8, 8}, {7, 8}}},
    };
    const TRect whole{-2, -2, 62, 47};
    const TRect cut{9, 8, 31, 22};
    for (const TShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (TFillMode mode : {TFillMode::Winding, TFillMode::Alternate}) {
            ExpectSameAsRegion(c.poly, mode, whole);
            ExpectSameAsRegion(c.poly, mode, cut);
        }
    }
}

TEST(PolygonSpans, SameAsRegionForRandomPolygons) {
    std::mt19937 rng(80);
    std::uniform_int_distribution<int> coord(-10, 70), sides(3, 7);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586), radius(1, 40);
    const TRect within{-5, -5, 66, 66};
    for (int i = 0; i < 400; ++i) {
        std::vector<TPoint> poly;
        if (i % 2 == 0) {
            // Convex: corners in angle order about a centre, as tiles are.
            std::vector<double> a(static_cast<size_t>(sides(rng)));
            for (double& t : a)
                t = angle(rng);
            std::sort(a.begin(), a.end());
            const double cx = coord(rng), cy = coord(rng), r = radius(rng);
            for (double t : a)
                poly.push_back({static_cast<int>(std::lround(cx + r * std::cos(t))),
                                static_cast<int>(std::lround(cy + r * std::sin(t)))});
        } else {
            for (int k = sides(rng); k > 0; --k)
                poly.push_back({coord(rng), coord(rng)});
        }
        for (TFillMode mode : {TFillMode::Winding, TFillMode::Alternate}) {
            ExpectSameAsRegion(poly, mode, within);
            if (HasFatalFailure()) return;
        }
    }
}

// Outlines that fall once and rise once, as tiles do, with what a walk down their two
// sides must get right: level edges at the top, the bottom and between, repeated
// corners, a side of one edge against a side of many, sides that cross each other,
// and rows cut away above and below by the rectangle.
TEST(PolygonSpans, SameAsRegionForOutlinesThatFallOnceAndRiseOnce) {
    const std::vector<TShapeCase> cases = {
        {"level top and bottom", {{10, 4}, {30, 4}, {40, 20}, {28, 40}, {12, 40}, {3, 20}}},
        {"level steps down one side", {{20, 2}, {30, 10}, {36, 10}, {40, 25}, {46, 25}, {20, 44}, {4, 20}}},
        {"repeated corners", {{20, 2}, {20, 2}, {40, 22}, {40, 22}, {22, 44}, {5, 18}, {5, 18}}},
        {"one edge against many", {{30, 1}, {34, 8}, {36, 15}, {37, 24}, {36, 33}, {30, 44}}},
        {"sides that cross", {{0, 0}, {10, 10}, {0, 20}, {-10, 15}, {20, 5}}},
        {"top row is the last one", {{5, 0}, {55, 3}, {6, 1}}},
        {"start after the first corner", {{40, 30}, {25, 44}, {8, 12}, {30, 3}}},
    };
    const TRect whole{-12, -2, 62, 47};
    const TRect cut{2, 9, 33, 24};
    for (const TShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (TFillMode mode : {TFillMode::Winding, TFillMode::Alternate}) {
            ExpectSameAsRegion(c.poly, mode, whole);
            ExpectSameAsRegion(c.poly, mode, cut);
        }
    }
}

// Vertices thousands of pixels away, steep and shallow long edges, and a window onto
// the edges where they cross the drawing area.
TEST(PolygonSpans, SameAsRegionWithFarVertices) {
    const std::vector<std::vector<TPoint>> polys = {
        {{-2900, -400}, {3100, 100}, {200, 2900}},
        {{-3000, 3000}, {3000, -3000}, {3020, -2990}, {-2980, 3010}},
        {{-2, -2900}, {3, 3000}, {900, 3000}},
    };
    const TRect within{-40, -30, 80, 70};
    for (const auto& poly : polys)
        for (TFillMode mode : {TFillMode::Winding, TFillMode::Alternate})
            ExpectSameAsRegion(poly, mode, within);
}

TEST(PolygonSpans, EmptyForTooFewPointsOrAnEmptyRectangle) {
    std::vector<TSpan> spans{{1, 2, 3}};
    const TPoint two[2] = {{0, 0}, {10, 10}};
    PolygonRegionSpans(two, 2, TFillMode::Winding, {0, 0, 20, 20}, spans);
    EXPECT_TRUE(spans.empty());
    const TPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    PolygonRegionSpans(tri, 3, TFillMode::Winding, {5, 5, 5, 9}, spans);
    EXPECT_TRUE(spans.empty());
}

// A bitmap filled through PaintPolygonRegion and one through PaintRegion of the same
// intersection hold the same pixels: solid brushes (the fast path), with and without
// a clipping rectangle, and what goes through regions (a hatch, a clip of two
// rectangles, an XOR mix).
TEST(PolygonSpans, BitmapFillMatchesRegionFill) {
    const std::vector<TPoint> dart = {{30, 4}, {52, 56}, {30, 38}, {8, 56}};
    const TRect within{3, 2, 57, 50};
    struct TSetup {
        const char* name;
        TBrush brush;
        int clip; // 0 none, 1 a rectangle, 2 two rectangles
        TRop2 rop;
    };
    const TSetup setups[] = {
        {"solid", TBrush::Solid(Rgb(200, 30, 40)), 0, TRop2::Copy},
        {"solid, clipped", TBrush::Solid(Rgb(10, 130, 40)), 1, TRop2::Copy},
        {"solid, two-rectangle clip", TBrush::Solid(Rgb(10, 130, 240)), 2, TRop2::Copy},
        {"hatched", TBrush::Hatched(THatch::Cross, Rgb(0, 0, 200)), 0, TRop2::Copy},
        {"xor", TBrush::Solid(Rgb(255, 255, 0)), 0, TRop2::Xor},
    };
    for (const TSetup& s : setups) {
        SCOPED_TRACE(s.name);
        TBitmap fast(64, 64), slow(64, 64);
        for (TBitmap* b : {&fast, &slow}) {
            auto dc = MakeBitmapDc(*b);
            dc->FillRect({0, 0, 64, 64}, TBrush::Solid(Rgb(250, 250, 250)));
            dc->SelectBrush(s.brush);
            dc->SetRop2(s.rop);
            const TRect rects[2] = {{0, 10, 40, 30}, {20, 35, 64, 64}};
            const TRegion clip = s.clip == 1 ? TRegion::FromRect(rects[0]) : TRegion::FromRects(rects, 2);
            if (s.clip) dc->SelectClipRegion(&clip);
            if (b == &fast)
                dc->PaintPolygonRegion(dart.data(), 4, TFillMode::Winding, within);
            else
                dc->PaintRegion(TRegion::FromRect(within).Intersected(
                    TRegion::FromPolygon(dart.data(), 4, TFillMode::Winding)));
        }
        int differ = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                differ += fast.Pixel(x, y) != slow.Pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

} // namespace
