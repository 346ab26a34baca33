#pragma once
// The spherical window's measurements inside formulas: after the evaluator has read
// its tokens, every group of point labels that measures something on the sphere
// becomes one number token with the value and its kind. Lengths are arcs of the unit
// sphere, areas areas on it. It runs for every formula of every replay and drag, so it
// works in place on the token array and a fixed point list and allocates nothing.

#include <cstdint>

namespace kv {

class TExprEngine;
class TFigureModel;

// A measurement takes at most this many points: the list holds two more, which the
// polygon area writes its closing copies into.
inline constexpr int SphereMeasurePointLimit = 59;

// How measured angles come out ("Ângulos &negativos", "Ân&gulos CCL"): while the fold
// is on a negative angle becomes its size, or with the counter-clockwise option the
// angle plus a full turn.
struct TSphereAngleOptions {
    bool fold = true;
    bool counterClockwise = false;
};

// Replaces the measurements of a spherical figure in the evaluator's tokens: a point's
// coordinates, great-circle distances, polygon areas (with the perimeter as second
// value), signed angles, caps and sectors ("[PIE]("), and the chord-based circle and
// arc lengths ("[CIR](", "[ARC](") with their number forms. 0, or the last error met:
// 1 a wrong number of points, a negative radius or a measurement the sphere has not;
// 6 a label range without both ends; 17 more than 59 points; 54 an undefined point.
int16_t EvalSphereMeasureTokens(TExprEngine& engine, const TFigureModel& figure, TSphereAngleOptions options);

} // namespace kv
