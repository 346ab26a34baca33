#pragma once
// Plane cuts of solids: the plane of a cut step, the split of the faces the plane
// crosses with a new point on every crossed edge, the cuts of the curved objects,
// the section faces chained along edges, the section area of a formula's SLICE and
// the side tests of the discarding steps.
//
// A cut works on the listed solids only: a face takes part when it is shown and all
// its vertices are selected, a curved object when it is in use and all its defining
// points are. Every choice is deterministic (edge-table order, lowest index first),
// because nothing of a cut is stored apart from its step: each replay cuts again.
//
// Nothing here allocates after the first use of a TCutWork.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exec/ExecContext.h"
#include "kernel/MessageCodes.h"
#include "solid/model/Edges.h"
#include "solid/model/PointGrid.h"
#include "solid/model/SolidModel.h"
#include "view/Clip.h"

namespace kv {

class TExprEngine;

// Side marks of the points: +1 above the plane, -1 below, 0 on it. Points that do not
// take part (SLICE: points not listed; a cut: the points it reserved and left unused)
// carry this mark, which no test takes for a side.
inline constexpr int16_t SideNone = 2;

// The scratch of a cut or a section measurement, kept by its owner and reused.
struct TCutWork {
    TFixedTable<int16_t> side;     // per point
    TFixedTable<uint8_t> selected; // a section's own selection
    TEdgeList edges;               // a section's own edge list
    TPointGrid grid;               // points that stood before the cut
    std::vector<int32_t> adjStart; // per point: where its neighbours begin in adj
    std::vector<int16_t> adj;      // on-plane neighbours, ascending per point
    std::vector<int16_t> chain;    // the section polygon being walked
    // The cut points each curved object held before a cut wrote its own: a cut that
    // cuts nothing gives them back, as a refused step leaves the figure as it was.
    std::array<std::array<int16_t, 4>, MaxSurfaces> keptCutPoints{};
    void Prepare();
};

// --- the cutting plane ----------------------------------------------------------------
// 0 equation, 1 three points, 2 through A perpendicular to BC, 3 through A parallel to
// BC and DE, from the step type (448/449 or 450/451) and the variant flag.
int PlaneCutVariant(const TStep& step);
// The plane of the context's step with a unit normal: 0, 2 (a named point undefined),
// 129 (no plane through the points), 6 (a zero normal) or the evaluator's code of a
// coefficient. Writes nothing into the model.
int16_t CuttingPlaneOf(TExecContext& ctx, TPlane& plane);
// The description of a cut step; nothing when out is null.
void DescribePlaneCut(const TExecContext& ctx, std::string* out);

// --- the cut --------------------------------------------------------------------------
// What a cut of the selected points' solids reserves: one point per edge of `edges`
// with both ends selected and the cut points of every curved object in use whose
// defining points are all selected (by its kind's CutPointCount).
int CutPointsFor(const TFigureModel& m, const TEdgeList& edges, const uint8_t* selected);
// The creating command's count: the points of the listed solids (SelectLabels) and the
// model's edge list rebuilt, then CutPointsFor.
int CutRoomCount(TSolidModel& model, std::string_view solids);

// The side marks of points 0..last against the plane (SideNone for points whose
// `selected` entry is 0, when a selection is given).
void ClassifyPointsByPlane(const TFigureModel& m, const TPlane& plane, Real tolerance, int last,
                           int16_t* side, const uint8_t* selected = nullptr);

struct TCutFlags {
    bool identifyCoincident = true;
    bool showLabels = true;
};

// The cut proper of the model's cutting plane, with the selection in the figure:
// 0; 9 when the figure holds no face and no curved object, or nothing was cut; 4
// (nothing changed) when the points (beyond `pointLimit`, the step's recorded last
// point index), the faces, the curved objects or the 24 slots of a face's half would
// not take it.
int16_t CutSolidsByPlane(TExecContext& ctx, TSolidModel& model, TCutWork& work, TCutFlags flags,
                         int pointLimit);

// Side tests of the discarding steps after ClassifyPointsByPlane.
bool FaceTouchesSide(const TFigureModel& m, const int16_t* side, int face, int s);
bool SurfaceTouchesSide(const TFigureModel& m, const int16_t* side, int object, int s);

// Area of a polygon of points (closed back to its first).
Real SectionPolygonArea(const TFigureModel& m, const int16_t* vertices, int n);

// The section polygons of the on-plane points (side mark 0) chained along `edges`,
// lowest index first: with `area` their areas are summed there and the figure is not
// touched; without, each becomes a new face (the caller has checked the room). The
// marks of used points become 1. With `skipShownFaces` a polygon that is already a
// shown face (the same vertex set) is neither counted nor added. Returns how many
// polygons were found.
int BuildSectionFaces(TFigureModel* m, const TFigureModel& read, const TEdgeList& edges, TCutWork& work,
                      int last, Real* area, TSolidModel* model, bool skipShownFaces = false);
// The cap of what a discarding step keeps of the listed solids (the selection in
// `read`): the defined points on the plane chained along the edges of the kept faces
// (shown, not touching side s, with a listed vertex), each polygon that is not already
// a face added as one. Without `m` only counts. Overwrites work's side marks and
// edge list.
int CapKeptSide(TFigureModel* m, const TFigureModel& read, TSolidModel* model, TCutWork& work,
                const TPlane& plane, Real tolerance, int s);
// A discarding step whose reference here holds 1 closes what it keeps with the cap
// above. Steps written before the cap existed hold -1 there and replay as they were
// made: their later face steps name faces by index.
inline constexpr int CutCapKeptSideRef = StepRefCount - 3;

// SLICE(A, B, C, list): the area of the section of the listed points' solid by the
// plane ABC, on scratch of its own: the selection, side marks, edge list and planes of
// the model stay as they were. 0; 2 (a point undefined, the plane still crosses a face
// of the listed solid, or no section polygon) or 129.
int16_t SectionArea(const TFigureModel& m, TCutWork& work, Real tolerance, int16_t a, int16_t b, int16_t c,
                    const int16_t* list, int n, Real& area);
// The solid window's SLICE hook: replaces every [SLICE](ABC,P1P2P3P4...) group of the
// token list by its area (kind 2). 0, 1 (form), 2 (a label without a point), 17 (more
// than 60 listed points) or SectionArea's code.
int16_t EvalSolidSectionTokens(TExprEngine& engine, const TFigureModel& m, TCutWork& work, Real tolerance);

// --- curved objects -------------------------------------------------------------------
// The cuts of the curved objects by the model's cutting plane
// (CurvedCut.cpp); each fills the object's reserved cut points and appends its face or
// object: true when it made them.
bool CutCurvedObjects(TSolidModel& model, const uint8_t* selected);
bool CutSphere(TSolidModel& model, int object);
bool CutDisc(TSolidModel& model, int object);
bool CutConic(TSolidModel& model, int object);
bool CutDegenerateConic(TSolidModel& model, int object);
bool CutAxialSurface(TSolidModel& model, int object);
// Where the circle of centre M, radius r in the plane through M across N meets the
// plane: 0 (two points), 20 (tangent: both the same), 35 (no crossing), 30 (parallel,
// nothing written).
int16_t CircleCutPoints(const TPlane& plane, TVec3 N, TVec3 M, Real r, TVec3& X0, TVec3& X1);
// The end points of the two segments a conic with a nonzero CutOutlineFlag stands for.
void DegenerateConicLines(const TFigureModel& m, int object, TVec3 (&E)[4]);
// Whether t lies on the drawn arcs of conic `object`.
bool ConicParamInRange(const TSurfaceRec& s, Real t);
// The parameter of point X of an ellipse (kind 11) or hyperbola about c along u.
Real ConicParameterOfPoint(TVec3 c, TVec3 u, TVec3 X, int16_t kind);
// The point of conic `s` (kinds 11-13) at parameter t.
TVec3 ConicPointAt(const TFigureModel& m, const TSurfaceRec& s, Real t);
// Whether every defining point of curved object s is selected.
bool SurfaceSelected(const TSurfaceRec& s, const uint8_t* selected);

} // namespace kv
