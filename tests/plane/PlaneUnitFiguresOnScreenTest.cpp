// The grid of "&Unidades > &Grade ..." on a real display: chosen from the menu and
// answered with its defaults, it builds 7 x 5 points with their row and column lines
// and the window shows them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdlib>

#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "plane/support/PlaneScreen.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;
using kvtest::SomethingNear;

constexpr int CmGridMenuId = 716;

TEST(PlaneOnScreenUnitFigures, TheGridWithItsDefaultsHasSevenBySevenFivePointsAndItsLines) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("grade na tela");
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    const TMenuItem* item = w.FindMenuItem(CmGridMenuId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Grade ...");
    kvtest::Script().AnswerDialog("GRIDSPX").Press(IdOk);
    ASSERT_TRUE(w.ChooseMenuItem(CmGridMenuId));
    Settle();

    const TInteractionRecord* r = kvtest::Script().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->caption, "nova grade");
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 34);
    ASSERT_EQ(f.LastSegment(), 11);
    ASSERT_EQ(w.History().Steps().size(), 1u);

    const QImage shot = kvtest::Shot(w, "-grid.png");
    ASSERT_FALSE(shot.isNull());
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    // Halfway along the first row line and the first column line.
    const TVec2 a = f.points[0], right = f.points[1], up = f.points[7];
    EXPECT_TRUE(SomethingNear(w, shot, (a + right) * 0.5L, background)) << "a row line";
    EXPECT_TRUE(SomethingNear(w, shot, (a + up) * 0.5L, background)) << "a column line";
    // Every point lies in the view fitted to the grid.
    const TViewState& v = w.ViewState();
    for (int i = 0; i <= f.LastPoint(); ++i)
        EXPECT_TRUE(v.xmin < f.points[i].x && f.points[i].x < v.xmax && v.ymin < f.points[i].y &&
                    f.points[i].y < v.ymax)
            << i;
    w.Destroy();
}

} // namespace
} // namespace kv
