#pragma once
// The 3-D windows' measurements inside formulas: after the evaluator has read its
// tokens, every group of point labels that measures something of the figure in
// space becomes one number token with the value and its kind. It runs for every
// formula of every replay and drag, so it works in place on the token array and a
// fixed point list and allocates nothing.

#include <cstdint>

namespace kv {

class TExprEngine;
class TFigureModel;

// The value kind of a volume ([SVOL], [CVOL]).
inline constexpr int16_t VolumeKind = 6;
// A measurement takes at most this many points.
inline constexpr int SolidMeasurePointLimit = 100;

// Replaces the measurements of the figure's 3-D points in the evaluator's tokens:
// coordinates, distances, polygon areas and perimeters, angles, dihedral angles
// ("ABC|DEF"), solid angles ("<<"), the volumes of a sphere and a cone, circles,
// discs and arcs. 0, or the last error met: 1 a wrong number of points, a bar after
// a measurement function, collinear points of a dihedral angle or a measurement the
// 3-D windows have not; 6 a misplaced bar or label range; 17 more than 100 points;
// 54 an undefined point.
int16_t EvalSolidMeasureTokens(TExprEngine& engine, const TFigureModel& figure);

} // namespace kv
