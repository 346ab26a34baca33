// A space triangle's circumcentre, incentre and orthocentre (steps 124, 107, 128)
// against the mpmath reference (tools/ref_space_triangle_centres.py), with their
// descriptions, replay after a vertex moved and groups; and the codes of a degenerate
// triangle, which are the plane window's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/exec/Replay.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

Real TriangleScale(TVec3 a, TVec3 b, TVec3 c) {
    return 1 + std::max({Vec3Distance(a, TVec3()), Vec3Distance(b, TVec3()), Vec3Distance(c, TVec3())});
}

TEST(SpaceTriangleCentres, PointsAgreeWithTheReference) {
    for (const auto& r : LoadRefTable("space_triangle_centres.tsv", "triangle", "solid")) {
        SCOPED_TRACE(r.name);
        const TVec3 A = At(r.in, 0), B = At(r.in, 3), C = At(r.in, 6);
        const Real tolerance = 1e-16L * TriangleScale(A, B, C);
        kvtest::TSolidRig rig;
        rig.Point(A.x, A.y, A.z);
        rig.Point(B.x, B.y, B.z);
        rig.Point(C.x, C.y, C.z);
        const int16_t types[] = {StepTypeCircumcentre, StepTypeOrthocentre, StepTypeIncentre};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(types[k]);
            ASSERT_EQ(rig.Command(TStep(types[k], {0, 1, 2})), 0);
            const TVec3 got = rig.Fig().points3[rig.Fig().LastPoint()];
            EXPECT_LT(Vec3Distance(got, At(r.out, 3 * k)), tolerance);
        }
    }
}

// The listing line of the history's last step: the steps before it replayed, then
// this one described.
std::string DescribeLastStep(kvtest::TSolidRig& rig) {
    std::span<TStep> steps = rig.history.Steps();
    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    TReplayRequest upTo;
    upTo.lastPosition = static_cast<int>(steps.size()) - 2;
    replayer.Replay(steps, upTo);
    TExecContext ctx = rig.Context(steps.back(), false);
    std::string text;
    EXPECT_EQ(rig.table.Execute(steps.back().type, ctx, &text), 0);
    return Cp1252ToUtf8(text);
}

// "E = circuncentro(ABC)": the new point's label and the triangle's labels; a replay
// after a vertex moved moves the centre.
TEST(SpaceTriangleCentres, DescriptionsAndReplay) {
    kvtest::TSolidRig rig;
    TFigureModel& m = rig.Fig();
    for (const TVec3 p : {TVec3(0, 0, 0), TVec3(4, 0, 0), TVec3(0, 0, 4), TVec3(0, 4, 0)}) {
        m.points3[m.LastPoint() + 1] = p;
        ASSERT_EQ(rig.Command(TStep(121)), 0);
    }
    const struct {
        int16_t type;
        int16_t refs[3];
        const char* text;
    } cases[] = {
        {StepTypeCircumcentre, {0, 1, 2}, "E = circuncentro(ABC)"},
        {StepTypeIncentre, {0, 1, 2}, "F = incentro(ABC)"},
        {StepTypeOrthocentre, {0, 1, 3}, "G = ortocentro(ABD)"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(rig.Command(TStep(c.type, {c.refs[0], c.refs[1], c.refs[2]})), 0);
        EXPECT_EQ(DescribeLastStep(rig), c.text);
    }
    // B moved to (6, 0, 0): the circumcentre of the right triangle is the midpoint of BC.
    m.points3[1] = TVec3(6, 0, 0);
    TReplayer replayer(m, rig.table, rig.env);
    replayer.Replay(rig.history.Steps());
    EXPECT_LT(Vec3Distance(m.points3[4], TVec3(3, 0, 2)), 1e-17L);
}

// A triangle of one solid's vertices gives the point their group; a triangle across
// groups gives -1.
TEST(SpaceTriangleCentres, TheCentreTakesTheVerticesGroup) {
    kvtest::TSolidRig rig;
    rig.Point(0, 0, 0, 3);
    rig.Point(4, 0, 0, 3);
    rig.Point(0, 0, 4, 3);
    rig.Point(0, 4, 0, 5);
    ASSERT_EQ(rig.Command(TStep(StepTypeCircumcentre, {0, 1, 2})), 0);
    EXPECT_EQ(rig.Fig().defs[rig.Fig().LastPoint()].group, 3);
    ASSERT_EQ(rig.Command(TStep(StepTypeOrthocentre, {0, 1, 3})), 0);
    EXPECT_EQ(rig.Fig().defs[rig.Fig().LastPoint()].group, -1);
}

// A degenerate triangle, as the plane window refuses it: collinear or coincident
// vertices have no circumcentre or orthocentre (129) but an incentre on their line;
// a vertex given twice gives 122, an undefined one 2. A refused command leaves the
// figure and history as they were; run bare (as a replay does) the step's point slot
// is reserved, so later steps keep their indices.
TEST(SpaceTriangleCentres, DegenerateTrianglesGiveThePlanesCodes) {
    const struct {
        const char* name;
        int16_t refs[3];
        int16_t circumcentre, orthocentre, incentre;
    } cases[] = {
        {"collinear", {0, 1, 2}, 129, 129, 0},
        {"two vertices at one place", {0, 1, 3}, 129, 129, 0},
        {"a vertex given twice", {0, 1, 0}, 122, 122, 122},
        {"an undefined vertex", {0, 1, 4}, 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [type, code] :
             {std::pair{StepTypeCircumcentre, c.circumcentre}, std::pair{StepTypeOrthocentre, c.orthocentre},
              std::pair{StepTypeIncentre, c.incentre}}) {
            SCOPED_TRACE(type);
            kvtest::TSolidRig rig;
            rig.Point(1, 1, 1);
            rig.Point(2, 3, 4);
            rig.Point(4, 7, 10);
            rig.Point(1, 1, 1);
            rig.Point(0, 0, 0);
            rig.Fig().defined[4] = 0;
            const int last = rig.Fig().LastPoint();
            TStep step(type, {c.refs[0], c.refs[1], c.refs[2]});
            EXPECT_EQ(rig.Command(step), code);
            if (code != 0) {
                EXPECT_EQ(rig.Fig().LastPoint(), last);
                EXPECT_EQ(rig.history.Count(), 0);
                TExecContext ctx = rig.Context(step, false);
                EXPECT_EQ(rig.table.Execute(type, ctx, nullptr), code);
                EXPECT_EQ(rig.Fig().LastPoint(), last + 1);
                EXPECT_FALSE(rig.Fig().IsPointDefined(static_cast<int16_t>(last + 1)));
                continue;
            }
            // The incentre of points on one line lies on it, between its outer two.
            const TVec3 p = rig.Fig().points3[last + 1];
            const TVec3 a = rig.Fig().points3[c.refs[0]], d = rig.Fig().points3[2] - a;
            EXPECT_LT(Vec3Distance(Vec3Cross(p - a, d), TVec3()), 1e-16L);
        }
    }
}

} // namespace
