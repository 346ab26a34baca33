// Leaving the program from the launcher asks every window that holds unsaved
// work, as closing that window would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "LauncherSupport.h"
#include "app/FigrFrame.h"
#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/TextWin.h"
#include "framework/WindowFactory.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "platform/Resources.h"

using namespace kv;

namespace {

TScriptedInteraction& Script() {
    return *ScriptedInteraction();
}

struct TUnsavedWork {
    const char* what;
    // Builds the window with unsaved work; the returned window owns everything.
    std::function<std::unique_ptr<TFileMsgWin>()> make;
};

std::unique_ptr<TFileMsgWin> TypedTextWindow() {
    auto w = std::make_unique<TTextWin>(nullptr, "texto", "teste1.txt", "abc", 0);
    w->Create();
    w->Control().ReplaceSelection("x");
    w->Hide(); // closed from the title bar: hidden, the typed text kept
    return w;
}

std::unique_ptr<TFileMsgWin> TypedNotes() {
    auto w = std::make_unique<TOLMWin>(nullptr, "figura.kv2");
    w->SetHasNotepad(true);
    w->Create();
    w->Notepad()->Control().ReplaceSelection("nota");
    return w;
}

std::unique_ptr<TFileMsgWin> ModifiedDocument() {
    auto w = std::make_unique<TOLMWin>(nullptr, "figura.kv2");
    w->Create();
    w->SetModified(true);
    return w;
}

TEST(Exit, AsksEveryWindowHoldingUnsavedWork) {
    const TUnsavedWork cases[] = {
        {"text window", TypedTextWindow},
        {"notepad", TypedNotes},
        {"document", ModifiedDocument},
    };
    for (const TUnsavedWork& c : cases) {
        SCOPED_TRACE(c.what);
        Script().Clear();
        kvtest::TMainLauncherFrame frame;
        std::unique_ptr<TFileMsgWin> work = c.make();

        Script().AnswerDialog("YNCMBOX").Press(IdCancel);
        EXPECT_TRUE(frame->ChooseMenuItem(IdExit));
        ASSERT_NE(Script().Last(), nullptr);
        EXPECT_EQ(Script().Last()->name, "YNCMBOX");
        EXPECT_EQ(Script().Last()->caption, LoadString(2)); // "cuidado!"
        EXPECT_TRUE(frame->IsCreated());                    // cancelled: the program goes on

        Script().AnswerDialog("YNCMBOX").Press(89); // "não": the work is given up
        EXPECT_TRUE(frame->ChooseMenuItem(IdExit));
        EXPECT_FALSE(frame->IsCreated());
        EXPECT_EQ(Script().PendingAnswers(), 0u);
        work->Destroy();
    }
}

TEST(Exit, NothingUnsavedLeavesWithoutAQuestion) {
    kvtest::TMainLauncherFrame frame;
    auto text = std::make_unique<TTextWin>(nullptr, "texto", "teste1.txt", "abc", 0);
    text->Create();
    EXPECT_TRUE(frame->ChooseMenuItem(IdExit));
    EXPECT_FALSE(frame->IsCreated());
    EXPECT_TRUE(Script().Records().empty());
    text->Destroy();
}

// Closing a construction window without points: a fresh one closes at once; notes
// typed in its notepad (or any other change) are work, and closing asks about it.
TEST(Exit, AWindowWithoutPointsAsksAboutItsNotes) {
    const struct {
        const char* what;
        TWindowKind kind;
        bool notes; // else the document is marked modified (a picture, a setting)
    } cases[] = {
        {"plane", TWindowKind::Plane, true},      {"hyperbolic", TWindowKind::Hyperbolic, true},
        {"solid", TWindowKind::Solid, true},      {"sphere", TWindowKind::Sphere, true},
        {"voronoi", TWindowKind::Voronoi, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script().Clear();
        kvtest::TMainLauncherFrame frame;
        auto* w = dynamic_cast<TOLMWin*>(frame->OpenKindWindow(c.kind, ""));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->CanClose());
        EXPECT_TRUE(Script().Records().empty()) << "nothing to lose yet";

        if (c.notes) {
            ASSERT_NE(w->Notepad(), nullptr);
            w->Notepad()->Control().ReplaceSelection("uma nota");
        } else {
            w->SetModified(true);
        }
        Script().AnswerDialog("YNCMBOX").Press(IdCancel);
        EXPECT_FALSE(w->CanClose());
        ASSERT_NE(Script().Last(), nullptr);
        EXPECT_EQ(Script().Last()->name, "YNCMBOX");
        Script().AnswerDialog("YNCMBOX").Press(89); // "não"
        EXPECT_TRUE(w->CanClose());
        EXPECT_EQ(Script().PendingAnswers(), 0u);
        w->Destroy();
        delete w;
    }
}

} // namespace
