// Wide lines written as spans against the same lines through QPainter's stroker
// and path filler (the pixels every picture was drawn with so far), pixel for
// pixel: widths from 2, every kind of direction, ends beyond the bitmap and the
// clip, and a long seeded sweep that reaches the ties the filler's rounding decides.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/WideLine.h"

namespace kv {
namespace {

using test::White;

struct TLineCase {
    std::vector<TPoint> points;
    int width;
    TRect clip; // empty: none
};

std::string Describe(const TLineCase& c) {
    std::string s = "width " + std::to_string(c.width) + ":";
    for (TPoint p : c.points)
        s += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    if (!c.clip.IsEmpty())
        s += " clip " + std::to_string(c.clip.left) + "," + std::to_string(c.clip.top) + "," +
             std::to_string(c.clip.right) + "," + std::to_string(c.clip.bottom);
    return s;
}

// The lines of `cases` drawn one over another in turning colours, with spans or
// through the painter.
TBitmap Draw(const std::vector<TLineCase>& cases, int w, int h, bool spans) {
    TBitmap b(w, h, White);
    TImageDc dc(b);
    dc.SetWideLineSpans(spans);
    int k = 0;
    for (const TLineCase& c : cases) {
        if (!c.clip.IsEmpty()) {
            const TRegion clip = TRegion::FromRect(c.clip);
            dc.SelectClipRegion(&clip);
        }
        dc.SelectPen({TPenStyle::Solid, c.width, Rgb(k * 37 % 256, k * 91 % 256, 200)});
        dc.Polyline(c.points.data(), static_cast<int>(c.points.size()));
        dc.SelectClipRegion(nullptr);
        ++k;
    }
    return b;
}

// Each case alone on a clean bitmap, both ways; the first differing pixel named.
void ExpectSamePixels(const std::vector<TLineCase>& cases, int w, int h) {
    for (const TLineCase& c : cases) {
        const TBitmap got = Draw({c}, w, h, true), want = Draw({c}, w, h, false);
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < w && same; ++x)
                if (got.Pixel(x, y) != want.Pixel(x, y)) {
                    ADD_FAILURE() << Describe(c) << ": pixel (" << x << "," << y << ") "
                                  << (got.Pixel(x, y) == White ? "left out" : "set") << " by the spans";
                    same = false;
                }
    }
}

TEST(WideLines, SpansSetThePixelsOfThePathFiller) {
    std::vector<TLineCase> cases;
    const TPoint c{40, 30};
    // Every direction kind: level, upright, diagonals, shallow and steep, each
    // way round, lengths from one pixel up.
    const TPoint steps[] = {{1, 0},   {0, 1},  {1, 1},  {1, -1},  {7, 1},    {1, 7},  {-7, 2},
                            {3, -11}, {13, 5}, {20, 0}, {0, -20}, {-15, 15}, {25, 1}, {-1, 24},
                            {6, 8},   {-8, 6}, {2, 1},  {-1, -2}, {17, -3},  {30, 29}};
    for (int width : {2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 24, 41})
        for (TPoint d : steps)
            cases.push_back({{c, {c.x + d.x, c.y + d.y}}, width, {}});
    // Ends on, at and beyond the bitmap's edges (it is 80 x 60).
    for (int width : {2, 4, 5})
        for (auto [a, b] : {std::pair<TPoint, TPoint>{{0, 0}, {79, 59}},
                            {{-5, 10}, {30, 12}},
                            {{70, -3}, {85, 40}},
                            {{-10, -10}, {90, 70}},
                            {{0, 30}, {79, 30}},
                            {{40, 0}, {40, 59}},
                            {{-30, 61}, {100, 58}},
                            {{-20, 5}, {-2, 40}},
                            {{82, 5}, {81, 50}}})
            cases.push_back({{a, b}, width, {}});
    // Clipped to a rectangle inside the bitmap.
    for (int width : {3, 4})
        for (auto [a, b] : {std::pair<TPoint, TPoint>{{5, 5}, {75, 55}},
                            {{10, 30}, {70, 33}},
                            {{30, 2}, {33, 58}},
                            {{22, 19}, {22, 19 + 1}}})
            cases.push_back({{a, b}, width, {20, 15, 61, 46}});
    // Polylines with joins: sharp, right-angled, nearly straight, doubling back.
    for (int width : {2, 3, 4, 7})
        for (const std::vector<TPoint>& p :
             {std::vector<TPoint>{{10, 10}, {40, 50}, {70, 10}},
              std::vector<TPoint>{{10, 10}, {60, 10}, {60, 50}, {15, 50}},
              std::vector<TPoint>{{5, 30}, {40, 31}, {75, 30}},
              std::vector<TPoint>{{10, 20}, {60, 25}, {12, 30}}, std::vector<TPoint>{{30, 30}}})
            cases.push_back({p, width, {}});
    ExpectSamePixels(cases, 80, 60);
}

// Thousands of lines with random ends, widths and clips: the filler's rounding
// to 1/64 pixel and its 16.16 steps decide pixel centres that lie on the
// outline, and a span writer that does not follow them exactly misses some.
TEST(WideLines, ARandomSweepSetsThePixelsOfThePathFiller) {
    std::mt19937 random(80);
    std::uniform_int_distribution<int> x(-12, 60), y(-12, 50), width(2, 12), coin(0, 3);
    std::vector<TLineCase> cases;
    for (int i = 0; i < 4000; ++i) {
        TLineCase c{{{x(random), y(random)}, {x(random), y(random)}}, width(random), {}};
        if (coin(random) == 0) {
            const int l = x(random) / 2 + 6, t = y(random) / 2 + 6;
            c.clip = {l, t, l + 20, t + 15};
        }
        cases.push_back(c);
    }
    // One bitmap per thousand lines drawn over each other, so that a pixel set
    // by one line and not by another also counts.
    for (size_t from = 0; from < cases.size(); from += 1000) {
        const std::vector<TLineCase> part(cases.begin() + static_cast<long>(from),
                                          cases.begin() + static_cast<long>(from + 1000));
        const TBitmap got = Draw(part, 48, 40, true), want = Draw(part, 48, 40, false);
        int differing = 0;
        for (int py = 0; py < 40; ++py)
            for (int px = 0; px < 48; ++px)
                differing += got.Pixel(px, py) != want.Pixel(px, py);
        EXPECT_EQ(differing, 0) << "lines " << from << " ..";
    }
    // And each alone, where a difference is named.
    ExpectSamePixels(std::vector<TLineCase>(cases.begin(), cases.begin() + 1500), 48, 40);
}

// What the spans leave to the painter: a line of one point, far ends and very
// wide pens.
TEST(WideLines, LinesTheSpansDoNotCoverAreRefused) {
    TWideLineBuffers buffers;
    std::vector<TSpan> spans;
    const TRect clip{0, 0, 100, 100};
    EXPECT_FALSE(WideLineSpans({5, 5}, {5, 5}, 4, 0.5, clip, buffers, spans));
    EXPECT_FALSE(WideLineSpans({5, 5}, {100000, 5}, 4, 0.5, clip, buffers, spans));
    EXPECT_FALSE(WideLineSpans({5, 5}, {50, 5}, 5000, 0.5, clip, buffers, spans));
    EXPECT_TRUE(spans.empty());
    ASSERT_TRUE(WideLineSpans({5, 5}, {50, 5}, 4, 0.5 - 1.0 / 64, clip, buffers, spans));
    // The pixels whose centres lie within 2 of the line from (5.484, 5.484) to
    // (50.484, 5.484): rows 3 .. 6, the round ends reaching two pixels past the
    // ends on the row through the line and less on the others.
    const std::vector<TSpan> want = {{3, 5, 51}, {4, 4, 52}, {5, 3, 52}, {6, 4, 52}};
    EXPECT_EQ(spans, want);
}

} // namespace
} // namespace kv
