#pragma once
// Planes of space and the clipping of plane segments to axis-parallel
// rectangles. The solid levels cut and test visibility with the planes; the
// view, the grid, the PiCTeX writer and the fills clip with ClipSegment.
// Nothing here allocates.

#include <cstdint>

#include "kernel/SmallRecords.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"

namespace kv {

// A point X lies on the plane when a x + b y + c z - d = 0. The setters of the
// view keep (a, b, c) a unit vector, so PlaneValue is then a signed distance.
struct TPlane {
    Real a = 0, b = 0, c = 0, d = 0;
};

Real PlaneValue(const TPlane& plane, TVec3 point);

// Results of SegmentPlaneIntersection.
inline constexpr int16_t CrossBeforeP = -1;
inline constexpr int16_t CrossAtP = 0;
inline constexpr int16_t CrossBetween = 1;
inline constexpr int16_t CrossAtQ = 2;
inline constexpr int16_t CrossBeyondQ = 3;
inline constexpr int16_t CrossSegmentInPlane = 17;
inline constexpr int16_t CrossParallel = 26;

// Where the line PQ meets the plane. When |value(P) - value(Q)| < tolerance the
// segment is parallel to it: 17 when P lies in the plane (|value(P)| < tolerance),
// else 26, and nothing is written. Otherwise the crossing and its parameter t
// (0 at P, 1 at Q) are written and t is classified against the tolerance:
// -1 before P, 0 at P, 1 strictly between, 2 at Q, 3 beyond Q.
int16_t SegmentPlaneIntersection(const TPlane& plane, TVec3 p, TVec3 q, Real tolerance, TVec3* crossing,
                                 Real* t);

// Clips the segment PQ (with extend set: the whole line through P and Q) to the
// closed rectangle. Returns 1 with the first and last points inside written to
// P and Q (both the same point when only one is left), or 0 and P, Q unchanged
// when nothing lies inside. A segment inside the rectangle is left as it is
// unless extend is set. Edges are tried only for a direction component above
// 1e-16, so a (nearly) vertical segment meets only the top and bottom edges.
int ClipSegment(Real xmin, Real xmax, Real ymin, Real ymax, TVec2& p, TVec2& q, bool extend);
// Whether ClipSegment refuses the segment p-q (not extended) at once: both ends lie
// beyond one side of the rectangle by more than any rounding of its crossings.
bool SegmentFarBeside(Real xmin, Real xmax, Real ymin, Real ymax, TVec2 p, TVec2 q);
int ClipSegmentToRect(const TRealRect& rect, TVec2& p, TVec2& q, bool extend);

} // namespace kv
