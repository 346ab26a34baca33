/*
 * Converts between the spherical window's settings record and the arrays of its settings file.
 * Both directions treat the slots common to all kinds first and the 3-D view's slots after them.
 * Storing writes the record as it stands; the range checks happen on taking, so the record passed
 * in must already hold usable defaults.
 */
#include "sphere/model/SphereSettings.h"

#include <cmath>

#include "engine/model/KindSettingSlots.h"

namespace kv {

namespace {

// Slots 0, 1, 2, 4, 6, 7, 9, 10 and 11 of integer array 1 are every kind's, 3, 5, 8 and
// 12..19 and real array 1 the 3-D view's (KindSettingSlots.h).
enum : int {
    SphereSlotDisplayMode = 3,
    SphereSlotDashLength = 5,
    SphereSlotTickStepX = 12,
    // Counts on from the slot before: 13 here, and 18 and 19 after SphereSlotLabelsInDotted.
    SphereSlotTickStepY,
    SphereSlotLabelsInDotted = 17,
    SphereSlotLabelPlacement,
    SphereSlotHighResolution
};
// Positions in real array 1 (realsB).
enum : int { SphereSlotObserver = 0, SphereSlotZoom = 3, SphereSlotRotationStep };

constexpr int SphereMaxTickPixels = 2000;
constexpr int SphereMaxDashLength = 1000;
constexpr int SphereLabelsOnTop = 927, SphereLabelsBeside = 928;
// Painted, dotted and shown; the ray-traced mode (3) is the solid window's.
constexpr int SphereLastDisplayMode = 2;
constexpr int SphereRayTracedMode = 3;
constexpr Real SphereZoomMin = static_cast<Real>(1e-12), SphereZoomMax = static_cast<Real>(1e6);

// A value within [lo, hi] replaces `into`; any other leaves the window's value.
void TakeSphereInt(int32_t value, int lo, int hi, int16_t& into) {
    // The test is made on the 32-bit value before narrowing: 65537 cast first would become 1 and
    // pass as a valid step.
    if (value >= lo && value <= hi) into = static_cast<int16_t>(value);
}
void TakeSphereReal(Real value, Real lo, Real hi, Real& into) {
    if (std::isfinite(value) && value >= lo && value <= hi) into = value;
}

} // namespace

void StoreSphereSettings(const TSphereSettings& s, TKindSettings& file) {
    StoreKindCommonSlots(s, file);
    // The values are matched by position, so their order must follow the parameter's fields.
    StoreSpaceViewSlots({s.displayMode,
                         s.dashLength,
                         {s.tickStepX, s.tickStepY},
                         s.labelsInDotted,
                         s.labelPlacement,
                         s.highResolutionMetafile,
                         s.observer,
                         s.zoomFactor,
                         s.rotationStep},
                        file);
}

void TakeSphereSettings(const TKindSettings& file, TSphereSettings& s) {
    TakeKindCommonSlots(file, TSlotRule::Keep, s);
    const auto& a = file.intsB;
    // Mode 3 is tested apart because TakeSphereInt would reject it and leave the record's mode,
    // which need not be 0.
    if (a[SphereSlotDisplayMode] == SphereRayTracedMode)
        s.displayMode = 0;
    else
        TakeSphereInt(a[SphereSlotDisplayMode], 0, SphereLastDisplayMode, s.displayMode);
    TakeSphereInt(a[SphereSlotDashLength], 1, SphereMaxDashLength, s.dashLength);
    TakeSphereInt(a[SphereSlotTickStepX], 1, SphereMaxTickPixels, s.tickStepX);
    TakeSphereInt(a[SphereSlotTickStepY], 1, SphereMaxTickPixels, s.tickStepY);
    s.labelsInDotted = a[SphereSlotLabelsInDotted] != 0;
    TakeSphereInt(a[SphereSlotLabelPlacement], SphereLabelsOnTop, SphereLabelsBeside, s.labelPlacement);
    s.highResolutionMetafile = a[SphereSlotHighResolution] != 0;

    const auto& r = file.realsB;
    s.observer = SphereObserverOrDefault(
        TVec3{r[SphereSlotObserver], r[SphereSlotObserver + 1], r[SphereSlotObserver + 2]});
    TakeSphereReal(r[SphereSlotZoom], SphereZoomMin, SphereZoomMax, s.zoomFactor);
    // The zoom's lower limit serves here just as a small positive bound: a step of zero or below
    // is refused and the record's step stays.
    TakeSphereReal(r[SphereSlotRotationStep], SphereZoomMin, Pi80, s.rotationStep);
}

} // namespace kv
