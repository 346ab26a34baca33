// The solid kind's executor rows: what they supply lies over the dispatch list, the
// entries still unsupplied are listed until their step issues land, the hooks are
// reached only for the context's own figure, and mutated histories replay through the
// solid table without a fault.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "AllocationCounter.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "engine/support/TestEnvironment.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "support/Mutate.h"
#include "support/SolidHistories.h"
#include "support/SolidRig.h"
#include "support/SurfaceRig.h"

using namespace kv;

namespace {

TEST(SolidRows, EveryRowLiesOverTheDispatchList) {
    TExecutorTable table;
    EXPECT_TRUE(table.Overlay(SolidExecutorRows()));
    for (const TExecutorRow& row : SolidExecutorRows()) {
        EXPECT_EQ(row.level, ExecLevelFigrPSWin) << row.type;
        EXPECT_EQ(table.Find(row.type)->suppliedBy, ExecLevelFigrPSWin) << row.type;
    }
}

// The entries the solid level implements that no row supplies yet: each step issue
// removes its types from this list.
TEST(SolidRows, EntriesStillUnsupplied) {
    const std::set<int> unsupplied = {};
    const TExecutorTable table(EngineCommonRows(), SolidExecutorRows());
    std::set<int> found;
    for (const TDispatchEntry& e : DispatchList()) {
        if (!(e.levels & ExecLevelFigrPSWin)) continue;
        if (table.Find(e.type)->suppliedBy != ExecLevelFigrPSWin) found.insert(e.type);
    }
    EXPECT_EQ(found, unsupplied);
}

TEST(SolidRows, HooksOnlyForTheContextsOwnFigure) {
    kvtest::TSolidRig rig;
    TStep step(301);
    TExecContext ctx = rig.Context(step, true);
    EXPECT_EQ(SolidHooksOf(ctx), &rig.hooks);
    // Another figure with the same hooks, and hooks of another geometry.
    TFigureModel other(TFigureCapacities::Solid());
    TExecContext foreign{other, step, true, rig.env};
    EXPECT_EQ(SolidHooksOf(foreign), nullptr);
    kvtest::TBareEnvironment bare;
    TExecContext plain{rig.Fig(), step, true, bare.env};
    EXPECT_EQ(SolidHooksOf(plain), nullptr);
}

// A history of steps of the solid kind's types and the engine's, as a solid document
// could bring it.
std::vector<TStep> SampleHistory() {
    std::vector<TStep> steps;
    auto add = [&steps](TStep s) {
        s.number = static_cast<int16_t>(steps.size());
        steps.push_back(s);
    };
    TStep box(301, {0, -1, -1}, {2, 1, 1});
    box.SetTexts("2", "1", "1");
    add(box);
    add(TStep(111, {0, 1, 0, 0, -1}));
    TStep cyl(351, {0, 1, 2, 2}, {1, 2});
    add(cyl);
    TStep move(445, {0, 1});
    move.SetTexts("A-D", "", "");
    add(move);
    add(TStep(422, {}, {1, 2, 3}));
    add(TStep(380, {0, 1, 2, 3}));
    for (const TStep& s : kvtest::EveryRowHistory().steps)
        add(s);
    for (const TStep& s : kvtest::CondensedHistory().steps)
        add(s);
    for (const TStep& s : kvtest::TransformHistory().steps)
        add(s);
    return steps;
}

// What a replay rebuilds: the point, face and plane tables as they stand.
struct TRowsSnapshot {
    std::vector<TVec3> points;
    std::vector<int16_t> codes, groups;
    std::vector<uint8_t> defined;
    std::vector<std::vector<int16_t>> faces;
    std::vector<std::array<Real, 4>> planes;
    bool operator==(const TRowsSnapshot&) const = default;
};

TRowsSnapshot RowsSnapshot(const kvtest::TSolidRig& rig) {
    const TFigureModel& m = *rig.model.figure;
    TRowsSnapshot s;
    for (int i = 0; i <= m.LastPoint(); ++i) {
        s.points.push_back(m.points3[i]);
        s.codes.push_back(m.attrs[i].labelCode);
        s.groups.push_back(m.defs[i].group);
        s.defined.push_back(m.defined[i]);
    }
    for (int f = 0; f <= m.LastFace(); ++f) {
        s.faces.emplace_back(m.faces[f].vertices, m.faces[f].vertices + m.faces[f].count + 1);
        const TPlaneRec& p = rig.model.facePlanes[f];
        s.planes.push_back({p.a, p.b, p.c, p.d});
    }
    return s;
}

// After a first replay, replays of every solid step allocate nothing.
TEST(SolidRows, ReplaysAllocateNothing) {
    for (const kvtest::TSolidHistory& h :
         {kvtest::EveryRowHistory(), kvtest::CondensedHistory(), kvtest::TransformHistory()}) {
        SCOPED_TRACE(h.name);
        kvtest::TSolidRig rig;
        for (size_t i = 0; i < h.steps.size(); ++i) {
            h.prepare(rig, i);
            ASSERT_EQ(rig.Command(h.steps[i]), 0) << "step " << i;
        }
        TReplayer replayer(rig.Fig(), rig.table, rig.env);
        replayer.Replay(rig.history.Steps());
        kvtest::StartCountingAllocations();
        for (int pass = 0; pass < 5; ++pass)
            replayer.Replay(rig.history.Steps());
        EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    }
}

// Every step run as a command, then the history replayed (twice): the same tables.
TEST(SolidRows, FirstExecutionAndReplayGiveTheSameTables) {
    for (const kvtest::TSolidHistory& h :
         {kvtest::EveryRowHistory(), kvtest::CondensedHistory(), kvtest::TransformHistory()}) {
        SCOPED_TRACE(h.name);
        kvtest::TSolidRig rig;
        for (size_t i = 0; i < h.steps.size(); ++i) {
            h.prepare(rig, i);
            ASSERT_EQ(rig.Command(h.steps[i]), 0) << "step " << i << " type " << h.steps[i].type;
        }
        ASSERT_EQ(rig.history.Steps().size(), h.steps.size());
        const TRowsSnapshot first = RowsSnapshot(rig);
        TReplayer replayer(rig.Fig(), rig.table, rig.env);
        for (int pass = 0; pass < 2; ++pass) {
            replayer.Replay(rig.history.Steps());
            EXPECT_TRUE(RowsSnapshot(rig) == first) << "pass " << pass;
        }
        EXPECT_EQ(FirstUnfitStep(rig.history.Steps(), rig.table, SolidStepShapes(), rig.Fig().Capacities()),
                  -1);
    }
}

TEST(SolidRows, MutatedHistoriesReplayWithoutAFault) {
    kvtest::TSolidRig rig;
    EXPECT_GT(kvtest::ReplayMutatedSolidHistory(rig, SampleHistory(), 48, 400), 0);
}

} // namespace
