#pragma once
// The spherical window's own slots of its settings file ("rodezodu.ini"): integer
// array 1 slots 0..19 and real array 1 slots 0..4; the byte arrays are emptied.
// Storing and taking are plain functions over a record so that the file layout is
// checked without a window.
//
// Taking never trusts the file: a value outside its domain leaves the record's
// value (the window's default) as it was; an observer the camera cannot use gives
// the default observer, and the ray-traced display mode, which this window does not
// have, gives the painted one.

#include <cstdint>

#include "framework/KindSettings.h"
#include "kernel/Vec3.h"
#include "solid/model/SolidModel.h"
#include "sphere/model/Limb.h"
#include "view/MouseModes.h"

namespace kv {

struct TSphereSettings {
    int16_t mouseMode = MouseModeSegments;
    bool labelsOpaque = true;
    int16_t pointSize = 4;
    int16_t displayMode = 0;
    bool colorDashed = false; // "&Colorir"
    int16_t dashLength = 4;
    int16_t decimals = 5;
    bool showUnits = false; // "&Mostrar unidades"
    bool toolbarOpen = false;
    int16_t tickStepX = 10, tickStepY = 10;
    bool labelsInDotted = false;  // "&Visível no modo tracejado"
    int16_t labelPlacement = 927; // "&Em cima" (927) or "&Do lado" (928)
    bool highResolutionMetafile = false;
    TVec3 observer = DefaultSphereObserver;
    Real zoomFactor = 1.01L;
    Real rotationStep = DefaultRotationStep;
};

// Fills the sphere's slots of the arrays (the others stay as they are) and empties
// the three byte arrays.
void StoreSphereSettings(const TSphereSettings& sphere, TKindSettings& file);
// Takes the slots of a settings file that was read into `sphere`, each only when it
// lies in its domain.
void TakeSphereSettings(const TKindSettings& file, TSphereSettings& sphere);

} // namespace kv
