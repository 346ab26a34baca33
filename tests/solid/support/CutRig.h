#pragma once
// Fixtures of the plane cut tests: a unit cube with outward faces, and a cut step as
// the cut command writes it (the solids' vertices in text 3 and the recorded last
// point index of the points the cut reserves).

#include <string>

#include "SolidRig.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"

namespace kvtest {

// The unit cube at `at`: point first + x + 2y + 4z at (x, y, z); its first point.
inline int16_t CutCube(TSolidRig& rig, kv::TVec3 at = {}) {
    const int16_t first = static_cast<int16_t>(rig.Fig().LastPoint() + 1);
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                rig.Point(at.x + x, at.y + y, at.z + z);
    auto v = [first](int k) { return static_cast<int16_t>(first + k); };
    rig.Face({v(0), v(2), v(3), v(1)});
    rig.Face({v(4), v(5), v(7), v(6)});
    rig.Face({v(0), v(1), v(5), v(4)});
    rig.Face({v(2), v(6), v(7), v(3)});
    rig.Face({v(0), v(4), v(6), v(2)});
    rig.Face({v(1), v(3), v(7), v(5)});
    return first;
}

// The cut command's step: `step` with the solids in text 3 and the recorded count.
inline kv::TStep CutCommandStep(TSolidRig& rig, kv::TStep step, const std::string& solids) {
    kv::SetSurfaceStepText(step, 2, solids);
    step.lastPoint = static_cast<int16_t>(rig.Fig().LastPoint() + kv::CutRoomCount(rig.model, solids));
    return step;
}

// A cut by the equation text ("a,b,c,d,").
inline kv::TStep CutByEquationText(TSolidRig& rig, const std::string& equation, const std::string& solids,
                                   int16_t type = 448) {
    kv::TStep s(type);
    s.SetText(equation);
    return CutCommandStep(rig, s, solids);
}

} // namespace kvtest
