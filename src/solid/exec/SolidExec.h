#pragma once
// What the solid executors share, and the executor rows of each topic, which
// SolidExecutorRows joins into the solid kind's table (laid over the engine's common
// rows by the solid window).
//
// Conventions every solid executor follows:
// - It reaches the camera, the face planes and the image copy through
//   SolidHooksOf(ctx); without solid hooks for the context's figure it refuses with
//   RefCodeInconsistent (6) and changes nothing.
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

#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/StepChecks.h"

namespace kv {

// The solid kind's rows: every topic's below, in this order.
std::span<const TExecutorRow> SolidExecutorRows();
// The shapes of the solid rows' steps, for the checks of stored steps.
std::span<const TStepShape> SolidStepShapes();

// --- executor rows of each topic ------------------------------------------------------
// Each topic is filled by the step issue that builds it; until then it supplies no row
// and the engine's base executor stands for its types.
// Free point, point deletion and vector sum in space (121, 141, 208).
std::span<const TExecutorRow> SpacePointRows();
// Polyhedra: solid on a plane figure, box, tetrahedron, prisms, pyramids, antiprism,
// vertex-type solid, regular polygon face, polar tiling, stepped pyramid (300-309, 371).
std::span<const TExecutorRow> PolyhedronRows();
// Curved solids and spheres (351-370).
std::span<const TExecutorRow> CurvedSolidRows();
// Intersections in space (373-378, 388).
std::span<const TExecutorRow> SpaceIntersectionRows();
// Face and curved-object attributes, face subdivision (379-387).
std::span<const TExecutorRow> AttributeRows();
// Derived points and copies (390, 401-403, 422, 423, 442).
std::span<const TExecutorRow> DerivedPointRows();
// Transformations, plane cuts, attach and hinge (443-451, 455, 456).
std::span<const TExecutorRow> SpaceTransformRows();

} // namespace kv
