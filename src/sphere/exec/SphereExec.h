#pragma once
// What the sphere's executors share: the group rule, the room checks, the adding of
// points, great-circle lines and circles with their records, and the executor rows of
// each topic, which SphereExecutorRows joins into one table.
//
// Conventions every sphere executor follows:
// - Points are unit vectors in the 3-D table; every length is an arc in radians.
// - A step always occupies the same number of point, line and circle slots, whether
//   it succeeds or not: where it fails, or decides not to make one of its points, it
//   reserves the slots (TFigureModel::ReserveObjects) so later steps find their
//   objects at the same indices on every replay.
// - Room for everything a step makes is checked before it computes anything, so a
//   full table gives a code and never an index of -1.
// - A computed point takes the group of its defining points when they all share one
//   group of at least 1, else group -1; it takes the next free label.
// - References are read through the context's checked accessors.
// - Every line and circle gets its great-circle record or frame (and a circle its
//   radius) when it is made, on every execution; painters and hit tests only read them.
// - A count from a step is bounded before any loop or reservation.
// - Without a description an executor builds no text and allocates nothing.

#include <cstdint>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/model/FigureModel.h"
#include "kernel/MessageCodes.h"

namespace kv {

// Below this a vector counts as zero, an arc or radius as empty.
inline constexpr Real SphExecEps = static_cast<Real>(1e-16);
// Crossings closer than this (taxicab) to the point two objects already share are
// that point.
inline constexpr Real SphSharedPointTolerance = static_cast<Real>(1e-13);

// 0 when the tables take that many more points, lines and circles; else the code of
// the first that does not fit: pointsCode for points, 117 for lines, 4 for circles
// (the tangent-circle steps give 116 when the labels run out while adding).
int16_t SphereRoomCode(const TFigureModel& m, int points, int lines, int circles,
                       int16_t pointsCode = CodeNoRoom);

// Claims the step's slots (points, lines, circles) and answers the code.
inline int16_t SphereReserveAndFail(TFigureModel& m, int16_t code, int points, int lines, int circles) {
    m.ReserveObjects(points, lines, circles, 0, 0);
    return code;
}

// The point of the 3-D table; the caller has checked the index.
inline TVec3 SpherePoint(const TFigureModel& m, int16_t i) {
    return m.points3[i];
}

// A point of the sphere with the next free label (through the window's hooks, which
// also place it on the screen): its index, -1 when the table is full.
int16_t AddSpherePoint(TExecContext& ctx, TVec3 p, int16_t group);
// A great-circle arc a-b in the current style with its great-circle record, both
// extension flags as asked (both set: the whole great circle). Its index, -1 when full.
int16_t AddSphereLine(TFigureModel& m, int16_t a, int16_t b, bool wholeCircle);
// A circle about `centre` through `first` in the current style, its arc in degrees,
// with its frame and angular radius. Its index, -1 when full.
int16_t AddSphereCircle(TFigureModel& m, int16_t centre, int16_t first, Real arcDegrees);

// Whether segment or circle n is in the table and shown.
bool SphereLineShown(const TFigureModel& m, int n);
bool SphereCircleShown(const TFigureModel& m, int n);

// The triangle of references 0..2 (GetStepTriangle), with writeLabels its labels
// into text 1 of the step: 0, 2 or 122; group gets the group the three share, else -1.
int16_t SphereStepTriangle(TExecContext& ctx, int16_t (&tri)[3], int16_t& group, bool writeLabels);

// --- figures placed where the user looks ------------------------------------------------
// The unit vector towards the observer of the context's 3-D view, about which new
// random figures are drawn; the north pole without a view of the sphere.
TVec3 SphereObserverDirection(TExecContext& ctx);
// The pixels and picture-plane places of points first..last (added without the
// hooks), when there is a view.
void ProjectSpherePoints(TExecContext& ctx, int first, int last);
// p turned so that `centre` goes to the north pole (toPole) or back from it; unlike
// the kernel's turn this also takes a centre at the south pole there, by a half turn
// about the x axis.
void SphereTurnFromPole(TVec3 centre, TVec3& p, bool toPole);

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
// The sphere's Soddy-circle hooks (see TPlacementHooks), over GatherTangentCircles,
// SphSoddyCircles and FindEqualCircle.
int16_t GatherSphereSoddyCircles(TExecContext& ctx, TSoddyWork& work);
int16_t SolveSphereSoddyCircles(TExecContext& ctx, TSoddyWork& work);
int16_t FindSphereSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution);
bool IsSphereSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution);
// A full shown circle in the style of references styleRef..styleRef + 2 listing up to
// three points (-1 for none), with its frame and radius from the centre and the first
// listed point. Its index, or -1.
int16_t AddSphereFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                            int16_t p3);

// --- the regular polygon on a side (SphereFigures.cpp) -----------------------------------
// The sphere's placement behind its hooks (see TPlacementHooks): each side as long as
// the arc ab, the polygon turning left seen from outside. 0; 20 when the side is too long
// for n sides, 127 for equal ends, 6 when no polygon closes.
int16_t PlaceSpherePolygonOnSide(const TFigureModel& m, int16_t a, int16_t b, int n, TVec3* vertices);

// --- executor rows of each topic (joined by SphereExecutorRows) ----------------------
// Circles by centre and radius, arcs, crossings and the incentre (SphereCircleSteps.cpp).
std::span<const TExecutorRow> SphereCircleStepRows();
// Bisectors, angles, perpendiculars, tangents and the polar triangle (SphereLineSteps.cpp).
std::span<const TExecutorRow> SphereLineStepRows();
// Triangle centres and circles, tangent and Soddy circles (SphereTriangles.cpp).
std::span<const TExecutorRow> SphereTriangleRows();
// The unit figures: random circle, triangles, kites, rhombi and polygons, regular
// polygons alone and on a segment, the segment of given length (SphereFigures.cpp).
std::span<const TExecutorRow> SphereFigureRows();
// The tessellations of the reflection groups and the chains of circles (SphereTess.cpp;
// the chain is the engine's step over the sphere's hooks).
std::span<const TExecutorRow> SphereWholeFigureRows();
// The sphere's side of the chain or ring of circles (TSphereHooks, SphereChain.cpp).
TCircleChainRules SphereCircleChainRules();
int16_t MakeSphereCircleChain(TExecContext& ctx, const TCircleChain& chain);

} // namespace kv
