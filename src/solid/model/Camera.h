#pragma once
// Central perspective from the observer towards the view centre: the camera derived
// from the two points, the projection of a space point onto the picture plane (the
// plane through the view centre across the line of sight) and into pixels, the way
// back from the picture plane into space, the reprojection of a whole figure with
// its face boxes, the tests a proposed observer must pass and the rule that places a
// new solid beside the figure. Window-free: the 3-D view calls these with its model
// and its world view.

#include <cstdint>

#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "solid/model/SolidModel.h"

namespace kv {

class TWorldView;

// Derives the view vector, distances, factors and the picture plane's right and up
// axes from the observer and the view centre. The camera needs an observer that is
// not straight above or below the view centre; AdjustObserver gives one.
void SetupCamera(TCameraState& camera);

// Picture-plane coordinates of p: where the ray from the observer through p meets
// the picture plane, along the right and up axes from the view centre. A point in
// the observer's plane parallel to the picture plane is sent FarAway times out
// instead of dividing by zero; a point behind the observer is mirrored through it.
TVec2 ProjectPoint(const TCameraState& camera, TVec3 p);
// The pixel of p in the world view (rounded, saturated to 32 bits); returns p's
// picture-plane coordinates, from which the pixel came.
TVec2 ProjectToPixel(const TCameraState& camera, const TWorldView& view, TVec3 p, int32_t& px, int32_t& py);
// The space point of the picture plane at (x, y): view centre + x right + y up.
TVec3 PicturePointTo3D(const TCameraState& camera, Real x, Real y);

// Reprojects point p (every point when p is negative, undefined ones too) into the
// figure's plane coordinates and pixels, recomputes every face's pixel box and the
// planes of the faces that have p (all of them for a negative p).
void ProjectPoints(TSolidModel& model, const TWorldView& view, int p);

// A proposed observer whose half-way point to the view centre lies over the scene
// box (in x and y) is too close; one whose taxicab distance from the view centre
// passes 10000 times the box's taxicab size is too far.
bool ObserverTooClose(const TCameraState& camera, TVec3 observer);
bool ObserverTooFar(const TCameraState& camera, TVec3 observer);
// An observer that is finite, neither too close nor too far, and off the vertical
// through the view centre.
bool ObserverAcceptable(const TCameraState& camera, TVec3 observer);
// The observer, moved when it is not acceptable: observer - view centre is halved
// while too far and doubled while too close, at most 64 times each way; when that
// does not give an acceptable observer, the view centre + 3 diagonal (1, 1, 1) / sqrt 3
// (diagonal: the scene box's, or 1 for an empty or unusable box).
TVec3 AdjustObserver(const TCameraState& camera);

// The offset that moves a new solid with corners lo, hi from about the origin to
// just beyond the scene box, on the observer's side in x and y, at the view centre's
// height; zero when the figure has no point yet.
TVec3 PlaceNewSolid(const TCameraState& camera, bool figureEmpty, TVec3 lo, TVec3 hi);

} // namespace kv
