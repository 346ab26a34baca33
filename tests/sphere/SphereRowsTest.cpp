// The spherical window's executor table: every type the spherical level implements
// is the sphere's, the solid model's rows stand beneath, and a sphere type whose
// executor is not built answers 2 without touching the figure.

#include <gtest/gtest.h>

#include <set>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "solid/exec/SolidExec.h"
#include "sphere/exec/SphereRows.h"
#include "sphere/support/SphereTestWin.h"

using namespace kv;

namespace {

TEST(SphereRows, TableAgreesWithTheSphericalEntriesOfTheDispatchList) {
    TExecutorTable overlay;
    EXPECT_TRUE(overlay.Overlay(SphereExecutorRows()));
    const TExecutorTable table(EngineCommonRows(), SphereKindExecutorRows());
    std::set<int> spherical, supplied;
    for (const TDispatchEntry& e : DispatchList()) {
        if (e.levels & ExecLevelFigrSWin) spherical.insert(e.type);
        const TExecutorTable::TRow* row = table.Find(e.type);
        ASSERT_NE(row, nullptr) << e.type;
        if (row->suppliedBy == ExecLevelFigrSWin) supplied.insert(e.type);
    }
    EXPECT_EQ(supplied, spherical);
    EXPECT_EQ(spherical.size(), 34u);
    // The solid model's rows stand beneath.
    for (const TExecutorRow& row : SolidExecutorRows()) {
        if (spherical.count(row.type)) continue;
        EXPECT_EQ(table.Find(row.type)->suppliedBy, ExecLevelFigrPSWin) << row.type;
    }
}

// Types the plane window also implements (random circle, regular polygon, random
// triangles) must not run the plane's executor on the sphere's points.
TEST(SphereRows, UnbuiltSphereTypesAnswerTwoAndLeaveTheFigure) {
    kvtest::TSphereTestWin w;
    w.Point(0, 0, 1);
    w.Point(1, 0, 0);
    for (const TDispatchEntry& e : DispatchList()) {
        if (!(e.levels & ExecLevelFigrSWin) || SphereTypeBuilt(e.type)) continue;
        TStep step(e.type, {0, 1});
        TExecContext ctx{w.Figure(), step, true, w.Environment()};
        EXPECT_EQ(w.Executors().Execute(e.type, ctx, nullptr), CodeNotFound) << e.type;
        EXPECT_EQ(w.Figure().LastPoint(), 1) << e.type;
        EXPECT_EQ(w.Figure().LastSegment(), -1) << e.type;
        EXPECT_EQ(w.Figure().LastCircle(), -1) << e.type;
    }
}

} // namespace
