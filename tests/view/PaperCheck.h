#pragma once
// A printed PDF page read back through poppler's pdftoppm (poppler-utils) and
// checked at world points: the colour there must be the one expected.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/DcTypes.h"
#include "view/ViewState.h"

namespace kvtest {

// Where the printed view lay on the device.
struct TPaperDevice {
    int ppiX = 0, ppiY = 0;
    int offsetX = 0, offsetY = 0; // the printable area's offset on the sheet
};

struct TPaperPoint {
    kv::TVec2 p;
    kv::TColorRef colour;
    const char* what;
};

// Renders the page at 50 dpi without antialiasing and compares each point's pixel
// within 2 per channel.
inline void ExpectPaperColours(const std::string& pdf, const kv::TWorldView& view, const TPaperDevice& device,
                               std::span<const TPaperPoint> points) {
    const int r = 50;
    const std::string png = pdf + ".page";
    std::string command = "pdftoppm -r " + std::to_string(r) + " -aa no -aaVector no -singlefile -png '" +
                          pdf + "' '" + png + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "pdftoppm (poppler-utils) is needed";
    QImage image(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(image.isNull());
    for (const TPaperPoint& c : points) {
        double x = (static_cast<double>(view.WorldToPixelX(c.p.x)) + device.offsetX) * r / device.ppiX;
        double y = (static_cast<double>(view.WorldToPixelY(c.p.y)) + device.offsetY) * r / device.ppiY;
        QRgb got = image.pixel(static_cast<int>(x), static_cast<int>(y));
        EXPECT_NEAR(qRed(got), kv::RgbRed(c.colour), 2) << c.what;
        EXPECT_NEAR(qGreen(got), kv::RgbGreen(c.colour), 2) << c.what;
        EXPECT_NEAR(qBlue(got), kv::RgbBlue(c.colour), 2) << c.what;
    }
}

} // namespace kvtest
