// The rotation animation of the solid window, driven frame by frame as its timer
// drives it: what it turns, the keys, and the figure given back exactly afterwards.

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/KeyPoll.h"
#include "solid/model/SolidModel.h"
#include "solidview/support/SolidWinRig.h"

using namespace kv;

namespace {

constexpr int RotAnimFrames = 100;
// "Ctrl+Z" of the solid window: undo (command 98).
constexpr TKeyChord RotAnimUndoKey{'Z', ModCtrl};
constexpr int RotAnimUndoId = 98;

// The 80 bits of an extended real: equal values with different padding count as equal,
// and -0 differs from +0.
bool RotAnimSameBits(Real a, Real b) {
    return std::memcmp(&a, &b, 10) == 0;
}

struct TRotAnimSnapshot {
    TCameraState camera;
    std::vector<TVec3> points3;
    std::vector<TVec2> points;
    std::vector<int16_t> groups;
};

TRotAnimSnapshot RotAnimSnapshotOf(const TSolidModel& m) {
    const TFigureModel& f = *m.figure;
    TRotAnimSnapshot s;
    s.camera = m.camera;
    for (int p = 0; p <= f.LastPoint(); ++p) {
        s.points3.push_back(f.points3[p]);
        s.points.push_back(f.points[p]);
        s.groups.push_back(f.defs[p].group);
    }
    return s;
}

void ExpectRotAnimSame(const TRotAnimSnapshot& a, const TRotAnimSnapshot& b) {
    ASSERT_EQ(a.points3.size(), b.points3.size());
    for (const auto member : {&TCameraState::observer, &TCameraState::viewCentre, &TCameraState::sceneMin,
                              &TCameraState::sceneMax, &TCameraState::right, &TCameraState::up})
        EXPECT_TRUE(a.camera.*member == b.camera.*member);
    for (size_t p = 0; p < a.points3.size(); ++p) {
        EXPECT_TRUE(RotAnimSameBits(a.points3[p].x, b.points3[p].x) &&
                    RotAnimSameBits(a.points3[p].y, b.points3[p].y) &&
                    RotAnimSameBits(a.points3[p].z, b.points3[p].z))
            << "point " << p;
        EXPECT_TRUE(RotAnimSameBits(a.points[p].x, b.points[p].x) &&
                    RotAnimSameBits(a.points[p].y, b.points[p].y))
            << "projection of point " << p;
        EXPECT_EQ(a.groups[p], b.groups[p]) << "point " << p;
    }
}

// The centroid of group g's points as they stand.
TVec3 RotAnimCentroid(const TFigureModel& f, int g) {
    TVec3 sum{};
    int n = 0;
    for (int p = 0; p <= f.LastPoint(); ++p)
        if (f.defs[p].group == g) {
            sum = sum + f.points3[p];
            ++n;
        }
    return (1 / static_cast<Real>(n > 0 ? n : 1)) * sum;
}

class RotationAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPolledKeys();
        w.Cleared();
        kvtest::SolidSampleFigure(w);
        // The rig commits quietly: the scene as a shown command leaves it.
        w.ReplayHistory(nullptr, 1);
        ASSERT_GT(w.Figure().GroupCounter(), 0);
    }
    void TearDown() override { ClearPolledKeys(); }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            w.Rotation().Step();
    }
    kvtest::TSolidRigWin w;
};

TEST_F(RotationAnimation, HundredFramesThenSGiveEveryCoordinateBack) {
    const TRotAnimSnapshot before = RotAnimSnapshotOf(w.SolidModel());
    const size_t steps = w.History().Steps().size();
    const std::string title = w.Caption();

    w.Command(CmRotationAnimationId);
    ASSERT_TRUE(w.Rotation().Running());
    EXPECT_TRUE(w.Figure().busy);
    EXPECT_TRUE(w.SolidModel().animating);
    EXPECT_EQ(w.Caption(), "S=sair X,Y,Z,A=eixos R=rápido L=lento espaço=rev");
    Frames(RotAnimFrames);
    // The figure did turn.
    bool moved = false;
    for (int p = 0; p <= w.Figure().LastPoint(); ++p)
        moved = moved || !(w.Figure().points3[p] == before.points3[static_cast<size_t>(p)]);
    EXPECT_TRUE(moved);

    EXPECT_TRUE(w.Rotation().Key('S'));
    EXPECT_FALSE(w.Rotation().Running());
    ExpectRotAnimSame(before, RotAnimSnapshotOf(w.SolidModel()));
    EXPECT_FALSE(w.Figure().busy);
    EXPECT_FALSE(w.SolidModel().animating);
    EXPECT_EQ(w.Caption(), title);
    EXPECT_EQ(w.History().Steps().size(), steps);
    EXPECT_FALSE(w.IsModified());
}

TEST_F(RotationAnimation, AfterXEveryGroupTurnsAboutTheXAxisThroughItsCentroid) {
    ASSERT_TRUE(w.Rotation().Start());
    Frames(3); // wandering first
    EXPECT_TRUE(w.Rotation().Key('x'));
    EXPECT_FALSE(w.Rotation().Wandering());
    const TFigureModel& f = w.Figure();
    const int groups = w.Rotation().Groups();
    for (int frame = 0; frame < 20; ++frame) {
        std::vector<TVec3> was(static_cast<size_t>(f.LastPoint() + 1));
        for (int p = 0; p <= f.LastPoint(); ++p)
            was[static_cast<size_t>(p)] = f.points3[p];
        w.Rotation().Step();
        for (int g = 0; g < groups; ++g) {
            const TVec3 c = RotAnimCentroid(f, g), c0 = w.Rotation().Centroid(g);
            EXPECT_NEAR(static_cast<double>(Vec3Distance(c, c0)), 0, 1e-12)
                << "group " << g << " frame " << frame;
        }
        for (int p = 0; p <= f.LastPoint(); ++p) {
            if (f.defs[p].group < 0) {
                EXPECT_TRUE(f.points3[p] == was[static_cast<size_t>(p)]) << "point " << p;
                continue;
            }
            // About an axis parallel to x: x stays, the distance from the axis too.
            const TVec3 c = w.Rotation().Centroid(f.defs[p].group);
            const TVec3 a = was[static_cast<size_t>(p)] - c, b = f.points3[p] - c;
            EXPECT_NEAR(static_cast<double>(b.x - a.x), 0, 1e-13) << "point " << p;
            EXPECT_NEAR(static_cast<double>(std::hypot(b.y, b.z) - std::hypot(a.y, a.z)), 0, 1e-12);
        }
    }
    w.Rotation().Stop();
}

TEST_F(RotationAnimation, SpaceReversesTheAngleAndTurnsBack) {
    ASSERT_TRUE(w.Rotation().Start());
    w.Rotation().Key('Z');
    const TRotAnimSnapshot start = RotAnimSnapshotOf(w.SolidModel());
    const Real step = w.Rotation().AngleStep();
    EXPECT_EQ(step, 0.1L);
    Frames(5);
    EXPECT_TRUE(w.Rotation().Key(' '));
    EXPECT_EQ(w.Rotation().AngleStep(), -step);
    Frames(5);
    const TFigureModel& f = w.Figure();
    for (int p = 0; p <= f.LastPoint(); ++p)
        EXPECT_NEAR(static_cast<double>(Vec3Distance(f.points3[p], start.points3[static_cast<size_t>(p)])), 0,
                    1e-12)
            << "point " << p;
    w.Rotation().Stop();
}

// The keys as a table: what each changes; other keys change nothing.
TEST_F(RotationAnimation, KeysSetAxesSpeedAndSense) {
    struct Case {
        int key;
        int32_t delayBefore, delayAfter;
        bool wandering;
        TVec3 axis;
        bool taken;
    } cases[] = {
        {'R', 3, 2, true, {0, 0, 1}, true},  {'r', 0, 0, true, {0, 0, 1}, true},
        {'L', 0, 1, true, {0, 0, 1}, true},  {'X', 5, 5, false, {1, 0, 0}, true},
        {'Y', 5, 5, false, {0, 1, 0}, true}, {'z', 5, 5, false, {0, 0, 1}, true},
        {'Q', 5, 5, true, {0, 0, 1}, false}, {KeyEscape, 5, 5, true, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        w.SetAnimationDelay(c.delayBefore);
        ASSERT_TRUE(w.Rotation().Start());
        EXPECT_EQ(w.Rotation().Key(c.key), c.taken);
        EXPECT_EQ(w.AnimationDelay(), c.delayAfter);
        EXPECT_EQ(w.Rotation().Wandering(), c.wandering);
        EXPECT_TRUE(w.Rotation().FixedAxis() == c.axis);
        EXPECT_TRUE(w.Rotation().Running());
        // "A" wanders again.
        w.Rotation().Key('A');
        EXPECT_TRUE(w.Rotation().Wandering());
        w.Rotation().Stop();
    }
    w.SetAnimationDelay(0);
}

TEST(RotationAnimationPacing, FramesAtMostSixtyASecondPlusTheDelay) {
    EXPECT_EQ(TRotationAnimation::FrameMilliseconds(0), 17);
    EXPECT_EQ(TRotationAnimation::FrameMilliseconds(4), 17);
    EXPECT_EQ(TRotationAnimation::FrameMilliseconds(50), 27);
    EXPECT_EQ(TRotationAnimation::FrameMilliseconds(5000), 17 + 250);
    EXPECT_EQ(TRotationAnimation::FrameMilliseconds(-7), 17);
}

// Keys reach the running animation through the window's key poll at each frame; an
// accelerator ends it, and its command runs afterwards on the figure given back.
TEST_F(RotationAnimation, PolledKeysAndAnAcceleratorEndIt) {
    const TRotAnimSnapshot before = RotAnimSnapshotOf(w.SolidModel());
    ASSERT_TRUE(w.Rotation().Start());
    PushPolledKey({'y', 0});
    w.Rotation().Tick();
    EXPECT_TRUE(w.Rotation().FixedAxis() == TVec3(0, 1, 0));
    PushPolledKey({'s', 0});
    w.Rotation().Tick();
    EXPECT_FALSE(w.Rotation().Running());
    ExpectRotAnimSame(before, RotAnimSnapshotOf(w.SolidModel()));

    const size_t steps = w.History().Steps().size();
    ASSERT_TRUE(w.Rotation().Start());
    w.Rotation().Tick();
    PushPolledKey(RotAnimUndoKey);
    w.Rotation().Tick();
    EXPECT_FALSE(w.Rotation().Running());
    ASSERT_EQ(w.PendingCommand(), std::optional<int>(RotAnimUndoId));
    EXPECT_EQ(w.History().Steps().size(), steps);
    EXPECT_TRUE(w.RunPendingCommand());
    EXPECT_EQ(w.History().Steps().size(), steps - 1);
}

// A command chosen while it runs ends it first: the command sees the figure as it was.
TEST_F(RotationAnimation, ACommandOrClosingEndsItFirst) {
    const TRotAnimSnapshot before = RotAnimSnapshotOf(w.SolidModel());
    w.Command(CmRotationAnimationId);
    Frames(4);
    w.Command(CmSolidModeShownId);
    EXPECT_FALSE(w.Rotation().Running());
    EXPECT_EQ(w.DisplayMode(), SolidModeShown);
    ExpectRotAnimSame(before, RotAnimSnapshotOf(w.SolidModel()));

    // The item itself only ends it.
    w.Command(CmRotationAnimationId);
    Frames(2);
    w.Command(CmRotationAnimationId);
    EXPECT_FALSE(w.Rotation().Running());
    ExpectRotAnimSame(before, RotAnimSnapshotOf(w.SolidModel()));

    w.SetModified(false); // the display mode is the document's: no question on closing
    w.Command(CmRotationAnimationId);
    Frames(2);
    EXPECT_TRUE(w.CanClose());
    EXPECT_FALSE(w.Rotation().Running());
    ExpectRotAnimSame(before, RotAnimSnapshotOf(w.SolidModel()));
}

// A point moved through the coordinates dialog while the animation runs ends it
// first: its group moves from where it stood before the animation, and the typed
// points stay as they were.
TEST_F(RotationAnimation, AMoveFromTheCoordinatesDialogEndsItFirst) {
    const TRotAnimSnapshot before = RotAnimSnapshotOf(w.SolidModel());
    const TFigureModel& f = w.Figure();
    int p = -1;
    for (int i = 0; i <= f.LastPoint() && p < 0; ++i)
        if (f.defs[i].group > 0) p = i;
    ASSERT_GE(p, 0);
    const TVec3 shift(0.5L, 0, 0);
    w.Command(CmRotationAnimationId);
    Frames(5);
    ASSERT_EQ(w.MovePointGroup(p, before.points3[static_cast<size_t>(p)] + shift), 0);
    EXPECT_FALSE(w.Rotation().Running());
    for (int q = 0; q <= f.LastPoint(); ++q) {
        const TVec3 was = before.points3[static_cast<size_t>(q)];
        if (f.defs[q].group == f.defs[p].group) {
            EXPECT_NEAR(static_cast<double>(f.points3[q].x), static_cast<double>(was.x + shift.x), 1e-15) << q;
            EXPECT_NEAR(static_cast<double>(f.points3[q].y), static_cast<double>(was.y), 1e-15) << q;
            EXPECT_NEAR(static_cast<double>(f.points3[q].z), static_cast<double>(was.z), 1e-15) << q;
        } else if (f.defs[q].group < 0) {
            EXPECT_TRUE(f.points3[q] == was) << q;
        }
    }
}

// Free points alone (group 0, or -1 when typed) give nothing to turn: the item is greyed.
TEST(RotationAnimationMenu, GreyedWithoutAGroupAboveZero) {
    kvtest::TSolidRigWin w;
    w.Cleared();
    EXPECT_FALSE(w.QueryCommand(CmRotationAnimationId).Enabled());
    w.FreePoint("1", "2", "3");
    EXPECT_FALSE(w.QueryCommand(CmRotationAnimationId).Enabled());
    EXPECT_FALSE(w.Rotation().Start());
    EXPECT_FALSE(w.Figure().busy);
    ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "2", -1, false), 0);
    EXPECT_TRUE(w.QueryCommand(CmRotationAnimationId).Enabled());
}

// While it runs, a random prism replayed keeps base and top in one group, so that it
// turns whole; afterwards the groups are the document's again.
TEST(RotationAnimationPrism, ARandomPrismKeepsItsGroupWhileItRuns) {
    kvtest::TSolidRigWin w;
    w.Cleared();
    ASSERT_EQ(w.DialogCommands().DoPrismPyramid("5", 1, 0), 0);
    w.ReplayHistory(nullptr, 1);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 9);
    const int16_t base = f.defs[0].group, top = f.defs[5].group;
    ASSERT_NE(base, top);
    const TRotAnimSnapshot before = RotAnimSnapshotOf(w.SolidModel());

    ASSERT_TRUE(w.Rotation().Start());
    for (int p = 0; p <= 9; ++p)
        EXPECT_EQ(f.defs[p].group, base) << "point " << p;
    const Real edge = Vec3Distance(f.points3[5], f.points3[0]);
    const Real diagonal = Vec3Distance(f.points3[7], f.points3[1]);
    for (int k = 0; k < 30; ++k)
        w.Rotation().Step();
    // Rigid: the side edge and a diagonal across base and top keep their lengths.
    EXPECT_NEAR(static_cast<double>(Vec3Distance(f.points3[5], f.points3[0]) - edge), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(Vec3Distance(f.points3[7], f.points3[1]) - diagonal), 0, 1e-12);
    w.Rotation().Stop();

    EXPECT_EQ(f.defs[0].group, base);
    EXPECT_EQ(f.defs[5].group, top);
    ExpectRotAnimSame(before, RotAnimSnapshotOf(w.SolidModel()));
}

} // namespace
