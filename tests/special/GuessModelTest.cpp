// The guessing game without a window: each kind of example is confirmed by solving
// z -> a z + b or a conj(z) + b from the three vertex pairs; the corner circles of a
// square view; the check, the caption and the hint's key element for every kind,
// including a glide axis that misses the view.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <set>

#include "special/guess/GuessModel.h"

using namespace kv;

namespace {

using GuessZ = std::complex<long double>;

// x becomes the real part and y the imaginary part, so turning and scaling the plane is one
// complex multiplication.
GuessZ GuessToZ(TVec2 p) {
    return {p.x, p.y};
}

// The similarity sending P[i] to Q[i] for all three, direct (a z + b) or opposite
// (a conj(z) + b); false when neither fits.
struct TGuessFit {
    // Says which form a and b belong to: when it is false they apply to conj(z), not to z.
    bool direct = false;
    GuessZ a, b;
};
// Two pairs fix a and b, and the third decides whether the form fits. For red 0+i, 1+2i, 3+i and
// blue 2-i, 3-2i, 5-i, the direct form gives a = -i, b = 1-i and sends the third vertex to 2-4i, a
// miss; the opposite form gives a = 1, b = 2 and hits 5-i. The first two red vertices must differ,
// and the three must not be collinear: both forms would then fit and direct, tried first, would
// win.
bool GuessFitSimilarity(const TVec2 P[3], const TVec2 Q[3], TGuessFit& fit) {
    const GuessZ p0 = GuessToZ(P[0]), p1 = GuessToZ(P[1]), p2 = GuessToZ(P[2]);
    const GuessZ q0 = GuessToZ(Q[0]), q1 = GuessToZ(Q[1]), q2 = GuessToZ(Q[2]);
    for (bool direct : {true, false}) {
        const GuessZ z0 = direct ? p0 : std::conj(p0), z1 = direct ? p1 : std::conj(p1),
                     z2 = direct ? p2 : std::conj(p2);
        // Subtracting two pairs cancels b, which leaves a as a quotient; b then follows from the
        // first pair.
        const GuessZ a = (q1 - q0) / (z1 - z0);
        const GuessZ b = q0 - a * z0;
        // The tolerance is an absolute distance in the plane. When neither form passes, fit keeps
        // what the caller had in it.
        if (std::abs(a * z2 + b - q2) < 1e-12L) {
            fit = {direct, a, b};
            return true;
        }
    }
    return false;
}

// std::arg answers between -180 and 180 degrees; negative angles get a full turn added, so -90
// becomes 270 and the result can be compared with the example's own degrees.
long double GuessDegrees(GuessZ a) {
    long double d = std::arg(a) * 180 / std::numbers::pi_v<long double>;
    if (d < 0) d += 360;
    return d;
}

// The braces zero every entry first, so exactly one kind is left to draw from.
TGuessKinds OnlyKind(int kind) {
    TGuessKinds k{};
    k[kind] = 1;
    return k;
}

// The view is off the origin and not square, so a formula that only works in a centred square
// would show. The fit uses the vertices alone, which makes it an independent check on the scale
// and degrees stored in the example.
TEST(GuessModel, EachKindIsTheTransformationItClaims) {
    const TGuessView view{{1, -2}, 6, 4};
    for (int kind = 0; kind < GuessKindCount; ++kind) {
        for (uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(seed));
            TRandom random(seed);
            TGuessExample e;
            // These two stop the test at once, since all that follows reads the example and
            // assumes its kind.
            ASSERT_TRUE(GuessNewExample(random, OnlyKind(kind), view, e));
            ASSERT_EQ(static_cast<int>(e.kind), kind);
            TGuessFit fit;
            ASSERT_TRUE(GuessFitSimilarity(e.red, e.blue, fit));
            const long double modulus = std::abs(fit.a);
            // The case numbers are the values of TGuessKind, so reordering that enumeration would
            // pair kinds with the wrong checks.
            switch (kind) {
            case 0:
                EXPECT_TRUE(fit.direct);
                // With a = 1 there is neither turn nor scaling, and only the shift b remains.
                EXPECT_NEAR(std::abs(fit.a - GuessZ(1)), 0, 1e-12L);
                break;
            case 1: {
                EXPECT_FALSE(fit.direct);
                EXPECT_NEAR(modulus, 1, 1e-12L);
                // An involution: applied twice it is the identity.
                const GuessZ z(0.3L, -1.7L);
                // Applying the opposite form twice gives |a|^2 z + a conj(b) + b. For a reflection
                // the last two terms cancel and z comes back; z itself is an arbitrary point.
                const GuessZ once = fit.a * std::conj(z) + fit.b;
                EXPECT_NEAR(std::abs(fit.a * std::conj(once) + fit.b - z), 0, 1e-12L);
                break;
            }
            case 2:
                EXPECT_TRUE(fit.direct);
                EXPECT_NEAR(modulus, 1, 1e-12L);
                // The range checked next keeps the angle well away from 0 and 360, where a tiny
                // error could jump a full turn.
                EXPECT_NEAR(GuessDegrees(fit.a), e.degrees, 1e-9L);
                EXPECT_GE(e.degrees, 30);
                EXPECT_LT(e.degrees, 150);
                break;
            case 3: {
                EXPECT_FALSE(fit.direct);
                EXPECT_NEAR(modulus, 1, 1e-12L);
                const GuessZ z(0.3L, -1.7L);
                const GuessZ once = fit.a * std::conj(z) + fit.b;
                // The same double application as for the reflection, but here a shift of twice the
                // glide is left over, so the point must not return.
                EXPECT_GT(std::abs(fit.a * std::conj(once) + fit.b - z), 1e-6L) << "a glide is no involution";
                break;
            }
            case 4: {
                EXPECT_TRUE(fit.direct);
                // Comparing a itself, not its modulus, also rules out any turn: a has to be the
                // real, positive scale.
                EXPECT_NEAR(std::abs(fit.a - GuessZ(e.scale)), 0, 1e-12L);
                bool inTable = false;
                for (long double k :
                     {0.5L, 1.0L / 3, 0.75L, 0.4L, 0.6L, 0.8L, 2.0L / 3, std::sqrt(0.5L), std::sqrt(0.75L)})
                    inTable = inTable || std::fabs(k - e.scale) < 1e-15L;
                EXPECT_TRUE(inTable) << e.scale;
                EXPECT_LT(e.scale, 1);
                break;
            }
            case 5:
                EXPECT_TRUE(fit.direct);
                EXPECT_NEAR(modulus, e.scale, 1e-12L);
                EXPECT_LT(e.scale, 1);
                EXPECT_NEAR(GuessDegrees(fit.a), e.degrees, 1e-9L);
                break;
            }
            // Blue letters: three different ones of G..Z.
            std::set<int16_t> letters(e.blueLabels, e.blueLabels + 3);
            // The set drops repeats, so a size of three proves that the letters differ.
            EXPECT_EQ(letters.size(), 3u);
            for (int16_t c : e.blueLabels) {
                // Letters count from A as 0, so G is 6 and Z is 25.
                EXPECT_GE(c, 6);
                EXPECT_LE(c, 25);
            }
        }
    }
}

TEST(GuessModel, ASquareViewPutsTheTrianglesInTouchingCornerCircles) {
    TRandom random(5);
    TGuessExample e;
    ASSERT_TRUE(GuessNewExample(random, GuessStartKinds, TGuessView{{0, 0}, 5, 5}, e));
    // The centres lie r inside two opposite corners, 2(5 - r)sqrt(2) apart. Setting that equal to
    // 2r gives r = 10 - 5 sqrt(2), about 2.93, with the red centre near (-2.07, 2.07).
    const long double r = 10 - 5 * std::sqrt(2.0L);
    EXPECT_NEAR(e.r, r, 1e-15L);
    EXPECT_NEAR(e.redCentre.x, -5 + r, 1e-15L);
    EXPECT_NEAR(e.redCentre.y, 5 - r, 1e-15L);
    EXPECT_NEAR(e.blueCentre.x, 5 - r, 1e-15L);
    EXPECT_NEAR(e.blueCentre.y, -5 + r, 1e-15L);
    // The circles of radius r touch each other.
    EXPECT_NEAR(std::hypot(e.blueCentre.x - e.redCentre.x, e.blueCentre.y - e.redCentre.y), 2 * r, 1e-14L);
    // The red vertices lie on a circle of half that radius, so the triangle stays well inside its
    // corner circle.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::hypot(e.red[i].x - e.redCentre.x, e.red[i].y - e.redCentre.y), r / 2, 1e-15L);
}

TEST(GuessModel, OnlyReflectionMirrorsInTheBisectorOfTheCentres) {
    for (uint64_t seed = 1; seed < 6; ++seed) {
        TRandom random(seed);
        TGuessExample e;
        ASSERT_TRUE(GuessNewExample(random, OnlyKind(1), TGuessView{{2, 1}, 7, 3}, e));
        // Each blue vertex is its red one mirrored in the bisector of the centres.
        const TVec2 m = 0.5L * (e.redCentre + e.blueCentre);
        // The normal of the bisector, scaled to length 1 below so that the dot product is a true
        // distance. The centres must not coincide.
        TVec2 n = e.blueCentre - e.redCentre;
        const long double len = std::hypot(n.x, n.y);
        n = (1 / len) * n;
        for (int i = 0; i < 3; ++i) {
            // The signed distance of the red vertex from the bisector; moving back by twice that
            // along the normal lands equally far on the other side.
            const long double d = (e.red[i].x - m.x) * n.x + (e.red[i].y - m.y) * n.y;
            const TVec2 mirrored = e.red[i] - (2 * d) * n;
            EXPECT_NEAR(mirrored.x, e.blue[i].x, 1e-14L);
            EXPECT_NEAR(mirrored.y, e.blue[i].y, 1e-14L);
        }
    }
}

// With no kind to choose from the call reports false, so callers have to look at the result before
// they use the example.
TEST(GuessModel, NoEnabledKindDrawsNothing) {
    TRandom random(3);
    TGuessExample e;
    EXPECT_FALSE(GuessNewExample(random, TGuessKinds{}, TGuessView{}, e));
}

TEST(GuessModel, OnlyTheRightCorrespondenceSolves) {
    struct Case {
        // Entry i is the point that point i is sent to, or -1 for none. Points 0 to 2 are red and
        // 3 to 5 blue, so only 3, 4, 5 in this order solves; the right triangle with its vertices
        // permuted does not.
        int16_t map[6];
        bool solved;
    } cases[] = {
        {{3, 4, 5, -1, -1, -1}, true},  {{4, 5, 3, -1, -1, -1}, false}, // A onto the second blue vertex
        {{3, 5, 4, -1, -1, -1}, false}, {{3, 4, -1, -1, -1, -1}, false},
        {{6, 7, 8, -1, -1, -1}, false}, // images beside the blue triangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGuessSolved(c.map, 6), c.solved);
    // An empty map with no points is a valid question and counts as unsolved.
    EXPECT_FALSE(IsGuessSolved(nullptr, 0));
}

TEST(GuessModel, CaptionCountsTheAttempts) {
    struct Case {
        // No attempts give the bare title, one gives the singular, and from two on an "s" is added
        // to the word passed in. Success replaces the count, so the 3 in the last row does not
        // appear.
        int attempts;
        bool solved;
        const char* title;
    } cases[] = {
        {0, false, "transformar rubro em azul"},
        {1, false, "transformar rubro em azul (1 tente)"},
        {2, false, "transformar rubro em azul (2 tentes)"},
        {3, true, "transformar rubro em azul : sucesso"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuessTitle("transformar rubro em azul", "tente", "sucesso", c.attempts, c.solved), c.title);
}

// --- the hint ---

struct TGuessHintFixture {
    TGuessExample e;
    // The same square as the centre and half sizes passed to the example below, written as left,
    // right, bottom, top. The two have to be changed together.
    TGuessViewRect view{-5, 5, -5, 5};
    explicit TGuessHintFixture(int kind, uint64_t seed) {
        TRandom random(seed);
        GuessNewExample(random, OnlyKind(kind), TGuessView{{0, 0}, 5, 5}, e);
    }
    // The hint gets only the kind, the vertices and the view, so it has to recover centre, axis or
    // vector from the triangles and not from the example's stored degrees or scale.
    TGuessHint Hint() const { return GuessHintOf(e.kind, e.red, e.blue, view); }
};

// Zero when the vectors are parallel. Divided by the length of a, it is the distance of the tip of
// b from the line along a, which is how the tests below use it.
long double GuessCross(TVec2 a, TVec2 b) {
    return a.x * b.y - a.y * b.x;
}

TEST(GuessHint, TranslationArrowIsTheVectorFromTheCentroid) {
    TGuessHintFixture f(0, 11);
    const TGuessHint h = f.Hint();
    ASSERT_TRUE(h.arrow);
    EXPECT_FALSE(h.hasCentre);
    const TVec2 G = (1.0L / 3) * (f.e.red[0] + f.e.red[1] + f.e.red[2]);
    EXPECT_NEAR(h.tail.x, G.x, 1e-15L);
    EXPECT_NEAR(h.tail.y, G.y, 1e-15L);
    // In a translation any vertex and its image give the same vector, so the first pair is enough.
    const TVec2 v = f.e.blue[0] - f.e.red[0];
    EXPECT_NEAR(h.head.x - h.tail.x, v.x, 1e-15L);
    EXPECT_NEAR(h.head.y - h.tail.y, v.y, 1e-15L);
}

TEST(GuessHint, MirrorLinePassesThroughEveryMidpoint) {
    for (uint64_t seed : {2u, 9u, 31u}) {
        TGuessHintFixture f(1, seed);
        const TGuessHint h = f.Hint();
        ASSERT_TRUE(h.line);
        const TVec2 d = h.lineTo - h.lineFrom;
        for (int i = 0; i < 3; ++i) {
            // The midpoint of a point and its mirror image lies on the mirror line, so each of the
            // three has to be at distance zero from it.
            const TVec2 m = 0.5L * (f.e.red[i] + f.e.blue[i]);
            EXPECT_NEAR(GuessCross(d, m - h.lineFrom) / std::hypot(d.x, d.y), 0, 1e-12L) << i;
        }
        // It crosses the whole window.
        EXPECT_GT(std::hypot(d.x, d.y), 1000);
    }
}

TEST(GuessHint, CentresOfRotationDilationAndSpiral) {
    for (int kind : {2, 4, 5})
        for (uint64_t seed : {3u, 8u, 77u, 500u}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(seed));
            TGuessHintFixture f(kind, seed);
            const TGuessHint h = f.Hint();
            ASSERT_TRUE(h.hasCentre);
            ASSERT_TRUE(h.centreFound);
            EXPECT_FALSE(h.arrow);
            const TVec2 X = h.centre;
            const GuessZ x = GuessToZ(X);
            // Measured from the fixed point, each blue vertex is a times its red one, so the
            // quotient is a for every pair. A wrong centre would give different quotients. The
            // centre must not fall on a red vertex, or this divides by zero.
            GuessZ ratio0 = (GuessToZ(f.e.blue[0]) - x) / (GuessToZ(f.e.red[0]) - x);
            for (int i = 0; i < 3; ++i) {
                const GuessZ p = GuessToZ(f.e.red[i]) - x, q = GuessToZ(f.e.blue[i]) - x;
                if (kind == 2) {
                    // A rotation keeps the distance from its centre.
                    EXPECT_NEAR(std::abs(p), std::abs(q), 1e-11L) << i;
                }
                if (kind == 4) {
                    // In a dilation the centre, the red vertex and its image lie on one line.
                    EXPECT_NEAR(GuessCross(f.e.red[i] - X, f.e.blue[i] - X), 0, 1e-11L) << i;
                }
                // One ratio and angle for every pair.
                EXPECT_NEAR(std::abs(q / p - ratio0), 0, 1e-10L) << i;
            }
        }
}

TEST(GuessHint, GlideArrowLiesOnTheAxisWithItsHeadInView) {
    for (uint64_t seed : {4u, 12u, 60u, 601u}) {
        TGuessHintFixture f(3, seed);
        const TGuessHint h = f.Hint();
        ASSERT_TRUE(h.arrow);
        // A side plus its glide image: the parts across the axis cancel and twice the part along
        // it remains, which gives the axis direction without asking the model. It vanishes only
        // for a side perpendicular to the axis.
        const TVec2 w = (f.e.red[2] - f.e.red[0]) + (f.e.blue[2] - f.e.blue[0]);
        const TVec2 t = h.head - h.tail;
        EXPECT_NEAR(GuessCross(w, t), 0, 1e-12L) << "parallel to the axis";
        // The glide is the reflection in the axis followed by t: t is as long as the
        // component of Q0 - P0 along the axis.
        const TVec2 d = f.e.blue[0] - f.e.red[0];
        // The reflection changes only the part across the axis, so the part along it is the glide
        // itself.
        const long double along = std::fabs(d.x * w.x + d.y * w.y) / std::hypot(w.x, w.y);
        EXPECT_NEAR(std::hypot(t.x, t.y), along, 1e-12L);
        EXPECT_TRUE(f.view.Holds(h.head));
        // The tail lies on the axis through the midpoint of P0 Q0.
        const TVec2 m = 0.5L * (f.e.red[0] + f.e.blue[0]);
        EXPECT_NEAR(GuessCross(w, h.tail - m), 0, 1e-12L);
    }
}

// A fixed glide: the reflection in the x axis, then (2, 0).
struct TGuessGlideCase {
    const char* name;
    TGuessViewRect view;
    bool arrow;
    long double tailX; // with the arrow
};

TEST(GuessHint, GlideArrowMovesBackByTenthsOrNotAtAll) {
    const TVec2 P[3] = {{0, 1}, {1, 2}, {3, 1}};
    TVec2 Q[3];
    for (int i = 0; i < 3; ++i)
        Q[i] = TVec2(P[i].x + 2, -P[i].y);
    // M1 = (1, 0), t = (2, 0): the head is at (3, 0).
    const TGuessGlideCase cases[] = {
        {"head in view", {-5, 5, -5, 5}, true, 1},
        {"head beyond the right edge", {-5, 2.45L, -1, 1}, true, 0.4L}, // back by 3 tenths
        {"view behind the tail", {-10, -9, -1, 1}, true, -11},          // back by 60 tenths
        {"view ahead of the head", {10, 12, -1, 1}, false, 0},
        {"axis misses the view", {-5, 5, 1, 3}, false, 0},
    };
    for (const TGuessGlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TGuessHint h = GuessHintOf(TGuessKind::Glide, P, Q, c.view);
        ASSERT_EQ(h.arrow, c.arrow);
        if (!c.arrow) continue;
        EXPECT_NEAR(h.tail.x, c.tailX, 1e-12L);
        EXPECT_NEAR(h.head.x - h.tail.x, 2, 1e-12L);
        // Moving the arrow must not change its length, and the head, not the tail, is what has to
        // be visible: in the third case the tail at -11 lies outside.
        EXPECT_TRUE(c.view.Holds(h.head));
        // The fewest tenths: one tenth less would leave the head outside.
        if (c.tailX != 1) {
            // Puts the head one step of 0.2 forward again: 2.6 is past the edge at 2.45. A tail at
            // 1 means the arrow never moved, so there is no step to take back.
            EXPECT_FALSE(c.view.Holds(h.head + TVec2(0.2L, 0)));
        }
    }
}

// The strokes come back as offsets from the head, not as points: the head at (3, 0) does not
// appear in the expected values.
TEST(GuessHint, ArrowStrokesAreTheReversedShaftTurnedBy30Degrees) {
    TVec2 h1, h2;
    ASSERT_TRUE(GuessArrowStrokes({0, 0}, {3, 0}, 0.5L, h1, h2));
    // The shaft points along +x; the strokes go back at +-30 degrees.
    EXPECT_NEAR(h1.x, -0.866L * 0.5L, 1e-15L);
    EXPECT_NEAR(h1.y, -0.25L, 1e-15L);
    EXPECT_NEAR(h2.x, -0.866L * 0.5L, 1e-15L);
    EXPECT_NEAR(h2.y, 0.25L, 1e-15L);
    // A shaft without length has no direction, so the call reports false.
    EXPECT_FALSE(GuessArrowStrokes({1, 1}, {1, 1}, 0.5L, h1, h2));
}

// The rows fit (resolution + 150) divided by 1250 / pointSize, both divisions in whole numbers:
// 1150 / 250 gives 4. A size of 0 has to act like 1, and for 2000 the inner quotient drops to 0,
// yet 1150 is expected, so the divisor must not fall below 1.
TEST(GuessHint, DiscRadiusSurvivesAPointSizeOfZero) {
    struct Case {
        int32_t resolution, pointSize, radius;
    } cases[] = {
        {1000, 0, 0},                     // 1150 / 1250
        {1000, 1, 0},       {1100, 1, 1}, // 1250 / 1250
        {1000, 5, 4},                     // 1150 / 250
        {1000, 2000, 1150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuessDiscRadius(c.resolution, c.pointSize), c.radius) << c.resolution << " " << c.pointSize;
}

} // namespace
