// The measurement dialog's "ajuda" on a real X display: the help comes up in front of
// the modal dialog, with the help on measurements, and Qt does not block it while
// the dialog runs, so that it can be read and scrolled; it stays when the dialog
// closes. Runs from the ctest entry that starts the engine's on-screen suites under
// xvfb-run with QT_QPA_PLATFORM=xcb; skipped everywhere else.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/support/GraphTestWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "platform/Dialog.h"
#include "platform/Interaction.h"
#include "platform/Resources.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

constexpr int HelpMeasurementsCommand = 760;
constexpr int HelpButtonId = 354;

// Whether Qt holds the watched window blocked by a modal one: it tells the window
// with WindowBlocked and WindowUnblocked.
class TBlockedWatch : public QObject {
public:
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowBlocked) blocked = true;
        if (e->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
};

TEST(MeasureHelpOnScreen, HelpStandsInFrontOfTheDialogAndIsNotBlocked) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    std::unique_ptr<TInteraction> scripted = SetInteraction(std::make_unique<TQtInteraction>());
    struct TRestore {
        std::unique_ptr<TInteraction>& p;
        ~TRestore() { SetInteraction(std::move(p)); }
    } restore{scripted};

    kvtest::TGraphSourceWin w;
    w.MoveWindow({30, 30, 420, 320});
    ASSERT_TRUE(w.Create());
    w.Show();
    w.AddFormulas({"1/3"});
    TTextWin* help = w.HelpWindow();
    ASSERT_NE(help, nullptr);
    // The help window had been open before: its native window exists.
    help->Widget()->winId();
    TBlockedWatch watch;
    help->Widget()->windowHandle()->installEventFilter(&watch);

    // Whatever goes wrong, the dialog does not stay open.
    QTimer::singleShot(20000, [] {
        if (TDialog* d = TDialog::RunningModal()) d->Command(IdCancel);
    });
    bool pressed = false, shown = false, blocked = true, inFront = false;
    std::string firstLine;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        TDialog* d = TDialog::RunningModal();
        if (!d || !d->Widget() || !d->Widget()->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(200, [&, d] {
            // The help window over the dialog, where the user would find it covering it.
            const QRect dialog = d->Widget()->frameGeometry();
            help->MoveWindow({dialog.x(), dialog.y(), 460, 360});
            if (auto* button = kvtest::Native<QAbstractButton>(*d, HelpButtonId)) {
                button->click();
                pressed = true;
            }
            QTimer::singleShot(400, [&, d, dialog] {
                shown = help->Widget()->isVisible();
                blocked = watch.blocked;
                QWidget* top = QApplication::topLevelAt(dialog.center());
                inFront = top && top->window() == help->Widget()->window();
                firstLine = help->Buffer().substr(0, help->Buffer().find_first_of("\r\n"));
                // By hand: KORVANE_SHOT=/tmp/help.png keeps a picture of the screen.
                if (const char* shot = std::getenv("KORVANE_SHOT"))
                    QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                d->Command(IdCancel);
            });
        });
    });
    poll->start(20);
    ASSERT_TRUE(w.Command(HelpMeasurementsCommand));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(blocked) << "the modal dialog blocks the help";
    EXPECT_TRUE(inFront) << "the help is not in front of the dialog";
    const std::string expected = FindHelpText("KV2MEASH").value_or("?");
    EXPECT_EQ(Cp1252ToUtf8(firstLine), expected.substr(0, expected.find('\n')));

    // The dialog gone, the help stays open and free.
    kvtest::Settle(300);
    EXPECT_TRUE(help->Widget()->isVisible());
    EXPECT_FALSE(watch.blocked);
    help->Widget()->windowHandle()->removeEventFilter(&watch);
    w.Destroy();
}

} // namespace
} // namespace kv
