// The five-point conic list of a plane window on a real display: chosen from the
// menu, it draws the conic through the typed points, and the conic follows a
// moved point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "app/WindowKinds.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "plane/Figr2Win.h"
#include "plane/FigrEWin.h"
#include "plane/dialogs/ConicDlg.h"
#include "plane/model/Conics.h"
#include "plane/support/PlaneScreen.h"
#include "support/ClientArea.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::ColourNear;
using kvtest::Settle;
using kvtest::Shot;

// Created and shown with the view about `centre`, a conic colour that stands out
// from everything else drawn, the points and a segment over the first two.
void OpenAbout(TFigrEWin& w, TVec2 centre, Real halfWidth, std::initializer_list<TVec2> points) {
    kvtest::Script().Clear();
    w.MoveWindow({40, 40, 520, 520});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    ASSERT_EQ(w.SetViewByCentre(centre.x, centre.y, halfWidth), 0);
    w.Colors().indices[ConicColorSlot] = 12;
    // Free points made by steps, as the user makes them: a replay keeps them.
    for (TVec2 p : points) {
        w.Figure().points[w.Figure().LastPoint() + 1] = p;
        w.History().BeginStep(121, {w.FreeLabelCode()});
        ASSERT_EQ(w.RunPendingStep(true), 0);
        ASSERT_EQ(w.CommitStep(), 0);
    }
    w.History().BeginStep(111, {0, 1, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
}

TEST(PlaneOnScreenConics, TheFivePointConicIsDrawnFromTheMenuAndFollowsAMovedPoint) {
    kvtest::TScreenPlaneWin w("cônicas na tela");
    // Four points of the circle of radius 2.5 about the origin and one off it.
    const int16_t a = 0;
    OpenAbout(w, {0, 0}, 4, {{3, 0}, {0, 2.5L}, {-2.5L, 0}, {0, -2.5L}, {1.5L, 2}});
    const TColorRef conic = w.CreateItemPenFrom(12, 1, 0).color;
    TFigureModel& f = w.Figure();

    const TMenuItem* item = w.FindMenuItem(CmConic5Id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Cônicas com &5 pontos ...");
    ASSERT_TRUE(w.ChooseMenuItem(CmConic5Id));
    TConicRecDlg* dlg = Conic5Dialog(w);
    ASSERT_NE(dlg, nullptr);
    Settle();
    EXPECT_EQ(dlg->GetItemText(ConicPairId), "ABCDE");
    dlg->UserClick(Conic5DrawId);
    ASSERT_EQ(dlg->ItemCount(ConicListId), 1);
    EXPECT_EQ(dlg->ItemString(ConicListId, 0), "ABCDE");
    const QImage before = Shot(w, "-conic5-before.png");
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(w.PlaneModel().conics5[0].kind, Conic5Ellipse);
    // The curve runs through the point's place, next to the point.
    EXPECT_TRUE(ColourNear(w, before, {3, 0.3L}, conic, 8));
    EXPECT_TRUE(ColourNear(w, before, {3, -0.3L}, conic, 8));

    // The point goes onto the circle, as a drag leaves it, and the figure follows it
    // as after a drag: the conic is the circle.
    f.points[a] = {2.5L, 0};
    w.ReplayHistory(nullptr, 0);
    w.InvalidateBuffer(TFigr10Win::LayerFigure);
    const QImage after = Shot(w, "-conic5-after.png");
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(w.PlaneModel().conics5[0].circle, 1);
    for (Real t : {0.4L, 1.1L, 2.0L, 2.7L, 3.6L, 4.3L, 5.0L, 5.9L})
        EXPECT_TRUE(ColourNear(w, after, {2.5L * std::cos(t), 2.5L * std::sin(t)}, conic)) << t;
    EXPECT_FALSE(ColourNear(w, after, {3, 0.3L}, conic, 8));
    EXPECT_FALSE(ColourNear(w, after, {3, -0.3L}, conic, 8));
    w.Destroy();
}

TEST(PlaneOnScreenConics, TheThreePointListDrawsAnEllipseByItsFoci) {
    kvtest::TScreenPlaneWin w("cônicas na tela");
    OpenAbout(w, {2, 0}, 5, {{0, 0}, {4, 0}, {2, 3}});
    const TColorRef conic = w.CreateItemPenFrom(12, 1, 0).color;
    const TMenuItem* item = w.FindMenuItem(CmConic3Id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Cônicas com &3 pontos  ...");
    ASSERT_TRUE(w.ChooseMenuItem(CmConic3Id));
    TConicDlg* dlg = ConicDialog(w);
    ASSERT_NE(dlg, nullptr);
    Settle();
    if (const char* path = std::getenv("KORVANE_SHOT"))
        dlg->Widget()->grab().toImage().save(QString(path) + "-conic3-dialog.png");
    EXPECT_EQ(dlg->GetItemText(ConicPairId), "AB");
    dlg->UserClick(ConicEllipseId);
    dlg->UserClick(ConicDrawId);
    ASSERT_EQ(dlg->ItemCount(ConicListId), 1);
    const QImage shot = Shot(w, "-conic3.png");
    ASSERT_FALSE(shot.isNull());
    // Centre (2, 0), a = sqrt(13), b = 3; away from the point C at (2, 3).
    const Real a = std::sqrt(13.0L);
    for (Real t : {0.0L, 0.7L, 2.4L, 3.1L, 4.0L, 4.71L, 5.5L})
        EXPECT_TRUE(ColourNear(w, shot, {2 + a * std::cos(t), 3 * std::sin(t)}, conic)) << t;
    EXPECT_FALSE(ColourNear(w, shot, {2, 0}, conic, 8));
    w.Destroy();
}

void SendMouse(TFigr2Win& w, QEvent::Type type, TVec2 at, Qt::MouseButton button, Qt::MouseButtons held) {
    TPoint q;
    w.WorldToPixel(at, &q);
    kvtest::SendClientMouse(w, type, q, button, held);
}

// The launcher's plane window: five points made by right clicks, the five-point list
// chosen from the menu draws their conic, and dragging a point with the mouse moves
// the conic with it.
TEST(PlaneOnScreenConics, TheConicThroughFiveClickedPointsFollowsADraggedPoint) {
    kvtest::Script().Clear();
    TFigrFrame frame(nullptr, "Korvane");
    if (frame.UseDefaults()) frame.ChooseMenuItem(CmUseDefaultsId);
    auto* w = dynamic_cast<TFigr2Win*>(frame.OpenKindWindow(TWindowKind::Plane, ""));
    ASSERT_NE(w, nullptr);
    w->MoveWindow({60, 60, 640, 560});
    Settle();
    w->Colors().indices[ConicColorSlot] = 12;
    const TColorRef conic = w->CreateItemPenFrom(12, 1, 0).color;
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeSegments));
    for (TVec2 p : {TVec2{3, 0}, TVec2{0, 2.5L}, TVec2{-2.5L, 0}, TVec2{0, -2.5L}, TVec2{1.5L, 2}}) {
        SendMouse(*w, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        SendMouse(*w, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        Settle(50);
    }
    ASSERT_EQ(w->Figure().LastPoint(), 4);
    ASSERT_TRUE(w->ChooseMenuItem(CmConic5Id));
    TConicRecDlg* dlg = Conic5Dialog(*w);
    ASSERT_NE(dlg, nullptr);
    Settle();
    EXPECT_EQ(dlg->GetItemText(ConicPairId), "ABCDE");
    dlg->UserClick(Conic5DrawId);
    ASSERT_EQ(dlg->ItemCount(ConicListId), 1);
    EXPECT_EQ(dlg->ItemString(ConicListId, 0), "ABCDE");
    const QImage before = Shot(*w, "-conic5-mouse-before.png");
    EXPECT_EQ(w->PlaneModel().conics5[0].kind, Conic5Ellipse);
    EXPECT_TRUE(ColourNear(*w, before, {3, 0.3L}, conic, 8));
    EXPECT_TRUE(ColourNear(*w, before, {3, -0.3L}, conic, 8));

    // A onto the circle through the other four: the conic becomes that circle.
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeDragPoints));
    const TVec2 from = w->Figure().points[0], to{2.5L, 0};
    SendMouse(*w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i)
        SendMouse(*w, QEvent::MouseMove, from + (to - from) * (i / 6.0L), Qt::NoButton, Qt::LeftButton);
    Settle(30);
    SendMouse(*w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Settle(50);
    EXPECT_NEAR(w->Figure().points[0].x, 2.5L, 2 * w->ViewState().unitsPerPixelX);
    const QImage after = Shot(*w, "-conic5-mouse-after.png");
    for (Real t : {0.4L, 1.1L, 2.0L, 2.7L, 3.6L, 4.3L, 5.0L, 5.9L})
        EXPECT_TRUE(ColourNear(*w, after, {2.5L * std::cos(t), 2.5L * std::sin(t)}, conic, 3)) << t;
    EXPECT_FALSE(ColourNear(*w, after, {3, 0.3L}, conic, 8));
    EXPECT_FALSE(ColourNear(*w, after, {3, -0.3L}, conic, 8));
    w->SetModified(false);
    w->Destroy();
    delete w;
}

} // namespace
} // namespace kv
