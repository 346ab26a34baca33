#pragma once
// The options of a Penrose window and where the settings file keeps them: the
// second integer array holds the option words, the second real array the zoom
// factor and the shift fraction. Values from a file are clamped to their ranges.

#include <array>
#include <cstdint>

#include "framework/KindSettings.h"
#include "kernel/Vec2.h"

namespace kv {

inline constexpr int16_t PenroseFirstButtonMode = 121;
inline constexpr int16_t PenroseLastButtonMode = 124;

struct TPenroseOptions {
    std::array<bool, 5> families{}; // Ammann families 1-5 shown
    bool barsDotted = true;
    bool hideTiles = false;
    bool forced = false;
    bool curves = false;
    bool compatibility = true;
    int16_t buttonMode = PenroseFirstButtonMode; // 121 attach, 122 recolour, 123 text, 124 pictures
    int16_t colourMode = 0;                      // 0 full colour, 1 grey tiles, 2 white tiles
};

// What the settings file holds beyond the options.
struct TPenroseViewSettings {
    int16_t decimals = 5;
    Real zoomFactor = 1.01L;
    Real shiftFraction = 0.01L;
};

inline constexpr int16_t PenroseMaxDecimals = 18;

void StorePenroseSettings(const TPenroseOptions& options, const TPenroseViewSettings& view,
                          TKindSettings* settings);
// Integers other than zero count as on; the button mode, the colour mode and the
// decimals are clamped, and a zoom factor or shift fraction that is not a sound
// positive number keeps the value given.
void TakePenroseSettings(const TKindSettings& settings, TPenroseOptions* options, TPenroseViewSettings* view);

} // namespace kv
