/*
 * Copies the plane window's settings into numbered slots of the file's integer, real and byte
 * arrays, and back again. Both directions start with the slots common to every kind and then use
 * the same slot names, so moving a name moves it for storing and taking alike. Storing checks no
 * ranges; taking filters each number by its domain. Since many refused values leave the record
 * untouched, it must hold usable defaults before TakePlaneSettings is called.
 */
#include "plane/model/PlaneSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/model/KindSettingSlots.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Positions in integer array 1 (intsB), integer array 2 (intsC) and real array 1.
// Slots 0, 1, 2, 4, 6, 7, 9, 10 and 11 of array 1 are every kind's (KindSettingSlots.h).
enum : int {
    // These numbers are the file layout: changing one makes existing settings files load into the
    // wrong fields.
    SlotReserved = 3,
    SlotDashedColor = 5,
    SlotMonitorTraces = 8,
    // The four mark sizes fill slots 12 to 15, which is why the tick size has to start at 16. The
    // names after it count on to 20 for the grid word.
    SlotMarkSizes = 12,
    SlotTickSize = 16,
    SlotNumberWidth,
    SlotTickDecimalsX,
    SlotTickDecimalsY,
    SlotGridWord
};
enum : int {
    SlotAxisScale = 0,
    SlotFrequencyX,
    SlotFrequencyY,
    SlotLabelPlacement,
    SlotSquare,
    SlotPi,
    SlotGolden,
    SlotRadical,
    SlotDegree,
    SlotDivide,
    SlotIntegral,
    SlotAxisPi,
    SlotRightDelete
};

constexpr int MaxTickDecimals = 9;  // the grid dialog's limit
constexpr int MaxFrequency = 98;    // the grid dialog's limit
constexpr int MaxPaletteIndex = 24; // colours of the 25-entry palette
constexpr int MaxTickPixels = 2000;
constexpr int MaxMarkSize = 1000; // tenths of a per cent of the screen width
constexpr int GridWordBits = 0x7F;
constexpr int MaxAxisScaleWord = 7;

// The test is made on the 32-bit value before narrowing, so 65541 is refused rather than wrapping
// round to 5.
void TakeInRange(int32_t value, int lo, int hi, int16_t& into) {
    if (value >= lo && value <= hi) into = static_cast<int16_t>(value);
}

// There are three outcomes: a code below 32 gives the fallback, 32 to 255 is taken, and a larger
// one leaves the present character. For the square, 0 gives 253 and 300 changes nothing.
void TakeSymbol(int32_t value, int16_t fallback, int16_t& into) {
    if (value < 32) {
        into = fallback;
    } else if (value <= 255) {
        into = static_cast<int16_t>(value);
    }
}

// Unlike TakeInRange, a refused value is replaced by the fallback, whatever the record held.
// Infinities and NaN are refused too.
void TakeReal(Real value, Real lo, Real hi, Real fallback, Real& into) {
    into = std::isfinite(value) && value >= lo && value <= hi ? value : fallback;
}

void StoreText(const std::string& text, std::array<uint8_t, SettingsArrayLength>& bytes) {
    // Clearing first keeps the tail of a longer earlier text from following a shorter new one;
    // text past 20 bytes is cut.
    bytes.fill(0);
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), PlaneSettingsTextMax));
}

void TakeText(const std::array<uint8_t, SettingsArrayLength>& bytes, std::string& into) {
    size_t n = 0;
    // The length limit ends the scan even when the bytes hold no zero. An empty text leaves the
    // present one standing.
    while (n < PlaneSettingsTextMax && bytes[n] != 0)
        ++n;
    if (n > 0) into.assign(reinterpret_cast<const char*>(bytes.data()), n);
}

} // namespace

void StorePlaneSettings(const TPlaneSettings& p, TKindSettings& file) {
    StoreKindCommonSlots(p, file);
    auto& a = file.intsB;
    a[SlotReserved] = p.reservedWord;
    a[SlotDashedColor] = p.dashedColor;
    a[SlotMonitorTraces] = p.monitorTraces ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        a[SlotMarkSizes + i] = p.markSizes[i];
    a[SlotTickSize] = p.tickSize;
    a[SlotNumberWidth] = p.numberWidth;
    a[SlotTickDecimalsX] = p.tickDecimalsX;
    a[SlotTickDecimalsY] = p.tickDecimalsY;
    a[SlotGridWord] = p.gridWord;

    auto& b = file.intsC;
    b[SlotAxisScale] = p.axisScaleWord;
    b[SlotFrequencyX] = p.labelFrequencyX;
    b[SlotFrequencyY] = p.labelFrequencyY;
    b[SlotLabelPlacement] = p.labelPlacement;
    b[SlotSquare] = p.squareChar;
    b[SlotPi] = p.piChar;
    b[SlotGolden] = p.goldenChar;
    b[SlotRadical] = p.radicalChar;
    b[SlotDegree] = p.degreeChar;
    b[SlotDivide] = p.divideChar;
    b[SlotIntegral] = p.integralChar;
    b[SlotAxisPi] = p.axisPiChar;
    b[SlotRightDelete] = p.rightButtonDeletes ? 1 : 0;

    file.realsB[0] = p.animationSpeed;
    file.realsB[1] = p.zoomFactor;
    // The pan fraction is stored 0.05 lower, and taking adds it back: 0.01 is written as -0.04,
    // and a slot holding 0 reads as 0.05. Both places must use the same offset.
    file.realsB[2] = p.panFraction - 0.05L;
    StoreText(p.rotationText, file.bytesA);
    StoreText(p.dilationText, file.bytesB);
}

void TakePlaneSettings(const TKindSettings& file, TPlaneSettings& p) {
    TakeKindCommonSlots(file, TSlotRule::Keep, p);
    const auto& a = file.intsB;
    // The range is the whole of int16_t, so only values that would not fit are refused.
    TakeInRange(a[SlotReserved], INT16_MIN, INT16_MAX, p.reservedWord);
    TakeInRange(a[SlotDashedColor], 0, MaxPaletteIndex, p.dashedColor);
    // The number width follows decimals the file gives.
    int16_t decimals = -1;
    // The -1 lies outside the domain and marks decimals that were not taken, in which case the
    // width stays as it is. With 5 decimals it becomes 7.
    TakeSlot(a[KindSlotDecimals], 0, KindSettingsMaxDecimals, TSlotRule::Keep, decimals);
    if (decimals >= 0) p.numberWidth = static_cast<int16_t>(decimals + 2);
    p.monitorTraces = a[SlotMonitorTraces] != 0;
    for (int i = 0; i < 4; ++i)
        TakeInRange(a[SlotMarkSizes + i], 1, MaxMarkSize, p.markSizes[i]);
    TakeInRange(a[SlotTickSize], 1, MaxTickPixels, p.tickSize);
    TakeInRange(a[SlotTickDecimalsX], 0, MaxTickDecimals, p.tickDecimalsX);
    TakeInRange(a[SlotTickDecimalsY], 0, MaxTickDecimals, p.tickDecimalsY);
    // Only the seven low bits may be set, so 0 to 127 passes and a word with a higher bit is
    // refused whole.
    TakeInRange(a[SlotGridWord], 0, GridWordBits, p.gridWord);

    const auto& b = file.intsC;
    TakeInRange(b[SlotAxisScale], 0, MaxAxisScaleWord, p.axisScaleWord);
    TakeInRange(b[SlotFrequencyX], 1, MaxFrequency, p.labelFrequencyX);
    TakeInRange(b[SlotFrequencyY], 1, MaxFrequency, p.labelFrequencyY);
    TakeInRange(b[SlotLabelPlacement], LabelsOnTopId, LabelsBesideId, p.labelPlacement);
    TakeSymbol(b[SlotSquare], 253, p.squareChar);
    TakeSymbol(b[SlotPi], 227, p.piChar);
    TakeSymbol(b[SlotGolden], 232, p.goldenChar);
    TakeSymbol(b[SlotRadical], 251, p.radicalChar);
    TakeSymbol(b[SlotDegree], 248, p.degreeChar);
    TakeSymbol(b[SlotDivide], 246, p.divideChar);
    TakeSymbol(b[SlotIntegral], 244, p.integralChar);
    TakeSymbol(b[SlotAxisPi], 112, p.axisPiChar);
    p.rightButtonDeletes = b[SlotRightDelete] != 0;

    // A speed outside its bounds becomes 0.1 and a zoom factor outside its own becomes 1.01, even
    // if the record held something else.
    TakeReal(file.realsB[0], Eps, ViewLimit, 0.1L, p.animationSpeed);
    TakeReal(file.realsB[1], EpsFine, ViewLimit, 1.01L, p.zoomFactor);
    const Real pan = file.realsB[2] + 0.05L;
    // The bounds apply to the restored fraction, not to the stored number, so a stored negative
    // can be valid. A refused fraction keeps the record's value.
    if (std::isfinite(pan) && pan > Eps && pan <= 1) p.panFraction = pan;
    TakeText(file.bytesA, p.rotationText);
    TakeText(file.bytesB, p.dilationText);
}

} // namespace kv
