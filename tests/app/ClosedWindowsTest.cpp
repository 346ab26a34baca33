// Document windows the launcher opens stand on their own (no parent): once the
// user closes one, or leaves the program, the object goes too, once, after its
// native window, when control is back in the event loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherSupport.h"
#include "app/FigrFrame.h"
#include "framework/OLMWin.h"
#include "platform/Application.h"
#include "platform/Interaction.h"

using namespace kv;

namespace {

// A framework document window that counts its deletion.
class TCountedDocWin : public TOLMWin {
public:
    TCountedDocWin(TWindow* owner, const std::string& title, int* deleted)
        : TOLMWin(owner, title), deleted_(deleted) {}
    ~TCountedDocWin() override { ++*deleted_; }

private:
    int* deleted_;
};

// The frame's plane kind builds a counted window with the frame as its owner,
// not its parent, as the real kinds do.
std::vector<TCountedDocWin*>* PlugCountedKind(TFigrFrame& frame, int* deleted) {
    static std::vector<TCountedDocWin*> opened;
    opened.clear();
    frame.Kinds() = TWindowFactory{};
    frame.Kinds().Register(
        TWindowKind::Plane,
        [deleted](TWindow* parent, const std::string& title, const TKindWindowSetup&) -> TWindow* {
            auto* w = new TCountedDocWin(parent, title, deleted);
            opened.push_back(w);
            return w;
        });
    return &opened;
}

TCountedDocWin* OpenCounted(TFigrFrame& frame, std::vector<TCountedDocWin*>& opened) {
    const size_t before = opened.size();
    EXPECT_TRUE(frame.ChooseMenuItem(CmIdPlane));
    if (opened.size() != before + 1) return nullptr;
    TCountedDocWin* w = opened.back();
    EXPECT_EQ(w->Parent(), nullptr);
    EXPECT_EQ(w->Owner(), &frame);
    EXPECT_TRUE(w->IsCreated());
    return w;
}

struct TCloseWay {
    const char* what;
    void (*close)(TWindow& w);
};

const TCloseWay CloseWays[] = {
    {"close box", [](TWindow& w) { w.EvClose(); }},
    {"closed twice before the event loop",
     [](TWindow& w) {
         w.EvClose();
         w.CloseWindow();
     }},
    // Without a main window the toolkit's exit command closes its own window.
    {"exit command", [](TWindow& w) { w.Command(IdExit); }},
};

TEST(ClosedWindows, ALauncherWindowClosedByTheUserIsDeletedOnceFromTheEventLoop) {
    for (const TCloseWay& way : CloseWays) {
        SCOPED_TRACE(way.what);
        int deleted = 0;
        TFigrFrame frame(nullptr, "Korvane");
        ASSERT_TRUE(frame.Create());
        std::vector<TCountedDocWin*>& opened = *PlugCountedKind(frame, &deleted);
        TCountedDocWin* w = OpenCounted(frame, opened);
        ASSERT_NE(w, nullptr);
        way.close(*w);
        EXPECT_EQ(deleted, 0) << "not under its own member functions";
        EXPECT_FALSE(w->IsCreated());
        ProcessPendingEvents();
        EXPECT_EQ(deleted, 1);
        ProcessPendingEvents();
        EXPECT_EQ(deleted, 1);
        frame.Destroy();
    }
}

TEST(ClosedWindows, AWindowThatRefusesToCloseStays) {
    ScriptedInteraction()->Clear();
    int deleted = 0;
    TFigrFrame frame(nullptr, "Korvane");
    ASSERT_TRUE(frame.Create());
    std::vector<TCountedDocWin*>& opened = *PlugCountedKind(frame, &deleted);
    TCountedDocWin* w = OpenCounted(frame, opened);
    ASSERT_NE(w, nullptr);
    w->SetModified(true);
    ScriptedInteraction()->AnswerDialog("YNCMBOX").Press(IdCancel);
    w->EvClose();
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(w->IsCreated());
    w->SetModified(false);
    w->EvClose();
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
    frame.Destroy();
}

// Tests and other holders that delete a launcher window themselves keep doing so,
// even after it was closed and before the event loop came to it.
TEST(ClosedWindows, AWindowDeletedByItsHolderIsNotDeletedAgain) {
    int deleted = 0;
    TFigrFrame frame(nullptr, "Korvane");
    ASSERT_TRUE(frame.Create());
    std::vector<TCountedDocWin*>& opened = *PlugCountedKind(frame, &deleted);
    TCountedDocWin* held = OpenCounted(frame, opened);
    ASSERT_NE(held, nullptr);
    held->Destroy();
    delete held;
    EXPECT_EQ(deleted, 1);
    TCountedDocWin* closed = OpenCounted(frame, opened);
    ASSERT_NE(closed, nullptr);
    closed->EvClose();
    delete closed;
    EXPECT_EQ(deleted, 2);
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 2);
    frame.Destroy();
}

// Leaving the program from the launcher closes its windows, and they go too.
TEST(ClosedWindows, LeavingTheProgramDeletesTheLauncherWindows) {
    ScriptedInteraction()->Clear();
    int deleted = 0;
    auto* frame = new TFigrFrame(nullptr, "Korvane");
    TApplication::Current()->SetMainWindow(frame);
    ASSERT_TRUE(frame->Create());
    std::vector<TCountedDocWin*>& opened = *PlugCountedKind(*frame, &deleted);
    ASSERT_NE(OpenCounted(*frame, opened), nullptr);
    TCountedDocWin* second = OpenCounted(*frame, opened);
    ASSERT_NE(second, nullptr);
    second->EvClose(); // one closed before
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
    ASSERT_NE(OpenCounted(*frame, opened), nullptr);
    EXPECT_TRUE(frame->ChooseMenuItem(IdExit));
    EXPECT_FALSE(frame->IsCreated());
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 3);
    TApplication::Current()->SetMainWindow(nullptr);
    EXPECT_EQ(deleted, 3);
}

// A kind whose windows have the launcher as parent: the launcher owns them.
TEST(ClosedWindows, WindowsWithTheLauncherAsParentStayItsOwn) {
    std::vector<kvtest::TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    kvtest::PlugTestKinds(frame, opened, {TWindowKind::Plane});
    ASSERT_TRUE(frame.Create());
    frame.Command(CmIdPlane);
    frame.Command(CmIdPlane);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].window->Parent(), &frame);
    EXPECT_FALSE(DeletesWhenShutDown(opened[0].window));
    opened[0].window->EvClose();
    ProcessPendingEvents();
    ASSERT_EQ(frame.Children().size(), 2u); // the client area and the window left open
    frame.Destroy();
}

} // namespace
