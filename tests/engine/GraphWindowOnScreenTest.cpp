// The graph window on a real display: it opens beside its construction window with
// the caption of its axes, and its marker follows the window's slider of the variable.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/dialogs/SlideDlg.h"
#include "engine/model/Animation.h"
#include "engine/support/GraphTestWin.h"
#include "engine/win/GraphWin.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

using kvtest::Settle;
using kvtest::TGraphSourceWin;

// Whether the pixel of the world point is drawn in the colour (within a pixel).
bool DrawnAt(TGraphWin& g, const QImage& image, TVec2 p, TColorRef colour) {
    TPoint px;
    if (!g.WorldToPixel(p, &px)) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = px.x + dx, y = px.y + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                image.pixel(x, y) == qRgb(RgbRed(colour), RgbGreen(colour), RgbBlue(colour)))
                return true;
        }
    return false;
}

TEST(GraphWindowOnScreen, OpensBesideItsWindowWithItsCaptionAndFollowsASlider) {
    TGraphSourceWin source;
    const int half = source.Screen().width / 2;
    // Its set-up takes the stored place; the test then puts it in the left half.
    ASSERT_TRUE(source.Create());
    source.MoveWindow({10, 40, std::max(200, half - 40), 300});
    source.Show();
    Settle();
    source.AddFormulas({"#", "#*#"});
    source.EngineModel().graph.markerMode = 1; // the dot alone
    ASSERT_EQ(source.OpenGraphWindow(), 0);
    TGraphWin& g = *source.Graph();
    Settle(500);
    ASSERT_NE(g.Widget(), nullptr);
    EXPECT_TRUE(g.Widget()->isVisible());
    EXPECT_EQ(g.Widget()->windowTitle().toStdString(), "#*# vs #");
    const QRect graphFrame = g.Widget()->frameGeometry(), sourceFrame = source.Widget()->frameGeometry();
    EXPECT_FALSE(graphFrame.intersects(sourceFrame));
    EXPECT_GE(graphFrame.left(), sourceFrame.right());

    // The window's own slider of #.
    source.Animation().ShowSlider(0);
    TSlideDlg* slider = source.VariableSlider(0);
    ASSERT_NE(slider, nullptr);
    Settle();
    QScrollBar* bar = kvtest::Native<QScrollBar>(*slider, SlideScrollId);
    ASSERT_NE(bar, nullptr);
    const TColorRef marker = g.DeviceColor(g.Colors().indices[GraphMarkerColorSlot], true);
    const TVec2 before = g.CurrentPoint();
    bar->setValue(80);
    Settle(300);
    EXPECT_NEAR(source.Var(0).value, 0.8L, 1e-15);
    EXPECT_NEAR(g.CurrentPoint().x, 0.8L, 1e-15);
    EXPECT_NEAR(g.CurrentPoint().y, 0.64L, 1e-15);
    g.ClientWidget()->repaint();
    Settle(100);
    const QImage shot = g.ClientWidget()->grab().toImage();
    // By hand: KORVANE_SHOT=/tmp/graph.png keeps a picture of the graph window.
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(path);
    EXPECT_TRUE(DrawnAt(g, shot, g.CurrentPoint(), marker));
    EXPECT_FALSE(DrawnAt(g, shot, before, marker));
    source.Destroy();
}

} // namespace
} // namespace kv
