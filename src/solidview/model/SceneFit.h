#pragma once
// The 2-D view that shows the scene box: the eight corners of the box projected to
// the picture plane, their extent plus 0.01 and a margin of 10 % (half-sizes 0.55 of
// it), about the middle of the projected extremes.

#include "kernel/Vec2.h"
#include "solid/model/SolidModel.h"

namespace kv {

struct TSceneFit {
    TVec2 centre;
    Real halfWidth = 0, halfHeight = 0;
};

// The camera must be set up for the current observer and view centre.
TSceneFit FitSceneToPicture(const TCameraState& camera);

} // namespace kv
