#pragma once
// The plane document's own blocks in their stored form: the settings, flags and
// reals, symbol characters, dialog position, mark sizes, animation variables,
// heading and background file name (one record, by the indices the file uses), and
// the list blocks of marks, conics and five-point conics. The document reader and
// writer (PlaneDocumentIo.h) turn the record into the model's typed fields and back.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ExprTokens.h"
#include "engine/io/HeadBlocks.h"
#include "kernel/BinaryIO.h"
#include "kernel/Records.h"
#include "plane/model/PlaneModel.h"

namespace kv {

inline constexpr int PlaneSettingCount = 30;
inline constexpr int PlaneFlagCount = 30;
inline constexpr int PlaneRealCount = 20;
inline constexpr int PlaneSymbolCount = 30;
inline constexpr size_t PlaneHeadingBytes = 60;
inline constexpr size_t PlaneBitmapNameBytes = 256;
inline constexpr int16_t PlaneAnimationMax = 7;

// Indices of the settings, flags and reals the window reads or writes itself.
enum TPlaneSetting : int {
    PsDecimals = HeadSlotDecimals,
    PsMouseMode = HeadSlotMouseMode,
    PsPointSize = HeadSlotPointSize,
    PsLabelsOpaque = HeadSlotLabelsOpaque,
    PsDashedColor = HeadSlotDashedColor,
    PsLastPoint = HeadSlotLastPoint,
    PsReservedWord = 7,
    PsLabelPlacement = HeadSlotLabelPlacement,
    PsMacroFirst = HeadSlotMacroFirst,
    PsMacroLast = HeadSlotMacroLast,
    PsAxesKind = 11,
    PsTickSize = 12,
    PsNumberWidth = HeadSlotNumberWidth,
    PsGridWord = 14,
    PsAxisScale = 16,
    PsTickDecimalsX = 17,
    PsTickDecimalsY = 18,
    PsFrequencyX = 19,
    PsFrequencyY = 20,
    PsBounceFirst = 21,
    PsBounceSecond = 22,
    PsBounceCount = 23,
    PsFillMode = HeadSlotFillMode,
    PsPictexMode = 25,
    PsAnimationExtra = HeadSlotAnimationExtra,
    PsProtection = HeadSlotProtection,
    PsPrintThickness = HeadSlotPrintThickness,
    // 1 when a hyperbolic document was saved in the upper half-plane; 0 for the disk,
    // and in every document written before the model was kept (the slot was written 0).
    PsHalfPlane = 29
};
enum TPlaneFlag : int {
    PfShowUnits = HeadFlagShowUnits,
    PfAutoExtend = HeadFlagAutoExtend,
    PfSaveLabels = HeadFlagSaveLabels,
    PfAxisPoints = HeadFlagGridPoints,
    PfAxesShown = HeadFlagAxesShown,
    PfTickMarks = HeadFlagTickMarks,
    PfArrows = HeadFlagArrows,
    PfColorDashed = HeadFlagColorDashed,
    PfSliderOpen = HeadFlagSliderOpen, // 10, 11, 12: the sliders of # $ @ are open
    PfToolbarOpen = HeadFlagToolbarOpen,
    PfSliderClosed = HeadFlagSliderClosed, // 18, 19, 20: the sliders of & % ? are closed
    PfNoRightDelete = HeadFlagNoRightDelete,
    PfNegativeHidden = 9,
    PfCopyAttributes = HeadFlagCopyAttributes,
    PfFillCopy = HeadFlagFillCopy,
    PfMonitorTraces = HeadFlagMonitorTraces,
    PfClockwise = HeadFlagClockwise,
    PfNoGraph = 7,
    PfNoResult = 17,
    PfNoSymbols = 21,
    PfNoNotes = 24,
    PfNoConic5 = 25,
    PfLegacyConics = 26,
    PfNoBitmap = 27
};
enum TPlaneReal : int {
    PrCentreX = HeadRealCentreX,
    PrCentreY = HeadRealCentreY,
    PrHalfWidth = HeadRealHalfWidth,
    PrSpeed = HeadRealSpeed,
    PrGridX = HeadRealGridX,
    PrGridY = HeadRealGridY,
    PrZoom = HeadRealZoom,
    PrTime = HeadRealTime,
    PrTimeMax = HeadRealTimeMax,
    PrSliderSteps = HeadRealSliderSteps,
    PrSliderPage = HeadRealSliderPage
};
// Written as zero and ignored when read.
inline constexpr std::array<int, 2> PlaneZeroSettings{3, 15};

struct TPlaneDocValues {
    TPlaneDocValues();

    std::array<int16_t, PlaneSettingCount> settings{};
    std::array<uint8_t, PlaneFlagCount> flags{};
    std::array<Real, PlaneRealCount> reals{};
    std::array<int16_t, PlaneSymbolCount> symbols{};
    int32_t dialogX = -1, dialogY = 0;
    std::array<int16_t, 4> markSizes{};
    std::vector<TAnimVar> animVars;
    std::string heading;
    std::string bitmapName;
    std::vector<TPlaneMark> marks;
    std::vector<TPlaneConic> conics;
    std::vector<TConic5Node> conics5;
};

// Blocks 1-8 (settings up to the animation variables) and 12-13 (heading, file name).
void WritePlaneHead(TBinaryWriter& w, const TPlaneDocValues& v);
void WritePlaneTexts(TBinaryWriter& w, const TPlaneDocValues& v);
// The list blocks: false (nothing written) when the list is too long for its count.
bool WritePlaneMarks(TBinaryWriter& w, const TPlaneDocValues& v);
bool WritePlaneConics(TBinaryWriter& w, const TPlaneDocValues& v);
bool WritePlaneConics5(TBinaryWriter& w, const TPlaneDocValues& v);

// Readers fill `v` and return false for a block that is cut short or holds a value
// outside its domain. `maxPoints` bounds the last point index and the bounce points,
// `highestPoint` the point references of the lists (read after the settings). The
// document reader bounds them by the table's capacity: entries past the figure's last
// point are dropped after its replay.
bool ReadPlaneHead(TBinaryReader& r, int maxPoints, TPlaneDocValues* v);
// The measurements dialog goes to its default place (x = -1) unless it lies on a
// screen of this size.
void PlaceMeasureDialog(TPlaneDocValues* v, int screenWidth, int screenHeight);
void PlaceMeasureDialog(int32_t* x, int32_t y, int screenWidth, int screenHeight);
bool ReadPlaneTexts(TBinaryReader& r, TPlaneDocValues* v);
bool ReadPlaneMarks(TBinaryReader& r, int highestPoint, int maxSegments, TPlaneDocValues* v);
bool ReadPlaneConics(TBinaryReader& r, int highestPoint, bool legacy, TPlaneDocValues* v);
bool ReadPlaneConics5(TBinaryReader& r, int highestPoint, TPlaneDocValues* v);

// The background picture a document may load: the document's sibling "<name>1.bmp"
// (whatever folder the stored name gives) or a bare file name, both in the
// document's folder. Empty for anything else: another folder, "..", no name.
std::string BackgroundFileFor(std::string_view documentPath, std::string_view storedName);
// The name a document stores for its picture file: a file in the document's
// folder by its bare name, any other by its path.
std::string StoredBackgroundName(std::string_view documentPath, std::string_view pictureFile);
// Whether the path names a regular file (not a link, device, pipe or folder).
bool IsPlainFile(const std::string& path);

} // namespace kv
