// The save question of the three tilings windows as the launcher opens them on a real
// display: shown, placed and painted, a window whose document is as it started asks
// nothing when it is closed or when "&Abrir" (Ctrl+O) is pressed; after a tiling the
// windows that save documents ask first, and the spherical one, which saves nothing,
// never asks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "platform/SettingsDirectory.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrWWin.h"
#include "special/SpecialKinds.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

constexpr TWindowRect SaveQuestionPlace{60, 60, 700, 540};

// The launcher with the three tilings kinds; the window it opens last is kept.
struct TSaveQuestionLauncher {
    TSaveQuestionLauncher() : frame(nullptr, "Korvane") {
        kvtest::Script().Clear();
        std::remove((SettingsDirectory() + "tess.ini").c_str());
        TWindowFactory real;
        RegisterSpecialWindowKinds(real);
        for (TWindowKind kind : {TWindowKind::Tiling, TWindowKind::HypTiling, TWindowKind::SphTiling})
            frame.Kinds().Register(kind,
                                   [this, real, kind](TWindow* parent, const std::string& title,
                                                      const TKindWindowSetup& setup) -> TWindow* {
                                       opened =
                                           dynamic_cast<TFileMsgWin*>(real.Build(kind, parent, title, setup));
                                       return opened;
                                   });
        frame.MoveWindow({10, 10, 300, 120});
        EXPECT_TRUE(frame.Create());
        frame.Show();
        Settle();
    }
    TFileMsgWin* Open(int command) {
        opened = nullptr;
        EXPECT_TRUE(frame.ChooseMenuItem(command));
        Settle();
        if (!opened) return nullptr;
        opened->MoveWindow(SaveQuestionPlace);
        Settle();
        return opened;
    }
    TFigrFrame frame;
    TFileMsgWin* opened = nullptr;
};

int SaveQuestions() {
    int n = 0;
    for (const TInteractionRecord& r : kvtest::Script().Records())
        n += r.name == "YNCMBOX";
    return n;
}

} // namespace

TEST(TilingOnScreen, AWindowAsksToSaveOnlyWhenWhatSalvarWritesChanged) {
    enum class TKind { Euclidean, Hyperbolic, Spherical };
    enum class TAsk { Close, OpenKey };
    const struct {
        const char* what;
        TKind kind;
        bool tiling; // a tiling built after the start
        TAsk ask;
        bool asks;
    } cases[] = {
        {"euclidean, as it started, closed", TKind::Euclidean, false, TAsk::Close, false},
        {"euclidean, as it started, Ctrl+O", TKind::Euclidean, false, TAsk::OpenKey, false},
        {"hyperbolic, empty, closed", TKind::Hyperbolic, false, TAsk::Close, false},
        {"hyperbolic, empty, Ctrl+O", TKind::Hyperbolic, false, TAsk::OpenKey, false},
        {"spherical, empty, closed", TKind::Spherical, false, TAsk::Close, false},
        {"spherical, empty, Ctrl+O", TKind::Spherical, false, TAsk::OpenKey, false},
        {"euclidean, another tiling, closed", TKind::Euclidean, true, TAsk::Close, true},
        {"hyperbolic, a tiling, closed", TKind::Hyperbolic, true, TAsk::Close, true},
        {"hyperbolic, a tiling, Ctrl+O", TKind::Hyperbolic, true, TAsk::OpenKey, true},
        {"spherical, a tiling, closed", TKind::Spherical, true, TAsk::Close, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSaveQuestionLauncher l;
        const int command = c.kind == TKind::Euclidean    ? CmIdTiling
                            : c.kind == TKind::Hyperbolic ? CmIdHypTiling
                                                          : CmIdSphTiling;
        TFileMsgWin* w = l.Open(command);
        ASSERT_NE(w, nullptr);
        // Painted on the screen at its size, as the user sees it.
        w->ClientWidget()->repaint();
        Settle(50);
        if (c.tiling) {
            if (c.kind == TKind::Euclidean)
                ASSERT_EQ(dynamic_cast<TFigrTWin*>(w)->LibraryTiling(642), 0);
            else if (c.kind == TKind::Hyperbolic)
                ASSERT_EQ(dynamic_cast<TFigrUWin*>(w)->BuildHyperbolicTiling(5, 4, 3), 0);
            else
                ASSERT_EQ(dynamic_cast<TFigrWWin*>(w)->BuildSphericalTiling(3, 0), 0);
            Settle(50);
        }
        // Nothing is answered: a question or a file dialog that comes is cancelled, so
        // the window stays and nothing is opened.
        kvtest::Script().Clear();
        if (c.ask == TAsk::Close) {
            EXPECT_EQ(w->CanClose(), !c.asks);
        } else {
            QCoreApplication::postEvent(w->ClientWidget(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier));
            Settle(50);
        }
        EXPECT_EQ(SaveQuestions(), c.asks ? 1 : 0);
        kvtest::Script().Clear();
        kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "não", should it ask again
        w->Destroy();
        delete w;
        Settle();
    }
}

} // namespace kv
