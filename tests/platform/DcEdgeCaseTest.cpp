// Drawing at the edges of the coordinate range and on bitmaps without pixels.
#include <gtest/gtest.h>

#include <climits>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"

namespace kv {
namespace {

const TColorRef Black = Rgb(0, 0, 0), White = Rgb(255, 255, 255);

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

} // namespace
} // namespace kv
