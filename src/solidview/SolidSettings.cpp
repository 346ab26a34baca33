#include "solidview/SolidSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/win/FigrWin.h" // the mouse modes

namespace kv {

namespace {

enum TSolidSlot : int {
    SlotMouseMode = 0,
    SlotOpaque = 1,
    SlotPointSize = 2,
    SlotDisplayMode = 3,
    SlotColorDashed = 4,
    SlotDashedColor = 5,
    SlotDecimals = 6,
    SlotShowUnits = 7,
    SlotUnused8 = 8,
    SlotToolbar = 9,
    SlotZero10 = 10,
    SlotZero11 = 11,
    SlotMajorTick = 12,
    SlotMinorTick = 13,
    SlotUnused14 = 14,
    SlotUnused16 = 16,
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

constexpr int SettingsMaxDecimals = 15;    // the Decimals command's limit
constexpr int SettingsMaxPointSize = 9999; // four digits in the point-size prompt
constexpr int SettingsMaxTick = 100;       // pixels
constexpr Real SettingsMaxZoom = 100;      // one step of the zoom commands
constexpr Real SettingsSmallestZoom = 1.0001L;
constexpr Real SettingsDegree = Pi80 / 180;
// The observer stays outside the unit scene and within what the camera handles.
constexpr Real SettingsObserverMin = 1, SettingsObserverMax = 1e6L;

int16_t SettingsClamped(int32_t value, int lo, int hi) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, lo, hi));
}

Real SettingsClampedReal(Real value, Real lo, Real hi, Real fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

} // namespace

void StoreSolidSettings(const TSolidSettings& s, TKindSettings& file) {
    auto& a = file.intsB;
    a[SlotMouseMode] = s.mouseMode;
    a[SlotOpaque] = s.labelsOpaque ? 1 : 0;
    a[SlotPointSize] = s.pointSize;
    a[SlotDisplayMode] = s.displayMode;
    a[SlotColorDashed] = s.colorDashed ? 1 : 0;
    a[SlotDashedColor] = s.dashedColor;
    a[SlotDecimals] = s.decimals;
    a[SlotShowUnits] = s.showUnits ? 1 : 0;
    a[SlotUnused8] = -1;
    a[SlotToolbar] = s.toolbarOpen ? 1 : 0;
    a[SlotZero10] = a[SlotZero11] = 0;
    a[SlotMajorTick] = s.majorTick;
    a[SlotMinorTick] = s.minorTick;
    for (int i = SlotUnused14; i <= SlotUnused16; ++i)
        a[static_cast<size_t>(i)] = -1;
    a[SlotLabelsInDotted] = s.labelsInDotted ? 1 : 0;
    a[SlotLabelPosition] = s.labelPosition;
    a[SlotHighResolution] = s.highResolution ? 1 : 0;
    file.realsB[SlotObserverX] = s.observer.x;
    file.realsB[SlotObserverY] = s.observer.y;
    file.realsB[SlotObserverZ] = s.observer.z;
    file.realsB[SlotZoom] = s.zoomFactor;
    file.realsB[SlotRotation] = s.rotationStep;
    file.bytesA[0] = file.bytesB[0] = file.bytesC[0] = 0;
}

void TakeSolidSettings(const TKindSettings& file, TSolidSettings& s) {
    const auto& a = file.intsB;
    s.mouseMode = SettingsClamped(a[SlotMouseMode], FirstMouseMode, LastMouseMode);
    s.labelsOpaque = a[SlotOpaque] != 0;
    s.pointSize = SettingsClamped(a[SlotPointSize], 1, SettingsMaxPointSize);
    // A ray trace is started by the user, never by opening the window.
    const int32_t mode = a[SlotDisplayMode];
    s.displayMode = mode == SolidModeDotted || mode == SolidModeShown ? static_cast<int16_t>(mode)
                                                                      : int16_t{SolidModePainted};
    s.colorDashed = a[SlotColorDashed] != 0;
    s.dashedColor = SettingsClamped(a[SlotDashedColor], 0, PaletteColorCount - 1);
    s.decimals = SettingsClamped(a[SlotDecimals], 0, SettingsMaxDecimals);
    s.showUnits = a[SlotShowUnits] != 0;
    s.toolbarOpen = a[SlotToolbar] != 0;
    s.majorTick = SettingsClamped(a[SlotMajorTick], 1, SettingsMaxTick);
    s.minorTick = SettingsClamped(a[SlotMinorTick], 1, SettingsMaxTick);
    s.labelsInDotted = a[SlotLabelsInDotted] != 0;
    const int32_t position = a[SlotLabelPosition];
    s.labelPosition = position == SolidLabelsBeside ? SolidLabelsBeside : SolidLabelsOnTop;
    s.highResolution = a[SlotHighResolution] != 0;
    const TVec3 observer{file.realsB[SlotObserverX], file.realsB[SlotObserverY], file.realsB[SlotObserverZ]};
    const Real far = std::max({std::fabs(observer.x), std::fabs(observer.y), std::fabs(observer.z)});
    const bool finite = std::isfinite(observer.x) && std::isfinite(observer.y) && std::isfinite(observer.z);
    s.observer =
        finite && far >= SettingsObserverMin && far <= SettingsObserverMax ? observer : DefaultObserver;
    s.zoomFactor =
        SettingsClampedReal(file.realsB[SlotZoom], SettingsSmallestZoom, SettingsMaxZoom, SolidDefaultZoom);
    s.rotationStep = SettingsClampedReal(file.realsB[SlotRotation], SettingsDegree / 100,
                                         180 * SettingsDegree, DefaultRotationStep);
}

} // namespace kv
