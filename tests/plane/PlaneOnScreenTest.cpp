// The plane window created for real on a display: its paint handler brings the
// cached layers to the screen (axes and a segment; the hyperbolic model) and keeps
// the caption the window's kind asks for, and switches the hyperbolic model.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/model/StepTypes.h"
#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "plane/support/PlaneScreen.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Pixel;
using kvtest::Settle;
using kvtest::Shot;
using kvtest::SomethingNear;

TEST(PlaneOnScreen, TheEuclideanWindowShowsItsAxesAndASegment) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("plano na tela", false, false);
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    ASSERT_EQ(w.SetViewByCentre(0, 0, 5), 0);
    TFigureModel& f = w.Figure();
    const int16_t a = f.AddPoint(-3, 2, 0, -1), b = f.AddPoint(3, 2, 0, -1);
    w.History().BeginStep(111, {a, b, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    ASSERT_EQ(f.LastSegment(), 0);
    w.MutableAxesSettings().axesShown = true;
    w.InvalidateBuffer(TFigr10Win::LayerBackground);
    w.SetCaption("outro título");

    const QImage shot = Shot(w, "-plane.png");
    ASSERT_FALSE(shot.isNull());
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    EXPECT_EQ(Pixel(w, shot, {2.5L, -3.5L}), background) << "nothing drawn away from the figure";
    EXPECT_TRUE(SomethingNear(w, shot, {-1.5L, 2}, background)) << "the segment";
    EXPECT_TRUE(SomethingNear(w, shot, {1.5L, 2}, background)) << "the segment";
    EXPECT_FALSE(SomethingNear(w, shot, {4.2L, 2}, background)) << "a segment, not a line";
    EXPECT_TRUE(SomethingNear(w, shot, {-2.5L, 0}, background)) << "the x axis";
    EXPECT_TRUE(SomethingNear(w, shot, {0, -2.5L}, background)) << "the y axis";
    // The paint reads the title; the document's next change titles the window again.
    EXPECT_EQ(w.Caption(), "outro título");
    f.points[f.LastPoint() + 1] = {1, -1};
    TStepTransaction step = w.BeginSteps();
    w.History().BeginStep(StepTypeFreePoint, {w.FreeLabelCode()});
    ASSERT_EQ(step.RunAndCommit(TCommitPolicy::Redraw), 0);
    EXPECT_EQ(w.Caption(), "plano na tela");
    w.Destroy();
}

TEST(PlaneOnScreen, TheHyperbolicWindowShowsTheDiskWithABlackRim) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("plano na tela", true, true);
    w.MoveWindow({40, 40, 480, 480});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    w.Colors().indices[0] = 7; // a background the disk's white stands out from
    ASSERT_NE(PaletteColor(7), Rgb(255, 255, 255));

    const QImage shot = Shot(w, "-hyperbolic.png");
    ASSERT_FALSE(shot.isNull());
    const TColorRef white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
    // The disk fills the shorter side of the client area, whatever size the window
    // had when it was set up.
    EXPECT_NEAR(std::min(w.ViewState().halfWidth, w.ViewState().halfHeight), 1.07L, 0.02L);
    EXPECT_EQ(Pixel(w, shot, {0, 0}), white);
    EXPECT_EQ(Pixel(w, shot, {0.5L, -0.5L}), white);
    EXPECT_EQ(Pixel(w, shot, {-0.6L, 0.6L}), white);
    EXPECT_EQ(Pixel(w, shot, {0.8L, 0.8L}), PaletteColor(7)) << "outside the disk";
    for (TVec2 direction : {TVec2{1, 0}, TVec2{0, 1}, TVec2{-1, 0}, TVec2{0, -1}}) {
        TPoint from, to;
        w.WorldToPixel(direction * 0.9L, &from);
        w.WorldToPixel(direction * 1.1L, &to);
        bool rim = false;
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int i = 0; i <= steps && !rim; ++i) {
            const TPoint p{from.x + (to.x - from.x) * i / std::max(steps, 1),
                           from.y + (to.y - from.y) * i / std::max(steps, 1)};
            rim = kvtest::PixelColour(shot, p) == black;
        }
        EXPECT_TRUE(rim) << direction.x << "," << direction.y;
    }
    // A macro window is titled by its macro.
    EXPECT_EQ(w.Caption(), w.MacroCaption());
    w.Destroy();
}

// "&Ver > &Semi-plano superior": the model's region is painted anew and the figure follows.
TEST(PlaneOnScreen, TheViewMenuRedrawsAHyperbolicFigureInTheHalfPlane) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("plano na tela", true, false);
    w.MoveWindow({40, 40, 520, 480});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    w.Colors().indices[0] = 7; // a background the model's white stands out from
    const TColorRef white = Rgb(255, 255, 255), outside = PaletteColor(7);
    ASSERT_NE(outside, white);
    TFigureModel& f = w.Figure();
    // A vertical diameter of the disk: the geodesic x = 0 of the half-plane after the switch.
    // Free points as the steps make them (the step takes the coordinates at the next
    // slot), so that the replay after the switch keeps them.
    for (Real y : {-0.6L, 0.6L}) {
        f.points[f.LastPoint() + 1] = {0, y};
        w.History().BeginStep(121, {-1});
        ASSERT_EQ(w.RunPendingStep(true), 0);
        ASSERT_EQ(w.CommitStep(), 0);
    }
    const int16_t a = 0, b = 1;
    ASSERT_EQ(f.LastPoint(), b);
    // Drawn in colour 0, 1 pixel wide, solid.
    w.History().BeginStep(111, {a, b, 0, -1, 0, -1});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    ASSERT_NE(PaletteColor(w.Figure().segments[0].pen.colour), white);
    w.InvalidateBuffer(TFigr10Win::LayerFigure);

    const QImage disk = Shot(w, "-disk.png");
    ASSERT_FALSE(disk.isNull());
    EXPECT_EQ(Pixel(w, disk, {0.6L, 0}), white);
    EXPECT_TRUE(SomethingNear(w, disk, {0, 0.3L}, white)) << "the segment";
    const TMenuItem* item = w.FindMenuItem(CmHalfPlaneId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Semi-plano superior");

    ASSERT_TRUE(w.ChooseMenuItem(CmHalfPlaneId));
    ASSERT_TRUE(w.IsHalfPlane());
    EXPECT_EQ(w.FindMenuItem(CmHalfPlaneId)->text, "Di&sco interior");
    const QImage half = Shot(w, "-half-plane.png");
    ASSERT_FALSE(half.isNull());
    // Where the disk's picture had the outside, the half-plane is the model.
    for (TVec2 p : {TVec2{1.8L, 3.6L}, TVec2{-1.8L, 3.6L}, TVec2{1.8L, 0.4L}, TVec2{-1.8L, 0.4L}})
        EXPECT_EQ(Pixel(w, half, p), white) << p.x << "," << p.y;
    // The segment is now on the imaginary axis, between its points.
    const TVec2 pa = f.points[a], pb = f.points[b];
    EXPECT_NEAR(pa.x, 0, 1e-15L);
    EXPECT_NEAR(pb.x, 0, 1e-15L);
    EXPECT_TRUE(SomethingNear(w, half, {0, (pa.y + pb.y) / 2}, white)) << "the segment";
    EXPECT_FALSE(SomethingNear(w, half, {1.2L, (pa.y + pb.y) / 2}, white));
    w.Destroy();
}

} // namespace
} // namespace kv
