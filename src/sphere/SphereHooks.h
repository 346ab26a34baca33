#pragma once
// The image stages of the transformation steps on the unit sphere: the copies are
// the points' 3-D positions, the motions are rotations (with a dilation of the
// great-circle distance) about a point and reflections in a great circle, and an
// image is a 3-D point. The spherical window's geometry hooks start from these; its
// placements are still the defaults.

#include <cstdint>

#include "engine/exec/ExecContext.h"

namespace kv {

class TSphereHooks : public TGeometryHooks, public TPlacementHooks {
public:
    // The 3-D image copy; the plane copy as well, so that callers of either find
    // the points.
    TImageWork& Images3D() {
        TImageWork& work = Images();
        work.Prepare3D();
        return work;
    }
    // Copies the 3-D positions of points 0..last; returns how many.
    int CopyPointsForImages(TExecContext& ctx) override;
    // Turns the selected copies by `radians` about the axis through point `centre`
    // and, unless the factor is 1, multiplies their great-circle distance from it.
    void RotateDilateImages(TExecContext& ctx, int16_t centre, Real factor, Real radians) override;
    // Mirrors the selected copies in the plane of the great circle through points a
    // and b; nothing moves when a and b are equal or opposite.
    void ReflectImagesSpherical(TExecContext& ctx, int16_t a, int16_t b) override;
    // With reuse a defined point within the figure's same-point tolerance of the copy
    // is the image; otherwise a new 3-D point at the copy (a replayed copy of a
    // subfigure takes the position its slot already holds).
    int16_t AddImagePoint(TExecContext& ctx, int16_t source, int16_t group, int16_t code, int16_t type,
                          bool reuse) override;
};

} // namespace kv
