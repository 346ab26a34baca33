// The polyhedron steps against closed forms (tools/ref_solid_polyhedra.py) and qhull:
// volumes by the divergence theorem from the faces the steps make (positive only when
// they all face outwards), areas, Euler counts; the vertex-type solid's regular faces,
// the regular polygon face's replay, the polar tiling's counts; the failures with the
// points they reserve, the checks of stored steps, the room checks, and the solid on a
// plane base with its labels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/RefTable.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidStepCounts.h"
#include "support/PolyMeasures.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

// A formula for the value: the expression language has no exponents.
std::string PolyNum(long double v) {
    // Thirty fixed decimals always leave a point in the text, so stripping zeros stops there and
    // cannot eat zeros of the whole part: 10 prints as "10.000…0", becomes "10." and then "10".
    // 0.5 keeps its point and ends as "0.5". The buffer leaves 32 characters for the sign and the
    // whole part; snprintf would cut off anything longer.
    char text[64];
    std::snprintf(text, sizeof text, "%.30Lf", v);
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Runs the step as a first execution without a transaction: the code, with whatever
// a failure reserved left in the tables.
int16_t PolyRunBare(kvtest::TSolidRig& rig, TStep& step) {
    // Unlike rig.Command, which takes a failed step back, this calls the step table directly, so
    // callers can count the points a failing step reserved. The null last argument means no
    // description is wanted.
    TExecContext ctx = rig.Context(step, true);
    return rig.table.Execute(step.type, ctx, nullptr);
}

// The description a replay of the step writes.
std::string PolyDescribe(kvtest::TSolidRig& rig, TStep step) {
    // The tables are emptied first so that the replay rebuilds the figure from index 0 instead of
    // adding to it. The step comes by value, so the caller's copy stays as it was, but the rig's
    // figure is the replayed one afterwards. The text is produced in code page 1252 and converted
    // because the expected strings here are UTF-8.
    rig.Fig().ResetObjectTables();
    TExecContext ctx = rig.Context(step, false);
    std::string text;
    rig.table.Execute(step.type, ctx, &text);
    return Cp1252ToUtf8(text);
}

// The expected values of one solid. Callers fill it with braces, so the order matters: volume
// first, then area.
struct TPolyCheck {
    long double volume, area;
};

// Volume, area, Euler count, outward planes and qhull's hull of the one solid in the rig.
void ExpectSolid(kvtest::TSolidRig& rig, TPolyCheck want, long double tol = 1e-15L) {
    // All points and faces of the figure are taken to belong to the one solid, so a rig with an
    // extra free point would fail the Euler count. For a box that count is 8 - 12 + 6 = 2.
    const TFigureModel& m = rig.Fig();
    const int F = m.LastFace() + 1;
    EXPECT_NEAR_XL(kvtest::SolidVolume(m, 0, F - 1), want.volume, tol);
    EXPECT_NEAR_XL(kvtest::SolidArea(m, 0, F - 1), want.area, tol);
    EXPECT_EQ(m.LastPoint() + 1 - kvtest::SolidEdgeCount(m, 0, F - 1) + F, 2);
    // Each face's plane holds its vertices and its normal points away from the solid.
    TVec3 centre{};
    // The mean of the vertices lies strictly inside a convex solid, which makes it a reference
    // point for telling outward normals from inward ones.
    for (int i = 0; i <= m.LastPoint(); ++i)
        centre = centre + m.points3[i];
    centre = (1.0L / (m.LastPoint() + 1)) * centre;
    for (int f = 0; f < F; ++f) {
        // A plane is stored as a unit normal (a, b, c) and a distance d, with n·p = d for the
        // points p on it. The unit length is checked first, because only then is n·p - d a true
        // distance that can be held to 1e-12.
        const TPlaneRec& plane = rig.model.facePlanes[f];
        const TVec3 n(plane.a, plane.b, plane.c);
        EXPECT_NEAR(Vec3Dot(n, n), 1, 1e-15) << "face " << f;
        for (const TVec3& p : kvtest::FacePoints(m, f))
            EXPECT_NEAR(Vec3Dot(n, p) - plane.d, 0, 1e-12) << "face " << f;
        // One vertex is enough here: the loop above has shown that all vertices of the face lie on
        // the plane, so they give the same product with n up to rounding.
        EXPECT_GT(Vec3Dot(n, kvtest::FacePoints(m, f)[0] - centre), 0) << "face " << f;
    }
    // A second opinion that does not use the faces at all: the hull is computed from the points
    // alone, so a wrong face list cannot hide in it. It runs only where the program is installed,
    // and with a wider tolerance than the closed forms. ASSERT_TRUE leaves just this helper, not
    // the test that called it.
    long double area = 0, volume = 0;
    if (kvtest::QConvexAvailable()) {
        ASSERT_TRUE(kvtest::QConvexAreaVolume(kvtest::PointRange(m, 0, m.LastPoint()), area, volume));
        EXPECT_NEAR_XL(volume, want.volume, 1e-12L);
        EXPECT_NEAR_XL(area, want.area, 1e-12L);
    }
}

TEST(PolyhedronSteps, BoxesAgainstClosedForms) {
    // A row's three inputs are the edge lengths, and its outputs are volume and then area. Each
    // row gets a fresh rig, since ExpectSolid needs the box to be alone in the figure.
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "box", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        TStep box(301);
        box.SetTexts(PolyNum(r.in[0]), PolyNum(r.in[1]), PolyNum(r.in[2]));
        ASSERT_EQ(rig.Command(box), 0);
        EXPECT_EQ(rig.Fig().LastPoint(), 7);
        EXPECT_EQ(rig.Fig().LastFace(), 5);
        ExpectSolid(rig, {r.out[0], r.out[1]});
    }
}

TEST(PolyhedronSteps, FirstBoxOfAnEmptyFigureStartsAtTheOrigin) {
    kvtest::TSolidRig rig;
    TStep cube(301);
    // Variant 1 turns the box step into a cube, which reads the first text only; the other two
    // stay empty. Edge 2 gives volume 2·2·2 = 8 and area 6·4 = 24.
    cube.variant = 1;
    cube.SetTexts("2", "", "");
    ASSERT_EQ(rig.Command(cube), 0);
    EXPECT_EQ(rig.Fig().points3[0], TVec3(0, 0, 0));
    // Point 6 is the corner diagonally opposite point 0, so these two points fix both the size and
    // the direction in which the box grows from its anchor.
    EXPECT_EQ(rig.Fig().points3[6], TVec3(2, 2, 2));
    ExpectSolid(rig, {8, 24});
    // Labels shown with the point mark 2, all in one new group.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rig.Fig().attrs[i].labelShown, 1);
        EXPECT_EQ(rig.Fig().attrs[i].mark, 2);
        EXPECT_EQ(rig.Fig().defs[i].group, 1);
    }
}

TEST(PolyhedronSteps, TetrahedraFromSixEdges) {
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "tetra", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        // The six edge lengths travel in one text, each closed by a comma, the last one too.
        // Without that final comma the sixth formula counts as empty, as the test of the failing
        // tetrahedra shows.
        std::string text;
        for (int i = 0; i < 6; ++i)
            text += PolyNum(r.in[i]) + ",";
        TStep tetra(302);
        tetra.SetText(text);
        ASSERT_EQ(rig.Command(tetra), 0);
        ExpectSolid(rig, {r.out[0], r.out[1]}, 1e-14L);
        const TFigureModel& m = rig.Fig();
        // The outputs from index 2 on are the expected offset from the first vertex to the apex.
        // Comparing an offset rather than a position keeps the check independent of where the
        // solid was placed.
        kvtest::ExpectNear3(m.points3[3] - m.points3[0], At(r.out, 2), 1e-15L);
        // Exact equality is meant: the base lies in a horizontal plane, so its vertices carry the
        // same z and not merely a close one.
        EXPECT_EQ(m.points3[2].z, m.points3[0].z);
    }
}

TEST(PolyhedronSteps, TetrahedraThatCannotBeMadeReserveFourPoints) {
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "tetra_bad", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        // This point takes index 0, so the four points the failing step reserves are 1 to 4. It
        // also shows that a failure appends to what is there instead of starting over.
        rig.Point(0, 0, 0);
        std::string text;
        for (int i = 0; i < 6; ++i)
            text += PolyNum(r.in[i]) + ",";
        TStep tetra(302);
        tetra.SetText(text);
        // In the rows of impossible tetrahedra the first output is the expected failure code, not
        // a volume.
        EXPECT_EQ(PolyRunBare(rig, tetra), static_cast<int16_t>(r.out[0]));
        EXPECT_EQ(rig.Fig().LastPoint(), 4);
        // Reserved is not the same as defined: the slots count towards LastPoint, yet they stay
        // marked undefined, and no face is made for them.
        for (int i = 1; i <= 4; ++i)
            EXPECT_FALSE(rig.Fig().IsPointDefined(i));
        EXPECT_EQ(rig.Fig().LastFace(), -1);
    }
    // The last formula without its comma is empty.
    kvtest::TSolidRig rig;
    TStep tetra(302);
    tetra.SetText("1,1,1,1,1,1");
    EXPECT_EQ(PolyRunBare(rig, tetra), 1);
}

TEST(PolyhedronSteps, RegularPrismsPyramidsAndAntiprisms) {
    for (const char* section : {"prism", "antiprism"})
        for (const auto& r : LoadRefTable("solid_polyhedra.tsv", section, "solid")) {
            SCOPED_TRACE(std::string(section) + " " + r.name);
            kvtest::TSolidRig rig;
            // Steps 303 and 306 take the same input, the number of sides in the first ref and then
            // edge and height as texts, so one loop serves both. Each has two n-gons and therefore
            // 2n points.
            TStep s(std::string(section) == "prism" ? 303 : 306, {static_cast<int16_t>(r.in[0])});
            s.SetTexts(PolyNum(r.in[1]), PolyNum(r.in[2]), "");
            ASSERT_EQ(rig.Command(s), 0);
            EXPECT_EQ(rig.Fig().LastPoint() + 1, 2 * r.in[0]);
            ExpectSolid(rig, {r.out[0], r.out[1]}, 1e-14L);
        }
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "pyramid", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        // The fourth input says what the second text measures. 3 puts 1 in the second ref and
        // makes it the height of a side face; 2 sets the variant and makes it the lateral edge;
        // otherwise it is the height of the pyramid.
        TStep s(304, {static_cast<int16_t>(r.in[0]), static_cast<int16_t>(r.in[3] == 3 ? 1 : -1)});
        s.variant = r.in[3] == 2;
        s.SetTexts(PolyNum(r.in[1]), PolyNum(r.in[2]), "");
        ASSERT_EQ(rig.Command(s), 0);
        const int n = static_cast<int>(r.in[0]);
        // The base takes points 0 to n - 1 and the apex comes last, at index n. The difference in
        // z is compared with its sign, so an apex on the wrong side of the base would show up.
        EXPECT_NEAR_XL(rig.Fig().points3[n].z - rig.Fig().points3[0].z, r.out[2], 1e-15L);
        ExpectSolid(rig, {r.out[0], r.out[1]}, 1e-14L);
    }
}

TEST(PolyhedronSteps, PyramidsThatCannotBeMade) {
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "pyramid_bad", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        const int n = static_cast<int>(r.in[0]);
        // The same encoding of the second length as for the pyramids that succeed, so these rows
        // fail because of their lengths and not their form.
        TStep s(304, {static_cast<int16_t>(n), static_cast<int16_t>(r.in[3] == 3 ? 1 : -1)});
        s.variant = r.in[3] == 2;
        s.SetTexts(PolyNum(r.in[1]), PolyNum(r.in[2]), "");
        EXPECT_EQ(PolyRunBare(rig, s), static_cast<int16_t>(r.out[0]));
        // A pyramid reserves its n base points and the apex, n + 1 in all. In a figure that was
        // empty the last index is therefore n.
        EXPECT_EQ(rig.Fig().LastPoint(), n);
        EXPECT_EQ(rig.Fig().LastFace(), -1);
    }
}

TEST(PolyhedronSteps, SquarePrismWithEqualSidesIsACubeFromTheAnchor) {
    kvtest::TSolidRig rig;
    TStep s(303, {4});
    s.SetTexts("1", "1", "");
    ASSERT_EQ(rig.Command(s), 0);
    const TFigureModel& m = rig.Fig();
    // The first solid of a figure: the base about the origin, from P0 on the x axis.
    const long double R = std::sqrt(0.5L);
    kvtest::ExpectNear3(m.points3[0], TVec3(R, 0, 0), 1e-18L);
    kvtest::ExpectNear3(0.25L * (m.points3[0] + m.points3[1] + m.points3[2] + m.points3[3]), TVec3(0, 0, 0),
                        1e-18L);
    // Counter-clockwise seen from above.
    for (int i = 0; i < 4; ++i) {
        // The indices wrap round the base so that the last corner is tested as well. A positive z
        // of the cross product of two consecutive edges means a left turn, and four left turns in
        // a row rule out a base listed clockwise.
        const TVec3 a = m.points3[i], b = m.points3[(i + 1) % 4], c = m.points3[(i + 2) % 4];
        EXPECT_GT(Vec3Cross(b - a, c - b).z, 0);
        EXPECT_NEAR(Vec3Distance(a, b), 1, 1e-17);
        // Top vertex i + 4 stands over base vertex i, so with height 1 the side edges are as long
        // as the base edges and the prism is a cube.
        EXPECT_NEAR(Vec3Distance(m.points3[i], m.points3[i + 4]), 1, 1e-17);
    }
}

// Each failure with its code and the points it reserves (none for counts out of
// bounds: those steps never reach the tables).
TEST(PolyhedronSteps, FailuresReserveTheStepsPoints) {
    // The reserved field is a number of points, not a last index; the loop compares it with
    // LastPoint() + 1, which makes 0 mean an untouched table.
    struct Case {
        const char* name;
        TStep step;
        int16_t code;
        int reserved;
    };
    auto texts = [](TStep s, const char* a, const char* b, const char* c = "") {
        s.SetTexts(a, b, c);
        return s;
    };
    auto flag = [](TStep s) {
        s.variant = 1;
        return s;
    };
    // A vertex of a cube: three faces of 4, 4 and 4 sides, and the radius of the circle through
    // the neighbours as a fraction of the edge, √(2/3). The eleventh ref holds the point count, 1
    // plus the sides of each face less two: 1 + 2 + 2 + 2 = 7.
    TStep vertex(305, {3, 4, 4, 4}, {0.8164965809277260327L});
    vertex.refs[10] = 7;
    TStep openVertex = vertex;
    // Two neighbours joined by a square face must stand √2 edges apart, but a circle of radius 0.1
    // has no chord longer than 0.2.
    openVertex.reals[0] = 0.1L; // cannot close the turn
    TStep flatVertex = vertex;
    // With ratio 1 the neighbours lie a full edge from the axis, at height √(1 - 1) = 0, so the
    // faces would fall into one plane.
    flatVertex.reals[0] = 1;
    // Three bands of four sectors need 3·4 - 4 + 2 = 10 points, the count in the last ref. The row
    // "polar count" below gives 11 and is refused before anything is reserved.
    TStep polar(309, {1, 3, 4, 0, 1, 10});
    // Code 1 stands for a text that cannot be read, 14 for a size that is zero, negative or too
    // small, 6 for sizes that cannot meet and 17 for counts out of bounds. In "pyramid lateral"
    // the hexagon of edge 1 has circumradius 1, so lateral edges of 0.9 do not reach the axis.
    const Case cases[] = {
        {"box text", texts(TStep(301), "2", "x", "1"), 1, 8},
        {"box zero", texts(TStep(301), "2", "0", "1"), 14, 8},
        {"cube text", texts(flag(TStep(301)), "[A]", ""), 1, 8},
        {"prism edge", texts(TStep(303, {5}), "0", "1"), 14, 10},
        {"prism height", texts(TStep(303, {5}), "1", "y"), 1, 10},
        {"pyramid edge", texts(TStep(304, {6}), "-1", "1"), 14, 7},
        {"pyramid lateral", texts(flag(TStep(304, {6})), "1", "0.9"), 6, 7},
        {"antiprism", texts(TStep(306, {7}), "1", "0.00000000000000000001"), 14, 14},
        {"vertex text", texts(vertex, "(", ""), 1, 7},
        {"vertex short", texts(vertex, "0", ""), 14, 7},
        {"vertex flat", texts(flatVertex, "1", ""), 14, 7},
        {"vertex open", texts(openVertex, "1", ""), 6, 7},
        {"polygon", texts(TStep(308, {5}), "-2", ""), 14, 5},
        {"polar", texts(polar, "", ""), CodeEmptyField, 10},
        {"prism 25 sides", texts(TStep(303, {25}), "1", "1"), 17, 0},
        {"random kind 3", TStep(307, {5, 3}), 17, 0},
        {"polar count", texts(TStep(309, {1, 3, 4, 0, 1, 11}), "1", ""), 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        TStep s = c.step;
        EXPECT_EQ(PolyRunBare(rig, s), c.code);
        EXPECT_EQ(rig.Fig().LastPoint() + 1, c.reserved);
        EXPECT_EQ(rig.Fig().LastFace(), -1);
        // As a command the step leaves nothing behind.
        kvtest::TSolidRig fresh;
        // The same step goes through the command path on an untouched rig. It must report the same
        // code, but here the reserved points are taken back and the history gains no step.
        EXPECT_EQ(fresh.Command(c.step), c.code);
        EXPECT_EQ(fresh.Fig().LastPoint(), -1);
        EXPECT_TRUE(fresh.history.Steps().empty());
    }
}

// Stored steps whose counts lie outside their bounds are refused before they run.
TEST(PolyhedronSteps, StoredStepsWithCountsOutOfBounds) {
    // The point count sits in the eleventh ref, beyond what the short lists reach, so it is set on
    // its own. That lets a row give a count that disagrees with its faces.
    auto vertex = [](std::initializer_list<int16_t> refs, int16_t count) {
        TStep s(305, refs);
        s.refs[10] = count;
        return s;
    };
    // The labels fill refs 1 to 5, and the code under test replaces the third of them. With 25
    // sides it is the count that is refused, whatever the labels are.
    auto plane = [](int16_t n, int16_t code) {
        TStep s(300, {n, 0, 1, 2, 3, 4});
        s.refs[3] = code;
        return s;
    };
    auto polar = [](int16_t m, int16_t n, int16_t count) { return TStep(309, {1, m, n, 0, 1, count}); };
    struct Case {
        const char* name;
        TStep step;
        bool fits;
    };
    // Most refused rows are wrong in one respect only. "polar m 1" carries the count its formula
    // gives, 1·5 - 5 + 2 = 2, so it is m itself that fails. Label codes run in three blocks of
    // 2626, for no prime, one and two, which makes 3·2626 - 1 = 7877 the last valid one.
    const Case cases[] = {
        {"prism 3", TStep(303, {3}), true},
        {"prism 24", TStep(303, {24}), true},
        {"prism 2", TStep(303, {2}), false},
        {"prism 25", TStep(303, {25}), false},
        {"pyramid -1", TStep(304, {-1}), false},
        {"antiprism 40", TStep(306, {40}), false},
        {"random 24 convex", TStep(307, {24, 2}), true},
        {"random kind -1", TStep(307, {5, -1}), false},
        {"random 30", TStep(307, {30, 0}), false},
        {"polygon 24", TStep(308, {24}), true},
        {"polygon 25", TStep(308, {25}), false},
        {"vertex 4 4 4", vertex({3, 4, 4, 4}, 7), true},
        {"vertex count wrong", vertex({3, 4, 4, 4}, 8), false},
        {"vertex 6 faces", vertex({6, 3, 3, 3, 3, 3}, 7), false},
        {"vertex 2 faces", vertex({2, 3, 3}, 3), false},
        {"vertex side 25", vertex({3, 3, 3, 25}, 26), false},
        {"polar 12 20", polar(12, 20, 222), true},
        {"polar m 1", polar(1, 5, 2), false},
        {"polar n 2", polar(3, 2, 6), false},
        {"polar count", polar(3, 4, 11), false},
        {"plane base", plane(5, 2), true},
        {"plane base two primes", plane(5, 7877), true},
        {"plane base code 7878", plane(5, 7878), false},
        {"plane base code -1", plane(5, -1), false},
        {"plane base 25", plane(25, 2), false},
    };
    kvtest::TSolidRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check reads the step, the shapes and the capacities and runs nothing, so one rig can
        // serve all rows. The rows that do run below must leave its point table empty, or the
        // later ones would fail.
        EXPECT_EQ(StoredStepFits(c.step, rig.table, SolidStepShapes(), rig.Fig().Capacities()), c.fits);
        if (!c.fits) {
            TStep s = c.step;
            // Readable texts are filled in so that the failure can only come from the counts. The
            // step must refuse by itself with 17, even when nobody called the check for stored
            // steps first.
            s.SetTexts("1", "1", "1");
            EXPECT_EQ(PolyRunBare(rig, s), 17);
            EXPECT_EQ(rig.Fig().LastPoint(), -1);
        }
    }
}

// A table without room for the step's points or faces: 4, the points reserved as far
// as they go, nothing written past the tables.
TEST(PolyhedronSteps, RoomIsCheckedBeforeAnythingIsWritten) {
    kvtest::TSolidRig rig;
    TFigureModel& m = rig.Fig();
    // All but five point slots are taken, and a box needs eight. The reservation runs up to the
    // last slot, MaxPoints - 1, and the step then gives up.
    ASSERT_TRUE(m.ReserveObjects(MaxPoints - 5, 0, 0, 0, 0));
    // One of the five free slots, which the failing step reserves. Its old value is kept to show
    // that reserving a slot does not write coordinates into it.
    const TVec3 before = m.points3[MaxPoints - 4];
    TStep box(301);
    box.SetTexts("1", "1", "1");
    EXPECT_EQ(PolyRunBare(rig, box), 4);
    EXPECT_EQ(m.LastPoint(), MaxPoints - 1);
    EXPECT_EQ(m.points3[MaxPoints - 4], before);
    EXPECT_EQ(m.LastFace(), -1);

    kvtest::TSolidRig faces;
    // Empty faces fill indices 0 to 996. A triangular prism needs five more, 1002 in all, and is
    // refused; a tetrahedron needs four and ends exactly at index 1000, the last one there is.
    for (int f = 0; f < 997; ++f)
        faces.Face({});
    TStep prism(303, {3});
    prism.SetTexts("1", "1", "");
    EXPECT_EQ(PolyRunBare(faces, prism), 4);
    // The points had room, so all six of the prism are reserved although it fails on its faces.
    // The face count must not have moved.
    EXPECT_EQ(faces.Fig().LastPoint(), 5);
    EXPECT_EQ(faces.Fig().LastFace(), 996);
    TStep tetra(302);
    tetra.SetText("1,1,1,1,1,1,");
    EXPECT_EQ(faces.Command(tetra), 0);
    EXPECT_EQ(faces.Fig().LastFace(), 1000);
}

// Moving a solid's first vertex (its anchor) moves the whole solid at the next replay.
TEST(PolyhedronSteps, ASolidWhoseFirstVertexMovedReplaysMovedWhole) {
    struct Case {
        const char* name;
        TStep step;
    };
    auto texts = [](TStep s, const char* a, const char* b) {
        s.SetTexts(a, b, "");
        return s;
    };
    // The ratio is written to full long double precision here, because the moved points are
    // compared to within 1e-17; the shorter constant of the failure test serves only to pick a
    // code.
    TStep vertex(305, {3, 4, 4, 4}, {0.816496580927726032732428024901963797322L});
    vertex.refs[10] = 7;
    const Case cases[] = {
        {"box", texts(TStep(301), "1", "2")},
        {"prism", texts(TStep(303, {6}), "1", "2")},
        {"pyramid", texts(TStep(304, {5}), "1", "-2")},
        {"antiprism", texts(TStep(306, {4}), "1", "2")},
        {"vertex type", texts(vertex, "1", "")},
        {"polar tiling", texts(TStep(309, {1, 3, 5, 0, 1, 12}), "2", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        TStep s = c.step;
        // The helper above fills two texts and leaves the third empty, but a box needs three
        // lengths, so they are set here.
        if (s.type == 301) s.SetTexts("1", "2", "3");
        ASSERT_EQ(rig.Command(s), 0);
        TFigureModel& m = rig.Fig();
        const std::vector<TVec3> before = kvtest::PointRange(m, 0, m.LastPoint());
        const TVec3 shift(0.25L, -4, 7);
        // The first vertex is changed directly in the table and the history stays as it was. The
        // replay has to take this point as the given anchor and derive the rest from it; a step
        // that placed its anchor anew would lose the shift.
        m.points3[0] = m.points3[0] + shift;
        TReplayer replayer(m, rig.table, rig.env);
        replayer.Replay(rig.history.Steps());
        // Checked before the loop, which would otherwise read points that a shorter replay never
        // made.
        ASSERT_EQ(static_cast<size_t>(m.LastPoint() + 1), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            kvtest::ExpectNear3(m.points3[i], before[i] + shift, 1e-17L);
    }
}

// --- vertex-type solid ---------------------------------------------------------------------

TEST(PolyhedronSteps, VertexTypesFoldRegularFaces) {
    for (const auto& r : LoadRefTable("solid_polyhedra.tsv", "vertex", "solid")) {
        SCOPED_TRACE(r.name);
        kvtest::TSolidRig rig;
        // This point takes index 0, so the vertex V of the solid is point 1 and its neighbours are
        // points 2 to k + 1. It also makes the last index equal to the solid's point count.
        rig.Point(5, 5, 5);
        const int k = static_cast<int>(r.in[0]);
        // The row gives the number of faces and their sides as inputs, and the ratio of circle
        // radius to edge and the point count as outputs. The step stores these derived values
        // instead of solving for them, so they have to be handed in with it.
        TStep s(305, {static_cast<int16_t>(k)}, {r.out[0]});
        for (int i = 0; i < k; ++i)
            s.refs[1 + i] = static_cast<int16_t>(r.in[1 + i]);
        s.refs[10] = static_cast<int16_t>(r.out[1]);
        s.SetTexts("1.5", "", "");
        ASSERT_EQ(rig.Command(s), 0);
        const TFigureModel& m = rig.Fig();
        EXPECT_EQ(m.LastPoint(), r.out[1]);
        ASSERT_EQ(m.LastFace(), k - 1);
        const TVec3 V = m.points3[1];
        for (int f = 0; f < k; ++f) {
            EXPECT_EQ(m.faces[f].count, r.in[1 + f]);
            EXPECT_TRUE(kvtest::FaceIsRegular(m, f, 1.5L)) << "face " << f;
            // Every face faces away from the solid, which lies above its vertex.
            EXPECT_LT(rig.model.facePlanes[f].c, 0) << "face " << f;
            // V has the second place in each face's list, with its two neighbours before and after
            // it. The check of the shared edges below relies on this order.
            EXPECT_EQ(m.faces[f].vertices[1], 1);
        }
        // The neighbours on a circle of radius c e at height q above V.
        const long double h = r.out[0] * 1.5L, q = std::sqrt(2.25L - h * h);
        for (int i = 0; i < k; ++i) {
            const TVec3 d = m.points3[2 + i] - V;
            EXPECT_NEAR(std::hypot(d.x, d.y), h, 1e-15);
            EXPECT_NEAR(d.z, q, 1e-15);
        }
        // Consecutive faces share the edge from V to their common neighbour.
        for (int f = 0; f < k; ++f)
            EXPECT_EQ(m.faces[f].vertices[2], m.faces[(f + 1) % k].vertices[0]);
    }
}

TEST(PolyhedronSteps, CubeCornerHasSevenPoints) {
    kvtest::TSolidRig rig;
    TStep s(305, {3, 4, 4, 4}, {0.816496580927726032732428024901963797322L});
    s.refs[10] = 7;
    s.SetTexts("1", "", "");
    ASSERT_EQ(rig.Command(s), 0);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.LastPoint(), 6);
    // The three far corners of the faces are one unit from both of their neighbours.
    for (int f = 0; f < 3; ++f) {
        // In a square listed as neighbour, V, neighbour, far corner, the fourth entry is the one
        // opposite V. It is joined to the entry before it and, round the end of the list, to the
        // first.
        const int16_t far = m.faces[f].vertices[3];
        EXPECT_NEAR(Vec3Distance(m.points3[far], m.points3[m.faces[f].vertices[0]]), 1, 1e-15);
        EXPECT_NEAR(Vec3Distance(m.points3[far], m.points3[m.faces[f].vertices[2]]), 1, 1e-15);
    }
    // Only V is named although the step makes seven points; the face sizes follow in the order of
    // the refs.
    EXPECT_EQ(PolyDescribe(rig, s), "A = tipo de vértice(4,4,4)");
}

// --- regular polygon face --------------------------------------------------------------------

TEST(PolyhedronSteps, RegularPolygonFaceScalesAboutItsFirstVertexOnReplay) {
    for (int n : {3, 5, 24}) {
        SCOPED_TRACE(n);
        kvtest::TSolidRig rig;
        TStep s(308, {static_cast<int16_t>(n)});
        // The text "#" reads the animated variable 0, so the edge can change between runs without
        // touching the stored step. The variable needs its value before the command, which already
        // evaluates the text.
        s.SetTexts("#", "", "");
        rig.evaluator.AnimVar(0).value = 2;
        ASSERT_EQ(rig.Command(s), 0);
        TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), n - 1);
        EXPECT_TRUE(kvtest::FaceIsRegular(m, 0, 2));
        EXPECT_NEAR(rig.model.facePlanes[0].c, 1, 1e-18);
        EXPECT_TRUE(m.randomFigureFlag);
        // The placement is read from the figure rather than assumed, since the step marks the
        // figure as random. What counts is that the replay keeps the first vertex and the
        // direction of the first edge.
        const TVec3 first = m.points3[0], dir = m.points3[1] - m.points3[0];
        std::vector<TVec3> before = kvtest::PointRange(m, 0, n - 1);
        // The edge grows from 2 to 3, so each offset from the first vertex must grow by 3/2 = 1.5.
        // The first vertex itself is compared exactly, as it is the fixed centre of the scaling.
        rig.evaluator.AnimVar(0).value = 3;
        TReplayer replayer(m, rig.table, rig.env);
        replayer.Replay(rig.history.Steps());
        EXPECT_TRUE(kvtest::FaceIsRegular(m, 0, 3));
        EXPECT_EQ(m.points3[0], first);
        for (int i = 0; i < n; ++i)
            kvtest::ExpectNear3(m.points3[i] - first, 1.5L * (before[i] - first), 1e-15L);
        kvtest::ExpectNear3(m.points3[1] - first, 1.5L * dir, 1e-15L);
    }
}

// --- polar tiling --------------------------------------------------------------------

TEST(PolyhedronSteps, PolarTilingCounts) {
    struct Case {
        int m, n;
        int triangles, quads;
    };
    for (const Case c : {Case{2, 4, 8, 0}, Case{3, 3, 6, 3}, Case{12, 20, 40, 200}}) {
        SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n));
        kvtest::TSolidRig rig;
        rig.Point(1, 2, 3);
        // Two poles and m - 1 rings of n points: (m - 1)·n + 2. For 3 by 3 that is 8, and with one
        // point already in the figure it is also the last index.
        const int points = c.m * c.n - c.n + 2;
        TStep s(309, {1, static_cast<int16_t>(c.m), static_cast<int16_t>(c.n), 0, 1,
                      static_cast<int16_t>(points)});
        s.SetTexts("2.5", "", "");
        ASSERT_EQ(rig.Command(s), 0);
        const TFigureModel& m = rig.Fig();
        EXPECT_EQ(m.LastPoint(), points);
        const int F = m.LastFace() + 1;
        EXPECT_EQ(F, c.m * c.n);
        int triangles = 0, quads = 0;
        // Only the bands at the two poles are made of triangles, 2n of them, and the m - 2 bands
        // between give n quadrilaterals each. For 12 by 20 that is 40 and 200; with m = 2 no
        // quadrilaterals remain.
        for (int f = 0; f < F; ++f)
            (m.faces[f].count == 3 ? triangles : quads) += 1;
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(quads, c.quads);
        // Each of the m - 1 rings has n edges and each of the m bands n more, 2mn - n together.
        // For 3 by 3 that is 15, and 8 - 15 + 9 = 2 as Euler's formula asks.
        EXPECT_EQ(kvtest::SolidEdgeCount(m, 0, F - 1), 2 * c.m * c.n - c.n);
        // Point 1 is the upper pole, so the centre of the sphere lies one radius, 2.5, straight
        // below it. All points, the other pole included, are measured from there.
        const TVec3 centre = m.points3[1] - TVec3(0, 0, 2.5L);
        for (int i = 1; i <= points; ++i)
            EXPECT_NEAR(Vec3Distance(m.points3[i], centre), 2.5, 1e-15) << i;
        EXPECT_GT(kvtest::SolidVolume(m, 0, F - 1), 0);
    }
}

// --- random prism or pyramid ------------------------------------------------------------

TEST(PolyhedronSteps, RandomSolidsKeepShapeAndPlaceOnReplay) {
    for (int pyramid : {0, 1})
        for (int16_t kind : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(pyramid) + " " + std::to_string(kind));
            kvtest::TSolidRig rig(7 + kind);
            TStep s(307, {6, kind});
            s.variant = static_cast<uint8_t>(pyramid);
            ASSERT_EQ(rig.Command(s), 0);
            TFigureModel& m = rig.Fig();
            // With six sides a pyramid has the base and one apex, 7 points, and a prism two
            // hexagons, 12.
            const int points = pyramid ? 7 : 12;
            EXPECT_EQ(m.LastPoint() + 1, points);
            EXPECT_TRUE(m.randomFigureFlag);
            // The top has a group of its own.
            EXPECT_EQ(m.defs[0].group, 1);
            EXPECT_EQ(m.defs[points - 1].group, 2);
            EXPECT_GT(kvtest::SolidVolume(m, 0, m.LastFace()), 0);
            const std::vector<TVec3> before = kvtest::PointRange(m, 0, m.LastPoint());
            TReplayer replayer(m, rig.table, rig.env);
            replayer.Replay(rig.history.Steps());
            // Equal to the last bit, without a tolerance: a replay that drew new random numbers
            // would give another solid, and even a recomputed placement may not drift.
            EXPECT_EQ(kvtest::PointRange(m, 0, m.LastPoint()), before);
        }
}

// Points that all stand at one x give the solid no width to take its size from.
TEST(PolyhedronSteps, RandomSolidBesidePointsOnOneX) {
    kvtest::TSolidRig rig;
    rig.Point(1, 0, 0);
    rig.Point(1, 5, 2);
    // The scene box is set by hand to the extent of the two points. In x it runs from 1 to 1, a
    // width of zero, and that is the case under test.
    rig.model.camera.sceneMin = TVec3(1, 0, 0);
    rig.model.camera.sceneMax = TVec3(1, 5, 2);
    TStep s(307, {4, 0});
    s.variant = 1;
    ASSERT_EQ(rig.Command(s), 0);
    const TFigureModel& m = rig.Fig();
    // A regular base: every vertex one unit from the apex's foot.
    const TVec3 apex = m.points3[6];
    for (int i = 2; i < 6; ++i)
        EXPECT_NEAR(std::hypot(m.points3[i].x - apex.x, m.points3[i].y - apex.y), 1, 1e-15);
}

// --- solid on a plane base -----------------------------------------------------------------

// The base as the plane window hands it over: coordinates in slots 0..n-1, the labels
// in the step.
TStep PlaneBaseStep(kvtest::TSolidRig& rig, std::vector<int16_t> codes, bool prism) {
    // The first ref is the number of base points and the labels follow it; the three reals are the
    // offset from the base to the apex or top. The coordinates go straight into the table without
    // being reserved, so the figure still counts as empty and the step must run next on the same
    // rig.
    TStep s(300, {static_cast<int16_t>(codes.size())}, {0.5L, 0.25L, 3});
    for (size_t i = 0; i < codes.size(); ++i) {
        s.refs[i + 1] = codes[i];
        // The base points stand at equal angles on a circle of radius 2 in the plane z = 0,
        // counter-clockwise from the x axis. Four of them come at 0, 90, 180 and 270 degrees.
        const long double a = 2 * kv::Pi80 * i / codes.size();
        rig.Fig().points3[static_cast<int>(i)] = TVec3(2 * std::cos(a), 2 * std::sin(a), 0);
    }
    s.variant = prism;
    return s;
}

TEST(PolyhedronSteps, PrismOnAPlaneBaseTakesPrimedLabels) {
    kvtest::TSolidRig rig;
    // Each prime adds 2626 to a letter's code, so Q" is 16 + 5252 = 5268. One more would give
    // 7894, beyond the last code 7877, and the vertex above it needs another label.
    const int16_t A = 0, B = 1, Q2 = 16 + 2 * 2626, C = 2; // Q" has no primed form
    TStep s = PlaneBaseStep(rig, {A, B, Q2, C}, true);
    ASSERT_EQ(rig.Command(s), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint(), 7);
    EXPECT_EQ(m.LabelCodeOf(2), Q2);
    EXPECT_EQ(m.LabelCodeOf(4), A + 2626);
    EXPECT_EQ(m.LabelCodeOf(5), B + 2626);
    EXPECT_EQ(m.LabelCodeOf(6), 3); // D: the first free label
    EXPECT_EQ(m.LabelCodeOf(7), C + 2626);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.defs[i].group, 1);
    EXPECT_EQ(m.GroupCounter(), 1);
    // Point 5 stands over point 1, as the top repeats the order of the four base points. The
    // difference is the offset stored in the step's reals.
    kvtest::ExpectNear3(m.points3[5] - m.points3[1], TVec3(0.5L, 0.25L, 3), 1e-18L);
    EXPECT_EQ(m.LastFace(), 5);
    EXPECT_EQ(m.LastPoint() + 1 - kvtest::SolidEdgeCount(m, 0, 5) + 6, 2);
    EXPECT_EQ(PolyDescribe(rig, s), "ABQ\"CA'B'DC'prisma(2D Korvane)");
}

TEST(PolyhedronSteps, PyramidOnAPlaneBaseWhoseTopLabelIsTaken) {
    kvtest::TSolidRig rig;
    TStep s = PlaneBaseStep(rig, {2626, 0, 1}, false); // A', A, B: A' exists already
    ASSERT_EQ(rig.Command(s), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint(), 3);
    // Codes 0 and 1 are used by the base, so the apex gets 2, the letter C.
    EXPECT_EQ(m.LabelCodeOf(3), 2);
    kvtest::ExpectNear3(m.points3[3] - m.points3[0], TVec3(0.5L, 0.25L, 3), 1e-18L);
    EXPECT_EQ(m.LastFace(), 3);
    EXPECT_EQ(PolyDescribe(rig, s), "A'ABCpirâmide(2D Korvane)");
}

// A base as the plane window's solid command hands it over: the plane points it names
// (in its order), their labels, the apex offset.
TEST(PolyhedronSteps, SolidOnABaseHandedOverByAPlaneWindow) {
    // The first point, Z, is not part of the base. It makes the indices in the base list differ
    // from the new figure's, so a step that took the points from the start of the list would be
    // caught.
    std::vector<TVec2> plane = {{9, 9}, {0, 0}, {3, 0}, {3, 2}, {0, 2}};
    std::vector<TPointAttr> attrs(plane.size());
    const int16_t codes[] = {25, 15, 16, 17, 18}; // Z P Q R S
    for (size_t i = 0; i < plane.size(); ++i)
        attrs[i].labelCode = codes[i];
    for (bool prism : {true, false}) {
        SCOPED_TRACE(prism);
        TSolidOnBase base;
        base.prism = prism;
        base.base = {1, 2, 3, 4};
        base.points = plane;
        base.attrs = attrs;
        base.apexOffset = TVec3(1, 0.5L, 2.72L);
        kvtest::TSolidRig rig;
        TStep step;
        ASSERT_TRUE(SolidOnBaseStep(base, rig.Fig(), step));
        ASSERT_EQ(rig.Command(step), 0);
        const TFigureModel& m = rig.Fig();
        EXPECT_EQ(m.LastPoint(), prism ? 7 : 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.LabelCodeOf(i), codes[i + 1]);
            EXPECT_EQ(m.points3[i], TVec3(plane[i + 1].x, plane[i + 1].y, 0));
        }
        // The prism's first top vertex takes P with a prime, 15 + 2626. The pyramid's apex gets
        // the free label A instead, code 0.
        EXPECT_EQ(m.LabelCodeOf(4), prism ? 15 + 2626 : 0);
        kvtest::ExpectNear3(m.points3[4], TVec3(1, 0.5L, 2.72L), 1e-18L);
        EXPECT_EQ(m.LastFace(), prism ? 5 : 4);
        // The base is a 3 by 2 rectangle of area 6. The prism has volume 6·2.72 = 16.32 and the
        // pyramid a third of it, 5.44. The absolute value leaves the orientation of the faces out
        // of this check.
        EXPECT_NEAR_XL(std::fabs(kvtest::SolidVolume(m, 0, m.LastFace())), prism ? 6 * 2.72L : 2 * 2.72L,
                       1e-16L);
    }
    // Too small a base, a point the plane window does not have, a figure that is not empty.
    TSolidOnBase bad;
    bad.points = plane;
    bad.attrs = attrs;
    kvtest::TSolidRig rig;
    TStep step;
    // Each refusal has a single cause. The base is too short first, then names index 5 where the
    // points end at 4, and last is valid but meets a figure with a point in it. That point is
    // added at the end so that it cannot explain the earlier refusals.
    bad.base = {1, 2};
    EXPECT_FALSE(SolidOnBaseStep(bad, rig.Fig(), step));
    bad.base = {1, 2, 5};
    EXPECT_FALSE(SolidOnBaseStep(bad, rig.Fig(), step));
    bad.base = {1, 2, 3};
    rig.Point(0, 0, 0);
    EXPECT_FALSE(SolidOnBaseStep(bad, rig.Fig(), step));
}

// Only at the start of a history: later it would overwrite the figure's points.
TEST(PolyhedronSteps, SolidOnAPlaneBaseLaterInAHistory) {
    kvtest::TSolidRig rig;
    rig.Point(0, 0, 0);
    const TVec3 kept = rig.Fig().points3[0];
    TStep s(300, {3, 5, 6, 7}, {0, 0, 1});
    s.variant = 1;
    // The bare run gets a copy, because the original step goes into the document's history below.
    TStep bare = s;
    // Although its counts are fine the step fails with 6, and unlike the other solids it reserves
    // nothing: the figure still has its one point, at the old place.
    EXPECT_EQ(PolyRunBare(rig, bare), 6);
    EXPECT_EQ(rig.Fig().LastPoint(), 0);
    EXPECT_EQ(rig.Fig().LastFace(), -1);
    EXPECT_EQ(rig.Fig().points3[0], kept);

    // A document holding one later still opens; its replay skips the step.
    kvtest::TSolidRig doc;
    TStep box(301);
    box.SetTexts("1", "1", "1");
    ASSERT_EQ(doc.Command(box), 0);
    std::vector<TStep> steps = {box, s, TStep(423, {2})};
    // The answer -1 means that no step was found unfit. This check looks at counts and not at a
    // step's place in the history, so the document opens and the replay is left to deal with the
    // step.
    EXPECT_EQ(FirstUnfitStep(steps, doc.table, SolidStepShapes(), doc.Fig().Capacities()), -1);
    TReplayer replayer(doc.Fig(), doc.table, doc.env);
    replayer.Replay(steps);
    // The eight points and six faces are those of the box alone. Point 1 still at (1, 0, 0) shows
    // that the skipped step did not write its base over the first slots.
    EXPECT_EQ(doc.Fig().LastPoint(), 7);
    EXPECT_EQ(doc.Fig().LastFace(), 5);
    EXPECT_EQ(doc.Fig().points3[1], TVec3(1, 0, 0));
}

// --- descriptions ----------------------------------------------------------------------------

TEST(PolyhedronSteps, Descriptions) {
    struct Case {
        TStep step;
        const char* text;
    };
    // The helper sets the variant too, 0 unless given, so a variant set on the step beforehand
    // would be lost.
    auto texts = [](TStep s, const char* a, const char* b, const char* c = "", uint8_t variant = 0) {
        s.SetTexts(a, b, c);
        s.variant = variant;
        return s;
    };
    // The 1 in the second ref makes the second text a face height. Together with the plain row and
    // the variant row, all three readings of a pyramid's second length are covered.
    TStep faceHeight(304, {4, 1});
    const Case cases[] = {
        {texts(TStep(301), "3", "2", "6"), "ABCDEFGH = caixa 3 por 2 por 6"},
        {texts(TStep(301), "1.5", "", "", 1), "ABCDEFGH = cubo; comprimento da aresta 1.5"},
        {texts(TStep(303, {3}), "1", "2"), "ABCDEF = 3-prisma; comprimento da aresta 1; altura 2"},
        {texts(TStep(304, {4}), "1", "2"), "ABCDE = 4-pirâmide; comprimento da aresta 1; altura 2"},
        {texts(TStep(304, {4}), "1", "2", "", 1),
         "ABCDE = 4-pirâmide; comprimento da aresta 1; aresta lateral 2"},
        {texts(faceHeight, "1", "2"), "ABCDE = 4-pirâmide; comprimento da aresta 1; altura da face 2"},
        {texts(TStep(306, {3}), "1", "2"), "ABCDEF = 3-antiprisma; comprimento da aresta 1; altura 2"},
        {texts(TStep(308, {4}), "2", ""), "ABCD = polígono regular(4; comprimento 2)"},
        {texts(TStep(309, {1, 2, 3, 0, 1, 5}), "1", ""), "ABCDE = mosaico polar(2,3,1)"},
        {texts(TStep(302), "1,1,1,1,1,1,", ""), "ABCD = tetraedro; comprimento 1,1,1,1,1,1,"},
    };
    // A new rig for each row lets the labels start at A again. The lengths appear as they were
    // typed, which is why the tetrahedron's text keeps its closing comma.
    for (const Case& c : cases) {
        kvtest::TSolidRig rig;
        ASSERT_EQ(rig.Command(c.step), 0) << c.text;
        EXPECT_EQ(PolyDescribe(rig, c.step), c.text);
    }
}

} // namespace
