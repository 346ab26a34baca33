#pragma once
// What the solid executors share, and the executor rows of each topic, which
// SolidExecutorRows joins into the solid kind's table (laid over the engine's common
// rows by the solid window).
//
// Conventions every solid executor follows:
// - It reaches the camera, the face planes and the image copy through
//   SolidHooksOf(ctx); without solid hooks for the context's figure it refuses with
//   CodeInconsistent (6) and changes nothing.
// - A step always occupies the same number of point slots, whether it succeeds or
//   not: the 3-D window reserves points only (TFigureModel::ReserveObjects), and the
//   transformation and copy steps bring the table back to their recorded count
//   (ReserveStepPoints).
// - Faces and curved objects are appended through the figure's guarded appenders;
//   a full table gives 4 ("sem mais espaço"), never a write past it. A face gets its
//   plane (ComputeFacePlane) and a curved object its frame as soon as it is made.
// - Computed points take the group of their defining points when they all share
//   one group of at least 1, else -1; new solids open a new group.
// - References are read through the context's checked accessors; a count from a
//   step is bounded before any loop or reservation, and a recorded last point index
//   lies in -1..7877 (the static checks refuse a stored step otherwise).
// - A label list's end marks (LabelListMark) are never taken for point indices.
// - Without a description an executor builds no text and allocates nothing.
//
// Conventions of the steps that build a solid (polyhedra, library solids, the stepped
// pyramid); L and F are the last point and face indices before the step:
// - A step whose count fields lie outside their bounds is refused with 17 before
//   anything happens (a stored one never gets this far: the static checks refuse it).
// - Room for every point and face the step makes (SolidStepCounts) is checked before
//   anything is written: 4, with the step's points reserved.
// - Any other failure reserves the step's points too and makes no face; every check
//   comes before the first coordinate is written.
// - The solid's reference vertex P0 lives in slot L+1: the first execution places it
//   (PlaceNewSolid) and writes it there, a replay reads it back, so a replayed solid
//   keeps its place, also after it was moved.
// - The coordinates of the new points go into slots L+1, L+2, ...; then the points are
//   added in a new group (AddSolidPoints) and the faces appended with their planes.

#include <cstdint>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/StepChecks.h"
#include "engine/model/HandOvers.h"
#include "kernel/Vec3.h"
#include "solid/exec/SolidStepCounts.h"

namespace kv {

class TSolidHooks;

// The solid kind's rows: every topic's below, in this order.
std::span<const TExecutorRow> SolidExecutorRows();
// The shapes of the solid rows' steps, for the checks of stored steps: every topic's
// below, in the same order.
std::span<const TStepShape> SolidStepShapes();

// --- what the executors share (SolidConventions.cpp) ------------------------------------
// The solid hooks of the context's environment when they work on the context's
// figure; null otherwise (a solid executor then refuses its step). SolidHooks.cpp.
TSolidHooks* SolidHooksOf(TExecContext& ctx);
// Whether the tables take that many more points, faces and curved objects.
bool SolidRoomFor(const TFigureModel& m, const TSolidStepCounts& counts);
// A refusal: the step's points are reserved undefined, so that later steps keep their
// indices; answers the code.
int16_t RefuseSolidStep(TFigureModel& m, int16_t code, int points);
// How a step's formula is refused (code 1, or CodeEmptyField for an empty text): on an
// error code of the evaluator, on a point too (the usual rule), or on any result that
// is not a plain number.
enum class TTextRule { Number, AnyValue, PlainNumber };
// Text `field` (0-based) of the step as a number: 0, 1 or CodeEmptyField.
int16_t EvalSolidText(TExecContext& ctx, int field, TTextRule rule, Real& value);
// The counts of the context's step (SolidStepCounts), then its room: 0; 17 (nothing
// reserved) for counts outside their bounds; 4 (the points reserved) without room.
int16_t CheckSolidStep(TExecContext& ctx, TSolidStepCounts& counts);
// P0 in slot L+1: on the first execution `shift` plus the offset that places a solid
// with corners lo, hi beside the figure is written there; a replay reads the slot.
// The caller has checked room for the slot.
TVec3 PlaceSolidAnchor(TExecContext& ctx, TSolidHooks& hooks, TVec3 lo, TVec3 hi, TVec3 shift = {});
// Adds the n points whose coordinates stand in the slots after the last point, in a
// new group; on the first execution their labels are shown with the point mark 2.
// Returns how many were added.
int AddSolidPoints(TExecContext& ctx, int n);
// Appends a face (shown, colour 1, opaque, closed) and computes its plane: its index,
// -1 when the table is full or the vertex count lies outside 0..24.
int16_t AppendSolidFace(TSolidHooks& hooks, const int16_t* vertices, int n);
int16_t AppendSolidFaceRange(TSolidHooks& hooks, int16_t first, int n);

// The first step of a solid built on a plane base as a plane window hands it over
// (PolyhedronRows.cpp): the base points' coordinates, with z = 0, go into slots 0..n-1 of the
// empty figure and their labels into step 300, a prism or a pyramid with the apex
// offset. False (nothing written) for a base of fewer than 3 or more than 24 points, a
// point outside the plane window's tables or a figure that already holds points.
bool SolidOnBaseStep(const TSolidOnBase& base, TFigureModel& figure, TStep& step);

// The polar grid of a sphere (PolyhedronRows.cpp): into the slots from `firstSlot`, ring by
// ring from the north (i = 1 .. bands - 1) and sector by sector (j = 0 .. sectors - 1),
// centre + r (sin(i pi / bands) cos(2 pi j / sectors), sin(..) sin(2 pi j / sectors),
// cos(i pi / bands)); then the south pole. Adds no points; the caller has checked that
// the (bands - 1) sectors + 1 slots exist.
void SpherePolarGrid(TFigureModel& m, int firstSlot, int bands, int sectors, TVec3 centre, Real r);

// --- executor rows and step shapes of each topic ----------------------------------------
// Each topic lives in its own file; a topic whose steps have not landed supplies no
// row (the engine's base executor stands for its types) and no shape.
// Free point, point deletion and vector sum in space (121, 141, 208): SpacePointRows.cpp.
std::span<const TExecutorRow> SpacePointRows();
std::span<const TStepShape> SpacePointShapes();
// Polyhedra: solid on a plane figure, box, tetrahedron, prisms, pyramids, antiprism,
// vertex-type solid, regular polygon face, polar tiling, stepped pyramid (300-309,
// 371): PolyhedronRows.cpp.
std::span<const TExecutorRow> PolyhedronRows();
std::span<const TStepShape> PolyhedronShapes();
// Curved solids and spheres (351-370): CurvedSolidRows.cpp.
std::span<const TExecutorRow> CurvedSolidRows();
std::span<const TStepShape> CurvedSolidShapes();
// Intersections in space (373-378, 388): SpaceIntersectionRows.cpp.
std::span<const TExecutorRow> SpaceIntersectionRows();
std::span<const TStepShape> SpaceIntersectionShapes();
// Face and curved-object attributes, face subdivision (379-387): AttributeRows.cpp.
std::span<const TExecutorRow> AttributeRows();
std::span<const TStepShape> AttributeShapes();
// Derived points and copies (390, 401-403, 422, 423, 442): DerivedPointRows.cpp.
std::span<const TExecutorRow> DerivedPointRows();
std::span<const TStepShape> DerivedPointShapes();
// Transformations, attach and hinge (443-447, 455, 456): SpaceTransformRows.cpp.
std::span<const TExecutorRow> SpaceTransformRows();
std::span<const TStepShape> SpaceTransformShapes();
// Plane cuts and the discarding of one side (448-451): PlaneCutRows.cpp.
std::span<const TExecutorRow> PlaneCutRows();
std::span<const TStepShape> PlaneCutShapes();
// A space triangle's circumcentre, incentre and orthocentre (107, 124, 128):
// SpaceTriangleRows.cpp.
std::span<const TExecutorRow> SpaceTriangleRows();
std::span<const TStepShape> SpaceTriangleShapes();

} // namespace kv
