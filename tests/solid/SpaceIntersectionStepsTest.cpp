// The intersection steps of space against the mpmath reference: a line with a plane,
// a segment with a sphere (which labels the crossings take), two spheres, a sphere
// with a cylinder, a segment with a disc, a ray with the side of a cylinder, frustum
// or cone, a sphere with the plane of a disc; the points every failure reserves, full
// tables, and the rewrite of the older step forms.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "kernel/RefTable.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Frames.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::At;
using kvtest::ExpectNear3;
using kvtest::LoadRefTable;
using kvtest::RunSurfaceStep;
using kvtest::TSolidRig;

namespace {

int16_t CrossPoint(TSolidRig& rig, TVec3 p) {
    return rig.Point(p.x, p.y, p.z);
}

// Points from every third table value from index 0.
template <size_t N>
void CrossRefPoints(TSolidRig& rig, const std::vector<long double>& values, int16_t (&p)[N]) {
    for (size_t k = 0; k < N; ++k)
        p[k] = kvtest::SurfaceRefPoint(rig, values, 3 * k);
}

// A sphere object about centre c through p (kind 3, second parameter `part`).
int16_t CrossSphere(TSolidRig& rig, int16_t c, int16_t p, Real part = -1) {
    const Real r = Vec3Distance(rig.Fig().points3[c], rig.Fig().points3[p]);
    return AddFramedSurface(rig.Fig(), TSurfaceRec(KindSphere, c, p, -1, -1, r, part, 2 * r, 0));
}

// A disc about centre c with axis point n and rim point e.
int16_t CrossDisc(TSolidRig& rig, int16_t c, int16_t n, int16_t e) {
    const Real r = Vec3Distance(rig.Fig().points3[c], rig.Fig().points3[e]);
    return AddFramedSurface(rig.Fig(), TSurfaceRec(KindDisc, c, n, e, -1, r, 1, 0, 0));
}

TEST(SpaceIntersectionSteps, LinesAndPlanesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "lineplane", "solid")) {
        TSolidRig rig;
        int16_t p[5];
        CrossRefPoints(rig, r.in, p);
        TStep s(373, {p[0], p[1], p[2], p[3], p[4]});
        s.SetTexts("AB", "CDE", "");
        std::string text;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), static_cast<int16_t>(r.out.at(0)));
        ASSERT_EQ(rig.Fig().LastPoint(), 5);
        // The plane through C, D, E is the current plane in either case.
        const TPlaneRec& plane = rig.model.currentPlane;
        for (int k = 2; k < 5; ++k)
            EXPECT_NEAR(static_cast<double>(PlaneValue(plane, rig.Fig().points3[p[k]])), 0, 1e-17);
        if (r.out.at(0) != 0) {
            EXPECT_EQ(rig.Fig().defined[5], 0);
            continue;
        }
        ExpectNear3(rig.Fig().points3[5], At(r.out, 1), 1e-17L);
        EXPECT_EQ(text, "F = reta AB interceptar plano CDE");
    }
}

TEST(SpaceIntersectionSteps, SegmentsAndSpheresTakeTheirLabelsByPosition) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "linesphere", "solid")) {
        TSolidRig rig;
        int16_t p[4];
        CrossRefPoints(rig, r.in, p);
        TStep s(374, {p[0], p[1], p[2], p[3], -1, -1});
        s.SetTexts("AB", "esfera CD", "");
        std::string text;
        const int position = static_cast<int>(r.out.at(0));
        SCOPED_TRACE(r.name);
        const int16_t code = RunSurfaceStep(rig, s, &text);
        ASSERT_EQ(code, position == 30 ? 30 : 0);
        const TFigureModel& m = rig.Fig();
        // Two labels whatever happens.
        ASSERT_EQ(m.LastPoint(), 5);
        const bool tangent = position == 1 || position == 2 || position == 33;
        const bool first = tangent || position == 5 || position == 6;
        const bool second = position == 4 || position == 6;
        EXPECT_EQ(m.defined[4] != 0, code == 0 && first);
        EXPECT_EQ(m.defined[5] != 0, code == 0 && second);
        if (m.defined[4]) ExpectNear3(m.points3[4], At(r.out, 1), 1e-17L);
        if (m.defined[5]) ExpectNear3(m.points3[5], At(r.out, 4), 1e-17L);
        if (code) continue;
        EXPECT_EQ(text, tangent ? "E = reta AB interceptar esfera esfera CD"
                                : "F e E = reta AB interceptar esfera esfera CD");
    }
}

TEST(SpaceIntersectionSteps, TwoSpheresAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "spheres", "solid")) {
        TSolidRig rig;
        int16_t p[4];
        CrossRefPoints(rig, r.in, p);
        TStep s(375, {p[0], p[1], p[2], p[3]});
        s.SetTexts("AB", "CD", "");
        std::string text;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), static_cast<int16_t>(r.out.at(0)));
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 5);
        if (r.out.at(0) != 0) {
            EXPECT_EQ(kvtest::UndefinedSurfacePoints(m), 2);
            EXPECT_EQ(m.LastSurface(), -1);
            continue;
        }
        const TVec3 A = m.points3[p[0]], C = m.points3[p[2]];
        const Real r1 = Vec3Distance(A, m.points3[p[1]]), r2 = Vec3Distance(C, m.points3[p[3]]);
        ExpectNear3(m.points3[4], At(r.out, 1), 1e-17L);
        const Real rho = r.out.at(4);
        EXPECT_NEAR_XL(m.surfaces[0].params[0], rho, 1e-17L);
        // The rim point on both spheres, at rho from the centre M.
        EXPECT_NEAR_XL(Vec3Distance(m.points3[5], A), r1, 1e-17L);
        EXPECT_NEAR_XL(Vec3Distance(m.points3[5], C), r2, 1e-17L);
        EXPECT_NEAR_XL(Vec3Distance(m.points3[5], m.points3[4]), rho, 1e-17L);
        // The disc's axis point: A, unless the circle's plane passes through A.
        EXPECT_EQ(m.surfaces[0].points[1], rho < r1 ? p[0] : p[2]);
        EXPECT_EQ(text, "EF = (esfera AB) interceptar (esfera CD)");
    }
}

TEST(SpaceIntersectionSteps, TouchingSpheresGiveACircleOfRadiusZero) {
    // A rounding residue of either sign under the root: several scales.
    for (Real k : {1.0L, 0.1L, 3.7L, 1e5L, 1e-4L}) {
        TSolidRig rig;
        const int16_t a = rig.Point(0, 0, 0), b = rig.Point(k * 0.3L, k * 0.4L, 0);
        const int16_t c = rig.Point(k * 0.6L, k * 0.8L, 0), d = rig.Point(k * 0.9L, k * 1.2L, 0);
        TStep s(375, {a, b, c, d});
        ASSERT_EQ(RunSurfaceStep(rig, s), 0) << k;
        EXPECT_EQ(rig.Fig().surfaces[0].params[0], 0);
        EXPECT_EQ(rig.Fig().points3[5], rig.Fig().points3[4]);
    }
}

TEST(SpaceIntersectionSteps, SphereAndCylinderCurveFromTheFootOnTheAxis) {
    TSolidRig rig;
    const int16_t base = rig.Point(0, 0, 0), top = rig.Point(0, 0, 5);
    const int16_t cyl =
        AddFramedSurface(rig.Fig(), TSurfaceRec(KindCylinder, base, top, -1, -1, 1, 1, 5, 2 * FarAway));
    ASSERT_EQ(cyl, 0);
    const int16_t s = rig.Point(3, 0, 2), q = rig.Point(3, 2, 2);
    TStep step = kvtest::SurfaceRefs(376, {s, q, base, top, -1, -1, KindCylinder});
    step.SetTexts("DE", "(AB;1)", "");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, step, &text), 0);
    const TFigureModel& m = rig.Fig();
    ExpectNear3(m.points3[4], TVec3(0, 0, 2), 1e-18L);
    const TSurfaceRec& curve = m.surfaces[1];
    EXPECT_EQ(curve.kind, KindSphereCylinderCurve);
    EXPECT_EQ(curve.points[0], s);
    EXPECT_EQ(curve.points[1], 4);
    EXPECT_EQ(curve.params[0], 2);
    EXPECT_EQ(curve.params[1], 1);
    EXPECT_EQ(text, "(esfera DE) interceptar (cilindro (AB;1))");
    // The sphere's centre on the axis: the foot is the centre itself.
    const int16_t onAxis = rig.Point(0, 0, 1);
    TStep centred = kvtest::SurfaceRefs(376, {onAxis, q, base, top, -1, -1, KindCylinder});
    ASSERT_EQ(RunSurfaceStep(rig, centred), 0);
    ExpectNear3(m.points3[m.LastPoint()], m.points3[onAxis], 1e-18L);
    // Another kind than the object's finds nothing; coincident axis points give 127.
    TStep wrongKind = kvtest::SurfaceRefs(376, {s, q, base, top, -1, -1, KindCone});
    EXPECT_EQ(RunSurfaceStep(rig, wrongKind), 2);
    const int16_t twin = rig.Point(0, 0, 0);
    TStep flat = kvtest::SurfaceRefs(376, {s, q, base, twin, -1, -1, KindCylinder});
    EXPECT_EQ(RunSurfaceStep(rig, flat), 127);
}

TEST(SpaceIntersectionSteps, SegmentsAndDiscsCountTheirEndsAndTheRim) {
    struct TCase {
        const char* what;
        TVec3 a, b;
        bool hit;
        TVec3 x;
    } cases[] = {
        {"through", {0.5L, 0, -1}, {0.5L, 0, 1}, true, {0.5L, 0, 0}},
        {"ending on the disc", {0.25L, 0.25L, 2}, {0.25L, 0.25L, 0}, true, {0.25L, 0.25L, 0}},
        {"on the rim", {2, 0, -1}, {2, 0, 1}, true, {2, 0, 0}},
        {"outside the rim", {2.5L, 0, -1}, {2.5L, 0, 1}, false, {}},
        {"short of the plane", {0, 0, 2}, {0, 0, 1}, false, {}},
        {"in the plane", {-1, 0, 0}, {1, 0, 0}, false, {}},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        const int16_t o = rig.Point(0, 0, 0), n = rig.Point(0, 0, 1), e = rig.Point(2, 0, 0);
        CrossDisc(rig, o, n, e);
        const int16_t a = CrossPoint(rig, c.a), b = CrossPoint(rig, c.b);
        TStep s(377, {a, b, o, n, e, KindDisc});
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunSurfaceStep(rig, s), c.hit ? 0 : 2);
        ASSERT_EQ(rig.Fig().LastPoint(), 5);
        EXPECT_EQ(rig.Fig().defined[5] != 0, c.hit);
        if (c.hit) ExpectNear3(rig.Fig().points3[5], c.x, 1e-18L);
    }
}

TEST(SpaceIntersectionSteps, RaysAndSidesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "cone", "solid")) {
        TSolidRig rig;
        const TVec3 C = At(r.in, 0), P1 = At(r.in, 3);
        const Real R = r.in.at(6), H = r.in.at(7), h0 = r.in.at(8);
        const int16_t c = CrossPoint(rig, C), p1 = CrossPoint(rig, P1);
        const int16_t kind = h0 == 0 ? KindCylinder : KindCone;
        AddFramedSurface(rig.Fig(), TSurfaceRec(kind, c, p1, -1, -1, R, 0, H, h0 == 0 ? 2 * FarAway : h0));
        const int16_t a = CrossPoint(rig, At(r.in, 9)), b = CrossPoint(rig, At(r.in, 12));
        TStep s = kvtest::SurfaceRefs(378, {a, b, c, p1, -1, -1, kind});
        s.SetTexts("AB", "", "");
        std::string text;
        SCOPED_TRACE(r.name);
        const int hits = static_cast<int>(r.out.at(0));
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), hits > 0 ? 0 : 2);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 5);
        // Each crossing the reference finds is one of the two new points.
        std::vector<TVec3> made;
        for (int k = 4; k <= 5; ++k)
            if (m.defined[k]) made.push_back(m.points3[k]);
        ASSERT_EQ(static_cast<int>(made.size()), hits);
        for (int k = 0; k < hits; ++k) {
            const TVec3 want = At(r.out, 2 + 5 * k);
            const bool found = Vec3Distance(made[0], want) < 1e-14L ||
                               (made.size() > 1 && Vec3Distance(made[1], want) < 1e-14L);
            EXPECT_TRUE(found) << k;
        }
        if (hits > 0) {
            EXPECT_NE(text.find(kind == KindCylinder ? "interceptar (cilindro (eixo = AB"
                                                     : "interceptar (cone (eixo = AB"),
                      std::string::npos)
                << text;
        }
    }
}

TEST(SpaceIntersectionSteps, SpheresAndDiscPlanesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "spheredisc", "solid")) {
        TSolidRig rig;
        const TVec3 S = At(r.in, 0), D = At(r.in, 4), n = At(r.in, 7);
        const Real radius = r.in.at(3), R = r.in.at(10);
        const int16_t s = CrossPoint(rig, S), q = CrossPoint(rig, S + TVec3(0, 0, radius));
        CrossSphere(rig, s, q);
        TVec3 e1, e2;
        Vec3OrthoBasis(n, e1, e2, false);
        Vec3SetLength(e1, R);
        const int16_t d = CrossPoint(rig, D), axis = CrossPoint(rig, D + n), rim = CrossPoint(rig, D + e1);
        CrossDisc(rig, d, axis, rim);
        TStep step(388, {s, q, d, axis, rim, KindDisc});
        step.SetTexts("AB", "CDE", "");
        std::string text;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, step, &text), static_cast<int16_t>(r.out.at(0)));
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 7);
        if (r.out.at(0) != 0) {
            EXPECT_EQ(kvtest::UndefinedSurfacePoints(m), 3);
            continue;
        }
        const TVec3 C = m.points3[5], Q = m.points3[7];
        ExpectNear3(C, At(r.out, 1), 1e-17L);
        const TSurfaceRec& circle = m.surfaces[2];
        const Real rho = r.out.at(4);
        EXPECT_NEAR_XL(circle.params[0], rho, 1e-17L);
        EXPECT_NEAR_XL(circle.params[1], r.out.at(5), 1e-16L);
        EXPECT_EQ(circle.points[3], axis);
        // Q on the sphere, in the disc's plane, and for an arc on the disc's rim;
        // for a circle around the whole disc, on the side of the disc's centre.
        EXPECT_NEAR_XL(Vec3Distance(Q, S), radius, 1e-17L);
        EXPECT_NEAR(static_cast<double>(Vec3Dot(Q - D, kvtest::Unit(n))), 0, 1e-17);
        if (r.out.at(5) > 0 && r.out.at(5) < 1) {
            EXPECT_NEAR_XL(Vec3Distance(Q, D), R, 1e-16L);
        }
        const Real offAxis = Vec3Distance(D, C);
        if (r.out.at(5) == 0 && offAxis > 0) {
            EXPECT_NEAR_XL(Vec3Distance(Q, D), rho - offAxis, 1e-16L);
        }
        EXPECT_EQ(text, "(esfera AB) interceptar (disco CDE) = FGH");
    }
}

TEST(SpaceIntersectionSteps, ASphereCentredOnTheDiscsAxisTakesTheDiscsFirstDirection) {
    TSolidRig rig;
    const int16_t s = rig.Point(0, 0, 1), q = rig.Point(0, 0, 3);
    CrossSphere(rig, s, q);
    const int16_t d = rig.Point(0, 0, 0), axis = rig.Point(0, 0, 1), rim = rig.Point(0, 5, 0);
    CrossDisc(rig, d, axis, rim);
    TStep step(388, {s, q, d, axis, rim, KindDisc});
    ASSERT_EQ(RunSurfaceStep(rig, step), 0);
    const TFigureModel& m = rig.Fig();
    // rho = sqrt(3), along F1 = rim - centre.
    ExpectNear3(m.points3[7], TVec3(0, sqrtl(3), 0), 1e-18L);
    EXPECT_EQ(m.surfaces[2].params[1], 1);
}

// Each intersection reserves its points when it fails; a full point table is refused
// before anything is written, with the reservation of what fits.
TEST(SpaceIntersectionSteps, FailuresAndFullTablesKeepTheLabels) {
    struct TCase {
        const char* what;
        TStep step;
        int16_t code;
        int reserved;
    };
    // 0..3 in z = 0, 4 undefined (its stored position passes the two spheres' tests);
    // a sphere about 0 through 1 (object 0).
    const std::vector<TCase> cases = {
        {"line and plane, collinear plane", TStep(373, {0, 2, 0, 1, 0}), 129, 1},
        {"line in the plane", TStep(373, {0, 2, 0, 1, 3}), 138, 1},
        {"line and sphere, undefined point", TStep(374, {0, 4, 0, 1}), 2, 2},
        {"line misses the sphere", TStep(374, {2, 3, 0, 1}), 30, 2},
        {"concentric spheres", TStep(375, {0, 1, 0, 2}), 6, 2},
        {"spheres, undefined point", TStep(375, {0, 1, 4, 2}), 2, 2},
        {"spheres apart, one undefined", TStep(375, {0, 1, 4, 4}), 6, 2},
        {"sphere and cylinder, no such cylinder", kvtest::SurfaceRefs(376, {0, 1, 0, 2, -1, -1, 0}), 2, 1},
        {"line and disc, no such disc", TStep(377, {0, 2, 0, 1, 2, 6}), 2, 1},
        {"line and cone, no such cone", kvtest::SurfaceRefs(378, {0, 2, 0, 1, -1, -1, 2}), 2, 2},
        {"sphere and disc, no such disc", TStep(388, {0, 1, 0, 1, 2, 6}), 2, 3},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        rig.Point(0, 0, 0), rig.Point(1, 0, 0), rig.Point(2, 2, 0), rig.Point(0, 2, 0);
        rig.Fig().ReserveObjects(1, 0, 0, 0, 0);
        rig.Fig().points3[4] = TVec3(1.5L, 0, 0);
        CrossSphere(rig, 0, 1);
        TStep s = c.step;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunSurfaceStep(rig, s), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), 4 + c.reserved);
        EXPECT_EQ(kvtest::UndefinedSurfacePoints(rig.Fig()), 1 + c.reserved);
        EXPECT_EQ(rig.Fig().LastSurface(), 0);
        EXPECT_EQ(SurfaceStepCounts(s).points, c.reserved);
    }
    // Two spheres meeting in a circle, with room for one more point only: refused
    // before the disc is made, the one slot claimed.
    TSolidRig full;
    full.Point(0, 0, 0), full.Point(0, 0, 2), full.Point(3, 0, 0), full.Point(3, 2, 0);
    full.Fig().ReserveObjects(MaxPoints - 5, 0, 0, 0, 0);
    TStep s(375, {0, 1, 2, 3});
    EXPECT_EQ(RunSurfaceStep(full, s), 4);
    EXPECT_EQ(full.Fig().LastPoint(), MaxPoints - 1);
    EXPECT_EQ(full.Fig().defined[MaxPoints - 1], 0);
    EXPECT_EQ(full.Fig().LastSurface(), -1);
}

// Steps of a format-13 document name curved objects by their index; the first replay
// rewrites them into the current form, and later replays read that form.
TEST(SpaceIntersectionSteps, OlderStepsAreRewrittenOnceIntoTheCurrentForm) {
    TSolidRig rig;
    kvtest::AddSurfacePointRow(rig);
    TFigureModel& m = rig.Fig();
    auto point = [&rig](Real x, Real y, Real z) { return kvtest::AppendSurfacePoint(rig, x, y, z); };
    const int16_t A = point(0, 0, 0), B = point(0, 0, 2), C = point(3, 0, 0), D = point(3, 2, 0);
    const int16_t E = point(0, 0, -5), F = point(0, 0, 5), G = point(0, 0, 1), H = point(0, 0, 2);
    const int16_t J = point(-3, 0, 0), K = point(3, 0, 0.5L);
    // Objects 0 and 1 two spheres, 2 a cylinder (3 and 4 its end discs), 5 a disc.
    TStep cylinder(351, {KindCylinder, E, F, 2});
    cylinder.SetTexts("1", "", "");
    TStep disc(360, {G, H, 1});
    disc.SetTexts("4", "", "");
    for (const TStep& s : {TStep(361, {A, B, 0}), TStep(361, {C, D, 0}), cylinder, disc})
        ASSERT_EQ(kvtest::AppendSurfaceStep(rig, s), 0);
    ASSERT_EQ(m.LastSurface(), 5);
    const int16_t rim = m.surfaces[5].points[2];
    const int first = rig.history.Count();
    struct TCase {
        TStep stored;
        TStep current;
    } cases[] = {
        {TStep(374, {J, K, 0}), TStep(374, {J, K, A, B})},
        {TStep(375, {0, 1}), TStep(375, {A, B, C, D})},
        {kvtest::SurfaceRefs(376, {1, 2}), kvtest::SurfaceRefs(376, {C, D, E, F, -1, -1, KindCylinder})},
        {TStep(377, {J, G, 5}), TStep(377, {J, G, G, H, rim, KindDisc})},
        {kvtest::SurfaceRefs(378, {J, K, 2}), kvtest::SurfaceRefs(378, {J, K, E, F, -1, -1, KindCylinder})},
        {TStep(388, {0, 5}), TStep(388, {A, B, G, H, rim, KindDisc})},
        {TStep(379, {1}), TStep(379, {KindSphere, C, D, -1, -1})},
    };
    for (const TCase& c : cases)
        rig.history.AppendRead(c.stored);
    // The reader leaves the file's version for the first replay.
    m.readingVersion = 13;
    const int steps = rig.history.Count();
    ASSERT_EQ(kvtest::ReplaySurfaceHistory(rig), steps);
    EXPECT_EQ(m.readingVersion, CurrentFormatVersion);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const TStep& got = rig.history[first + static_cast<int>(k)];
        const TStep& want = cases[k].current;
        SCOPED_TRACE(want.type);
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(got.refs[j], want.refs[j]) << j;
    }
    // Reals: the spheres' second parameters, the deleted object's four parameters.
    EXPECT_EQ(rig.history[first + 1].reals[0], -1);
    EXPECT_EQ(rig.history[first + 1].reals[1], -1);
    EXPECT_EQ(rig.history[first + 5].reals[0], -1);
    const TStep& deleted = rig.history[first + 6];
    EXPECT_EQ(deleted.reals[0], 2);
    EXPECT_EQ(deleted.reals[1], -1);
    EXPECT_EQ(deleted.reals[2], 4);
    EXPECT_EQ(m.surfaces[1].inUse, 0);
    // Every rewritten step found its objects.
    EXPECT_EQ(kvtest::UndefinedSurfacePoints(m), 0);
    // A second replay reads the rewritten steps as they stand and makes the same figure.
    const kvtest::TSurfaceTables once = kvtest::SurfaceTablesOf(m);
    ASSERT_EQ(kvtest::ReplaySurfaceHistory(rig), steps);
    EXPECT_TRUE(kvtest::SurfaceTablesOf(m) == once);
}

TEST(SpaceIntersectionSteps, OlderStepsNamingNoObjectFail) {
    struct TCase {
        const char* what;
        TStep step;
        int reserved;
    } cases[] = {
        {"index past the table", TStep(374, {0, 1, 7}), 2},
        {"negative index", TStep(375, {-1, 0}), 2},
        {"disc out of use", TStep(377, {0, 1, 1}), 1},
        {"surface out of use", kvtest::SurfaceRefs(378, {0, 1, 1}), 2},
        {"disc not shown", TStep(388, {0, 1}), 3},
        {"deleting past the table", TStep(379, {9}), 0},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        TFigureModel& m = rig.Fig();
        rig.Point(0, 0, 0), rig.Point(0, 0, 1), rig.Point(1, 0, 0);
        CrossSphere(rig, 0, 1);
        CrossDisc(rig, 0, 1, 2);
        m.surfaces[1].inUse = 0;
        m.surfaces[1].shown = 0;
        m.readingVersion = 13;
        TStep s = c.step;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunSurfaceStep(rig, s), 2);
        EXPECT_EQ(m.LastPoint(), 2 + c.reserved);
    }
}

} // namespace
