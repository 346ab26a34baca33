// Histories of curved-object steps: a first execution and a replay leave the same
// tables; an intersection or a meridian that fails after a point moved keeps every
// later point on its label; the static checks of stored steps; mutated histories
// replay without a fault.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/exec/StepChecks.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SurfaceSteps.h"
#include "support/Mutate.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::TSolidRig;

namespace {

TEST(SurfaceHistory, AFirstExecutionAndAReplayLeaveTheSameTables) {
    TSolidRig rig;
    kvtest::AddSurfacePointRow(rig);
    ASSERT_EQ(kvtest::BuildSurfaceFixtureHistory(rig), 0);
    const kvtest::TSurfaceTables first = kvtest::SurfaceTablesOf(rig.Fig());
    EXPECT_GT(rig.Fig().LastSurface(), 40);
    EXPECT_GT(rig.Fig().LastFace(), 5);
    ASSERT_EQ(kvtest::ReplaySurfaceHistory(rig), rig.history.Count());
    EXPECT_TRUE(kvtest::SurfaceTablesOf(rig.Fig()) == first);
    // And again: nothing drifts from replay to replay.
    ASSERT_EQ(kvtest::ReplaySurfaceHistory(rig), rig.history.Count());
    EXPECT_TRUE(kvtest::SurfaceTablesOf(rig.Fig()) == first);
}

// Replays run at every drag step and animation frame: after the first, the curved
// objects' steps allocate nothing.
TEST(SurfaceHistory, AReplayAllocatesNothing) {
    TSolidRig rig;
    kvtest::AddSurfacePointRow(rig);
    ASSERT_EQ(kvtest::BuildSurfaceFixtureHistory(rig), 0);
    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    replayer.Replay(rig.history.Steps());
    kvtest::StartCountingAllocations();
    replayer.Replay(rig.history.Steps());
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}

TEST(SurfaceHistory, EveryStoredStepOfTheFixtureFits) {
    TSolidRig rig;
    kvtest::AddSurfacePointRow(rig);
    ASSERT_EQ(kvtest::BuildSurfaceFixtureHistory(rig), 0);
    for (const TStep& s : rig.history.Steps())
        EXPECT_TRUE(StoredStepFits(s, rig.table, SolidStepShapes(), rig.Fig().Capacities())) << s.type;
}

// Steps whose counts or ranges no execution can take are refused before a document
// or a macro is used.
TEST(SurfaceHistory, StaticChecksRefuseWhatNoExecutionTakes) {
    TSolidRig rig;
    auto withN = [](TStep s, int16_t n) {
        s.refs[StepRefCount - 1] = n;
        s.variant = 1;
        return s;
    };
    struct TCase {
        const char* what;
        TStep step;
        bool fits;
    } cases[] = {
        {"cylinder", TStep(351, {0, 1, 2, 2}), true},
        {"unit cone", TStep(351, {2, -1, -1, 3}), true},
        {"cylinder of another shape", TStep(351, {3, 1, 2, 2}), false},
        {"cylinder reserving too few", TStep(351, {0, -1, -1, 2}), false},
        {"point past the table", TStep(352, {0, 7878}), false},
        {"great circle choice", TStep(359, {0, 1, 2, 2}), false},
        {"disc's count", TStep(360, {-1, -1, 1}), false},
        {"sphere's mode", TStep(361, {0, 1, 3}), false},
        {"square stack", TStep(367, {3, 28, 14}), true},
        {"square stack miscounted", TStep(367, {3, 28, 13}), false},
        {"cube too large", TStep(369, {7, 686, 343}), false},
        {"stack of no layers", TStep(368, {0, 0, 0}), false},
        {"kind of a surface", kvtest::SurfaceRefs(378, {0, 1, 2, 3, -1, -1, 17}), false},
        {"older deletion by index", TStep(379, {250}), true},
        {"deletion past the table", TStep(379, {301}), false},
        {"face with a point past the table", withN(TStep(380, {0, 9000}), 2), false},
        {"face of 30 vertices", withN(TStep(380, {0, 1}), 30), true},
        {"face colour", TStep(381, {1000, 24}), true},
        {"face colour off the palette", TStep(381, {0, 25}), false},
        {"object colour past the table", TStep(382, {301, 2}), false},
        {"transparent face", TStep(384, {1000}), true},
        {"transparent object past the table",
         [] {
             TStep s(384, {1000});
             s.variant = 1;
             return s;
         }(),
         false},
        {"subdivided face", TStep(387, {1001}), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StoredStepFits(c.step, rig.table, SolidStepShapes(), rig.Fig().Capacities()), c.fits)
            << c.what;
}

// A point moves so that the intersections miss and the meridian loses its pole: every
// later point stays on its index and label.
TEST(SurfaceHistory, FailingIntersectionsKeepTheLaterLabels) {
    TSolidRig rig;
    kvtest::AddSurfacePointRow(rig);
    auto point = [&rig](Real x, Real y, Real z) { return kvtest::AppendSurfacePoint(rig, x, y, z); };
    const int16_t p = point(-3, 0.1L, 0.2L), q = point(3, 0.1L, 0.2L), r = point(1, -0.1L, -0.2L);
    const int16_t o = point(0, 0, 0), n = point(0, 0, 1), z = point(1, 0, 0);
    TFigureModel& m = rig.Fig();
    auto run = [&rig](TStep s, const char* t1 = "") {
        s.SetTexts(t1, "", "");
        return kvtest::AppendSurfaceStep(rig, s);
    };
    ASSERT_EQ(run(TStep(360, {o, n, 1}), "1.5"), 0);
    const TSurfaceRec disc = m.surfaces[m.LastSurface()];
    ASSERT_EQ(run(TStep(351, {0, o, n, 2}), "1"), 0);
    ASSERT_EQ(run(TStep(374, {p, q, o, n})), 0);
    const int16_t pole = static_cast<int16_t>(m.LastPoint() - 1);
    ASSERT_EQ(run(TStep(358, {o, z, pole}), "30"), 0);
    ASSERT_EQ(run(TStep(377, {p, r, disc.points[0], disc.points[1], disc.points[2], KindDisc})), 0);
    ASSERT_EQ(run(kvtest::SurfaceRefs(378, {p, q, o, n, -1, -1, KindCylinder})), 0);
    const int16_t later = point(5, 5, 5);
    const int16_t label = m.LabelCodeOf(later);
    const int16_t lastSurface = m.LastSurface();
    // P and Q move far aside: the lines miss the sphere, the disc and the cylinder.
    rig.history[p].reals[1] = 50;
    rig.history[q].reals[1] = 50;
    ASSERT_EQ(kvtest::ReplaySurfaceHistory(rig), rig.history.Count());
    EXPECT_EQ(m.LastPoint(), later);
    EXPECT_EQ(m.LabelCodeOf(later), label);
    EXPECT_EQ(m.points3[later], TVec3(5, 5, 5));
    EXPECT_EQ(m.defined[pole], 0);
    // The meridian made nothing: one object fewer.
    EXPECT_EQ(m.LastSurface(), lastSurface - 1);
}

TEST(SurfaceHistory, MutatedHistoriesReplayWithoutAFault) {
    TSolidRig built;
    kvtest::AddSurfacePointRow(built);
    ASSERT_EQ(kvtest::BuildSurfaceFixtureHistory(built), 0);
    const std::vector<TStep> valid(built.history.Steps().begin(), built.history.Steps().end());
    TSolidRig rig;
    kvtest::AddSurfacePointRow(rig);
    // Now and then as steps of an older document.
    EXPECT_GT(kvtest::ReplayMutatedSolidHistory(rig, valid, 51, 300, 5), 0);
}

} // namespace
