// The steps of curved solids and spheres against the mpmath reference and their
// closed forms: cylinders, frustums and cones on an axis and as unit solids, spheres
// in a cone, Dandelin spheres, circles and points on a sphere, discs, spheres by
// centre, through four points, inside a tetrahedron, the hemisphere and the spherical
// segment, stacks of touching spheres; and what each failure reserves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "solid/exec/SurfaceSteps.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::At;
using kvtest::ExpectNear3;
using kvtest::LoadRefTable;
using kvtest::RunSurfaceStep;
using kvtest::SurfaceNumberText;
using kvtest::SurfaceRefPoint;
using kvtest::TSolidRig;

namespace {

TEST(CurvedSolidSteps, UnitCylinderSitsOnTheOriginOfAnEmptyFigure) {
    TSolidRig rig;
    // The two -1 arguments stand where the axis points would go, so the step makes both axis ends
    // itself. The last argument, 4, is the number of points it makes: base centre, top centre and
    // a rim point for each of the two discs.
    TStep s(351, {0, -1, -1, 4});
    s.SetTexts("1", "2", "");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint(), 3);
    // Points are compared without a tolerance because radius 1 and height 2 from the origin give
    // whole coordinates. The order is fixed too: axis ends at 0 and 1, rim points at 2 and 3.
    EXPECT_EQ(m.points3[0], TVec3(0, 0, 0));
    EXPECT_EQ(m.points3[1], TVec3(0, 0, 2));
    EXPECT_EQ(m.points3[2], TVec3(1, 0, 0));
    EXPECT_EQ(m.points3[3], TVec3(1, 0, 2));
    ASSERT_EQ(m.LastSurface(), 2);
    EXPECT_EQ(m.surfaces[0].kind, KindCylinder);
    // The sides of a cylinder are parallel and have no apex, so the apex distance in params[3]
    // holds 2 * FarAway instead of a real length.
    EXPECT_EQ(m.surfaces[0].params[3], 2 * FarAway);
    EXPECT_EQ(m.surfaces[1].kind, KindDisc);
    EXPECT_EQ(m.surfaces[2].kind, KindDisc);
    // The unit solid's points share one new group and show their labels.
    EXPECT_GT(m.defs[0].group, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(m.defs[i].group, m.defs[0].group);
    EXPECT_EQ(m.attrs[0].mark, 2);
    EXPECT_EQ(text, "AB = cilindro eixo; raio 1; altura 2");
}

// With a and b given as the axis, the height comes from their distance, here 3, and the height
// text stays empty. Only the base end has a circle, so a single rim point is made (last argument
// 1) and a single disc follows the side.
TEST(CurvedSolidSteps, ConeOnAnAxisMakesOneDiscAndOnePoint) {
    TSolidRig rig;
    const int16_t a = rig.Point(1, 1, 0), b = rig.Point(1, 1, 3);
    TStep s(351, {2, a, b, 1});
    s.SetTexts("2", "", "");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.LastPoint(), 2);
    ASSERT_EQ(m.LastSurface(), 1);
    EXPECT_EQ(m.surfaces[0].kind, KindCone);
    // The apex distance of a cone is its height.
    EXPECT_EQ(m.surfaces[0].params[2], 3);
    EXPECT_EQ(m.surfaces[0].params[3], 3);
    EXPECT_EQ(m.surfaces[1].kind, KindDisc);
    EXPECT_NEAR(static_cast<double>(Vec3Distance(m.points3[2], m.points3[a])), 2, 1e-18);
    EXPECT_EQ(text, "AB = cone eixo; raio 2");
}

// Row layout: in 0-2 and 3-5 are the axis ends, in 6 and 7 the base and top radius; out 0 and 1
// are the height and the apex distance of the side.
TEST(CurvedSolidSteps, FrustumsAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "frustum", "solid")) {
        TSolidRig rig;
        const int16_t a = SurfaceRefPoint(rig, r.in, 0), b = SurfaceRefPoint(rig, r.in, 3);
        const TVec3 A = rig.Fig().points3[a], B = rig.Fig().points3[b];
        TStep s(351, {1, a, b, 2});
        // The three texts are radius, height and top radius. The middle one is empty because the
        // axis AB already fixes the height.
        s.SetTexts(SurfaceNumberText(r.in.at(6)), "", SurfaceNumberText(r.in.at(7)));
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s), 0);
        const TFigureModel& m = rig.Fig();
        const TSurfaceRec& side = m.surfaces[0];
        EXPECT_NEAR_XL(side.params[2], r.out.at(0), 1e-17L);
        EXPECT_NEAR_XL(side.params[3], r.out.at(1), 1e-16L);
        // Each rim point on its end circle: across the axis at the end's radius.
        const TVec3 axis = kvtest::Unit(B - A);
        // k = 0 is the base disc and k = 1 the top disc, matching radii in 6 and in 7. Both checks
        // are needed: the zero dot product puts the rim point in the plane of its end, and the
        // distance puts it on the circle there.
        for (int k = 0; k < 2; ++k) {
            const TSurfaceRec& disc = m.surfaces[1 + k];
            const TVec3 centre = m.points3[disc.points[0]], rim = m.points3[disc.points[2]];
            EXPECT_NEAR(static_cast<double>(Vec3Dot(rim - centre, axis)), 0, 1e-17);
            EXPECT_NEAR_XL(Vec3Distance(rim, centre), r.in.at(6 + k), 1e-17L);
        }
    }
}

TEST(CurvedSolidSteps, UnitSolidsByTheirMeasures) {
    struct TCase {
        const char* what;
        int16_t kind;
        // When 1, the second text is read as the slant length and the height is worked out from
        // it: radius 3 and slant 5 give sqrt(25 - 9) = 4. For a frustum the difference of the
        // radii counts, so radii 4 and 1 with slant 5 also give 4.
        uint8_t slant;
        const char *radius, *height, *top;
        int16_t code;
        // Stored without a sign: the height text -2 gives 2 here, and only topZ shows that the
        // solid points downwards.
        Real h; // the height parameter
        Real baseZ, topZ;
    } cases[] = {
        {"cone by its slant 5", KindCone, 1, "3", "5", "", 0, 4, 0, 4},
        {"cone by a slant shorter than the radius", KindCone, 1, "3", "2", "", 6, 0, 0, 0},
        {"frustum by its slant", KindFrustum, 1, "4", "5", "1", 0, 4, 0, 4},
        {"cylinder downwards", KindCylinder, 0, "1", "-2", "", 0, 2, 0, -2},
        {"no radius", KindCylinder, 0, "0", "2", "", 14, 0, 0, 0},
        {"no height", KindCone, 0, "1", "0", "", 14, 0, 0, 0},
        {"negative top radius", KindFrustum, 0, "1", "2", "-1", 14, 0, 0, 0},
        {"a point for a radius", KindCylinder, 0, "[A]", "2", "", 1, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        // Two axis ends plus one rim point for a cone, or two rim points for a cylinder or
        // frustum.
        const int reserve = c.kind == KindCone ? 3 : 4;
        TStep s(351, {c.kind, -1, -1, static_cast<int16_t>(reserve)});
        s.variant = c.slant;
        s.SetTexts(c.radius, c.height, c.top);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunSurfaceStep(rig, s), c.code);
        const TFigureModel& m = rig.Fig();
        EXPECT_EQ(m.LastPoint(), reserve - 1);
        // A failed step still takes its full number of point slots and leaves them undefined, so
        // points made by later steps keep the same indexes whether or not this one succeeds. No
        // surface is added.
        if (c.code != 0) {
            EXPECT_EQ(kvtest::UndefinedSurfacePoints(m), reserve);
            EXPECT_EQ(m.LastSurface(), -1);
            continue;
        }
        EXPECT_NEAR_XL(m.surfaces[0].params[2], c.h, 1e-18L);
        EXPECT_NEAR_XL(m.points3[0].z, c.baseZ, 1e-18L);
        EXPECT_NEAR_XL(m.points3[1].z, c.topZ, 1e-18L);
        // A replay keeps the first point and finds the same height again.
        kvtest::TSurfaceTables first = kvtest::SurfaceTablesOf(m);
        // m refers to the rig's own figure, so after the reset and the second run it shows the
        // rebuilt tables, while first holds what was taken before the reset.
        rig.Fig().ResetObjectTables();
        ASSERT_EQ(RunSurfaceStep(rig, s, nullptr, false), 0);
        EXPECT_TRUE(kvtest::SurfaceTablesOf(m) == first);
    }
}

// Row layout: in 0-5 are the cone's axis points and in 6 its radius; out 0-3 are the sphere's
// centre and radius, out 4-7 the centre and radius of the circle where it touches the side.
TEST(CurvedSolidSteps, SpheresInConesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "incone", "solid")) {
        TSolidRig rig;
        const int16_t a = SurfaceRefPoint(rig, r.in, 0), b = SurfaceRefPoint(rig, r.in, 3);
        TStep s(352, {a, b});
        s.SetTexts(SurfaceNumberText(r.in.at(6)), "", "");
        std::string description;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s, &description), 0);
        const TFigureModel& m = rig.Fig();
        // Three new points follow the two given ones: the sphere's centre at 2, the touching
        // circle's centre at 3 and a rim point of that circle at 4.
        ASSERT_EQ(m.LastPoint(), 4);
        ExpectNear3(m.points3[2], At(r.out, 0), 1e-17L);
        const TSurfaceRec& sphere = m.surfaces[0];
        EXPECT_EQ(sphere.kind, KindSphere);
        // The sphere takes the given axis point a as its second point instead of making a new one,
        // which is why the step needs only three points.
        EXPECT_EQ(sphere.points[1], a);
        EXPECT_NEAR_XL(sphere.params[0], r.out.at(3), 1e-17L);
        ExpectNear3(m.points3[3], At(r.out, 4), 1e-17L);
        const TSurfaceRec& circle = m.surfaces[1];
        EXPECT_NEAR_XL(circle.params[0], r.out.at(7), 1e-16L);
        // The rim point lies on the touching circle and on the sphere.
        EXPECT_NEAR_XL(Vec3Distance(m.points3[4], m.points3[3]), r.out.at(7), 1e-16L);
        EXPECT_NEAR_XL(Vec3Distance(m.points3[4], m.points3[2]), r.out.at(3), 1e-16L);
        EXPECT_EQ(description, "esferaCA inscrito no cone AB");
    }
}

TEST(CurvedSolidSteps, DandelinSpheresTouchThePlaneAndTheConesSide) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "dandelin", "solid")) {
        TSolidRig rig;
        int16_t p[5];
        // Start columns of the five points: two for the cone's axis, then three for the plane.
        // Column 6 is skipped because it holds the cone's radius; column 16 holds the variant.
        const size_t at[5] = {0, 3, 7, 10, 13};
        for (int k = 0; k < 5; ++k)
            p[k] = SurfaceRefPoint(rig, r.in, at[k]);
        TStep s(353, {p[0], p[1], p[2], p[3], p[4]});
        s.SetTexts(SurfaceNumberText(r.in.at(6)), "", "");
        s.variant = r.in.at(16) != 0;
        std::string description;
        SCOPED_TRACE(r.name);
        const int16_t code = RunSurfaceStep(rig, s, &description);
        // The table includes positions that have no solution, so the expected code is itself a
        // reference column, out 0. The geometry columns are read only when that code is 0.
        ASSERT_EQ(code, static_cast<int16_t>(r.out.at(0)));
        const TFigureModel& m = rig.Fig();
        // Five given points plus four made by the step, counted the same on success and on
        // failure.
        ASSERT_EQ(m.LastPoint(), 8);
        if (code != 0) {
            EXPECT_EQ(kvtest::UndefinedSurfacePoints(m), 4);
            continue;
        }
        ExpectNear3(m.points3[5], At(r.out, 1), 1e-15L);
        EXPECT_NEAR_XL(m.surfaces[0].params[0], r.out.at(4), 1e-15L);
        ExpectNear3(m.points3[6], At(r.out, 5), 1e-15L);
        ExpectNear3(m.points3[7], At(r.out, 8), 1e-15L);
        EXPECT_NEAR_XL(m.surfaces[1].params[0], r.out.at(11), 1e-15L);
        // F and G are points 5 and 6, the sphere's centre and its second point, since labels
        // follow the point indexes from A = 0.
        EXPECT_EQ(description, "esferaFG inscrito no cone AB");
    }
}

TEST(CurvedSolidSteps, LatitudeCirclesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "latitude", "solid")) {
        TSolidRig rig;
        const TVec3 O = At(r.in, 0), N = At(r.in, 3);
        const int16_t o = rig.Point(O.x, O.y, O.z), n = rig.Point(N.x, N.y, N.z);
        TStep s(357, {o, n});
        // The single text is the latitude in degrees, measured from the plane through O across ON
        // towards the pole N.
        s.SetTexts(SurfaceNumberText(r.in.at(6)), "", "");
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s), 0);
        const TFigureModel& m = rig.Fig();
        ExpectNear3(m.points3[2], At(r.out, 0), 1e-17L);
        EXPECT_NEAR_XL(m.surfaces[0].params[0], r.out.at(3), 1e-17L);
        // The circle's centre is a new point away from O in general, so the record keeps the
        // sphere's own centre as its fourth point.
        EXPECT_EQ(m.surfaces[0].points[3], o);
    }
}

// O and N are 2 apart, so the sphere has radius 2. At 90 degrees the circle shrinks to radius 0 at
// N; at 0 degrees it is centred on O with the full radius 2. Each step adds one point and one
// circle, so the pole's centre is point 2 and the equator's is point 3.
TEST(CurvedSolidSteps, LatitudeNinetyIsThePoleAndZeroTheEquator) {
    TSolidRig rig;
    const int16_t o = rig.Point(1, 2, 3), n = rig.Point(1, 2, 5);
    TStep pole(357, {o, n});
    pole.SetTexts("90", "", "");
    TStep equator(357, {o, n});
    equator.SetTexts("0", "", "");
    ASSERT_EQ(RunSurfaceStep(rig, pole), 0);
    ASSERT_EQ(RunSurfaceStep(rig, equator), 0);
    const TFigureModel& m = rig.Fig();
    ExpectNear3(m.points3[2], m.points3[n], 1e-18L);
    EXPECT_NEAR(static_cast<double>(m.surfaces[0].params[0]), 0, 1e-18);
    // The equator's centre is a separate point that must coincide with O exactly, while the pole
    // case above is compared with a tolerance.
    EXPECT_EQ(m.points3[3], m.points3[o]);
    EXPECT_EQ(m.surfaces[1].params[0], 2);
    // Across the axis: the frame's normal runs along ON.
    EXPECT_NEAR(static_cast<double>(Vec3Dot(m.surfaces[1].frame[0], m.points3[n] - m.points3[o])), 0, 1e-18);
}

TEST(CurvedSolidSteps, PointsByLatitudeAndLongitudeAndMeridiansAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "latlong", "solid")) {
        TSolidRig rig;
        int16_t p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = SurfaceRefPoint(rig, r.in, 3 * k);
        const std::string phi = SurfaceNumberText(r.in.at(9)), lambda = SurfaceNumberText(r.in.at(10));
        // The points are the sphere's centre, the point that sets longitude 0, and the pole.
        // Latitude is the first text and longitude the second.
        TStep s(370, {p[0], p[1], p[2]});
        s.SetTexts(phi, lambda, "");
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s), 0);
        ExpectNear3(rig.Fig().points3[3], At(r.out, 0), 1e-17L);
        // The meridian step takes only a longitude and makes its point on the equator, so it can
        // be compared with the same reference columns just when the row's latitude is 0. Other
        // rows end here.
        if (r.in.at(9) != 0) continue;
        // At latitude 0 the meridian's equator point is the same point.
        TStep meridian(358, {p[0], p[1], p[2]});
        meridian.SetTexts(lambda, "", "");
        ASSERT_EQ(RunSurfaceStep(rig, meridian), 0);
        const TFigureModel& m = rig.Fig();
        ExpectNear3(m.points3[4], At(r.out, 0), 1e-17L);
        EXPECT_EQ(m.surfaces[0].kind, KindMeridian);
        EXPECT_EQ(m.surfaces[0].points[2], 4);
        // The radius of the meridian is the distance from the centre to the pole, not to the point
        // that sets longitude 0.
        EXPECT_NEAR_XL(m.surfaces[0].params[0], Vec3Distance(m.points3[p[0]], m.points3[p[2]]), 1e-18L);
    }
}

// The limits themselves are accepted: 180 and -180 both pass and lead to the same point, (-1, 0,
// 0), opposite the zero direction (1, 0, 0). Past them the code is 17, and a text that gives a
// point instead of a number has code 1.
TEST(CurvedSolidSteps, LongitudeBeyondHalfATurnFailsAndKeepsItsPoint) {
    struct TCase {
        const char* longitude;
        int16_t code;
    } cases[] = {{"180", 0}, {"-180", 0}, {"180.5", 17}, {"-181", 17}, {"[A]", 1}};
    for (const TCase& c : cases) {
        TSolidRig rig;
        const int16_t o = rig.Point(0, 0, 0), z = rig.Point(1, 0, 0), n = rig.Point(0, 0, 1);
        TStep s(358, {o, z, n});
        s.SetTexts(c.longitude, "", "");
        SCOPED_TRACE(c.longitude);
        EXPECT_EQ(RunSurfaceStep(rig, s), c.code);
        // The equator point's slot is taken either way.
        EXPECT_EQ(rig.Fig().LastPoint(), 3);
        EXPECT_EQ(rig.Fig().defined[3], c.code == 0 ? 1 : 0);
        if (c.code == 0) ExpectNear3(rig.Fig().points3[3], TVec3(-1, 0, 0), 1e-18L);
    }
}

TEST(CurvedSolidSteps, GreatCircleKindFollowsTheArcChoice) {
    // The choice maps -1 to KindGreatArc, 0 to KindMajorGreatArc and 1 to the value that follows
    // it. This relies on those last two kinds being neighbours, so inserting a kind between them
    // breaks the check.
    for (int16_t choice : {-1, 0, 1}) {
        TSolidRig rig;
        const int16_t o = rig.Point(0, 0, 0), p = rig.Point(1, 0, 0), q = rig.Point(0, 1, 0);
        TStep s(359, {o, p, q, choice});
        std::string text;
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        // The circle uses only the three given points, so none is added.
        EXPECT_EQ(rig.Fig().LastPoint(), 2);
        EXPECT_EQ(rig.Fig().surfaces[0].kind, choice < 0 ? KindGreatArc : choice + KindMajorGreatArc);
        // The source text is UTF-8 and the step writes its description in code page 1252, so
        // accented expectations have to be converted before they are compared.
        EXPECT_EQ(text, Utf8ToCp1252("círculo máximo (BC, centro A)"));
    }
    TSolidRig rig;
    // In an empty figure the indexes 0 to 2 name no points. The step reports code 2, and because
    // it makes no points even on success, the point table stays empty.
    TStep missing(359, {0, 1, 2, -1});
    EXPECT_EQ(RunSurfaceStep(rig, missing), 2);
    EXPECT_EQ(rig.Fig().LastPoint(), -1);
}

TEST(CurvedSolidSteps, DiscsOnAnAxisAndAsUnitDiscs) {
    TSolidRig rig;
    const int16_t c = rig.Point(1, 1, 1), n = rig.Point(1, 1, 4);
    // The last argument is the number of points made: 1 for a rim point when centre and axis point
    // are given, 3 for a unit disc, which also makes its centre and axis point.
    TStep axis(360, {c, n, 1});
    axis.SetTexts("2.5", "", "");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, axis, &text), 0);
    const TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint(), 2);
    EXPECT_NEAR_XL(Vec3Distance(m.points3[2], m.points3[c]), 2.5L, 1e-18L);
    EXPECT_EQ(Vec3Dot(m.points3[2] - m.points3[c], m.points3[n] - m.points3[c]), 0);
    // The radius appears as a computed value with five decimals, 2.50000, not as the typed text
    // 2.5. The sphere by radius below instead repeats its text as typed.
    EXPECT_EQ(text, Utf8ToCp1252("disco (centro = A, raio = 2.50000, perpendicular à AB)"));
    TStep unit(360, {-1, -1, 3});
    unit.SetTexts("1", "", "");
    ASSERT_EQ(RunSurfaceStep(rig, unit), 0);
    ASSERT_EQ(m.LastPoint(), 5);
    // The unit disc is measured from its own centre, point 3, because the figure already holds
    // another disc and the test does not fix where the new one is placed.
    ExpectNear3(m.points3[4] - m.points3[3], TVec3(0, 0, 1), 1e-17L);
    ExpectNear3(m.points3[5] - m.points3[3], TVec3(1, 0, 0), 1e-17L);
    EXPECT_EQ(m.surfaces[1].points[0], 3);
}

// The last argument picks the mode and equals the number of points made: 0 for a given centre and
// surface point, 1 for a centre with a radius text, 2 for a unit sphere that makes both points.
TEST(CurvedSolidSteps, SpheresByCentreInTheirThreeModes) {
    TSolidRig rig;
    const int16_t c = rig.Point(1, 2, 3), p = rig.Point(1, 2, 6);
    TStep given(361, {c, p, 0});
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, given, &text), 0);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.surfaces[0].params[0], 3);
    // For a whole sphere params[2] is the diameter, twice the radius 3. The hemisphere and segment
    // tests below show the same parameter shrinking with the part that is kept.
    EXPECT_EQ(m.surfaces[0].params[2], 6);
    EXPECT_EQ(text, "AB = esfera");
    TStep byRadius(361, {c, -1, 1});
    byRadius.SetTexts("2", "", "");
    ASSERT_EQ(RunSurfaceStep(rig, byRadius, &text), 0);
    // A sphere given by its radius gets a surface point straight above the centre: z = 3 + 2 = 5.
    EXPECT_EQ(m.points3[2], TVec3(1, 2, 5));
    EXPECT_EQ(text, "AC = esfera; raio 2");
    TStep unit(361, {-1, -1, 2});
    unit.SetTexts("0.5", "", "");
    ASSERT_EQ(RunSurfaceStep(rig, unit), 0);
    EXPECT_EQ(m.LastPoint(), 4);
    ExpectNear3(m.points3[4] - m.points3[3], TVec3(0, 0, 0.5L), 1e-17L);
    EXPECT_EQ(m.surfaces[2].params[0], 0.5L);
}

TEST(CurvedSolidSteps, CircumspheresAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "circum", "solid")) {
        TSolidRig rig;
        int16_t p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = SurfaceRefPoint(rig, r.in, 3 * k);
        TStep s(363, {p[0], p[1], p[2], p[3]});
        std::string text;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        const TFigureModel& m = rig.Fig();
        ExpectNear3(m.points3[4], At(r.out, 0), 1e-16L);
        EXPECT_NEAR_XL(m.surfaces[0].params[0], r.out.at(3), 1e-16L);
        // Equal distance to the four vertices defines the circumcentre, so this checks the result
        // against the input points as well as against the table.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR_XL(Vec3Distance(m.points3[4], m.points3[p[k]]), r.out.at(3), 1e-16L);
        EXPECT_EQ(text, "E = circuncentro de ABCD");
    }
}

TEST(CurvedSolidSteps, InspheresAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "insphere", "solid")) {
        TSolidRig rig;
        int16_t p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = SurfaceRefPoint(rig, r.in, 3 * k);
        TStep s(366, {p[0], p[1], p[2], p[3]});
        std::string text;
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        const TFigureModel& m = rig.Fig();
        // Four vertices plus five made points: the incentre at 4 and the touching points of the
        // four faces at 5 to 8. The reference lists those from out 4 on, three columns each.
        ASSERT_EQ(m.LastPoint(), 8);
        ExpectNear3(m.points3[4], At(r.out, 0), 1e-16L);
        EXPECT_NEAR_XL(m.surfaces[0].params[0], r.out.at(3), 1e-16L);
        for (int k = 0; k < 4; ++k)
            ExpectNear3(m.points3[5 + k], At(r.out, 4 + 3 * k), 1e-16L);
        // The text is compared exactly, including the two spaces and the order H, G, F, I, which
        // is not the index order of points 5 to 8.
        EXPECT_EQ(text, Utf8ToCp1252("E = incentro de ABCD; tangência  para HGFI"));
    }
}

TEST(CurvedSolidSteps, SpheresOfFlatTetrahedraAndCoplanarPointsFail) {
    struct TCase {
        int16_t type;
        int16_t code;
        int reserved;
    } cases[] = {{363, 143, 1}, {366, 143, 5}};
    for (const TCase& c : cases) {
        TSolidRig rig;
        // The corners of a unit square in the plane z = 0. Four coplanar points span no volume, so
        // neither a circumsphere nor an insphere exists and both steps give code 143.
        rig.Point(0, 0, 0), rig.Point(1, 0, 0), rig.Point(0, 1, 0), rig.Point(1, 1, 0);
        TStep s(c.type, {0, 1, 2, 3});
        SCOPED_TRACE(c.type);
        EXPECT_EQ(RunSurfaceStep(rig, s), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), 3 + c.reserved);
        EXPECT_EQ(kvtest::UndefinedSurfacePoints(rig.Fig()), c.reserved);
        EXPECT_EQ(rig.Fig().LastSurface(), -1);
    }
}

TEST(CurvedSolidSteps, HemisphereAndSphericalSegments) {
    TSolidRig rig;
    // The step takes no point arguments: centre, pole and rim point are all made by it, and the
    // radius text is its only input.
    TStep hemi(364);
    hemi.SetTexts("2", "", "");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, hemi, &text), 0);
    const TFigureModel& m = rig.Fig();
    EXPECT_EQ(m.points3[1], TVec3(0, 0, 2));
    EXPECT_EQ(m.points3[2], TVec3(2, 0, 0));
    // params[1] and params[2] add up to the radius: 0 + 2 here, and -1 + 2 for the whole sphere of
    // radius 1 written in the full-table test at the end.
    EXPECT_EQ(m.surfaces[0].params[1], 0);
    EXPECT_EQ(m.surfaces[0].params[2], 2);
    EXPECT_EQ(text, Utf8ToCp1252("AC = hemisfério; raio 2"));
    std::string hemiText;
    // DescribeSurface names the object from its record, as AB, while the step's own text above
    // names it AC and adds the radius. Both wordings are checked.
    DescribeSurface(m, 0, hemiText);
    for (const auto& r : LoadRefTable("solid_curved.tsv", "cap", "solid")) {
        TSolidRig cap;
        const TVec3 O = At(r.in, 0), N = At(r.in, 3);
        const int16_t o = cap.Point(O.x, O.y, O.z), n = cap.Point(N.x, N.y, N.z);
        TStep s(365, {o, n});
        // The text is the fraction of the diameter that the segment keeps along the axis ON, not a
        // length.
        s.SetTexts(SurfaceNumberText(r.in.at(6)), "", "");
        SCOPED_TRACE(r.name);
        ASSERT_EQ(RunSurfaceStep(cap, s), 0);
        const TFigureModel& c = cap.Fig();
        ExpectNear3(c.points3[2], At(r.out, 0), 1e-17L);
        EXPECT_NEAR_XL(c.surfaces[1].params[0], r.out.at(3), 1e-16L);
        EXPECT_NEAR_XL(Vec3Distance(c.points3[3], c.points3[2]), r.out.at(3), 1e-16L);
        const Real R = Vec3Distance(O, N), frac = r.in.at(6);
        // With R = 2 and a fraction of 0.25 the segment is 2 * 0.25 * 2 = 1 high.
        EXPECT_NEAR_XL(c.surfaces[0].params[2], 2 * frac * R, 1e-17L);
        // Half a diameter is a hemisphere, described as one.
        if (frac == 0.5L) {
            EXPECT_EQ(c.surfaces[0].params[1], 0);
            std::string segment;
            DescribeSurface(c, 0, segment);
            EXPECT_EQ(segment, Utf8ToCp1252("hemisfério AB"));
        }
    }
    EXPECT_EQ(hemiText, Utf8ToCp1252("hemisfério AB"));
}

// The fraction must lie strictly between 0 and 1: at 0 nothing is left, and at 1 nothing is cut
// off. Both ends give code 14 like the values outside, and a text that is a point gives code 1.
// The two undefined points are the slots for the cutting circle's centre and its rim point.
TEST(CurvedSolidSteps, SphericalSegmentFractionsOutOfRange) {
    for (const char* t : {"1", "0", "-0.2", "1.5", "[A]"}) {
        TSolidRig rig;
        rig.Point(0, 0, 0), rig.Point(0, 0, 1);
        TStep s(365, {0, 1});
        s.SetTexts(t, "", "");
        SCOPED_TRACE(t);
        EXPECT_EQ(RunSurfaceStep(rig, s), t[0] == '[' ? 1 : 14);
        EXPECT_EQ(kvtest::UndefinedSurfacePoints(rig.Fig()), 2);
    }
}

// Closest pair of centres of a stack.
Real StackClosest(const TFigureModel& m, int first, int count) {
    // With a single sphere there are no pairs and this start value is returned, so callers compare
    // the result only when count is above 1.
    Real best = 1e30L;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            best = std::min(best, Vec3Distance(m.points3[first + i], m.points3[first + j]));
    return best;
}

TEST(CurvedSolidSteps, StacksOfTouchingSpheres) {
    for (int16_t type : {367, 368, 369}) {
        for (int16_t n = 1; n <= 4; ++n) {
            // Spheres per stack: layers of k * k for 367, triangular layers for 368, and a full
            // cube for 369. Four layers give 30, 20 and 64 spheres.
            const long long spheres = type == 367   ? n * (n + 1) * (2 * n + 1) / 6
                                      : type == 368 ? n * (n + 1) * (n + 2) / 6
                                                    : n * n * n;
            TSolidRig rig;
            const Real r = 0.75L;
            // The arguments are the number of layers, the number of points and the number of
            // spheres. The point count is double because a sphere needs a centre and a surface
            // point.
            TStep s(type, {n, static_cast<int16_t>(2 * spheres), static_cast<int16_t>(spheres)});
            s.SetTexts("0.75", "", "");
            SCOPED_TRACE(testing::Message() << type << " layers " << n);
            ASSERT_EQ(RunSurfaceStep(rig, s), 0);
            const TFigureModel& m = rig.Fig();
            ASSERT_EQ(m.LastPoint(), 2 * spheres - 1);
            ASSERT_EQ(m.LastSurface(), spheres - 1);
            // Labels hidden, position 0.
            EXPECT_EQ(m.attrs[0].labelShown, 0);
            EXPECT_EQ(m.attrs[0].mark, 0);
            if (spheres > 1) {
                // Centres no closer than 2r = 1.5 mean that no two spheres overlap. This alone
                // would still allow one to hang free, which the loop below rules out.
                EXPECT_NEAR_XL(StackClosest(m, 0, static_cast<int>(spheres)), 2 * r, 1e-17L);
            }
            // Every sphere touches another: its nearest neighbour is 2r away.
            for (int i = 0; i < spheres && spheres > 1; ++i) {
                Real nearest = 1e30L;
                for (int j = 0; j < spheres; ++j)
                    if (j != i) nearest = std::min(nearest, Vec3Distance(m.points3[i], m.points3[j]));
                EXPECT_NEAR_XL(nearest, 2 * r, 1e-17L);
                // The centres fill the first half of the points and the surface points the second
                // half in the same order, so sphere i owns points i and spheres + i, the latter r
                // above the centre.
                ExpectNear3(m.points3[spheres + i] - m.points3[i], TVec3(0, 0, r), 1e-17L);
                EXPECT_EQ(m.surfaces[i].points[0], i);
            }
        }
    }
}

// Two layers make 5 spheres and 10 points, few enough to list as A to J. Three layers make 14
// spheres and 28 points; the labels run past Z to A_0 and B_0, and the list is shortened to its
// first two and last two.
TEST(CurvedSolidSteps, StackDescriptionsListTheirLabels) {
    struct TCase {
        int16_t n;
        const char* text;
    } cases[] = {
        {2, "ABCDEFGHIJ = pirâmide quadrada de esferas; raio 1"},
        {3, "AB...A_0B_0 = pirâmide quadrada de esferas; raio 1"},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        const int16_t spheres = c.n * (c.n + 1) * (2 * c.n + 1) / 6;
        TStep s(367, {c.n, static_cast<int16_t>(2 * spheres), spheres});
        s.SetTexts("1", "", "");
        std::string text;
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        EXPECT_EQ(text, Utf8ToCp1252(c.text));
    }
}

// Each step's failure: its code and exactly its reserve count of undefined points,
// no curved object.
TEST(CurvedSolidSteps, EveryFailureReservesTheStepsPoints) {
    // The text goes in as the first text of the step, and reserved counts only the points that the
    // step itself adds.
    struct TCase {
        const char* what;
        TStep step;
        const char* text;
        int16_t code;
        int reserved;
    };
    // 0, 1 on the z axis, 2 coincides with 0, 3 undefined.
    const std::vector<TCase> cases = {
        {"cylinder, undefined axis point", TStep(351, {0, 0, 3, 2}), "1", 2, 2},
        {"cone, text", TStep(351, {2, 0, 1, 1}), "x+", 1, 1},
        {"sphere in a cone of no height", TStep(352, {0, 2}), "3", 127, 3},
        {"sphere in a cone, radius", TStep(352, {0, 1}), "0", 14, 3},
        {"Dandelin sphere, collinear plane points", TStep(353, {0, 1, 0, 1, 2}), "1", 129, 4},
        {"latitude circle, undefined pole", TStep(357, {0, 3}), "10", 2, 1},
        {"meridian, undefined centre", TStep(358, {3, 0, 1}), "10", 2, 1},
        {"disc on an axis, radius", TStep(360, {0, 1, 1}), "-1", 14, 1},
        {"unit disc, text", TStep(360, {-1, -1, 3}), "(", 1, 3},
        {"sphere by radius, undefined centre", TStep(361, {3, -1, 1}), "1", 2, 1},
        {"unit sphere, radius", TStep(361, {-1, -1, 2}), "0", 14, 2},
        {"hemisphere, radius", TStep(364), "0", 14, 3},
        {"point by latitude, text", TStep(370, {0, 1, 2}), "(", 1, 1},
        {"stack, radius", TStep(369, {2, 16, 8}), "0", 14, 16},
    };
    for (const TCase& c : cases) {
        TSolidRig one;
        // Three defined points, then one slot reserved without a value, which gives the undefined
        // point 3. Points 0 and 2 share a place so that an axis between them has no length and a
        // plane through 0, 1 and 2 is not determined.
        one.Point(0, 0, 0), one.Point(0, 0, 4), one.Point(0, 0, 0);
        one.Fig().ReserveObjects(1, 0, 0, 0, 0);
        TStep s = c.step;
        // The second text is a valid number throughout, so a failure comes from the case's points
        // or its first text and not from a missing height or longitude.
        s.SetTexts(c.text, "10", "");
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunSurfaceStep(one, s), c.code);
        EXPECT_EQ(one.Fig().LastPoint(), 3 + c.reserved);
        // The extra 1 is point 3, which was undefined before the step ran.
        EXPECT_EQ(kvtest::UndefinedSurfacePoints(one.Fig()), 1 + c.reserved);
        EXPECT_EQ(one.Fig().LastSurface(), -1);
        // The count worked out from the step alone must agree with the slots really taken, or
        // indexes would shift after a failure.
        EXPECT_EQ(SurfaceStepCounts(s).points, c.reserved);
    }
}

TEST(CurvedSolidSteps, AFullTableRefusesBeforeWritingAnything) {
    TSolidRig rig;
    rig.Point(0, 0, 0), rig.Point(0, 0, 4);
    // Room for one more point: a sphere in a cone needs three.
    rig.Fig().ReserveObjects(MaxPoints - 3, 0, 0, 0, 0);
    TStep s(352, {0, 1});
    s.SetTexts("3", "", "");
    EXPECT_EQ(RunSurfaceStep(rig, s), 4);
    // Two points and MaxPoints - 3 reserved slots leave the last index at MaxPoints - 2. The step
    // fails with code 4, yet the last index ends one higher: the single free slot is taken, and no
    // sphere or circle is added.
    EXPECT_EQ(rig.Fig().LastPoint(), MaxPoints - 1);
    EXPECT_EQ(rig.Fig().LastSurface(), -1);
    // A full curved-object table: the step's point is reserved, no object written.
    TSolidRig full;
    full.Point(0, 0, 0), full.Point(0, 0, 1);
    // The arguments after the kind are four point indexes and four parameters. The same sphere is
    // added until the table is full, and a result of 0 or more shows that it still fitted.
    for (int i = 0; i < MaxSurfaces; ++i)
        ASSERT_GE(full.Fig().AddSurface(TSurfaceRec(KindSphere, 0, 1, -1, -1, 1, -1, 2, 0)), 0);
    TStep lat(357, {0, 1});
    lat.SetTexts("30", "", "");
    // The code is 4 again although the point table has plenty of room. The latitude circle's
    // centre still gets its slot, point 2, but stays undefined because its circle could not be
    // stored.
    EXPECT_EQ(RunSurfaceStep(full, lat), 4);
    EXPECT_EQ(full.Fig().LastPoint(), 2);
    EXPECT_EQ(full.Fig().defined[2], 0);
}

} // namespace
