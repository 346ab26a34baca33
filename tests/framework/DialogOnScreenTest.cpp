// Dialog placement on a real X display. Runs from the ctest entry that starts the
// suite under xvfb-run with QT_QPA_PLATFORM=xcb; skipped everywhere else.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "framework/Dialogs.h"
#include "platform/FrameWindow.h"
#include "platform/Interaction.h"

using namespace kv;

namespace {

// Runs `act` once the dialog is on the screen, then lets events settle and presses ok.
void WhenShown(TDialog& dlg, std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&dlg, act, poll] {
        QWidget* w = dlg.Widget();
        if (!w || !w->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(150, [&dlg, act] {
            if (dlg.Widget()) act(dlg.Widget());
            QTimer::singleShot(150, [&dlg] { dlg.Command(IdOk); });
        });
    });
    poll->start(20);
}

} // namespace

TEST(DialogOnScreen, ComesBackWhereTheUserLeftIt) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    std::unique_ptr<TInteraction> scripted = SetInteraction(std::make_unique<TQtInteraction>());
    struct TRestore {
        std::unique_ptr<TInteraction>& p;
        ~TRestore() { SetInteraction(std::move(p)); }
    } restore{scripted};

    TFrameWindow owner(nullptr, "dono");
    owner.MoveWindow({40, 40, 320, 200});
    ASSERT_TRUE(owner.Create());
    owner.Show();

    TDlgPos pos; // (-1, -1): the first showing is placed automatically
    const QPoint dragged(217, 163);
    {
        TMsgDlg dlg(&owner, "OKMBOX", "primeira", "texto");
        dlg.SetRememberedPos(&pos);
        WhenShown(dlg, [&](QWidget* w) { w->move(dragged); }); // the user drags it
        EXPECT_EQ(dlg.Execute(), IdOk);
    }
    EXPECT_EQ(QPoint(pos.x, pos.y), dragged);

    QPoint shownAt(-1, -1);
    {
        TMsgDlg dlg(&owner, "OKMBOX", "segunda", "texto");
        dlg.SetRememberedPos(&pos);
        WhenShown(dlg, [&](QWidget* w) { shownAt = w->mapToGlobal(QPoint(0, 0)); });
        EXPECT_EQ(dlg.Execute(), IdOk);
    }
    EXPECT_EQ(shownAt, dragged);
    EXPECT_EQ(QPoint(pos.x, pos.y), dragged);
}

// Shown for the first time, a dialog stands right beside the window that asked,
// not at the far edge of the screen.
TEST(DialogOnScreen, FirstShowingStandsBesideTheOwner) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    std::unique_ptr<TInteraction> scripted = SetInteraction(std::make_unique<TQtInteraction>());
    struct TRestore {
        std::unique_ptr<TInteraction>& p;
        ~TRestore() { SetInteraction(std::move(p)); }
    } restore{scripted};

    TFrameWindow owner(nullptr, "dono");
    owner.MoveWindow({40, 40, 320, 200});
    ASSERT_TRUE(owner.Create());
    owner.Show();
    const TWindowRect o = owner.WindowRect();

    QRect shown;
    {
        TMsgDlg dlg(&owner, "OKMBOX", "cuidado!", "texto");
        WhenShown(dlg, [&](QWidget* w) { shown = w->frameGeometry(); });
        EXPECT_EQ(dlg.Execute(), IdOk);
    }
    ASSERT_TRUE(shown.isValid());
    EXPECT_NEAR(shown.left(), o.x + o.width + DialogGap, 12);
    EXPECT_GE(shown.top(), o.y);
    EXPECT_LE(shown.top(), o.y + o.height);
}
