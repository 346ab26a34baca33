/*
 * Turns the colour point of a triangle into a mixed colour, and typed channel values back into a
 * point and a brightness. Going forward, the area weights are scaled by the brightness into
 * channels, which are then packed into one integer. Going back, the typed values divided by their
 * sum serve as the weights of the three corners. Nothing is kept between calls: results are
 * returned and the caller applies them.
 */
#include "special/rgb/RgbMix.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/Dialogs.h"
#include "kernel/NumberText.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/SafeMath.h"

namespace kv {

namespace {

// The values dialog's edits hold at most this many characters.
constexpr size_t RgbFieldChars = 29;
constexpr Real RgbChannelsBelow = 256;

// A typed channel: a finite number that is not negative, or nothing.
std::optional<Real> RgbTypedValue(std::string_view text) {
    text = text.substr(0, RgbFieldChars);
    // A number beyond the extended range would read as 0.
    if (NumberTextOverflows(DecimalCommaAsPoint(text))) return std::nullopt;
    const std::optional<Real> v = ParseRealField(text);
    if (!v || !std::isfinite(*v) || *v < 0) return std::nullopt;
    return v;
}

} // namespace

bool RgbWeightsOf(const TVec2 corners[3], TVec2 C, TRgbWeights& out) {
    Real total = 0, largest = 0;
    Real w[3];
    if (!TriangleAreaWeights(corners[0], corners[1], corners[2], C, w, total, largest)) return false;
    for (int i = 0; i < 3; ++i)
        out.w[i] = w[i];
    out.largest = largest;
    return true;
}

TRgbChannels RgbChannelsOf(const TRgbWeights& weights, Real brightness) {
    TRgbChannels c;
    // With no positive largest weight, NaN included, the result is black instead of a division by
    // zero.
    if (!(weights.largest > 0)) return c;
    // Dividing by the largest weight keeps the proportions and lets the brightness alone set the
    // top channel: weights 0.5, 0.3, 0.2 at brightness 0.8 give k = 1.6 and 204, 122.4, 81.6
    // before rounding.
    const Real k = brightness / weights.largest;
    c.r = RoundToInt(255 * k * weights.w[RgbRedCorner]);
    c.g = RoundToInt(255 * k * weights.w[RgbGreenCorner]);
    c.b = RoundToInt(255 * k * weights.w[RgbBlueCorner]);
    return c;
}

uint32_t RgbColorRef(const TRgbChannels& c) {
    return (static_cast<uint32_t>(c.r) & 0xFF) | (static_cast<uint32_t>(c.g) & 0xFF) << 8 |
           (static_cast<uint32_t>(c.b) & 0xFF) << 16;
}

TRgbApply RgbApplyValues(std::string_view red, std::string_view green, std::string_view blue,
                         const TVec2 corners[3]) {
    TRgbApply result;
    const std::optional<Real> typed[3] = {RgbTypedValue(red), RgbTypedValue(green), RgbTypedValue(blue)};
    if (!typed[0] || !typed[1] || !typed[2]) {
        result.code = CodeOutOfRange;
        return result;
    }
    Real v[3] = {*typed[0], *typed[1], *typed[2]};
    const int32_t rounded[3] = {RoundToInt(v[0]), RoundToInt(v[1]), RoundToInt(v[2])};
    // Values that all round below 256 count as channels and set the brightness too; otherwise only
    // their ratio matters. 200, 100, 100 gives brightness 0.784 and weights 0.5, 0.25, 0.25; 600,
    // 300, 300 gives the same point but leaves the brightness alone.
    if (rounded[0] < RgbChannelsBelow && rounded[1] < RgbChannelsBelow && rounded[2] < RgbChannelsBelow) {
        result.setsBrightness = true;
        result.brightness = static_cast<Real>(std::max({rounded[0], rounded[1], rounded[2]})) *
                            static_cast<Real>(RgbBrightnessPerStep);
        for (int i = 0; i < 3; ++i)
            v[i] = rounded[i];
    }
    const Real s = v[0] + v[1] + v[2];
    // Black has no hue: the point stays where it is (the brightness went to 0 above).
    if (!(s > 0) || !std::isfinite(s)) return result;
    result.movesPoint = true;
    result.point = (v[0] / s) * corners[RgbRedCorner] + (v[1] / s) * corners[RgbGreenCorner] +
                   (v[2] / s) * corners[RgbBlueCorner];
    return result;
}

bool RgbIsOutsideDomain(const TVec2 points[4], TVec2 P, int index) {
    if (index < 0 || index > RgbColourPoint) return false;
    TVec2 triangle[4] = {points[0], points[1], points[2], points[0]};
    if (index < RgbColourPoint) triangle[index] = P;
    // The closing corner is copied after the swap, because moving corner 0 changes both ends of
    // the outline.
    triangle[3] = triangle[0];
    const TVec2 tested = index == RgbColourPoint ? P : points[RgbColourPoint];
    return !Vec2InConvexPolygon(triangle, 3, tested);
}

} // namespace kv
