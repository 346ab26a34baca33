#pragma once
// A segment or a ray against one curved object: a disc, the side of a cylinder,
// frustum or cone, a sphere or part of one. Without output buffers each only answers
// whether there is a crossing: the 3-D view asks it with a point and the observer,
// so that an object across the line of sight hides the point. With buffers it gives
// the crossings, which the intersection steps make points of and the ray caster
// shades. And the Dandelin sphere of a cone and a plane.
//
// The objects' frames must be current (Frames.h). Nothing here allocates, and no
// input gives a division by zero or a value that is not a number.

#include <cstdint>

#include "engine/model/FigureModel.h"
#include "kernel/MessageCodes.h"

namespace kv {

// Whether segment AB meets disc i (a crossing on the rim counts; a segment parallel
// to the disc's plane, or lying in it, never does). With `at`, the crossing.
bool IntersectSegmentDisk(const TFigureModel& model, int i, TVec3 A, TVec3 B, TVec3* at);

// The side of cylinder, frustum or cone i against the line from A through B, strictly
// between the base and the top. Answer only (mask null): whether a crossing lies on
// the segment AB, 0 < t <= 1. With a mask: the crossings on the ray from A through B
// and beyond (t > 0), in points[0] and points[1] with mask bits 1 and 2; with
// `shading` also their ray parameters and then |n . (B - A)| for each, n the unit
// outward normal at the crossing. A grazing ray gives none.
bool IntersectLineCone(const TFigureModel& model, int i, TVec3 A, TVec3 B, int16_t* mask, TVec3* points,
                       Real* shading);

// Segment AB against sphere i, hemisphere or spherical segment: the crossings strictly
// inside the segment that lie on the object's part of the sphere. With `points` both
// line-sphere points (in the order of the kernel's line-sphere routine) and, with
// `mask`, which of them count (bits 1 and 2).
bool IntersectSegmentSphere(const TFigureModel& model, int i, TVec3 A, TVec3 B, int16_t* mask, TVec3* points);

// The sphere inside a cone that touches its side along a circle and touches a plane.
// In: Q[0] the centre of the cone's base, Q[1] its apex, `radius` the base radius,
// Q[2..4] three points of the plane; `beyond` picks the sphere on the far side of the
// plane. Out: Q[0] the sphere's centre, `radius` its radius, Q[1] where it touches the
// plane, Q[2] the centre of the touch circle, `circleRadius` its radius, Q[3] a point
// of it. 0, 129 when the plane's points are collinear, or CodeNothingToShow (nothing
// changed) when there is no such sphere.
int16_t ComputeDandelinSphere(TVec3 (&Q)[5], Real& radius, Real& circleRadius, bool beyond);

} // namespace kv
