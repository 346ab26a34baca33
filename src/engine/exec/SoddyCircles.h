#pragma once
// The Soddy circles of three mutually tangent circles (step 127, and the second part
// of the tangent-circles step 133), written once for every geometry: the bookkeeping
// of references 10..12, the existing circle a step avoids, the slots a replay claims,
// the room check and each new circle's centre, touch points and circle live here;
// gathering the circles, the kernel, comparing circles, adding a point or a circle and
// which given circle each touch point lies on are the geometry's placement hooks.

#include <cstdint>
#include <string>

#include "engine/exec/ExecContext.h"
#include "kernel/Vec3.h"

namespace kv {

// One Soddy circle as its geometry computed it: the centre, then the touch points
// 1..3 on the given circles (plane: x and y, z = 0; sphere: unit vectors). An invalid
// one has no circle in the geometry (a circle of the hyperbolic model that is no
// hyperbolic circle).
struct TSoddyCircle {
    TVec3 p[4];
    bool valid = true;
};

// What the hooks hand each other: the three tangent circles in the form the
// geometry's kernel takes them, the distances of their centres (distance[j] between
// the two centres other than centre j) and the two solutions.
struct TSoddyWork {
    TVec3 centres[3];
    TVec3 touch[4];
    Real distances[3] = {0, 0, 0};
    TSoddyCircle solutions[2];
};

// Tolerance of tangency and of circles being equal.
inline constexpr Real SoddyTolerance = static_cast<Real>(1e-5);

// The radii r of three circles that are to touch pairwise, about centres whose
// distances are d (d[j] between the two centres other than centre j): a circle
// holding both other centres encloses them and takes a negative radius. 0, or
// CodeInconsistent when more than one encloses or a pair does not touch within
// `tolerance`.
int16_t SignTouchingRadii(Real r[3], const Real d[3], Real tolerance);

// References 10 and 11 come back from documents: bounded here before they decide how
// many slots a replay claims; reference 12 names a circle of the table or none.
struct TSoddyCounts {
    int circles = 0; // ref 10: 0..2
    int points = 0;  // ref 11: 0..8
    int16_t existing = -1;
};
TSoddyCounts StoredSoddyCounts(const TExecContext& ctx);

// The Soddy circles of the three circles about references 0..2 (the circles of
// references 7..9 with the variant flag). `created` receives the centre of each circle
// made, -1 where none was. A failure in a replay claims the slots the first execution
// recorded in references 10 and 11; a first execution claims nothing.
int16_t RunSoddyCircles(TExecContext& ctx, int16_t created[2]);

// Step 127: RunSoddyCircles and its description.
int16_t StepSoddyCircles(TExecContext& ctx, std::string* description);

} // namespace kv
