// The sphere's triangle steps against the mpmath reference (tools/ref_sphere.py):
// circumcentre, orthocentre, circumscribed, inscribed and escribed circles; their
// refusals, each leaving exactly the slots of what the step makes; full tables;
// and the same figure after a replay, also when an earlier step fails during a drag.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "kernel/Capacities.h"
#include "kernel/RefTable.h"
#include "kernel/SphereMeasure.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/support/SphereCentresRig.h"

using namespace kv;
using kvtest::LoadRefTable;
using kvtest::TSphereCentresRig;

namespace {

TVec3 TriIn(const kvtest::RefRow& r, size_t i) {
    return {r.in.at(i), r.in.at(i + 1), r.in.at(i + 2)};
}
TVec3 TriOut(const kvtest::RefRow& r, size_t i) {
    return {r.out.at(i), r.out.at(i + 1), r.out.at(i + 2)};
}

::testing::AssertionResult TriNear(TVec3 got, TVec3 want, Real tol = 1e-15L) {
    const Real d = Vec3Distance(got, want);
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << static_cast<double>(got.x) << ", " << static_cast<double>(got.y) << ", "
           << static_cast<double>(got.z) << ") is " << static_cast<double>(d) << " from ("
           << static_cast<double>(want.x) << ", " << static_cast<double>(want.y) << ", "
           << static_cast<double>(want.z) << ")";
}

// The triangle of a reference row with its three side lines AB, BC, CA.
struct TTriFigure {
    int16_t a, b, c, ab, bc, ca;
};
TTriFigure TriBuild(TSphereCentresRig& rig, TVec3 A, TVec3 B, TVec3 C) {
    TTriFigure f;
    f.a = rig.FreePoint(A);
    f.b = rig.FreePoint(B);
    f.c = rig.FreePoint(C);
    f.ab = rig.SegmentStep(f.a, f.b);
    f.bc = rig.SegmentStep(f.b, f.c);
    f.ca = rig.SegmentStep(f.c, f.a);
    return f;
}

TEST(SphereTriangleSteps, CentresAndCirclesAgreeWithTheReference) {
    for (const kvtest::RefRow& r : LoadRefTable("sphere_steps.tsv", "sphtriangle", "sphere")) {
        SCOPED_TRACE(r.name);
        TSphereCentresRig rig;
        const TTriFigure f = TriBuild(rig, TriIn(r, 0), TriIn(r, 3), TriIn(r, 6));
        TFigureModel& m = rig.Fig();
        const TVec3 circ = TriOut(r, 0), orth = TriOut(r, 5), inc = TriOut(r, 8), exc = TriOut(r, 12);
        const Real R = r.out.at(3), rIn = r.out.at(11), rEx = r.out.at(15);
        const int16_t orthCode = static_cast<int16_t>(r.out.at(4));

        ASSERT_EQ(rig.Command(TStep(124, {f.a, f.b, f.c})), 0);
        EXPECT_TRUE(TriNear(m.points3[m.LastPoint()], circ));
        EXPECT_EQ(rig.Describe(), "D = circuncentro(ABC)");

        const int16_t beforeOrth = m.LastPoint();
        ASSERT_EQ(rig.Command(TStep(128, {f.a, f.b, f.c})), orthCode);
        if (orthCode == 0)
            EXPECT_TRUE(TriNear(m.points3[m.LastPoint()], orth));
        else
            EXPECT_EQ(m.LastPoint(), beforeOrth); // the command gave the placeholder back

        ASSERT_EQ(rig.Command(TStep(131, {f.a, f.b, f.c})), 0);
        int16_t k = m.LastCircle();
        EXPECT_TRUE(TriNear(m.points3[m.circles[k].centre], circ));
        EXPECT_NEAR(static_cast<double>(m.circleSizes[k].radius), static_cast<double>(R), 1e-15);
        EXPECT_EQ(m.circles[k].count, 3);
        for (int16_t v : {f.a, f.b, f.c})
            EXPECT_GT(m.circles[k].IndexOf(v), 0);

        // Inscribed and escribed circles: centre, radius, and each touch point on its
        // side's great circle at the radius from the centre.
        struct TTouching {
            int16_t type;
            TVec3 centre;
            Real radius;
        };
        for (const TTouching& t : {TTouching{132, inc, rIn}, TTouching{134, exc, rEx}}) {
            SCOPED_TRACE(t.type);
            ASSERT_EQ(rig.Command(TStep(t.type, {f.a, f.b, f.c, f.ab, f.bc, f.ca})), 0);
            k = m.LastCircle();
            const int16_t centre = m.circles[k].centre;
            EXPECT_EQ(centre, m.LastPoint() - 3);
            EXPECT_TRUE(TriNear(m.points3[centre], t.centre));
            EXPECT_NEAR(static_cast<double>(m.circleSizes[k].radius), static_cast<double>(t.radius), 1e-15);
            const int16_t sides[3][3] = {{f.b, f.c, f.bc}, {f.c, f.a, f.ca}, {f.a, f.b, f.ab}};
            for (int i = 0; i < 3; ++i) {
                const int16_t tp = static_cast<int16_t>(centre + 1 + i);
                TVec3 pole = Vec3Cross(m.points3[sides[i][0]], m.points3[sides[i][1]]);
                ASSERT_TRUE(Vec3Normalize(pole));
                EXPECT_NEAR(static_cast<double>(Vec3Dot(pole, m.points3[tp])), 0, 1e-15) << i;
                EXPECT_NEAR(static_cast<double>(SphDistance(m.points3[centre], m.points3[tp])),
                            static_cast<double>(t.radius), 1e-15)
                    << i;
                EXPECT_GE(m.segments[sides[i][2]].IndexOf(tp), 0) << i;
                EXPECT_GT(m.circles[k].IndexOf(tp), 0) << i;
            }
        }
        // The escribed circle touches AB and CA beyond the triangle: whole great circles.
        for (int16_t s : {f.ab, f.ca})
            EXPECT_TRUE(m.segments[s].extendedFirst && m.segments[s].extendedLast) << s;
        EXPECT_FALSE(m.segments[f.bc].extendedFirst || m.segments[f.bc].extendedLast);
    }
}

TEST(SphereTriangleSteps, CircleFramesComeWithTheCircles) {
    TSphereCentresRig rig;
    const TTriFigure f = TriBuild(rig, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(rig.Command(TStep(131, {f.a, f.b, f.c})), 0);
    const TFigureModel& m = rig.Fig();
    const TSphCircleFrame& fr = m.circleFrames[m.LastCircle()];
    // The octant's circumcircle: plane x + y + z = 1 (centre (1,1,1)/3) through A.
    const Real third = 1.0L / 3;
    EXPECT_TRUE(TriNear(fr.centre, {third, third, third}));
    EXPECT_TRUE(TriNear(fr.radial, TVec3(1, 0, 0) - TVec3(third, third, third)));
}

TEST(SphereTriangleSteps, OrthocentreOfARightAngleIsItsVertex) {
    TSphereCentresRig rig;
    // Right angle at B: A on the meridian through B, C on the equator.
    const TVec3 A(std::cos(0.7L), 0, std::sin(0.7L)), B(1, 0, 0), C(std::cos(1.1L), std::sin(1.1L), 0);
    const int16_t a = rig.Point(A), b = rig.Point(B), c = rig.Point(C);
    ASSERT_EQ(rig.Command(TStep(128, {a, b, c})), 0);
    EXPECT_TRUE(TriNear(rig.Fig().points3[rig.Fig().LastPoint()], B));
}

// Every refusal leaves the slots of what the step makes (a replay keeps them; the
// command gives them back).
TEST(SphereTriangleSteps, RefusalsLeaveTheirPlaceholders) {
    struct TRefusal {
        const char* what;
        int16_t type;
        int variant; // 0 points A, B, C; 1 three on the equator; 2 A twice; 3 C undefined;
                     // 4 side BC not shown; 5 octant (every vertex a pole of its side)
        int16_t code;
        int points, circles;
    };
    const TRefusal cases[] = {
        {"circumcentre of the equator", 124, 1, 129, 1, 0},
        {"circumcircle of the equator", 131, 1, 129, 1, 1},
        {"orthocentre of the equator", 128, 1, 129, 1, 0},
        {"incircle of the equator", 132, 1, 129, 4, 1},
        {"excircle of the equator", 134, 1, 129, 4, 1},
        {"orthocentre of the octant", 128, 5, 6, 1, 0},
        {"circumcentre, a vertex twice", 124, 2, 122, 1, 0},
        {"incircle, a vertex twice", 132, 2, 122, 4, 1},
        {"circumcircle, a vertex undefined", 131, 3, 2, 1, 1},
        {"excircle, a vertex undefined", 134, 3, 2, 4, 1},
        {"incircle, side not shown", 132, 4, 35, 4, 1},
        {"excircle, side not shown", 134, 4, 35, 4, 1},
    };
    for (const TRefusal& t : cases) {
        SCOPED_TRACE(t.what);
        TSphereCentresRig rig;
        TVec3 A(1, 0, 0), B(0, 1, 0), C(0.3L, 0.4L, 0.866L);
        if (t.variant == 1) C = TVec3(-0.6L, -0.8L, 0);
        if (t.variant == 5) C = TVec3(0, 0, 1);
        TTriFigure f = TriBuild(rig, A, B, C);
        TFigureModel& m = rig.Fig();
        if (t.variant == 2) f.c = f.a;
        if (t.variant == 3) m.defined[f.c] = 0;
        if (t.variant == 4) m.segments[f.bc].shown = 0;
        const int lastPoint = m.LastPoint(), lastCircle = m.LastCircle();
        TStep step(t.type, {f.a, f.b, f.c, f.ab, f.bc, f.ca});
        EXPECT_EQ(rig.Replayed(step), t.code);
        EXPECT_EQ(m.LastPoint(), lastPoint + t.points);
        EXPECT_EQ(m.LastCircle(), lastCircle + t.circles);
        for (int p = lastPoint + 1; p <= m.LastPoint(); ++p)
            EXPECT_FALSE(m.IsPointDefined(p)) << p;
        EXPECT_EQ(m.LastSegment(), f.ca);
    }
}

// The sphere has no angle-side-angle placement (its menu offers none): the step is
// inconsistent (6) when run, keeps three undefined vertices and three hidden sides,
// and a stored one is refused before any step runs; the other triangles are taken.
TEST(SphereTriangleSteps, AngleSideAngleIsRefused) {
    TSphereCentresRig rig;
    TFigureModel& m = rig.Fig();
    TStep ala(51, {-1, -1, -1, 0, 0, -1});
    ala.SetTexts("30", "0.5", "60");
    // Slots a placement would have to fill, holding what no vertex of the sphere can.
    for (int i = 0; i < 3; ++i)
        m.points3[i] = TVec3(9, 9, 9);
    TStep replayed = ala;
    EXPECT_EQ(rig.Replayed(replayed), 6);
    ASSERT_EQ(m.LastPoint(), 2);
    ASSERT_EQ(m.LastSegment(), 2);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_FALSE(m.IsPointDefined(i)) << i;
        EXPECT_FALSE(m.segments[i].shown) << i;
    }
    // As a command it makes nothing.
    TSphereCentresRig fresh;
    EXPECT_EQ(fresh.Command(ala), 6);
    EXPECT_EQ(fresh.history.Count(), 0);
    EXPECT_EQ(fresh.Fig().LastPoint(), -1);

    const TFigureCapacities caps = TFigureCapacities::Spherical();
    EXPECT_FALSE(StoredStepFits(ala, rig.table, SphereStepShapes(), caps));
    TStep sas(52, {-1, -1, -1, 0, 0, -1});
    sas.SetTexts("1", "60", "1");
    EXPECT_TRUE(StoredStepFits(sas, rig.table, SphereStepShapes(), caps));
    TStep aaa(50, {-1, -1, -1, 0, 0, -1});
    aaa.SetTexts("80", "80", "80");
    EXPECT_TRUE(StoredStepFits(aaa, rig.table, SphereStepShapes(), caps));
}

// A full point or circle table refuses with 4 before computing, and never writes
// past the tables.
TEST(SphereTriangleSteps, FullTablesGiveFour) {
    struct TFull {
        int16_t type;
        int points;  // what the step makes: one slot fewer is left
        int circles; // 0: the points run short; else the circle table is full
    };
    for (const TFull& t : {TFull{124, 1, 0}, TFull{128, 1, 0}, TFull{131, 1, 0}, TFull{131, 1, 1},
                           TFull{132, 4, 0}, TFull{132, 4, 1}, TFull{134, 4, 0}, TFull{134, 4, 1}}) {
        SCOPED_TRACE(t.type);
        TSphereCentresRig rig;
        const TTriFigure f = TriBuild(rig, {1, 0, 0}, {0, 1, 0}, {0.3L, 0.4L, 0.866L});
        TFigureModel& m = rig.Fig();
        if (t.circles) {
            rig.Place([&f](TFigureModel& to) {
                while (to.LastCircle() < to.CircleCap())
                    to.AddCircle(f.a, f.b, 360);
            });
        } else {
            rig.Place([&t](TFigureModel& to) {
                while (to.LastPoint() < MaxPoints - t.points)
                    to.AddPoint3D(0, 0, 1, -1, -1);
            });
        }
        const int lastPoint = m.LastPoint(), lastCircle = m.LastCircle();
        TStep step(t.type, {f.a, f.b, f.c, f.ab, f.bc, f.ca});
        EXPECT_EQ(rig.Command(step), 4);
        EXPECT_EQ(m.LastPoint(), lastPoint);
        EXPECT_EQ(m.LastCircle(), lastCircle);
        // A replay claims what fits and writes nothing past the tables.
        EXPECT_EQ(rig.Replayed(step), 4);
        EXPECT_LE(m.LastPoint(), MaxPoints - 1);
        EXPECT_LE(m.LastCircle(), m.CircleCap());
    }
}

// Relabelled vertices show in the next listing: text 1 is rewritten at every run.
TEST(SphereTriangleSteps, ListingShowsTheTouchPointsAndCurrentLabels) {
    TSphereCentresRig rig;
    const TTriFigure f = TriBuild(rig, {1, 0, 0}, {0, 1, 0}, {0.3L, 0.4L, 0.866L});
    ASSERT_EQ(rig.Command(TStep(132, {f.a, f.b, f.c, f.ab, f.bc, f.ca})), 0);
    EXPECT_EQ(rig.Describe(), "D = incentro(ABC); tangência E, F, G");
    ASSERT_TRUE(rig.Fig().RelabelPoint(f.b, 25)); // Z
    // B is free again: the new centre takes it.
    TStep step = rig.history.Steps().back();
    EXPECT_EQ(rig.DescribeOnFigure(step), "B = incentro(AZC); tangência H, I, J");
}

// Commands as the menus make them; a replay gives the same tables bit for bit, and
// when the circumcentre fails during a drag (C dragged onto the great circle AB)
// the later circles keep their point and circle numbers.
TEST(SphereTriangleSteps, ReplayKeepsTablesAndNumbers) {
    TSphereCentresRig rig;
    const TTriFigure f = TriBuild(rig, {1, 0, 0}, {0, 1, 0}, {0.3L, 0.4L, 0.866L});
    const int16_t a = f.a, b = f.b, c = f.c, ab = f.ab, bc = f.bc, ca = f.ca;
    for (int16_t type : {124, 128, 131})
        ASSERT_EQ(rig.Command(TStep(type, {a, b, c})), 0) << type;
    for (int16_t type : {132, 134})
        ASSERT_EQ(rig.Command(TStep(type, {a, b, c, ab, bc, ca})), 0) << type;
    TFigureModel& m = rig.Fig();
    const int lastPoint = m.LastPoint(), lastCircle = m.LastCircle();
    std::vector<TVec3> points(m.points3.begin(), m.points3.begin() + lastPoint + 1);
    std::vector<Real> radii;
    for (int k = 0; k <= lastCircle; ++k)
        radii.push_back(m.circleSizes[k].radius);
    rig.Replay();
    ASSERT_EQ(m.LastPoint(), lastPoint);
    ASSERT_EQ(m.LastCircle(), lastCircle);
    for (int p = 0; p <= lastPoint; ++p)
        EXPECT_TRUE(m.points3[p].x == points[p].x && m.points3[p].y == points[p].y &&
                    m.points3[p].z == points[p].z)
            << p;
    for (int k = 0; k <= lastCircle; ++k)
        EXPECT_EQ(m.circleSizes[k].radius, radii[k]) << k;

    // The drag: C onto the pole of AB, where the orthocentre is undefined.
    const int16_t orthocentre = static_cast<int16_t>(c + 2), incentre = m.circles[lastCircle - 1].centre;
    m.points3[c] = TVec3(0, 0, 1);
    rig.Replay();
    EXPECT_EQ(m.LastPoint(), lastPoint);
    EXPECT_EQ(m.LastCircle(), lastCircle);
    EXPECT_FALSE(m.IsPointDefined(orthocentre));
    EXPECT_TRUE(m.IsPointDefined(incentre));
    EXPECT_EQ(m.circles[lastCircle - 1].centre, incentre);
    EXPECT_EQ(m.circles[lastCircle].centre, incentre + 4);
    EXPECT_TRUE(TriNear(m.points3[incentre], TVec3(1, 1, 1) * (1 / std::sqrt(3.0L))));
}

} // namespace
