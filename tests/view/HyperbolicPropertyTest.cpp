// Properties of the hyperbolic kernel over random figures, in both models:
// motions are isometries and undo each other, the model switch round-trips,
// triangle centres and tangents have their defining properties, and every
// half-plane construction is the image of the disk construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "HyperbolicSupport.h"

using namespace kv;
using kvtest::ModelName;
using kvtest::Near;
using kvtest::TRandomDisk;

namespace {

// Each TEST_P body runs once per model. GoogleTest builds a new fixture object for every run, so
// the generator starts again from its seed and a test sees the same figures whichever other tests
// are selected.
class HyperbolicProperty : public ::testing::TestWithParam<THypModel> {
protected:
    THypModel model = GetParam();
    // The fixed seed makes a failure repeatable; the trial index streamed into the messages then
    // picks out the figure.
    TRandomDisk rnd{20261214};
    TVec2 Point() { return rnd.Next(model); }
    Real Dist(TVec2 a, TVec2 b) { return HypDistance(model, a, b); }
    // A triangle whose sides are not too short for the constructions.
    void Triangle(TVec2 t[3]) {
        // Draws whole triangles until one passes, so the number of points taken from the generator
        // varies. HypAngle has its vertex in the middle argument and a sign for the turning sense,
        // hence the fabs. Only the angle at t[1] is bounded from below, which keeps out triangles
        // folded nearly flat there.
        for (;;) {
            for (int i = 0; i < 3; ++i)
                t[i] = Point();
            if (Dist(t[0], t[1]) > 0.2L && Dist(t[1], t[2]) > 0.2L && Dist(t[2], t[0]) > 0.2L &&
                std::fabs(HypAngle(model, t[0], t[1], t[2])) > 0.2L)
                return;
        }
    }
    // The angle at v as an unsigned value in [0, pi].
    Real Angle(TVec2 p, TVec2 v, TVec2 q) { return std::fabs(HypAngle(model, p, v, q)); }
};

// Motions move the point a to the centre and back, distances unchanged.
TEST_P(HyperbolicProperty, MotionsUndoEachOtherAndKeepDistances) {
    for (int i = 0; i < 200; ++i) {
        TVec2 a = Point(), p = Point(), q = Point();
        // The motions overwrite their last argument, so copies are moved and p and q stay
        // available for the comparisons.
        TVec2 pm = p, qm = q;
        ASSERT_EQ(MoveToOrigin(model, a, pm), 1);
        ASSERT_EQ(MoveToOrigin(model, a, qm), 1);
        // A point moved to the origin is in disk coordinates whichever model it came from. The
        // moved distance is therefore measured in the disk, and the original one in the model
        // under test.
        EXPECT_TRUE(Near(HypDistance(THypModel::Disk, pm, qm), Dist(p, q), 1e-14L)) << i;
        // The way back takes the disk point and returns it to the model under test.
        TVec2 back = pm;
        ASSERT_EQ(MoveFromOrigin(model, a, back), 1);
        EXPECT_TRUE(Near(back, p, 1e-15L)) << i;
        TVec2 centre = a;
        MoveToOrigin(model, a, centre);
        EXPECT_TRUE(Near(centre, TVec2(), 1e-17L));
        TVec2 origin;
        MoveFromOrigin(model, a, origin);
        EXPECT_TRUE(Near(origin, a, 1e-15L));

        // Transport is the motion that carries a to b. It has to keep the distance between p and
        // q, and applied to a itself it has to give b.
        TVec2 b = Point(), x, y;
        ASSERT_EQ(HypTransport(model, a, b, p, x), 1);
        ASSERT_EQ(HypTransport(model, a, b, q, y), 1);
        EXPECT_TRUE(Near(Dist(x, y), Dist(p, q), 1e-14L)) << i;
        ASSERT_EQ(HypTransport(model, a, b, a, x), 1);
        EXPECT_TRUE(Near(x, b, 1e-14L)) << i;
        // A rotation about a keeps the distance between two points turned together and also the
        // distance of each from a; the second check alone would accept points turned by different
        // angles.
        Real angle = rnd.Uniform(-3, 3);
        HypRotateAbout(model, a, p, angle, x);
        HypRotateAbout(model, a, q, angle, y);
        EXPECT_TRUE(Near(Dist(x, y), Dist(p, q), 1e-14L)) << i;
        EXPECT_TRUE(Near(Dist(a, x), Dist(a, p), 1e-14L)) << i;
    }
}

// Converts the points as one array, so the bulk conversion is tested. Distances are compared after
// the first switch and coordinates after the second, because only then are the points back in the
// model they started in.
TEST_P(HyperbolicProperty, ModelSwitchRoundTripsAndKeepsDistances) {
    std::vector<TVec2> pts(1000);
    for (TVec2& p : pts)
        p = Point();
    const THypModel other = model == THypModel::Disk ? THypModel::HalfPlane : THypModel::Disk;
    // The conversion works in place; pts keeps the originals to compare with.
    std::vector<TVec2> moved = pts;
    HypConvertPoints(moved.data(), 1000, model, other);
    // Starts at 1 because each step measures a point against its predecessor, which gives 999
    // distances for 1000 points.
    for (int i = 1; i < 1000; ++i)
        EXPECT_TRUE(Near(HypDistance(other, moved[i - 1], moved[i]), Dist(pts[i - 1], pts[i]), 1e-14L)) << i;
    HypConvertPoints(moved.data(), 1000, other, model);
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(Near(moved[i], pts[i], 1e-15L)) << i;
}

TEST_P(HyperbolicProperty, TriangleCentres) {
    // Counts the triangles that reach the altitude checks, so that the test cannot pass by
    // skipping them all.
    int orthocentres = 0;
    for (int i = 0; i < 100; ++i) {
        TVec2 t[3];
        Triangle(t);
        TVec2 c;
        // Three points of the hyperbolic plane need not lie on a common circle, so a missing
        // circumcentre is no failure; the distances are checked only when the code is 1.
        if (HypCircumcenter(model, t[0], t[1], t[2], c) == 1) {
            EXPECT_TRUE(Near(Dist(c, t[1]), Dist(c, t[0]), 1e-12L)) << i;
            EXPECT_TRUE(Near(Dist(c, t[2]), Dist(c, t[0]), 1e-12L)) << i;
        }
        // in[0] receives the incentre and in[k + 1] the foot on the side from t[k] to t[(k + 1) %
        // 3]. Every triangle has an incentre, so here failure is asserted against and not skipped.
        TVec2 in[4];
        ASSERT_TRUE(HypIncenter(model, t, in, true)) << i;
        const Real r = Dist(in[0], in[1]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(Near(Dist(in[0], in[k + 1]), r, 1e-12L)) << i << " foot " << k;
            // The foot lies on its side, between the two vertices.
            TVec2 a = t[k], b = t[(k + 1) % 3];
            // The two parts add up to the whole side only for a point on the segment; anywhere
            // else the triangle inequality makes the sum larger. A foot at 0.4 along a side of
            // length 1 gives 0.4 + 0.6 = 1.
            EXPECT_TRUE(Near(Dist(a, in[k + 1]) + Dist(in[k + 1], b), Dist(a, b), 1e-12L))
                << i << " side " << k;
        }
        TVec2 g;
        HypCentroid(model, t[0], t[1], t[2], g);
        TVec2 m01;
        // The midpoint is checked by itself first, since the median test below relies on it.
        HypPointOnSegment(model, t[0], t[1], 0.5L, m01);
        EXPECT_TRUE(Near(Dist(t[0], m01), Dist(m01, t[1]), 1e-13L));
        // The third median passes through the centroid as well.
        EXPECT_TRUE(Near(Dist(t[2], g) + Dist(g, m01), Dist(t[2], m01), 1e-12L)) << i;
        // Like the circumcentre, the orthocentre of a wide obtuse triangle does not exist.
        TVec2 h[3] = {t[0], t[1], t[2]};
        // The call reads the three vertices from h and leaves the orthocentre in h[0]. Working on
        // a copy keeps t whole for the loop below.
        if (HypOrthocenter(model, h) == 0) continue;
        ++orthocentres;
        // H lies on the altitude from each vertex: the altitude's foot is H's foot too.
        for (int k = 0; k < 3; ++k) {
            // The side opposite vertex k: t[1] and t[2] for k = 0, t[2] and t[0] for k = 1, t[0]
            // and t[1] for k = 2.
            TVec2 a = t[(k + 1) % 3], b = t[(k + 2) % 3], fv, fh;
            ASSERT_EQ(HypPerpendicular(model, a, b, t[k], fv, HypPerpFoot), 0);
            ASSERT_EQ(HypPerpendicular(model, a, b, h[0], fh, HypPerpFoot), 0);
            // The expected distance is zero, so the bound is an absolute one.
            EXPECT_LT(Dist(fv, fh), 1e-9L) << i << " altitude " << k;
            EXPECT_TRUE(Near(Angle(a, fv, t[k]), kv::Pi80 / 2, 1e-12L)) << i;
        }
    }
    EXPECT_GT(orthocentres, 30);
}

// A circle is given by its centre c and a point q on it, so its radius is the distance between
// them. Each returned point must lie at that distance from c and see c and p at a right angle.
TEST_P(HyperbolicProperty, TangentsTouchAtTheRadiusAtRightAngles) {
    int tested = 0;
    for (int i = 0; i < 200; ++i) {
        TVec2 c = Point(), q = Point(), p = Point();
        TVec2 out[2];
        const Real r = Dist(c, q);
        // A refusal is tested too: it is right only if p is not outside the circle. The factor
        // leaves room for rounding, so with r = 1 a distance up to 1 + 1e-12 is accepted.
        if (HypTangentsFromPoint(model, c, q, p, out) != 0) {
            EXPECT_LE(Dist(c, p), r * (1 + 1e-12L)) << i;
            continue;
        }
        ++tested;
        for (TVec2 t : out) {
            EXPECT_TRUE(Near(Dist(c, t), r, 1e-12L)) << i;
            EXPECT_TRUE(Near(Angle(c, t, p), kv::Pi80 / 2, 1e-11L)) << i;
        }
    }
    EXPECT_GT(tested, 50);
}

TEST_P(HyperbolicProperty, CommonTangentsTouchBothCircles) {
    // Indexed by the inner flag: element 0 counts outer tangents and element 1 inner ones.
    // Separate counts keep one kind from hiding that the other never occurred.
    int tested[2] = {0, 0};
    for (int i = 0; i < 300; ++i) {
        TVec2 c1 = Point(), c2 = Point(), q1 = Point(), q2 = Point();
        for (bool inner : {false, true}) {
            TVec2 o1[2], o2[2];
            // A pair of circles may have outer tangents but no inner ones, so a nonzero code skips
            // only this kind.
            if (HypCommonTangents(model, c1, q1, c2, q2, inner, o1, o2) != 0) continue;
            ++tested[inner];
            for (int k = 0; k < 2; ++k) {
                // o1[k] and o2[k] are the two ends of the same tangent. Each must lie on its own
                // circle, and the line joining them must be perpendicular to the radius at both
                // ends.
                EXPECT_TRUE(Near(Dist(c1, o1[k]), Dist(c1, q1), 1e-11L)) << i << " " << inner;
                EXPECT_TRUE(Near(Dist(c2, o2[k]), Dist(c2, q2), 1e-11L)) << i << " " << inner;
                EXPECT_TRUE(Near(Angle(c1, o1[k], o2[k]), kv::Pi80 / 2, 1e-10L)) << i << " " << inner;
                EXPECT_TRUE(Near(Angle(c2, o2[k], o1[k]), kv::Pi80 / 2, 1e-10L)) << i << " " << inner;
            }
        }
    }
    EXPECT_GT(tested[0], 10);
    EXPECT_GT(tested[1], 10);
}

TEST_P(HyperbolicProperty, LineCircleMeetingPointsLieOnBoth) {
    int tested = 0;
    for (int i = 0; i < 200; ++i) {
        TVec2 a = Point(), b = Point(), c = Point(), q = Point();
        TVec2 out[2];
        // Every code other than PosNone comes with two points, so both elements of out can be
        // checked.
        if (HypIntersectLineCircle(model, a, b, c, q, out) == PosNone) continue;
        ++tested;
        for (TVec2 x : out) {
            EXPECT_TRUE(Near(Dist(c, x), Dist(c, q), 1e-12L)) << i;
            TVec2 foot;
            // A point on the line is its own perpendicular foot, so the distance from x to its
            // foot shows how far x is off the line.
            ASSERT_EQ(HypPerpendicular(model, a, b, x, foot, HypPerpFoot), 0);
            EXPECT_LT(Dist(foot, x), 1e-9L) << i;
        }
    }
    EXPECT_GT(tested, 50);
}

TEST_P(HyperbolicProperty, RaysBisectorsAndPerpendiculars) {
    for (int i = 0; i < 100; ++i) {
        TVec2 v = Point(), p = Point(), q = Point(), x;
        // Staying within -3 to 3 keeps the angle inside (-pi, pi), where HypAngle can return it
        // unchanged. A turn of 4 would be measured as 4 - 2 pi, about -2.28.
        Real angle = rnd.Uniform(-3, 3);
        HypTurnRay(model, v, p, angle, x);
        EXPECT_TRUE(Near(HypAngle(model, p, v, x), angle, 1e-13L)) << i;
        ASSERT_TRUE(HypBisector(model, p, v, q, x));
        EXPECT_TRUE(Near(Angle(p, v, x), Angle(x, v, q), 1e-12L)) << i;
        // The point passed in is v itself, which lies on the line, so a second point of the
        // perpendicular is asked for and not the foot. The signed angle then also fixes the side.
        ASSERT_EQ(HypPerpendicular(model, v, p, v, x, HypPerpSecondPoint), 0);
        EXPECT_TRUE(Near(HypAngle(model, p, v, x), kv::Pi80 / 2, 1e-12L)) << i; // on the left of v -> p
        Real d = rnd.Uniform(0.1L, 3);
        // b gives the direction on entry and holds the result on return. The two checks below
        // cover the length and the direction separately.
        TVec2 b = p;
        ASSERT_TRUE(HypPointAtDistance(model, v, b, d));
        EXPECT_TRUE(Near(Dist(v, b), d, 1e-14L)) << i;
        EXPECT_LT(Angle(p, v, b), 1e-9L) << i;
        // The range covers both shrinking and stretching. The factor applies to the hyperbolic
        // distance: with f = 2, a point at distance 1.5 from v ends at distance 3.
        Real f = rnd.Uniform(0.1L, 3);
        HypRotateDilate(model, v, p, angle, f, x);
        EXPECT_TRUE(Near(Dist(v, x), f * Dist(v, p), 1e-13L)) << i;
    }
}

// Each construction in the half-plane gives the image of its disk result.
struct TConstruction {
    const char* name;
    // Inputs: points in the model; outputs appended; the result code or flag.
    std::function<int(THypModel, const TVec2*, std::vector<TVec2>&)> run;
    // Set for each entry because the kernel functions differ: some report success as 0, others as
    // 1 or true.
    int success = 0;        // the result that means the outputs are set
    bool unordered = false; // outputs compared as a set
};

// Each entry reads as many of the four random points as it needs. Outputs are appended even on
// failure, since the caller drops them unless the code equals success. Trailing fields left out
// keep their defaults, success 0 and ordered comparison.
const TConstruction Constructions[] = {
    {"intersect lines",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x;
         int c = HypIntersectLines(m, p[0], p[1], p[2], p[3], x);
         o.push_back(x);
         return c;
     }},
    {"foot",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x;
         int c = HypPerpendicular(m, p[0], p[1], p[2], x, HypPerpFoot);
         o.push_back(x);
         return c;
     }},
    {"perpendicular at a point",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x;
         int c = HypPerpendicular(m, p[0], p[1], p[0], x, HypPerpSecondPoint);
         o.push_back(x);
         return c;
     }},
    {"circumcentre",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x;
         int c = HypCircumcenter(m, p[0], p[1], p[2], x);
         o.push_back(x);
         return c;
     },
     1},
    {"incentre",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x[4];
         bool ok = HypIncenter(m, p, x, true);
         o.insert(o.end(), x, x + 4);
         return int(ok);
     },
     1},
    {"orthocentre",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         // The orthocentre replaces the first vertex, so the const inputs are copied first.
         TVec2 t[3] = {p[0], p[1], p[2]};
         int c = HypOrthocenter(m, t);
         o.push_back(t[0]);
         return c;
     },
     1},
    {"centroid",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x;
         // The centroid call gives no code here, so the entry reports plain success.
         HypCentroid(m, p[0], p[1], p[2], x);
         o.push_back(x);
         return 0;
     }},
    {"tangents from a point",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x[2];
         int c = HypTangentsFromPoint(m, p[0], p[1], p[2], x);
         o.insert(o.end(), x, x + 2);
         return c;
     }},
    {"outer common tangents",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x[2], y[2];
         int c = HypCommonTangents(m, p[0], p[1], p[2], p[3], false, x, y);
         // The fixed order also tests that both models number the tangents alike and pair their
         // ends alike.
         o.insert(o.end(), {x[0], x[1], y[0], y[1]});
         return c;
     }},
    {"inner common tangents",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x[2], y[2];
         int c = HypCommonTangents(m, p[0], p[1], p[2], p[3], true, x, y);
         o.insert(o.end(), {x[0], x[1], y[0], y[1]});
         return c;
     }},
    // Its order compares a moved point with an unmoved one, which differ between the models.
    {"line and circle",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x[2];
         int c = HypIntersectLineCircle(m, p[0], p[1], p[2], p[3], x);
         o.insert(o.end(), x, x + 2);
         return c == PosNone ? -1 : 0; // every position code but PosNone gives two points
     },
     0, true},
    {"circle figure through its symmetry points",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         // The Euclidean centre is no image, but the figure's points are.
         TVec2 x;
         int c = HypCircleToModel(m, p[0], p[1], x);
         TVec2 q;
         // Turning the rim point by 2 radians about the centre gives another point of the same
         // circle, and this one does map between the models.
         HypRotateAbout(m, p[0], p[1], 2.0L, q);
         o.push_back(q);
         return c;
     },
     1},
    {"common perpendicular",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 x, y;
         int c = HypCommonPerpendicular(m, p[0], p[1], p[2], p[3], x, y);
         o.insert(o.end(), {x, y});
         return c;
     },
     1},
    {"turned ray, bisector, rotation, dilation",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         // e starts as p[1] because HypRotateAboutPoint turns its last argument in place and takes
         // the cosine and sine in place of the angle. Of the five results only the bisector
         // supplies the code.
         TVec2 a, b, c, d, e = p[1];
         HypTurnRay(m, p[0], p[1], 0.8L, a);
         bool ok = HypBisector(m, p[1], p[0], p[2], b);
         HypRotateAbout(m, p[0], p[1], -1.2L, c);
         HypRotateDilate(m, p[0], p[1], 0.4L, 1.7L, d);
         HypRotateAboutPoint(m, p[0], std::cos(2.5L), std::sin(2.5L), e);
         o.insert(o.end(), {a, b, c, d, e});
         return int(ok);
     },
     1},
    {"transport, segment point, point at a distance",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         TVec2 a, b, c = p[1];
         int code = HypTransport(m, p[0], p[1], p[2], a);
         HypPointOnSegment(m, p[0], p[1], 0.3L, b);
         HypPointAtDistance(m, p[0], c, 0.9L);
         o.insert(o.end(), {a, b, c});
         return code;
     },
     1},
    {"regular polygon",
     [](THypModel m, const TVec2* p, std::vector<TVec2>& o) {
         // The first two vertices are given and the call fills in the rest, so only the five at
         // indices 2 to 6 are outputs. The polygon need not close for the comparison to hold.
         TVec2 pts[7] = {p[0], p[1]};
         int code = HypRegularPolygon(m, pts, 7, 1.9L);
         o.insert(o.end(), pts + 2, pts + 7);
         return code;
     }},
};

// Tries both pairings of two points. Each point is used once in a pairing, so {P, P} does not
// match {P, Q}. Any size but 2 is a mismatch.
bool SameSet(const std::vector<TVec2>& a, const std::vector<TVec2>& b, long double rel) {
    if (a.size() != 2 || b.size() != 2) return false;
    return (Near(a[0], b[0], rel) && Near(a[1], b[1], rel)) ||
           (Near(a[0], b[1], rel) && Near(a[1], b[0], rel));
}

TEST(HyperbolicModels, HalfPlaneResultsAreTheImagesOfDiskResults) {
    // One generator serves the whole table, so adding or moving an entry changes the figures that
    // later entries get.
    TRandomDisk rnd(7);
    for (const TConstruction& c : Constructions) {
        int succeeded = 0;
        for (int i = 0; i < 300; ++i) {
            // The loop stores each random point in disk and its image in half, so both runs work
            // on the same figure.
            TVec2 disk[4], half[4];
            for (int k = 0; k < 4; ++k)
                half[k] = kvtest::ToModel(THypModel::HalfPlane, disk[k] = rnd.Next());
            std::vector<TVec2> fromDisk, fromHalf;
            int codeDisk = c.run(THypModel::Disk, disk, fromDisk);
            int codeHalf = c.run(THypModel::HalfPlane, half, fromHalf);
            // The codes must agree on failures as well: a construction may not exist in one model
            // and be missing in the other.
            ASSERT_EQ(codeDisk, codeHalf) << c.name << " " << i;
            if (codeDisk != c.success) continue;
            ++succeeded;
            // The disk results are mapped in place, so the comparison below takes place in
            // half-plane coordinates.
            for (TVec2& p : fromDisk)
                DiskToHalfPlane(p);
            if (c.unordered) {
                EXPECT_TRUE(SameSet(fromHalf, fromDisk, 1e-11L)) << c.name << " " << i;
                continue;
            }
            for (size_t k = 0; k < fromDisk.size(); ++k)
                EXPECT_TRUE(Near(fromHalf[k], fromDisk[k], 1e-11L)) << c.name << " " << i << " output " << k;
        }
        // Without this, an entry whose figures all failed alike in both models would pass with no
        // output compared.
        EXPECT_GT(succeeded, 5) << c.name;
    }
}

TEST(HyperbolicModels, ScalarMeasuresAgreeBetweenModels) {
    TRandomDisk rnd(11);
    for (int i = 0; i < 100; ++i) {
        TVec2 d[4], h[4];
        for (int k = 0; k < 4; ++k)
            h[k] = kvtest::ToModel(THypModel::HalfPlane, d[k] = rnd.Next());
        EXPECT_TRUE(Near(HypDistance(THypModel::HalfPlane, h[0], h[1]),
                         HypDistance(THypModel::Disk, d[0], d[1]), 1e-14L));
        EXPECT_TRUE(Near(HypAngle(THypModel::HalfPlane, h[0], h[1], h[2]),
                         HypAngle(THypModel::Disk, d[0], d[1], d[2]), 1e-13L));
        EXPECT_TRUE(Near(HypParallelismAngle(THypModel::HalfPlane, h[0], h[1]),
                         HypParallelismAngle(THypModel::Disk, d[0], d[1]), 1e-13L));
        // The polygon call takes the index of the last vertex, so 2 stands for a triangle. Area
        // and perimeter come back together in one TVec2, and a single Near compares both.
        TVec2 dp[6] = {d[0], d[1], d[2]}, hp[6] = {h[0], h[1], h[2]}, da, ha;
        HypPolygonAreaPerimeter(THypModel::Disk, dp, 2, da);
        HypPolygonAreaPerimeter(THypModel::HalfPlane, hp, 2, ha);
        EXPECT_TRUE(Near(ha, da, 1e-13L)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothModels, HyperbolicProperty,
                         ::testing::Values(THypModel::Disk, THypModel::HalfPlane), [](const auto& info) {
                             // The std::string makes this a comparison of text. The returned names
                             // become part of the test names, where GoogleTest does not allow
                             // spaces or punctuation such as hyphens.
                             return std::string(ModelName(info.param)) == "disk" ? "Disk" : "HalfPlane";
                         });

} // namespace
