// Our metafiles are checked with the system's independent EMF reader
// (libemf2svg): it must read them without error and draw the elements.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>

#include "DcPainter.h"
#include "DcTestSupport.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"

namespace kv {
namespace {

using test::Blue, test::Red;

std::u16string Description() {
    return std::u16string(u"korvane\0test.kv2\0\0", 18);
}

// The test drawing: lines, a hatched polygon, an ellipse, an arc and a text.
void DrawTestPicture(TDeviceContext& dc) {
    dc.SelectPen({TPenStyle::Solid, 2, Red});
    dc.MoveTo(10, 10);
    dc.LineTo(300, 10);
    dc.SelectPen({TPenStyle::Dash, 1, Blue});
    dc.MoveTo(10, 20);
    dc.LineTo(300, 200);
    dc.SelectPen({TPenStyle::Solid, 1, 0});
    dc.SelectBrush(TBrush::Hatched(THatch::DiagCross, Blue));
    TPoint poly[] = {{50, 50}, {150, 60}, {100, 150}};
    dc.Polygon(poly, 3);
    dc.SelectBrush(TBrush::Hollow());
    dc.Ellipse(200, 50, 300, 120);
    dc.Arc(20, 160, 220, 260, 220, 210, 120, 160);
    TLogFont f = MakeLogFont("Times New Roman", 12, 96);
    dc.SelectFont(f);
    dc.SetBkMode(TBkMode::Transparent);
    dc.TextOut(40, 270, "Korvane");
}

std::vector<uint8_t> TestEmf(TSize size = {400, 300}) {
    TScreenDescription s = test::FixedScreen();
    TEmfDc dc(TEmfDc::FrameForPixels(size.cx, size.cy, s), Description(), s);
    DrawTestPicture(dc);
    return dc.Finish();
}

int Count(const std::string& svg, const char* pattern) {
    return static_cast<int>(QString::fromStdString(svg).count(QRegularExpression(pattern)));
}

TEST(EmfWriter, HeaderFrameIsTheDrawingSizeInHundredthsOfMillimetres) {
    std::vector<uint8_t> bytes = TestEmf({400, 300});
    TEmfHeaderInfo h;
    ASSERT_TRUE(TEmfPicture::ReadHeader(bytes, &h));
    // 400 px on a 1280 px / 320 mm screen = 100 mm; 300 px of 1024 px / 256 mm = 75 mm.
    EXPECT_EQ(h.frame, (TRect{0, 0, 10000, 7500}));
    EXPECT_EQ(h.totalBytes, bytes.size());
    EXPECT_EQ(h.devicePixels, (TSize{1280, 1024}));
    EXPECT_EQ(h.deviceMm, (TSize{320, 256}));
    EXPECT_EQ(h.description, Description());
    // The bounds enclose what was drawn, in device pixels.
    EXPECT_LE(h.bounds.left, 10);
    EXPECT_GE(h.bounds.right, 299);
    // Record walk: sizes add up to the total and the last record is the end.
    size_t pos = 0, records = 0;
    uint32_t lastType = 0;
    while (pos + 8 <= bytes.size()) {
        uint32_t type = bytes[pos] | bytes[pos + 1] << 8,
                 size = bytes[pos + 4] | bytes[pos + 5] << 8 | bytes[pos + 6] << 16;
        ASSERT_EQ(size % 4, 0u);
        ASSERT_GE(size, 8u);
        lastType = type;
        pos += size;
        ++records;
    }
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(records, h.recordCount);
    EXPECT_EQ(lastType, 14u);
}

TEST(EmfWriter, ExternalReaderDrawsLinesHatchedPolygonEllipseArcAndText) {
    std::vector<uint8_t> bytes = TestEmf();
    std::string svg;
    ASSERT_TRUE(EmfToSvg(bytes, &svg));
    EXPECT_EQ(Count(svg, "<path"), 4) << svg; // two lines, the polygon, the arc
    EXPECT_NE(svg.find("#FF0000"), std::string::npos) << "red line";
    EXPECT_NE(svg.find("#0000FF"), std::string::npos) << "blue dashes and hatch";
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "dashed line";
    // The reader fills hatches in their colour.
    EXPECT_EQ(
        Count(svg,
              "<path d=\"M 50.0000,50.0000 L 150.0000,60.0000 L 100.0000,150.0000 Z\"[^>]*fill=\"#0000FF\""),
        1);
    EXPECT_NE(svg.find("<ellipse"), std::string::npos) << "ellipse";
    EXPECT_NE(svg.find(" A "), std::string::npos) << "arc segment";
    EXPECT_NE(svg.find("Korvane"), std::string::npos) << "text";
    EXPECT_NE(svg.find("Times New Roman"), std::string::npos) << "face kept";
}

TEST(EmfWriter, ClippingRegionsAndEmbeddedPicturesAreRead) {
    TScreenDescription s = test::FixedScreen();
    std::vector<uint8_t> inner = TestEmf();
    TEmfPicture picture(inner);
    ASSERT_TRUE(picture.IsValid());
    TEmfDc dc(TEmfDc::FrameForPixels(500, 400, s), Description(), s);
    dc.IntersectClipRect({0, 0, 450, 350});
    dc.SelectPen({TPenStyle::Solid, 1, Red});
    dc.Rectangle(5, 5, 100, 100);
    dc.DrawPicture(picture, {100, 100, 300, 250});
    dc.SelectClipRegion(nullptr);
    TPoint tri[] = {{0, 0}, {100, 0}, {0, 100}};
    dc.FillRegion(TRegion::FromPolygon(tri, 3, TFillMode::Alternate), TBrush::Hatched(THatch::Cross, Blue));
    dc.BitBlt(400, 300, 20, 10, TBitmap(20, 10, Red), 0, 0);
    std::vector<uint8_t> bytes = dc.Finish();
    std::string svg;
    ASSERT_TRUE(EmfToSvg(bytes, &svg));
    EXPECT_NE(svg.find("Korvane"), std::string::npos) << "the embedded picture's text";
    EXPECT_NE(svg.find("<ellipse"), std::string::npos) << "the embedded picture's ellipse";
    // After the picture the drawing is back in untransformed coordinates.
    size_t image = svg.find("<image");
    size_t lastGroup = svg.rfind("<g transform", image);
    EXPECT_NE(svg.find("matrix(1.0000 0.0000 0.0000 1.0000 0.0000 0.0000)", lastGroup), std::string::npos);
    EXPECT_NE(svg.find("<image"), std::string::npos) << "the blit";
}

TEST(EmfWriter, Utf8TextKeepsCharactersWindows1252Lacks) {
    TScreenDescription s = test::FixedScreen();
    TEmfDc dc(TEmfDc::FrameForPixels(200, 100, s), Description(), s);
    dc.SelectFont(MakeLogFont("Times New Roman", 12, 96));
    dc.TextOutUtf8(10, 10, "2*\u03C0 45\u00B0");
    std::string svg;
    ASSERT_TRUE(EmfToSvg(dc.Finish(), &svg));
    const QString text = QString::fromStdString(svg);
    EXPECT_TRUE(text.contains(QString::fromUtf8("2*\u03C0 45\u00B0")) || text.contains("2*&#960; 45&#176;"))
        << svg;
}

TEST(EmfPicture, IsPlayedIntoAnyDevice) {
    TEmfPicture picture(TestEmf());
    TBitmap b(400, 300);
    {
        TImageDc dc(b);
        dc.DrawPicture(picture, {0, 0, 400, 300});
    }
    // The red line at the top and some blue of the hatch arrive.
    // The red line runs along y = 10 from x = 10 to 300.
    auto reddish = [&](int x, int y) {
        TColorRef c = b.Pixel(x, y);
        return RgbRed(c) > 200 && RgbGreen(c) < RgbRed(c) - 40 &&
               RgbBlue(c) < RgbRed(c) - 40; // smoothed by the renderer
    };
    int red = 0;
    for (int x = 20; x < 290; ++x)
        red += reddish(x, 9) || reddish(x, 10) || reddish(x, 11);
    EXPECT_GT(red, 250);
    EXPECT_FALSE(reddish(200, 30));
}

TEST(EmfPicture, RefusesWhatIsNotAMetafile) {
    std::vector<uint8_t> bytes = TestEmf();
    bytes[40] = 0; // signature
    EXPECT_FALSE(TEmfPicture(bytes).IsValid());
    std::vector<uint8_t> shortened(TestEmf());
    shortened.resize(60);
    EXPECT_FALSE(TEmfPicture(shortened).IsValid());
    EXPECT_FALSE(TEmfPicture(std::vector<uint8_t>{1, 0, 0}).IsValid());
    std::string svg;
    EXPECT_FALSE(EmfToSvg(shortened, &svg));
}

} // namespace
} // namespace kv
