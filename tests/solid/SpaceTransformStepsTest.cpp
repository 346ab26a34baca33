// The transformation, attach and hinge steps of the solid window: the moves of the
// images against closed forms, isometries keeping edges and dihedral angles and
// dilations scaling volumes by k^3, the codes of refused steps (with the degenerate
// axes of a rotation), the points a refused replay keeps, the repetition on the
// previous images, the copy attached to a target triangle of the same, a doubled and
// a turned cube, the regular polygon hinged at 0, 90 and 180 degrees, the static
// checks of stored steps and the descriptions.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Faces.h"
#include "support/PolyMeasures.h"
#include "support/SolidHistories.h"
#include "support/SolidRig.h"

using namespace kv;

namespace {

// Eight points and six outward faces of the box with corner `o` and edge `size`, as
// the box step lays them out: A B C D the bottom, E F G H above them; faces bottom,
// front (y = 0), right (x = size), back, left, top.
void TransformCube(kvtest::TSolidRig& rig, TVec3 o = {}, Real size = 1) {
    const int16_t first = static_cast<int16_t>(rig.Fig().LastPoint() + 1);
    const TVec3 corners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const TVec3& c : corners)
        rig.Point(o.x + size * c.x, o.y + size * c.y, o.z + size * c.z);
    static constexpr int16_t Faces[6][4] = {{3, 2, 1, 0}, {0, 1, 5, 4}, {1, 2, 6, 5},
                                            {2, 3, 7, 6}, {0, 4, 7, 3}, {4, 5, 6, 7}};
    for (const auto& f : Faces)
        rig.Face({static_cast<int16_t>(first + f[0]), static_cast<int16_t>(first + f[1]),
                  static_cast<int16_t>(first + f[2]), static_cast<int16_t>(first + f[3])});
    for (int f = rig.Fig().LastFace() - 5; f <= rig.Fig().LastFace(); ++f)
        ComputeFacePlane(rig.model, f);
}

// A scalene tetrahedron A B C D with outward faces.
void TransformTetrahedron(kvtest::TSolidRig& rig) {
    rig.Point(0.1L, -0.2L, 0.3L);
    rig.Point(2.3L, 0.4L, -0.1L);
    rig.Point(0.7L, 1.9L, 0.2L);
    rig.Point(0.9L, 0.6L, 1.7L);
    for (auto f : {std::array<int16_t, 3>{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}})
        rig.Face({f[0], f[1], f[2]});
    for (int f = 0; f <= rig.Fig().LastFace(); ++f)
        ComputeFacePlane(rig.model, f);
}

TStep TransformStep(int16_t type, std::initializer_list<int16_t> refs, const char* t1, const char* t2 = "",
                    uint8_t variant = 0, bool reuse = false) {
    TStep s(type, refs);
    s.SetTexts(t1, t2, "");
    s.variant = variant;
    s.refs[39] = reuse ? -1 : 1;
    return s;
}

bool TransformSameVec(TVec3 a, TVec3 b, Real tol = 1e-15L) {
    return fabsl(a.x - b.x) <= tol && fabsl(a.y - b.y) <= tol && fabsl(a.z - b.z) <= tol;
}

std::string TransformDescribe(kvtest::TSolidRig& rig, size_t i) {
    std::span<TStep> steps = rig.history.Steps();
    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    if (i > 0) {
        TReplayRequest upTo;
        upTo.lastPosition = static_cast<int>(i) - 1;
        replayer.Replay(steps, upTo);
    } else {
        rig.Fig().ResetObjectTables();
    }
    TExecContext ctx = rig.Context(steps[i], false);
    std::string text;
    rig.table.Execute(steps[i].type, ctx, &text);
    return Cp1252ToUtf8(text);
}

// --- the moves -----------------------------------------------------------------------------------

struct TMoveCase {
    const char* name;
    TStep step;
    std::function<TVec3(TVec3)> map;
};

// The images of the unit cube's corners (A at the origin) lie where the closed form
// puts them; the cube itself stays.
TEST(SpaceTransforms, ImagesWhereTheClosedFormsPutThem) {
    const std::vector<TMoveCase> cases = {
        {"translate 2 AB", TransformStep(445, {0, 1}, "2", "A-H"),
         [](TVec3 x) { return x + TVec3(2, 0, 0); }},
        {"translate -0.5 AG", TransformStep(445, {0, 6}, "-0.5", "A-H"),
         [](TVec3 x) { return x - TVec3(0.5L, 0.5L, 0.5L); }},
        {"along the normal of ABD", TransformStep(443, {0, 1, 3}, "1", "A-H"),
         [](TVec3 x) { return x + TVec3(0, 0, 1); }},
        {"along the normal of BAD", TransformStep(443, {1, 0, 3}, "2", "A-H"),
         [](TVec3 x) { return x + TVec3(0, 0, -2); }},
        {"along the normal of BDE", TransformStep(443, {1, 3, 4}, "3^0.5", "A-H"),
         [](TVec3 x) { return x + TVec3(1, 1, 1); }},
        {"point reflection in A", TransformStep(444, {0}, "-1", "A-H"), [](TVec3 x) { return -x; }},
        {"dilate 2 about G", TransformStep(444, {6}, "2", "A-H"),
         [](TVec3 x) { return TVec3(1, 1, 1) + 2 * (x - TVec3(1, 1, 1)); }},
        {"quarter turn about AE", TransformStep(446, {1, 0, 4}, "90", "A-H"),
         [](TVec3 x) { return TVec3(-x.y, x.x, x.z); }},
        {"turn -90 about AE", TransformStep(446, {1, 0, 4}, "-90", "A-H"),
         [](TVec3 x) { return TVec3(x.y, -x.x, x.z); }},
        // The circumcentre of ABC is (1/2, 1/2, 0); the normal (C - B) x (A - B) is +z.
        {"half turn about the axis of ABC", TransformStep(446, {2, 0, 1, 2}, "180", "A-H"),
         [](TVec3 x) { return TVec3(1 - x.x, 1 - x.y, x.z); }},
        // The circumsphere of A C F H (and of A B D E) is the cube's, centre (1/2, 1/2,
        // 1/2): the axis to the midpoint of AC is -z; the axis to A is -(1, 1, 1), about
        // which a third of a turn permutes the coordinates.
        {"quarter turn about the centre towards the midpoint of AC",
         TransformStep(446, {3, 0, 2, 5, 7}, "90", "A-H"), [](TVec3 x) { return TVec3(x.y, 1 - x.x, x.z); }},
        {"third turn about the diagonal", TransformStep(446, {4, 0, 1, 3, 4}, "120", "A-H"),
         [](TVec3 x) { return TVec3(x.y, x.z, x.x); }},
        {"mirror ABE", TransformStep(447, {0, 1, 4}, "", "A-H"),
         [](TVec3 x) { return TVec3(x.x, -x.y, x.z); }},
        {"mirror BDE", TransformStep(447, {1, 3, 4}, "", "A-H"),
         [](TVec3 x) {
             const Real d = (x.x + x.y + x.z - 1) * 2 / 3;
             return x - TVec3(d, d, d);
         }},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        TransformCube(rig);
        std::vector<TVec3> before(rig.Fig().points3.begin(), rig.Fig().points3.begin() + 8);
        ASSERT_EQ(rig.Command(c.step), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 15);
        for (int i = 0; i < 8; ++i) {
            EXPECT_TRUE(TransformSameVec(m.points3[i], before[static_cast<size_t>(i)], 0)) << i;
            const TVec3 want = c.map(before[static_cast<size_t>(i)]);
            EXPECT_TRUE(TransformSameVec(m.points3[8 + i], want))
                << i << ": " << m.points3[8 + i].x << " " << m.points3[8 + i].y << " " << m.points3[8 + i].z;
            EXPECT_TRUE(m.IsPointDefined(8 + i));
        }
        // Each face has its image through the images of its vertices.
        ASSERT_EQ(m.LastFace(), 11);
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k <= 4; ++k)
                EXPECT_EQ(m.faces[6 + f].vertices[k], m.faces[f].vertices[k] + 8);
    }
}

// Edge lengths and the angles between adjacent faces stay under the isometries and
// scale by |k| under a dilation; the signed volume is multiplied by k^3 (by -1 for a
// mirror).
TEST(SpaceTransforms, IsometriesKeepEdgesAndDihedralAnglesDilationsScaleVolumes) {
    struct TCase {
        TStep step;
        Real scale;
        Real volumeFactor;
    };
    const std::vector<TCase> cases = {
        {TransformStep(445, {1, 3}, "1.7", "A-D"), 1, 1},
        {TransformStep(443, {0, 1, 2}, "-2.5", "A-D"), 1, 1},
        {TransformStep(446, {1, 0, 3}, "37", "A-D"), 1, 1},
        {TransformStep(446, {2, 1, 2, 3}, "-113", "A-D"), 1, 1},
        {TransformStep(446, {3, 0, 1, 2, 3}, "251", "A-D"), 1, 1},
        {TransformStep(446, {4, 3, 2, 1, 0}, "64.5", "A-D"), 1, 1},
        {TransformStep(447, {0, 2, 3}, "", "A-D"), 1, -1},
        {TransformStep(444, {2}, "2", "A-D"), 2, 8},
        {TransformStep(444, {0}, "-3", "A-D"), 3, -27},
        {TransformStep(444, {3}, "0.25", "A-D"), 0.25L, 1 / 64.0L},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.step.type << " " << c.step.FieldText(0));
        kvtest::TSolidRig rig;
        TransformTetrahedron(rig);
        ASSERT_EQ(rig.Command(c.step), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastFace(), 7);
        const long double v0 = kvtest::SolidVolume(m, 0, 3), v1 = kvtest::SolidVolume(m, 4, 7);
        EXPECT_NEAR_XL(v1, c.volumeFactor * v0, 1e-15L);
        for (int f = 0; f < 4; ++f)
            for (int k = 0; k < 3; ++k) {
                const TFaceRec &a = m.faces[f], &b = m.faces[4 + f];
                EXPECT_NEAR_XL(Vec3Distance(m.points3[b.vertices[k]], m.points3[b.vertices[k + 1]]),
                               c.scale * Vec3Distance(m.points3[a.vertices[k]], m.points3[a.vertices[k + 1]]),
                               1e-15L);
            }
        // Every two faces of a tetrahedron meet at an edge.
        for (int f = 0; f < 4; ++f)
            for (int g = f + 1; g < 4; ++g) {
                const TPlaneRec &pf = rig.model.facePlanes[f], &pg = rig.model.facePlanes[g];
                const TPlaneRec &qf = rig.model.facePlanes[4 + f], &qg = rig.model.facePlanes[4 + g];
                const Real before = Vec3Dot({pf.a, pf.b, pf.c}, {pg.a, pg.b, pg.c});
                const Real after = Vec3Dot({qf.a, qf.b, qf.c}, {qg.a, qg.b, qg.c});
                EXPECT_NEAR(after, before, 1e-15L) << f << " " << g;
            }
    }
}

// --- refusals ----------------------------------------------------------------------------------

struct TRefusalCase {
    const char* name;
    TStep step;
    int16_t code;
};

// Against the cube A..H and three more points: I on A, J = (2, 0, 0) on the line AB,
// K = (2, 2, 0) in the plane ABC.
TEST(SpaceTransforms, RefusedStepsAndTheirCodes) {
    const std::vector<TRefusalCase> cases = {
        {"443 undefined plane point", TransformStep(443, {0, 1, 20}, "1", "A-H"), 2},
        {"443 collinear plane", TransformStep(443, {0, 1, 9}, "1", "A-H"), 129},
        {"443 distance not a formula", TransformStep(443, {0, 1, 3}, "1+", "A-H"), 1},
        {"444 undefined centre", TransformStep(444, {-1}, "2", "A-H"), 2},
        {"444 factor 1e-14", TransformStep(444, {0}, "0.00000000000001", "A-H"), 14},
        {"444 factor 0", TransformStep(444, {0}, "0", "A-H"), 14},
        {"445 undefined vector end", TransformStep(445, {0, 30}, "1", "A-H"), 2},
        {"445 no factor", TransformStep(445, {0, 1}, "", "A-H"), CodeEmptyField},
        {"446 an angle-valued angle", TransformStep(446, {1, 0, 4}, "ARCCOS(0)", "A-H"), 1},
        {"446 mode 1 coincident A and B", TransformStep(446, {1, 0, 8}, "30", "A-H"), 127},
        {"446 mode 1 undefined B", TransformStep(446, {1, 0, 40}, "30", "A-H"), 2},
        {"446 mode 2 collinear", TransformStep(446, {2, 0, 1, 9}, "30", "A-H"), 129},
        {"446 mode 2 undefined C", TransformStep(446, {2, 0, 1, -1}, "30", "A-H"), 2},
        {"446 mode 3 coplanar", TransformStep(446, {3, 0, 1, 2, 10}, "30", "A-H"), 143},
        {"446 mode 4 coplanar", TransformStep(446, {4, 0, 1, 2, 3}, "30", "A-H"), 143},
        {"446 mode 3 centre on the midpoint", TransformStep(446, {3, 0, 6, 1, 3}, "30", "A-H"), 127},
        {"446 mode 0", TransformStep(446, {0, 0, 1}, "30", "A-H"), 17},
        {"446 mode 5", TransformStep(446, {5, 0, 1, 2, 4}, "30", "A-H"), 17},
        {"447 collinear mirror", TransformStep(447, {0, 9, 1}, "", "A-H"), 129},
        {"447 undefined mirror point", TransformStep(447, {0, 1, 99}, "", "A-H"), 2},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        TransformCube(rig);
        rig.Point(0, 0, 0);
        rig.Point(2, 0, 0);
        rig.Point(2, 2, 0);
        EXPECT_EQ(rig.Command(c.step), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), 10);
        EXPECT_EQ(rig.Fig().LastFace(), 5);
        EXPECT_TRUE(rig.history.Steps().empty());
    }
}

// A step that fails on a replay keeps the points its first execution made, so that
// later steps keep their indices; a recorded count below what stands frees nothing.
TEST(SpaceTransforms, AReplayedRefusalKeepsTheRecordedPoints) {
    kvtest::TSolidRig rig;
    ASSERT_EQ(rig.Command(kvtest::SolidTexts(TStep(301), "1", "1", "1")), 0);
    ASSERT_EQ(rig.Command(TransformStep(445, {0, 1}, "2", "A-H")), 0);
    rig.Fig().points3[rig.Fig().LastPoint() + 1] = TVec3(5, 5, 5);
    ASSERT_EQ(rig.Command(TStep(121)), 0);
    ASSERT_EQ(rig.Fig().LastPoint(), 16);

    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    TStep& move = rig.history.Steps()[1];
    EXPECT_EQ(move.lastPoint, 15);
    move.SetTexts("1+", "A-H", "");
    replayer.Replay(rig.history.Steps());
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.LastPoint(), 16);
    for (int i = 8; i <= 15; ++i)
        EXPECT_FALSE(m.IsPointDefined(i)) << i;
    EXPECT_TRUE(m.IsPointDefined(16));
    EXPECT_TRUE(TransformSameVec(m.points3[16], TVec3(5, 5, 5), 0));

    // A crafted count below the step's start takes nothing away.
    move.lastPoint = 2;
    replayer.Replay(rig.history.Steps());
    EXPECT_EQ(m.LastPoint(), 8);
    for (int i = 0; i <= 8; ++i)
        EXPECT_TRUE(m.IsPointDefined(i)) << i;
}

// --- the repetition on the previous images -------------------------------------------------------

TEST(SpaceTransforms, TheVariantTransformsThePreviousImages) {
    kvtest::TSolidRig rig;
    TransformCube(rig);
    ASSERT_EQ(rig.Command(TransformStep(445, {0, 1}, "1", "A-H")), 0);
    ASSERT_EQ(rig.Command(TransformStep(445, {0, 1}, "1", "", 1)), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint(), 23);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(TransformSameVec(m.points3[16 + i], m.points3[i] + TVec3(2, 0, 0), 0)) << i;
    EXPECT_EQ(m.LastFace(), 17);
}

// With no image step before it, the variant selects nothing and makes nothing, also
// in a replay after a pass whose later step took the figure's own points as images.
TEST(SpaceTransforms, TheVariantWithoutPreviousImagesMakesNothing) {
    kvtest::TSolidRig rig;
    ASSERT_EQ(rig.Command(kvtest::SolidTexts(TStep(301), "1", "1", "1")), 0);
    ASSERT_EQ(rig.Command(TransformStep(444, {0}, "2", "", 1)), 0);
    EXPECT_EQ(rig.Fig().LastPoint(), 7);
    // Moved by nothing, with reuse: the images are the box's own points.
    ASSERT_EQ(rig.Command(TransformStep(445, {0, 1}, "0", "A-H", 0, true)), 0);
    EXPECT_EQ(rig.Fig().LastPoint(), 7);
    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    for (int pass = 0; pass < 2; ++pass) {
        replayer.Replay(rig.history.Steps());
        EXPECT_EQ(rig.Fig().LastPoint(), 7);
        EXPECT_EQ(rig.Fig().LastFace(), 5);
    }
}

// --- the attached copy -----------------------------------------------------------------------------

// Copy of the objects `objects` with A B C (references 0..2) onto D E F (3..5) and
// the hidden face (reference 6).
TStep AttachStep(std::array<int16_t, 7> refs, bool reuse) {
    TStep s(455, {refs[0], refs[1], refs[2], refs[3], refs[4], refs[5]});
    s.refs[6] = refs[6];
    s.SetTexts("A-H", "", "");
    s.refs[39] = reuse ? -1 : 1;
    return s;
}

// The map that takes the unit cube's A, B, C onto B, C, G: a turn taking x to y, y to
// z and z to x, then one unit along x.
TVec3 OntoRightFace(TVec3 x) {
    return TVec3(x.z + 1, x.x, x.y);
}

// The cube attached to its own right face: with reuse the copy shares the face's four
// points and hides it, and the two cubes bound a 2 x 1 x 1 box.
TEST(SpaceAttach, ACubeOnItsOwnFaceSharesItsPoints) {
    kvtest::TSolidRig rig;
    TransformCube(rig);
    ASSERT_EQ(rig.Command(AttachStep({0, 1, 2, 1, 2, 6, 2}, true)), 0);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.LastPoint(), 11);
    for (int i = 0; i < 8; ++i)
        EXPECT_GE(m.PointNear3D(OntoRightFace(m.points3[i]), 1e-15L), 0) << i;
    EXPECT_FALSE(m.faces[2].shown);
    int shown = 0;
    long double volume = 0;
    for (int f = 0; f <= m.LastFace(); ++f)
        if (m.faces[f].shown) {
            ++shown;
            volume += kvtest::SolidVolume(m, f, f);
        }
    EXPECT_EQ(shown, 10);
    EXPECT_NEAR_XL(volume, 2.0L, 1e-15L);
}

struct TAttachCase {
    const char* name;
    // The target cube: its corner A', its edge and the turn it is given.
    TVec3 origin;
    Real size;
    TVec3 axis;
    Real degrees;
    // The target triangle among its corners, and the map of the source corners.
    std::array<int16_t, 3> target;
    bool ontoRightFace;
};

// Without reuse, the images of the copied cube lie on the target cube's corners: the
// copy of the same cube, of a doubled and of a turned one, by the corresponding face
// or by its right face.
TEST(SpaceAttach, TheCopyFallsOnTheTarget) {
    const std::vector<TAttachCase> cases = {
        {"same cube, shifted", {3, -1, 2}, 1, {0, 0, 1}, 0, {0, 1, 2}, false},
        {"doubled", {5, 0, 0}, 2, {0, 0, 1}, 0, {0, 1, 2}, false},
        {"doubled, onto its right face", {5, 0, 0}, 2, {0, 0, 1}, 0, {1, 2, 6}, true},
        {"turned", {-3, 4, 1}, 1, {1, 2, 2}, 50, {0, 1, 2}, false},
        {"turned and halved, onto its right face", {-3, 4, 1}, 0.5L, {-2, 1, 3}, 200, {1, 2, 6}, true},
        {"turned upside down", {0, 0, 5}, 1, {1, 0, 0}, 180, {0, 1, 2}, false},
    };
    for (const TAttachCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        TransformCube(rig);
        TVec3 axis = c.axis;
        ASSERT_TRUE(Vec3Normalize(axis));
        const Real turn = c.degrees * kv::Pi80 / 180;
        // The target's corners: the unit cube's scaled, turned about its corner, moved.
        std::vector<TVec3> target;
        for (int i = 0; i < 8; ++i) {
            const TVec3 p = c.size * rig.Fig().points3[i];
            target.push_back(c.origin + Vec3RotateAboutAxis(axis, cosl(turn), sinl(turn), p));
        }
        for (const TVec3& p : target)
            rig.Point(p.x, p.y, p.z);
        const auto t = [&](int k) { return static_cast<int16_t>(8 + c.target[static_cast<size_t>(k)]); };
        ASSERT_EQ(rig.Command(AttachStep({0, 1, 2, t(0), t(1), t(2), -1}, false)), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 23);
        for (int i = 0; i < 8; ++i) {
            // Where the corner goes in the target cube's own frame.
            const TVec3 local = c.ontoRightFace ? OntoRightFace(m.points3[i]) : m.points3[i];
            const TVec3 want = c.origin + Vec3RotateAboutAxis(axis, cosl(turn), sinl(turn), c.size * local);
            EXPECT_TRUE(TransformSameVec(m.points3[16 + i], want, 1e-14L)) << i;
        }
        // The copy is a cube of the target's edge, outward like the original.
        EXPECT_NEAR_XL(kvtest::SolidVolume(m, 6, 11), c.size * c.size * c.size, 1e-14L);
    }
}

TEST(SpaceAttach, NotSimilarOrDegenerateTriangles) {
    const std::vector<TRefusalCase> cases = {
        {"another shape", AttachStep({0, 1, 2, 0, 1, 6, -1}, false), 123},
        {"a target edge of no length", AttachStep({0, 1, 2, 4, 4, 5, -1}, false), 123},
        {"a source edge of no length", AttachStep({0, 8, 2, 4, 5, 6, -1}, false), 123},
        {"a target twice as large in one edge only", AttachStep({0, 1, 2, 9, 10, 6, -1}, false), 123},
        {"an undefined target point", AttachStep({0, 1, 2, 4, 5, 30, -1}, false), 2},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        TransformCube(rig);
        rig.Point(0, 0, 0); // I on A
        rig.Point(0, 0, 0); // J = A
        rig.Point(2, 0, 0); // K: JK is twice AB
        EXPECT_EQ(rig.Command(c.step), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), 10);
    }
}

// --- the hinged polygon -------------------------------------------------------------------------

// A regular n-gon of side |AB| whose inner direction from AB is cos(phi) times the
// direction in the plane ABC towards C and sin(phi) times the normal (B - A) x (C - B).
TEST(SpaceHinge, RegularAtZeroNinetyAndHalfATurn) {
    for (int n : {3, 4, 5, 8, 24})
        for (Real phi : {0.0L, 90.0L, 180.0L, 37.5L})
            for (Real side : {1.0L, -1.0L}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " phi " << phi << " side " << side);
                kvtest::TSolidRig rig;
                rig.Point(0, 0, 0);
                rig.Point(1, 0, 0);
                rig.Point(0.3L, 2 * side, 0);
                TStep s(456, {0, 1, 2, static_cast<int16_t>(n)});
                s.SetTexts(std::to_string(static_cast<double>(phi)), "", "");
                ASSERT_EQ(rig.Command(s), 0);
                const TFigureModel& m = rig.Fig();
                ASSERT_EQ(m.LastPoint(), n);
                ASSERT_EQ(m.LastFace(), 0);
                const TFaceRec& f = m.faces[0];
                ASSERT_EQ(f.count, n);
                EXPECT_EQ(f.vertices[0], 0);
                EXPECT_EQ(f.vertices[1], 1);
                EXPECT_TRUE(kvtest::FaceIsRegular(m, 0, 1, 1e-14L));
                TVec3 centre{};
                for (int k = 0; k < n; ++k)
                    centre = centre + m.points3[f.vertices[k]];
                TVec3 inward = (1.0L / n) * centre - TVec3(0.5L, 0, 0);
                ASSERT_TRUE(Vec3Normalize(inward));
                const Real rad = phi * kv::Pi80 / 180;
                EXPECT_TRUE(TransformSameVec(inward, TVec3(0, side * cosl(rad), side * sinl(rad)), 1e-14L))
                    << inward.x << " " << inward.y << " " << inward.z;
            }
}

// The square ABCD with a square standing on AB: the hinge's reference case.
TEST(SpaceHinge, ASquareStandingOnASquare) {
    kvtest::TSolidRig rig;
    for (TVec3 p : {TVec3(0, 0, 0), TVec3(1, 0, 0), TVec3(1, 1, 0), TVec3(0, 1, 0)})
        rig.Point(p.x, p.y, p.z);
    TStep s(456, {0, 1, 2, 4});
    s.SetTexts("90", "", "");
    ASSERT_EQ(rig.Command(s), 0);
    EXPECT_TRUE(TransformSameVec(rig.Fig().points3[4], TVec3(1, 0, 1)));
    EXPECT_TRUE(TransformSameVec(rig.Fig().points3[5], TVec3(0, 0, 1)));
}

// Refusals keep the polygon's points reserved (n - 2), except counts out of bounds,
// which reserve nothing.
TEST(SpaceHinge, RefusalsAndTheirReservations) {
    struct TCase {
        const char* name;
        std::array<int16_t, 4> refs;
        const char* angle;
        int16_t code;
        int reserved;
    };
    const std::vector<TCase> cases = {
        {"collinear A B C", {0, 1, 3, 5}, "90", 129, 3}, {"coincident A and B", {0, 4, 2, 6}, "90", 129, 4},
        {"undefined C", {0, 1, 9, 5}, "90", 2, 3},       {"no angle", {0, 1, 2, 5}, "1+", 1, 3},
        {"two sides", {0, 1, 2, 2}, "90", 17, 0},        {"25 sides", {0, 1, 2, 25}, "90", 17, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidRig rig;
        rig.Point(0, 0, 0);
        rig.Point(1, 0, 0);
        rig.Point(0, 1, 0);
        rig.Point(3, 0, 0);
        rig.Point(0, 0, 0);
        TStep s(456, {c.refs[0], c.refs[1], c.refs[2], c.refs[3]});
        s.SetTexts(c.angle, "", "");
        s.number = 0;
        TExecContext ctx = rig.Context(s, false);
        EXPECT_EQ(rig.table.Execute(456, ctx, nullptr), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), 4 + c.reserved);
        EXPECT_EQ(rig.Fig().LastFace(), -1);
    }
}

TEST(SpaceHinge, NoRoomBeforeAnythingIsWritten) {
    kvtest::TSolidRig rig;
    rig.Point(0, 0, 0);
    rig.Point(1, 0, 0);
    rig.Point(0, 1, 0);
    rig.Fig().ReserveObjects(MaxPoints - 3 - 2, 0, 0, 0, 0);
    ASSERT_EQ(rig.Fig().LastPoint(), MaxPoints - 3);
    TStep s(456, {0, 1, 2, 5});
    s.SetTexts("90", "", "");
    EXPECT_EQ(rig.Command(s), 4);
    EXPECT_EQ(rig.Fig().LastFace(), -1);
}

// --- stored steps -------------------------------------------------------------------------------

TEST(SpaceTransformChecks, StoredStepsOutOfTheirBoundsAreRefused) {
    kvtest::TSolidRig rig;
    const TFigureCapacities caps = rig.Fig().Capacities();
    struct TCase {
        const char* name;
        TStep step;
        bool fits;
    };
    auto with = [](TStep s, int k, int16_t v) {
        s.refs[k] = v;
        return s;
    };
    const std::vector<TCase> cases = {
        {"rotation mode 1", TStep(446, {1, 0, 1}), true},
        {"rotation mode 4", TStep(446, {4, 0, 1, 2, 3}), true},
        {"rotation mode 0", TStep(446, {0, 0, 1}), false},
        {"rotation mode 5", TStep(446, {5, 0, 1, 2, 3}), false},
        {"rotation point past the table", TStep(446, {1, 0, 7878}), false},
        {"hinge of 3 sides", TStep(456, {0, 1, 2, 3}), true},
        {"hinge of 24 sides", TStep(456, {0, 1, 2, 24}), true},
        {"hinge of 2 sides", TStep(456, {0, 1, 2, 2}), false},
        {"hinge of 25 sides", TStep(456, {0, 1, 2, 25}), false},
        {"attach hiding no face", TStep(455, {0, 1, 2, 3, 4, 5}), true},
        {"attach hiding the last face", with(TStep(455, {0, 1, 2, 3, 4, 5}), 6, int16_t(caps.faces - 1)),
         true},
        {"attach hiding a face past the table", with(TStep(455, {0, 1, 2, 3, 4, 5}), 6, int16_t(caps.faces)),
         false},
        {"attach hiding face -2", with(TStep(455, {0, 1, 2, 3, 4, 5}), 6, -2), false},
        {"translation along a normal, point 7877", TStep(443, {0, 1, 7877}), true},
        {"translation along a normal, point 7878", TStep(443, {0, 1, 7878}), false},
        {"dilation about point -2", TStep(444, {-2}), false},
        {"translation by vector point 9000", TStep(445, {0, 9000}), false},
        {"mirror point -5", TStep(447, {0, -5, 1}), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StoredStepFits(c.step, rig.table, SolidStepShapes(), caps), c.fits) << c.name;
    TStep recorded(445, {0, 1});
    recorded.lastPoint = 7877;
    EXPECT_TRUE(StoredStepFits(recorded, rig.table, SolidStepShapes(), caps));
    recorded.lastPoint = 7878;
    EXPECT_FALSE(StoredStepFits(recorded, rig.table, SolidStepShapes(), caps));
}

// --- descriptions ---------------------------------------------------------------------------------

TEST(SpaceTransformDescriptions, ThePatternsOfEachStep) {
    kvtest::TSolidRig rig;
    const std::vector<TStep> steps = {
        kvtest::SolidTexts(TStep(301), "1", "1", "1"),
        TransformStep(445, {0, 1}, "3", "A-H"),
        TransformStep(445, {0, 1}, "3", "", 1),
        TransformStep(443, {0, 1, 3}, "1", "A B"),
        TransformStep(444, {0}, "-1", "A"),
        TransformStep(446, {1, 0, 4}, "30", "A"),
        TransformStep(446, {2, 0, 1, 2}, "30", "A"),
        TransformStep(446, {3, 0, 2, 5, 7}, "30", "A"),
        TransformStep(446, {4, 0, 2, 5, 7}, "30", "", 1),
        TransformStep(447, {0, 1, 4}, "", "A"),
        AttachStep({0, 1, 2, 1, 2, 6, 2}, true),
        kvtest::SolidTexts(TStep(456, {0, 1, 2, 5}), "90"),
    };
    for (const TStep& s : steps)
        ASSERT_EQ(rig.Command(s), 0) << s.type;
    const std::vector<const char*> want = {
        "",
        "A'B'C'D'E'... = transladar  A-H (3)*AB",
        "A\"B\"C\"D\"E\"... = transladar suas imagens (3)*AB",
        "A_0B_0 = transladar  A B 1 distante do plano ABD",
        "I = dilatar  A(-1), centro A",
        "J = rotacionar  A 30 graus; eixo AE",
        "K = rotacionar  A 30 graus; eixo perpendicular à ABC para circuncentro",
        "L = rotacionar  A 30 graus; eixo {circuncentro ACFH)->(ponto médio AC)}",
        "L' = rotacionar suas imagens 30 graus; eixo {circuncentro ACFH)->A}",
        "M = refletir  A em espelho ABE",
        "E_0F_0G_0H_0 = anexar A-H para BCG along ABC",
        "ABNOP|ABC = 90",
    };
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_EQ(TransformDescribe(rig, i), want[i]) << i;
}

} // namespace
