// The unit-figure module on a window-free host with the real executors: the limits
// of the regular polygons, a reflection with its image point and fill copy, the
// transformation dialogs' texts, the fill dialog's clicks and the hooks a window
// kind changes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ModuleRig.h"
#include "engine/commands/UnitCommands.h"
#include "engine/exec/ExecContext.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;

// The unit-figure module works on a small figure while this host double supplies the window's
// answers and records its requests. Tests set the answer fields first, then call the module
// directly or run a menu command through the target's table, and finally read the recorded lists,
// the counters and the figure itself. Dialog input comes from the message script, which has to be
// loaded before the call that opens the dialog.
struct TUnitHostDouble : kvtest::TModuleRig<TUnitHost> {
    TExecEnvironment& Environment() override { return fig.env; }
    bool FirstExecution() override { return first; }
    void SetFirstExecution(bool on) override { first = on; }
    void Replay(int flag) override { replays.push_back(flag); }
    void ResetMeasurePositions() override { ++measureResets; }
    void Activate() override { ++activations; }
    bool CopyAttributes() override { return copyAttributes; }
    bool FillCopy() override { return fillCopy; }
    // Ten pixels make one world unit, so pixel (40, 0) is B at (4, 0). PixelWidth must stay the
    // inverse of this scale, or distances counted in pixels no longer match the converted clicks.
    TVec2 WorldAt(TPoint pixel) override { return TVec2(pixel.x / 10.0L, pixel.y / 10.0L); }
    Real PixelWidth() override { return 0.1L; }
    void NewRegularPolygon() override { calls.push_back("polygon"); }
    void ShowMirrorDialog() override { calls.push_back("mirror"); }
    void RestoreFigureView() override { calls.push_back("restore"); }
    void TransformationDone() override { calls.push_back("done"); }
    void CopyFillToImages() override { calls.push_back("fills"); }
    // Records only the raw pixel. The search for a nearby point belongs to the module's own method
    // of the same name, which reports through AddFillPointLabel.
    void AddFillPointAt(TPoint pixel) override { clicks.push_back(pixel); }
    void ShowCopyDialog(const std::string& range) override { copyRanges.push_back(range); }
    void ShowFillDialog() override { ++fillDialogs; }
    bool FillDialogOpen() override { return fillOpen; }
    bool FillDialogWantsClicks() override { return fillClicks; }
    void AddFillPointLabel(const std::string& label) override { fillLabels.push_back(label); }
    void RefreshFillList() override { ++fillRefreshes; }

    // The window's answers, read when the module asks, so a test can change them between two calls
    // on the same host.
    bool first = false, copyAttributes = false, fillCopy = true, fillOpen = false, fillClicks = false;
    std::vector<int> replays;
    std::vector<std::string> calls, copyRanges, fillLabels;
    std::vector<TPoint> clicks;
    int measureResets = 0, activations = 0, fillDialogs = 0, fillRefreshes = 0;
};

// A (0,0), B (4,0), C (1,2).
struct TUnitModuleFixture : ::testing::Test {
    TUnitModuleFixture() {
        // The script is reached through a free function, not owned by the fixture, so answers left
        // by an earlier test are dropped first.
        kvtest::Script().Clear();
        host.fig.AddPoints({{0, 0}, {4, 0}, {1, 2}});
        TUnitCommands::Register(target.table, &kvtest::TModuleTarget<TUnitCommands>::Of);
    }
    // Declaration order matters: units is built on host and target on units, so each must come
    // after the one it uses.
    TUnitHostDouble host;
    TUnitCommands units{host};
    kvtest::TModuleTarget<TUnitCommands> target{units};
};

TEST_F(TUnitModuleFixture, RegularPolygonsKeepTheirLimits) {
    const struct {
        const char* sides;
        int16_t shown; // 0: made
    } cases[] = {{"2", 17}, {"6", 0}, {"8000", 2}};
    for (const auto& c : cases) {
        host.shown.clear();
        // The host is shared by the cases, so steps are counted from here: 1 more for a polygon
        // made, 0 for one refused.
        const int steps = host.Steps();
        kvtest::Script().AnswerDialog("REGPOLY").Type(211, c.sides).Type(212, "1.0").Press(IdOk);
        units.NewRegularPolygon();
        EXPECT_EQ(host.Steps() - steps, c.shown == 0 ? 1 : 0) << c.sides;
        EXPECT_EQ(host.shown, c.shown ? std::vector<int16_t>{c.shown} : std::vector<int16_t>{}) << c.sides;
    }
    // The refused 8000 added no step, so the last one is still the hexagon's.
    EXPECT_EQ(host.Last().type, 55);
    EXPECT_EQ(host.Last().refs[0], 6);
    // A to C end at index 2, and six new points bring the last index to 8.
    EXPECT_EQ(host.fig.model.LastPoint(), 2 + 6);
    EXPECT_EQ(host.fits, 0) << "the fit belongs to the commit policy";
}

TEST_F(TUnitModuleFixture, TheMenuGoesThroughTheWindowKindsOperations) {
    const struct {
        int command;
        const char* call;
    } cases[] = {{707, "polygon"}, {753, "mirror"}, {764, "restore"}};
    for (const auto& c : cases) {
        // Cleared for each command, so the comparison proves that exactly one operation was
        // called, and the right one.
        host.calls.clear();
        EXPECT_TRUE(target.Run(c.command));
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call}) << c.command;
    }
    target.Run(95);
    EXPECT_EQ(host.copyRanges, std::vector<std::string>{"A-C"});
    target.Run(788);
    EXPECT_EQ(host.fillDialogs, 1);
}

TEST_F(TUnitModuleFixture, AReflectionMakesTheImageAndTellsTheWindow) {
    // This is the module's own method, which requests a dialog. The host's method of the same name
    // only logs "mirror" for the menu test.
    units.ShowMirrorDialog();
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].resource, "MIRRA");
    EXPECT_EQ(host.dialogs[0].command, 16);
    EXPECT_EQ(host.dialogs[0].undoType, 147);
    EXPECT_EQ(host.dialogs[0].texts[0], "AB");
    EXPECT_EQ(host.dialogs[0].texts[1], "A-C");

    // The mirror line through A and B is the x axis, so C (1, 2) maps to (1, -2) and takes index 3
    // after A, B and C.
    EXPECT_EQ(units.DoReflection("AB", "C"), 0);
    EXPECT_EQ(host.Last().type, 147);
    const TFigureModel& f = host.fig.model;
    const int16_t image = f.LastPoint();
    ASSERT_EQ(image, 3);
    EXPECT_NEAR(static_cast<double>(f.points[image].x), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(f.points[image].y), -2.0, 1e-12);
    // The order counts: fills are copied to the images before the window hears that the
    // transformation is done.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"fills", "done"}));
    EXPECT_EQ(host.fits, 1);
    // The return is 0 here too, so only the unchanged last point shows that no image was made.
    EXPECT_EQ(units.DoReflection("A", "C"), 0) << "one mirror point: nothing happens";
    EXPECT_EQ(f.LastPoint(), image);
}

TEST_F(TUnitModuleFixture, ImageOptionsReachTheImageWork) {
    host.copyAttributes = true;
    units.SetAlwaysNextLabel(true);
    EXPECT_TRUE(units.AlwaysNextLabel());
    // One option comes from the host and the other from the module's setter. Both must arrive in
    // the record that the figure's hooks hold.
    const TImageWork& work = host.fig.hooks.Images();
    EXPECT_TRUE(work.keepPens);
    EXPECT_TRUE(work.alwaysNextLabel);
    EXPECT_EQ(units.CopyPointsForImages(), 3);
}

TEST_F(TUnitModuleFixture, TheFillDialogTakesClicksOnlyWhenItWantsThem) {
    EXPECT_FALSE(units.OfferClickToFillDialog({40, 0}));
    host.fillClicks = true;
    // A true return means the click was taken. The single recorded click confirms that the refused
    // offer before it did not reach the host.
    EXPECT_TRUE(units.OfferClickToFillDialog({40, 0}));
    ASSERT_EQ(host.clicks.size(), 1u);

    // The label of the point within five pixels of the click.
    units.AddFillPointAt({40, 0});
    // The click lies exactly on B, so only the closed dialog can explain the empty list.
    EXPECT_TRUE(host.fillLabels.empty()) << "no fill dialog";
    host.fillOpen = true;
    // Five pixels are 0.5 units. This click is (4.2, 0.3), about 0.36 from B, and gives its label;
    // the next is (2, 2), a full unit from C, its nearest point, and gives none.
    units.AddFillPointAt({42, 3});
    units.AddFillPointAt({20, 20});
    EXPECT_EQ(host.fillLabels, std::vector<std::string>{"B"});
}

TEST_F(TUnitModuleFixture, NewRandomValuesReplayAsAFirstExecution) {
    target.Run(720);
    EXPECT_EQ(host.replays, std::vector<int>{1});
    EXPECT_FALSE(host.first) << "the flag is off again after the replay";
    EXPECT_EQ(host.measureResets, 1);
    EXPECT_EQ(host.fits, 1);
    // No point moves on an object: nothing to replay.
    target.Run(843);
    // Still the one entry from command 720, so 843 added no replay.
    EXPECT_EQ(host.replays.size(), 1u);
}

} // namespace
