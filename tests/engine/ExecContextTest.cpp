// The execution context: step references read from documents are untrusted, so
// the accessors never index outside the 40 references or outside a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelCodes.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/ModelStepText.h"
#include "engine/support/TestEnvironment.h"
#include "kernel/Random.h"

namespace kv {
namespace {

// The context sees later changes to the model and the step, so it is declared after the objects it
// refers to; members are built in the order of declaration.
struct ExecContextRefs : ::testing::Test {
    TFigureModel model;
    TStep step{111};
    kvtest::TBareEnvironment env;
    TExecContext ctx{model, step, false, env.env};

    void SetUp() override {
        model.AddPoint(0, 0, 0, -1);
        model.AddPoint(3, 4, 0, -1);
        // Raises the ends of the tables without defining anything. Points 0 and 1 are defined and
        // 2 is not, segments 0 and 1 exist, and circle 0 is the only circle.
        model.ReserveObjects(1, 2, 1, 0, 0); // point 2 undefined
    }
};

TEST_F(ExecContextRefs, ReferencesOutsideTheirTableAreUndefined) {
    struct Case {
        int16_t value;
        int16_t point, defined, segment, circle, hypercycle;
    };
    // Value 2 separates the two point accessors: PointRef accepts the reserved point,
    // DefinedPointRef gives -1. Value 1 is a segment but lies past the only circle.
    for (Case c :
         {Case{0, 0, 0, 0, 0, -1}, Case{1, 1, 1, 1, -1, -1}, Case{2, 2, -1, -1, -1, -1},
          Case{3, -1, -1, -1, -1, -1}, Case{-5, -1, -1, -1, -1, -1}, Case{32767, -1, -1, -1, -1, -1}}) {
        step.refs[7] = c.value;
        EXPECT_EQ(ctx.PointRef(7), c.point) << c.value;
        EXPECT_EQ(ctx.DefinedPointRef(7), c.defined) << c.value;
        EXPECT_EQ(ctx.SegmentRef(7), c.segment) << c.value;
        EXPECT_EQ(ctx.CircleRef(7), c.circle) << c.value;
        EXPECT_EQ(ctx.HypercycleRef(7), c.hypercycle) << c.value;
    }
    // Reference numbers outside the 40.
    for (int k : {-1, 40, 1000}) {
        EXPECT_EQ(ctx.Ref(k), -1);
        EXPECT_EQ(ctx.PointRef(k), -1);
    }
}

TEST_F(ExecContextRefs, CountsAreCheckedAgainstTheFortyReferences) {
    struct Case {
        int k;
        int16_t stored, code, count;
    };
    // A count stored at k must fit in the references after it, so the limit is 39 - k: 39 at k =
    // 0, 29 at k = 10 and 0 at k = 39. One more gives code 6.
    for (Case c : {Case{0, 39, 0, 39}, Case{0, 40, 6, 0}, Case{10, 29, 0, 29}, Case{10, 30, 6, 0},
                   Case{3, -1, 6, 0}, Case{39, 0, 0, 0}, Case{39, 1, 6, 0}}) {
        step.refs[c.k] = c.stored;
        // Starts at a value no case expects, to show that a refused count is set to 0 and not left
        // as it was.
        int16_t count = 99;
        EXPECT_EQ(ctx.RefCount(c.k, count), c.code) << c.k << " " << c.stored;
        EXPECT_EQ(count, c.count);
    }
    int16_t count;
    EXPECT_EQ(ctx.RefCount(40, count), 2);
    // Starting at 38, two references cover 38 and 39, the last ones; a third would be number 40.
    EXPECT_EQ(ctx.CheckRefs(38, 2), 0);
    EXPECT_EQ(ctx.CheckRefs(38, 3), 2);
    EXPECT_EQ(ctx.CheckRefs(-1, 1), 2);
}

TEST_F(ExecContextRefs, DefinedPointLists) {
    int16_t out[3];
    step.refs[0] = 1;
    step.refs[1] = 0;
    step.refs[2] = 2;
    EXPECT_EQ(ctx.DefinedPointRefs(0, 2, out), 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(ctx.DefinedPointRefs(0, 3, out), 2); // point 2 is only reserved
    // Fails on the range, since 38 plus three runs past the references, whatever they contain.
    EXPECT_EQ(ctx.DefinedPointRefs(38, 3, out), 2);
}

TEST_F(ExecContextRefs, TheDefaultHooksDoNothing) {
    TGeometryHooks& g = ctx.Geometry();
    TPlacementHooks& p = ctx.Placements();
    EXPECT_EQ(&g, static_cast<TGeometryHooks*>(&env.hooks));
    EXPECT_EQ(p.PlaceTriangleASA(ctx), 0);
    EXPECT_EQ(p.PlacePointOnSegment(ctx, 0, 1, 0, 0.5L), 0);
    EXPECT_EQ(p.PlacePointOnHorocycle(ctx, 0, 0.5L), 0);
    EXPECT_FALSE(p.AutoExtend());
    EXPECT_EQ(g.BuildPolyhedronFromTables(ctx, TPolyhedronCall{}, nullptr), 0);
    EXPECT_EQ(g.FillTarget().regions, nullptr);
    // The placements above returned 0 without adding a point, so the end is still the one SetUp
    // left.
    EXPECT_EQ(model.LastPoint(), 2);
    // Points (0, 0) and (3, 4) are 5 apart. An undefined point gives distance 0 instead of a read
    // outside the table.
    EXPECT_EQ(static_cast<double>(g.Distance(model, 0, 1)), 5.0);
    EXPECT_EQ(static_cast<double>(g.Distance(model, 0, -1)), 0.0);
    // Without a 3-D table there is no 3-D point to add.
    EXPECT_EQ(g.AddPoint3D(ctx, 1, 2, 3, 0, -1), -1);
}

TEST_F(ExecContextRefs, SyncStepCountsStoresThenRestoresTheTablesEnds) {
    ctx.firstExecution = true;
    model.AddPoint(1, 1, 0, -1);
    // On first execution the step records the ends of the tables: the point just added is number
    // 3.
    SyncStepCounts(ctx);
    EXPECT_EQ(step.lastPoint, 3);
    EXPECT_EQ(step.lastSegment, 1);
    EXPECT_EQ(step.lastCircle, 0);

    // A replay where the step made fewer objects claims the rest, one where it made
    // more gives them back.
    ctx.firstExecution = false;
    // Lowers the last point from 3 to 1 and the last segment from 1 to -1; the sync must bring
    // both back to the recorded ends.
    model.ReserveObjects(-2, -2, 0, 0, 0);
    SyncStepCounts(ctx);
    EXPECT_EQ(model.LastPoint(), 3);
    EXPECT_EQ(model.LastSegment(), 1);
    // The opposite case: the last point rises to 6 and the last circle to 4, and the sync returns
    // them to 3 and 0.
    model.ReserveObjects(3, 0, 4, 0, 0);
    SyncStepCounts(ctx);
    EXPECT_EQ(model.LastPoint(), 3);
    EXPECT_EQ(model.LastCircle(), 0);

    // Counts from a damaged document stay within the tables.
    struct Case {
        int16_t point, segment, circle;
        int16_t wantPoint, wantSegment, wantCircle;
    };
    // Stored ends are clamped to the range from -1, an empty table, to the table's last index.
    for (Case c : {Case{32767, 32767, 32767, MaxPoints - 1, MaxSegments - 1, MaxCircles - 1},
                   Case{-32768, -32768, -32768, -1, -1, -1}}) {
        step.lastPoint = c.point;
        step.lastSegment = c.segment;
        step.lastCircle = c.circle;
        SyncStepCounts(ctx);
        EXPECT_EQ(model.LastPoint(), c.wantPoint);
        EXPECT_EQ(model.LastSegment(), c.wantSegment);
        EXPECT_EQ(model.LastCircle(), c.wantCircle);
    }
}

TEST(RandomSpherePoint, UnitVectorsFromTheGivenGenerator) {
    // Two generators with one seed show that the point depends on nothing but the generator passed
    // in.
    TRandom a(7), b(7);
    bool north = false, south = false;
    for (int i = 0; i < 200; ++i) {
        TVec3 p = RandomSpherePoint(a), q = RandomSpherePoint(b);
        EXPECT_NEAR(static_cast<double>(Vec3Dot(p, p)), 1.0, 1e-15);
        EXPECT_EQ(p, q); // the same seed draws the same points
        north |= p.z > 0.5L;
        south |= p.z < -0.5L;
    }
    // Unit length alone would also hold for points kept to one side, so both caps must be reached
    // in the 200 draws.
    EXPECT_TRUE(north && south);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

TEST(ModelStepText, DescriptionsReadTheModel) {
    TFigureModel model;
    model.AddPoint(1, 2, 0, -1);         // A
    model.ReserveObjects(1, 0, 0, 0, 0); // B, undefined
    // The first two points carry label code -1 and are named by their position, A and B; this one
    // has a code of its own and reads K.
    model.AddPoint(3.5L, -1, 0, test::Code("K"));
    TStep step(111, {0, 2, 9});
    TStepStrings strings;
    TModelStepTextSource source(model, step, strings);
    struct Case {
        std::vector<int16_t> codes;
        const char* text;
    };
    // Each code list ends with 0. With references {0, 2, 9}, codes 10 and 11 give the names of
    // points 0 and 2, while 12 meets reference 9, past the last point, and adds nothing.
    for (const Case& c : {Case{{10, 32, 11, 0}, "A K"}, Case{{12, 0}, ""}, // reference beyond the points
                          Case{{26, 0}, "A-K"}, Case{{4, 3, 0}, "ABK"}, Case{{5, 173, 0}, "s\xf3lido"},
                          Case{{27, 0}, "(3.50000,-1.00000)"}}) {
        std::string out;
        StepText(source, &out, c.codes);
        EXPECT_EQ(out, c.text) << c.codes[0];
    }
    Real xyz[3];
    // Point 3 is one past the last, so the call reports 0.
    EXPECT_EQ(source.PointCoordinates(3, xyz), 0);
    EXPECT_EQ(source.PointLabelCode(-1), -1);
}

} // namespace
} // namespace kv
