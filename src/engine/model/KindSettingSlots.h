#pragma once
// The slots of a construction kind's settings file that every kind writes alike, and
// the block the solid and the spherical window (the 3-D view's kinds) write alike.
// Each kind's settings record keeps its own names and defaults; these templates read
// and write the fields the kinds share (mouseMode, labelsOpaque, pointSize,
// colorDashed, decimals, showUnits, toolbarOpen), and each kind maps only its own
// slots (3, 5, 8 and 12 on of integer array 1, and the rest).

#include <algorithm>
#include <cstdint>

#include "framework/KindSettings.h"
#include "kernel/Vec3.h"
#include "view/MouseModes.h"

namespace kv {

// Positions in integer array 1 (intsB) that every kind shares.
enum : int {
    KindSlotMouseMode = 0,
    KindSlotOpaque = 1,
    KindSlotPointSize = 2,
    KindSlotColorDashed = 4,
    KindSlotDecimals = 6,
    KindSlotShowUnits = 7,
    KindSlotToolbar = 9,
    KindSlotZeroFirst = 10, // 10, 11: always 0
};

inline constexpr int KindSettingsMaxPointSize = 9999; // four digits in the point-size prompt
inline constexpr int KindSettingsMaxDecimals = 15;    // the Decimals command's limit

// What a value outside its domain does: leaves the record's value (the window's
// default), or is brought to the nearest end of the domain.
enum class TSlotRule { Keep, Clamp };

inline void TakeSlot(int32_t value, int lo, int hi, TSlotRule rule, int16_t& into) {
    if (rule == TSlotRule::Clamp)
        into = static_cast<int16_t>(std::clamp<int32_t>(value, lo, hi));
    else if (value >= lo && value <= hi)
        into = static_cast<int16_t>(value);
}

template <class TSettings> void StoreKindCommonSlots(const TSettings& s, TKindSettings& file) {
    auto& a = file.intsB;
    a[KindSlotMouseMode] = s.mouseMode;
    a[KindSlotOpaque] = s.labelsOpaque ? 1 : 0;
    a[KindSlotPointSize] = s.pointSize;
    a[KindSlotColorDashed] = s.colorDashed ? 1 : 0;
    a[KindSlotDecimals] = s.decimals;
    a[KindSlotShowUnits] = s.showUnits ? 1 : 0;
    a[KindSlotToolbar] = s.toolbarOpen ? 1 : 0;
    a[KindSlotZeroFirst] = a[KindSlotZeroFirst + 1] = 0;
}

template <class TSettings> void TakeKindCommonSlots(const TKindSettings& file, TSlotRule rule, TSettings& s) {
    const auto& a = file.intsB;
    TakeSlot(a[KindSlotMouseMode], FirstMouseMode, LastMouseMode, rule, s.mouseMode);
    s.labelsOpaque = a[KindSlotOpaque] != 0;
    TakeSlot(a[KindSlotPointSize], 1, KindSettingsMaxPointSize, rule, s.pointSize);
    s.colorDashed = a[KindSlotColorDashed] != 0;
    TakeSlot(a[KindSlotDecimals], 0, KindSettingsMaxDecimals, rule, s.decimals);
    s.showUnits = a[KindSlotShowUnits] != 0;
    s.toolbarOpen = a[KindSlotToolbar] != 0;
}

// The 3-D view's kinds: slot 3 the display mode, 5 the kind's own (the dashed lines'
// colour or length), 12 and 13 the tick sizes, 17 labels in the dotted mode, 18 the
// labels' place, 19 the high-resolution metafile (8 and 14..16 unused, -1); real
// array 1 the observer, the zoom factor and the rotation step; the byte arrays empty.
struct TSpaceViewSlots {
    int16_t displayMode = 0;
    int16_t slot5 = 0;
    int16_t ticks[2] = {0, 0};
    bool labelsInDotted = false;
    int16_t labelPlacement = 0;
    bool highResolution = false;
    TVec3 observer;
    Real zoomFactor = 0;
    Real rotationStep = 0;
};

inline void StoreSpaceViewSlots(const TSpaceViewSlots& v, TKindSettings& file) {
    auto& a = file.intsB;
    a[3] = v.displayMode;
    a[5] = v.slot5;
    a[8] = -1;
    a[12] = v.ticks[0];
    a[13] = v.ticks[1];
    a[14] = a[15] = a[16] = -1;
    a[17] = v.labelsInDotted ? 1 : 0;
    a[18] = v.labelPlacement;
    a[19] = v.highResolution ? 1 : 0;
    auto& r = file.realsB;
    r[0] = v.observer.x;
    r[1] = v.observer.y;
    r[2] = v.observer.z;
    r[3] = v.zoomFactor;
    r[4] = v.rotationStep;
    file.bytesA[0] = file.bytesB[0] = file.bytesC[0] = 0;
}

} // namespace kv
