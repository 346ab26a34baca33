#pragma once
// The spherical window's mouse tools: the rubber band of the drawing modes (120
// segments, 121 circles, 128 great circles), the point drag (122) and the rotation
// drag (126), and the sphere's tool rows, laid over the engine's common rows. The
// right press of each mode is its tool's: the point drag shows or hides a label,
// the coordinates mode edits a point typed by coordinates, the rotation drag sets
// the centre, and the drawing modes pick (to delete) or add a point. Every
// position is a point of the sphere: a press or move whose pixel misses the sphere's
// disc is ignored, and a drag keeps the last point that hit it.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/tools/DragToolHost.h"
#include "engine/tools/FigureTools.h"
#include "kernel/PenAttr.h"
#include "kernel/Vec3.h"
#include "view/MouseModes.h"

namespace kv {

// What the drawing modes' right press answers for an existing point: this plus its
// index.
inline constexpr int16_t SpherePickedPointBase = 1000;

// What the sphere's tools ask of the spherical window beyond what every geometry's
// drag tools ask (engine/tools/DragToolHost.h).
class TSphereToolHost : public TDragToolHost {
public:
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

    // --- the rubber band ---
    // The rubber band's preview from a to q in the mode, black, over the top layer.
    virtual void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec3 a, TVec3 q) = 0;

    // --- the right press ---
    // Mode 125: the coordinates editor of the point at the pixel, when it was made
    // by coordinates.
    virtual void EditClickedPoint(TPoint pixel) = 0;
    // Mode 126: the rotation centre is the point at the pixel, else the sphere point.
    virtual void SetRotationCentre(TPoint pixel) = 0;
    // The drawing modes: a point placed on the objects at the sphere point; -1 when
    // none is there, else the code of what was built (0 success).
    virtual int16_t PlacePointAtClick(TVec3 at) = 0;
};

// A free point at the sphere point, committed: its index, or -1 (the code shown).
// Room and a free label are checked here.
int16_t AddFreePointAt(TSphereToolHost& host, TVec3 at);
// The drawing modes' pick or add at the pixel: 1000 + the point near the sphere
// point under it; else, with a free label (116 otherwise) and room (4 otherwise), a
// point placed on the objects there or a free point, and 0; 0 off the sphere's disc.
// The point under the mouse is looked up once; room and label are checked once and
// the menu follows the commit.
int16_t PickOrAddPoint(TSphereToolHost& host, const TToolInput& in);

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
