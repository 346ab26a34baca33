#pragma once
// What the drag tools (the held point of the point and rotation drags, the rubber band
// of the drawing modes) ask of their window in every geometry that has them. Each kind's
// tool host (the plane's, the sphere's) derives from this and adds what only its
// geometry answers; the part every window answers alike is written once, over the
// engine's levels (engine/win/WindowToolHost.h), and each kind's host answers the rest.

#include <cstdint>

#include "engine/tools/FigureTools.h"
#include "kernel/PenAttr.h"

namespace kv {

class TDragToolHost {
public:
    virtual ~TDragToolHost() = default;
    virtual TFigureToolHost& Base() = 0;

    // --- a drag under way ---
    // The temporary trace marks and the graph's marks start anew.
    virtual void ClearMarks() = 0;
    virtual void SetDragging(bool on) = 0;
    // The point drawn highlighted (-1 none); the window is repainted.
    virtual void SetDraggedPoint(int point) = 0;
    // After points moved outside a step: replay, layers, marks, one repaint.
    virtual void FollowMovedPoints(int point) = 0;
    // The figure rebuilt from its history (no repaint).
    virtual void Replay() = 0;

    // --- the rubber band's steps ---
    virtual TPenAttr StyleBoxPen() const = 0;
    virtual bool MouseDeleteAllowed() const = 0;
    virtual int16_t MouseDeleteLine(int a, int b, int line) = 0;
    virtual int16_t DeleteCircle(int circle) = 0;
    virtual void RefreshObjectDialogs() = 0;

    // --- the right press ---
    // Mode 122: the point at the pixel shows its label (its mark moving on to the next
    // kind) or hides it.
    virtual void ToggleLabelAt(TPoint pixel) = 0;
    // The point deleted when the mouse may delete: the code, or -1 when it may not.
    virtual int16_t MouseDeletePoint(int point) = 0;
};

} // namespace kv
