// The animation loop of a construction window on a real display: the slider's
// "autorev" runs paced frames until a key S typed into the window, and closing the
// window while the loop runs ends it at its next poll, without a crash.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "engine/dialogs/SlideDlg.h"
#include "engine/support/MenuAnimTestWin.h"
#include "platform/Resources.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

using kvtest::Settle;
using kvtest::TMenuAnimTestWin;

// Real time and pacing on the steady clock; a loop that never ends stops after
// ten seconds' worth of frames and fails the frame-count checks.
struct TScreenWin : TMenuAnimTestWin {
    TScreenWin() {
        Animator().SetClock(SteadyAnimClock());
        Animator().SetPacing(true);
        maxFrames = 600;
    }
    bool ShowOnScreen() {
        MoveWindow({40, 40, 520, 420});
        if (!Create()) return false;
        Show();
        Settle(200);
        return true;
    }
    // The native button of variable 0's slider, the slider opened first.
    QAbstractButton* SliderButton(int id) {
        ShowVariableSlider(0);
        Settle(100);
        return VariableSlider(0) ? kvtest::Native<QAbstractButton>(*VariableSlider(0), id) : nullptr;
    }
};

void TypeS(QWidget* widget) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s"));
}

TEST(WindowAnimationOnScreen, AutorevRunsUntilATypedS) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TScreenWin w;
    ASSERT_TRUE(w.ShowOnScreen());
    w.Expr().AnimVar(0) = {0, 0, 1};
    const std::string caption = w.Caption();
    QAbstractButton* autorev = w.SliderButton(SlideBounceId);
    ASSERT_NE(autorev, nullptr);
    TSlideDlg* slider = w.VariableSlider(0);

    QPointer<QWidget> frame = w.Widget();
    QTimer::singleShot(400, [frame] {
        if (frame) TypeS(frame);
    });
    autorev->click(); // the loop runs inside the click
    // Ended by the key: paced frames for about 0.4 s, far from the safety stop.
    EXPECT_GT(w.frames, 5);
    EXPECT_LT(w.frames, w.maxFrames);
    EXPECT_EQ(w.frameCaption, LoadString(AnimTitleString));
    EXPECT_EQ(w.Caption(), caption);
    EXPECT_FALSE(w.AnimationRunning());
    EXPECT_GT(w.Expr().AnimVar(0).value, 0);
    EXPECT_LE(w.Expr().AnimVar(0).value, 1);
    EXPECT_TRUE(slider->IsVisible());
    EXPECT_TRUE(w.IsCreated());
    Settle(50);
    slider->Destroy();
    w.Destroy();
}

TEST(WindowAnimationOnScreen, ClosingTheWindowEndsTheLoopCleanly) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    // Straight from the window, then from a slider's button (the slider goes with it).
    for (const bool fromSlider : {false, true}) {
        TScreenWin w;
        ASSERT_TRUE(w.ShowOnScreen());
        w.Expr().AnimVar(0) = {0, 0, 1};
        w.SetModified(false);
        QPointer<QWidget> frame = w.Widget();
        QTimer::singleShot(300, [frame] {
            if (frame) frame->close();
        });
        if (fromSlider) {
            QAbstractButton* autocic = w.SliderButton(SlideWrapId);
            ASSERT_NE(autocic, nullptr);
            autocic->click();
            EXPECT_FALSE(w.VariableSlider(0)->IsCreated());
        } else {
            EXPECT_EQ(w.Animate(0, true), TAnimEnd::WindowClosed);
        }
        EXPECT_FALSE(w.IsCreated()) << fromSlider;
        EXPECT_GT(w.frames, 0) << fromSlider;
        EXPECT_LT(w.frames, w.maxFrames) << fromSlider;
        EXPECT_FALSE(w.AnimationRunning()) << fromSlider;
        EXPECT_FALSE(w.AnimSettings().animating) << fromSlider;
        Settle(100);
    }
}

} // namespace
} // namespace kv
