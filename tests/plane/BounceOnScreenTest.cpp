// The bounce path on a display: "Sal&tar ..." with "ativar" brings the path onto the
// screen among a circle and a segment, "desativar" takes it away again.
#include <gtest/gtest.h>

#include <string>

#include "plane/support/PlaneScreen.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Shot;
using kvtest::SomethingNear;

constexpr int CmBounceMenuId = 806;

// The circle of radius 3 about the origin and the segment y = -2 from x = -1 to 1;
// the path starts at the origin straight down and runs up and down the y axis.
TEST(PlaneOnScreenBounce, TheCommandShowsAndHidesThePath) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("saltar na tela");
    kvtest::ShowOnScreen(w);
    TFigureModel& f = w.Figure();
    const int16_t o = f.AddPoint(0, 0, 0, -1), r = f.AddPoint(3, 0, 0, -1);
    const int16_t a = f.AddPoint(-1, -2, 0, -1), b = f.AddPoint(1, -2, 0, -1);
    const int16_t d = f.AddPoint(0, -1, 0, -1);
    w.History().BeginStep(91, {o, r, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    w.History().BeginStep(111, {a, b, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    const TVec2 probes[] = {{0, 1.5L}, {0, 2.5L}, {0, -1.6L}};

    const QImage before = Shot(w, "-bounce-none.png");
    ASSERT_FALSE(before.isNull());
    for (TVec2 p : probes)
        EXPECT_FALSE(SomethingNear(w, before, p, background)) << p.y;

    std::string labels;
    f.AppendLabel(labels, o);
    f.AppendLabel(labels, d);
    kvtest::Script().AnswerDialog("BNCE").Type(211, labels).Type(212, "4").Click(252).Press(IdOk);
    ASSERT_TRUE(w.Command(CmBounceMenuId));
    const QImage shown = Shot(w, "-bounce.png");
    for (TVec2 p : probes)
        EXPECT_TRUE(SomethingNear(w, shown, p, background)) << p.y;
    EXPECT_FALSE(SomethingNear(w, shown, {1.5L, 0.5L}, background)) << "only on the axis";

    kvtest::Script().AnswerDialog("BNCE").Press(IdOk);
    ASSERT_TRUE(w.Command(CmBounceMenuId));
    const QImage hidden = Shot(w, "-bounce-off.png");
    for (TVec2 p : probes)
        EXPECT_FALSE(SomethingNear(w, hidden, p, background)) << p.y;
    w.Destroy();
}

} // namespace
} // namespace kv
