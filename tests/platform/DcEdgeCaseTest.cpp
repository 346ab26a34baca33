// Drawing at the edges of the coordinate range and on bitmaps without pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"

namespace kv {
namespace {

using test::Black, test::White;

// Every primitive on a bitmap that has no pixels draws nothing and crashes nothing.
TEST(DcEdgeCases, BitmapWithoutPixelsTakesEveryPrimitive) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 10}, std::pair{-5, 10}, std::pair{-1, -1}}) {
        TBitmap b(w, h);
        ASSERT_TRUE(b.IsNull());
        TImageDc dc(b);
        TPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
        dc.MoveTo(0, 0);
        dc.LineTo(5, 5);
        dc.Polyline(tri, 3);
        dc.Polygon(tri, 3);
        dc.Rectangle(0, 0, 10, 10);
        dc.Ellipse(0, 0, 10, 10);
        dc.Arc(0, 0, 10, 10, 10, 5, 0, 5);
        dc.FillRect({0, 0, 5, 5}, TBrush::Solid(Black));
        dc.SetPixel(0, 0, Black);
        dc.IntersectClipRect({0, 0, 3, 3});
        dc.TextOut(0, 0, "abc");
        EXPECT_EQ(dc.GetPixel(0, 0), InvalidColor);
    }
}

// Thin solid lines whose ends lie far outside the bitmap (the far points of
// geometric figures) give the pixels of the same line inside it, at once.
TEST(DcEdgeCases, FarLineEndsGiveTheVisiblePart) {
    struct Case {
        TPoint a, b;
        char on; // 'h': row 5, 'v': column 5, 'd': the diagonal x == y
    };
    const int Far = 1000000000;
    const Case cases[] = {
        {{-Far, 5}, {Far, 5}, 'h'},        {{5, Far}, {5, -Far}, 'v'},
        {{-Far, -Far}, {Far, Far}, 'd'},   {{Far, Far}, {-Far, -Far}, 'd'},
        {{INT_MIN, 5}, {INT_MAX, 5}, 'h'}, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 'd'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.on) + " from " + std::to_string(c.a.x));
        TBitmap b(10, 10, White);
        {
            TImageDc dc(b);
            dc.SelectPen({TPenStyle::Solid, 1, Black});
            TPoint pts[2] = {c.a, c.b};
            dc.Polyline(pts, 2);
        }
        EXPECT_EQ(test::CountColor(b, Black), 10);
        for (int i = 0; i < 10; ++i) {
            int x = c.on == 'h' ? i : c.on == 'v' ? 5 : i;
            int y = c.on == 'h' ? 5 : c.on == 'v' ? i : i;
            EXPECT_EQ(b.Pixel(x, y), Black) << x << "," << y;
        }
    }
}

// The last pixel a thin line draws: one step short of its end, for the widest lines too.
TEST(DcEdgeCases, PixelBeforeEndOfTheWidestLines) {
    EXPECT_EQ(PixelBeforeEnd({INT_MIN, 0}, {INT_MAX, 0}), (TPoint{INT_MAX - 1, 0}));
    EXPECT_EQ(PixelBeforeEnd({INT_MAX, 7}, {INT_MIN, 7}), (TPoint{INT_MIN + 1, 7}));
    EXPECT_EQ(PixelBeforeEnd({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}), (TPoint{INT_MAX - 1, INT_MAX - 1}));
    EXPECT_EQ(PixelBeforeEnd({0, INT_MIN}, {0, INT_MAX}), (TPoint{0, INT_MAX - 1}));
}

// Points at the int limits in a recorded picture.
TEST(DcEdgeCases, MetafileTakesPointsAtTheIntLimits) {
    TScreenDescription s = test::FixedScreen();
    TEmfDc dc(TEmfDc::FrameForPixels(100, 100, s), u"", s);
    TPoint pts[3] = {{INT_MAX, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}};
    dc.Polyline(pts, 3);
    dc.Polygon(pts, 3);
    EXPECT_FALSE(dc.Finish().empty());
}

// A picture from a file whose header gives bounds and frame across the whole
// int range: embedding and drawing it must not overflow.
TEST(DcEdgeCases, PictureWithExtremeBoundsFromAFile) {
    std::vector<uint8_t> bytes;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    auto i32 = [&](int32_t v) { u32(static_cast<uint32_t>(v)); };
    u32(1), u32(88);                                        // header record
    i32(INT_MIN), i32(INT_MIN), i32(INT_MAX), i32(INT_MAX); // bounds
    i32(INT_MIN), i32(INT_MIN), i32(INT_MAX), i32(INT_MAX); // frame
    u32(0x464D4520), u32(0x10000), u32(108), u32(2);        // signature, version, bytes, records
    u32(1);                                                 // handles, reserved
    u32(0), u32(0), u32(0);                                 // description, palette
    i32(1280), i32(1024), i32(320), i32(256);               // device
    u32(14), u32(20), u32(0), u32(16), u32(20);             // end of file
    ASSERT_EQ(bytes.size(), 108u);
    TEmfPicture picture(bytes);
    ASSERT_TRUE(picture.IsValid());
    TScreenDescription s = test::FixedScreen();
    TEmfDc emf(TEmfDc::FrameForPixels(100, 100, s), u"", s);
    emf.DrawPicture(picture, {0, 0, 50, 50});
    EXPECT_FALSE(emf.Finish().empty());
    TBitmap b(20, 20, White);
    TImageDc image(b);
    image.DrawPicture(picture, {0, 0, 20, 20});
}

// Outlines of ellipses and arcs against their definition: n equal steps of
// the parameter from the start ray (n from a quarter-pixel sagitta), each
// point rounded half up, repeats dropped. Sizes of both parities put many
// coordinates exactly on a half, where any drift in the cosine or sine would
// move a pixel; the largest ellipses leave the rotated path.
std::vector<TPoint> DefinedOutline(const TRect& r, TPoint start, TPoint end, TArcDirection dir) {
    const double a = std::max(0.5, (r.right - 1 - r.left) / 2.0),
                 b = std::max(0.5, (r.bottom - 1 - r.top) / 2.0);
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    auto param = [&](TPoint p) {
        double dx = p.x - cx, dy = p.y - cy;
        if (dx == 0 && dy == 0) dx = 1;
        return std::atan2(dy / b, dx / a);
    };
    const double ts = param(start), te = param(end);
    const bool ccw = dir == TArcDirection::CounterClockwise;
    double sweep = std::fmod(ccw ? ts - te : te - ts, 2 * M_PI);
    if (sweep <= 1e-12) sweep += 2 * M_PI;
    const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / std::max(std::max(a, b), 1.0)));
    const int n = std::clamp(static_cast<int>(std::ceil(sweep / step)), 4, 4000);
    std::vector<TPoint> out;
    for (int k = 0; k <= n; ++k) {
        double t = ts + (ccw ? -1.0 : 1.0) * sweep * k / n;
        TPoint p{static_cast<int>(std::floor(cx + a * std::cos(t) + 0.5)),
                 static_cast<int>(std::floor(cy + b * std::sin(t) + 0.5))};
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    }
    return out;
}

TEST(DcEdgeCases, ArcOutlinesAreTheRoundedPointsOfTheirDefinition) {
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> size(2, 420), pos(-300, 300), big(100000, 3000000);
    for (int round = 0; round < 3000; ++round) {
        int w = size(rng), h = round % 3 ? w : size(rng); // mostly circles
        if (round % 97 == 0) w = big(rng), h = round % 2 ? w : big(rng);
        TRect r{pos(rng), pos(rng), 0, 0};
        r.right = r.left + w, r.bottom = r.top + h;
        TPoint start{r.right, 0}, end = start; // the whole ellipse, as Ellipse draws it
        if (round % 4 == 1) start = {pos(rng), pos(rng)}, end = {pos(rng), pos(rng)};
        if (round % 4 == 2) {
            // From the ray along +x through the centre of an odd-sized circle:
            // the steps meet angles like 60 degrees, whose cosine is a half.
            r.right += 1 - w % 2, r.bottom = r.top + r.Width();
            start = end = {r.right + 7, (r.top + r.bottom - 1) / 2};
        }
        TArcDirection dir = round % 2 ? TArcDirection::Clockwise : TArcDirection::CounterClockwise;
        SCOPED_TRACE(testing::Message() << "rect " << r.left << "," << r.top << " " << w << "x" << h);
        std::vector<TPoint> got = ArcOutline(r, start, end, dir), want = DefinedOutline(r, start, end, dir);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_TRUE(got[i] == want[i]) << "vertex " << i << ": " << got[i].x << "," << got[i].y
                                           << " instead of " << want[i].x << "," << want[i].y;
    }
}

// Counts the pixels of the thin line from a to b in `ink` (a w-pixel-wide image)
// by their closed form: step k of the longer axis puts the other coordinate at
// round(k * d / steps), ties towards the start, and the end pixel is left out.
// Only the pixels inside the clip count.
void InkClosedForm(TPoint a, TPoint b, const TRect& clip, int w, std::vector<uint8_t>& ink) {
    // Walk the visible values of the longer axis: k = its distance from a.
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int sAlong = (xMajor ? dx : dy) < 0 ? -1 : 1, sAcross = (xMajor ? dy : dx) < 0 ? -1 : 1;
    for (int64_t along = xMajor ? clip.left : clip.top; along < (xMajor ? clip.right : clip.bottom);
         ++along) {
        int64_t k = (along - (xMajor ? a.x : a.y)) * sAlong;
        if (k < 0 || k >= steps) continue;
        __int128 c = (__int128(2) * minor * k + steps - 1) / (__int128(2) * steps);
        int64_t across = (xMajor ? a.y : a.x) + sAcross * static_cast<int64_t>(c);
        int64_t x = xMajor ? along : across, y = xMajor ? across : along;
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) ++ink[y * w + x];
    }
}

// Thin lines against the closed form of their pixels. Random ends near and far
// outside a small bitmap, with and without a clip rectangle, in every rop.
TEST(DcEdgeCases, ThinLinesHitExactlyTheClosedFormPixels) {
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> nearX(-40, 140), nearY(-40, 120), far(-2000000000, 2000000000);
    const TRect clips[] = {{0, 0, 100, 80}, {13, 7, 61, 55}};
    for (int round = 0; round < 600; ++round) {
        TPoint a{nearX(rng), nearY(rng)}, b{nearX(rng), nearY(rng)};
        if (round % 5 == 3) b = {far(rng), far(rng)};
        if (round % 7 == 5) a = {far(rng), nearY(rng)};
        if (round % 11 == 0) b.y = a.y; // horizontal
        if (round % 13 == 0) b.x = a.x; // vertical
        const TRect clip = clips[round % 2];
        const TRop2 rop = round % 3 == 0 ? TRop2::Xor : round % 3 == 1 ? TRop2::NotXor : TRop2::Copy;
        SCOPED_TRACE(testing::Message() << "(" << a.x << "," << a.y << ") to (" << b.x << "," << b.y << ")");
        TBitmap got(100, 80, White);
        {
            TImageDc dc(got);
            if (round % 2) dc.IntersectClipRect(clip);
            dc.SetRop2(rop);
            dc.SelectPen({TPenStyle::Solid, 1, Rgb(0, 0, 255)});
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        }
        std::vector<uint8_t> ink(100 * 80, 0);
        InkClosedForm(a, b, clip, 100, ink);
        // Blue on white: xor gives yellow, not-xor blue again.
        const TColorRef drawn = rop == TRop2::Xor ? Rgb(255, 255, 0) : Rgb(0, 0, 255);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(got.Pixel(x, y), ink[y * 100 + x] ? drawn : White) << "pixel " << x << "," << y;
    }
}

// Polylines and polygon outlines are their lines' closed-form pixels, each line
// drawn once: those lying wholly inside the clip (walked without clipping),
// those with a vertex outside it or far away, closed or open, short chords like
// an arc's and long lines, with xor showing every pixel drawn twice.
TEST(DcEdgeCases, ThinPolylinesAreTheClosedFormPixelsOfTheirLines) {
    std::mt19937 rng(73);
    std::uniform_int_distribution<int> inX(0, 99), inY(0, 79), nearX(-40, 140), nearY(-40, 120), chord(-6, 6),
        count(2, 12), far(-2000000000, 2000000000);
    const TRect clips[] = {{0, 0, 100, 80}, {13, 7, 61, 55}};
    for (int round = 0; round < 800; ++round) {
        const int n = count(rng);
        std::vector<TPoint> pts;
        TPoint p{inX(rng), inY(rng)};
        for (int i = 0; i < n; ++i) {
            if (round % 4 == 0)
                p = {nearX(rng), nearY(rng)};
            else if (round % 4 == 1)
                p = {inX(rng), inY(rng)};
            else
                p = {std::clamp(p.x + chord(rng), 0, 99), std::clamp(p.y + chord(rng), 0, 79)};
            pts.push_back(p);
        }
        if (round % 9 == 4) pts[n / 2] = {far(rng), far(rng)};
        const bool closed = round % 3 == 2, clipped = round % 5 == 1;
        const TRect clip = clips[clipped ? 1 : 0];
        const bool xorMode = round % 2 == 1;
        SCOPED_TRACE(testing::Message() << "round " << round);
        TBitmap got(100, 80, White);
        {
            TImageDc dc(got);
            if (clipped) dc.IntersectClipRect(clip);
            if (xorMode) dc.SetRop2(TRop2::Xor);
            dc.SelectPen({TPenStyle::Solid, 1, Rgb(0, 0, 255)});
            dc.SelectBrush(TBrush::Hollow());
            if (closed)
                dc.Polygon(pts.data(), n);
            else
                dc.Polyline(pts.data(), n);
        }
        std::vector<uint8_t> ink(100 * 80, 0);
        for (int i = 0; i + 1 < n; ++i)
            InkClosedForm(pts[i], pts[i + 1], clip, 100, ink);
        if (closed) InkClosedForm(pts[n - 1], pts[0], clip, 100, ink);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const int times = ink[y * 100 + x];
                const TColorRef want = times == 0 ? White
                                       : xorMode  ? (times % 2 ? Rgb(255, 255, 0) : White)
                                                  : Rgb(0, 0, 255);
                ASSERT_EQ(got.Pixel(x, y), want)
                    << "pixel " << x << "," << y << " drawn " << times << " times";
            }
    }
}

// Lines wholly inside a bitmap of every length up to beyond the short lines' kept
// arithmetic, in all eight octants, with minor slopes from flat to diagonal
// (halves that tie among them), each drawn by xor so that a pixel set twice or
// missed shows.
TEST(DcEdgeCases, InsideLinesOfEveryLengthAreTheirClosedFormPixels) {
    const int size = 300;
    const TRect clip{0, 0, size, size};
    const TPoint centre{size / 2, size / 2};
    for (int steps = 1; steps <= 290; ++steps) {
        const int half = (steps + 1) / 2; // the line runs across the centre
        TBitmap got(size, size, White);
        std::vector<uint8_t> ink(size_t(size) * size, 0);
        std::vector<std::pair<TPoint, TPoint>> lines;
        for (const int minor : {0, 1, steps / 3, steps / 2, steps - 1, steps})
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1})
                    for (const bool xMajor : {true, false}) {
                        const int dx = sx * (xMajor ? steps : minor), dy = sy * (xMajor ? minor : steps);
                        const TPoint a{centre.x - sx * (xMajor ? half : minor / 2),
                                       centre.y - sy * (xMajor ? minor / 2 : half)};
                        lines.push_back({a, TPoint{a.x + dx, a.y + dy}});
                    }
        {
            TImageDc dc(got);
            dc.SetRop2(TRop2::Xor);
            dc.SelectPen({TPenStyle::Solid, 1, Rgb(0, 0, 255)});
            for (const auto& [a, b] : lines) {
                const TPoint pts[2] = {a, b};
                dc.Polyline(pts, 2);
                InkClosedForm(a, b, clip, size, ink);
            }
        }
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int times = ink[size_t(y) * size + x];
                ASSERT_EQ(got.Pixel(x, y), times % 2 ? Rgb(255, 255, 0) : White)
                    << steps << " steps, pixel " << x << "," << y << " drawn " << times << " times";
            }
    }
}

// The longest lines inside a bitmap, on both sides of 2^14 steps (where the walk
// changes its arithmetic), with minor slopes whose halves tie.
TEST(DcEdgeCases, LongThinLinesAreTheirClosedFormPixels) {
    const int w = 16400, h = 48;
    const TRect clip{0, 0, w, h};
    const struct {
        TPoint a, b;
    } lines[] = {{{0, 0}, {16383, 47}}, {{16384, 1}, {0, 46}}, {{2, 40}, {16386, 9}}, {{16399, 47}, {1, 0}}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message()
                     << "(" << l.a.x << "," << l.a.y << ") to (" << l.b.x << "," << l.b.y << ")");
        TBitmap got(w, h, White);
        {
            TImageDc dc(got);
            dc.SelectPen({TPenStyle::Solid, 1, Black});
            TPoint pts[2] = {l.a, l.b};
            dc.Polyline(pts, 2);
        }
        std::vector<uint8_t> ink(size_t(w) * h, 0);
        InkClosedForm(l.a, l.b, clip, w, ink);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(got.Pixel(x, y), ink[size_t(y) * w + x] ? Black : White)
                    << "pixel " << x << "," << y;
    }
}

// A solid rectangle fills exactly its pixels inside the bitmap and the clip and
// leaves every other pixel as it was: rectangles inside, across the edges,
// outside and far away, with and without a clip rectangle, copied (straight into
// the pixels) and xored (through the painter).
TEST(DcEdgeCases, SolidRectanglesFillExactlyTheirPixels) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> nearX(-30, 130), nearY(-30, 110), far(-2000000000, 2000000000),
        channel(0, 255);
    const TRect clip{13, 7, 61, 55};
    for (int round = 0; round < 300; ++round) {
        TRect r{nearX(rng), nearY(rng), nearX(rng), nearY(rng)};
        if (r.right < r.left) std::swap(r.left, r.right);
        if (r.bottom < r.top) std::swap(r.top, r.bottom);
        if (round % 7 == 3) r.left = -std::abs(far(rng)), r.bottom = std::abs(far(rng));
        const bool clipped = round % 2 == 1, xorMode = round % 5 == 2;
        SCOPED_TRACE(testing::Message() << "round " << round << " (" << r.left << "," << r.top << ")-("
                                        << r.right << "," << r.bottom << ")");
        TBitmap b(100, 80);
        std::vector<TColorRef> before(100 * 80);
        {
            TImageDc noise(b);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x)
                    noise.SetPixel(x, y, before[y * 100 + x] = Rgb(channel(rng), channel(rng), channel(rng)));
        }
        const TColorRef brush = Rgb(channel(rng), channel(rng), channel(rng));
        {
            TImageDc dc(b);
            if (clipped) dc.IntersectClipRect(clip);
            if (xorMode) dc.SetRop2(TRop2::Xor);
            dc.FillRect(r, TBrush::Solid(brush));
        }
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool in =
                    x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
                    (!clipped || (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom));
                const TColorRef old = before[y * 100 + x];
                const TColorRef want = !in ? old : xorMode ? (old ^ brush) & 0xFFFFFF : brush;
                ASSERT_EQ(b.Pixel(x, y), want) << "pixel " << x << "," << y;
            }
    }
}

// A wide pen's round caps reach width / 2 pixels past each end of an open
// line, the same at the start as at the end, whatever the direction; across
// the line the same distance on both sides (odd widths, where the pixels
// within width / 2 of the line have no ties).
TEST(DcEdgeCases, RoundCapsOfWideLinesAreSymmetric) {
    const struct {
        std::vector<TPoint> line;
    } cases[] = {
        {{{20, 30}, {60, 30}}},           {{{60, 30}, {20, 30}}}, {{{30, 20}, {30, 60}}},
        {{{30, 60}, {30, 20}}},           {{{20, 20}, {50, 40}}}, {{{50, 40}, {20, 20}}},
        {{{20, 30}, {45, 30}, {45, 60}}}, // a polyline: caps at its two ends only
    };
    for (int width : {3, 5, 7}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "width " << width << " from " << c.line.front().x << "," << c.line.front().y);
            TBitmap b(100, 100, White);
            {
                TImageDc dc(b);
                dc.SelectPen({TPenStyle::Solid, width, Black});
                dc.Polyline(c.line.data(), static_cast<int>(c.line.size()));
            }
            TRect want{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (TPoint p : c.line) {
                want.left = std::min(want.left, p.x - width / 2),
                want.right = std::max(want.right, p.x + width / 2 + 1);
                want.top = std::min(want.top, p.y - width / 2),
                want.bottom = std::max(want.bottom, p.y + width / 2 + 1);
            }
            EXPECT_EQ(test::InkBox(b), want);
            // The cap is the disc round the end pixel: its row or column
            // through the end is width pixels long.
            TPoint end = c.line.back();
            EXPECT_EQ(b.Pixel(end.x + width / 2, end.y), Black);
            EXPECT_EQ(b.Pixel(end.x - width / 2, end.y), Black);
            EXPECT_EQ(b.Pixel(end.x, end.y + width / 2), Black);
            EXPECT_EQ(b.Pixel(end.x, end.y - width / 2), Black);
        }
    }
}

} // namespace
} // namespace kv
