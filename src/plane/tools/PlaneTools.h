#pragma once
// The plane window's mouse tools: the point drag (mode 122), the rotation drag
// (126) and the rubber band of the drawing modes (120 segments, 121 circles, 127
// rays, 128 lines), and the plane's tool rows, laid over the engine's common rows.
// The right press of each mode is its tool's: the point drag shows or hides a
// label, the coordinates mode recentres the view, the rotation drag sets the
// centre, and the drawing modes pick or add a point.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/tools/DragToolHost.h"
#include "engine/tools/FigureTools.h"
#include "kernel/PenAttr.h"
#include "view/Hyperbolic.h"
#include "view/MouseModes.h"

namespace kv {

struct TViewState;

// Reach of the drawing modes' right press in pixels (x and y each).
inline constexpr int PickPixels = 4;
// What PickOrAddPoint answers for an existing point: this plus its index.
inline constexpr int16_t PickedPointBase = 1000;

// What the plane's tools ask of the plane window beyond what every geometry's drag
// tools ask (engine/tools/DragToolHost.h).
class TPlaneToolHost : public TDragToolHost {
public:
    // --- the geometry and the view ---
    virtual bool IsHyperbolic() const = 0;
    virtual THypModel HypModel() const = 0;
    // `point`: the point being moved there, -1 for none.
    virtual bool IsOutsideDomain(TVec2 at, int point) const = 0;
    virtual const TViewState& View() const = 0;
    // The view's centre moves there (same half-sizes); the picture is drawn anew.
    virtual void PanView(TVec2 centre) = 0;
    virtual TVec2 RotationCentre() const = 0;

    // --- a drag under way ---
    // Whether a dragged point's label is shown while it moves.
    virtual bool DragShowsLabel() const = 0;
    // Whether the hyperbolic line records follow a figure moved as a whole.
    virtual bool RebuildLinesWhileDragging() const = 0;
    // Where dragging point i to q puts it on its object and its new parameter there;
    // false when it stays.
    virtual bool ConstrainedTarget(int point, TVec2 q, TVec2& at, Real& parameter) const = 0;
    // The open graph window follows a constrained point.
    virtual void RedrawGraph() = 0;

    // --- the end of a drag ---
    virtual bool OrderedPointMode() const = 0;
    virtual void RoundPoints(int point) = 0;
    // The window takes the keyboard.
    virtual void Activate() = 0;

    // --- the rubber band ---
    // The rubber band's preview from s to q in the mode, black, over the top layer.
    virtual void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec2 s, TVec2 q) = 0;

    // --- the right press ---
    // Mode 125: the view's centre moves to the pixel.
    virtual void RecentreViewAt(TPoint pixel) = 0;
    // Mode 126: the rotation centre is the point within the hit tolerance of the
    // position, else the position itself.
    virtual void SetRotationCentreAt(TVec2 at) = 0;
    // The drawing modes: an intersection of the two objects under the mouse or a
    // movable point on the one object; -1 when nothing was hit or the point could
    // not be made, else the code of what was built (0 success).
    virtual int16_t PointOnObjectsAt(TVec2 at) = 0;
    // The coordinates step of the point edited: 0, 18 when the point was not made
    // by coordinates, or the evaluator's code.
    virtual int16_t EditPointCoordinates(int point) = 0;
    // Points the kind keeps as they are: the mouse neither edits nor deletes them.
    virtual bool KeepsPoint(int point) const = 0;
};

// The first defined point within `pixels` of the world position in x and in y, -1.
int16_t PointWithinPixels(TPlaneToolHost& host, TVec2 at, Real pixels);
// A free point at the position, committed: its index, or -1 (the code shown). Room
// and a free label are checked here.
int16_t AddFreePointAt(TPlaneToolHost& host, TVec2 at);
// The drawing modes' right press at `in.at`, where `in.point` is the point within
// PickPixels (looked up by the caller): 1000 + that point; else, with room (4
// otherwise) and a free label (116 otherwise), a point on the objects under the
// mouse or a free point, and 0. Outside the hyperbolic model nothing happens (0).
// Room and label are checked once; the menu follows the commit.
int16_t PickOrAddPoint(TPlaneToolHost& host, const TToolInput& in);
// The whole right press of the drawing modes: the point under the mouse picked
// (its coordinates edited, or deleted when it cannot be and the mouse may delete)
// or a point added; a code is shown.
void PointClick(TPlaneToolHost& host, const TToolInput& in);

std::unique_ptr<TMouseTool> MakePointDrag(TPlaneToolHost& host, int16_t mode);
std::unique_ptr<TMouseTool> MakeRotationDrag(TPlaneToolHost& host, int16_t mode);
std::unique_ptr<TMouseTool> MakeRubberBand(TPlaneToolHost& host, int16_t mode);

// The plane's rows: the drawing modes, the point drag, the coordinates shown and
// the rotation drag.
std::span<const TToolRow<TPlaneToolHost>> PlaneToolRows();

} // namespace kv
