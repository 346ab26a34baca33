#pragma once
// The plane window's mouse tools: the point drag (mode 122), the rotation drag
// (126) and the rubber band of the drawing modes (120 segments, 121 circles, 127
// rays, 128 lines), and the plane's tool rows, laid over the engine's common rows.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/tools/FigureTools.h"
#include "kernel/PenAttr.h"
#include "view/Hyperbolic.h"
#include "view/MouseModes.h"

namespace kv {

struct TViewState;

// What the plane's tools ask of the plane window beyond the engine's host.
class TPlaneToolHost {
public:
    virtual ~TPlaneToolHost() = default;
    virtual TFigureToolHost& Base() = 0;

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
    // The temporary trace marks and the graph's marks start anew.
    virtual void ClearMarks() = 0;
    virtual void SetDragging(bool on) = 0;
    // The point drawn highlighted (-1 none); the window is repainted.
    virtual void SetDraggedPoint(int point) = 0;
    // Whether a dragged point's label is shown while it moves.
    virtual bool DragShowsLabel() const = 0;
    // Whether the hyperbolic line records follow a figure moved as a whole.
    virtual bool RebuildLinesWhileDragging() const = 0;
    // Where dragging point i to q puts it on its object and its new parameter there;
    // false when it stays.
    virtual bool ConstrainedTarget(int point, TVec2 q, TVec2& at, Real& parameter) const = 0;
    // After points moved outside a step: replay, layers, marks, one repaint.
    virtual void FollowMovedPoints(int point) = 0;
    // The open graph window follows a constrained point.
    virtual void RedrawGraph() = 0;
    // The figure rebuilt from its history (no repaint).
    virtual void Replay() = 0;

    // --- the end of a drag ---
    virtual bool OrderedPointMode() const = 0;
    virtual void RoundPoints(int point) = 0;
    virtual void UpdateMenu() = 0;
    // The window takes the keyboard.
    virtual void Activate() = 0;

    // --- the rubber band's steps ---
    virtual TPenAttr StyleBoxPen() const = 0;
    virtual bool MouseDeleteAllowed() const = 0;
    virtual int16_t MouseDeleteLine(int a, int b, int line) = 0;
    virtual int16_t DeleteCircle(int circle) = 0;
    // A free point at the position, committed: its index, or -1 (the code shown).
    virtual int16_t AddFreePointAt(TVec2 at) = 0;
    virtual void RefreshObjectDialogs() = 0;
    // The rubber band's preview from s to q in the mode, black, over the top layer.
    virtual void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec2 s, TVec2 q) = 0;
};

std::unique_ptr<TMouseTool> MakePointDrag(TPlaneToolHost& host, int16_t mode);
std::unique_ptr<TMouseTool> MakeRotationDrag(TPlaneToolHost& host, int16_t mode);
std::unique_ptr<TMouseTool> MakeRubberBand(TPlaneToolHost& host, int16_t mode);

// The plane's rows: the drawing modes, the point drag, the coordinates shown and
// the rotation drag.
std::span<const TToolRow<TPlaneToolHost>> PlaneToolRows();

} // namespace kv
