#pragma once
// What the plane executors share: the group rule, the extent tests of line and
// circle records, and the executor rows of each topic, which PlaneExecutorRows
// joins into one table. The window's view and options reach them through the
// context's geometry and placements.
//
// Conventions every plane executor follows:
// - A step always occupies the same number of point, line, circle, hypercycle and
//   horocycle slots, whether it succeeds or not: where it fails, or decides not to
//   make one of its objects, it reserves the slots (TFigureModel::ReserveObjects)
//   so later steps find their objects at the same indices on every replay.
// - A computed point takes the group of its defining points when they all share
//   one group of at least 1, else group -1 (GroupRule).
// - Computed points take the next free label (label code -1).
// - References are read through the context's checked accessors; a count from a
//   step is bounded before any loop or reservation.
// - Without a description an executor builds no text and allocates nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/SoddyCircles.h"
#include "engine/model/FigureModel.h"
#include "kernel/MessageCodes.h"

namespace kv {

// Bounds of the counts the grid (66) and vector-sum (208) steps carry.
inline constexpr int GridMinCount = 2, GridMaxCount = 50;
inline constexpr int VectorSumMaxPairs = (StepRefCount - 2) / 2; // 2k + 1 references after the count
// The second point of a ray at an angle stands this fraction of |VB| from V.
inline constexpr Real RayTurnFactor = 0.69314718056L;

// A typed formula as a number: 0, the evaluator's code, or 1 (a point or no finite
// value).
int16_t EvalExpression(TExecContext& ctx, std::string_view text, Real& value);

// A refusal that claims the slots the step would have filled, so that later steps
// keep their indices, and answers its code.
inline int16_t ReserveAndFail(TFigureModel& m, int16_t code, int points, int lines, int circles = 0,
                              int hypercycles = 0, int horocycles = 0) {
    m.ReserveObjects(points, lines, circles, hypercycles, horocycles);
    return code;
}

// A hyperbolic point by coordinates (step 122) keeps in this reference the model its
// texts were typed in (the THypModel value), so that it stays the same point in the
// other model and in a document opened in either. A step without one, as older
// documents hold them, reads its texts in the model the figure shows.
inline constexpr int TypedModelRef = 0;
void RecordTypedModel(TStep& step, THypModel model);
std::optional<THypModel> TypedModelOf(const TStep& step);

// Whether the point lies within the context's view box (its corners included).
bool IsInViewBox(const TViewBox& box, TVec2 point);

// Extent tests. Both assume X already lies on the carrier (the line or the full
// circle) and decide whether it lies on the drawn part of record n. An index
// outside the table gives false.
bool PointWithinLine(const TFigureModel& model, bool autoExtend, int line, TVec2 x);
bool PointWithinArc(const TFigureModel& model, int circle, TVec2 x);
// Where the hyperbolic point x lies along line record n: -1 before its first point,
// 1 beyond its last, 0 within (or for an index outside the table), each end counting
// only when the record is not extended beyond it.
int HypLinePlace(const TFigureModel& model, int line, TVec2 x);

// --- executor rows of each topic (joined by PlaneExecutorRows) ----------------------
// Free point, point by coordinates and the intersections of lines and circles
// (PlanePoints.cpp).
std::span<const TExecutorRow> PlanePointRows();
// Points and lines derived from existing ones (PlaneConstructions.cpp).
std::span<const TExecutorRow> PlaneConstructionRows();
// Tangents, point deletion and translation (PlaneTangents.cpp).
std::span<const TExecutorRow> PlaneTangentRows();
// Triangle centres and circles (TriangleCentres.cpp).
std::span<const TExecutorRow> TriangleCentreRows();
// Inversion in a circle (PlaneInversion.cpp).
std::span<const TExecutorRow> PlaneInversionRows();
// Random figures (RandomFigures.cpp).
std::span<const TExecutorRow> RandomFigureRows();
// Figures of given measures (GivenMeasures.cpp).
std::span<const TExecutorRow> GivenMeasureRows();
// Points on conics and polygons (PointsOnObjects.cpp).
std::span<const TExecutorRow> PointOnObjectRows();
// Lines and circles by equation (PlaneEquations.cpp).
std::span<const TExecutorRow> PlaneEquationRows();
// Attached polygons and figures, glide reflection, circle arrays (AttachedFigures.cpp).
std::span<const TExecutorRow> AttachedFigureRows();
// Intersections of hypercycles and horocycles (HypCurveIntersections.cpp).
std::span<const TExecutorRow> HypCurveIntersectionRows();
// Starting patches of the tiling windows (TilingPatches.cpp).
std::span<const TExecutorRow> TilingPatchRows();

// --- hyperbolic triangle solving (HypTriangles.cpp) ---------------------------------
// The placements the engine's triangle steps call in hyperbolic windows.
int16_t PlaceHypTriangleAAA(TExecContext& ctx);
int16_t PlaceHypTriangleSAS(TExecContext& ctx, bool fourthVertex);
int16_t PlaceHypTriangleSSS(TExecContext& ctx);

// --- moves of the image copy (ImageMoves.cpp) ----------------------------------------
// Each moves the copies of the selected points 0..last point in the window's image
// copy (ctx.Geometry().Images().copy); the copies of other points stay where they are.
// Euclidean translation by v.
void TranslateImages(TExecContext& ctx, TVec2 v);
// The hyperbolic translation along the line ab that carries position a to position b,
// in the coordinates of the figure's model (disk or half-plane). A copy for which the
// motion degenerates (a point on the boundary) stays where it is.
void TransportImages(TExecContext& ctx, TVec2 a, TVec2 b);
// TransportImages from point a to point b; nothing for an index outside the table.
void TranslateImagesHyperbolic(TExecContext& ctx, int16_t a, int16_t b);
// Euclidean reflection in the line through a perpendicular to the unit vector n.
void ReflectImagesInLine(TExecContext& ctx, TVec2 a, TVec2 n);

// --- steps that make images (ImageMoves.cpp) -------------------------------------------
// A replayed image step that fails gives back, or claims, what its first execution
// made, so that later steps keep their indices; returns the code.
int16_t RefuseImageStep(TExecContext& ctx, int16_t code);
// The translation's description into t (room for 24 codes) after the images from
// firstNewPoint were made: "<images> = transladar <what> (<factor>) AB", the
// hyperbolic form naming the axis. Returns the number of codes written.
int TranslationText(const TExecContext& ctx, int firstNewPoint, int16_t* t);

// --- inversion in a circle (PlaneInversion.cpp) --------------------------------------
// The point halfway along the shorter arc about c from x to o: its inverse in a circle
// about o lies on the image of the circle through x and o, beyond the image of x.
TVec2 ArcMidpointTowards(TVec2 c, TVec2 x, TVec2 o);

// --- triangle centres and circles (TriangleCentres.cpp) ----------------------------
// The plane's Soddy-circle hooks (see TPlacementHooks): the circles in the figure's
// model coordinates, measured in the window's metric.
int16_t GatherPlaneSoddyCircles(TExecContext& ctx, TSoddyWork& work);
int16_t SolvePlaneSoddyCircles(TExecContext& ctx, TSoddyWork& work);
int16_t FindPlaneSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution);
bool IsPlaneSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution);
// A full shown circle in the style of references styleRef..styleRef + 2 listing up to
// three points (-1 for none); its radius entry is the distance from the centre to the
// first of them in the window's metric. Its index, or -1.
int16_t AddPlaneFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                           int16_t p3);

// --- the regular polygon on a side (AttachedFigures.cpp) -----------------------------
// The plane's placement behind the window's hooks (see TPlacementHooks): Euclidean,
// each side the one before it turned by 2 pi / n; hyperbolic, with the interior angle
// of the regular polygon whose side is the distance ab. 0, or 2 for a side the kernel
// finds degenerate (equal ends in the Euclidean plane).
int16_t PlacePlanePolygonOnSide(const TFigureModel& m, int16_t a, int16_t b, int n, TVec3* vertices);

// --- points and lines derived from existing ones, tangents (PlaneConstructions.cpp) ---
// Whether the tables take that many more points, line records and circles.
bool PlaneTablesFit(const TFigureModel& m, int points, int lines, int circles);
// A computed point with the next free label: its index, -1 when the table is full.
int16_t AddPlanePoint(TFigureModel& m, TVec2 p, int16_t group);
// A line record a-b in the current style, extended as asked; in hyperbolic figures
// with its model curve, computed at every execution. Its index, -1 when full.
int16_t AddPlaneLine(TFigureModel& m, int16_t a, int16_t b, bool extendFirst, bool extendLast);

// --- points on objects (PointsOnObjects.cpp) -----------------------------------------
class TOLMWing;
// The hyperbolic placements behind the window's hooks. Each adds one point with the
// next free label, registered on its object: 0; 2 for a missing object or point; 9
// (segment) or 14 (circle, hypercycle, horocycle) when the object lists 50 points; 4
// when no point slot is left.
// At the fraction t of the distance from a to b; the group a and b share.
int16_t PlacePointOnHypSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t);
// Point q turned about the circle's centre by the angle; the group of centre and q.
int16_t PlacePointOnHypCircle(TExecContext& ctx, int16_t circle, int16_t q, Real radians);
// At the fraction t of the hypercycle's arc from its first end; group -1. The arc is
// the one inside the model (window's IsOutsideDomain; without a window the plain
// disk or half-plane test).
int16_t PlacePointOnHypercycleAt(TExecContext& ctx, int16_t n, Real t, const TOLMWing* window);
// The horocycle's point turned by 2 pi t about the centre of its model circle; the
// group of its first defining point when positive.
int16_t PlacePointOnHorocycleAt(TExecContext& ctx, int16_t n, Real t);
// The point at fraction t along the hypercycle's model curve (see above); `own` is
// the hypercycle's defining point.
TVec2 HypercyclePointAt(const TModelCurve& curve, TVec2 own, Real t, const TFigureModel& m,
                        const TOLMWing* window);

} // namespace kv
