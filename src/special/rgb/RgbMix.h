#pragma once
// The colour-mixing demo without a window: the weights of the colour point in the
// triangle of the red, green and blue corners, the mixed colour at a brightness, the
// typed values that move the point, and where its points may be dragged.

#include <cstdint>
#include <string_view>

#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"

namespace kv {

// Corner order of the triangle: red, green, blue.
inline constexpr int RgbRedCorner = 0, RgbGreenCorner = 1, RgbBlueCorner = 2;
// The point that carries the colour.
inline constexpr int RgbColourPoint = 3;
// 1/255, a little above, as the demo has always scaled a typed channel.
inline constexpr double RgbBrightnessPerStep = 0.003921569;

struct TRgbWeights {
    Real w[3] = {0, 0, 0}; // red, green, blue; summing to 1
    Real largest = 0;
};

// The weights of C: the area of the sub-triangle opposite each corner over the sum of
// the three. False (no weights) when the sum is below 1e-16.
bool RgbWeightsOf(const TVec2 corners[3], TVec2 C, TRgbWeights& out);

struct TRgbChannels {
    int32_t r = 0, g = 0, b = 0;
};
// The mixture at brightness b: the largest channel is 255 b, the others in the
// weights' proportions.
TRgbChannels RgbChannelsOf(const TRgbWeights& weights, Real brightness);
// As a colour reference: red | green << 8 | blue << 16, each cut to 8 bits.
uint32_t RgbColorRef(const TRgbChannels& c);

// What the typed values do.
struct TRgbApply {
    int16_t code = 0;            // 0, or CodeOutOfRange with nothing changed
    bool setsBrightness = false; // all three below 256 once rounded
    Real brightness = 0;
    bool movesPoint = false; // false when the three are 0: the point stays
    TVec2 point{0, 0};
};
// The three texts (red, green, blue) read as numbers; the corners' current positions.
TRgbApply RgbApplyValues(std::string_view red, std::string_view green, std::string_view blue,
                         const TVec2 corners[3]);

// Whether moving point `index` to P would leave the colour point outside the triangle
// (points[0..3]: the corners and the colour point as they stand). Other points are free.
bool RgbIsOutsideDomain(const TVec2 points[4], TVec2 P, int index);

} // namespace kv
