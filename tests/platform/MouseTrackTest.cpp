// The mouse-tracking loop: synthetic mouse events reach the callback in order, the
// window's own handlers see none of them, the left button's release ends the loop,
// and what comes after it goes to the window again.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/FrameWindow.h"
#include "platform/MouseTrack.h"

using namespace kv;

namespace {

class TTrackWin : public TFrameWindow {
public:
    TTrackWin() : TFrameWindow(nullptr, "rastro") {}
    int downs = 0, ups = 0, moves = 0;
    void EvLButtonDown(const TMouseInfo&) override { ++downs; }
    void EvLButtonUp(const TMouseInfo&) override { ++ups; }
    void EvMouseMove(const TMouseInfo&) override { ++moves; }
};

void Post(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(x, y);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier));
}

struct TTrack {
    bool ended = false;
    TPoint end{-1, -1};
    std::vector<TPoint> seen;
    int windowEvents = 0; // what the window's handlers had seen by the last callback
};

TTrack Track(TTrackWin& w) {
    TTrack t;
    t.ended = TrackMouse(
        w,
        [&t, &w](TPoint p) {
            t.seen.push_back(p);
            t.windowEvents = w.downs + w.ups + w.moves;
        },
        &t.end);
    return t;
}

} // namespace

TEST(MouseTrack, MovesUntilTheLeftButtonIsReleased) {
    TTrackWin w;
    w.MoveWindow({30, 30, 300, 200});
    ASSERT_TRUE(w.Create());
    w.Show();
    QWidget* area = w.ClientWidget();
    Post(area, QEvent::MouseMove, 10, 20, Qt::NoButton, Qt::LeftButton);
    Post(area, QEvent::MouseButtonPress, 11, 21, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Post(area, QEvent::MouseMove, 30, 40, Qt::NoButton, Qt::LeftButton);
    Post(area, QEvent::MouseButtonRelease, 31, 41, Qt::RightButton, Qt::LeftButton);
    Post(area, QEvent::MouseMove, -5, 400, Qt::NoButton, Qt::LeftButton); // outside: still ours
    Post(area, QEvent::MouseButtonRelease, -6, 401, Qt::LeftButton, Qt::NoButton);
    Post(area, QEvent::MouseMove, 50, 50, Qt::NoButton, Qt::NoButton); // after the loop
    const TTrack t = Track(w);
    EXPECT_TRUE(t.ended);
    EXPECT_FALSE(IsTrackingMouse());
    const std::vector<TPoint> expected{{10, 20}, {30, 40}, {-5, 400}, {-6, 401}};
    EXPECT_EQ(t.seen, expected);
    EXPECT_EQ(t.end, (TPoint{-6, 401}));
    EXPECT_EQ(t.windowEvents, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.moves, 1); // after the release the window has the mouse again
    EXPECT_EQ(w.downs + w.ups, 0);
}

// A move without the left button held means the release was missed: the loop ends there.
TEST(MouseTrack, MoveWithoutTheButtonEndsIt) {
    TTrackWin w;
    w.MoveWindow({30, 30, 300, 200});
    ASSERT_TRUE(w.Create());
    w.Show();
    Post(w.ClientWidget(), QEvent::MouseMove, 7, 8, Qt::NoButton, Qt::NoButton);
    const TTrack t = Track(w);
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.end, (TPoint{7, 8}));
    EXPECT_EQ(t.seen.size(), 1u);
}

// Closing the window waits until the drag has ended.
TEST(MouseTrack, WindowStaysDuringTheLoop) {
    TTrackWin w;
    w.MoveWindow({30, 30, 300, 200});
    ASSERT_TRUE(w.Create());
    w.Show();
    QCoreApplication::postEvent(w.ClientWidget()->window(), new QCloseEvent);
    Post(w.ClientWidget(), QEvent::MouseButtonRelease, 3, 4, Qt::LeftButton, Qt::NoButton);
    const TTrack t = Track(w);
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.end, (TPoint{3, 4}));
    EXPECT_TRUE(w.IsCreated());
    EXPECT_TRUE(w.IsVisible());
}

TEST(MouseTrack, NothingWithoutANativeWindow) {
    TTrackWin w;
    const TTrack t = Track(w);
    EXPECT_FALSE(t.ended);
    EXPECT_TRUE(t.seen.empty());
    EXPECT_EQ(t.end, (TPoint{-1, -1}));
}
