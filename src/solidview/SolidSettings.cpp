/*
 * Moves the solid window's settings between its record and the numbered slots of a settings file.
 * Storing writes the record's values as they are, and the range checks are made on taking, so a
 * file edited by hand still yields a usable view. In both directions the slots common to the kinds
 * are handled first by shared functions, then the 3-D view's own slots.
 */
#include "solidview/SolidSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/model/KindSettingSlots.h"
#include "engine/win/FigrWin.h" // the mouse modes

namespace kv {

namespace {

// Slots 0, 1, 2, 4, 6, 7, 9, 10 and 11 of array 1 are every kind's, 3, 5, 8 and 12..19
// and real array 1 the 3-D view's (KindSettingSlots.h).
enum TSolidSlot : int {
    SlotDisplayMode = 3,
    SlotDashedColor = 5,
    SlotMajorTick = 12,
    SlotMinorTick = 13,
    SlotLabelsInDotted = 17,
    SlotLabelPosition = 18,
    SlotHighResolution = 19
};
enum TSolidRealSlot : int {
    SlotObserverX = 0,
    SlotObserverY = 1,
    SlotObserverZ = 2,
    SlotZoom = 3,
    SlotRotation = 4
};

constexpr int SettingsMaxTick = 100;  // pixels
constexpr Real SettingsMaxZoom = 100; // one step of the zoom commands
constexpr Real SettingsSmallestZoom = 1.0001L;
// Radians in one degree, as the rotation step is kept in radians.
constexpr Real SettingsDegree = Pi80 / 180;
// The observer stays outside the unit scene and within what the camera handles.
constexpr Real SettingsObserverMin = 1, SettingsObserverMax = 1e6L;

// Clamps before narrowing: 65541 cut to 16 bits first would become 5 and pass as a valid tick,
// whereas here it gives 100.
int16_t SettingsClamped(int32_t value, int lo, int hi) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, lo, hi));
}

// The finite test comes first because clamping a NaN gives the NaN back.
Real SettingsClampedReal(Real value, Real lo, Real hi, Real fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

} // namespace

void StoreSolidSettings(const TSolidSettings& s, TKindSettings& file) {
    StoreKindCommonSlots(s, file);
    // The values are matched by position, so their order here must follow the members of the
    // slots' struct.
    StoreSpaceViewSlots({s.displayMode,
                         s.dashedColor,
                         {s.majorTick, s.minorTick},
                         s.labelsInDotted,
                         s.labelPosition,
                         s.highResolution,
                         s.observer,
                         s.zoomFactor,
                         s.rotationStep},
                        file);
}

void TakeSolidSettings(const TKindSettings& file, TSolidSettings& s) {
    TakeKindCommonSlots(file, TSlotRule::Clamp, s);
    const auto& a = file.intsB;
    // A ray trace is started by the user, never by opening the window.
    const int32_t mode = a[SlotDisplayMode];
    s.displayMode = mode == SolidModeDotted || mode == SolidModeShown ? static_cast<int16_t>(mode)
                                                                      : int16_t{SolidModePainted};
    s.dashedColor = SettingsClamped(a[SlotDashedColor], 0, PaletteColorCount - 1);
    s.majorTick = SettingsClamped(a[SlotMajorTick], 1, SettingsMaxTick);
    s.minorTick = SettingsClamped(a[SlotMinorTick], 1, SettingsMaxTick);
    s.labelsInDotted = a[SlotLabelsInDotted] != 0;
    const int32_t position = a[SlotLabelPosition];
    s.labelPosition = position == SolidLabelsBeside ? SolidLabelsBeside : SolidLabelsOnTop;
    s.highResolution = a[SlotHighResolution] != 0;
    const TVec3 observer{file.realsB[SlotObserverX], file.realsB[SlotObserverY], file.realsB[SlotObserverZ]};
    // The largest coordinate decides, not the distance: (0.5, -3, 2) gives 3 and is kept, (0.9,
    // 0.9, 0.9) gives 0.9 and falls back to the default.
    const Real far = std::max({std::fabs(observer.x), std::fabs(observer.y), std::fabs(observer.z)});
    const bool finite = std::isfinite(observer.x) && std::isfinite(observer.y) && std::isfinite(observer.z);
    s.observer =
        finite && far >= SettingsObserverMin && far <= SettingsObserverMax ? observer : DefaultObserver;
    // A finite factor too small is raised to 1.0001, not replaced by the default 1.01, so a zoom
    // step always changes the scale.
    s.zoomFactor =
        SettingsClampedReal(file.realsB[SlotZoom], SettingsSmallestZoom, SettingsMaxZoom, SolidDefaultZoom);
    // From a hundredth of a degree to half a turn.
    s.rotationStep = SettingsClampedReal(file.realsB[SlotRotation], SettingsDegree / 100,
                                         180 * SettingsDegree, DefaultRotationStep);
}

} // namespace kv
