#include "sphere/tools/SphereTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "engine/tools/HeldPointTool.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"
#include "kernel/SphereMeasure.h"
#include "sphere/model/SphereArcs.h"

namespace kv {

namespace {

// Where the executors of these steps read the drawing style.
constexpr int SphereBandStyleRef = 3;
// An arc this short gives a sliding point the parameter 0.
constexpr Real SlideArcFloor = 1e-16L;
constexpr Real DegreesPerRadian = 57.295779513082320876798154814105170332L;

// The rotation about the origin that carries o to q; false when o and q span no
// plane with the centre.
bool RotationCarrying(TVec3 o, TVec3 q, TVec3& axis, Real& c, Real& s) {
    axis = Vec3Cross(o, q);
    if (!Vec3Normalize(axis)) return false;
    const Real angle = Vec3Angle(o, TVec3{}, q);
    c = cosl(angle);
    s = sinl(angle);
    return true;
}

// What the point drag and the rotation drag share beyond the held point: the end of
// the drag.
class TSphereHeldTool : public TFigureHeldTool<TSphereToolHost, TVec3> {
public:
    explicit TSphereHeldTool(TSphereToolHost& host) : TFigureHeldTool(host) {}

protected:
    // The point under the pixel; -1 off the sphere's disc or over no point.
    int16_t PointAtPixel(TPoint pixel) const {
        TVec3 q;
        return h_.MouseToSphere(pixel, q) ? h_.PointNear(q) : int16_t{-1};
    }
    void Finish() {
        RestoreLabel();
        h_.SetDragging(false);
        h_.SetDraggedPoint(-1);
        // The places the drag left are the document's: a change committed as a mouse
        // step is (the top layer and the menu follow).
        b_.BeginSteps().CommitChange(TCommitPolicy::RedrawAtOnce);
    }
};

// The point drag: the point's definition, read at the press, decides how it moves.
class TSpherePointDrag : public TSphereHeldTool {
public:
    explicit TSpherePointDrag(TSphereToolHost& host) : TSphereHeldTool(host) {}

    void PressRight(const TToolInput& in) override { h_.ToggleLabelAt(in.pixel); }

    bool Press(const TToolInput& in) override {
        const int16_t point = PointAtPixel(in.pixel);
        if (point < 0) return false;
        TFigureModel& f = b_.Figure();
        const TPointDef& def = f.defs[point];
        group_ = def.group;
        segment_ = def.parent;
        circle_ = def.secondParent;
        pressParameter_ = def.parameter;
        pressPixel_ = in.pixel;
        pressAt_ = f.points3[point];
        Hold(point, true);
        h_.SetDraggedPoint(point);
        h_.SetDragging(true);
        return true;
    }

    void Move(const TToolInput& in) override {
        TFigureModel& f = b_.Figure();
        if (!f.IsPointIndex(point_)) return;
        TVec3 q;
        if (!h_.MouseToSphere(in.pixel, q)) return;
        const bool moved = in.pixel != pressPixel_;
        if (segment_ >= 0 || circle_ >= 0) {
            if (!moved) return;
            TVec3 at;
            Real parameter = 0;
            const bool lands = segment_ >= 0 ? SlideTargetOnSegment(f, segment_, q, at, parameter)
                                             : SlideTargetOnCircle(f, circle_, q, at, parameter);
            if (!lands) return;
            f.points3[point_] = at;
            f.defs[point_].parameter = parameter;
        } else if (group_ == PointGroupFree) {
            f.points3[point_] = q;
        } else {
            if (!moved) return;
            TVec3 axis;
            Real c = 1, s = 0;
            if (!RotationCarrying(pressAt_, q, axis, c, s)) return;
            const int known = std::min<int>(f.LastPoint(), static_cast<int>(pressPoints_.size()) - 1);
            for (int i = 0; i <= known; ++i)
                if (group_ < 0 || f.defs[i].group == group_)
                    f.points3[i] = Vec3RotateAboutAxis(axis, c, s, pressPoints_[static_cast<size_t>(i)]);
            if (group_ < 0 && h_.RebuildGreatCirclesWhileDragging()) RebuildGreatCircles(f);
        }
        h_.FollowMovedPoints(point_);
    }

    void Release(const TToolInput&) override { Finish(); }

    void Cancel() override {
        TFigureModel& f = b_.Figure();
        if (f.IsPointIndex(point_)) f.defs[point_].parameter = pressParameter_;
        PutBack();
        if (group_ < 0 && h_.RebuildGreatCirclesWhileDragging()) RebuildGreatCircles(f);
        h_.SetDragging(false);
        b_.InvalidateLayer(ToolLayerBackground);
    }

private:
    static void RebuildGreatCircles(TFigureModel& f) {
        for (int i = 0; i <= f.LastSegment(); ++i) {
            const TSegmentRec& r = f.segments[i];
            if (r.count >= 2) f.SphericalSegmentCurve(i, r.points[0], r.LastPoint());
        }
    }

    TPoint pressPixel_;
    TVec3 pressAt_;
    int16_t group_ = PointGroupFree;
    int16_t segment_ = -1, circle_ = -1;
    Real pressParameter_ = 0;
};

// The rotation drag: the point (with its group) turns about the rotation centre.
class TSphereRotationDrag : public TSphereHeldTool {
public:
    explicit TSphereRotationDrag(TSphereToolHost& host) : TSphereHeldTool(host) {}

    void PressRight(const TToolInput& in) override { h_.SetRotationCentre(in.pixel); }

    bool Press(const TToolInput& in) override {
        const int16_t point = PointAtPixel(in.pixel);
        if (point < 0) return false;
        TFigureModel& f = b_.Figure();
        const TPointDef& def = f.defs[point];
        axis_ = h_.RotationCentre();
        // A point on the centre gives no direction, and no centre chosen yet (the zero
        // vector) no axis; points on objects and constructed points follow their
        // definitions, not the mouse.
        if (Vec3TaxicabDistance(f.points3[point], axis_) < h_.PixelWidth() || def.group < 0 ||
            def.parent >= 0 || def.secondParent >= 0 || !Vec3Normalize(axis_))
            return false;
        Hold(point, true);
        h_.SetDraggedPoint(point);
        return true;
    }

    void Move(const TToolInput& in) override {
        TFigureModel& f = b_.Figure();
        if (!f.IsPointIndex(point_)) return;
        TVec3 q;
        if (!h_.MouseToSphere(in.pixel, q)) return;
        const Real angle = SphAngle(f.points3[point_], axis_, q, false);
        const Real c = cosl(angle), s = sinl(angle);
        const int16_t group = f.defs[point_].group;
        for (int i = 0; i <= f.LastPoint(); ++i)
            if (group == PointGroupFree ? i == point_ : f.defs[i].group == group)
                f.points3[i] = Vec3RotateAboutAxis(axis_, c, s, f.points3[i]);
        h_.FollowMovedPoints(point_);
    }

    void Release(const TToolInput&) override { Finish(); }

    void Cancel() override {
        PutBack();
        b_.InvalidateLayer(ToolLayerFigure);
    }

private:
    TVec3 axis_;
};

// The rubber band of the drawing modes: a preview from the start point to the mouse,
// the steps at the release.
class TSphereRubberBand : public TRubberBandTool<TSphereToolHost, TVec3> {
public:
    TSphereRubberBand(TSphereToolHost& host, int16_t mode) : TRubberBandTool(host, mode) {}

    // The point picked is deleted while the mouse may delete (-1 otherwise, nothing
    // shown); else a point is added.
    void PressRight(const TToolInput& in) override {
        int16_t code = PickOrAddPoint(h_, in);
        if (code >= SpherePickedPointBase) code = h_.MouseDeletePoint(code - SpherePickedPointBase);
        if (code > 0) b_.ShowCode(code);
    }

private:
    bool Locate(const TToolInput& in, TVec3& q) const override { return h_.MouseToSphere(in.pixel, q); }
    int16_t PointAt(TVec3 q) const override { return h_.PointNear(q); }

    // A new segment or great circle through both points, or the deletion of the line
    // that already holds them when the mouse may delete.
    void FinishStraight(int16_t e) override {
        const int16_t line = FindLineThrough(b_.Figure(), e, start_);
        if (line < 0) {
            const int16_t type = mode_ == MouseModeLines ? StepTypeLine : StepTypeSegment;
            b_.History().BeginStep(type, {start_, e}).SetStyle(SphereBandStyleRef, h_.StyleBoxPen());
            CommitToolStep(b_, false);
        } else if (h_.MouseDeleteAllowed()) {
            const int16_t code = h_.MouseDeleteLine(start_, e, line);
            if (code > 0) b_.ShowCode(code);
        }
    }

    // The circle about the start point through the end point (a free point made
    // where the mouse was let go over none), or its deletion when it exists.
    void FinishCircle(int16_t e) override {
        if (e < 0) e = AddFreePointAt(h_, q_);
        if (e < 0 || e == start_) return;
        FinishCircleOrDelete(h_, start_, e);
    }
};

std::unique_ptr<TMouseTool> SphereCoordinatesRow(TSphereToolHost& host, int16_t mode) {
    return WithRightPress(MakeCoordinatesTool(host.Base(), mode),
                          [&host](const TToolInput& in) { host.EditClickedPoint(in.pixel); });
}

constexpr TToolRow<TSphereToolHost> SphereRows[] = {
    {MouseModeSegments, MakeSphereRubberBand},    {MouseModeCircles, MakeSphereRubberBand},
    {MouseModeLines, MakeSphereRubberBand},       {MouseModeDragPoints, MakeSpherePointDrag},
    {MouseModeCoordinates, SphereCoordinatesRow}, {MouseModeRotation, MakeSphereRotationDrag},
};

int16_t AddLabelledPointAt(TSphereToolHost& h, int16_t label, TVec3 at) {
    TFigureModel& f = h.Base().Figure();
    f.points3[f.LastPoint() + 1] = at;
    return CommitFreePoint(h.Base(), label);
}

} // namespace

int16_t AddFreePointAt(TSphereToolHost& host, TVec3 at) {
    const int16_t label = FreePointLabelOrTell(host.Base());
    return label < 0 ? int16_t{-1} : AddLabelledPointAt(host, label, at);
}

int16_t PickOrAddPoint(TSphereToolHost& host, const TToolInput& in) {
    TVec3 q;
    if (!host.MouseToSphere(in.pixel, q)) return 0;
    const int16_t hit = host.PointNear(q);
    if (hit >= 0) return static_cast<int16_t>(SpherePickedPointBase + hit);
    int16_t code = 0;
    const int16_t label = FreePointLabel(host.Base().Figure(), code);
    if (label < 0) return code;
    const int16_t placed = host.PlacePointAtClick(q);
    if (placed < 0) {
        AddLabelledPointAt(host, label, q);
    } else if (placed > 0) {
        host.Base().ShowCode(placed);
    }
    return 0;
}

bool SlideTargetOnSegment(const TFigureModel& f, int segment, TVec3 q, TVec3& at, Real& parameter) {
    if (!f.IsSegmentIndex(segment) || segment >= static_cast<int>(f.segmentGreatCircles.size())) return false;
    const TSegmentRec& r = f.segments[segment];
    const TGreatCircleRec& g = f.segmentGreatCircles[segment];
    Real t = 0;
    if (!FootOnArc(g, r.extendedFirst && r.extendedLast, q, at, t)) return false;
    parameter = g.angle < SlideArcFloor ? 0 : t / g.angle;
    return true;
}

bool SlideTargetOnCircle(const TFigureModel& f, int circle, TVec3 q, TVec3& at, Real& parameter) {
    if (!f.IsCircleIndex(circle) || circle >= static_cast<int>(f.circleFrames.size())) return false;
    const TCircleRec& c = f.circles[circle];
    if (c.count < 1 || !f.IsPointIndex(c.centre) || !f.IsPointIndex(c.points[0])) return false;
    TVec3 pole = f.points3[c.centre];
    if (!Vec3Normalize(pole)) return false;
    Real t = 0;
    if (!FootOnCircle(pole, f.circleFrames[circle], f.points3[c.points[0]], c.arcAngle, q, at, t))
        return false;
    parameter = fabsl(c.arcAngle) < SlideArcFloor ? 0 : t * DegreesPerRadian / c.arcAngle;
    return true;
}

std::unique_ptr<TMouseTool> MakeSpherePointDrag(TSphereToolHost& host, int16_t) {
    return std::make_unique<TSpherePointDrag>(host);
}

std::unique_ptr<TMouseTool> MakeSphereRotationDrag(TSphereToolHost& host, int16_t) {
    return std::make_unique<TSphereRotationDrag>(host);
}

std::unique_ptr<TMouseTool> MakeSphereRubberBand(TSphereToolHost& host, int16_t mode) {
    return std::make_unique<TSphereRubberBand>(host, mode);
}

std::span<const TToolRow<TSphereToolHost>> SphereToolRows() {
    return SphereRows;
}

} // namespace kv
