// Positions on the sphere's arcs and circles and the clipping of arcs at the limb:
// the worked cases, and properties against dense sampling of the curves.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sphere/model/SphereArcs.h"

using namespace kv;

namespace {

double ArcsD(Real x) {
    return static_cast<double>(x);
}

// The arc from (1, 0, 0) to (0, 1, 0) on the equator.
TGreatCircleRec ArcsEquatorQuarter() {
    TGreatCircleRec g;
    g.start = TVec3{1, 0, 0};
    g.tangent = TVec3{0, 1, 0};
    g.pole = TVec3{0, 0, 1};
    g.angle = kv::Pi80 / 2;
    return g;
}

// The circle of angular radius rho about the north pole, from (sin rho, 0, cos rho).
TSphCircleFrame ArcsPolarCircle(Real rho, TVec3& first) {
    TSphCircleFrame f;
    f.centre = TVec3{0, 0, cosl(rho)};
    f.radial = TVec3{sinl(rho), 0, 0};
    f.binormal = TVec3{0, sinl(rho), 0};
    f.height = kv::Pi80 / 2 - rho;
    first = f.centre + f.radial;
    return f;
}

TEST(SphereArcPosition, WorkedCasesOnTheEquator) {
    const TGreatCircleRec g = ArcsEquatorQuarter();
    const double a = std::acos(0.6);
    struct TCase {
        TVec3 p;
        bool whole;
        bool on;
        double t;
    } cases[] = {
        {{0.6L, 0.8L, 0}, false, true, a},
        {{0.6L, -0.8L, 0}, false, false, -a},
        {{0.6L, 0.8L, 0}, true, true, a},
        {{0.6L, -0.8L, 0}, true, true, -a},
        {{-1, 0, 0}, false, false, std::acos(-1.0)},
    };
    for (const TCase& c : cases) {
        Real t = 0;
        EXPECT_EQ(ArcParameter(g, c.whole, c.p, t), c.on);
        EXPECT_NEAR(ArcsD(t), c.t, 1e-15);
    }
    // From the pole every point of the equator is as near: no foot.
    TVec3 F{7, 7, 7};
    Real t = 9;
    EXPECT_FALSE(FootOnArc(g, true, TVec3{0, 0, 1}, F, t));
    EXPECT_EQ(F, (TVec3{7, 7, 7}));
    EXPECT_EQ(t, 9);
}

TEST(SphereArcPosition, CircleArcAcceptsAnglesBelowItsSpan) {
    TVec3 q;
    const TSphCircleFrame f = ArcsPolarCircle(0.5L, q);
    const auto at = [&](Real t) { return f.centre + cosl(t) * f.radial + sinl(t) * f.binormal; };
    struct TCase {
        Real t, degrees;
        bool on;
    } cases[] = {
        {kv::Pi80 / 2 - 1e-6L, 90, true},
        {kv::Pi80 / 2 + 1e-6L, 90, false},
        {3, 360, true},
        {0.1L, -10, false},
        {6, 360, true},
        {6, 300, false},
    };
    for (const TCase& c : cases) {
        Real t = 0;
        EXPECT_EQ(PointOnCircleArc(f, q, c.degrees, at(c.t), t), c.on) << ArcsD(c.t);
        EXPECT_NEAR(ArcsD(t), ArcsD(c.t), 1e-9);
    }
}

// The feet maximise P.X over the curve: dense sampling finds nothing nearer.
TEST(SphereArcPosition, FeetAreTheNearestPointsOfTheCurves) {
    const TGreatCircleRec g = ArcsEquatorQuarter();
    TVec3 q;
    const Real rho = 0.7L;
    const TSphCircleFrame f = ArcsPolarCircle(rho, q);
    const int samples = 20000;
    for (int i = 0; i < 40; ++i) {
        const Real z = 0.95L - 1.9L * i / 39, phi = 2.39996L * i;
        const TVec3 P{sqrtl(1 - z * z) * cosl(phi), sqrtl(1 - z * z) * sinl(phi), z};
        TVec3 F;
        Real t;
        FootOnArc(g, true, P, F, t);
        EXPECT_NEAR(ArcsD(Vec3Dot(F, F)), 1, 1e-15);
        EXPECT_NEAR(ArcsD(F.z), 0, 1e-15);
        TVec3 G;
        ASSERT_TRUE(FootOnCircle(TVec3{0, 0, 1}, f, q, 360, P, G, t));
        EXPECT_NEAR(ArcsD(G.z), std::cos(0.7), 1e-15);
        EXPECT_NEAR(ArcsD(Vec3Dot(G, G)), 1, 1e-15);
        Real bestGreat = -2, bestSmall = -2;
        for (int k = 0; k < samples; ++k) {
            const Real s = 2 * kv::Pi80 * k / samples;
            bestGreat = std::max(bestGreat, Vec3Dot(P, TVec3{cosl(s), sinl(s), 0}));
            bestSmall = std::max(bestSmall, Vec3Dot(P, f.centre + cosl(s) * f.radial + sinl(s) * f.binormal));
        }
        EXPECT_GE(ArcsD(Vec3Dot(P, F)), ArcsD(bestGreat) - 1e-15) << i;
        EXPECT_GE(ArcsD(Vec3Dot(P, G)), ArcsD(bestSmall) - 1e-15) << i;
    }
}

TEST(SphereLimbClip, WorkedArcsSeenFromTheDefaultObserver) {
    const TVec3 O{6, 8, 5};
    const TSphereLimb limb = SphereLimb(O);
    // Near side only: untouched.
    TVec3 a{0.6L, 0.8L, 0}, b{0, 0, 1};
    const TVec3 n = [&] {
        TVec3 v = Vec3Cross(a, b);
        Vec3Normalize(v);
        return v;
    }();
    EXPECT_EQ(ClipArcToVisible(O, limb, TVec3{}, n, a, b), ClipArcAllVisible);
    EXPECT_EQ(a, (TVec3{0.6L, 0.8L, 0}));
    EXPECT_EQ(b, (TVec3{0, 0, 1}));
    // Far side only: untouched, hidden.
    TVec3 c{-0.6L, -0.8L, 0}, d{0, 0, -1};
    EXPECT_EQ(ClipArcToVisible(O, limb, TVec3{}, n, c, d), ClipArcAllHidden);
    EXPECT_EQ(c, (TVec3{-0.6L, -0.8L, 0}));
}

// Arcs of great and small circles in every position: the result agrees with dense
// sampling of the arc (an arc whose ends are on one side but which dips to the other
// near one end included), and every crossing put in lies on the limb and on the arc.
TEST(SphereLimbClip, CrossingsLieOnTheLimbAndOnTheArc) {
    const TVec3 observers[] = {{6, 8, 5}, {-2, 0.5L, -1}, {0.3L, -1.2L, 0.4L}};
    int checked = 0;
    for (TVec3 O : observers) {
        const TSphereLimb limb = SphereLimb(O);
        for (int i = 0; i < 60; ++i) {
            // Pole and first point from a spiral; small circles for odd i.
            const Real z = 0.97L - 1.94L * i / 59, phi = 2.39996L * i;
            TVec3 pole{sqrtl(1 - z * z) * cosl(phi), sqrtl(1 - z * z) * sinl(phi), z};
            const Real rho = i % 2 ? 0.4L + 0.02L * i : kv::Pi80 / 2;
            // A unit basis across the pole.
            TVec3 e1 = Vec3Cross(pole, fabsl(pole.x) < 0.9L ? TVec3{1, 0, 0} : TVec3{0, 1, 0});
            Vec3Normalize(e1);
            const TVec3 e2 = Vec3Cross(pole, e1);
            const TVec3 centre = cosl(rho) * pole;
            const TVec3 u = sinl(rho) * e1, v = sinl(rho) * e2;
            // The arc turns from u towards v about n.
            TVec3 n = Vec3Cross(e1, e2);
            Vec3Normalize(n);
            const Real t0 = 0.37L * i, span = 0.3L + 2.7L * ((i * 7) % 11) / 11;
            const auto at = [&](Real s) { return centre + cosl(s) * u + sinl(s) * v; };
            TVec3 p1 = at(t0), p2 = at(t0 + span);
            // Visibility changes along the arc, by sampling.
            int changes = 0;
            bool nearLimb = false, prev = Vec3Dot(O, p1) > 1;
            for (int k = 1; k <= 4000; ++k) {
                const TVec3 s = at(t0 + span * k / 4000);
                nearLimb |= fabsl(Vec3Dot(O, s) - 1) < 1e-6L;
                const bool now = Vec3Dot(O, s) > 1;
                changes += now != prev;
                prev = now;
            }
            nearLimb |= fabsl(Vec3Dot(O, p1) - 1) < 1e-6L;
            if (nearLimb) continue;
            const bool vs = Vec3Dot(O, p1) > 1;
            const TVec3 q1 = p1, q2 = p2;
            const TClipArcResult r = ClipArcToVisible(O, limb, centre, n, p1, p2);
            ++checked;
            if (changes == 0) {
                EXPECT_EQ(r, vs ? ClipArcAllVisible : ClipArcAllHidden) << i;
                EXPECT_EQ(p1, q1);
                EXPECT_EQ(p2, q2);
                continue;
            }
            if (changes == 1) {
                EXPECT_EQ(r, vs ? ClipArcEndHidden : ClipArcStartHidden) << i;
            } else {
                EXPECT_EQ(r, vs ? ClipArcMiddleHidden : ClipArcMiddleVisible) << i;
            }
            for (TVec3 x : {p1, p2}) {
                if (x == q1 || x == q2) continue;
                EXPECT_NEAR(ArcsD(Vec3Dot(O, x)), 1, 1e-12) << i;
                EXPECT_NEAR(ArcsD(Vec3Dot(x, x)), 1, 1e-12) << i;
                EXPECT_NEAR(ArcsD(Vec3Dot(x, pole)), ArcsD(cosl(rho)), 1e-12) << i;
                Real t;
                PointOnShortArc(centre, q1, q2, x, t);
                EXPECT_LE(ArcsD(t), ArcsD(span) + 1e-9) << i;
            }
        }
    }
    EXPECT_GT(checked, 120);
}

} // namespace

namespace {

// The quarter of the equator from A = (1, 0, 0) to B = (0, 1, 0) as segment 0, and
// the half circle of angular radius 0.5 about the north pole as circle 0.
struct TArcsFigure {
    TArcsFigure() : m(TFigureCapacities::Spherical()) {
        m.AddPoint3D(1, 0, 0, -1, -1);
        m.AddPoint3D(0, 1, 0, -1, -1);
        m.AddPoint3D(0, 0, 1, -1, -1);
        m.AddPoint3D(sinl(0.5L), 0, cosl(0.5L), -1, -1);
        const int16_t s = m.AddSegment(0, 1);
        m.segments[s].shown = 1;
        m.segmentGreatCircles[s] = ArcsEquatorQuarter();
        const int16_t c = m.AddCircle(2, 3, 180);
        m.circles[c].shown = 1;
        TVec3 q;
        frames[static_cast<size_t>(c)] = ArcsPolarCircle(0.5L, q);
    }
    TFigureModel m;
    std::array<TSphCircleFrame, 1> frames{};
};

TEST(SphereHitTests, SegmentRatioAlongASingleHit) {
    TArcsFigure fig;
    const Real h = kv::Pi80 / 4;
    struct TCase {
        TVec3 p;
        int16_t first;
        double ratio;
    } cases[] = {
        {{cosl(h), sinl(h), 0.01L}, 0, 0.5}, // over the middle
        {{1, 0, 0.02L}, 0, 0},               // at the first point
        {{0, 1, 0}, 0, 1},
        {{-1, 0, 0}, -1, 0.5},               // on the great circle, off the arc
        {{cosl(h), sinl(h), 0.2L}, -1, 0.5}, // too far from it
    };
    for (const TCase& c : cases) {
        TVec3 p = c.p;
        Vec3Normalize(p);
        const TSphereHits hits = FindSegmentsNear(fig.m, p, 0.05L);
        EXPECT_EQ(hits.first, c.first);
        EXPECT_EQ(hits.second, -1);
        EXPECT_NEAR(ArcsD(hits.ratio), c.ratio, 1e-12);
    }
}

// The circle's ratio is a fraction of a full turn; the arc's far end is not a hit.
TEST(SphereHitTests, CircleRatioIsAFractionOfAFullTurn) {
    TArcsFigure fig;
    const Real rho = 0.5L;
    const auto at = [&](Real t) { return TVec3{sinl(rho) * cosl(t), sinl(rho) * sinl(t), cosl(rho)}; };
    TSphereHits hits = FindCirclesNear(fig.m, fig.frames, at(3 * kv::Pi80 / 4), 0.05L);
    EXPECT_EQ(hits.first, 0);
    EXPECT_NEAR(ArcsD(hits.ratio), 0.375, 1e-12);
    hits = FindCirclesNear(fig.m, fig.frames, at(kv::Pi80), 0.05L);
    EXPECT_EQ(hits.first, -1);
    hits = FindCirclesNear(fig.m, fig.frames, at(1.5L * kv::Pi80), 0.05L);
    EXPECT_EQ(hits.first, -1);
    // Hidden records are passed over.
    fig.m.circles[0].shown = 0;
    EXPECT_EQ(FindCirclesNear(fig.m, fig.frames, at(3 * kv::Pi80 / 4), 0.05L).first, -1);
}

} // namespace
