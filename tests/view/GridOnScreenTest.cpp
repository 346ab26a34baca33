// The axes, the grid dialog, zoom keys and the last view of the view's test window on
// a real display: keys through the application's input path, and what the window shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "OnScreen.h"
#include "ViewTestWin.h"
#include "view/AxesGrid.h"
#include "view/GridDialogs.h"

using namespace kv;
using kvtest::DarkColumn;
using kvtest::Settle;
using kvtest::ShowOnScreen;
using kvtest::TViewTestWin;

namespace {

// As the opening of a menu would, the menu follows the window.
bool ShowWithMenu(TViewTestWin& w) {
    if (!ShowOnScreen(w)) return false;
    w.UpdateMenu(0);
    return true;
}

// What the window shows now, without asking it to redraw anything.
QImage Grab(TViewTestWin& w) {
    Settle(100);
    return w.ClientWidget()->grab().toImage();
}

void PressKey(TViewTestWin& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QCoreApplication::postEvent(w.ClientWidget(), new QKeyEvent(QEvent::KeyPress, key, modifiers));
    Settle();
}

// Pixels of the row not in the background's colour (the top-left pixel's: the
// figure stays clear of that corner).
int InkInRow(const QImage& image, int row) {
    const QRgb background = image.pixel(0, 0);
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, row) != background;
    return n;
}

// The most inked of the row and its neighbours (a line at a half pixel may fall on either).
int InkAtRow(const QImage& image, int row) {
    return std::max({InkInRow(image, row - 1), InkInRow(image, row), InkInRow(image, row + 1)});
}

int InkInRows(const QImage& image, int top, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        n += InkInRow(image, y);
    return n;
}

int RowOf(TViewTestWin& w, Real y) {
    return static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(y))));
}

QAction* MenuAction(TViewTestWin& w, const char* text) {
    for (QAction* a : w.Widget()->findChildren<QAction*>())
        if (!a->menu() && a->text().section('\t', 0, 0) == QString::fromUtf8(text)) return a;
    return nullptr;
}

} // namespace

TEST(ViewOnScreenGrid, CtrlATogglesTheAxesAndTheCheckMark) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TViewTestWin w;
    ASSERT_TRUE(ShowWithMenu(w));
    const int row = RowOf(w, 0);
    const int width = w.AreaWidth();
    // Only the figure's vertical segment crosses the row of y = 0.
    EXPECT_LT(InkAtRow(Grab(w), row), 5);
    QAction* axes = MenuAction(w, "&Eixos");
    ASSERT_NE(axes, nullptr);
    EXPECT_FALSE(axes->isChecked());

    PressKey(w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w.AxesSettings().axesShown);
    EXPECT_GT(InkAtRow(Grab(w), row), width * 9 / 10);
    EXPECT_TRUE(w.FindMenuItem(CmToggleAxesId)->checked);
    EXPECT_TRUE(axes->isChecked());

    PressKey(w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(w.AxesSettings().axesShown);
    EXPECT_LT(InkAtRow(Grab(w), row), 5);
    EXPECT_FALSE(axes->isChecked());
}

TEST(ViewOnScreenGrid, GridDialogAppliesAtOnceHidesAndComesBack) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TViewTestWin w;
    ASSERT_TRUE(ShowWithMenu(w));
    PressKey(w, Qt::Key_G, Qt::ControlModifier);
    TGridDlg* dlg = w.GridDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->Widget(), nullptr);
    EXPECT_TRUE(dlg->Widget()->isVisible());
    EXPECT_EQ(dlg->Widget()->windowTitle(), QString("grade"));

    // Axes with pi labels every half turn on x: texts appear under the axis.
    const int row = RowOf(w, 0);
    const int below = InkInRows(Grab(w), row + 3, row + 20);
    dlg->UserClick(GridAxesId);
    dlg->UserClick(GridLabelsXId);
    dlg->UserClick(GridPiXId);
    dlg->UserTypeText(GridIntervalXId, "1.5707963267948966");
    dlg->UserClick(GridApplyId);
    const QImage applied = Grab(w); // no repaint asked for: the window redraws by itself
    EXPECT_GT(InkAtRow(applied, row), w.AreaWidth() * 9 / 10);
    EXPECT_GT(InkInRows(applied, row + 3, row + 20), below + 50);
    EXPECT_TRUE(w.AxesSettings().piMultiplesX);

    dlg->UserClick(IdCancel);
    Settle();
    EXPECT_FALSE(dlg->Widget()->isVisible());
    PressKey(w, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(w.GridDialog(), dlg);
    EXPECT_TRUE(dlg->Widget()->isVisible());
    EXPECT_TRUE(dlg->IsChecked(GridPiXId));
    EXPECT_TRUE(dlg->IsChecked(GridLabelsXId));
    EXPECT_EQ(dlg->GetItemText(GridIntervalXId), "1.570796");
}

TEST(ViewOnScreenGrid, PageKeysZoomAndTheLastViewStepsBack) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TViewTestWin w;
    ASSERT_TRUE(ShowWithMenu(w));
    ASSERT_EQ(w.MutableView().SetZoomFactor(2), 0);
    const int row = RowOf(w, 0);
    const double centre = w.AreaWidth() / 2.0;
    const double start = DarkColumn(Grab(w), row) - centre;
    ASSERT_GT(start, 5);
    QAction* last = MenuAction(w, "Últi&ma janela");
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->isEnabled());

    PressKey(w, Qt::Key_PageUp); // closer: the segment moves away from the centre
    EXPECT_NEAR(DarkColumn(Grab(w), row) - centre, 2 * start, 1.5);
    EXPECT_TRUE(last->isEnabled());
    PressKey(w, Qt::Key_PageDown);
    PressKey(w, Qt::Key_PageDown);
    EXPECT_NEAR(DarkColumn(Grab(w), row) - centre, start / 2, 1.5);
    EXPECT_EQ(w.View().StackSize(), 3u);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.ChooseMenuItem(CmPreviousViewId));
    Settle();
    EXPECT_NEAR(DarkColumn(Grab(w), row) - centre, start, 1.0);
    EXPECT_FALSE(w.FindMenuItem(CmPreviousViewId)->enabled);
    EXPECT_FALSE(last->isEnabled());
    EXPECT_FALSE(w.ChooseMenuItem(CmPreviousViewId));
}
