/*
 * Copies the window's options and view values to fixed places in the settings arrays and back.
 * Both functions must use the same index for the same value, or settings already stored are read
 * as something else.
 */
#include "special/penrose/PenroseOptions.h"

#include <algorithm>
#include <cmath>

namespace kv {

void StorePenroseSettings(const TPenroseOptions& o, const TPenroseViewSettings& view, TKindSettings* s) {
    for (size_t f = 0; f < 5; ++f)
        s->intsB[f] = o.families[f] ? 1 : 0;
    s->intsB[5] = o.barsDotted;
    s->intsB[6] = o.hideTiles;
    s->intsB[7] = o.forced;
    s->intsB[8] = o.curves;
    s->intsB[9] = o.compatibility;
    s->intsB[10] = o.buttonMode;
    s->intsB[11] = view.decimals;
    s->intsB[12] = o.colourMode;
    s->realsB[0] = view.zoomFactor;
    s->realsB[1] = view.shiftFraction;
}

void TakePenroseSettings(const TKindSettings& s, TPenroseOptions* o, TPenroseViewSettings* view) {
    for (size_t f = 0; f < 5; ++f)
        o->families[f] = s.intsB[f] != 0;
    o->barsDotted = s.intsB[5] != 0;
    o->hideTiles = s.intsB[6] != 0;
    o->forced = s.intsB[7] != 0;
    o->curves = s.intsB[8] != 0;
    o->compatibility = s.intsB[9] != 0;
    // Clamping precedes the narrowing to 16 bits; a stored 7 becomes 121 and 500 becomes 124.
    o->buttonMode =
        static_cast<int16_t>(std::clamp<int32_t>(s.intsB[10], PenroseFirstButtonMode, PenroseLastButtonMode));
    view->decimals = static_cast<int16_t>(std::clamp<int32_t>(s.intsB[11], 0, PenroseMaxDecimals));
    o->colourMode = static_cast<int16_t>(std::clamp<int32_t>(s.intsB[12], 0, 2));
    // Both bounds are exclusive, so a zoom factor of exactly 1 is refused and the caller's value
    // stays. NaN and infinity fail the first test.
    auto sound = [](Real v, Real lo, Real hi) {
        return std::isfinite(static_cast<double>(v)) && v > lo && v < hi;
    };
    if (sound(s.realsB[0], 1, 100)) view->zoomFactor = s.realsB[0];
    if (sound(s.realsB[1], 0, 1)) view->shiftFraction = s.realsB[1];
}

} // namespace kv
