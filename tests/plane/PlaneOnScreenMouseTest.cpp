// The plane windows the launcher opens, built and moved by mouse events on a real
// display: three points by the right button, two segments and a circle by the rubber
// band, a point dragged; saved, closed and opened again, the figure is the same and
// a second save gives the same file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "app/WindowKinds.h"
#include "engine/model/Lookups.h"
#include "framework/CommandIds.h"
#include "framework/FileMsgWin.h"
#include "plane/Figr2Win.h"
#include "support/ClientArea.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

// Takes figure coordinates and converts them with the window's view at the moment of the call, so
// callers never handle pixels. The button is the one whose state changes; held is the set still
// down after the event.
void Send(TFigr2Win& w, QEvent::Type type, TVec2 at, Qt::MouseButton button, Qt::MouseButtons held) {
    TPoint q;
    w.WorldToPixel(at, &q);
    kvtest::SendClientMouse(w, type, q, button, held);
}

// The release passes no held buttons, since Qt reports the state after the event.
void RightClick(TFigr2Win& w, TVec2 at) {
    Send(w, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    Send(w, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    Settle(50);
}

void Drag(TFigr2Win& w, TVec2 from, TVec2 to) {
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The moves go in sixths of the way. From x = -2 to x = 2 they fall near -1.33, -0.67, 0,
    // 0.67, 1.33 and 2, so the last one is already at the release point.
    for (int i = 1; i <= 6; ++i)
        Send(w, QEvent::MouseMove, from + (to - from) * (i / 6.0L), Qt::NoButton, Qt::LeftButton);
    Settle(30);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Settle(50);
}

// The three indices stay -1 when a lookup was not made.
struct TFigureFacts {
    std::vector<std::string> labels;
    std::vector<TVec2> points;
    int16_t ab = -1, bc = -1, circle = -1;
};

// Copies labels and coordinates out of the figure, so the result can still be compared after the
// window is deleted.
TFigureFacts Facts(TFigr2Win& w) {
    TFigureFacts out;
    const TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        std::string label;
        w.LabelOf(i, label);
        out.labels.push_back(label);
        out.points.push_back(f.points[i]);
    }
    // The lookups name points 0, 1 and 2, so they need at least three points.
    if (f.LastPoint() >= 2) {
        out.ab = FindLineThrough(f, 0, 1);
        out.bc = FindLineThrough(f, 1, 2);
        out.circle = FindCircleThrough(f, 0, 2);
    }
    return out;
}

// The launcher's window of the kind, shown and with its mouse mode chosen from its menu.
TFigr2Win* OpenLauncherWindow(TFigrFrame& frame, TWindowKind kind, const std::string& file) {
    auto* w = dynamic_cast<TFigr2Win*>(frame.OpenKindWindow(kind, file));
    if (!w) return nullptr;
    w->MoveWindow({60, 60, 640, 560});
    Settle();
    return w;
}

// Returns void because the ASSERT macros of gtest leave the function with a plain return.
void BuildAndCheck(bool hyperbolic) {
    kvtest::Script().Clear();
    QTemporaryDir dir;
    const std::string first = dir.filePath(hyperbolic ? "a.kvh" : "a.kv2").toStdString();
    const std::string second = dir.filePath(hyperbolic ? "b.kvh" : "b.kv2").toStdString();
    TFigrFrame frame(nullptr, "Korvane");
    // The command is chosen only while the defaults are in use, so a frame that starts without
    // them is left alone.
    if (frame.UseDefaults()) frame.ChooseMenuItem(CmUseDefaultsId);
    const TWindowKind kind = hyperbolic ? TWindowKind::Hyperbolic : TWindowKind::Plane;
    TFigr2Win* w = OpenLauncherWindow(frame, kind, "");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsCreated());

    // The scale keeps the same triangle inside the unit disk: with 0.2 the points are (-0.4,
    // -0.2), (0.4, -0.2) and (0.1, 0.4).
    const Real s = hyperbolic ? 0.2L : 1;
    const TVec2 a{-2 * s, -1 * s}, b{2 * s, -1 * s}, c{0.5L * s, 2 * s};
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeSegments));
    ASSERT_EQ(w->MouseMode(), MouseModeSegments);
    if (hyperbolic) {
        // 0.64 + 0.5625 = 1.2025, so the click is beyond radius 1.
        RightClick(*w, {0.8L, 0.75L}); // outside the disk
        EXPECT_EQ(w->Figure().LastPoint(), -1) << "nothing outside the disk";
        EXPECT_EQ(w->History().Count(), 0);
    }
    RightClick(*w, a);
    RightClick(*w, b);
    RightClick(*w, c);
    ASSERT_EQ(w->Figure().LastPoint(), 2);
    // Drags start from the stored points, not from a, b and c, because a click lands on a whole
    // pixel and the point may differ slightly from the position asked for.
    Drag(*w, w->Figure().points[0], w->Figure().points[1]);
    Drag(*w, w->Figure().points[1], w->Figure().points[2]);
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeCircles));
    Drag(*w, w->Figure().points[0], w->Figure().points[2]);
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeDragPoints));
    // Computed before the drag, which changes points[2].
    const TVec2 moved = w->Figure().points[2] + TVec2{0.5L * s, 0.3L * s};
    Drag(*w, w->Figure().points[2], moved);
    kvtest::SaveClientShotIfAsked(*w, hyperbolic ? "-mouse-hyperbolic.png" : "-mouse-plane.png");

    const TFigureFacts built = Facts(*w);
    ASSERT_EQ(built.labels.size(), 3u);
    EXPECT_EQ(built.labels[0], "A");
    EXPECT_EQ(built.labels[1], "B");
    EXPECT_EQ(built.labels[2], "C");
    EXPECT_GE(built.ab, 0);
    EXPECT_GE(built.bc, 0);
    EXPECT_GE(built.circle, 0);
    // Mouse positions are whole pixels, so two pixels of difference are allowed on each axis.
    EXPECT_NEAR(built.points[2].x, moved.x, 2 * w->ViewState().unitsPerPixelX);
    EXPECT_NEAR(built.points[2].y, moved.y, 2 * w->ViewState().unitsPerPixelY);
    // Moving the point must add no step to the six that built the figure.
    EXPECT_EQ(w->History().Count(), 6) << "three points, two segments, a circle";

    // The file name is scripted before the command that asks for it.
    kvtest::Script().AnswerFile(first);
    ASSERT_TRUE(w->ChooseMenuItem(CmSaveId));
    ASSERT_FALSE(w->IsModified());
    w->Destroy();
    delete w;

    TFigr2Win* again = OpenLauncherWindow(frame, kind, first);
    ASSERT_NE(again, nullptr);
    const TFigureFacts read = Facts(*again);
    EXPECT_EQ(read.labels, built.labels);
    ASSERT_EQ(read.points.size(), built.points.size());
    for (size_t i = 0; i < read.points.size(); ++i) {
        // Compared exactly, without a tolerance: the file must bring back each coordinate
        // unchanged.
        EXPECT_EQ(read.points[i].x, built.points[i].x) << i;
        EXPECT_EQ(read.points[i].y, built.points[i].y) << i;
    }
    EXPECT_EQ(read.ab, built.ab);
    EXPECT_EQ(read.bc, built.bc);
    EXPECT_EQ(read.circle, built.circle);
    kvtest::SaveClientShotIfAsked(*again, hyperbolic ? "-mouse-hyperbolic-reopened.png"
                                                     : "-mouse-plane-reopened.png");
    kvtest::Script().AnswerFile(second);
    ASSERT_TRUE(again->ChooseMenuItem(CmSaveAsId));
    // Equal bytes show that reading and writing again neither loses nor adds anything in the file.
    EXPECT_EQ(kvtest::ReadFileBytes(second), kvtest::ReadFileBytes(first));
    again->Destroy();
    delete again;
}

TEST(PlaneOnScreenMouse, AEuclideanFigureMadeByTheMouseComesBackAfterSaving) {
    BuildAndCheck(false);
}

TEST(PlaneOnScreenMouse, AHyperbolicFigureMadeByTheMouseComesBackAfterSaving) {
    BuildAndCheck(true);
}

} // namespace
} // namespace kv
