// A window object deleted while its native window still waits for its own
// deferred deletion: nothing in the native window may call back into it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/Resources.h"

using namespace kv;

namespace {

const char* const LifetimeMenuText = R"(
MENU LIFETIMEMENU
    POPUP "&Arquivo"
        ITEM 57 "&Salvar"
    END
    ITEM 357 "&Fechar"
END
)";

class TCountingFrame : public TFrameWindow {
public:
    explicit TCountingFrame(TWindow* parent) : TFrameWindow(parent, "vida") { AssignMenu("LIFETIMEMENU"); }
    void CmSave() {}
    void EvClose() override { TFrameWindow::EvClose(); }

protected:
    void SetupCommands(TCommandTable& t) override {
        TFrameWindow::SetupCommands(t);
        t.On(57, &TCountingFrame::CmSave);
    }
};

} // namespace

// A parent deletes its child frames without shutting them down first (the
// program's end, a window kind's helper windows).
TEST(WindowLifetime, DeletedFrameGetsNoCallsFromItsNativeWindow) {
    ASSERT_TRUE(AddResourceText("lifetime-fixture.kvr", LifetimeMenuText).empty());
    auto* owner = new TWindow(nullptr, "dono");
    auto* frame = new TCountingFrame(owner);
    ASSERT_TRUE(frame->Create());
    frame->Show();
    QPointer<QWidget> native = frame->Widget();
    QPointer<QWidget> area = frame->ClientWidget();
    ASSERT_TRUE(native && area);
    delete owner;        // deletes the frame
    ASSERT_TRUE(native); // the native window goes at the next deferred deletion
    // What the window system may still deliver meanwhile.
    QCloseEvent close;
    QCoreApplication::sendEvent(native, &close);
    QResizeEvent resize(QSize(300, 200), QSize(200, 100));
    QCoreApplication::sendEvent(native, &resize);
    QMoveEvent move(QPoint(10, 10), QPoint(0, 0));
    QCoreApplication::sendEvent(native, &move);
    if (area) area->repaint();
    for (QMenu* menu : native->findChildren<QMenu*>())
        emit menu->aboutToShow();
    for (QAction* action : native->findChildren<QAction*>())
        action->trigger();
    ProcessPendingEvents();
    EXPECT_FALSE(native);
}
