#pragma once
// The spherical window's mouse tools: the rubber band of the drawing modes (120
// segments, 121 circles, 128 great circles), the point drag (122) and the rotation
// drag (126), and the sphere's tool rows, laid over the engine's common rows. Every
// position is a point of the sphere: a press or move whose pixel misses the sphere's
// disc is ignored, and a drag keeps the last point that hit it.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/tools/FigureTools.h"
#include "kernel/PenAttr.h"
#include "kernel/Vec3.h"
#include "view/MouseModes.h"

namespace kv {

// What the sphere's tools ask of the spherical window beyond the engine's host.
class TSphereToolHost {
public:
    virtual ~TSphereToolHost() = default;
    virtual TFigureToolHost& Base() = 0;

    // --- the sphere under the mouse ---
    // The visible point of the sphere under the pixel; false off the sphere's disc.
    virtual bool MouseToSphere(TPoint pixel, TVec3& out) const = 0;
    // The first defined point within the hit tolerance of p, -1.
    virtual int16_t PointNear(TVec3 p) const = 0;
    virtual TVec3 RotationCentre() const = 0;
    // The world width of one pixel.
    virtual Real PixelWidth() const = 0;
    // A whole-figure drag recomputes every great circle (the tiling window).
    virtual bool RebuildGreatCirclesWhileDragging() const = 0;

    // --- a drag under way ---
    virtual void ClearMarks() = 0;
    virtual void SetDragging(bool on) = 0;
    // The point drawn in the moving colour with those after it (-1 none).
    virtual void SetDraggedPoint(int point) = 0;
    // After points moved outside a step: replay, layers, marks, one repaint.
    virtual void FollowMovedPoints(int point) = 0;
    // The figure rebuilt from its history (no repaint).
    virtual void Replay() = 0;
    virtual void UpdateMenu() = 0;

    // --- the rubber band's steps ---
    virtual TPenAttr StyleBoxPen() const = 0;
    virtual bool MouseDeleteAllowed() const = 0;
    virtual int16_t MouseDeleteLine(int a, int b, int line) = 0;
    virtual int16_t DeleteCircle(int circle) = 0;
    // A free point at the sphere point, committed: its index, or -1 (the code shown).
    virtual int16_t AddFreePointAt(TVec3 at) = 0;
    virtual void RefreshObjectDialogs() = 0;
    // The rubber band's preview from a to q in the mode, black, over the top layer.
    virtual void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec3 a, TVec3 q) = 0;
};

// Where a point dragged towards q lands on its segment or circle and its parameter
// there; false when the foot lies off the drawn arc (the point stays).
bool SlideTargetOnSegment(const TFigureModel& f, int segment, TVec3 q, TVec3& at, Real& parameter);
bool SlideTargetOnCircle(const TFigureModel& f, int circle, TVec3 q, TVec3& at, Real& parameter);

std::unique_ptr<TMouseTool> MakeSpherePointDrag(TSphereToolHost& host, int16_t mode);
std::unique_ptr<TMouseTool> MakeSphereRotationDrag(TSphereToolHost& host, int16_t mode);
std::unique_ptr<TMouseTool> MakeSphereRubberBand(TSphereToolHost& host, int16_t mode);

// The sphere's rows: the drawing modes, the point drag, the coordinates shown and
// the rotation drag.
std::span<const TToolRow<TSphereToolHost>> SphereToolRows();

} // namespace kv
