#pragma once
// The plane window's own slots of its settings file ("korvane2.ini", "razaravu.ini"):
// integer array 1 slots 0..20, integer array 2 slots 0..12, real array 1 slots 0..2
// and byte arrays 0 and 1. Storing and taking are plain functions over a record so
// that the file layout is checked without a window.
//
// Taking never trusts the file: a value outside its domain leaves the record's
// value (the window's default) as it was.

#include <array>
#include <cstdint>
#include <string>

#include "framework/KindSettings.h"
#include "kernel/Vec2.h"
#include "view/MouseModes.h"

namespace kv {

inline constexpr int16_t LabelsOnTopId = 927;
inline constexpr int16_t LabelsBesideId = 928;
// The longest default text of the rotate and dilate commands (21 bytes with the zero).
inline constexpr size_t PlaneSettingsTextMax = 20;

struct TPlaneSettings {
    int16_t mouseMode = MouseModeSegments;
    bool labelsOpaque = true;
    int16_t pointSize = 4;
    int16_t reservedWord = 4;
    bool colorDashed = false;
    int16_t dashedColor = 20;
    int16_t decimals = 5;
    bool showUnits = false;
    bool monitorTraces = false;
    bool toolbarOpen = false;
    std::array<int16_t, 4> markSizes{11, 30, 10, 11};
    int16_t tickSize = 10;
    int16_t numberWidth = 7; // written, never read: it follows the decimals
    int16_t tickDecimalsX = 1, tickDecimalsY = 1;
    int16_t gridWord = 0x0F;
    int16_t axisScaleWord = 0;
    int16_t labelFrequencyX = 1, labelFrequencyY = 1;
    int16_t labelPlacement = LabelsOnTopId;
    // Symbol characters of the measurement dialog and the axes (OEM codes).
    int16_t squareChar = 253, piChar = 227, goldenChar = 232, radicalChar = 251, degreeChar = 248;
    int16_t divideChar = 246, integralChar = 244;
    int16_t axisPiChar = 112;
    bool rightButtonDeletes = false;
    Real animationSpeed = 0.1L;
    Real zoomFactor = 1.01L;
    Real panFraction = 0.01L;
    std::string rotationText = "180.0";
    std::string dilationText = "0.5";
};

// Fills the plane slots of the arrays (the other slots stay as they are).
void StorePlaneSettings(const TPlaneSettings& plane, TKindSettings& file);
// Takes the slots of a settings file that was read into `plane`, each only when it
// lies in its domain; a symbol code below 32 gives the default symbol.
void TakePlaneSettings(const TKindSettings& file, TPlaneSettings& plane);

} // namespace kv
