#pragma once
// The scene of a 3-D window in its display modes: faces and solid curved objects
// painted back to front (mode 0), every edge with its hidden parts dotted (mode 1),
// every edge whole over a halo of the background so that nearer edges interrupt
// farther ones (mode 2); the ray-traced picture (mode 3) is RayCaster.h's, and the
// edges and curves it draws over that picture are here. The edge list must have been
// rebuilt from the shown faces for this drawing (once per drawing: the caller does it).

#include <cstdint>
#include <vector>

#include "solidview/paint/ViewContext.h"

namespace kv {

class TDeviceContext;

// Working arrays of the depth sort: keys and item numbers from index 1 (index 0
// unused). Kept between drawings so that a redraw does not allocate.
struct TDepthOrder {
    std::vector<Real> key;
    std::vector<int32_t> order;
    void Reset(int n);
    int Count() const { return static_cast<int>(order.size()) - 1; }
};

// Sorts order[1..n] by ascending key[order[.]] with the heap sort whose sift
// decides the order of equal keys: the same input always gives the same output.
void HeapSortByDepth(TDepthOrder& sort);

// Painted mode: items 1..F are the faces (distance from the eye to a shown face's
// centroid, 0 for a face not shown), F+1..F+S the curved objects (a solid's key on
// its lateral surface, 0 on its companion discs, which it draws itself).
void ComputeDepthKeys(const TSolidViewContext& ctx, TDepthOrder& sort);
// Hidden lines shown: item e+1 is edge e at the distance of its midpoint.
void ComputeEdgeDepthKeys(const TSolidViewContext& ctx, TDepthOrder& sort);

// Curved object k with its end discs in the order that hides what faces away: each
// disc that faces away before the lateral surface, each that faces the eye after it;
// the disc of a cone or a spherical segment that faces away not at all.
void DrawSolidInOrder(const TSolidViewContext& ctx, TDeviceContext& dc, int k);
// Face f filled in its colour (grey on a monochrome printer), outlined in black only
// with the highlights option; nothing for a face not shown.
void PaintFace(const TSolidViewContext& ctx, TDeviceContext& dc, int f);
// Face f once more, unfilled, its outline in the pen (the face the faces dialog chose);
// nothing for a face not shown or of fewer than three vertices.
void OutlineFace(const TSolidViewContext& ctx, TDeviceContext& dc, int f, TPenAttr pen);
// Every curved object by its renderer; with `leaveOut` in mode 0 the solid kinds are
// left to the painted drawing.
void DrawAllSurfaces(const TSolidViewContext& ctx, TDeviceContext& dc, bool leaveOut);

// Mode 0. While a PiCTeX file is written: the dotted drawing and the shaded faces.
void DrawPainted(const TSolidViewContext& ctx, TDeviceContext& dc, TDepthOrder& sort);
// Mode 1 (and the PiCTeX form of modes 0 and 3): every edge in table order, hidden
// parts dotted; false when the drawing was stopped.
bool DrawHiddenDotted(const TSolidViewContext& ctx, TDeviceContext& dc);
// Mode 2: the edges from the farthest to the nearest, each over its halo.
void DrawHiddenShown(const TSolidViewContext& ctx, TDeviceContext& dc, TDepthOrder& sort);
// One edge: the halo pen's stroke, then the line pen's.
void DrawHaloEdge(const TSolidViewContext& ctx, TDeviceContext& dc, int e, const TPen& halo,
                  const TPen& line);
// Over a ray-traced picture: the visible parts of every edge in black.
void DrawEdgesOver(const TSolidViewContext& ctx, TDeviceContext& dc);
// PiCTeX: shading for every face whose vertices are all seen, opaque and not white.
void PictexShadeFaces(const TSolidViewContext& ctx);

} // namespace kv
