#pragma once
// What the sphere's executors share, and the executor rows of each topic, which
// SphereExecutorRows lays over the 3-D level's rows.
//
// Conventions every sphere executor follows:
// - Points are unit vectors of the 3-D table, added through the geometry's
//   AddPoint3D (which also places them on the screen); lengths are arc lengths in
//   radians on the unit sphere.
// - A step always occupies the same number of point, line and circle slots, whether
//   it succeeds or not: where it fails it reserves the slots of what it makes
//   (TFigureModel::ReserveObjects), so later steps find their objects at the same
//   indices on every replay.
// - Room for everything a step makes is checked before it computes: code 4 for
//   points or circles, 117 for lines, 116 when the labels run out while adding.
// - A circle record gets its frame (TFigureModel::circleFrames) and its radius
//   when it is made, on every execution; painters and hit tests only read them.
// - References are read through the context's checked accessors; a count from a
//   step is bounded before any loop or reservation.
// - Without a description an executor builds no text.

#include <cstdint>
#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "kernel/Vec3.h"

namespace kv {

// Codes of the triangle and tangent-circle steps (string 400 + code).
inline constexpr int16_t SphCodeNothingToDo = 9;   // "nada a fazer"
inline constexpr int16_t SphCodeSideNotShown = 35; // "lado não mostrado"
inline constexpr int16_t SphCodeCoincident = 127;  // "pontos coincidentes"
inline constexpr int16_t SphCodeCollinear = 129;   // "pontos colineares"

// --- tangent circles -----------------------------------------------------------------
// Tolerance of tangency and of equal circles.
inline constexpr Real SphTangencyTolerance = static_cast<Real>(1e-5);

// Three mutually tangent circles of a tangent or Soddy step: the centres of
// references 0..2; touch[0] the incentre of the centres (the zero vector for given
// circles), touch[1..3] where the circles touch (touch[k] on the side opposite
// centre k - 1); d[i] the distance of the two centres other than centre i; group the
// group the centres share (>= 1) or -1. With the step's variant flag the circles are
// those of references 7..9, which must be in use and touch pairwise within the
// tolerance (one of them may enclose the other two). 0, 2 or 6.
int16_t GatherTangentCircles(TExecContext& ctx, TVec3 centres[3], TVec3 touch[4], Real d[3], int16_t& group);
// The first shown circle whose centre lies within the tolerance of `centre` and
// whose radius differs from the distance centre-point by less than it; -1 when none.
int16_t FindEqualCircle(const TFigureModel& model, TVec3 centre, TVec3 point);

// --- executor rows of each topic (joined by SphereExecutorRows) ------------------------
// Triangle centres and circles, tangent and Soddy circles (SphereTriangles.cpp).
std::span<const TExecutorRow> SphereTriangleRows();

} // namespace kv
