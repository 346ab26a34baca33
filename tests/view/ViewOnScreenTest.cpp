// The view's test window on a real display: key events through the application's
// input path, and the pixels the window shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>

#include "OnScreen.h"
#include "ViewTestWin.h"
#include "platform/Interaction.h"

using namespace kv;
using kvtest::DarkColumn;
using kvtest::Settle;
using kvtest::Shot;
using kvtest::ShowOnScreen;
using kvtest::TViewTestWin;

TEST(ViewOnScreen, RightArrowMovesTheFigureLeftByOnePercent) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TViewTestWin w;
    ASSERT_TRUE(ShowOnScreen(w));
    // World y = 0 is the scan line for both shots. The window draws its segment at the world x
    // SegmentX, so the dark column found on this row gives the figure's horizontal position.
    const int row = static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(0))));
    const double before = DarkColumn(Shot(w), row);
    ASSERT_GE(before, 0);
    EXPECT_NEAR(before, static_cast<double>(w.WorldToPixelX(TViewTestWin::SegmentX)), 1.0);

    // The event queue takes ownership of a posted event and deletes it, so it must come from new.
    // Settle has to run before the second shot, or the key may not have been handled yet.
    QCoreApplication::postEvent(w.ClientWidget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    Settle();
    const double after = DarkColumn(Shot(w), row);
    // The pan step is 0.01 of the full width, so a 600-pixel area moves the figure 6 pixels. Each
    // dark column is a whole picture column, hence the tolerance of one pixel.
    const double step = 0.01 * w.AreaWidth();
    EXPECT_NEAR(before - after, step, 1.0) << "area width " << w.AreaWidth();
    EXPECT_EQ(w.centreCalls, 1);
}

TEST(ViewOnScreen, ZoomFactorItemChangesTheNextZoom) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TScriptedInteraction* script = ScriptedInteraction();
    ASSERT_NE(script, nullptr);
    TViewTestWin w;
    ASSERT_TRUE(ShowOnScreen(w));
    const int row = static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(0))));
    const double centre = w.AreaWidth() / 2.0;
    // Positions are taken relative to the middle of the area because zooming keeps the centre
    // fixed and scales only distances from it.
    const double before = DarkColumn(Shot(w), row) - centre;

    script->AnswerDialog("ONEINPUT").Type(211, "2").Press(IdOk);
    EXPECT_TRUE(w.ChooseMenuItem(CmZoomFactorId));
    ASSERT_EQ(w.Zoom(true), 0);
    Settle();
    const double after = DarkColumn(Shot(w), row) - centre;
    EXPECT_NEAR(after, before / 2, 1.0); // twice the half-width: half the distance
}
