// The limb of the unit sphere and the visibility of sphere points, against closed
// forms and against the geometry of the line of sight itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "sphere/model/Limb.h"

using namespace kv;

namespace {

double LimbD(Real x) {
    return static_cast<double>(x);
}

// Observers all around the sphere, one straight above it and one just outside it.
const TVec3 LimbObservers[] = {{6, 8, 5}, {0, 0, 3}, {-2, 0.5L, -1}, {0.3L, -1.2L, 0.4L}, {0, 0, -1.5L}};

TEST(SphereLimb, PointsTouchTheSphereAlongTheLinesOfSight) {
    for (TVec3 o : LimbObservers) {
        const TSphereLimb limb = SphereLimb(o);
        const Real d = sqrtl(Vec3Dot(o, o));
        // The radius vectors are perpendicular to the view and to each other, of
        // length sqrt(1 - 1/d^2), and u is horizontal.
        const Real r = sqrtl(1 - 1 / (d * d));
        EXPECT_NEAR(LimbD(sqrtl(Vec3Dot(limb.u, limb.u))), LimbD(r), 1e-15);
        EXPECT_NEAR(LimbD(sqrtl(Vec3Dot(limb.v, limb.v))), LimbD(r), 1e-15);
        EXPECT_EQ(limb.u.z, 0);
        EXPECT_NEAR(LimbD(Vec3Dot(limb.u, limb.direction)), 0, 1e-15);
        EXPECT_NEAR(LimbD(Vec3Dot(limb.u, limb.v)), 0, 1e-15);
        EXPECT_EQ(limb.point, limb.centre + limb.u);
        for (int k = 0; k < 64; ++k) {
            const TVec3 p = LimbPointAt(limb, 2 * kv::Pi80 * k / 64);
            EXPECT_NEAR(LimbD(sqrtl(Vec3Dot(p, p))), 1, 1e-15) << k;
            EXPECT_NEAR(LimbD(Vec3Dot(o, p)), 1, 1e-15) << k;
        }
    }
}

TEST(SphereLimb, DefaultObserverGivesTheClosedForms) {
    const TSphereLimb limb = SphereLimb(DefaultSphereObserver);
    // |O| = sqrt 125: the limb's plane lies 1/sqrt 125 from the centre.
    EXPECT_NEAR(LimbD(sqrtl(Vec3Dot(limb.centre, limb.centre))), 1 / std::sqrt(125.0), 1e-15);
    EXPECT_NEAR(LimbD(sqrtl(Vec3Dot(limb.u, limb.u))), std::sqrt(1 - 1 / 125.0), 1e-15);
    EXPECT_NEAR(LimbD(limb.direction.x), 6 / std::sqrt(125.0), 1e-15);
    EXPECT_NEAR(LimbD(limb.direction.y), 8 / std::sqrt(125.0), 1e-15);
    EXPECT_NEAR(LimbD(limb.direction.z), 5 / std::sqrt(125.0), 1e-15);
}

TEST(SphereObserver, OnlyAFiniteObserverOutsideTheSphereIsTaken) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    struct TCase {
        TVec3 o;
        bool valid;
    } cases[] = {
        {{6, 8, 5}, true},
        {{0, 0, 0}, false},
        {{0, 0, 0.5L}, false},
        {{1, 0, 0}, false},
        {{0, -1.0000005L, 0}, false},
        {{0, 0, 1.00001L}, true},
        {{nan, 8, 5}, false},
        {{6, inf, 5}, false},
        {{1e3000L, 0, 0}, false}, // so far out that |O| overflows
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ValidSphereObserver(c.o), c.valid)
            << LimbD(c.o.x) << " " << LimbD(c.o.y) << " " << LimbD(c.o.z);
        EXPECT_EQ(SphereObserverOrDefault(c.o), c.valid ? c.o : DefaultSphereObserver);
    }
    // A bad observer never reaches the limb's arithmetic.
    const TSphereLimb limb = SphereLimb(TVec3{0, 0, 0.5L});
    EXPECT_EQ(limb.point, SphereLimb(DefaultSphereObserver).point);
}

TEST(SphereVisibility, NearSideOnlyExceptWhenEveryLineIsShown) {
    struct TCase {
        TVec3 o, p;
        bool painted, dotted, shown;
    } cases[] = {
        {{6, 8, 5}, {0.6L, 0.8L, 0}, true, true, true},           // O.p = 8.4
        {{6, 8, 5}, {-0.6L, -0.8L, 0}, false, false, true},       // its antipode
        {{6, 8, 5}, {0, 0, 1}, true, true, true},                 // O.p = 5
        {{2, 0, 0}, {0.5L, sqrtl(0.75L), 0}, false, false, true}, // O.p = 1 exactly: on the limb
        {{2, 0, 0}, {0.5000001L, sqrtl(1 - 0.5000001L * 0.5000001L), 0}, true, true, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SpherePointVisible(c.o, c.p, 0), c.painted);
        EXPECT_EQ(SpherePointVisible(c.o, c.p, 1), c.dotted);
        EXPECT_EQ(SpherePointVisible(c.o, c.p, 2), c.shown);
    }
}

// A sphere point is visible exactly when the line of sight from the observer meets
// the sphere first at that point: the nearer root s of |O + s (p - O)| = 1 is s = 1.
TEST(SphereVisibility, AgreesWithTheNearerCrossingOfTheLineOfSight) {
    const Real golden = (3 - sqrtl(5)) * kv::Pi80;
    const int n = 2000;
    for (TVec3 o : LimbObservers) {
        int visible = 0;
        for (int i = 0; i < n; ++i) {
            const Real z = 1 - (2 * i + 1) / static_cast<Real>(n);
            const Real rho = sqrtl(1 - z * z);
            const TVec3 p{rho * cosl(golden * i), rho * sinl(golden * i), z};
            const TVec3 d = p - o;
            const Real a = Vec3Dot(d, d), b = 2 * Vec3Dot(o, d), c = Vec3Dot(o, o) - 1;
            const Real disc = b * b - 4 * a * c;
            const Real nearer = (-b - sqrtl(std::max(disc, Real(0)))) / (2 * a);
            if (fabsl(Vec3Dot(o, p) - 1) < 1e-9L) continue; // too close to the limb to tell
            const bool first = fabsl(nearer - 1) < 1e-9L;
            EXPECT_EQ(SpherePointVisible(o, p, 0), first) << i;
            visible += first;
        }
        // The near cap's share of the sphere's area is (1 - 1/|O|) / 2.
        const Real share = (1 - 1 / sqrtl(Vec3Dot(o, o))) / 2;
        EXPECT_NEAR(visible / static_cast<double>(n), LimbD(share), 0.01);
    }
}

} // namespace
