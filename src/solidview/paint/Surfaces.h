#pragma once
// The curved objects of a 3-D picture: cylinders, frusta and cones by their tangent
// generators and sampled rims, spheres and their caps by the observer's limb circle
// and the rim of the cut, the curve where a sphere meets a cylinder or cone sampled
// along the generators, and the circles and arcs. The outlines come in closed form
// from the observer's position (the Outline functions, which the tests read); the
// Draw functions sample them, fill them in the painted mode and draw their visible
// and hidden parts by the display mode.

#include <cstdint>

#include "solidview/paint/ViewContext.h"

namespace kv {

class TDeviceContext;

// Intervals of every rim, limb and circle arc.
inline constexpr int SurfaceSampleCount = 101;

// --- cylinder, frustum and cone --------------------------------------------------------------

struct TConeOutline {
    bool drawn = false; // false: a degenerate object (apex distance below 1e-13)
    bool cylinder = false;
    bool apex1 = false, apex2 = false; // base 1 or base 2 shrinks to a point
    bool contour = false;              // the observer sees two tangent generators
    bool below1 = false;               // beyond the plane of base 1 (away from base 2)
    bool beyond2 = false;              // beyond the plane of base 2
    Real c = 0;                        // sine of the tangent angle
    Real alpha = 0, beta = 0;          // tangent angles; -pi/2 and 3 pi/2 without contour
    TVec3 centre[2];                   // C1, C2
    // Base k is C_k + cos t W_k + sin t U_k, nearest the observer at t = pi/2.
    TVec3 W[2], U[2];
    // The tangent generators: [g][0] on base 1, [g][1] on base 2 (the apex of a cone).
    TVec3 generator[2][2];
};
TConeOutline ConeOutline(const TFigureModel& figure, const TSurfaceRec& s, TVec3 observer);

// Object i of kind 0-2. With `plain` the tangent generators are drawn whole in the
// item pen (a single highlighted object), otherwise with hidden-line handling.
void DrawConeSurface(const TSolidViewContext& ctx, TDeviceContext& dc, int i, bool plain);

// --- sphere, hemisphere, spherical segment ----------------------------------------------------

struct TSphereOutline {
    bool drawn = false; // false: radius^2 below 1e-13 or points undefined
    bool cut = false;   // a hemisphere or segment: k > -1
    bool onPoleAxis = false;
    bool flatSide = false; // the observer looks at the flat face of the cut
    bool limb = false;     // the observer is outside the sphere, so a limb exists
    bool reaches = false;  // the limb reaches the kept part
    bool crosses = false;  // and crosses the plane of the cut
    Real psi = 0;          // the observer's elevation above the plane of the cut
    TVec3 centre;
    // The rim Cr + cos t A + sin t B (radius rr), nearest the observer at t = pi/2.
    TVec3 rimCentre, rimA, rimB;
    Real rimRadius = 0;
    // The limb Cl + cos t e1 + sin t e2 (radius rl), highest towards the pole at pi/2.
    TVec3 limbCentre, e1, e2;
    Real limbRadius = 0;
    // Where the limb crosses the rim: the front rim arc runs a..pi - a, the limb arc
    // b..pi - b; both -pi/2 without a crossing.
    Real a = -HalfPi, b = -HalfPi;
};
TSphereOutline SphereOutline(const TFigureModel& figure, const TSurfaceRec& s, TVec3 observer);

// Object i of kinds 3-5.
void DrawSphereSurface(const TSolidViewContext& ctx, TDeviceContext& dc, int i);

// --- the curve of a sphere and a cylinder, frustum or cone -------------------------------------

// One angular sweep of generators: from -arccos c0 to arccos c0 about the frame's
// first vector, or all round when `full`.
struct TSphereConeSweep {
    Real c0 = 1;
    Real angle = 0;
    bool full = false;
};
struct TSphereConeSweeps {
    int count = 0; // 0, 1 or 2
    TSphereConeSweep sweep[2];
};
// The sweeps of object i (kind 10) whose generators reach the sphere.
TSphereConeSweeps SphereConeSweeps(const TFigureModel& figure, const TSurfaceRec& s);
// The point of branch 0 (nearer base 1) or 1 on the generator at angle phi, given by
// cos phi and sin phi: where that generator meets the sphere strictly between the
// bases. False when the branch has no point there.
bool SphereConeCurvePoint(const TFigureModel& figure, const TSurfaceRec& s, int branch, Real cosPhi,
                          Real sinPhi, TVec3& out);
// Object i of kind 10, thin and solid in its colour whatever its pen.
void DrawSphereConeCurve(const TSolidViewContext& ctx, TDeviceContext& dc, int i);

// --- the dispatcher -------------------------------------------------------------------------

// Curved object i by its kind: nothing for a slot not in use or a kind above 16;
// circles and arcs (6-9, 14-16) as arcs of 101 intervals over p2 full turns.
void DrawSurface(const TSolidViewContext& ctx, TDeviceContext& dc, int i, bool plain);

} // namespace kv
