// The point steps of the solid model: the free point read from its slot, the deletion
// of points, the vector sum with its edge, the derived points against the mpmath
// reference (tools/ref_solid_polyhedra.py), the point by formulas fixed or live, the
// points of a condensed document with their labels, and the copy of a subfigure that
// stays where it was first put.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "solid/exec/SolidExec.h"
#include "support/PolyMeasures.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

// Runs point steps of the solid model through a test rig and checks the figure they leave: points,
// labels, groups, and the faces that also serve as edges. Steps either go through rig.Command,
// whose history can then be replayed, or are executed bare for their return code, which suits
// refusals. Replays and descriptions rebuild the same figure from that history, so a check after
// one sees the rebuilt state. Positions live in slots that a free-point step reads rather than
// sets, so a test must write the slot before it issues the step.
int16_t SpaceRunBare(kvtest::TSolidRig& rig, TStep& step) {
    TExecContext ctx = rig.Context(step, true);
    return rig.table.Execute(step.type, ctx, nullptr);
}

// Rebuilds the rig's figure in place from its whole history; references to the figure taken
// earlier then show the replayed state.
void SpaceReplay(kvtest::TSolidRig& rig) {
    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    replayer.Replay(rig.history.Steps());
}

// The listing line of step i of the rig's history after a replay of the steps before it.
std::string SpaceDescribe(kvtest::TSolidRig& rig, size_t i) {
    std::span<TStep> steps = rig.history.Steps();
    // Step 0 has nothing before it to replay, so the tables are emptied directly; otherwise they
    // would still hold the objects of the last run.
    if (i == 0) {
        rig.Fig().ResetObjectTables();
    } else {
        TReplayer replayer(rig.Fig(), rig.table, rig.env);
        TReplayRequest upTo;
        // The bound is inclusive: describing step 5 replays steps 0 to 4, so the next point to be
        // made is the one that step 5 names.
        upTo.lastPosition = static_cast<int>(i) - 1;
        replayer.Replay(steps, upTo);
    }
    TExecContext ctx = rig.Context(steps[i], false);
    std::string text;
    // Handing over a string asks for the listing text; the runs that pass nullptr want the step
    // carried out.
    rig.table.Execute(steps[i].type, ctx, &text);
    // Listing text is in code page 1252, while the expected literals here are compared as UTF-8,
    // which matters for accents as in "móvel".
    return Cp1252ToUtf8(text);
}

// Points at the given positions, each made by a free-point step of the history.
void SpaceFreePoints(kvtest::TSolidRig& rig, std::initializer_list<TVec3> points) {
    for (const TVec3& p : points) {
        // The position goes into the slot after the last point first, because step 121 takes its
        // coordinates from there. On an empty figure LastPoint is -1, so the first point lands in
        // slot 0.
        rig.Fig().points3[rig.Fig().LastPoint() + 1] = p;
        // A failed ASSERT leaves this helper alone; the calling test carries on, with fewer points
        // than it asked for.
        ASSERT_EQ(rig.Command(TStep(121)), 0);
    }
}

TEST(SpacePointSteps, FreePointComesBackWhereItWasPut) {
    kvtest::TSolidRig rig;
    SpaceFreePoints(rig, {TVec3(1, 2, 3), TVec3(4, 5, 6)});
    TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.defs[1].group, 0);
    EXPECT_EQ(m.LabelCodeOf(1), 1);
    // Moved through its coordinates (a drag or the coordinates dialog writes the slot).
    m.points3[1] = TVec3(-7, 0.5L, 2);
    SpaceReplay(rig);
    EXPECT_EQ(m.LastPoint(), 1);
    EXPECT_EQ(m.points3[1], TVec3(-7, 0.5L, 2));
    EXPECT_EQ(m.points3[0], TVec3(1, 2, 3));
    // The moved coordinates still appear although only step 0 is replayed before the description:
    // slot 1 keeps its position when the tables are rebuilt.
    EXPECT_EQ(SpaceDescribe(rig, 1), "móvel B para (-7.00000,0.50000,2.00000)");
}

// Deleting a point undefines it without renumbering: the triangle goes on naming index 1, and the
// indices of later points do not shift. Label and index part ways here, since the next point takes
// slot 3 but gets the freed label code 1.
TEST(SpacePointSteps, DeletionKeepsFacesAndFreesTheLabel) {
    kvtest::TSolidRig rig;
    SpaceFreePoints(rig, {TVec3(0, 0, 0), TVec3(1, 0, 0), TVec3(0, 1, 0)});
    rig.Face({0, 1, 2});
    TStep del(141, {1});
    del.SetTexts("B", "", "");
    ASSERT_EQ(rig.Command(del), 0);
    TFigureModel& m = rig.Fig();
    EXPECT_FALSE(m.IsPointDefined(1));
    EXPECT_EQ(m.faces[0].vertices[1], 1);
    EXPECT_EQ(m.PointOfLabel(1), -1);
    // The label is free for the next point at once.
    m.points3[3] = TVec3(5, 5, 5);
    ASSERT_EQ(rig.Command(TStep(121)), 0);
    EXPECT_EQ(m.LabelCodeOf(3), 1);
    EXPECT_EQ(m.PointOfLabel(1), 3);
}

TEST(SpacePointSteps, DeletionReadsFortyReferencesAndNoMore) {
    kvtest::TSolidRig rig;
    for (int i = 0; i < 41; ++i)
        rig.Point(i, 0, 0);
    TStep del(141);
    // Slot k names point k, so a reference read beyond the fortieth would show as the loss of
    // point 40.
    for (int k = 0; k < StepRefCount; ++k)
        del.refs[k] = static_cast<int16_t>(k);
    ASSERT_EQ(SpaceRunBare(rig, del), 0);
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(rig.Fig().IsPointDefined(i));
    EXPECT_TRUE(rig.Fig().IsPointDefined(40));
}

TEST(SpacePointSteps, VectorSum) {
    kvtest::TSolidRig rig;
    SpaceFreePoints(rig, {TVec3(1, 1, 1), TVec3(2, 3, 5), TVec3(0, 0, 0), TVec3(1, 0, 0), TVec3(10, 20, 30)});
    // The references are the number of vectors, a pair of points for each, then the base. AB =
    // (1,2,4) and CD = (1,0,0) add up to (2,2,4), which from E = (10,20,30) gives F = (12,22,34).
    TStep sum(208, {2, 0, 1, 2, 3, 4});
    sum.SetTexts("AB CD; E", "", "");
    ASSERT_EQ(rig.Command(sum), 0);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.points3[5], TVec3(12, 22, 34));
    EXPECT_EQ(m.defs[5].group, -1);
    ASSERT_EQ(m.LastFace(), 0);
    // An edge is stored as a face with two vertices, here from the base E to the new point F.
    EXPECT_EQ(m.faces[0].count, 2);
    EXPECT_EQ(m.faces[0].vertices[0], 4);
    EXPECT_EQ(m.faces[0].vertices[1], 5);
    EXPECT_EQ(SpaceDescribe(rig, 5), "EF = soma de vetores(AB CD; E)");

    // An undefined base: 2 and one point reserved; counts out of bounds: 17 and nothing.
    TStep missing(208, {1, 0, 1, 9});
    EXPECT_EQ(SpaceRunBare(rig, missing), 2);
    EXPECT_EQ(rig.Fig().LastPoint(), 6);
    EXPECT_FALSE(rig.Fig().IsPointDefined(6));
    EXPECT_EQ(rig.Fig().LastFace(), 0);
    for (int16_t k : {0, 20, -3}) {
        TStep bad(208, {k, 0, 1, 2});
        EXPECT_FALSE(StoredStepFits(bad, rig.table, SolidStepShapes(), rig.Fig().Capacities())) << k;
        EXPECT_EQ(SpaceRunBare(rig, bad), 17);
        EXPECT_EQ(rig.Fig().LastPoint(), 6);
    }
    // 19 is the largest count that fits: the count itself, 2 * 19 vector ends and the base fill
    // exactly forty references.
    TStep most(208, {19});
    EXPECT_TRUE(StoredStepFits(most, rig.table, SolidStepShapes(), rig.Fig().Capacities()));
}

// The derived points against the reference, each with its group and its edge.
TEST(SpacePointSteps, DerivedPointsAgainstTheReference) {
    // Makes `count` points from consecutive triples of the row, starting at number `from`. The
    // rows that begin with a mode or count pass 1 to skip it.
    auto frame = [](kvtest::TSolidRig& rig, const std::vector<long double>& in, size_t from, int count) {
        for (int i = 0; i < count; ++i) {
            const TVec3 p = At(in, from + 3 * i);
            rig.Point(p.x, p.y, p.z, 4);
        }
    };
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "relative", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        frame(rig, r.in, 1, 4);
        TStep s(401, {static_cast<int16_t>(r.in[0]), 0, 1, 2, 3});
        // std::to_string writes six decimals, so a row's formula values must be exact in six
        // decimals for the tight tolerance to hold.
        s.SetTexts(std::to_string(static_cast<double>(r.in[13])),
                   std::to_string(static_cast<double>(r.in[14])),
                   std::to_string(static_cast<double>(r.in[15])));
        ASSERT_EQ(rig.Command(s), 0);
        kvtest::ExpectNear3(rig.Fig().points3[4], At(r.out, 0), 1e-17L);
        EXPECT_EQ(rig.Fig().defs[4].group, 4);
    }
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "foot_line", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        frame(rig, r.in, 0, 3);
        ASSERT_EQ(rig.Command(TStep(402, {0, 1, 2})), 0);
        const TFigureModel& m = rig.Fig();
        kvtest::ExpectNear3(m.points3[3], At(r.out, 0), 1e-17L);
        // (C - F) . (B - A) = 0, and the edge CF.
        EXPECT_NEAR(Vec3Dot(m.points3[2] - m.points3[3], m.points3[1] - m.points3[0]), 0, 1e-15);
        EXPECT_EQ(m.faces[0].count, 2);
        EXPECT_EQ(m.faces[0].vertices[0], 2);
        EXPECT_EQ(m.faces[0].vertices[1], 3);
        EXPECT_EQ(m.defs[3].group, 4);
    }
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "foot_plane", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        frame(rig, r.in, 0, 4);
        ASSERT_EQ(rig.Command(TStep(403, {0, 1, 2, 3})), 0);
        const TFigureModel& m = rig.Fig();
        kvtest::ExpectNear3(m.points3[4], At(r.out, 0), 1e-16L);
        // D - F along the plane's normal.
        const TVec3 n = Vec3Cross(m.points3[2] - m.points3[1], m.points3[0] - m.points3[1]);
        // The cross product vanishes when D - F is parallel to the normal, and also when D already
        // lies in the plane and D - F is zero.
        const TVec3 along = Vec3Cross(m.points3[3] - m.points3[4], n);
        // This bounds a squared length, so 1e-20 allows a cross product about 1e-10 long.
        EXPECT_NEAR(Vec3Dot(along, along), 0, 1e-20);
        EXPECT_EQ(m.faces[0].vertices[0], 3);
        EXPECT_EQ(m.faces[0].vertices[1], 4);
    }
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "normal", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        frame(rig, r.in, 1, 3);
        TStep s(442, {0, 1, 2, static_cast<int16_t>(r.in[0])});
        s.SetTexts(std::to_string(static_cast<double>(r.in[10])), "", "ABC");
        ASSERT_EQ(rig.Command(s), 0);
        const TFigureModel& m = rig.Fig();
        kvtest::ExpectNear3(m.points3[3], At(r.out, 0), 1e-16L);
        EXPECT_EQ(m.faces[0].vertices[0], 1);
        EXPECT_EQ(m.faces[0].vertices[1], 3);
        // With a nonzero flag the normal keeps the length of the cross product of two sides, which
        // is twice the triangle's area; with 0 the reference table alone checks the length.
        if (r.in[0] != 0) {
            // |BD| is twice the area of ABC.
            TVec3 tri[4] = {m.points3[0], m.points3[1], m.points3[2]};
            TVec2 areaPerimeter;
            Vec3PolygonAreaPerimeter(tri, 2, areaPerimeter);
            EXPECT_NEAR(Vec3Distance(m.points3[1], m.points3[3]), 2 * areaPerimeter.x, 1e-15);
        }
    }
}

TEST(SpacePointSteps, DerivedPointFailures) {
    struct Case {
        const char* name;
        TStep step;
        int16_t code;
    };
    auto texts = [](TStep s, const char* a, const char* b = "", const char* c = "") {
        s.SetTexts(a, b, c);
        return s;
    };
    // The cases refer to five points: 0, 1 and 2 form a right triangle, 3 coincides with 0, and 4
    // lies on the line through 0 and 1. Indices 7, 8 and 9 are undefined.
    const Case cases[] = {
        {"relative undefined", texts(TStep(401, {2, 0, 1, 7}), "1", "1"), 2},
        {"relative text", texts(TStep(401, {2, 0, 1, 2}), "1", "[A]"), 1},
        {"foot on line undefined", TStep(402, {0, 9, 2}), 2},
        {"foot on coincident points", TStep(402, {0, 3, 2}), 127},
        {"foot on collinear plane", TStep(403, {0, 1, 4, 2}), 129},
        {"normal collinear", texts(TStep(442, {0, 1, 4, 0}), "1"), 129},
        {"normal undefined", texts(TStep(442, {0, 1, 8, 0}), "1"), 2},
        {"normal length", texts(TStep(442, {0, 1, 2, 0}), "("), 1},
        {"formulas empty", texts(TStep(422, {-1}), "1", "", "3"), CodeEmptyField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        rig.Point(0, 0, 0);
        rig.Point(1, 0, 0);
        rig.Point(0, 1, 0);
        rig.Point(0, 0, 0);
        rig.Point(2, 0, 0);
        // The case is const and running a step needs a mutable one, so each run works on a copy.
        TStep s = c.step;
        EXPECT_EQ(SpaceRunBare(rig, s), c.code);
        // A refused step still reserves its point: index 5 is taken but undefined, and no edge
        // appears.
        EXPECT_EQ(rig.Fig().LastPoint(), 5);
        EXPECT_FALSE(rig.Fig().IsPointDefined(5));
        EXPECT_EQ(rig.Fig().LastFace(), -1);
    }
    // This figure has no points, so getting 17 rather than 2 shows that the count is checked
    // before the points are looked up.
    kvtest::TSolidRig rig;
    for (int16_t n : {0, 4, -1}) {
        TStep bad(401, {n, 0, 0, 0, 0});
        EXPECT_FALSE(StoredStepFits(bad, rig.table, SolidStepShapes(), rig.Fig().Capacities())) << n;
        EXPECT_EQ(SpaceRunBare(rig, bad), 17);
    }
}

TEST(SpacePointSteps, PointByFormulasFixedOrLive) {
    kvtest::TSolidRig rig;
    // Reference -1 makes the point live, its formulas evaluated again on each replay; 0 fixes it
    // at the values of its first run.
    TStep live(422, {-1});
    live.SetTexts("1", "2", "3");
    ASSERT_EQ(rig.Command(live), 0);
    EXPECT_EQ(rig.Fig().points3[0], TVec3(1, 2, 3));
    EXPECT_EQ(SpaceDescribe(rig, 0), "A = (1,2,3)");
    TStep animated(422, {-1});
    animated.SetTexts("#", "2*#", "0");
    TStep fixed(422, {0});
    fixed.SetTexts("#", "2*#", "0");
    // The variable read by "#" must be set before the commands run, since the fixed point takes
    // its position (1,2,0) from this value.
    rig.evaluator.AnimVar(0).value = 1;
    ASSERT_EQ(rig.Command(animated), 0);
    ASSERT_EQ(rig.Command(fixed), 0);
    EXPECT_EQ(rig.Fig().defs[2].group, 0);
    // After the replay the live point follows to (2,4,0), while the fixed one stays at (1,2,0).
    rig.evaluator.AnimVar(0).value = 2;
    SpaceReplay(rig);
    EXPECT_EQ(rig.Fig().points3[1], TVec3(2, 4, 0));
    EXPECT_EQ(rig.Fig().points3[2], TVec3(1, 2, 0));
    EXPECT_EQ(rig.Fig().LastPoint(), 2);
    // A fixed point is listed by its stored coordinates with five decimals, a live one by its
    // formula texts.
    EXPECT_EQ(SpaceDescribe(rig, 2), "C = (1.00000,2.00000,0.00000)");
}

// A condensed document's first step: its points with the labels and positions their
// slots keep, in group 1; a replay gives them the same labels.
TEST(SpacePointSteps, RetrievedPointsKeepTheirLabels) {
    kvtest::TSolidRig rig;
    TFigureModel& m = rig.Fig();
    // The codes are deliberately not 0, 1, 2 and so on, so labels handed out in order of creation
    // would fail the checks.
    const int16_t codes[] = {15, 16, 2626, 17, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 10; ++i) {
        m.points3[i] = TVec3(i, 2 * i, 3);
        m.attrs[i].labelCode = codes[i];
    }
    // The reference is the last index, not the count: 9 retrieves the ten points 0 to 9.
    TStep kept(423, {9});
    ASSERT_EQ(rig.Command(kept), 0);
    // The first pass checks the command itself, the second the figure rebuilt by the replay at the
    // end of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(m.LastPoint(), 9);
        EXPECT_EQ(m.GroupCounter(), 1);
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(m.IsPointDefined(i));
            EXPECT_EQ(m.LabelCodeOf(i), codes[i]);
            EXPECT_EQ(m.PointOfLabel(codes[i]), i);
            EXPECT_EQ(m.defs[i].group, 1);
            EXPECT_EQ(m.points3[i], TVec3(i, 2 * i, 3));
        }
        SpaceReplay(rig);
    }
    EXPECT_EQ(SpaceDescribe(rig, 0), "10 pontos retrieved");
}

// Later in a history the step would overwrite points: 6 at run time, nothing written;
// a stored one with a count outside -1..7877 is refused.
TEST(SpacePointSteps, RetrievedPointsLaterInAHistory) {
    kvtest::TSolidRig rig;
    rig.Point(1, 1, 1);
    const TPointAttr attr = rig.Fig().attrs[0];
    TStep late(423, {3});
    EXPECT_EQ(SpaceRunBare(rig, late), 6);
    EXPECT_EQ(rig.Fig().LastPoint(), 0);
    EXPECT_EQ(rig.Fig().attrs[0].labelCode, attr.labelCode);
    for (int16_t last : {-2, 7878}) {
        TStep bad(423, {last});
        EXPECT_FALSE(StoredStepFits(bad, rig.table, SolidStepShapes(), rig.Fig().Capacities()));
    }
    // Both ends of the range are valid: -1 means no points at all, and 7877 is the highest point
    // index accepted.
    for (int16_t last : {-1, 7877}) {
        TStep good(423, {last});
        EXPECT_TRUE(StoredStepFits(good, rig.table, SolidStepShapes(), rig.Fig().Capacities()));
    }
}

// The copy stands where it was first put, whatever its factor becomes.
TEST(SpacePointSteps, CopyOfASubfigureKeepsItsPlace) {
    for (uint8_t rotate : {0, 1}) {
        SCOPED_TRACE(rotate);
        kvtest::TSolidRig rig(3);
        TStep box(301);
        box.SetTexts("1", "2", "3");
        ASSERT_EQ(rig.Command(box), 0);
        rig.model.camera.sceneMin = TVec3(0, 0, 0);
        rig.model.camera.sceneMax = TVec3(1, 2, 3);
        // The factor is given twice, as the real 2 and as the text "2"; the change further down
        // updates both to keep them in agreement.
        TStep copy(390, {}, {2});
        copy.variant = rotate;
        copy.SetTexts("2", "A-H", "");
        ASSERT_EQ(rig.Command(copy), 0);
        TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 15);
        EXPECT_EQ(m.LastFace(), 11);
        // Twice the size: the image edges are twice the originals.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                EXPECT_NEAR(Vec3Distance(m.points3[8 + i], m.points3[8 + j]),
                            2 * Vec3Distance(m.points3[i], m.points3[j]), 1e-15);
        // Points 8 to 15 are the images of the box's corners 0 to 7, saved before the factor
        // changes.
        const std::vector<TVec3> before = kvtest::PointRange(m, 8, 15);
        rig.history.Steps()[1].SetTexts("3", "A-H", "");
        rig.history.Steps()[1].reals[0] = 3;
        SpaceReplay(rig);
        EXPECT_EQ(m.LastPoint(), 15);
        // Equality is exact and covers size as well as place: the images stay twice as large as
        // the box, though the step now says 3.
        EXPECT_EQ(kvtest::PointRange(m, 8, 15), before);
        EXPECT_EQ(SpaceDescribe(rig, 1), "A'B'C'D'E'F'G'H' = copiar(A-H) ampliado 3");
    }
}

} // namespace
