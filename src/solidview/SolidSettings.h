#pragma once
// The solid window's slots of its settings file ("korvane3.ini"): the second array
// of each kind (integers 0..19, reals 0..4). Storing and taking are plain functions
// over a record so that the file layout is checked without a window.
//
// Taking never trusts the file: an integer outside its domain is brought to the
// nearest end of it, a real that is not a number (or an observer inside the scene)
// gives the default; a stored ray-traced display mode starts painted.

#include <cstdint>

#include "framework/KindSettings.h"
#include "kernel/Vec3.h"
#include "solid/model/SolidModel.h"
#include "solidview/model/SolidDocModel.h"
#include "solidview/paint/ViewContext.h"
#include "view/MouseModes.h"

namespace kv {

inline constexpr Real SolidDefaultZoom = 1.01L;

struct TSolidSettings {
    int16_t mouseMode = MouseModeText;
    bool labelsOpaque = true;
    int16_t pointSize = 4;
    int16_t displayMode = SolidModePainted;
    bool colorDashed = false;
    int16_t dashedColor = 20;
    int16_t decimals = 5;
    bool showUnits = false;
    bool toolbarOpen = false;
    int16_t majorTick = 10, minorTick = 7;
    bool labelsInDotted = false;
    int16_t labelPosition = SolidLabelsOnTop;
    bool highResolution = false;
    TVec3 observer = DefaultObserver;
    Real zoomFactor = SolidDefaultZoom;
    Real rotationStep = DefaultRotationStep; // radians
};

// Fills the solid slots of the arrays (the other slots stay as they are).
void StoreSolidSettings(const TSolidSettings& solid, TKindSettings& file);
// Takes the slots of a settings file that was read into `solid`.
void TakeSolidSettings(const TKindSettings& file, TSolidSettings& solid);

} // namespace kv
