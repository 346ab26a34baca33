// Who deletes a window that shuts down: its parent's window tree, itself when
// nobody holds it (SetDeleteWhenShutDown), or else whoever holds it.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/FrameWindow.h"

using namespace kv;

namespace {

class TCountedFrame : public TFrameWindow {
public:
    TCountedFrame(TWindow* parent, int* deleted) : TFrameWindow(parent, "contada"), deleted_(deleted) {}
    ~TCountedFrame() override { ++*deleted_; }

private:
    int* deleted_;
};

TEST(WindowShutDown, AWindowNobodyHoldsIsDeletedOnceAfterItsShutDown) {
    int deleted = 0;
    auto* w = new TCountedFrame(nullptr, &deleted);
    SetDeleteWhenShutDown(w, true);
    ASSERT_TRUE(w->Create());
    w->Show();
    w->CloseWindow();
    w->ShutDownWindow(); // again, before the event loop
    EXPECT_EQ(deleted, 0);
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
}

TEST(WindowShutDown, AHeldWindowIsLeftToItsHolder) {
    int deleted = 0;
    auto* held = new TCountedFrame(nullptr, &deleted);
    ASSERT_TRUE(held->Create());
    held->CloseWindow();
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 0);
    delete held;
    EXPECT_EQ(deleted, 1);

    // Deleted by its holder while its own deletion waits: not deleted again, and
    // a new window at the same address is not taken for it.
    auto* closed = new TCountedFrame(nullptr, &deleted);
    SetDeleteWhenShutDown(closed, true);
    closed->CloseWindow();
    delete closed;
    auto* next = new TCountedFrame(nullptr, &deleted);
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 2);
    delete next;
    EXPECT_EQ(deleted, 3);
}

} // namespace
