// The bounce path's module on a host double: the typed settings are checked before
// anything changes, the start object is the last shown line or circle through the
// start point, the dialog turns the path on and off, and the path is built again
// only when what it depends on changed.

#include <gtest/gtest.h>

#include <string>

#include "plane/commands/BounceCommands.h"
#include "plane/support/CommandHostRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TCommandRig;

namespace {

class TBounceHostDouble : public kvtest::TStepHostDouble<TBounceHost> {
public:
    TPlaneModel& Model() override { return rig.model; }
    TVec2 ViewHalfSizes() const override { return half; }
    Real NearPointTolerance() const override { return 0.0002L; }
    void RedrawTopLayer() override { ++topRedraws; }

    TVec2 half{5, 5};
    int topRedraws = 0;
};

// A at the origin aiming at B = (1, 0); a mirror x = 2 from C to D; E undefined.
struct TBounceModuleFixture : ::testing::Test {
    void SetUp() override {
        Script().Clear();
        a = host.rig.Point(0, 0);
        b = host.rig.Point(1, 0);
        c = host.rig.Point(2, -1);
        d = host.rig.Point(2, 1);
        mirror = host.rig.Line(c, d);
        host.rig.Figure().ReserveObjects(1, 0, 0, 0, 0);
    }
    void TearDown() override {
        EXPECT_EQ(Script().PendingAnswers(), 0u);
        Script().Clear();
    }
    TBounceHostDouble host;
    TBounceCommands bounce{host};
    int16_t a = -1, b = -1, c = -1, d = -1, mirror = -1;
};

TEST_F(TBounceModuleFixture, RefusedSettingsChangeNothing) {
    const struct {
        const char* points;
        const char* impacts;
        int16_t code;
    } cases[] = {
        {"A", "5", 2},      {"", "5", 2},        {"A E", "5", 2},
        {"A A", "5", 122},  {"A B", "0", 14},    {"A B", "-3", 14},
        {"A B", "dez", 14}, {"A B", "1001", 17}, {"A B", "99999999999", 17},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.points) + " / " + t.impacts);
        EXPECT_EQ(bounce.SetBouncePath(t.points, t.impacts), t.code);
        EXPECT_FALSE(bounce.Shown());
        EXPECT_EQ(host.modifiedMarks, 0);
        EXPECT_EQ(host.topRedraws, 0);
        EXPECT_TRUE(bounce.CurrentPath().empty());
    }
}

TEST_F(TBounceModuleFixture, TakenSettingsShowThePathAndMarkTheDocument) {
    ASSERT_EQ(bounce.SetBouncePath("A B", "1000"), 0);
    const TPlaneBounce& s = host.rig.model.bounce;
    EXPECT_TRUE(s.shown);
    EXPECT_EQ(s.first, a);
    EXPECT_EQ(s.second, b);
    EXPECT_EQ(s.impacts, 1000);
    EXPECT_EQ(host.modifiedMarks, 1);
    EXPECT_EQ(host.topRedraws, 1);
    // The ray meets the mirror at (2, 0) first.
    const std::vector<TVec2>& path = bounce.CurrentPath();
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[0], TVec2(0, 0));
    EXPECT_NEAR(static_cast<double>(path[1].x), 2.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(path[1].y), 0.0, 1e-15);
}

TEST_F(TBounceModuleFixture, TheStartObjectIsTheLastShownLineOrCircleThroughTheStart) {
    TCommandRig& r = host.rig;
    const int16_t ab = r.Line(a, b);
    const int16_t hidden = r.Line(a, c);
    r.Figure().segments[hidden].shown = 0;
    ASSERT_EQ(bounce.SetBouncePath("A B", "3"), 0);
    EXPECT_EQ(bounce.StartKind(), TBounceKind::Line);
    EXPECT_EQ(bounce.StartIndex(), ab);
    // A circle through the start wins over any line.
    const int16_t circle = r.Circle(c, a);
    ASSERT_EQ(bounce.SetBouncePath("A B", "3"), 0);
    EXPECT_EQ(bounce.StartKind(), TBounceKind::Circle);
    EXPECT_EQ(bounce.StartIndex(), circle);
    // Without any, the previous start object stays; clearing forgets it.
    ASSERT_EQ(bounce.SetBouncePath("D B", "3"), 0);
    EXPECT_EQ(bounce.StartKind(), TBounceKind::Line);
    EXPECT_EQ(bounce.StartIndex(), mirror);
    bounce.ClearBouncePath();
    EXPECT_FALSE(bounce.Shown());
    EXPECT_EQ(bounce.StartKind(), TBounceKind::None);
    EXPECT_EQ(bounce.StartIndex(), -1);
}

TEST_F(TBounceModuleFixture, TheDialogSwitchesThePathOnAndOff) {
    // "ativar" with a refused setting shows its code.
    Script().AnswerDialog("BNCE").Type(211, "A A").Type(212, "4").Click(252).Press(IdOk);
    bounce.CmBounce();
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{122});
    EXPECT_FALSE(bounce.Shown());
    // "ativar" with good settings.
    Script().AnswerDialog("BNCE").Type(211, "B A").Type(212, "4").Click(252).Press(IdOk);
    bounce.CmBounce();
    EXPECT_TRUE(bounce.Shown());
    EXPECT_EQ(host.rig.model.bounce.first, b);
    // Cancel keeps it; the dialog starts on "desativar", so ok switches it off.
    Script().AnswerDialog("BNCE").Press(IdCancel);
    bounce.CmBounce();
    EXPECT_TRUE(bounce.Shown());
    Script().AnswerDialog("BNCE").Press(IdOk);
    bounce.CmBounce();
    EXPECT_FALSE(bounce.Shown());
    EXPECT_EQ(host.rig.shown.size(), 1u);
}

TEST_F(TBounceModuleFixture, ThePathIsBuiltAgainOnlyWhenSomethingItUsesChanged) {
    ASSERT_EQ(bounce.SetBouncePath("A B", "5"), 0);
    bounce.CurrentPath();
    const long builds = bounce.Builds();
    bounce.CurrentPath();
    EXPECT_EQ(bounce.Builds(), builds);
    host.rig.Figure().points[d] = {2, 2}; // the mirror turns
    bounce.CurrentPath();
    EXPECT_EQ(bounce.Builds(), builds + 1);
    host.half = {10, 10}; // the last leg reaches further
    bounce.CurrentPath();
    EXPECT_EQ(bounce.Builds(), builds + 2);
    bounce.DropCachedPath();
    bounce.CurrentPath();
    EXPECT_EQ(bounce.Builds(), builds + 3);
    // Start and direction at one place: no path, nothing built.
    host.rig.Figure().points[b] = host.rig.Figure().points[a];
    EXPECT_TRUE(bounce.CurrentPath().empty());
    EXPECT_EQ(bounce.Builds(), builds + 3);
}

TEST_F(TBounceModuleFixture, TheMenuCommandOpensTheDialog) {
    kvtest::TModuleTarget<TBounceCommands> window(bounce);
    Script().AnswerDialog("BNCE").Type(211, "A B").Type(212, "2").Click(252).Press(IdOk);
    ASSERT_TRUE(window.Run(806));
    EXPECT_TRUE(bounce.Shown());
}

} // namespace
