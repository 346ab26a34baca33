// The colour-mixing demo without a window: the weights and channels at the corners,
// sides and centroid of the triangle, the typed values (with the black, negative and
// non-numeric ones that must change nothing or only the brightness), and where the
// colour point and the corners may be dragged.

#include <gtest/gtest.h>

#include <cmath>

#include "special/rgb/RgbMix.h"

using namespace kv;

namespace {

// The demo's starting corners R, V, A.
const TVec2 RgbCorners[3] = {{-2, -3.5L}, {4.3L, -3.5L}, {3, 4}};

// The mean of the corners, about (1.77, -1), where the three weights are equal.
TVec2 RgbCentroid() {
    return (1.0L / 3) * (RgbCorners[0] + RgbCorners[1] + RgbCorners[2]);
}

// For triangles that have weights: a failure to compute them is reported here as a test failure,
// so callers need check only the channels.
TRgbChannels RgbAt(TVec2 C, long double brightness) {
    TRgbWeights w;
    EXPECT_TRUE(RgbWeightsOf(RgbCorners, C, w));
    return RgbChannelsOf(w, brightness);
}

// A channel is 255 times the brightness times its weight over the largest weight. Midway between R
// and V the weights are 1/2, 1/2 and 0, which gives 255,255,0 and not half values; at A with
// brightness 0.8 blue is 255 * 0.8 = 204.
TEST(RgbMix, ChannelsAtTheCentroidCornersAndSides) {
    struct Case {
        const char* name;
        TVec2 C;
        long double brightness;
        int32_t r, g, b;
    } cases[] = {
        {"centroid, full brightness", RgbCentroid(), 1, 255, 255, 255},
        {"centroid, dark", RgbCentroid(), 0, 0, 0, 0},
        {"anywhere, dark", {1, -2}, 0, 0, 0, 0},
        {"at R", RgbCorners[0], 1, 255, 0, 0},
        {"at R, half bright", RgbCorners[0], 0.5L, 127, 0, 0}, // 127.5: halves go towards zero
        {"at V", RgbCorners[1], 1, 0, 255, 0},
        {"at A", RgbCorners[2], 0.8L, 0, 0, 204},
        {"R-V midpoint: yellow", 0.5L * (RgbCorners[0] + RgbCorners[1]), 1, 255, 255, 0},
        {"centroid, start brightness", RgbCentroid(), 2.0L / 3, 170, 170, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRgbChannels ch = RgbAt(c.C, c.brightness);
        EXPECT_EQ(ch.r, c.r);
        EXPECT_EQ(ch.g, c.g);
        EXPECT_EQ(ch.b, c.b);
    }
}

// R has no weight on the opposite side, so red must come out as exactly 0 even if the computed
// weight is off by a rounding error. Whichever of V and A is nearer gives the full 255.
TEST(RgbMix, OnSideVAItHasNoRed) {
    for (long double s : {0.1L, 0.5L, 0.77L}) {
        const TRgbChannels ch = RgbAt((1 - s) * RgbCorners[1] + s * RgbCorners[2], 1);
        EXPECT_EQ(ch.r, 0) << s;
        EXPECT_EQ(std::max(ch.g, ch.b), 255) << s;
    }
}

TEST(RgbMix, LargestChannelFollowsTheBrightnessAnywhereInside) {
    for (TVec2 C : {TVec2(0, -2), TVec2(2, 0), TVec2(3.5L, -3)})
        for (long double b : {0.0L, 0.25L, 2.0L / 3, 1.0L}) {
            const TRgbChannels ch = RgbAt(C, b);
            // lround takes halves away from zero while the channels take them towards zero; the
            // small subtraction makes the two agree. For 0.25 the value is 63.75, so the largest
            // channel is 64.
            EXPECT_EQ(std::max({ch.r, ch.g, ch.b}), static_cast<int32_t>(std::lround(255 * b - 1e-9L)));
        }
}

TEST(RgbMix, DegenerateTriangleHasNoWeights) {
    // The three corners lie on the line y = x, so the area is zero and the weights cannot be
    // formed, even for a point that is itself a corner.
    const TVec2 flat[3] = {{0, 0}, {1, 1}, {2, 2}};
    TRgbWeights w;
    EXPECT_FALSE(RgbWeightsOf(flat, {1, 1}, w));
}

TEST(RgbMix, ColorRefPacksRedLowest) {
    EXPECT_EQ(RgbColorRef({255, 0, 0}), 0x0000FFu);
    EXPECT_EQ(RgbColorRef({1, 2, 3}), 0x030201u);
    // A channel keeps its low byte alone: 263 becomes 7 and nothing is carried into green.
    EXPECT_EQ(RgbColorRef({256 + 7, 0, 0}), 0x000007u);
}

// Spaces around a number and a decimal comma are accepted. Text left after the number, an empty
// field, a negative, a non-finite or an overflowing value gives code 17, and then neither the
// brightness nor the point may be set. A value above 255 still places the point but leaves the
// brightness alone.
TEST(RgbMix, TypedValues) {
    const TVec2 R = RgbCorners[0], V = RgbCorners[1];
    struct Case {
        const char* r;
        const char* g;
        const char* b;
        int16_t code;
        bool setsBrightness;
        long double brightness;
        bool moves;
        TVec2 point;
    } cases[] = {
        {"255", "0", "0", 0, true, 255 * 0.003921569L, true, R},
        {"128", "128", "0", 0, true, 128 * 0.003921569L, true, 0.5L * (R + V)},
        {"  128,0 ", "128", "0", 0, true, 128 * 0.003921569L, true, 0.5L * (R + V)},
        {"300", "0", "0", 0, false, 0, true, R}, // the brightness stays
        {"300", "300", "0", 0, false, 0, true, 0.5L * (R + V)},
        {"0", "0", "0", 0, true, 0, false, {0, 0}}, // black: the point stays, the brightness 0
        {"-1", "0", "0", 17, false, 0, false, {0, 0}},
        {"0", "0", "-0.5", 17, false, 0, false, {0, 0}},
        {"nan", "0", "0", 17, false, 0, false, {0, 0}},
        {"inf", "0", "0", 17, false, 0, false, {0, 0}},
        {"0", "1e5000", "0", 17, false, 0, false, {0, 0}},
        {"0", "1,5e5000", "0", 17, false, 0, false, {0, 0}},
        {"12abc", "0", "0", 17, false, 0, false, {0, 0}},
        {"", "0", "0", 17, false, 0, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.r) + "," + c.g + "," + c.b);
        const TRgbApply a = RgbApplyValues(c.r, c.g, c.b, RgbCorners);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.setsBrightness, c.setsBrightness);
        // The brightness and the point are compared only when their flags are set; in the other
        // rows the table's 0 and {0, 0} are mere fillers.
        if (c.setsBrightness) {
            EXPECT_NEAR(a.brightness, c.brightness, 1e-15L);
        }
        EXPECT_EQ(a.movesPoint, c.moves);
        if (c.moves) {
            EXPECT_NEAR(a.point.x, c.point.x, 1e-15L);
            EXPECT_NEAR(a.point.y, c.point.y, 1e-15L);
        }
    }
}

TEST(RgbMix, TypedValuesShowAgainAfterApplying) {
    const TRgbApply a = RgbApplyValues("255", "0", "0", RgbCorners);
    ASSERT_TRUE(a.movesPoint);
    const TRgbChannels ch = RgbAt(a.point, a.brightness);
    EXPECT_EQ(ch.r, 255);
    EXPECT_EQ(ch.g, 0);
    EXPECT_EQ(ch.b, 0);
    // 255 * 0.003921569 is about 1.000000095, slightly above 1. The channel then comes to about
    // 255.00002, which still rounds to 255, so the typed value reads back unchanged.
    EXPECT_GT(a.brightness, 1.0L);
}

TEST(RgbMix, WhereThePointsMayBeDragged) {
    const TVec2 pts[4] = {RgbCorners[0], RgbCorners[1], RgbCorners[2], {1.5L, -1}};
    struct Case {
        const char* name;
        int index;
        TVec2 to;
        bool outside;
    } cases[] = {
        {"C inside", 3, {2, -2}, false},
        {"C on side R-V", 3, {1, -3.5L}, false},
        {"C beyond side R-V", 3, {1, -3.6L}, true},
        {"C far away", 3, {40, 40}, true},
        {"R farther out", 0, {-6, -6}, false},
        {"R across C", 0, {3, 0}, true},
        {"V onto the line R-A", 1, {0.5L, 0.25L}, true},
        {"A lowered but still above C", 2, {2, -0.5L}, false},
        {"A below C", 2, {3, -2}, true},
        {"rectangle corner anywhere", 4, {100, -100}, false},
        {"later point", 9, {100, -100}, false},
        {"no point", -1, {100, -100}, false},
    };
    // `pts` has four entries, so for indices 4, 9 and -1 the answer must come without reading the
    // table at that index.
    for (const Case& c : cases)
        EXPECT_EQ(RgbIsOutsideDomain(pts, c.to, c.index), c.outside) << c.name;
}

} // namespace
