// Degenerate but reachable input to the space, sphere and polygon routines:
// each case must return the routine's failure value and leave only finite
// numbers behind (no NaN, no infinity).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/Random.h"
#include "kernel/RegularPolygon.h"
#include "kernel/SafeMath.h"
#include "kernel/Sphere.h"

using namespace kv;

namespace {

// The vector overloads and AllFinite all end in this scalar test. std::isfinite rejects NaN as
// well as both infinities, so one call covers both.
bool IsFinite(Real v) {
    return std::isfinite(v);
}
bool IsFinite(TVec2 v) {
    return IsFinite(v.x) && IsFinite(v.y);
}
bool IsFinite(TVec3 v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}
// Stops at the first bad element. T needs an IsFinite overload, p must hold at least n elements,
// and n = 0 gives true.
template <typename T> bool AllFinite(const T* p, int n) {
    for (int i = 0; i < n; ++i)
        if (!IsFinite(p[i])) return false;
    return true;
}

// The lambdas stored in run capture nothing and build their own inputs, so cases share no mutable
// state and can be reordered or removed freely. The name only appears in the failure message.
struct Case {
    std::string name;
    // True when the failure value came back and every output is finite.
    std::function<bool()> run;
};

// Mutually perpendicular unit vectors, so they also serve as points of the unit sphere a quarter
// turn apart, with -X and -Z as antipodes.
const TVec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// In each returned expression the routine is called before the && and its outputs are read after
// it, so the order of the operands matters: swapping them would inspect the values from before the
// call.
std::vector<Case> Cases() {
    return {
        {"Vec3Normalize zero",
         [] {
             TVec3 v;
             return !Vec3Normalize(v) && v == ZeroVec3;
         }},
        {"Vec3SetLength zero",
         [] {
             TVec3 v;
             return !Vec3SetLength(v, 3) && v == ZeroVec3;
         }},
        {"Vec3Angle coincident arms", [] { return Vec3Angle(X, X, Y) == 0; }},
        {"Vec3ProjectOnLine coincident ends",
         [] {
             TVec3 f;
             Real t;
             return !Vec3ProjectOnLine(Y, X, X, f, t) && IsFinite(f) && IsFinite(t);
         }},
        {"Vec3PlaneNormal coincident points",
         [] {
             TVec3 n;
             // Three equal points span no plane, so the call must report failure, yet n still has
             // to come back as a definite unit vector, here X.
             return !Vec3PlaneNormal(X, X, X, n, true) && n == X;
         }},
        {"Vec3Circumcenter coincident points",
         [] {
             TVec3 c;
             // Coincident points share the code of collinear ones. A caller cannot tell the two
             // apart from the result.
             return Vec3Circumcenter(X, X, X, c) == CodeCollinear && IsFinite(c);
         }},
        {"Vec3Circumcenter collinear points",
         [] {
             TVec3 c;
             return Vec3Circumcenter(X, 2 * X, 3 * X, c) == CodeCollinear && IsFinite(c);
         }},
        {"Vec3Circumsphere coincident points",
         [] {
             TVec3 c;
             return Vec3Circumsphere(Y, Y, Y, Y, c) == CodeCoplanar && IsFinite(c);
         }},
        {"Vec3Circumsphere collinear points",
         [] {
             TVec3 c;
             return Vec3Circumsphere(X, 2 * X, 3 * X, 4 * X, c) == CodeCoplanar && IsFinite(c);
         }},
        {"Vec3Insphere coincident points",
         [] {
             TVec3 t[5];
             // No result is tested here, so the outputs carry the whole check: all five finite,
             // and the first one equal to the point where the four vertices meet.
             Vec3Insphere(Z, Z, Z, Z, t[0], t[1], t[2], t[3], t[4]);
             return AllFinite(t, 5) && t[0] == Z;
         }},
        {"Vec3OrthoBasis zero normal",
         [] {
             TVec3 a, b;
             Vec3OrthoBasis(ZeroVec3, a, b, true);
             return IsFinite(a) && IsFinite(b);
         }},
        {"SphRandomPointAbout zero pole",
         [] {
             TVec3 p(5, 5, 5);
             TRandom random(1);
             // (5, 5, 5) is a marker that is not on the unit sphere. Finding it unchanged shows
             // that a failed call leaves p alone. The fixed seed keeps the run repeatable.
             return !SphRandomPointAbout(random, 0, 1, 0, 1, ZeroVec3, p) && p == TVec3(5, 5, 5);
         }},
        {"SphRandomPointAbout sine beyond 1",
         [] {
             TVec3 p(5, 5, 5);
             TRandom random(1);
             return !SphRandomPointAbout(random, 1.5L, 1.5L, 0, 1, Z, p) && p == TVec3(5, 5, 5);
         }},
        {"SphRotateFromPole zero axis point",
         [] {
             TVec3 p = X;
             return !SphRotateFromPole(ZeroVec3, p, true) && p == X;
         }},
        {"SphPointAtDistance b = a",
         [] {
             TVec3 b = X;
             // b is both input and output. With b equal to a, or opposite to it as in the next
             // case, no single great circle joins the two, so there is no direction to move in and
             // b must stay as it was.
             SphPointAtDistance(X, b, 1);
             return b == X;
         }},
        {"SphPointAtDistance b = -a",
         [] {
             TVec3 b = -X;
             SphPointAtDistance(X, b, 1);
             return b == -X;
         }},
        {"SphPointAtDistance NaN distance",
         [] {
             TVec3 b = Y;
             SphPointAtDistance(X, b, std::nanl(""));
             // Comparing with the old value also rules out NaN, since NaN is unequal to
             // everything.
             return b == Y;
         }},
        {"SphRotateDilatePoint p = c",
         [] {
             TVec3 p = Z;
             return !SphRotateDilatePoint(Z, TVec2(0, 1), 2, p) && p == Z;
         }},
        {"SphRotateDilatePoint p = -c",
         [] {
             TVec3 p = -Z;
             return !SphRotateDilatePoint(Z, TVec2(0, 1), 1, p) && p == -Z;
         }},
        {"SphRotateDilatePoint cosine out of range",
         [] {
             TVec3 p(3, 0, 0); // not on the sphere: p.c = 1.8
             // The centre is a unit vector (0.36 + 0.64 = 1), so the fault lies in p alone: a
             // cosine of 1.8 has no arccosine.
             return !SphRotateDilatePoint(TVec3(0.6L, 0, 0.8L), TVec2(1, 0), 1, p) && p == TVec3(3, 0, 0);
         }},
        {"SphRotateDilatePoint beyond the antipode",
         [] {
             TVec3 p = X;
             // X is pi/2 away from Z, so a dilation by 2 asks for a distance of pi, which already
             // reaches the antipode.
             return !SphRotateDilatePoint(Z, TVec2(1, 0), 2, p) && p == X;
         }},
        {"SphCircleFrame zero pole",
         [] {
             TSphCircleFrame f;
             SphCircleFrame(ZeroVec3, X, f, f.height);
             return IsFinite(f.centre) && IsFinite(f.radial) && IsFinite(f.binormal) && IsFinite(f.height);
         }},
        {"Vec2PolygonOnSide n = 0",
         [] {
             TVec2 p[3] = {TVec2(0, 0), TVec2(1, 0)};
             // 2 is the failure value expected from every polygon and chain routine from here on,
             // whatever n was asked for.
             return Vec2PolygonOnSide(p, 0) == 2;
         }},
        {"Vec2PolygonOnSide n = 2",
         [] {
             TVec2 p[3] = {TVec2(0, 0), TVec2(1, 0)};
             return Vec2PolygonOnSide(p, 2) == 2;
         }},
        {"Vec2PolygonOnSide coincident side",
         [] {
             TVec2 p[5] = {TVec2(1, 1), TVec2(1, 1)};
             // Scans all five vertices, not just the two given, so a vertex computed by dividing
             // by the zero side length would be caught.
             return Vec2PolygonOnSide(p, 5) == 2 && AllFinite(p, 5);
         }},
        {"Vec2StarPolygon n = 0",
         [] {
             TVec2 p[3] = {TVec2(0, 0), TVec2(1, 0)};
             return Vec2StarPolygon(p, 0, 1, 1, false) == 2;
         }},
        {"Vec2StarPolygon step 0",
         [] {
             TVec2 p[5] = {TVec2(0, 0), TVec2(1, 0)};
             // Vertices k steps apart on an n-gon of radius R are 2R sin(pi k / n) apart. That is
             // zero for k = 0 and, in the next case, for k = n = 5, so no radius gives a side of
             // nonzero length.
             return Vec2StarPolygon(p, 5, 0, 1, false) == 2 && AllFinite(p, 5);
         }},
        {"Vec2StarPolygon step n",
         [] {
             TVec2 p[5] = {TVec2(0, 0), TVec2(1, 0)};
             return Vec2StarPolygon(p, 5, 5, 1, false) == 2 && AllFinite(p, 5);
         }},
        {"Vec2StarPolygon zero side",
         [] {
             TVec2 p[5] = {TVec2(0, 0)};
             return Vec2StarPolygon(p, 5, 2, 0, true) == 2 && AllFinite(p, 5);
         }},
        {"Vec2StarPolygon coincident first side",
         [] {
             TVec2 p[5] = {TVec2(2, 2), TVec2(2, 2)};
             return Vec2StarPolygon(p, 5, 2, 1, false) == 2 && AllFinite(p, 5);
         }},
        {"Vec3RegularPolygon n = 0",
         [] {
             TVec3 p[3] = {ZeroVec3, X, Y};
             return Vec3RegularPolygon(p, 0, 1, 0, 1) == 2 && AllFinite(p, 3);
         }},
        {"Vec3RegularPolygon collinear guides",
         [] {
             TVec3 p[4] = {ZeroVec3, X, 2 * X};
             // Three guide points on one line leave the plane of the polygon undetermined.
             return Vec3RegularPolygon(p, 4, 1, 0, 1) == 2 && AllFinite(p, 4);
         }},
        {"Vec3RegularPolygon coincident first edge",
         [] {
             TVec3 p[4] = {X, X, Y};
             return Vec3RegularPolygon(p, 4, 1, 0, 1) == 2 && AllFinite(p, 4);
         }},
        {"SphRegularPolygon n = 0",
         [] {
             TVec3 p[2] = {X, Y};
             return SphRegularPolygon(p, 0, 1) == 2;
         }},
        {"SphRegularPolygon coincident vertices",
         [] {
             TVec3 p[5] = {X, X};
             return SphRegularPolygon(p, 5, 1) == 2 && AllFinite(p, 5);
         }},
        {"SphRegularPolygon antipodal vertices",
         [] {
             TVec3 p[5] = {X, -X};
             // Infinitely many great circles pass through two antipodes, so the first side has no
             // definite direction.
             return SphRegularPolygon(p, 5, 1) == 2 && AllFinite(p, 5);
         }},
        {"SphRegularPolygon off the sphere",
         [] {
             TVec3 p[5] = {2 * X, TVec3(1.9L, 0.1L, 0)};
             // The dot product of these two points is 2 * 1.9 = 3.8, far outside the range of a
             // cosine.
             return SphRegularPolygon(p, 5, 1) == 2 && AllFinite(p, 5);
         }},
        {"Vec2CircleChain n = 0",
         [] {
             const Real r[3] = {1, 1, 1};
             TVec2 p[4] = {TVec2(0, 0), TVec2(1, 0)};
             return Vec2CircleChain(p, r, 0, true) == 2;
         }},
        {"Vec2CircleChain zero radii",
         [] {
             const Real r[3] = {0, 0, 0};
             TVec2 p[10] = {TVec2(0, 0), TVec2(1, 0)};
             return Vec2CircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"Vec2CircleChain radii summing to zero",
         [] {
             const Real r[3] = {-1, 1, 1};
             TVec2 p[10] = {TVec2(0, 0), TVec2(1, 0)};
             // The first two radii add up to -1 + 1 = 0, so the distance between those centres
             // vanishes although no radius is zero.
             return Vec2CircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"Vec2CircleChain arcsine out of range",
         [] {
             const Real r[3] = {-0.5L, 1, 1};
             TVec2 p[10] = {TVec2(0, 0), TVec2(1, 0)};
             // The half angle an outer circle takes up around the centre has sine r1 / (r0 + r1),
             // here 1 / (-0.5 + 1) = 2.
             return Vec2CircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"Vec2CircleChain direction point on the centre",
         [] {
             const Real r[3] = {1, 1, 1};
             TVec2 p[10] = {TVec2(3, 3), TVec2(3, 3)};
             return Vec2CircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"SphCircleChain direction point at the pole",
         [] {
             const Real r[3] = {0.5L, 0.3L, 0.7L};
             TVec3 p[10] = {Z, Z};
             return SphCircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"SphCircleChain zero outer radius",
         [] {
             const Real r[3] = {0.5L, 0, 0.5L};
             TVec3 p[10] = {Z, X};
             return SphCircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"SphCircleChain radii reaching the antipode",
         [] {
             // acosl(-1) is pi, so the first two radii sum to pi and the outer centre would fall
             // on the antipode of Z, where the sine of the distance vanishes.
             const Real r[3] = {acosl(-1.0L) - 1, 1, 1};
             TVec3 p[10] = {Z, X};
             return SphCircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"SphCircleChain arcsine out of range",
         [] {
             const Real r[3] = {2.5L, 0.5L, 1};
             TVec3 p[10] = {Z, X};
             // On the sphere the ratio becomes sin(r1) / sin(r0 + r1): sin(0.5) / sin(3) is about
             // 0.479 / 0.141 = 3.4, so no angle exists.
             return SphCircleChain(p, r, 3, true) == 2 && AllFinite(p, 10);
         }},
        {"SafeArcSin beyond 1",
         [] {
             Real a = 7;
             // Unlike the sphere routines above, which keep the old value on failure, the scalar
             // helpers must overwrite it with 0. Starting from 7 makes that visible.
             return !SafeArcSin(1.0000001L, a) && a == 0;
         }},
        {"SafeArcSin NaN",
         [] {
             Real a = 7;
             // NaN fails every ordered comparison, so a range check written as x < -1 || x > 1
             // would let it through.
             return !SafeArcSin(std::nanl(""), a) && a == 0;
         }},
        {"SafeTan at a quarter turn",
         [] {
             Real v = 7;
             // HalfPi is rounded, so its computed cosine is tiny rather than zero. A test for a
             // cosine of exactly 0 would miss this case.
             return !SafeTan(HalfPi, v) && v == 0;
         }},
        {"SafeTan of infinity",
         [] {
             Real v = 7;
             return !SafeTan(HUGE_VALL, v) && v == 0;
         }},
        {"TriangleAreaWeights flat triangle",
         [] {
             Real w[3], total, largest;
             // The point lies on the same line as the corners, so all three partial areas are 0
             // and dividing by their sum would give NaN.
             bool ok =
                 TriangleAreaWeights(TVec2(0, 0), TVec2(1, 1), TVec2(2, 2), TVec2(1, 1), w, total, largest);
             return !ok && AllFinite(w, 3) && IsFinite(total) && IsFinite(largest);
         }},
    };
}

} // namespace

TEST(DegenerateSpaceInput, EveryCaseFailsCleanly) {
    // EXPECT_TRUE keeps the loop going after a failure, so one run reports every broken case by
    // name.
    for (const Case& c : Cases())
        EXPECT_TRUE(c.run()) << c.name;
}

TEST(SafeMath, ArcSinAndTan) {
    Real v = 0;
    EXPECT_TRUE(SafeArcSin(1, v));
    // Exactly 1 and -1 belong to the accepted range; the check must not shut out the end points.
    EXPECT_EQ(v, asinl(1.0L));
    EXPECT_TRUE(SafeArcSin(-1, v));
    EXPECT_EQ(v, -asinl(1.0L));
    EXPECT_TRUE(SafeArcSin(0.5L, v));
    EXPECT_NEAR(static_cast<double>(v), M_PI / 6, 1e-15);
    EXPECT_TRUE(SafeTan(0.5L, v));
    // An exact comparison: the result must be the quotient of sinl and cosl, which may differ from
    // tanl in the last bit.
    EXPECT_EQ(v, sinl(0.5L) / cosl(0.5L));
    EXPECT_TRUE(SafeTan(-1.2L, v));
    EXPECT_LT(v, 0);
}

TEST(SafeMath, TriangleAreaWeights) {
    Real w[3], total, largest;
    TVec2 t0(0, 0), t1(4, 0), t2(0, 4);
    EXPECT_TRUE(TriangleAreaWeights(t0, t1, t2, t0, w, total, largest));
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 0);
    EXPECT_EQ(w[2], 0);
    // The total is the true area, 4 * 4 / 2 = 8, not the doubled cross product.
    EXPECT_EQ(total, 8);
    EXPECT_EQ(largest, 1);
    // Inside: barycentric coordinates; (1, 2) = 0.25 t0 + 0.25 t1 + 0.5 t2.
    const TVec2 pts[4] = {t0, t1, t2, TVec2(1, 2)};
    // This overload takes the three corners and then the point in one array. The partial areas are
    // 2, 2 and 4 out of 8, which gives the exact weights below.
    EXPECT_TRUE(TriangleAreaWeights(pts, w, total, largest));
    EXPECT_EQ(w[0], 0.25L);
    EXPECT_EQ(w[1], 0.25L);
    EXPECT_EQ(w[2], 0.5L);
    EXPECT_EQ(largest, 0.5L);
    // Outside: the areas are unsigned, so the weights no longer sum to 1 of the triangle.
    EXPECT_TRUE(TriangleAreaWeights(t0, t1, t2, TVec2(4, 4), w, total, largest));
    // Seen from (4, 4), each side spans a triangle of area 8, so the sum is 24, three times the
    // real area. The three weights tie, which is why largest can be compared with w[0].
    EXPECT_EQ(total, 24);
    EXPECT_EQ(largest, w[0]);
}
