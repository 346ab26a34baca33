// A mark on the plane window shown on a display: the cached figure layer brings it
// to the screen once the mark is made, and a size command redraws it at once.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "plane/model/Marks.h"
#include "plane/support/PlaneScreen.h"
#include "platform/SystemMetrics.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Shot;
using kvtest::SomethingNear;

TEST(PlaneOnScreenMarks, ARightAngleSignAppearsAndFollowsItsSize) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("marcas na tela");
    kvtest::ShowOnScreen(w);
    if (HasFatalFailure()) return;
    TFigureModel& f = w.Figure();
    const int16_t a = f.AddPoint(-4, -2, 0, -1), v = f.AddPoint(0, -2, 0, -1), q = f.AddPoint(0, 2, 0, -1);
    w.History().BeginStep(111, {a, v, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    w.SetMarkSizes({11, 30, 100, 11});
    const Real side = MarkWorldSizes(w.MarkSizes(), ScreenWidth(), w.ViewState().unitsPerPixelX)[2];
    ASSERT_GT(side, 0.5L) << "a sign large enough to look at";
    const TVec2 farSide{-side, -2 + side / 2}, top{-side / 2, -2 + side};
    const TColorRef background = PaletteColor(w.Colors().indices[0]);

    const QImage before = Shot(w, "-marks-none.png");
    ASSERT_FALSE(before.isNull());
    EXPECT_FALSE(SomethingNear(w, before, farSide, background));
    EXPECT_FALSE(SomethingNear(w, before, top, background));

    TPlaneMark m;
    m.refs = {a, v, q};
    m.code = MarkRightAngle;
    m.count = 1;
    w.PlaneModel().marks.push_back(m);
    w.InvalidateBuffer(TFigr10Win::LayerFigure);
    const QImage marked = Shot(w, "-marks.png");
    EXPECT_TRUE(SomethingNear(w, marked, farSide, background)) << "the side over the first arm";
    EXPECT_TRUE(SomethingNear(w, marked, top, background)) << "the side over the second arm";

    // Half the size by command: the old far side is empty again.
    kvtest::AnswerPrompt("5");
    ASSERT_TRUE(w.Command(CmMarkSizeFirstId + 2));
    const QImage smaller = Shot(w, "-marks-smaller.png");
    EXPECT_FALSE(SomethingNear(w, smaller, top, background));
    EXPECT_TRUE(SomethingNear(w, smaller, {-side / 2, -2 + side / 4}, background));
    w.Destroy();
}

} // namespace
} // namespace kv
