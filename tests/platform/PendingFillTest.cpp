// A background filled over the whole bitmap is written only when the picture needs
// it. Whatever comes after it (fills, every other kind of drawing, reads of the
// pixels, copies of the bitmap, a second context), the pixels must be exactly those
// of the background written at once. The reference pictures here are drawn with the
// background in two halves, which the context writes at once.

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DcTestSupport.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/LazyFill.h"
#include "platform/PaintDc.h"

using namespace kv;
using namespace kv::test;

namespace {

constexpr TColorRef Grey = Rgb(192, 192, 192);

std::vector<uint32_t> PixelsOf(const QImage& img) {
    std::vector<uint32_t> out;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        out.insert(out.end(), line, line + img.width());
    }
    return out;
}

// The pixels as they stand in the image, a pending fill not written: what a reader
// that bypassed the bitmap would see.
std::vector<uint32_t> RawPixels(TBitmap& b) {
    return PixelsOf(b.ImageForDrawing());
}

std::vector<uint32_t> Pixels(const TBitmap& b) {
    return PixelsOf(b.Image());
}

// The first pixel where two pictures differ, for the failure message.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d): %08x, expected %08x", int(i % width), int(i / width),
                          a[i], b[i]);
            return text;
        }
    return "";
}

// A background over the whole bitmap, pending; or in two halves, written at once.
void Background(TDeviceContext& dc, const TBitmap& b, TColorRef c, bool pending) {
    if (pending) {
        dc.FillRect({0, 0, b.Width(), b.Height()}, TBrush::Solid(c));
        return;
    }
    dc.FillRect({0, 0, b.Width(), b.Height() / 2}, TBrush::Solid(c));
    dc.FillRect({0, b.Height() / 2, b.Width(), b.Height()}, TBrush::Solid(c));
}

void FillPolygon(TDeviceContext& dc, std::vector<TPoint> p, TColorRef c, TRect within = {-100, -100, 2000, 2000}) {
    dc.SelectBrush(TBrush::Solid(c));
    dc.PaintPolygonRegion(p.data(), static_cast<int>(p.size()), TFillMode::Alternate, within);
}

using TDrawing = std::function<void(TDeviceContext&, TBitmap&)>;

// Whether the drawing under way is the one over a pending background.
bool overPending = false;

// The drawing over a pending background and over one written at once, on bitmaps of
// width x height, must leave the same pixels.
void ExpectSameAsWrittenAtOnce(int width, int height, TColorRef background, const TDrawing& draw) {
    TBitmap lazy(width, height, Red), eager(width, height, Red);
    {
        auto dc = MakeBitmapDc(lazy);
        Background(*dc, lazy, background, true);
        overPending = true;
        draw(*dc, lazy);
    }
    {
        auto dc = MakeBitmapDc(eager);
        Background(*dc, eager, background, false);
        overPending = false;
        draw(*dc, eager);
    }
    EXPECT_EQ(FirstDifference(Pixels(lazy), Pixels(eager), width), "");
}

// Tiles that meet along shared edges, two of them in the background's own colour,
// one past the right edge.
void Tiles(TDeviceContext& dc, TBitmap&) {
    FillPolygon(dc, {{0, 0}, {75, 0}, {59, 40}, {0, 40}}, Blue);
    FillPolygon(dc, {{75, 0}, {167, 0}, {142, 40}, {59, 40}}, White);
    FillPolygon(dc, {{167, 0}, {261, 0}, {261, 40}, {142, 40}}, Grey);
    FillPolygon(dc, {{1, 41}, {133, 41}, {133, 42}, {1, 42}}, Green);
    FillPolygon(dc, {{20, 50}, {280, 45}, {121, 70}}, White);
    FillPolygon(dc, {{133, 41}, {134, 41}, {134, 60}, {133, 60}}, Red);
    FillPolygon(dc, {{200, 60}, {230, 60}, {215, 71}}, Blue);
}

TEST(PendingFill, FillsOverItLeaveTheBackgroundWrittenAtOnce) {
    struct TCase {
        const char* what;
        int width, height;
        TColorRef background;
        TDrawing draw;
    };
    const std::vector<TCase> cases = {
        {"nothing over it", 101, 9, Grey, [](TDeviceContext&, TBitmap&) {}},
        {"tiles, width a multiple of four", 256, 72, Grey, Tiles},
        {"tiles, width one past", 257, 72, Grey, Tiles},
        {"tiles, width three past", 259, 72, Grey, Tiles},
        {"tiles on a white background", 255, 72, White, Tiles},
        {"a long span", 700, 5, Grey,
         [](TDeviceContext& dc, TBitmap&) {
             FillPolygon(dc, {{3, 0}, {690, 0}, {690, 3}, {3, 3}}, Blue);
             FillPolygon(dc, {{255, 1}, {258, 1}, {258, 5}, {255, 5}}, Grey);
             FillPolygon(dc, {{511, 2}, {514, 2}, {514, 4}, {511, 4}}, Green);
         }},
        {"a fill clipped by its box", 90, 30, Grey,
         [](TDeviceContext& dc, TBitmap&) { FillPolygon(dc, {{0, 0}, {90, 0}, {90, 30}, {0, 30}}, Blue, {5, 3, 47, 22}); }},
        {"a fill under a rectangle's clipping", 90, 30, Grey,
         [](TDeviceContext& dc, TBitmap&) {
             dc.IntersectClipRect({7, 2, 61, 25});
             FillPolygon(dc, {{0, 0}, {90, 0}, {90, 30}, {0, 30}}, Blue);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameAsWrittenAtOnce(c.width, c.height, c.background, c.draw);
    }
}

TEST(PendingFill, EveryDrawingWritesTheBackgroundUnderIt) {
    // Each drawing first over the background, then fills: every drawing must find
    // the background under it (an XOR line shows it).
    const std::vector<std::pair<const char*, TDrawing>> drawings = {
        {"line", [](TDeviceContext& dc, TBitmap&) { dc.MoveTo(2, 3), dc.LineTo(97, 51); }},
        {"xor line",
         [](TDeviceContext& dc, TBitmap&) {
             dc.SetRop2(TRop2::Xor);
             dc.SelectPen({TPenStyle::Solid, 0, Blue});
             dc.MoveTo(0, 30), dc.LineTo(99, 31);
             dc.SetRop2(TRop2::Copy);
         }},
        {"segments",
         [](TDeviceContext& dc, TBitmap&) {
             const TPoint ends[] = {{1, 1}, {50, 50}, {60, 2}, {3, 55}};
             dc.PolySegments(ends, 2);
         }},
        {"polygon outline and fill",
         [](TDeviceContext& dc, TBitmap&) {
             const TPoint p[] = {{10, 10}, {80, 20}, {40, 55}};
             dc.SelectBrush(TBrush::Solid(Green));
             dc.Polygon(p, 3);
         }},
        {"rectangle", [](TDeviceContext& dc, TBitmap&) { dc.Rectangle(5, 5, 60, 40); }},
        {"ellipse", [](TDeviceContext& dc, TBitmap&) { dc.Ellipse(20, 8, 90, 58); }},
        {"pie", [](TDeviceContext& dc, TBitmap&) { dc.Pie(20, 8, 90, 58, 90, 30, 20, 8); }},
        {"fill of part", [](TDeviceContext& dc, TBitmap&) { dc.FillRect({3, 4, 50, 33}, TBrush::Solid(Blue)); }},
        {"xor fill of part",
         [](TDeviceContext& dc, TBitmap&) {
             dc.SetRop2(TRop2::Xor);
             dc.FillRect({3, 4, 50, 33}, TBrush::Solid(Blue));
             dc.SetRop2(TRop2::Copy);
         }},
        {"region", [](TDeviceContext& dc, TBitmap&) { dc.FillRegion(TRegion::FromRect({30, 5, 70, 45}), TBrush::Solid(Green)); }},
        {"pixel", [](TDeviceContext& dc, TBitmap&) { dc.SetPixel(98, 58, Blue); }},
        {"text",
         [](TDeviceContext& dc, TBitmap&) {
             dc.SelectFont(CourierNew12());
             dc.TextOut(4, 30, "Korvane");
         }},
        {"copy of another bitmap",
         [](TDeviceContext& dc, TBitmap&) {
             TBitmap other(20, 20, Blue);
             dc.BitBlt(70, 35, 20, 20, other, 0, 0);
         }},
        {"xor copy",
         [](TDeviceContext& dc, TBitmap&) {
             TBitmap other(40, 25, Blue);
             dc.BitBlt(50, 30, 40, 25, other, 0, 0, TBlitRop::SrcInvert);
         }},
        {"a read through the bitmap",
         [](TDeviceContext&, TBitmap& self) { EXPECT_EQ(self.Pixel(99, 59), Grey); }},
        {"a read through the context",
         [](TDeviceContext& dc, TBitmap&) { EXPECT_EQ(dc.GetPixel(99, 59), Grey); }},
        {"a fill in the background's colour",
         [](TDeviceContext& dc, TBitmap&) { FillPolygon(dc, {{10, 5}, {80, 5}, {40, 50}}, Grey); }},
        {"a fill of nothing", [](TDeviceContext& dc, TBitmap&) { FillPolygon(dc, {{10, 5}, {80, 5}, {40, 50}}, Blue, {0, 0, 0, 0}); }},
    };
    for (const auto& entry : drawings) {
        SCOPED_TRACE(entry.first);
        const TDrawing& drawing = entry.second;
        ExpectSameAsWrittenAtOnce(100, 60, Grey, [&](TDeviceContext& dc, TBitmap& b) {
            EXPECT_EQ(b.PendingFill().On(), overPending);
            drawing(dc, b);
            FillPolygon(dc, {{0, 0}, {61, 0}, {53, 60}, {0, 60}}, Blue);
            FillPolygon(dc, {{45, 10}, {95, 14}, {61, 50}}, Red);
            FillPolygon(dc, {{2, 57}, {98, 57}, {98, 59}, {2, 59}}, Grey);
        });
    }
}

// The background stays pending until something is drawn; reads see it and do not
// write it.
TEST(PendingFill, ReadsSeeTheBackgroundAndDoNotWriteIt) {
    TBitmap b(100, 4, Red);
    b.Image(); // the red written
    auto dc = MakeBitmapDc(b);
    dc->FillRect({0, 0, 100, 4}, TBrush::Solid(Grey));
    EXPECT_TRUE(b.PendingFill().On());
    EXPECT_EQ(b.Pixel(0, 0), Grey);
    EXPECT_EQ(b.Pixel(99, 3), Grey);
    EXPECT_EQ(dc->GetPixel(50, 2), Grey);
    EXPECT_EQ(RawPixels(b)[0], 0xFFFF0000u) << "a read wrote the background";
    // A fill that draws nothing leaves it pending; a fill that draws writes it first.
    FillPolygon(*dc, {{9, 1}, {70, 1}, {70, 2}, {9, 2}}, Blue, {0, 0, 0, 0});
    EXPECT_TRUE(b.PendingFill().On());
    FillPolygon(*dc, {{9, 1}, {70, 1}, {70, 2}, {9, 2}}, Blue);
    EXPECT_FALSE(b.PendingFill().On());
    EXPECT_EQ(RawPixels(b)[0], 0xFFC0C0C0u);
    EXPECT_EQ(b.Pixel(9, 1), Blue);
    EXPECT_EQ(b.Pixel(70, 1), Grey);
    // Reading the image writes it.
    dc->FillRect({0, 0, 100, 4}, TBrush::Solid(Green));
    const QImage& img = b.Image();
    EXPECT_FALSE(b.PendingFill().On());
    EXPECT_EQ(img.pixel(0, 0), 0xFF00A000u);
    EXPECT_EQ(img.pixel(99, 3), 0xFF00A000u);
}

// Rows apart from one another (an image whose rows are longer than the picture):
// the fill writes the picture's pixels and nothing between its rows.
TEST(PendingFill, RowsApartAreWrittenOneByOne) {
    std::vector<uint32_t> bits(8 * 3, 7);
    TLazyFill fill;
    fill.Start(0xFFC0C0C0u);
    fill.Settle(bits.data(), 5, 3, 8);
    EXPECT_FALSE(fill.On());
    for (size_t i = 0; i < bits.size(); ++i)
        EXPECT_EQ(bits[i], i % 8 < 5 ? 0xFFC0C0C0u : 7u) << i;
}

TEST(PendingFill, RowsAndAWholeFillOfTheBitmapWriteOrDropIt) {
    const auto pending = [](TBitmap& b) {
        auto dc = MakeBitmapDc(b);
        dc->FillRect({0, 0, b.Width(), b.Height()}, TBrush::Solid(Blue));
        EXPECT_TRUE(b.PendingFill().On());
    };
    TBitmap b(13, 3, Red);
    pending(b);
    std::vector<TColorRef> row(13, Red);
    b.SetRow(1, row.data(), 5);
    EXPECT_FALSE(b.PendingFill().On());
    EXPECT_EQ(b.Pixel(4, 1), Red);
    EXPECT_EQ(b.Pixel(5, 1), Blue);
    EXPECT_EQ(b.Pixel(0, 0), Blue);
    pending(b);
    b.Fill(Green);
    EXPECT_FALSE(b.PendingFill().On());
    EXPECT_EQ(Pixels(b), std::vector<uint32_t>(39, 0xFF00A000u));
}

// Copies, moves and files of a bitmap whose background waits hold the background.
TEST(PendingFill, CopiesMovesAndFilesHoldTheBackground) {
    const auto pending = [] {
        TBitmap b(71, 5, Red);
        auto dc = MakeBitmapDc(b);
        dc->FillRect({0, 0, 71, 5}, TBrush::Solid(Grey));
        return b;
    };
    const std::vector<uint32_t> want(71 * 5, 0xFFC0C0C0u);
    TBitmap moved = pending();
    EXPECT_TRUE(moved.PendingFill().On());
    TBitmap source = pending();
    const TBitmap copied(source);
    TBitmap assigned(3, 3, Red);
    assigned = source;
    TBitmap moveAssigned(3, 3, Red);
    moveAssigned = pending();
    EXPECT_EQ(FirstDifference(Pixels(moved), want, 71), "");
    EXPECT_EQ(FirstDifference(Pixels(copied), want, 71), "");
    EXPECT_EQ(FirstDifference(Pixels(assigned), want, 71), "");
    EXPECT_EQ(FirstDifference(Pixels(moveAssigned), want, 71), "");
    TBitmap fromPng;
    ASSERT_TRUE(fromPng.FromPng(pending().ToPng()));
    EXPECT_EQ(FirstDifference(Pixels(fromPng), want, 71), "");
}

// A layer drawn over a copy of the one below: a copy of a bitmap that is its
// background alone is that background again, pending; any other copy is the pixels.
TEST(PendingFill, ACopyOfABackgroundAloneStaysPending) {
    TBitmap below(50, 20, Red), above(50, 20, Red);
    {
        auto dc = MakeBitmapDc(below);
        dc->FillRect({0, 0, 50, 20}, TBrush::Solid(Grey));
    }
    {
        auto dc = MakeBitmapDc(above);
        dc->BitBlt(0, 0, 50, 20, below, 0, 0);
        EXPECT_TRUE(above.PendingFill().On());
        EXPECT_TRUE(below.PendingFill().On()) << "the copy wrote the layer below";
        FillPolygon(*dc, {{0, 0}, {17, 0}, {17, 20}, {0, 20}}, Blue);
    }
    EXPECT_EQ(above.Pixel(16, 5), Blue);
    EXPECT_EQ(above.Pixel(17, 5), Grey);
    EXPECT_EQ(CountColor(above, Grey), 33 * 20);
    // Drawn on, the layer below is copied pixel for pixel.
    {
        auto dc = MakeBitmapDc(below);
        FillPolygon(*dc, {{40, 0}, {50, 0}, {50, 20}, {40, 20}}, Green);
    }
    {
        auto dc = MakeBitmapDc(above);
        dc->BitBlt(0, 0, 50, 20, below, 0, 0);
        EXPECT_FALSE(above.PendingFill().On());
    }
    EXPECT_EQ(above.Pixel(16, 5), Grey);
    EXPECT_EQ(above.Pixel(45, 5), Green);
    // A copy of a part is the pixels too.
    TBitmap part(50, 20, Red);
    {
        auto dc = MakeBitmapDc(below);
        dc->FillRect({0, 0, 50, 20}, TBrush::Solid(Grey));
    }
    {
        auto dc = MakeBitmapDc(part);
        dc->BitBlt(0, 0, 30, 20, below, 0, 0);
    }
    EXPECT_EQ(part.Pixel(29, 0), Grey);
    EXPECT_EQ(part.Pixel(30, 0), Red);
}

} // namespace
