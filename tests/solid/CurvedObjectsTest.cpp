// Frames of curved objects by family, and the sight tests against the mpmath
// reference: crossings of discs, of the sides of cylinders, frustums and cones with
// their ray parameters and shading values, of spheres and caps, and Dandelin spheres;
// degenerate segments give no crossing and nothing that is not a number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/Random.h"
#include "kernel/RefTable.h"
#include "solid/model/Faces.h"
#include "solid/model/Frames.h"
#include "solid/model/SightTests.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::At;
using kvtest::ExpectNear3;
using kvtest::LoadRefTable;
using kvtest::TSolidRig;

namespace {

// Makes each listed point a new figure point and stores their numbers in the object's slots in
// order, then returns the object's index. The frame is not computed here, so a test has to call
// UpdateSurfaceFrames before it uses a sight test or reads a frame.
int16_t AddObject(TSolidRig& rig, int16_t kind, std::initializer_list<TVec3> points, Real p1 = 0, Real p2 = 0,
                  Real p3 = 0, Real p4 = 0) {
    // -1 marks an empty slot. A cylinder given by two points therefore keeps -1 in slots 2 and 3.
    int16_t idx[4] = {-1, -1, -1, -1};
    int k = 0;
    for (TVec3 p : points) {
        // An object has four slots, so a fifth point would neither be stored nor added to the
        // figure.
        if (k < 4) idx[k] = rig.Point(p.x, p.y, p.z);
        ++k;
    }
    return rig.Fig().AddSurface(TSurfaceRec(kind, idx[0], idx[1], idx[2], idx[3], p1, p2, p3, p4));
}

// --- frames ---------------------------------------------------------------------------

TEST(SolidFrames, EachFamilyAsItsRoutineSetsIt) {
    // Each row gives an object's slots and first parameter, and the three frame vectors expected
    // from them.
    struct TCase {
        const char* what;
        int16_t kind;
        std::vector<TVec3> points; // slots 0.. (a gap written as a point at the origin, then cleared)
        int gap;                   // a slot left empty, -1 none
        // The first parameter; the other three are passed as 0. For the latitude row it is the 2
        // that appears as the length of f1 and f2.
        Real p1;
        // Lengths matter as well as directions. The disc's f1 is slot 2 minus slot 0, (3, 0, 0),
        // and its f3 is slot 1 minus slot 0 at full length, (0, 0, 2), whereas the cylinder along
        // y gets a unit f3 from an axis of length 3. The latitude row measures from slot 3: (0, 0,
        // 4) - (0, 0, 1) = (0, 0, 3). The collinear and coincident rows have points that fix no
        // direction, and still expect a complete perpendicular frame.
        TVec3 f1, f2, f3;
    } cases[] = {
        {"cylinder up", 0, {{0, 0, 0}, {0, 0, 5}}, -1, 1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"cylinder along y", 0, {{0, 0, 0}, {0, 3, 0}}, -1, 1, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"sphere", 3, {{1, 1, 1}, {1, 1, 3}}, -1, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"disc", 6, {{0, 0, 0}, {0, 0, 2}, {3, 0, 0}}, -1, 3, {3, 0, 0}, {0, 3, 0}, {0, 0, 2}},
        {"sphere-plane circle",
         14,
         {{0, 0, 0}, {0, 0, 2}, {3, 0, 0}},
         -1,
         3,
         {3, 0, 0},
         {0, 3, 0},
         {0, 0, 2}},
        {"great circle",
         9,
         {{0, 0, 0}, {9, 9, 9}, {2, 0, 0}, {0, 5, 0}},
         1,
         0,
         {2, 0, 0},
         {0, 2, 0},
         {0, 0, 1}},
        {"great circle, collinear",
         16,
         {{0, 0, 0}, {9, 9, 9}, {2, 0, 0}, {4, 0, 0}},
         1,
         0,
         {2, 0, 0},
         {0, 2, 0},
         {0, 0, 2}},
        {"meridian", 8, {{1, 2, 3}, {2, 2, 3}, {1, 4, 3}}, -1, 0, {1, 0, 0}, {0, 2, 0}, {0, 0, 1}},
        {"latitude", 7, {{9, 9, 9}, {0, 0, 4}, {9, 9, 9}, {0, 0, 1}}, 0, 2, {2, 0, 0}, {0, 2, 0}, {0, 0, 3}},
        {"conic", 12, {{1, 1, 1}, {1, 1, 2}, {3, 1, 1}, {1, 4, 1}}, -1, 0, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}},
        {"sphere-cylinder curve",
         10,
         {{3, 0, 1}, {0, 0, 1}, {5, 5, 0}, {5, 5, 4}},
         -1,
         0,
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1}},
        {"sphere-cylinder curve, coincident",
         10,
         {{0, 0, 1}, {0, 0, 1}, {5, 5, 0}, {5, 5, 4}},
         -1,
         0,
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1}},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        int16_t idx[4] = {-1, -1, -1, -1};
        // The placeholder of a gap is added as a point too, so the slot numbers of the points
        // after it do not shift.
        for (size_t k = 0; k < c.points.size(); ++k)
            idx[k] = rig.Point(c.points[k].x, c.points[k].y, c.points[k].z);
        // Clearing has to follow the loop, which would otherwise write the placeholder's number
        // back into the slot.
        if (c.gap >= 0) idx[c.gap] = -1;
        const int16_t s =
            rig.Fig().AddSurface(TSurfaceRec(c.kind, idx[0], idx[1], idx[2], idx[3], c.p1, 0, 0, 0));
        UpdateSurfaceFrames(rig.Fig());
        const TSurfaceRec& r = rig.Fig().surfaces[s];
        SCOPED_TRACE(c.what);
        ExpectNear3(r.frame[0], c.f1, 1e-18L);
        ExpectNear3(r.frame[1], c.f2, 1e-18L);
        ExpectNear3(r.frame[2], c.f3, 1e-18L);
    }
}

// Covers what the update writes besides the frame, and two cases in which it must write nothing at
// all.
TEST(SolidFrames, GreatCirclesStoreTheirRadiusAndObjectsOutOfUseKeepTheirFrames) {
    TSolidRig rig;
    // The first parameter is left at 0, so the radius read back below can only come from the
    // update: slot 2 minus slot 0 is (0, 3, 0), of length 3.
    const int16_t g = AddObject(rig, 15, {{1, 1, 1}, {0, 0, 0}, {1, 4, 1}, {2, 1, 1}});
    rig.Fig().surfaces[g].points[1] = -1;
    const int16_t c = AddObject(rig, 0, {{0, 0, 0}, {0, 0, 1}});
    rig.Fig().surfaces[c].inUse = 0;
    // A value no frame computation would give for this upright cylinder, so any write by the
    // update shows.
    rig.Fig().surfaces[c].frame[0] = TVec3(7, 7, 7);
    UpdateSurfaceFrames(rig.Fig());
    EXPECT_EQ(rig.Fig().surfaces[g].params[0], 3);
    EXPECT_EQ(rig.Fig().surfaces[c].frame[0], TVec3(7, 7, 7));
    // A defining point outside the table leaves the frame as it was.
    rig.Fig().surfaces[c].inUse = 1;
    // The object is in use again, so this time only the bad point number can keep the update from
    // replacing the marker.
    rig.Fig().surfaces[c].points[1] = 9000;
    UpdateSurfaceFrames(rig.Fig());
    EXPECT_EQ(rig.Fig().surfaces[c].frame[0], TVec3(7, 7, 7));
}

// --- sight tests against the reference -------------------------------------------------

TEST(SolidSight, DiscsAgainstTheReference) {
    // A row holds the centre at 0, the normal at 3, the radius at 6 and the segment's ends at 7
    // and 10; the results are a hit flag, then the crossing point.
    for (const auto& r : LoadRefTable("solid_curved.tsv", "disc", "solid")) {
        TSolidRig rig;
        const TVec3 C = At(r.in, 0), N = At(r.in, 3);
        const Real radius = r.in.at(6);
        // The rim point lies along any direction across the normal.
        TVec3 across, other;
        Vec3OrthoBasis(N, across, other, false);
        // The basis vector is stretched to the radius so that C + across falls on the rim, as the
        // disc's slot 2 requires.
        Vec3SetLength(across, radius);
        const int16_t s = AddObject(rig, 6, {C, C + N, C + across}, radius);
        UpdateSurfaceFrames(rig.Fig());
        const TVec3 A = At(r.in, 7), B = At(r.in, 10);
        TVec3 X;
        // The point is compared only on a hit, since a miss has no crossing to compare.
        const bool hit = IntersectSegmentDisk(rig.Fig(), s, A, B, &X);
        EXPECT_EQ(hit, r.out.at(0) != 0) << r.name;
        if (hit) {
            SCOPED_TRACE(r.name);
            ExpectNear3(X, At(r.out, 1), 1e-17L);
        }
        // The answer-only mode agrees.
        EXPECT_EQ(IntersectSegmentDisk(rig.Fig(), s, A, B, nullptr), hit) << r.name;
    }
}

// The side of a cylinder (h0 = 0 in the table), frustum or cone.
int16_t AddSide(TSolidRig& rig, const kvtest::RefRow& r) {
    // The rows of the side tests share this layout: base centre, axis end, base radius R, height H
    // and h0, the apex's height above the base. The segment's ends follow at 9 and 12 and are read
    // by the callers.
    const TVec3 C = At(r.in, 0), P1 = At(r.in, 3);
    const Real R = r.in.at(6), H = r.in.at(7), h0 = r.in.at(8);
    // A cylinder has no apex, so its fourth parameter is a height far beyond the figure. Otherwise
    // h0 goes in as it is: with R = 2 and h0 = 4 the radius at height 2 is 2 · (4 - 2) / 4 = 1.
    const int16_t s = AddObject(rig, h0 == 0 ? 0 : 2, {C, P1}, R, 0, H, h0 == 0 ? 2 * FarAway : h0);
    UpdateSurfaceFrames(rig.Fig());
    return s;
}

// With buffers the routine reports crossings through a mask: bit k says that points[k] is filled,
// with its ray parameter in shading[k] and its shading value in shading[2 + k].
TEST(SolidSight, SidesOfCylindersFrustumsAndConesAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "cone", "solid")) {
        TSolidRig rig;
        const int16_t s = AddSide(rig, r);
        const TVec3 A = At(r.in, 9), B = At(r.in, 12);
        // All bits start set, so a call that left the mask alone would seem to report two
        // crossings and fail the count on rows with fewer.
        int16_t mask = -1;
        TVec3 points[2];
        Real shading[4] = {};
        const bool hit = IntersectLineCone(rig.Fig(), s, A, B, &mask, points, shading);
        struct THit {
            Real t;
            TVec3 x;
            Real s;
        };
        std::vector<THit> got;
        for (int k = 0; k < 2; ++k)
            if (mask & (1 << k)) got.push_back({shading[k], points[k], shading[2 + k]});
        // The table lists crossings by rising ray parameter, while the two buffer places promise
        // no such order here.
        std::sort(got.begin(), got.end(), [](const THit& a, const THit& b) { return a.t < b.t; });
        SCOPED_TRACE(r.name);
        // Asserted rather than expected, because the loop below reads five table values for each
        // crossing found and must not run past those the row has.
        ASSERT_EQ(static_cast<int>(got.size()), static_cast<int>(r.out.at(0)));
        EXPECT_EQ(hit, !got.empty());
        for (size_t k = 0; k < got.size(); ++k) {
            // Each crossing takes five results from index 1 on: the ray parameter, three
            // coordinates and the shading value. The second crossing's parameter is thus at 6 and
            // its shading value at 10.
            EXPECT_NEAR_XL(got[k].t, r.out.at(1 + 5 * k), 1e-15L);
            ExpectNear3(got[k].x, At(r.out, 2 + 5 * k), 1e-15L);
            EXPECT_NEAR_XL(got[k].s, r.out.at(5 + 5 * k), 1e-15L);
        }
    }
}

// Passing null for all three buffers selects the mode that only answers yes or no. It counts
// crossings between the two ends, whereas the buffered mode also reports those beyond the second
// end.
TEST(SolidSight, AnswerOnlySideTestsLookAlongTheSegmentOnly) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "segment", "solid")) {
        TSolidRig rig;
        const int16_t s = AddSide(rig, r);
        EXPECT_EQ(IntersectLineCone(rig.Fig(), s, At(r.in, 9), At(r.in, 12), nullptr, nullptr, nullptr),
                  r.out.at(0) != 0)
            << r.name;
    }
}

TEST(SolidSight, SpheresAndCapsAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "sphere", "solid")) {
        TSolidRig rig;
        const TVec3 C = At(r.in, 0), P = At(r.in, 3);
        // The second parameter bounds the cap; the whole sphere in the random test below passes -1
        // for it.
        const Real radius = r.in.at(6), cap = r.in.at(7);
        const int16_t s = AddObject(rig, 3, {C, P}, radius, cap);
        UpdateSurfaceFrames(rig.Fig());
        const TVec3 A = At(r.in, 8), B = At(r.in, 11);
        int16_t mask = 0;
        TVec3 points[2];
        const bool hit = IntersectSegmentSphere(rig.Fig(), s, A, B, &mask, points);
        std::vector<TVec3> got;
        // The kernel's first point is the far one along AB.
        if (mask & 2) got.push_back(points[1]);
        // Reading bit 1 before bit 0 puts the near crossing first, which is the table's order, so
        // no sort is needed.
        if (mask & 1) got.push_back(points[0]);
        SCOPED_TRACE(r.name);
        ASSERT_EQ(static_cast<int>(got.size()), static_cast<int>(r.out.at(0)));
        EXPECT_EQ(hit, !got.empty());
        for (size_t k = 0; k < got.size(); ++k)
            ExpectNear3(got[k], At(r.out, 1 + 3 * k), 1e-15L);
        // A third way to call it: a mask but no point buffer must give the same answer.
        int16_t unused = 0;
        EXPECT_EQ(IntersectSegmentSphere(rig.Fig(), s, A, B, &unused, nullptr), hit);
    }
}

TEST(SolidSight, DandelinSpheresAgainstTheReference) {
    for (const auto& r : LoadRefTable("solid_curved.tsv", "dandelin", "solid")) {
        // Q carries input and output. The base centre, the apex and three points of the plane go
        // in; the sphere's centre comes back in Q[0] and the touch circle's centre in Q[2]. The
        // radius is likewise the cone's base radius on entry and the sphere's on return.
        TVec3 Q[5] = {At(r.in, 0), At(r.in, 3), At(r.in, 7), At(r.in, 10), At(r.in, 13)};
        Real radius = r.in.at(6), circle = -1;
        const bool beyond = r.in.at(16) != 0;
        const int16_t code = ComputeDandelinSphere(Q, radius, circle, beyond);
        SCOPED_TRACE(r.name);
        ASSERT_EQ(code, static_cast<int16_t>(r.out.at(0)));
        // A row with a failure code has no sphere to compare, only the code itself.
        if (code != 0) continue;
        ExpectNear3(Q[0], At(r.out, 1), 1e-15L);
        EXPECT_NEAR_XL(radius, r.out.at(4), 1e-15L);
        ExpectNear3(Q[1], At(r.out, 5), 1e-15L);
        ExpectNear3(Q[2], At(r.out, 8), 1e-15L);
        EXPECT_NEAR_XL(circle, r.out.at(11), 1e-15L);
        // Q[3] lies on the touch circle: in its plane (across the axis) at its radius.
        const TVec3 axis = At(r.in, 0) - At(r.in, 3);
        // The axis is taken from the table because Q[0] and Q[1] have been overwritten by now. A
        // zero product puts Q[3] in the circle's plane; the distance check below then puts it on
        // the circle.
        EXPECT_NEAR(static_cast<double>(Vec3Dot(Q[3] - Q[2], axis)), 0, 1e-15);
        EXPECT_NEAR(static_cast<double>(Vec3Distance(Q[3], Q[2])), static_cast<double>(circle), 1e-15);
    }
}

// --- degenerate input ------------------------------------------------------------------

TEST(SolidSight, ParallelInPlaneAndGrazingSegmentsGiveNoCrossing) {
    TSolidRig rig;
    const int16_t disc = AddObject(rig, 6, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, 1);
    const int16_t cyl = AddObject(rig, 0, {{0, 0, 0}, {0, 0, 4}}, 1, 0, 4, 2 * FarAway);
    UpdateSurfaceFrames(rig.Fig());
    // A marker value: a miss must leave the caller's point untouched, which is checked after each
    // call.
    TVec3 X(9, 9, 9);
    struct TCase {
        const char* what;
        TVec3 a, b;
    } inPlane[] = {
        {"in the disc's plane", {-0.5L, 0, 0}, {0.5L, 0, 0}},
        {"parallel above", {-0.5L, 0, 1}, {0.5L, 0, 1}},
        {"a point", {0.2L, 0, 0}, {0.2L, 0, 0}},
    };
    for (const TCase& c : inPlane) {
        EXPECT_FALSE(IntersectSegmentDisk(rig.Fig(), disc, c.a, c.b, &X)) << c.what;
        EXPECT_FALSE(IntersectSegmentDisk(rig.Fig(), disc, c.a, c.b, nullptr)) << c.what;
        EXPECT_EQ(X, TVec3(9, 9, 9)) << c.what;
    }
    // Along the axis, tangent to the side, and a point: no crossing, no NaN.
    int16_t mask = 7;
    TVec3 points[2] = {X, X};
    // Zeroed first, so a NaN found afterwards must have been written by the call.
    Real shading[4] = {};
    // The tangent runs along x = 1 and touches the cylinder of radius 1 at y = 0 only; such a
    // double contact counts as no crossing.
    for (const TCase& c :
         {TCase{"along the axis", {0, 0, 1}, {0, 0, 3}}, TCase{"tangent", {1, -3, 2}, {1, 3, 2}},
          TCase{"a point", {0.5L, 0, 1}, {0.5L, 0, 1}}}) {
        EXPECT_FALSE(IntersectLineCone(rig.Fig(), cyl, c.a, c.b, &mask, points, shading)) << c.what;
        EXPECT_FALSE(IntersectLineCone(rig.Fig(), cyl, c.a, c.b, nullptr, nullptr, nullptr)) << c.what;
        for (Real v : shading)
            EXPECT_FALSE(std::isnan(v)) << c.what;
    }
    // A cone whose apex lies on its base, and an index outside the table.
    const int16_t flat = AddObject(rig, 2, {{0, 0, 0}, {0, 0, 1}}, 1, 0, 1, 0);
    UpdateSurfaceFrames(rig.Fig());
    EXPECT_FALSE(
        IntersectLineCone(rig.Fig(), flat, TVec3(-2, 0, 0.5L), TVec3(2, 0, 0.5L), &mask, points, shading));
    // Only three objects exist, so 300 names none; the sphere test below gets -1 for the same
    // purpose from the other side.
    EXPECT_FALSE(
        IntersectLineCone(rig.Fig(), 300, TVec3(-2, 0, 0.5L), TVec3(2, 0, 0.5L), nullptr, nullptr, nullptr));
    EXPECT_FALSE(IntersectSegmentSphere(rig.Fig(), -1, TVec3(), TVec3(1, 1, 1), &mask, nullptr));
}

TEST(SolidSight, ASideBehindTheObserverHidesNothingButTheRayStillMeetsIt) {
    TSolidRig rig;
    const int16_t cyl = AddObject(rig, 0, {{0, 0, 0}, {0, 0, 4}}, 1, 0, 4, 2 * FarAway);
    UpdateSurfaceFrames(rig.Fig());
    // From a point at x = -3 looking towards the observer at x = -2: the cylinder lies
    // beyond the observer.
    const TVec3 point(-3, 0, 2), observer(-2, 0, 2);
    // The ray enters the cylinder at x = -1 and leaves at x = 1. From x = -3 with a step of 1 to
    // the observer, these are ray parameters 2 and 4, both past the observer at 1, so nothing
    // hides the point.
    EXPECT_FALSE(IntersectLineCone(rig.Fig(), cyl, point, observer, nullptr, nullptr, nullptr));
    int16_t mask = 0;
    TVec3 points[2];
    // The same ray with buffers reports both crossings, hence mask 3. The shading buffer may be
    // left out on its own.
    EXPECT_TRUE(IntersectLineCone(rig.Fig(), cyl, point, observer, &mask, points, nullptr));
    EXPECT_EQ(mask, 3);
}

TEST(SolidSight, DandelinSpheresThatDoNotExist) {
    struct TCase {
        const char* what;
        // Three points of the cutting plane, which go into Q[2] to Q[4]. The cone is fixed: base
        // centre at the origin, apex at height 4, base radius 2. Its sides therefore rise 2 for
        // each unit across, the same slope as from (0, 0, 6) to (1, 0, 8) in the last two rows.
        TVec3 plane[3];
        Real radius;
        bool beyond;
        int16_t code;
    } cases[] = {
        {"collinear plane points", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, 2, false, 129},
        {"plane through the apex", {{0, 0, 4}, {1, 0, 4}, {0, 1, 4}}, 2, false, CodeNothingToShow},
        // Above the apex, parallel to a side line: sigma = gamma puts the centre at
        // infinity.
        {"plane parallel to a side", {{0, 0, 6}, {0, 1, 6}, {1, 0, 8}}, 2, false, CodeNothingToShow},
        {"nothing beyond it either", {{0, 0, 6}, {0, 1, 6}, {1, 0, 8}}, 2, true, CodeNothingToShow},
    };
    for (const TCase& c : cases) {
        TVec3 Q[5] = {{0, 0, 0}, {0, 0, 4}, c.plane[0], c.plane[1], c.plane[2]};
        // Q[3] and the radius are both input and output, so a call that fails must hand them back
        // unchanged.
        const TVec3 before = Q[3];
        Real radius = c.radius, circle = -1;
        EXPECT_EQ(ComputeDandelinSphere(Q, radius, circle, c.beyond), c.code) << c.what;
        EXPECT_EQ(Q[3], before) << c.what;
        EXPECT_EQ(radius, c.radius) << c.what;
    }
}

// The answer-only tests take short cuts; over many segments they answer as the
// crossings the buffered tests give.
TEST(SolidSight, AnswerOnlyAgreesWithTheCrossingsOverRandomSegments) {
    TSolidRig rig;
    const int16_t sphere = AddObject(rig, 3, {{0.5L, -0.25L, 1}, {0.5L, -0.25L, 2.5L}}, 1.5L, -1);
    const int16_t cap = AddObject(rig, 3, {{0.5L, -0.25L, 1}, {1.5L, 0.75L, 2}}, 1.2L, 0.3L);
    // This one is cut off below its apex: with height 2 and apex height 3 the radius at the top is
    // 1.5 · (3 - 2) / 3 = 0.5.
    const int16_t cone = AddObject(rig, 2, {{0, 0, 0}, {0.3L, 0.2L, 2}}, 1.5L, 0, 2, 3);
    UpdateSurfaceFrames(rig.Fig());
    // A fixed seed gives the same segments in every run, so the k printed with a failure can be
    // reproduced.
    TRandom random(5);
    int crossings = 0;
    for (int k = 0; k < 4000; ++k) {
        // The box reaches past the objects on every side, so the segments include hits, misses and
        // ends inside an object.
        TVec3 a(random.Uniform(-3, 3), random.Uniform(-3, 3), random.Uniform(-2, 4));
        TVec3 b(random.Uniform(-3, 3), random.Uniform(-3, 3), random.Uniform(-2, 4));
        for (int16_t s : {sphere, cap}) {
            int16_t mask = 0;
            TVec3 points[2];
            const bool full = IntersectSegmentSphere(rig.Fig(), s, a, b, &mask, points);
            // Here the mask is null as well, unlike the call with only the points left out in the
            // reference test.
            EXPECT_EQ(IntersectSegmentSphere(rig.Fig(), s, a, b, nullptr, nullptr), full) << k;
            crossings += full;
        }
        int16_t mask = 0;
        TVec3 points[2];
        Real shading[4] = {};
        IntersectLineCone(rig.Fig(), cone, a, b, &mask, points, shading);
        // The buffered side test follows the ray past b, so crossings with a parameter above 1 are
        // dropped before comparing. The sphere test needs no such filter.
        const bool onSegment = ((mask & 1) && shading[0] <= 1) || ((mask & 2) && shading[1] <= 1);
        EXPECT_EQ(IntersectLineCone(rig.Fig(), cone, a, b, nullptr, nullptr, nullptr), onSegment) << k;
        crossings += onSegment;
    }
    // Two modes that both always answered no would agree too; this makes sure that a good part of
    // the up to 12000 comparisons are real hits.
    EXPECT_GT(crossings, 1000);
}

TEST(SolidSight, TheCentroidOfASquareIsItsCentre) {
    TSolidRig rig;
    const int16_t f =
        rig.Face({rig.Point(0, 0, 1), rig.Point(2, 0, 1), rig.Point(2, 2, 1), rig.Point(0, 2, 1)});
    // The corners average to (4/4, 4/4, 4/4) = (1, 1, 1) without rounding, so exact equality is
    // asked for.
    EXPECT_EQ(FaceCentroid(rig.Fig(), rig.Fig().faces[f]), TVec3(1, 1, 1));
}

} // namespace
