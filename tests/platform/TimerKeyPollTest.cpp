#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <clocale>
#include <cstdio>

#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/KeyPoll.h"

using namespace kv;

namespace {

class TTickWin : public TFrameWindow {
public:
    TTickWin() : TFrameWindow(nullptr, "relógio") {
        SetAccelerators({{{'S', ModCtrl}, 57}, {{KeyF1 + 4, 0}, 58}});
    }
    int ticks = 0, saves = 0, other = 0, clicks = 0;
    bool canSave = true;
    void EvTimer(int id) override {
        if (id == 7 && ++ticks == 3) KillTimer(7);
    }
    void EvLButtonDown(const TMouseInfo&) override { ++clicks; }
    void CmSave() { ++saves; }
    void CeSave(TCommandEnabler& e) { e.Enable(canSave); }
    void CmOther() { ++other; }

protected:
    void SetupCommands(TCommandTable& t) override {
        TFrameWindow::SetupCommands(t);
        t.On(57, &TTickWin::CmSave);
        t.Enabler(57, &TTickWin::CeSave);
        t.On(58, &TTickWin::CmOther);
    }
};

} // namespace

TEST(Timer, FiresUntilKilled) {
    TTickWin win;
    win.SetTimer(7, 1);
    EXPECT_TRUE(win.HasTimer(7));
    QElapsedTimer guard;
    guard.start();
    while (win.ticks < 3 && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(win.ticks, 3);
    EXPECT_FALSE(win.HasTimer(7));
    ProcessPendingEvents();
    EXPECT_EQ(win.ticks, 3);
}

TEST(KeyPoll, ScriptedKeysReachTheLoop) {
    TTickWin win;
    EXPECT_EQ(PollKey(win), 0);
    PushPolledKey({'Q', 0});
    PushPolledKey({KeySpace, 0}, &win);
    EXPECT_EQ(PollKey(win), 'Q');
    EXPECT_EQ(PollKey(win), KeySpace);
    EXPECT_EQ(PollKey(win), 0);

    TTickWin elsewhere;
    PushPolledKey({'P', 0}, &elsewhere);
    EXPECT_EQ(PollKey(win), 0); // a key of another window stays queued
    EXPECT_EQ(PollKey(elsewhere), 'P');
}

TEST(KeyPoll, AcceleratorRunsItsCommandAndStopsTheLoop) {
    TTickWin win;
    PushPolledKey({'S', ModCtrl});
    EXPECT_EQ(PollKey(win), 'S');
    EXPECT_EQ(win.saves, 1);
    win.canSave = false;
    PushPolledKey({'S', ModCtrl});
    EXPECT_EQ(PollKey(win), 'S'); // still a stop, but the greyed command does not run
    EXPECT_EQ(win.saves, 1);
}

TEST(KeyPoll, NativeKeysAreQueuedAndOtherInputDropped) {
    TTickWin win;
    ASSERT_TRUE(win.Create());
    win.Show();
    // Posted events wait in the queue as a user's input would during a long loop.
    QCoreApplication::postEvent(win.ClientWidget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "r"));
    QPointF at(5, 5);
    QCoreApplication::postEvent(win.ClientWidget(),
                                new QMouseEvent(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(win.ClientWidget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier));
    EXPECT_EQ(PollKey(win), 'R');
    EXPECT_EQ(PollKey(win), 'S'); // F5 is an accelerator: its command ran
    EXPECT_EQ(win.other, 1);
    EXPECT_EQ(win.clicks, 0);
    EXPECT_EQ(PollKey(win), 0);
}

TEST(Application, NumericLocaleIsC) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

namespace {
// A window-kind frame that belongs to another window, as the launcher's windows do.
class TOwnedFrame : public TFrameWindow {
public:
    TOwnedFrame(TWindow* parent, bool* deleted) : TFrameWindow(parent, "animação"), deleted_(deleted) {}
    ~TOwnedFrame() override { *deleted_ = true; }

private:
    bool* deleted_;
};
} // namespace

// The user closes a window while its long loop polls the keyboard: the window
// object must outlive the poll (the loop still runs on it) and go afterwards.
TEST(KeyPoll, WindowClosedDuringThePollOutlivesIt) {
    TWindow owner(nullptr, "dono");
    bool deleted = false;
    auto* frame = new TOwnedFrame(&owner, &deleted);
    ASSERT_TRUE(frame->Create());
    frame->Show();
    QCoreApplication::postEvent(frame->Widget(), new QCloseEvent());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PollKey(*frame), 0);
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(frame->IsCreated()); // it did close
    PushPolledKey({'Q', 0});
    EXPECT_EQ(PollKey(*frame), 'Q');
    EXPECT_FALSE(deleted);
    ProcessPendingEvents();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(owner.Children().empty());
}
