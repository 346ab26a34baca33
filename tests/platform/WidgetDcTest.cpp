/*
 * Draws rectangles through a device context opened on a widget inside its own paint event, then
 * grabs the widget as an image and checks single pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "DcPainter.h"

namespace kv {
namespace {

class TCanvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        TWidgetDc dc(this);
        dc.FillRect({0, 0, width(), height()}, TBrush::Solid(Rgb(255, 255, 255)));
        dc.SelectBrush(TBrush::Solid(Rgb(0, 0, 255)));
        dc.Rectangle(10, 10, 30, 20);
    }
};

TEST(WidgetDc, DrawsFromThePaintEvent) {
    TCanvas canvas;
    canvas.resize(50, 40);
    QImage image = canvas.grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 15), QColor(0, 0, 255));
    // The right and bottom edges are exclusive, so the border ends at (29, 19).
    EXPECT_EQ(image.pixelColor(29, 19), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(30, 20), QColor(255, 255, 255));
}

} // namespace
} // namespace kv
