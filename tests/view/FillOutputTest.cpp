// Fills as other programs see them: a printed page rendered back by poppler's
// pdftoppm, and an exported metafile read by libemf2svg.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <string>

#include "PaperCheck.h"
#include "platform/DeviceContext.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"
#include "platform/Printer.h"
#include "view/Fill.h"
#include "view/ViewState.h"

namespace {

using namespace kv;

constexpr TColorRef Red = Rgb(255, 0, 0), Green = Rgb(0, 160, 0), Blue = Rgb(0, 0, 255),
                    Yellow = Rgb(255, 255, 0);

TEST(FillOnPaper, DiscSectorHalfPlaneAndClippedPolygon) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("fills.pdf").toStdString();
    SetPrintToPdf(pdf);
    TPrintJob job;
    ASSERT_TRUE(job.Start("fills"));
    TDeviceContext& dc = job.Dc();
    const int dpi = dc.GetDeviceCaps(TDeviceCap::LogPixelsX);
    const int offsetX = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetX);
    const int offsetY = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetY);
    // The view [-5, 5] x [-5, 5] on a 4-inch square one inch into the page.
    TWorldView view;
    view.SetArea(TViewArea{static_cast<int16_t>(dpi), static_cast<int16_t>(dpi), 4 * dpi, 4 * dpi, true});
    view.Sync();
    TFillContext ctx(&view, &dc, TDrawTarget::Printer);
    dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
    dc.SelectBrush(TBrush::Solid(Yellow));
    ASSERT_TRUE(FillUpperHalfPlane(ctx));
    dc.SelectBrush(TBrush::Solid(Red));
    ASSERT_TRUE(FillArcRegion(ctx, {-2.5L, 2.5L}, {-1, 2.5L}, 360, 4));
    dc.SelectBrush(TBrush::Solid(Green));
    ASSERT_TRUE(FillArcRegion(ctx, {2.5L, 2.5L}, {4, 2.5L}, -90, 4));
    dc.SelectBrush(TBrush::Solid(Blue));
    const TVec2 band[] = {{-9, -4}, {-1, -4}, {-1, -2}, {-9, -2}}; // leaves the view on the left
    ASSERT_TRUE(FillPolygon(ctx, band, 4, 6, true));
    ASSERT_TRUE(job.End());
    SetPrintToPdf("");

    const kvtest::TPaperPoint points[] = {
        {{-2.5L, 2.5L}, Red, "disc centre"},
        {{-2.5L, 3.6L}, Red, "disc near its rim"},
        {{-1.2L, 1.2L}, Yellow, "beside the disc"},
        {{3.2L, 1.8L}, Green, "the sector's quarter"},
        {{1.8L, 3.2L}, Yellow, "the quarter before the sector"},
        {{3.2L, 3.2L}, Yellow, "the quarter after the sector"},
        {{0, 0.5L}, Yellow, "above the axis"},
        {{0, -0.5L}, Rgb(255, 255, 255), "below the axis"},
        {{-3, -3}, Blue, "polygon inside the view"},
        {{-5.6L, -3}, Rgb(255, 255, 255), "polygon left of the frame"},
        {{-4.9L, -3}, Blue, "polygon at the frame"},
    };
    kvtest::ExpectPaperColours(pdf, view, {dpi, dpi, offsetX, offsetY}, points);
}

std::string ToLowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A 200 x 200 metafile with one filled polygon that crosses the frame.
std::string FilledPolygonSvg(TDrawTarget target) {
    TScreenDescription screen;
    TEmfDc dc(TEmfDc::FrameForPixels(200, 200, screen), u"korvane\0fill\0\0", screen);
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 200, 200, false});
    view.Sync();
    TFillContext ctx(&view, &dc, target);
    dc.SelectBrush(TBrush::Solid(Rgb(0x12, 0x80, 0xC0)));
    const TVec2 poly[] = {{-2, -2}, {9, -2}, {2, 3}};
    EXPECT_TRUE(FillPolygon(ctx, poly, 3, 5, true));
    std::string svg;
    EXPECT_TRUE(EmfToSvg(dc.Finish(), &svg));
    return ToLowerCase(svg);
}

TEST(FillInMetafile, ReadersSeeThePolygonInItsColour) {
    const std::string svg = FilledPolygonSvg(TDrawTarget::Metafile);
    EXPECT_NE(svg.find("#1280c0"), std::string::npos) << svg;
    // Why the metafile is not filled through regions like the screen: the reader
    // that draws our embedded pictures leaves region fills out.
    EXPECT_EQ(FilledPolygonSvg(TDrawTarget::Screen).find("#1280c0"), std::string::npos);
}

} // namespace
