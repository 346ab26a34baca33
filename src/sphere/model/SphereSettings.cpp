#include "sphere/model/SphereSettings.h"

#include <cmath>

namespace kv {

namespace {

// Positions in integer array 1 (intsB).
enum : int {
    SphereSlotMouseMode = 0,
    SphereSlotOpaque,
    SphereSlotPointSize,
    SphereSlotDisplayMode,
    SphereSlotColorOption,
    SphereSlotDashLength,
    SphereSlotDecimals,
    SphereSlotShowUnits,
    SphereSlotUnused8,
    SphereSlotToolbar,
    SphereSlotTickStepX = 12,
    SphereSlotTickStepY,
    SphereSlotLabelsInDotted = 17,
    SphereSlotLabelPlacement,
    SphereSlotHighResolution
};
// Positions in real array 1 (realsB).
enum : int { SphereSlotObserver = 0, SphereSlotZoom = 3, SphereSlotRotationStep };

constexpr int SphereMaxPointSize = 9999; // four digits in the point-size prompt
constexpr int SphereMaxDecimals = 15;    // the Decimals command's limit
constexpr int SphereMaxTickPixels = 2000;
constexpr int SphereMaxDashLength = 1000;
constexpr int SphereLabelsOnTop = 927, SphereLabelsBeside = 928;
// Painted, dotted and shown; the ray-traced mode (3) is the solid window's.
constexpr int SphereLastDisplayMode = 2;
constexpr int SphereRayTracedMode = 3;
constexpr Real SphereZoomMin = static_cast<Real>(1e-12), SphereZoomMax = static_cast<Real>(1e6);

// A value within [lo, hi] replaces `into`; any other leaves the window's value.
void TakeSphereInt(int32_t value, int lo, int hi, int16_t& into) {
    if (value >= lo && value <= hi) into = static_cast<int16_t>(value);
}
void TakeSphereReal(Real value, Real lo, Real hi, Real& into) {
    if (std::isfinite(value) && value >= lo && value <= hi) into = value;
}

} // namespace

void StoreSphereSettings(const TSphereSettings& s, TKindSettings& file) {
    auto& a = file.intsB;
    a[SphereSlotMouseMode] = s.mouseMode;
    a[SphereSlotOpaque] = s.labelsOpaque ? 1 : 0;
    a[SphereSlotPointSize] = s.pointSize;
    a[SphereSlotDisplayMode] = s.displayMode;
    a[SphereSlotColorOption] = s.colorOption ? 1 : 0;
    a[SphereSlotDashLength] = s.dashLength;
    a[SphereSlotDecimals] = s.decimals;
    a[SphereSlotShowUnits] = s.showUnits ? 1 : 0;
    a[SphereSlotUnused8] = -1;
    a[SphereSlotToolbar] = s.toolbarOpen ? 1 : 0;
    a[10] = a[11] = 0;
    a[SphereSlotTickStepX] = s.tickStepX;
    a[SphereSlotTickStepY] = s.tickStepY;
    a[14] = a[15] = a[16] = -1;
    a[SphereSlotLabelsInDotted] = s.labelsInDotted ? 1 : 0;
    a[SphereSlotLabelPlacement] = s.labelPlacement;
    a[SphereSlotHighResolution] = s.highResolutionMetafile ? 1 : 0;

    auto& r = file.realsB;
    r[SphereSlotObserver] = s.observer.x;
    r[SphereSlotObserver + 1] = s.observer.y;
    r[SphereSlotObserver + 2] = s.observer.z;
    r[SphereSlotZoom] = s.zoomFactor;
    r[SphereSlotRotationStep] = s.rotationStep;

    file.bytesA[0] = file.bytesB[0] = file.bytesC[0] = 0;
}

void TakeSphereSettings(const TKindSettings& file, TSphereSettings& s) {
    const auto& a = file.intsB;
    TakeSphereInt(a[SphereSlotMouseMode], FirstMouseMode, LastMouseMode, s.mouseMode);
    s.labelsOpaque = a[SphereSlotOpaque] != 0;
    TakeSphereInt(a[SphereSlotPointSize], 1, SphereMaxPointSize, s.pointSize);
    if (a[SphereSlotDisplayMode] == SphereRayTracedMode)
        s.displayMode = 0;
    else
        TakeSphereInt(a[SphereSlotDisplayMode], 0, SphereLastDisplayMode, s.displayMode);
    s.colorOption = a[SphereSlotColorOption] != 0;
    TakeSphereInt(a[SphereSlotDashLength], 1, SphereMaxDashLength, s.dashLength);
    TakeSphereInt(a[SphereSlotDecimals], 0, SphereMaxDecimals, s.decimals);
    s.showUnits = a[SphereSlotShowUnits] != 0;
    s.toolbarOpen = a[SphereSlotToolbar] != 0;
    TakeSphereInt(a[SphereSlotTickStepX], 1, SphereMaxTickPixels, s.tickStepX);
    TakeSphereInt(a[SphereSlotTickStepY], 1, SphereMaxTickPixels, s.tickStepY);
    s.labelsInDotted = a[SphereSlotLabelsInDotted] != 0;
    TakeSphereInt(a[SphereSlotLabelPlacement], SphereLabelsOnTop, SphereLabelsBeside, s.labelPlacement);
    s.highResolutionMetafile = a[SphereSlotHighResolution] != 0;

    const auto& r = file.realsB;
    s.observer = SphereObserverOrDefault(
        TVec3{r[SphereSlotObserver], r[SphereSlotObserver + 1], r[SphereSlotObserver + 2]});
    TakeSphereReal(r[SphereSlotZoom], SphereZoomMin, SphereZoomMax, s.zoomFactor);
    TakeSphereReal(r[SphereSlotRotationStep], SphereZoomMin, Pi80, s.rotationStep);
}

} // namespace kv
