#pragma once
// The spherical document's body (".kvs"), read once into a model and written from
// one: the settings, flags and reals of the window, the special-sign codes, the
// animation variables, the axis lengths and the observer, the temporary-trace and
// macro point lists, the heading, the three point tables, then the framework's and
// the engine's lists. The figure's object tables are not stored: the replay makes
// them. Every count and index the file gives is checked before it is used; a body
// that fails a check is refused whole (11). The header and style block before the
// body are the framework's.

#include <array>
#include <cstdint>
#include <string>

#include "engine/ExprTokens.h"
#include "engine/io/HeadBlocks.h"
#include "engine/model/WindowValues.h"
#include "kernel/BinaryIO.h"
#include "kernel/Vec3.h"
#include "sphere/model/SphereModel.h"

namespace kv {

inline constexpr int SphereSettingCount = 30;
inline constexpr int SphereFlagCount = 30;
inline constexpr int SphereRealCount = 20;
inline constexpr int SphereSymbolCount = 30;
// The animation variables # $ @ & % ? a document keeps.
inline constexpr int SphereAnimationWritten = 6;
inline constexpr size_t SphereHeadingBytes = 60;

// Entries of the settings block.
enum TSphereSetting : int {
    SsDecimals = HeadSlotDecimals,
    SsMouseMode = HeadSlotMouseMode,
    SsPointSize = HeadSlotPointSize,
    SsLabelsOpaque = HeadSlotLabelsOpaque,
    SsDashedColor = HeadSlotDashedColor,
    SsLastPoint = HeadSlotLastPoint,
    SsLabelPlacement = HeadSlotLabelPlacement,
    SsMacroFirst = HeadSlotMacroFirst,
    SsMacroLast = HeadSlotMacroLast,
    SsNumberWidth = HeadSlotNumberWidth,
    SsFillMode = HeadSlotFillMode,
    SsPictexMode = 25,
    SsAnimationExtra = HeadSlotAnimationExtra,
    SsProtection = HeadSlotProtection,
    SsPrintThickness = HeadSlotPrintThickness,
};

// Bytes of the flag block.
enum TSphereFlag : int {
    SfShowUnits = HeadFlagShowUnits,
    SfAutoExtend = HeadFlagAutoExtend,
    SfSaveLabels = HeadFlagSaveLabels,
    SfGridPoints = HeadFlagGridPoints,
    SfAxesShown = HeadFlagAxesShown,
    SfTickMarks = HeadFlagTickMarks,
    SfArrows = HeadFlagArrows,
    SfNoGraph = 7,
    SfColorDashed = HeadFlagColorDashed,
    SfAngleFold = 9,
    SfSliderOpen = HeadFlagSliderOpen, // 10..12: the sliders of # $ @ are open
    SfToolbarOpen = HeadFlagToolbarOpen,
    SfCopyAttributes = HeadFlagCopyAttributes,
    SfFillCopy = HeadFlagFillCopy,
    SfTracesShown = HeadFlagMonitorTraces,
    SfNoResult = 17,
    SfSliderClosed = HeadFlagSliderClosed, // 18..20: the sliders of & % ? are not open
    SfNoSymbols = 21,
    SfNoRightDelete = HeadFlagNoRightDelete,
    SfClockwise = HeadFlagClockwise,
    SfNoNotes = 24,
    SfFiller = 25, // 25..29: always 1
};

// Entries of the real block.
enum TSphereReal : int {
    SrCentreX = HeadRealCentreX,
    SrCentreY = HeadRealCentreY,
    SrHalfWidth = HeadRealHalfWidth,
    SrSpeed = HeadRealSpeed,
    SrGridX = HeadRealGridX,
    SrGridY = HeadRealGridY,
    SrZoom = HeadRealZoom,
    SrTime = HeadRealTime,
    SrTimeMax = HeadRealTimeMax, // stored minus 1
    SrSliderSteps = HeadRealSliderSteps,
    SrSliderPage = HeadRealSliderPage,
};

static_assert(SphereAnimationWritten == WindowAnimationWritten);

// Reads the body into `m`, a blank spherical model. 0, or 11 for a body that ends
// early, runs on past its last block, or gives a count or an index outside what the
// tables hold: `m` is then to be dropped.
int ReadSphereDocument(TBinaryReader& r, TSphereModel& m);
// Writes the body of `m`; false when a list is too long for its count (the bytes
// written are then not a document).
bool WriteSphereDocument(TBinaryWriter& w, const TSphereModel& m);

} // namespace kv
