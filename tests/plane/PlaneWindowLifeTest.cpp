// The plane window over its life: the modeless dialogs it owns (made on first use,
// shown again, destroyed with it), the line submenus that stay greyed when the line
// menu opens, and where the window stands when no start-up document opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "plane/support/PlaneTestWin.h"
#include "platform/SettingsDirectory.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;
using kvtest::TPlaneTestWin;

// A modeless dialog that counts how many were made and how many are gone.
struct TDialogCounts {
    int made = 0;
    int gone = 0;
};

class TCountingDlg : public TDlg {
public:
    TCountingDlg(TWindow* parent, TDialogCounts& counts) : TDlg(parent, "OKMBOX"), counts_(counts) {
        ++counts_.made;
    }
    ~TCountingDlg() override { ++counts_.gone; }

private:
    TDialogCounts& counts_;
};

TEST(PlaneDialogs, EachSlotHasItsResource) {
    const std::pair<TPlaneDialog, const char*> dialogSlots[] = {
        {TPlaneDialog::Parallels, "PARA"},
        {TPlaneDialog::CommonPerpendicular, "COMMPERP"},
        {TPlaneDialog::PointByCoordinates, "XYINPUT"},
        {TPlaneDialog::AttachFigure, "GLUE2"},
        {TPlaneDialog::PointOnPolygon, "POLYPT"},
        {TPlaneDialog::Hypercycle, "EQUIDIST"},
        {TPlaneDialog::Horocycle, "HOROCYC"},
        {TPlaneDialog::LineByEquation, "EQNLN"},
        {TPlaneDialog::CircleByEquation, "EQNCI"},
        {TPlaneDialog::PoincareCircle, "POINCARE"},
        {TPlaneDialog::FivePointConics, "CONIC5PT"},
        {TPlaneDialog::ThreePointConics, "CONIC3PT"},
    };
    static_assert(std::size(dialogSlots) == PlaneDialogCount);
    TPlaneTestWin w;
    for (auto [slot, name] : dialogSlots) {
        EXPECT_STREQ(PlaneDialogResource(slot), name);
        EXPECT_EQ(w.PlaneDialog(slot), nullptr) << name;
    }
}

TEST(PlaneDialogs, MadeOnFirstUseShownAgainAndDestroyedWithTheWindow) {
    TDialogCounts counts;
    auto w = std::make_unique<TPlaneTestWin>();
    ASSERT_TRUE(w->Create());
    auto make = [&] { return std::make_unique<TCountingDlg>(w.get(), counts); };

    TDlg* parallels = w->ShowPlaneDialog(TPlaneDialog::Parallels, make);
    ASSERT_NE(parallels, nullptr);
    EXPECT_EQ(w->PlaneDialog(TPlaneDialog::Parallels), parallels);
    EXPECT_TRUE(parallels->IsCreated());
    EXPECT_FALSE(parallels->IsHidden());
    // Hidden by its close button, the next use shows the same dialog.
    parallels->Hide();
    ASSERT_TRUE(parallels->IsHidden());
    EXPECT_EQ(w->ShowPlaneDialog(TPlaneDialog::Parallels, make), parallels);
    EXPECT_FALSE(parallels->IsHidden());
    EXPECT_EQ(counts.made, 1);
    // Another slot has its own dialog; the others stay empty.
    TDlg* conics = w->ShowPlaneDialog(TPlaneDialog::ThreePointConics, make);
    ASSERT_NE(conics, nullptr);
    EXPECT_NE(conics, parallels);
    EXPECT_EQ(counts.made, 2);
    EXPECT_EQ(w->PlaneDialog(TPlaneDialog::Horocycle), nullptr);
    // Nothing made: nothing shown, the slot stays empty.
    EXPECT_EQ(w->ShowPlaneDialog(TPlaneDialog::Horocycle, [] { return std::unique_ptr<TDlg>(); }), nullptr);
    EXPECT_EQ(w->PlaneDialog(TPlaneDialog::Horocycle), nullptr);

    // The window's end takes the dialogs off the screen; a window created again
    // shows the same objects.
    w->Destroy();
    EXPECT_FALSE(parallels->IsCreated());
    EXPECT_FALSE(conics->IsCreated());
    EXPECT_EQ(counts.gone, 0);
    ASSERT_TRUE(w->Create());
    EXPECT_EQ(w->ShowPlaneDialog(TPlaneDialog::Parallels, make), parallels);
    EXPECT_TRUE(parallels->IsCreated());
    EXPECT_EQ(counts.made, 2);
    w->Destroy();
    w.reset();
    EXPECT_EQ(counts.gone, 2);
}

// --- the line submenus --------------------------------------------------------------------------

TEST(PlaneMenus, LineSubmenusStayGreyedWhenTheLineMenuOpens) {
    constexpr int NewAnglesId = 774, SegmentsId = 771;
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic ? "hyperbolic" : "Euclidean");
        TPlaneTestWin w(hyperbolic);
        // "Â&ngulos" and "Perpen&diculares", or "&Paralelas ..." and "Â&ngulos".
        const int first = hyperbolic ? 3 : 4;
        auto state = [&] {
            TMenuItem& lineMenu = *w.BarPopup(LineMenuPosition);
            w.PreparePopup(lineMenu);
            return std::vector<bool>{lineMenu.items[0].enabled, lineMenu.items[first].enabled,
                                     lineMenu.items[first + 1].enabled};
        };
        ASSERT_EQ(w.BarPopup(LineMenuPosition)->items[4].text, "Â&ngulos");
        w.UpdateMenuEnables();
        EXPECT_EQ(state(), (std::vector<bool>{false, false, false}));
        // Points open the segments, not the items that need a line; nor does a
        // command under them run.
        const int16_t a = w.Point(0, 0), b = w.Point(0.5L, 0);
        w.UpdateMenuEnables();
        EXPECT_EQ(state(), (std::vector<bool>{true, false, false}));
        EXPECT_FALSE(w.QueryCommand(NewAnglesId).Enabled());
        EXPECT_TRUE(w.QueryCommand(SegmentsId).Enabled());
        // With a line the angles open (the hyperbolic parallels have no handler yet).
        w.Line(a, b);
        w.UpdateMenuEnables();
        const std::vector<bool> state1 = state();
        EXPECT_TRUE(w.BarPopup(LineMenuPosition)->items[4].enabled);
        if (!hyperbolic) {
            EXPECT_EQ(state1, (std::vector<bool>{true, true, true}));
        }
        EXPECT_TRUE(w.QueryCommand(NewAnglesId).Enabled());
    }
}

// --- where a window without a document stands --------------------------------------------------------

TEST(PlaneWindowPlace, WithoutAStartupDocumentTheWindowTakesItsSavedPlace) {
    kvtest::Script().Clear();
    std::remove((SettingsDirectory() + "korvane2.ini").c_str());
    const TWindowRect saved{37, 41, 420, 300};
    {
        TPlaneTestWin first;
        first.SetWriteSettings(true);
        ASSERT_TRUE(first.Create());
        first.MoveWindow(saved);
        first.Destroy();
    }
    // The test's own settings folder holds the files.
    const std::string foreign = SettingsDirectory() + "alheio.kv2";
    std::ofstream(foreign, std::ios::binary) << "nada de figura";
    for (const std::string& startup : {SettingsDirectory() + "faltando.kv2", foreign}) {
        SCOPED_TRACE(startup);
        TPlaneTestWin w;
        w.SetReadSettings(true);
        w.SetStartupDocumentName(startup);
        ASSERT_TRUE(w.Create());
        EXPECT_TRUE(w.SettingsWereRead()) << w.SettingsReadCode();
        const TWindowRect at = w.NormalGeometry();
        EXPECT_EQ(at.x, saved.x);
        EXPECT_EQ(at.y, saved.y);
        EXPECT_EQ(at.width, saved.width);
        EXPECT_EQ(at.height, saved.height);
        w.Destroy();
    }
    std::remove((SettingsDirectory() + "korvane2.ini").c_str());
    std::remove(foreign.c_str());
}

} // namespace
