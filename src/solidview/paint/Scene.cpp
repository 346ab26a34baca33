/*
 * Draws a solid model's faces, edges and curved objects: filled from far to near, as edges with
 * their hidden parts told apart, or as edges over a background halo. The filled and the haloed
 * drawing first store distances from the eye as keys, heap sort the items ascending and then walk
 * the order from its end. Item numbers start at 1, so a face or edge index is the item minus one,
 * and curved objects follow the faces. Pixels come from stored screen positions or a new
 * projection, and what leaves the view is cut at the near plane and the view's borders.
 */
#include "solidview/paint/Scene.h"

#include <algorithm>
#include <cmath>

#include "kernel/NumberText.h"
#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solid/model/Faces.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Surfaces.h"
#include "solidview/paint/Visibility.h"
#include "view/Clip.h"
#include "view/Fill.h"
#include "view/Pictex.h"

namespace kv {

namespace {

// Items nearer than this (a face not shown, a companion disc) are not drawn.
constexpr Real DrawnKeyMinimum = static_cast<Real>(1e-13);
// A clipped face keeps at most this many corners.
constexpr int MaxClippedFaceCorners = 48;
// Haloed edges are clipped to the view shrunk by this many pixels on every side.
constexpr Real HaloClipInset = static_cast<Real>(0.1);

const TPen SceneNullPen{TPenStyle::Null, 0, 0};
const TColorRef SceneBlack = Rgb(0, 0, 0);
const TColorRef SceneWhite = Rgb(255, 255, 255);

// Stored screen positions serve only an on-screen drawing at factor 1. Off screen, or at factor 2
// and more, the pixel grid is another one and points are projected again.
bool Reprojects(const TSolidViewContext& ctx) {
    return ctx.offScreen || ctx.HighResolutionFactor() > 1;
}

// The pixel of point v: projected anew off screen, else its stored screen position.
// False when the point lies on the eye's side of the near plane.
bool PixelOfPoint(const TSolidViewContext& ctx, int16_t v, TPoint& pixel) {
    const TFigureModel& m = *ctx.figure;
    // On this early return the pixel stays unset, so a caller may read it only after a true
    // result.
    if (!InFrontOfEye(ctx.Camera(), m.points3[v])) return false;
    if (Reprojects(ctx)) {
        ProjectToPixel(ctx.Camera(), *ctx.view, m.points3[v], pixel.x, pixel.y);
    } else {
        pixel = TPoint{m.screenX[v], m.screenY[v]};
    }
    return true;
}

// Protects the fixed arrays of MaxFaceVertices corners and the look-ups in the point table: a
// count out of range or one undefined vertex rejects the whole face.
bool FaceVerticesValid(const TFigureModel& m, const TFaceRec& face) {
    if (face.count < 1 || face.count > MaxFaceVertices) return false;
    for (int k = 0; k < face.count; ++k)
        if (!m.IsPointIndex(face.vertices[k])) return false;
    return true;
}

Real DistanceFromEye(const TSolidViewContext& ctx, TVec3 p) {
    return Vec3Distance(ctx.Camera().observer, p);
}

// The next n curved objects after k are k's companions: their keys are 0.
int SkipCompanions(TDepthOrder& sort, int item, int companions, int last) {
    for (int j = 1; j <= companions && item + j <= last; ++j)
        sort.key[static_cast<size_t>(item + j)] = 0;
    return companions;
}

} // namespace

// --- depth order ----------------------------------------------------------------------------

void TDepthOrder::Reset(int n) {
    // Slot 0 exists but is never sorted, which lets the heap find the children of a at 2a and 2a +
    // 1. A key left at 0 marks an item that the painted mode passes over.
    key.assign(static_cast<size_t>(n) + 1, 0);
    order.resize(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k)
        order[static_cast<size_t>(k)] = k;
}

namespace {

// Sinks the item at a through the heap that ends at index end, lifting the larger child at each
// level. Both comparisons are strict, so between equal children the left one is taken, and an item
// equal to its child stays above it.
void Sift(TDepthOrder& s, int a, int end) {
    const auto K = [&s](int item) { return s.key[static_cast<size_t>(item)]; };
    auto& order = s.order;
    const int32_t b = order[static_cast<size_t>(a)];
    int pos = a, c = 2 * a;
    do {
        if (c < end && K(order[static_cast<size_t>(c)]) < K(order[static_cast<size_t>(c) + 1])) ++c;
        if (K(b) < K(order[static_cast<size_t>(c)])) {
            order[static_cast<size_t>(pos)] = order[static_cast<size_t>(c)];
            order[static_cast<size_t>(c)] = b;
        }
        pos = c;
        // Stopping at c == end means that a lone last child is compared only when it hangs
        // directly below a. While sorting, the swap after the sift brings that item to the root,
        // where the next sift finds its place.
        c = 2 * pos;
    } while (c < end);
}

} // namespace

// The first loop builds the heap from the last parent down to node 2; node 1 is left to the first
// pass of the second loop. Each pass there sifts the root and swaps the largest key to position m,
// so the sorted tail grows downwards and ends up ascending.
void HeapSortByDepth(TDepthOrder& s) {
    const int n = s.Count();
    if (n < 2) return;
    for (int a = n / 2; a >= 2; --a)
        Sift(s, a, n);
    for (int m = n; m >= 2; --m) {
        Sift(s, 1, m);
        std::swap(s.order[1], s.order[static_cast<size_t>(m)]);
    }
}

// With 6 faces, surface 0 is item 7. Items that fail a check keep the key 0 from Reset and so
// gather at the near end of the order.
void ComputeDepthKeys(const TSolidViewContext& ctx, TDepthOrder& sort) {
    const TFigureModel& m = *ctx.figure;
    const int faces = m.LastFace() + 1, objects = m.LastSurface() + 1;
    sort.Reset(faces + objects);
    for (int f = 0; f < faces; ++f) {
        const TFaceRec& face = m.faces[f];
        if (face.shown && FaceVerticesValid(m, face))
            sort.key[static_cast<size_t>(f) + 1] = DistanceFromEye(ctx, FaceCentroid(m, face));
    }
    const int last = faces + objects;
    for (int k = 0; k < objects; ++k) {
        const TSurfaceRec& s = m.surfaces[k];
        const int item = faces + 1 + k;
        if (!s.inUse || !m.IsPointIndex(s.points[0])) continue;
        const TVec3 p = m.points3[s.points[0]];
        const bool hasQ = m.IsPointIndex(s.points[1]);
        const TVec3 q = hasQ ? m.points3[s.points[1]] : p;
        Real key = 0;
        int companions = 0;
        switch (s.kind) {
        case 0:
        case 1:
            key = DistanceFromEye(ctx, Vec3Midpoint(p, q));
            companions = 2;
            break;
        case 2:
            key = DistanceFromEye(ctx, Vec3Midpoint(p, q));
            companions = 1;
            break;
        case 3:
            // The kept part of the ball reaches from s.params[1] to 1 on the axis from centre p to
            // pole q, and the factor is its middle: -1 (a whole ball) gives 0, the centre; 0 gives
            // 0.5; 0.5 gives 0.75.
            key = DistanceFromEye(ctx, p + ((s.params[1] + 1) / 2) * (q - p));
            companions = s.params[1] > -1 ? 1 : 0;
            break;
        case 6:
            key = DistanceFromEye(ctx, p);
            break;
        default:
            break;
        }
        sort.key[static_cast<size_t>(item)] = key;
        // The loop adds one more itself, so after a solid at k with two companions it goes on at k
        // + 3, and the discs get no distance of their own.
        k += SkipCompanions(sort, item, companions, last);
    }
    if (sort.Count() > 1) HeapSortByDepth(sort);
}

// An edge with an undefined end keeps key 0, comes last in the far-to-near walk and is skipped
// there by the drawing code.
void ComputeEdgeDepthKeys(const TSolidViewContext& ctx, TDepthOrder& sort) {
    const TFigureModel& m = *ctx.figure;
    const TEdgeList& edges = ctx.model->edges;
    sort.Reset(edges.Count());
    for (int e = 0; e < edges.Count(); ++e) {
        const TEdgeRec& r = edges[e];
        if (m.IsPointIndex(r.first) && m.IsPointIndex(r.second))
            sort.key[static_cast<size_t>(e) + 1] =
                DistanceFromEye(ctx, Vec3Midpoint(m.points3[r.first], m.points3[r.second]));
    }
    if (sort.Count() > 1) HeapSortByDepth(sort);
}

// --- solids and faces -------------------------------------------------------------------------

void DrawSolidInOrder(const TSolidViewContext& ctx, TDeviceContext& dc, int k) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(k)) return;
    const TSurfaceRec& s = m.surfaces[k];
    const int h = s.kind;
    bool A = false, B = false;
    if (m.IsPointIndex(s.points[0]) && m.IsPointIndex(s.points[1])) {
        const TVec3 p = m.points3[s.points[0]], q = m.points3[s.points[1]], O = ctx.Camera().observer;
        const TVec3 D = q - p;
        const Real DO = Vec3Dot(D, O);
        // D points from p to q. A holds when the eye is on q's side of the plane through p, B when
        // it is on p's side of the plane through q. With D·p = 0 and D·q = 4, an eye at D·O = 2
        // makes both true, so both discs of a cylinder go first; at 6 only A is true.
        A = DO > Vec3Dot(D, p);
        B = DO < Vec3Dot(D, q);
    }
    if (h < 2 && A) DrawSurface(ctx, dc, k + 1, false);
    if (h < 2 && B) DrawSurface(ctx, dc, k + 2, false);
    DrawSurface(ctx, dc, k, false);
    if (h < 3 && !A) DrawSurface(ctx, dc, k + 1, false);
    if (h == 3 && s.params[1] > -1 && !A) DrawSurface(ctx, dc, k + 1, false);
    if (h < 2 && !B) DrawSurface(ctx, dc, k + 2, false);
}

namespace {

// The pixels of a shown face of three or more vertices, cut to the view where a
// corner lies outside it: their count, 0 when nothing of it is drawn.
int FacePixels(const TSolidViewContext& ctx, int f, TPoint (&pixels)[MaxClippedFaceCorners]) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsFaceIndex(f)) return 0;
    const TFaceRec& face = m.faces[f];
    if (!face.shown || !FaceVerticesValid(m, face) || face.count < 3) return 0;
    int n = face.count;
    bool outside = false;
    // One vertex outside is enough to send the whole face through the cut, which then overwrites
    // the pixels stored so far.
    for (int k = 0; k < n && !outside; ++k)
        outside = !PixelOfPoint(ctx, face.vertices[k], pixels[k]) ||
                  !ctx.view->IsPixelInArea(pixels[k].x, pixels[k].y);
    if (outside) {
        // The face's projected polygon cut to the view (and first to the near plane).
        TVec3 corners[MaxFaceVertices], cut[MaxFaceVertices + 2];
        for (int k = 0; k < n; ++k)
            corners[k] = m.points3[face.vertices[k]];
        const int count = CutPolygonAtNearPlane(ctx.Camera(), corners, n, cut);
        if (count < 3) return 0;
        TVec2 projected[MaxFaceVertices + 2];
        for (int k = 0; k < count; ++k)
            projected[k] = ProjectPoint(ctx.Camera(), cut[k]);
        std::vector<TVec2> clipped, work;
        ClipPolygonToView(*ctx.view, projected, count, clipped, work);
        // The cap keeps the loop below within the caller's array; corners after number 48 are
        // dropped.
        n = std::min<int>(static_cast<int>(clipped.size()), MaxClippedFaceCorners);
        if (n < 3) return 0;
        for (int k = 0; k < n; ++k)
            ctx.view->WorldToPixel(clipped[static_cast<size_t>(k)], &pixels[k]);
    }
    return n;
}

} // namespace

void PaintFace(const TSolidViewContext& ctx, TDeviceContext& dc, int f) {
    TPoint pixels[MaxClippedFaceCorners];
    const int n = FacePixels(ctx, f, pixels);
    if (n < 3) return;
    const TFaceRec& face = ctx.figure->faces[f];
    // A colour number outside the palette would read past fillColors, so -1 becomes 0 here.
    const int colour = std::clamp<int>(face.colour, 0, PaletteColorCount - 1);
    const TBrush brush =
        face.transparent ? TBrush::Hollow() : TBrush::Solid(ctx.fillColors[static_cast<size_t>(colour)]);
    const TPen pen =
        ctx.options.highlights ? CreatePenRGB(ctx.pens, SceneBlack, face.pen.width) : SceneNullPen;
    const TBrush oldBrush = dc.SelectBrush(brush);
    const TPen oldPen = dc.SelectPen(pen);
    dc.Polygon(pixels, n);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void OutlineFace(const TSolidViewContext& ctx, TDeviceContext& dc, int f, TPenAttr pen) {
    TPoint pixels[MaxClippedFaceCorners];
    const int n = FacePixels(ctx, f, pixels);
    if (n < 3) return;
    const TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
    const TPen oldPen = dc.SelectPen(CreateItemPen(ctx.pens, pen));
    dc.Polygon(pixels, n);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void DrawAllSurfaces(const TSolidViewContext& ctx, TDeviceContext& dc, bool leaveOut) {
    const TFigureModel& m = *ctx.figure;
    for (int k = 0; k <= m.LastSurface(); ++k) {
        // DrawPainted places the solid kinds by depth; drawn here as well, they would ignore that
        // order and could cover nearer items.
        if (leaveOut && ctx.Mode() == SolidModePainted && IsSolidSurfaceKind(m.surfaces[k])) continue;
        DrawSurface(ctx, dc, k, false);
    }
}

// --- the modes --------------------------------------------------------------------------------

void DrawPainted(const TSolidViewContext& ctx, TDeviceContext& dc, TDepthOrder& sort) {
    const TFigureModel& m = *ctx.figure;
    const int faces = m.LastFace() + 1;
    if (faces == 0 && m.LastSurface() < 0) return;
    // With a PiCTeX writer no depth order is needed: the edges are written with their hidden parts
    // told apart, and the faces are chosen by the visibility of their vertices.
    if (ctx.pictex) {
        DrawHiddenDotted(ctx, dc);
        PictexShadeFaces(ctx);
        return;
    }
    ComputeDepthKeys(ctx, sort);
    // One convex solid alone: a face whose centroid is hidden is a back face.
    const bool cull = ctx.ConvexShortcut();
    // Keys ascend, so counting down paints the farthest item first and lets nearer ones cover it.
    for (int j = sort.Count(); j >= 1; --j) {
        const int item = sort.order[static_cast<size_t>(j)];
        // The negated comparison also passes over a key that is not a number.
        if (!(sort.key[static_cast<size_t>(item)] > DrawnKeyMinimum)) continue;
        if (item > faces) {
            // With 6 faces, item 8 is surface 8 - 6 - 1 = 1.
            DrawSolidInOrder(ctx, dc, item - faces - 1);
            continue;
        }
        const int f = item - 1;
        if (cull && !IsPointVisible(ctx, FaceCentroid(m, m.faces[f]))) continue;
        PaintFace(ctx, dc, f);
    }
}

bool DrawHiddenDotted(const TSolidViewContext& ctx, TDeviceContext& dc) {
    const TFigureModel& m = *ctx.figure;
    if (m.LastFace() < 0) return true;
    const TPen visible = CreateItemPenFrom(ctx.pens, 0, 0, 0);
    const TPen hidden = CreateItemPenFrom(ctx.pens, 0, 0, 1);
    const TEdgeList& edges = ctx.model->edges;
    for (int e = 0; e < edges.Count(); ++e) {
        const TEdgeRec& r = edges[e];
        if (m.IsPointIndex(r.first) && m.IsPointIndex(r.second))
            DrawSegment3D(ctx, dc, m.points3[r.first], m.points3[r.second], visible, hidden);
        // The request is looked at after each edge, so what was drawn until then stays and the
        // caller learns of the stop by the false result.
        if (ctx.stop && ctx.stop->StopRequested()) return false;
    }
    return true;
}

void DrawHaloEdge(const TSolidViewContext& ctx, TDeviceContext& dc, int e, const TPen& halo,
                  const TPen& line) {
    const TFigureModel& m = *ctx.figure;
    const TEdgeRec& r = ctx.model->edges[e];
    if (!m.IsPointIndex(r.first) || !m.IsPointIndex(r.second)) return;
    TPoint ends[2];
    // If the first end fails, the second is not computed. The test below asks !front first, so
    // unset pixels are not read, and the cut then computes both ends anew.
    const bool front = PixelOfPoint(ctx, r.first, ends[0]) && PixelOfPoint(ctx, r.second, ends[1]);
    if (!front || !ctx.view->IsPixelInArea(ends[0].x, ends[0].y) ||
        !ctx.view->IsPixelInArea(ends[1].x, ends[1].y)) {
        TVec3 a = m.points3[r.first], b = m.points3[r.second];
        if (!ClipToNearPlane(ctx.Camera(), a, b)) return;
        TVec2 p = ProjectPoint(ctx.Camera(), a), q = ProjectPoint(ctx.Camera(), b);
        const TViewState& v = ctx.view->State();
        // The inset is turned into world units: at 0.02 units per pixel it is 0.002. It holds the
        // clipped ends just inside the border before they are rounded to whole pixels.
        const Real dx = HaloClipInset * v.unitsPerPixelX, dy = HaloClipInset * v.unitsPerPixelY;
        if (!ClipSegment(v.xmin + dx, v.xmax - dx, v.ymin + dy, v.ymax - dy, p, q, false)) return;
        ends[0] = TPoint{RoundToInt(ctx.view->WorldToPixelX(p.x)), RoundToInt(ctx.view->WorldToPixelY(p.y))};
        ends[1] = TPoint{RoundToInt(ctx.view->WorldToPixelX(q.x)), RoundToInt(ctx.view->WorldToPixelY(q.y))};
    }
    // The wide halo wipes a gap into the farther lines already drawn, and the line then runs down
    // its middle. In the other order the halo would cover its own edge.
    const TPen old = dc.SelectPen(halo);
    dc.Polyline(ends, 2);
    dc.SelectPen(line);
    dc.Polyline(ends, 2);
    dc.SelectPen(old);
}

void DrawHiddenShown(const TSolidViewContext& ctx, TDeviceContext& dc, TDepthOrder& sort) {
    const TFigureModel& m = *ctx.figure;
    const TEdgeList& edges = ctx.model->edges;
    if (edges.Count() == 0) return;
    ComputeEdgeDepthKeys(ctx, sort);
    const int16_t factor = ctx.HighResolutionFactor();
    // Halo and line widths both grow with the factor: a halo width of 5 at factor 4 becomes 20
    // beside a line of 4, so their proportion is kept.
    const TPen halo{TPenStyle::Solid, ctx.options.haloWidth * factor,
                    ctx.offScreen ? SceneWhite : ctx.background};
    const TPen line{TPenStyle::Solid, factor, ctx.lineColor};
    for (int j = sort.Count(); j >= 1; --j) {
        const int e = sort.order[static_cast<size_t>(j)] - 1;
        if (ctx.pictex) {
            const TEdgeRec& r = edges[e];
            if (m.IsPointIndex(r.first) && m.IsPointIndex(r.second))
                DrawProjectedSegment(ctx, dc, m.points3[r.first], m.points3[r.second], line, 0);
        } else {
            DrawHaloEdge(ctx, dc, e, halo, line);
        }
    }
}

void DrawEdgesOver(const TSolidViewContext& ctx, TDeviceContext& dc) {
    // The flag is cleared in a copy, so the caller's context keeps its own setting.
    TSolidViewContext over = ctx;
    over.assumeConvex = false;
    const TPen black = CreatePenRGB(ctx.pens, SceneBlack, 1);
    const TFigureModel& m = *ctx.figure;
    const TEdgeList& edges = ctx.model->edges;
    for (int e = 0; e < edges.Count(); ++e) {
        const TEdgeRec& r = edges[e];
        if (m.IsPointIndex(r.first) && m.IsPointIndex(r.second))
            DrawSegment3D(over, dc, m.points3[r.first], m.points3[r.second], black, black);
    }
}

void PictexShadeFaces(const TSolidViewContext& ctx) {
    TPictexWriter* out = ctx.pictex;
    if (!out) return;
    const TFigureModel& m = *ctx.figure;
    // These buffers are shared by the faces. Since poly may point into clipped, a face has to be
    // written out before the next one is clipped.
    std::vector<TVec2> clipped, work;
    for (int f = 0; f <= m.LastFace(); ++f) {
        const TFaceRec& face = m.faces[f];
        if (!face.shown || face.transparent || face.colour == 1 || face.count < 3 ||
            !FaceVerticesValid(m, face))
            continue;
        bool seen = true, inView = true;
        TVec2 corners[MaxFaceVertices];
        // The loop ends at the first unseen vertex and leaves later corners unset, so seen must be
        // tested before corners are used.
        for (int k = 0; k < face.count && seen; ++k) {
            const int16_t v = face.vertices[k];
            seen = m.visible[v] != 0;
            corners[k] = ProjectPoint(ctx.Camera(), m.points3[v]);
            inView = inView && ctx.view->IsInView(corners[k]);
        }
        if (!seen) continue;
        const TVec2* poly = corners;
        int n = face.count;
        if (!inView) {
            ClipPolygonToView(*ctx.view, corners, n, clipped, work);
            poly = clipped.data();
            n = static_cast<int>(clipped.size());
            if (n < 3) continue;
        }
        // A polygon refused with the flag true is offered once more with false; the second answer
        // is not looked at.
        if (!out->Shade(poly, n, true, face.colour)) out->Shade(poly, n, false, face.colour);
    }
}

} // namespace kv
