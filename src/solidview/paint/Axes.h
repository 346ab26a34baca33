#pragma once
// The three coordinate axes of the 3-D view from the origin along x, y and z, with
// the figure's hidden-line handling (the part behind a face or curved object is
// dotted in mode 1), and an arrowhead and a label at each end the observer sees.
// Unless the user fixed them, each axis is as long as fits in the view.

#include <array>
#include <cstdint>
#include <string>

#include "platform/DcTypes.h"
#include "platform/Font.h"
#include "solidview/paint/ViewContext.h"

namespace kv {

class TDeviceContext;

// What the axes take from the window besides the context.
struct TAxes3DLook {
    bool shown = false;
    bool labels = true;
    bool arrows = false;
    std::array<std::string, 3> names{"x", "y", "z"};
    int16_t colour = 0;       // palette index of the axes (colour slot 3, device-mapped)
    TColorRef textColour = 0; // its palette colour
    TLogFont font;            // the axis-name font
    Real pointRadius = 0;     // world units: arrowheads are twice as long
};

// Lengths that fit in the view: per axis a bisection (16 halvings) between 0.5 and
// the taxicab length of the observer; 0.9 times the last length whose end projects
// into the view. An end behind the eye counts as outside.
TVec3 ComputeAxisLengths(const TCameraState& camera, const TWorldView& view);

// Draws the axes of the given lengths; nothing when they are not shown or the
// origin does not project into the view. Assumed convexity is off for the axes, so
// that they are always sampled.
void DrawAxes3D(const TSolidViewContext& ctx, TDeviceContext& dc, const TAxes3DLook& look, TVec3 lengths);

} // namespace kv
