// Damaged metafiles (from files and the clipboard), bitmaps and PNG data: the
// readers refuse or succeed, and an accepted picture can be drawn and copied.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <climits>
#include <random>

#include "DcTestSupport.h"
#include "FontQt.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"
#include "support/Files.h"
#include "support/Mutate.h"

namespace kv {
namespace {

std::vector<uint8_t> SmallEmf() {
    TScreenDescription s = test::FixedScreen();
    // The description holds two names, each ended by a null, and a closing null. Its length of 5
    // is given because a plain literal would be cut at the first null. The same screen description
    // goes to the frame and to the writer.
    TEmfDc dc(TEmfDc::FrameForPixels(60, 40, s), std::u16string(u"k\0d\0\0", 5), s);
    dc.SelectPen({TPenStyle::Solid, 2, Rgb(255, 0, 0)});
    dc.MoveTo(2, 2);
    dc.LineTo(50, 30);
    TPoint poly[] = {{5, 5}, {30, 8}, {20, 30}};
    dc.SelectBrush(TBrush::Hatched(THatch::DiagCross, Rgb(0, 0, 255)));
    dc.Polygon(poly, 3);
    dc.Ellipse(30, 5, 55, 25);
    dc.TextOut(3, 20, "K");
    return dc.Finish();
}

} // namespace

TEST(ReaderMutation, MetafileRefusesOrDraws) {
    const std::vector<uint8_t> valid = SmallEmf();
    ASSERT_TRUE(TEmfPicture(valid).IsValid());
    std::mt19937 rng(2024);
    QImage image(32, 32, QImage::Format_RGB32);
    // A pass has no expectation of its own: it fails by crashing or hanging. The generator runs on
    // from pass to pass, so repeating pass i means running all the passes before it with the same
    // seed.
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        TEmfPicture p(kvtest::Mutate(valid, rng));
        if (!p.IsValid()) continue;
        QPainter painter(&image);
        p.Render(painter, QRectF(0, 0, 32, 32));
    }
}

// Header values at the ends of their ranges: the picture is drawn and copied
// without its size arithmetic overflowing.
TEST(ReaderMutation, MetafileHeaderExtremesDrawAndCopy) {
    const std::vector<uint8_t> valid = SmallEmf();
    const int32_t extremes[] = {INT32_MIN, -1, INT32_MAX};
    // bounds 8..23, frame 24..39, device pixels 72, millimetres 80
    for (size_t field : {8u, 16u, 24u, 28u, 32u, 36u, 72u, 76u, 80u, 84u}) {
        for (int32_t v : extremes) {
            SCOPED_TRACE(testing::Message() << field << " = " << v);
            // Each case starts from a fresh copy, so just one field is extreme at a time: 10
            // fields with 3 values give 30 cases.
            std::vector<uint8_t> bytes = valid;
            // Stores the value with its low byte first, so INT32_MIN becomes 00 00 00 80. The
            // shift is done on an unsigned value to keep the sign out of it.
            for (int k = 0; k < 4; ++k)
                bytes[field + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
            TEmfPicture p(bytes);
            // Such values must not make the reader refuse the picture, or the drawing and copying
            // below would go untested.
            ASSERT_TRUE(p.IsValid());
            QImage image(32, 32, QImage::Format_RGB32);
            QPainter painter(&image);
            p.Render(painter, QRectF(0, 0, 32, 32));
            Clipboard::SetMetafile(p);
        }
    }
}

TEST(ReaderMutation, BitmapFileAndPngRefuseOrLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("b.bmp").toStdString();
    kvtest::Bytes bmp =
        kvtest::ReadFileBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/framework/data/background_61x47.bmp");
    // An empty seed would leave the loop without a bitmap to damage.
    ASSERT_FALSE(bmp.empty());
    TBitmap small(5, 4, Rgb(1, 2, 3));
    const std::vector<uint8_t> png = small.ToPng();
    std::mt19937 rng(55);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        kvtest::WriteFileBytes(path, kvtest::Mutate(bmp, rng));
        TBitmap b;
        int code = b.LoadBmp(path);
        // 0 means loaded; 11 is the one refusal code accepted for damaged contents.
        EXPECT_TRUE(code == 0 || code == 11);
        // The last pixel lies furthest into the pixel data, so reading it exercises the accepted
        // width and height together.
        if (code == 0) (void)b.Pixel(b.Width() - 1, b.Height() - 1);
        TBitmap c;
        if (c.FromPng(kvtest::Mutate(png, rng))) (void)c.Pixel(0, 0);
    }
}

// Font heights come from documents and settings files as stored.
TEST(ReaderMutation, StoredFontHeightsGiveDrawableFonts) {
    QImage image(16, 16, QImage::Format_RGB32);
    // INT32_MIN has no positive counterpart in 32 bits, while INT32_MIN + 1 negates to INT32_MAX.
    // 46341 is the smallest number whose square exceeds INT32_MAX (46340 squared still fits).
    for (int32_t h : {INT32_MIN, INT32_MIN + 1, -100000, -1, 0, 1, 46341, 100000, INT32_MAX}) {
        SCOPED_TRACE(h);
        TLogFont f = MakeLogFont("Times New Roman", 12, 96);
        f.height = h;
        f.weight = h;
        QFont q = ToQFont(f);
        // QFont reports -1 when no pixel size was set, so this also catches a height that never
        // reached the font, 0 included.
        EXPECT_GT(q.pixelSize(), 0);
        EXPECT_LE(q.pixelSize(), 32767);
        QPainter p(&image);
        p.setFont(q);
        p.drawText(0, 12, "E");
    }
}

} // namespace kv
