#pragma once
// Positions on the arcs and circles of the sphere: where a point lies along a great
// circle arc or a small circle and whether on its drawn part, the nearest point of
// either to a sphere point, and the clipping of an arc at the limb. Every point is a
// unit vector and every length an angle in radians.

#include <cstdint>
#include <span>

#include "engine/exec/ExecContext.h"
#include "engine/model/FigureModel.h"
#include "kernel/Sphere.h"
#include "sphere/model/Limb.h"

namespace kv {

// The signed parameter t of P along the great circle of g from its start (positive
// towards the second point), for P on that circle; true when P lies on the drawn
// part: always for a whole great circle, else 0 <= t <= g.angle.
bool ArcParameter(const TGreatCircleRec& g, bool wholeCircle, TVec3 P, Real& t);
// The angle t in [0, 2 pi) of P from the first point q of the circle with frame f,
// in the positive sense about its pole; true when t < arcDegrees in radians (a full
// circle, 360, takes every point, a negative arc none).
bool PointOnCircleArc(const TSphCircleFrame& f, TVec3 q, Real arcDegrees, TVec3 P, Real& t);
// The angle t in [0, 2 pi) of P from a about the centre of the plane through a and
// b; true when t is below the angle from a to b (the shorter arc). False with t = 0
// when a and b span no plane with the centre.
bool PointOnShortArc(TVec3 centre, TVec3 a, TVec3 b, TVec3 P, Real& t);
// The point F of the great circle of g nearest to P with its parameter; the result
// of ArcParameter for F. False, F and t untouched, for P at a pole of the circle.
bool FootOnArc(const TGreatCircleRec& g, bool wholeCircle, TVec3 P, TVec3& F, Real& t);
// The point F of the circle (pole c, frame f, first point q) nearest to P with its
// angle; the result of PointOnCircleArc for F. False, F and t untouched, for P on
// the circle's axis.
bool FootOnCircle(TVec3 c, const TSphCircleFrame& f, TVec3 q, Real arcDegrees, TVec3 P, TVec3& F, Real& t);

// The segments and circles in use near a sphere point: up to two of each kind, -1
// for none, taken in index order where the foot on the curve lies on its drawn part
// within `tol` (taxicab) of P.
struct TSphereHits {
    int16_t first = -1, second = -1;
    // Segments: with a single hit its place along the arc, 0 at the first listed
    // point and 1 at the last. Circles: the last hit's angle as a fraction of a full
    // turn from the first listed point (not of the arc).
    Real ratio = 0;
};
TSphereHits FindSegmentsNear(const TFigureModel& model, TVec3 P, Real tol);
// The circles' frames come by index (frames[i] for circle i).
TSphereHits FindCirclesNear(const TFigureModel& model, std::span<const TSphCircleFrame> frames, TVec3 P,
                            Real tol);

// What ClipArcToVisible did with an arc.
enum TClipArcResult : int16_t {
    ClipArcAllVisible = 0,
    ClipArcAllHidden = 2,
    ClipArcEndHidden = -1,     // p2 moved back to the limb
    ClipArcStartHidden = -2,   // p1 moved up to the limb
    ClipArcMiddleVisible = -3, // both ends hidden; p1, p2 the crossings around the visible part
    ClipArcMiddleHidden = -4,  // both ends visible; p1, p2 the crossings around the hidden part
};
// Clips the arc from p1 to p2 (the shorter one) about centre (the centre of its
// circle's plane) on the circle with pole n at the limb seen from observer: visible
// means O.p > 1. The crossings put in lie on the limb.
TClipArcResult ClipArcToVisible(TVec3 observer, const TSphereLimb& limb, TVec3 centre, TVec3 n, TVec3& p1,
                                TVec3& p2);

// The angle steps' great circle: a new point P at arccos 0.352 (about 69.39
// degrees) from point a, in the direction that makes the angle theta with the
// direction towards point b, turning counterclockwise about a seen from outside for
// a positive theta; then a whole great circle from a through P in the current style
// with its great-circle record. False, nothing made, when a and b are equal or
// opposite, not defined, or the point, its label or the segment has no room (the
// callers test the room first; this one does not count on it).
bool GreatCircleAtAngle(TExecContext& ctx, int16_t a, int16_t b, Real theta, int16_t group);

} // namespace kv
