#pragma once
// The solid document's body (".kv3"), read once into a model and written from one:
// the settings, flags and reals, the dialog position, the animation variables, the
// axis lengths and the observer, the macro points, heading and path, the three point
// blocks, then the engine's and the framework's lists in the document's order. The
// header and style block before it are the framework's.

#include <array>
#include <cstdint>
#include <string_view>

#include "kernel/BinaryIO.h"
#include "solidview/model/SolidDocModel.h"

namespace kv {

inline constexpr int SolidSettingCount = 30;
inline constexpr int SolidFlagCount = 30;
inline constexpr int SolidRealCount = 20;
inline constexpr size_t SolidHeadingBytes = 60;
inline constexpr size_t SolidPathBytes = 256;
// Block 13 (the point coordinates) of a document with six animation variables and
// the macro result points.
inline constexpr size_t SolidPointBlockOffset = 946;

// Indices of the settings, flags and reals.
enum TSolidSetting : int {
    SsDecimals = 0,
    SsMouseMode = 1,
    SsPointSize = 2,
    SsSliderRange = 3,
    SsLabelsOpaque = 4,
    SsDashedColor = 5,
    SsLastPoint = 6,
    SsDisplayMode = 7,
    SsLabelPosition = 8,
    SsMacroFirst = 9,
    SsMacroLast = 10,
    SsPictexMode = 11,
    SsSliderPage = 14,
    SsExtraAnimation = 15,
    SsProtection = 16
};
enum TSolidFlag : int {
    SfShowUnits = 0,
    SfAssumeConvex = 1,
    SfSaveLabels = 2,
    SfNoGraph = 3,
    SfAxesShown = 4,
    SfFixedAxisLengths = 5,
    SfLabelsInDotted = 6,
    SfColorDashed = 8,
    SfSliderOpen = 10, // 10, 11, 12: the sliders of # $ @ are open
    SfToolbarOpen = 13,
    SfCopyAttributes = 14,
    SfFillCopy = 15,
    SfNoResult = 16,
    SfSliderClosed = 17, // 17, 18, 19: the sliders of & % ? are closed
    SfNoHighlights = 20,
    SfNoNotes = 21,
    SfHighlightsShown = 22
};
enum TSolidReal : int {
    SrCentreX = 0,
    SrCentreY = 1,
    SrHalfSize = 2,
    SrSpeed = 3,
    SrRotationStep = 4,
    SrSceneTolerance = 5,
    SrZoom = 6
};

// Reads the body into `m`, a blank model of the window. 0, or 11 for a body that
// ends early, runs on past its last list, holds a value outside its domain or names
// a point that is not there: `m` is then to be dropped. `skippedFunctions` (when
// given) counts user functions left out.
int ReadSolidDocument(TBinaryReader& r, TSolidDocModel& m, int* skippedFunctions = nullptr);
// Writes the body of `m` with the document's path in its field; false when a list
// is too long for its count (the bytes written are then not a document).
bool WriteSolidDocument(TBinaryWriter& w, const TSolidDocModel& m, std::string_view path);

} // namespace kv
