#pragma once
// Motions of points of the unit sphere and the frame from which a circle of the
// sphere is drawn. Points of the sphere are unit TVec3; nothing here allocates.

#include "kernel/Vec3.h"

namespace kv {

// A circle of the unit sphere with pole c through p: its points are
// centre + cos t * radial + sin t * binormal, counter-clockwise about c.
struct TSphCircleFrame {
    TVec3 centre;    // (p.c) c
    TVec3 radial;    // p - centre
    TVec3 binormal;  // c x radial
    Real height = 0; // pi/2 minus the angular radius
};

// Turns p about a x (0,0,1) through the angle between a and the north pole:
// toPole carries a to the pole, otherwise the pole to a. With a at a pole p is
// left alone and the result is 1 for the north pole, 0 for the south pole.
bool SphRotateFromPole(TVec3 a, TVec3& p, bool toPole);
// b becomes the point at great-circle distance d from a towards b; unchanged when
// d is outside [0, pi - EpsFine] or b is equal or opposite to a.
void SphPointAtDistance(TVec3 a, TVec3& b, Real d);
// Rotation by the angle (turn.x = cos, turn.y = sin) about c and dilation of the
// distance from c by factor; 0 with p unchanged when it cannot be done.
bool SphRotateDilatePoint(TVec3 c, TVec2 turn, Real factor, TVec3& p);
// Fills the three vectors of the frame and height (pass &frame.height); always 1.
bool SphCircleFrame(TVec3 c, TVec3 p, TSphCircleFrame& frame, Real& height);
// d strictly on the same side as a of the plane through the origin parallel to abc.
bool Vec3SameHemisphere(TVec3 a, TVec3 b, TVec3 c, TVec3 d);
void Vec3WeightedSum(const TVec3 v[3], const Real w[3], TVec3& out);

} // namespace kv
