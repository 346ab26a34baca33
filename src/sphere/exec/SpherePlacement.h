#pragma once
// Where the engine's triangle, quadrilateral and point-on-object steps put their points
// on the sphere: triangles from three angles, from two sides and the included angle
// (with the quadrilateral's fourth vertex) and from three sides, a point on a line at a
// ratio and on a circle at an angle, and the great-circle distance of two points.
// Window-free: the sphere's hooks forward to them.

#include <cstdint>

#include "engine/exec/ExecContext.h"
#include "kernel/Vec3.h"

namespace kv {

// A cosine this far outside [-1, 1] is rounding and is clamped; beyond it the data fix
// no triangle.
inline constexpr Real SphCosineSlack = static_cast<Real>(1e-13);

// The vertices of the triangle of the step's values 0..2 (side a from B to C, the angle
// at B, side c from B to A; radians) after the last point: A, B, C and, with
// fourthVertex, D, the mirror image of B in the great circle AC. On the first execution
// the first two slots are drawn about `towards` (the observer's direction); a replay
// keeps where they stand. 0, 6 for a side of pi or more, 4 without room.
int16_t PlaceSphTriangleSAS(TExecContext& ctx, TVec3 towards, bool fourthVertex);
// From three angles in degrees (values 0..2): 0 or 6 (an angle of 180 or more, a sum not
// above 180, or angles that close no triangle). Values 0 and 2 become the sides a and c
// and value 1 the angle B in radians.
int16_t PlaceSphTriangleAAA(TExecContext& ctx, TVec3 towards);
// From three sides in radians (values 0..2): 0 or 6 (a side of pi or more, or sides
// that break the triangle inequality). Value 1 becomes the angle B.
int16_t PlaceSphTriangleSSS(TExecContext& ctx, TVec3 towards);

// The point at ratio t along segment s (0 at its first listed point, 1 at its last),
// added with the group a and b share and inserted into the segment: 0, 2 when the
// references name nothing, 4 without room, 9 when the segment takes no more points.
int16_t PlaceSphPointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t s, Real t);
// The first listed point of circle c turned by `radians` about its centre, added with
// the group of centre and point and listed on the circle: 0, 2, 4, or 9 when the
// circle takes no more points.
int16_t PlaceSphPointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t c, Real radians);

// The great-circle distance of points a and b of the 3-D table; 0 for an index that
// names no point.
Real SphPointDistance(const TFigureModel& m, int16_t a, int16_t b);

} // namespace kv
