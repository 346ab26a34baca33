#pragma once
// The display mode and the view options a 3-D view's document keeps beside the solid
// model; the drawing reads them through its context (paint/ViewContext.h).

#include <cstdint>

namespace kv {

// The display mode of the 3-D and spherical windows (an int16 in documents).
enum TSolidViewMode : int16_t {
    SolidModePainted = 0,   // faces in their colours, back to front
    SolidModeDotted = 1,    // hidden lines dotted
    SolidModeShown = 2,     // hidden lines shown: every point visible
    SolidModeRayTraced = 3, // solid window only
};

// Options of the 3-D view that its document keeps beside the solid model's.
struct TSolidViewOptions {
    int16_t mode = SolidModePainted;
    bool labelsInDotted = false; // "&Ver > &Legendas > &Visível no modo tracejado"
    bool highlights = true;      // "&Ver > &Aparência > R&ealces"
    int16_t haloWidth = 4;       // pixels, under every edge in mode 2
};

} // namespace kv
