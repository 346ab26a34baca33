// The coasters on a real display: F12 starts them, a right click meanwhile makes no
// point, the window shows the shapes under the prompt, and a key brings back the
// picture and the title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

#include <QString>

#include "plane/FigrDWin.h"
#include "plane/FigrEWin.h"
#include "platform/Resources.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

class TScreenCoastersWin : public TFigrEWin {
public:
    explicit TScreenCoastersWin(bool hyperbolic)
        : TFigrEWin(nullptr, "porta-copos na tela", hyperbolic, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
    }
};

// Takes a position in figure coordinates, converts it to client pixels, and delivers press and
// release through sendEvent, so both have been handled when this returns.
void RightClickAt(TFigrEWin& w, TVec2 at) {
    QWidget* widget = w.ClientWidget();
    TPoint q;
    w.WorldToPixel(at, &q);
    const QPointF local(q.x, q.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The release reports no buttons still held, as Qt does for the button that has just gone up.
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Queues the key and returns before it is handled; the Qt event queue takes ownership of the
// event, hence no delete.
void PostKey(TWindow& w, int key) {
    QCoreApplication::postEvent(w.ClientWidget(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void PlayOnScreen(bool hyperbolic) {
    kvtest::Script().Clear();
    TScreenCoastersWin w(hyperbolic);
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    ASSERT_TRUE(w.ChooseMenuItem(MouseModeSegments));
    Settle(100);
    const QImage before = w.ClientWidget()->grab().toImage();
    const std::string title = w.Caption();
    const int points = w.Figure().LastPoint();

    // All of this runs inside the coasters' loop.
    QImage during;
    // The timer lambdas write to these locals by reference, so the function must outlast the last
    // timer: 900 ms of settling against 500 ms.
    std::string duringTitle;
    QTimer::singleShot(200, [&] { RightClickAt(w, {0.1L, 0.1L}); });
    QTimer::singleShot(350, [&] {
        duringTitle = w.Caption();
        during = w.ClientWidget()->grab().toImage();
        // The variable's value is a plain prefix with no separator added: "out/a-" gives
        // "out/a-coasters.png".
        if (std::getenv("KORVANE_SHOT")) during.save(QString(std::getenv("KORVANE_SHOT")) + "coasters.png");
    });
    // Comes after the click at 200 ms and the grab at 350 ms, so both fall while the coasters
    // still run.
    QTimer::singleShot(500, [&] { PostKey(w, Qt::Key_A); });
    PostKey(w, Qt::Key_F12);
    Settle(900);

    EXPECT_NE(duringTitle.find(LoadString(608)), std::string::npos) << duringTitle;
    // The image stays null if the grab never ran, and a null image would pass the comparison
    // below.
    ASSERT_FALSE(during.isNull());
    EXPECT_NE(during, before) << "no shapes were shown";
    EXPECT_EQ(w.Figure().LastPoint(), points) << "the click was taken";
    EXPECT_EQ(w.Caption(), title);
    w.Invalidate();
    Settle(200);
    EXPECT_EQ(w.ClientWidget()->grab().toImage(), before);

    // The same click now makes its point.
    RightClickAt(w, {0.1L, 0.1L});
    // Control for the ignored click: the same position adds exactly one point once the coasters
    // have ended.
    Settle(100);
    EXPECT_EQ(w.Figure().LastPoint(), points + 1);
}

TEST(PlaneOnScreenCoasters, F12PlaysUntilAKeyAndTheClicksMeanwhileAreIgnored) {
    PlayOnScreen(false);
}

TEST(PlaneOnScreenCoasters, TheHyperbolicWindowPlaysToo) {
    PlayOnScreen(true);
}

} // namespace
} // namespace kv
