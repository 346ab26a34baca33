// The hyperbolic kernel against tools/ref_hyperbolic.py, which computes every
// value from textbook forms (hyperboloid model, arccosh distances, law of
// cosines) at 40 digits. Each disk section has a half-plane copy whose points
// the script carried over with its own map between the models.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "HyperbolicSupport.h"
#include "kernel/PlaneConstruct.h"

using namespace kv;
using kvtest::BothModels;
using kvtest::HypRows;
using kvtest::ModelName;
using kvtest::Near;

namespace {}

// In the rows, In(i) and Out(i) read a point from columns i and i + 1, while in[i] and out[i] are
// single numbers. Two points therefore sit at 0 and 2, and a number after them at 4. The suffix
// picks the section that belongs to the model.
TEST(HyperbolicReference, Distances) {
    for (auto [model, suffix] : BothModels)
        for (const auto& r : HypRows(std::string("distance") + suffix))
            EXPECT_TRUE(Near(HypDistance(model, r.In(0), r.In(2)), r.out[0]))
                << r.name << " " << ModelName(model);
    for (const auto& r : HypRows("distance_halfplane"))
        EXPECT_TRUE(Near(HypDistance(THypModel::HalfPlane, r.In(0), r.In(2)), r.out[0])) << r.name;
    // The distance near the boundary is held to a finite cap. Both the computed distance and the
    // constant are compared with the reference value, so the two cannot drift apart.
    for (const auto& r : HypRows("boundary_cap")) {
        EXPECT_TRUE(Near(HypDistance(THypModel::Disk, r.In(0), r.In(2)), r.out[0]));
        EXPECT_TRUE(Near(HypBoundaryDistance, r.out[0]));
    }
}

TEST(HyperbolicReference, CayleyMaps) {
    for (const auto& r : HypRows("disk_to_halfplane")) {
        TVec2 p = r.In(0);
        DiskToHalfPlane(p);
        EXPECT_TRUE(Near(p, r.Out(0))) << r.name;
        // The inverse starts from the reference image and not from the computed one, so an error
        // in the first map cannot cancel out in the second.
        p = r.Out(0);
        HalfPlaneToDisk(p);
        EXPECT_TRUE(Near(p, r.In(0))) << r.name;
    }
}

TEST(HyperbolicReference, MotionsToAndFromTheCentre) {
    for (auto [model, suffix] : BothModels)
        for (const auto& r : HypRows(std::string("move") + suffix)) {
            // p is overwritten by the move and ends in disk coordinates, which is why the input is
            // read again below.
            TVec2 a = r.In(0), p = r.In(2);
            EXPECT_EQ(MoveToOrigin(model, a, p), 1);
            EXPECT_TRUE(Near(p, r.Out(0))) << r.name << " " << ModelName(model);
            // MoveFromOrigin expects a disk point. Disk rows can use In(2) again, but in
            // half-plane rows that point is in the wrong model, so they carry a separate one in
            // In(4).
            TVec2 q = model == THypModel::Disk ? r.In(2) : r.In(4);
            EXPECT_EQ(MoveFromOrigin(model, a, q), 1);
            EXPECT_TRUE(Near(q, r.Out(2))) << r.name << " " << ModelName(model);
        }
}

// The vertex is the middle point, and the sign is part of the expected value: swapping the outer
// points would fail.
TEST(HyperbolicReference, SignedAngles) {
    for (auto [model, suffix] : BothModels)
        for (const auto& r : HypRows(std::string("angle") + suffix))
            EXPECT_TRUE(Near(HypAngle(model, r.In(0), r.In(2), r.In(4)), r.out[0]))
                << r.name << " " << ModelName(model);
}

TEST(HyperbolicReference, Geodesics) {
    const std::pair<THypModel, const char*> sections[] = {{THypModel::Disk, "geodesic_disk"},
                                                          {THypModel::HalfPlane, "geodesic_halfplane"}};
    for (auto [model, section] : sections)
        for (const auto& r : HypRows(section)) {
            TGeodesic g;
            // A failed geodesic ends the test here, since g is read by every check that follows.
            ASSERT_EQ(HypGeodesic(model, r.In(0), r.In(2), g), 0);
            // The order of the ends matters, as each is compared with its own column. The centre
            // is compared for straight geodesics too, so the reference has to hold whatever the
            // kernel stores in that case.
            EXPECT_TRUE(Near(g.end[0], r.Out(0))) << r.name << " " << section;
            EXPECT_TRUE(Near(g.end[1], r.Out(2))) << r.name << " " << section;
            EXPECT_TRUE(Near(g.centre, r.Out(4))) << r.name << " " << section;
            EXPECT_EQ(g.straight, r.out[6] != 0) << r.name << " " << section;
        }
}

// A hyperbolic circle is also a Euclidean circle in both models, but generally with another
// centre. In the upper half-plane the circle about (0, 1) through (0, 2) also passes through (0,
// 0.5), so its Euclidean centre is (0, 1.25) and its radius 0.75.
TEST(HyperbolicReference, CircleFigures) {
    const std::pair<THypModel, const char*> sections[] = {{THypModel::Disk, "circle_disk"},
                                                          {THypModel::HalfPlane, "circle_halfplane"}};
    for (auto [model, section] : sections)
        for (const auto& r : HypRows(section)) {
            TVec2 m;
            EXPECT_EQ(HypCircleToModel(model, r.In(0), r.In(2), m), 1);
            EXPECT_TRUE(Near(m, r.Out(0))) << r.name << " " << section;
            // Vec2Distance takes addresses, so the rim point needs a variable. This is the
            // Euclidean distance, as m is a Euclidean centre.
            TVec2 p = r.In(2);
            EXPECT_TRUE(Near(Vec2Distance(&m, &p), r.out[2])) << r.name << " " << section;
        }
}

TEST(HyperbolicReference, LinesAndPerpendiculars) {
    for (auto [model, suffix] : BothModels) {
        const std::string s(suffix);
        for (const auto& r : HypRows("lines" + s)) {
            TVec2 x;
            // The first two points span one line and the last two the other. Here and for the
            // perpendiculars 0 means success, unlike the motions and the circumcentre, which
            // return 1.
            EXPECT_EQ(HypIntersectLines(model, r.In(0), r.In(2), r.In(4), r.In(6), x), 0);
            EXPECT_TRUE(Near(x, r.Out(0))) << r.name << " " << ModelName(model);
        }
        for (const auto& r : HypRows("foot" + s)) {
            TVec2 x;
            // The foot and the second point come from the same function; the last argument chooses
            // which one is returned.
            EXPECT_EQ(HypPerpendicular(model, r.In(0), r.In(2), r.In(4), x, HypPerpFoot), 0);
            EXPECT_TRUE(Near(x, r.Out(0))) << r.name << " " << ModelName(model);
        }
        for (const auto& r : HypRows("perp_point" + s)) {
            TVec2 x;
            EXPECT_EQ(HypPerpendicular(model, r.In(0), r.In(2), r.In(4), x, HypPerpSecondPoint), 0);
            EXPECT_TRUE(Near(x, r.Out(0), 1e-14L)) << r.name << " " << ModelName(model);
        }
    }
}

TEST(HyperbolicReference, PointsAlongLines) {
    for (auto [model, suffix] : BothModels) {
        const std::string s(suffix);
        for (const auto& r : HypRows("segment" + s)) {
            TVec2 x;
            // The number in column 4 is a fraction of the segment, not a length; 0.5 gives the
            // midpoint.
            HypPointOnSegment(model, r.In(0), r.In(2), r.in[4], x);
            EXPECT_TRUE(Near(x, r.Out(0))) << r.name << " " << ModelName(model);
        }
        for (const auto& r : HypRows("at_distance" + s)) {
            // b is both the point that sets the direction and the place for the result, so it must
            // be a copy of the input.
            TVec2 b = r.In(2);
            EXPECT_TRUE(HypPointAtDistance(model, r.In(0), b, r.in[4]));
            EXPECT_TRUE(Near(b, r.Out(0))) << r.name << " " << ModelName(model);
        }
    }
}

TEST(HyperbolicReference, TriangleCentres) {
    for (auto [model, suffix] : BothModels) {
        const std::string s(suffix);
        for (const auto& r : HypRows("circumcenter" + s)) {
            TVec2 x;
            EXPECT_EQ(HypCircumcenter(model, r.In(0), r.In(2), r.In(4), x), 1);
            EXPECT_TRUE(Near(x, r.Out(0), 1e-14L)) << r.name << " " << ModelName(model);
        }
        for (const auto& r : HypRows("incenter" + s)) {
            const TVec2 t[3] = {r.In(0), r.In(2), r.In(4)};
            TVec2 out[4];
            EXPECT_TRUE(HypIncenter(model, t, out, true));
            // The centre comes first and the three feet follow, each two columns wide: out[3] is
            // compared with Out(6).
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(Near(out[i], r.Out(2 * i), 1e-14L))
                    << r.name << " " << i << " " << ModelName(model);
        }
        for (const auto& r : HypRows("centroid" + s)) {
            TVec2 x;
            HypCentroid(model, r.In(0), r.In(2), r.In(4), x);
            EXPECT_TRUE(Near(x, r.Out(0), 1e-14L)) << r.name << " " << ModelName(model);
        }
    }
}

TEST(HyperbolicReference, RotationsAndTranslations) {
    for (auto [model, suffix] : BothModels) {
        const std::string s(suffix);
        for (const auto& r : HypRows("rotate" + s)) {
            TVec2 c = r.In(0), p = r.In(2), x;
            Real angle = r.in[4], factor = r.in[5];
            HypRotateAbout(model, c, p, angle, x);
            EXPECT_TRUE(Near(x, r.Out(0))) << r.name << " " << ModelName(model);
            // The same rotation through the in-place form, which takes cosine and sine. Both forms
            // have to meet the same reference point.
            TVec2 q = p;
            HypRotateAboutPoint(model, c, std::cos(angle), std::sin(angle), q);
            EXPECT_TRUE(Near(q, r.Out(0))) << r.name << " " << ModelName(model);
            // The same turn combined with a change of distance from c; its expected point is in
            // the second output pair.
            HypRotateDilate(model, c, p, angle, factor, x);
            EXPECT_TRUE(Near(x, r.Out(2))) << r.name << " " << ModelName(model);
        }
        for (const auto& r : HypRows("transport" + s)) {
            TVec2 x;
            // The motion is given by where it takes the first point, namely to the second; the
            // third is the point carried along.
            EXPECT_EQ(HypTransport(model, r.In(0), r.In(2), r.In(4), x), 1);
            EXPECT_TRUE(Near(x, r.Out(0))) << r.name << " " << ModelName(model);
        }
    }
}

// In theory this angle depends only on the distance between the two points, and it is pi / 2 at
// distance zero.
TEST(HyperbolicReference, AngleOfParallelism) {
    for (auto [model, suffix] : BothModels)
        for (const auto& r : HypRows(std::string("parallelism") + suffix))
            EXPECT_TRUE(Near(HypParallelismAngle(model, r.In(0), r.In(2)), r.out[0]))
                << r.name << " " << ModelName(model);
}

TEST(HyperbolicReference, PolygonAreaAndPerimeter) {
    for (auto [model, suffix] : BothModels)
        for (const auto& r : HypRows(std::string("polygon") + suffix)) {
            TVec2 pts[8];
            // Every vertex takes two columns, so ten numbers make five vertices. The array above
            // limits a row to eight.
            const int n = static_cast<int>(r.in.size() / 2);
            for (int i = 0; i < n; ++i)
                pts[i] = r.In(2 * i);
            TVec2 out;
            // The call wants the last valid index, hence n - 1 and not n.
            HypPolygonAreaPerimeter(model, pts, n - 1, out);
            EXPECT_TRUE(Near(out.x, r.out[0])) << r.name << " " << ModelName(model);
            EXPECT_TRUE(Near(out.y, r.out[1])) << r.name << " " << ModelName(model);
            // Columns 0 and 1 hold area and perimeter, so column i belongs to vertex i - 2. Adding
            // n before the modulo keeps the index from going negative: with n = 5, vertex 0 has
            // the neighbours 4 and 1.
            for (size_t i = 2; i < r.out.size(); ++i) { // the angles, where listed
                int v = static_cast<int>(i - 2);
                Real a = HypAngle(model, pts[(v + n - 1) % n], pts[v], pts[(v + 1) % n]);
                // The listed angles are unsigned and in degrees, while HypAngle gives signed
                // radians.
                EXPECT_TRUE(Near(std::fabs(a) * 180 / Pi80, r.out[i])) << r.name << " vertex " << v;
            }
        }
}

TEST(HyperbolicReference, RightAngledRegularPentagonCloses) {
    for (auto [model, suffix] : BothModels) {
        (void)suffix;
        // There is one pentagon row for both models, given in the disk. Its points are carried
        // over with ToModel, so the suffix is not needed.
        const auto rows = HypRows("pentagon");
        // The row is taken by index below, so the section must hold exactly one.
        ASSERT_EQ(rows.size(), 1u);
        const auto& r = rows[0];
        TVec2 pts[9] = {kvtest::ToModel(model, r.In(0)), kvtest::ToModel(model, r.In(2))};
        const Real angle = r.in[4];
        // Asks for six vertices although the figure has five; the extra one at index 5 is what the
        // closing check looks at.
        ASSERT_EQ(HypRegularPolygon(model, pts, 6, angle), 0);
        // The first two vertices are inputs, so the outputs begin with vertex 2: vertices 2, 3 and
        // 4 are at Out(0), Out(2) and Out(4).
        for (int i = 2; i < 5; ++i)
            EXPECT_TRUE(Near(pts[i], kvtest::ToModel(model, r.Out(2 * (i - 2))), 1e-14L))
                << "vertex " << i << " " << ModelName(model);
        // One more vertex lands on the first: the polygon closes.
        EXPECT_TRUE(Near(pts[5], pts[0], 1e-14L)) << ModelName(model);
        const Real side = r.out[6];
        // With i = 4 this measures from the last vertex to the repeated first one, so all five
        // sides are covered.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(Near(HypDistance(model, pts[i], pts[i + 1]), side, 1e-14L)) << i;
        TVec2 out;
        // The last index is 4, which leaves the repeated vertex out of the area and perimeter.
        HypPolygonAreaPerimeter(model, pts, 4, out);
        EXPECT_TRUE(Near(out.x, r.out[7], 1e-14L)) << ModelName(model);
        EXPECT_TRUE(Near(out.y, r.out[8], 1e-14L)) << ModelName(model);
    }
}

TEST(HyperbolicReference, CommonPerpendiculars) {
    for (auto [model, suffix] : BothModels)
        for (const auto& r : HypRows(std::string("common_perpendicular") + suffix)) {
            TVec2 f1, f2;
            // The feet are used below, so a row without a common perpendicular stops the test and
            // names itself.
            ASSERT_EQ(HypCommonPerpendicular(model, r.In(0), r.In(2), r.In(4), r.In(6), f1, f2), 1) << r.name;
            EXPECT_TRUE(Near(f1, r.Out(0), 1e-14L)) << r.name << " " << ModelName(model);
            EXPECT_TRUE(Near(f2, r.Out(2), 1e-14L)) << r.name << " " << ModelName(model);
            // The common perpendicular is the shortest link between the two lines, so the distance
            // between its feet is the distance between the lines.
            EXPECT_TRUE(Near(HypDistance(model, f1, f2), r.out[4])) << r.name << " " << ModelName(model);
        }
}
