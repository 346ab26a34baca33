/*
 * Checks distances, angles, polygon areas and solid angles on the sphere, and sphere and cone
 * volumes, against reference rows and against small cases with known answers. A row holds its
 * points as runs of three numbers in r.in and the expected results in r.out. The polygon and
 * solid-angle functions take a bare pointer, so the arrays are given spare elements behind the
 * last point before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RefTable.h"
#include "kernel/SphereMeasure.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;
using kvtest::Near;
using kvtest::SphereTable;

TEST(SphereMeasure, DistanceTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphdistance")) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(Near(SphDistance(At(r.in, 0), At(r.in, 3)), r.out[0]));
    }
}

TEST(SphereMeasure, DistanceSnapsNearTheEnds) {
    // Within about 4.5e-7 of each other (or of the antipode) the distance is 0 (or pi).
    TVec3 a(1, 0, 0);
    // The cosine of 4.5e-7 is about 1 - 1e-13. An arc of 1e-7 has cosine 1 - 5e-15 and must snap,
    // while 1e-6 has 1 - 5e-13 and must not.
    EXPECT_EQ(SphDistance(a, TVec3(cosl(1e-7L), sinl(1e-7L), 0)), 0);
    EXPECT_EQ(SphDistance(a, TVec3(-cosl(1e-7L), sinl(1e-7L), 0)), PiDouble);
    EXPECT_GT(SphDistance(a, TVec3(cosl(1e-6L), sinl(1e-6L), 0)), 0);
}

TEST(SphereMeasure, AngleTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphangle")) {
        SCOPED_TRACE(r.name);
        TVec3 p = At(r.in, 0), v = At(r.in, 3), q = At(r.in, 6);
        EXPECT_TRUE(Near(SphAngle(p, v, q, false), r.out[0]));
        EXPECT_TRUE(Near(SphAngle(p, v, q, true), r.out[1]));
    }
}

TEST(SphereMeasure, AngleOfCoincidentOrOppositeArmsIsZero) {
    TVec3 v(0, 0, 1), q(1, 0, 0);
    // A point at the vertex or at its antipode fixes no direction for its arm. The first two calls
    // spoil the first arm this way, the last two the second.
    EXPECT_EQ(SphAngle(v, v, q, false), 0);
    EXPECT_EQ(SphAngle(-v, v, q, true), 0);
    EXPECT_EQ(SphAngle(q, v, v, true), 0);
    EXPECT_EQ(SphAngle(q, v, -v, false), 0);
}

TEST(SphereMeasure, PolygonTable) {
    for (const auto& r : LoadRefTable(SphereTable, "sphpolygon")) {
        SCOPED_TRACE(r.name);
        std::vector<TVec3> pts;
        for (size_t i = 0; i + 2 < r.in.size(); i += 3)
            pts.push_back(At(r.in, i));
        int32_t last = static_cast<int32_t>(pts.size()) - 1;
        TVec3 first = pts[0], second = pts[1];
        // The call gets the index of the last vertex: 9 input numbers give 3 points, last = 2, and
        // the array grows to 5. The filler (9, 9, 9) is no point of the unit sphere, so the final
        // check passes only if the call itself wrote the first two vertices behind the last one.
        pts.resize(pts.size() + 2, TVec3(9, 9, 9));
        TVec2 out;
        SphPolygonAreaPerimeter(pts.data(), last, out);
        EXPECT_TRUE(Near(out.x, r.out[0]));
        EXPECT_TRUE(Near(out.y, r.out[1]));
        EXPECT_TRUE(pts[last + 1] == first && pts[last + 2] == second);
    }
}

TEST(SphereMeasure, PolygonOfOneVertexHasNoArea) {
    TVec3 pts[3] = {TVec3(0, 0, 1)};
    // Starting from 5 shows that the zeros are written, not left over.
    TVec2 out(5, 5);
    SphPolygonAreaPerimeter(pts, 0, out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
}

TEST(SphereMeasure, PlatonicSolidAngles) {
    for (const auto& r : LoadRefTable(SphereTable, "solidangle")) {
        SCOPED_TRACE(r.name);
        std::vector<TVec3> pts;
        for (size_t i = 0; i + 2 < r.in.size(); i += 3)
            pts.push_back(At(r.in, i));
        // Element 0 is the corner and the others are its neighbours, so n counts neighbours only.
        int32_t n = static_cast<int32_t>(pts.size()) - 1;
        pts.resize(pts.size() + 2);
        EXPECT_TRUE(Near(Vec3SolidAngle(pts.data(), n), r.out[0]));
        // Either way round.
        std::vector<TVec3> rev;
        for (size_t i = 0; i + 2 < r.in.size(); i += 3)
            rev.push_back(At(r.in, i));
        // The corner stays first and only the neighbours are reversed. The list is read afresh
        // from the row because pts already has its two spare elements, which a reversal would move
        // in among the neighbours.
        std::reverse(rev.begin() + 1, rev.end());
        rev.resize(rev.size() + 2);
        EXPECT_TRUE(Near(Vec3SolidAngle(rev.data(), n), r.out[0]));
    }
}

TEST(SphereMeasure, SolidAngleWithANeighbourOnTheCorner) {
    // The second of the three neighbours equals the corner, so its edge has length 0; the last two
    // elements are spare.
    TVec3 pts[6] = {TVec3(1, 1, 1), TVec3(2, 1, 1), TVec3(1, 1, 1), TVec3(1, 1, 2)};
    EXPECT_EQ(Vec3SolidAngle(pts, 3), 0);
}

TEST(SphereMeasure, Volumes) {
    TVec3 sphere[2] = {TVec3(1, 2, 3), TVec3(1, 2, 4)};
    EXPECT_TRUE(Near(SphereVolume(sphere), 4 * Pi80 / 3));
    sphere[1] = TVec3(3, 2, 3);
    EXPECT_TRUE(Near(SphereVolume(sphere), 32 * Pi80 / 3));
    // Base centre, rim point and apex: radius 1 and height 3 give a volume of pi. Moving the rim
    // point onto the centre makes the radius 0.
    TVec3 cone[3] = {TVec3(0, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 3)};
    EXPECT_TRUE(Near(ConeVolume(cone), Pi80));
    cone[1] = cone[0];
    EXPECT_EQ(ConeVolume(cone), 0);
}
