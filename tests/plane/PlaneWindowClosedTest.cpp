// A plane window the launcher opened and the user closed goes away with its
// tables once the event loop comes back, both through its close box and when
// the program is left from the launcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/FigrFrame.h"
#include "app/WindowKinds.h"
#include "plane/Figr2Win.h"
#include "platform/Application.h"
#include "platform/SettingsDirectory.h"

using namespace kv;

namespace {

// Put inside a window, it is deleted with it (a parent deletes its children).
class TDeletionWitness : public TWindow {
public:
    TDeletionWitness(TWindow* inside, int* deleted) : TWindow(inside, "testemunha"), deleted_(deleted) {}
    ~TDeletionWitness() override { ++*deleted_; }

private:
    int* deleted_;
};

void RemovePlaneSettings() {
    for (const char* file : {"korvane2.ini", "razaravu.ini"})
        std::remove((SettingsDirectory() + file).c_str());
}

TEST(PlaneWindowClosed, TheCloseBoxDeletesTheWindowOfEitherGeometry) {
    for (TWindowKind kind : {TWindowKind::Plane, TWindowKind::Hyperbolic}) {
        SCOPED_TRACE(kind == TWindowKind::Plane ? "Euclidean" : "hyperbolic");
        int deleted = 0;
        TFigrFrame frame(nullptr, "Korvane");
        ASSERT_TRUE(frame.Create());
        auto* w = dynamic_cast<TFigr2Win*>(frame.OpenKindWindow(kind, ""));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsCreated());
        new TDeletionWitness(w, &deleted);
        w->EvClose();
        EXPECT_EQ(deleted, 0);
        ProcessPendingEvents();
        EXPECT_EQ(deleted, 1);
        frame.Destroy();
    }
    RemovePlaneSettings();
}

TEST(PlaneWindowClosed, LeavingTheProgramDeletesThePlaneWindows) {
    int deleted = 0;
    auto* frame = new TFigrFrame(nullptr, "Korvane");
    TApplication::Current()->SetMainWindow(frame);
    ASSERT_TRUE(frame->Create());
    for (TWindowKind kind : {TWindowKind::Plane, TWindowKind::Hyperbolic}) {
        TWindow* w = frame->OpenKindWindow(kind, "");
        ASSERT_NE(w, nullptr);
        new TDeletionWitness(w, &deleted);
    }
    EXPECT_TRUE(frame->ChooseMenuItem(IdExit));
    EXPECT_FALSE(frame->IsCreated());
    ProcessPendingEvents();
    EXPECT_EQ(deleted, 2);
    TApplication::Current()->SetMainWindow(nullptr);
    RemovePlaneSettings();
}

} // namespace
