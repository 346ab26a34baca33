/*
 * Carries out the mouse modes of the plane window: dragging points, rotating them, and drawing
 * lines and circles with a rubber band. PlaneRows maps a mode to the function that makes its tool.
 * A drag tool picks its point at the press, rewrites positions in the figure on every move, and
 * commits them at the release or puts them back on cancel. The rubber band instead adds history
 * steps at the release. The functions at the end find, add, edit or delete points for clicks, and
 * the rubber band uses them too.
 */
#include "plane/tools/PlaneTools.h"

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
#include "view/ViewState.h"

namespace kv {

namespace {

// Where the executors of these steps read the drawing style.
constexpr int SegmentStyleRef = 3;

// Sum of the two coordinate differences, enough for a nearness test and free of a square root.
Real Taxicab(TVec2 a, TVec2 b) {
    return fabsl(a.x - b.x) + fabsl(a.y - b.y);
}

// Recomputes each line's model curve from its first and last points; records with fewer than two
// points have none to compute from.
void RebuildLineCurves(TFigureModel& f) {
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& r = f.segments[i];
        if (r.count >= 2) f.HyperbolicSegmentCurve(i, r.points[0], r.LastPoint());
    }
}

// The point drag and the rotation drag hold a point; the hyperbolic plane's motions
// start from the positions at the press.
using THeldPointTool = TFigureHeldTool<TPlaneToolHost, TVec2>;

// The point drag: the point's definition, read at the press, decides how it moves.
class TPointDrag : public THeldPointTool {
public:
    // Constrained points slide on what defines them, Free ones move alone, Group ones take their
    // group along, and Figure moves everything.
    enum class TKind { Constrained, Free, Group, Figure };

    explicit TPointDrag(TPlaneToolHost& host) : THeldPointTool(host) {}

    // A point with no parents can still be bound to a face, and then counts as constrained.
    static bool IsPolygonPoint(const TFigureModel& f, const TPointDef& def) {
        return def.parent < 0 && def.secondParent < 0 && f.IsFaceIndex(def.polygon);
    }

    void PressRight(const TToolInput& in) override { h_.ToggleLabelAt(in.pixel); }

    // Returning false when no point is under the mouse means that no drag starts and nothing has
    // been changed.
    bool Press(const TToolInput& in) override {
        const int16_t point = b_.PointUnder(in.at);
        if (point < 0) return false;
        TFigureModel& f = b_.Figure();
        pressPixel_ = in.pixel;
        const TPointDef& def = f.defs[point];
        // Definitions are tested before groups, so a constrained point that also belongs to a
        // group still moves by its constraint.
        if (def.parent >= 0 || def.secondParent >= 0 || IsPolygonPoint(f, def)) {
            kind_ = TKind::Constrained;
        } else if (def.group == PointGroupFree) {
            kind_ = TKind::Free;
        } else if (def.group > 0) {
            kind_ = TKind::Group;
        } else {
            kind_ = TKind::Figure;
        }
        // Move overwrites the parameter of a constrained point, and Cancel needs the old one.
        pressParameter_ = def.parameter;
        // Motions carry the point's own position at the press to the mouse; those of
        // the hyperbolic plane start from the positions at the press, so that
        // rounding does not pile up over the drag.
        pressAt_ = f.points[point];
        pressCentre_ = h_.View().centre;
        Hold(point, h_.DragShowsLabel());
        h_.SetDragging(true);
        h_.SetDraggedPoint(point);
        return true;
    }

    void Move(const TToolInput& in) override {
        TFigureModel& f = b_.Figure();
        if (!f.IsPointIndex(point_)) return;
        const TVec2 q = in.at;
        // Compared in pixels, so a press without movement leaves constrained points and groups
        // where they are.
        const bool moved = in.pixel != pressPixel_;
        const bool inside = !h_.IsOutsideDomain(q, point_);
        switch (kind_) {
        case TKind::Constrained: {
            if (!moved || !inside) return;
            TVec2 at;
            Real parameter = 0;
            // The target search may refuse; the point then keeps its last accepted place and
            // parameter.
            if (!h_.ConstrainedTarget(point_, q, at, parameter)) return;
            f.points[point_] = at;
            f.defs[point_].parameter = parameter;
            h_.FollowMovedPoints(point_);
            h_.RedrawGraph();
            return;
        }
        // No check for movement here: the point takes the mouse position itself, not a shift from
        // the press.
        case TKind::Free:
            if (!inside) return;
            f.points[point_] = q;
            h_.FollowMovedPoints(point_);
            return;
        case TKind::Group:
            if (!moved || !inside) return;
            MoveGroup(f, q);
            h_.FollowMovedPoints(point_);
            return;
        case TKind::Figure:
            if (h_.IsHyperbolic()) {
                if (!inside) return;
                // Limits the loop to points whose position was saved at the press as well as
                // present now.
                const int last = std::min<int>(f.LastPoint(), static_cast<int>(pressPoints_.size()) - 1);
                for (int i = 0; i <= last; ++i) {
                    TVec2 x = pressPoints_[static_cast<size_t>(i)];
                    if (HypTransport(h_.HypModel(), pressAt_, q, pressPoints_[static_cast<size_t>(i)], x))
                        f.points[i] = x;
                }
                // The curves are rebuilt after all points have moved, since each depends on two of
                // them.
                if (h_.RebuildLinesWhileDragging()) RebuildLineCurves(f);
                h_.FollowMovedPoints(point_);
            } else {
                // The view moves under the figure: the figure follows the mouse.
                const TViewState& s = h_.View();
                // Measured from the press, so moves do not add up errors. At 0.01 units per pixel,
                // a mouse 10 pixels right and 5 down shifts the centre by (-0.1, +0.05), and the
                // figure appears to move right and down.
                h_.PanView({pressCentre_.x - (in.pixel.x - pressPixel_.x) * s.unitsPerPixelX,
                            pressCentre_.y + (in.pixel.y - pressPixel_.y) * s.unitsPerPixelY});
            }
            return;
        }
    }

    void Release(const TToolInput&) override {
        RestoreLabel();
        // Rounding and replay come before the commit, so the change committed below holds the
        // rounded places.
        if (h_.OrderedPointMode()) {
            h_.RoundPoints(point_);
            h_.Replay();
            b_.InvalidateLayer(ToolLayerFigure);
        }
        h_.SetDragging(false);
        h_.SetDraggedPoint(-1);
        // The places the drag left are the document's: a change committed as a mouse
        // step is (the top layer and the menu follow).
        b_.BeginSteps().CommitChange(TCommitPolicy::RedrawAtOnce);
        h_.Activate();
    }

    // Undoes in turn what the kinds of drag change: the parameter, the view centre, then the
    // positions. Line curves are rebuilt last because they are computed from the positions PutBack
    // restores.
    void Cancel() override {
        TFigureModel& f = b_.Figure();
        if (f.IsPointIndex(point_)) f.defs[point_].parameter = pressParameter_;
        if (kind_ == TKind::Figure && !h_.IsHyperbolic()) h_.PanView(pressCentre_);
        PutBack();
        if (kind_ == TKind::Figure && h_.IsHyperbolic() && h_.RebuildLinesWhileDragging())
            RebuildLineCurves(f);
        h_.SetDragging(false);
        b_.InvalidateLayer(ToolLayerBackground);
    }

private:
    void MoveGroup(TFigureModel& f, TVec2 q) {
        const int16_t group = f.defs[point_].group;
        const int last = f.LastPoint();
        if (!h_.IsHyperbolic()) {
            // The shift is taken before the loop, which moves the held point too. Held at (1, 1)
            // with the mouse at (3, 2), the group moves by (2, 1); the held point then lies at the
            // mouse, so the next move adds just the remainder.
            const TVec2 d = q - f.points[point_];
            for (int i = 0; i <= last; ++i)
                if (f.defs[i].group == group) f.points[i] = f.points[i] + d;
            return;
        }
        // Starts from the saved positions, as the whole-figure motion does, and leaves out points
        // that have none.
        const int known = std::min<int>(last, static_cast<int>(pressPoints_.size()) - 1);
        for (int i = 0; i <= known; ++i) {
            if (f.defs[i].group != group) continue;
            TVec2 x = pressPoints_[static_cast<size_t>(i)];
            if (HypTransport(h_.HypModel(), pressAt_, q, pressPoints_[static_cast<size_t>(i)], x))
                f.points[i] = x;
        }
    }

    TPoint pressPixel_;
    TVec2 pressAt_;
    TVec2 pressCentre_;
    TKind kind_ = TKind::Free;
    Real pressParameter_ = 0;
};

// The rotation drag: the point (with its group) turns about the rotation centre.
class TRotationDrag : public THeldPointTool {
public:
    explicit TRotationDrag(TPlaneToolHost& host) : THeldPointTool(host) {}

    void PressRight(const TToolInput& in) override { h_.SetRotationCentreAt(in.at); }

    bool Press(const TToolInput& in) override {
        const int16_t point = b_.PointUnder(in.at);
        if (point < 0) return false;
        TFigureModel& f = b_.Figure();
        const TPointDef& def = f.defs[point];
        // A point on the centre gives no direction; points on objects and constructed
        // points follow their definitions, not the mouse.
        if (Taxicab(f.points[point], h_.RotationCentre()) < h_.View().unitsPerPixelX || def.group < 0 ||
            def.parent >= 0 || def.secondParent >= 0)
            return false;
        // Reached when the point is at least about a pixel from the centre and is neither
        // constructed nor in a negative group.
        Hold(point, h_.DragShowsLabel());
        h_.SetDraggedPoint(point);
        return true;
    }

    void Move(const TToolInput& in) override {
        TFigureModel& f = b_.Figure();
        if (!f.IsPointIndex(point_)) return;
        const TVec2 q = in.at;
        const TVec2 c = h_.RotationCentre();
        const bool hyperbolic = h_.IsHyperbolic();
        if (hyperbolic && h_.IsOutsideDomain(q, point_)) return;
        const THypModel model = h_.HypModel();
        // The angle runs from the held point's present place to the mouse, so each move turns by
        // what is left. About the origin, a point at (2, 0) with the mouse at (0, 5) turns by π/2
        // to (0, 2): its distance from the centre stays.
        const Real angle =
            hyperbolic ? HypAngle(model, f.points[point_], c, q) : Vec2SignedAngle(f.points[point_], c, q);
        TVec2 turn;
        // Cosine and sine are worked out once and shared by all the points turned.
        Vec2FromPolar(1, angle, &turn);
        const int16_t group = f.defs[point_].group;
        const int last = f.LastPoint();
        for (int i = 0; i <= last; ++i) {
            // A free point turns alone; otherwise every point with the same group number turns.
            if (group == PointGroupFree ? i != point_ : f.defs[i].group != group) continue;
            if (hyperbolic) {
                // The result goes to a copy, because the stored position is still being read as
                // the input.
                TVec2 x = f.points[i];
                HypRotateAbout(model, c, f.points[i], angle, x);
                f.points[i] = x;
            } else {
                Vec2RotateAbout(c, turn, &f.points[i]);
            }
        }
        h_.FollowMovedPoints(point_);
    }

    // The positions are already in the figure, so the release has nothing left to compute and just
    // commits them.
    void Release(const TToolInput&) override {
        RestoreLabel();
        h_.SetDraggedPoint(-1);
        b_.BeginSteps().CommitChange(TCommitPolicy::RedrawAtOnce);
    }

    void Cancel() override {
        PutBack();
        b_.InvalidateLayer(ToolLayerFigure);
    }
};

// The rubber band of the drawing modes: a preview from the start point to the mouse,
// the steps at the release.
class TRubberBand : public TRubberBandTool<TPlaneToolHost, TVec2> {
public:
    TRubberBand(TPlaneToolHost& host, int16_t mode) : TRubberBandTool(host, mode) {}

    void PressRight(const TToolInput& in) override { PointClick(h_, in); }

private:
    // Any mouse position will do as an end here; FinishCircle makes its own check against the
    // hyperbolic boundary.
    bool Locate(const TToolInput& in, TVec2& q) const override {
        q = in.at;
        return true;
    }
    int16_t PointAt(TVec2 q) const override { return b_.PointUnder(q); }

    // A new line of the dragged kind, or the line through both points made to match
    // it (deleted when it already does and the mouse may delete).
    void FinishStraight(int16_t e) override {
        const int16_t s = start_;
        const int16_t type = mode_ == MouseModeLines  ? StepTypeLine
                             : mode_ == MouseModeRays ? StepTypeRay
                                                      : StepTypeSegment;
        THistory& history = b_.History();
        // An existing line through both points is reshaped or deleted, so no second one is laid
        // over it.
        const int16_t line = FindLineThrough(b_.Figure(), s, e);
        if (line < 0) {
            history.BeginStep(type, {s, e}).SetStyle(SegmentStyleRef, h_.StyleBoxPen());
            CommitToolStep(b_, false);
            return;
        }
        const TSegmentRec& r = b_.Figure().segments[line];
        // Both stay false for a segment, which asks for no extension at either end.
        bool wantFirst = false, wantLast = false;
        if (type == StepTypeLine) {
            wantFirst = wantLast = true;
        } else if (type == StepTypeRay) {
            // The record has its own order of points, which need not be that of the drag. In a
            // record A, B, C a ray dragged from C to A has to extend beyond the first end.
            const bool forward = r.IndexOf(s) < r.IndexOf(e);
            wantLast = forward;
            wantFirst = !forward;
        }
        // Both answers are settled before any step is committed, so the second does not depend on
        // the record as the first step leaves it.
        const bool changeLast = (r.extendedLast != 0) != wantLast;
        const bool changeFirst = (r.extendedFirst != 0) != wantFirst;
        if (!changeLast && !changeFirst) {
            if (h_.MouseDeleteAllowed()) {
                const int16_t code = h_.MouseDeleteLine(r.points[0], r.LastPoint(), line);
                if (code > 0) b_.ShowCode(code);
            }
            return;
        }
        // The last end first.
        if (changeLast) {
            // The first value names the end: 1 for the last, -1 for the first. If this step fails,
            // the other end is left alone.
            history.BeginStep(StepTypeRetractSegment, {1, line});
            if (!CommitToolStep(b_, false)) return;
        }
        if (changeFirst) {
            history.BeginStep(StepTypeRetractSegment, {-1, line});
            CommitToolStep(b_, false);
        }
    }

    // The circle about the start point through the end point (a free point made
    // where the mouse was let go over none), or its deletion when it exists.
    void FinishCircle(int16_t e) override {
        // Ending on the start point would give a circle of no radius, so nothing is made.
        const int16_t s = start_;
        if (e == s) return;
        if (e < 0) {
            if (h_.IsHyperbolic() && h_.IsOutsideDomain(q_, -1)) return;
            e = AddFreePointAt(h_, q_);
            if (e < 0) return;
        }
        // By now e names a real point, either found under the mouse or just added.
        FinishCircleOrDelete(h_, s, e);
    }
};

// Adds a right press that recentres the view to the shared coordinates tool. The lambda keeps a
// reference to the host, which must therefore outlive the tool.
std::unique_ptr<TMouseTool> CoordinatesRow(TPlaneToolHost& host, int16_t mode) {
    return WithRightPress(MakeCoordinatesTool(host.Base(), mode),
                          [&host](const TToolInput& in) { host.RecentreViewAt(in.pixel); });
}

// The four drawing modes share one maker, which hands the mode on so that the tool knows what to
// build.
constexpr TToolRow<TPlaneToolHost> PlaneRows[] = {
    {MouseModeSegments, MakeRubberBand},   {MouseModeCircles, MakeRubberBand},
    {MouseModeRays, MakeRubberBand},       {MouseModeLines, MakeRubberBand},
    {MouseModeDragPoints, MakePointDrag},  {MouseModeCoordinates, CoordinatesRow},
    {MouseModeRotation, MakeRotationDrag},
};

} // namespace

// Searches a box, not a circle, and its edge is excluded: 5 pixels at 0.01 units each accept
// differences below 0.05. Where points overlap, the lowest index wins; -1 means none.
int16_t PointWithinPixels(TPlaneToolHost& host, TVec2 at, Real pixels) {
    const TFigureModel& f = host.Base().Figure();
    const Real tx = pixels * host.View().unitsPerPixelX;
    const Real ty = pixels * host.View().unitsPerPixelY;
    for (int i = 0; i <= f.LastPoint(); ++i)
        if (f.defined[i] && fabsl(f.points[i].x - at.x) < tx && fabsl(f.points[i].y - at.y) < ty)
            return static_cast<int16_t>(i);
    return -1;
}

namespace {

// The free point labelled `label` at the position; in the ordered-point mode it
// is rounded like every point the mouse places.
int16_t AddLabelledPointAt(TPlaneToolHost& h, int16_t label, TVec2 at) {
    TFigureModel& f = h.Base().Figure();
    // The position is written one slot past the last point before the commit makes that slot a
    // point, so the table must have room for it.
    f.points[f.LastPoint() + 1] = at;
    const int16_t point = CommitFreePoint(h.Base(), label);
    if (point >= 0 && h.OrderedPointMode()) h.RoundPoints(point);
    return point;
}

// The boundary counts as outside. In the half-plane y must reach Eps; in the other models the
// point must lie within the unit circle by Eps, so (0.6, 0.8), at distance 1, is refused.
bool OutsideModel(const TPlaneToolHost& h, TVec2 at) {
    if (!h.IsHyperbolic()) return false;
    if (h.HypModel() == THypModel::HalfPlane) return at.y < Eps;
    const Real q = at.x * at.x + at.y * at.y;
    const Real r = q < Eps ? 0 : sqrtl(q);
    return r + Eps > 1;
}

} // namespace

// Returns the new point's index, or a negative number when there is no label or the commit fails.
int16_t AddFreePointAt(TPlaneToolHost& host, TVec2 at) {
    const int16_t label = FreePointLabelOrTell(host.Base());
    return label < 0 ? int16_t{-1} : AddLabelledPointAt(host, label, at);
}

// The caller looks up in.point beforehand. The result is PickedPointBase plus the index for a
// point already there, 0 when nothing is left to report, or a code the caller has to show.
int16_t PickOrAddPoint(TPlaneToolHost& host, const TToolInput& in) {
    if (in.point >= 0) return static_cast<int16_t>(PickedPointBase + in.point);
    if (OutsideModel(host, in.at)) return 0;
    TFigureModel& f = host.Base().Figure();
    // A full table is told before missing labels.
    if (f.LastPoint() >= MaxPoints - 1) return CodeNoRoom;
    int16_t code = 0;
    const int16_t label = FreePointLabel(f, code);
    if (label < 0) return code;
    // A negative answer leads to a free point at the mouse. A positive one is a code shown here,
    // so that 0 is returned and the caller does not show it again.
    const int16_t built = host.PointOnObjectsAt(in.at);
    if (built < 0) {
        AddLabelledPointAt(host, label, in.at);
    } else if (built > 0) {
        host.Base().ShowCode(built);
    }
    return 0;
}

void PointClick(TPlaneToolHost& host, const TToolInput& press) {
    // The point under the mouse is looked up once and carried on.
    TToolInput in = press;
    in.point = PointWithinPixels(host, in.at, PickPixels);
    int16_t code = 0;
    if (in.point < 0) {
        code = PickOrAddPoint(host, in);
    } else {
        // Editing is tried first. If the point is not editable and need not be kept, it is
        // deleted; a negative result from the deletion leaves the not-editable code to be shown,
        // while 0 clears it.
        code = host.EditPointCoordinates(in.point);
        if (code == CodeNotEditable && !host.KeepsPoint(in.point)) {
            const int16_t deleted = host.MouseDeletePoint(in.point);
            if (deleted >= 0) code = deleted;
        }
    }
    if (code > 0) host.Base().ShowCode(code);
}

// The mode goes unnamed because this tool has one behaviour; the parameter is there to fit the
// table's maker type.
std::unique_ptr<TMouseTool> MakePointDrag(TPlaneToolHost& host, int16_t) {
    return std::make_unique<TPointDrag>(host);
}

std::unique_ptr<TMouseTool> MakeRotationDrag(TPlaneToolHost& host, int16_t) {
    return std::make_unique<TRotationDrag>(host);
}

std::unique_ptr<TMouseTool> MakeRubberBand(TPlaneToolHost& host, int16_t mode) {
    return std::make_unique<TRubberBand>(host, mode);
}

// The span refers to a table with static lifetime, so callers may keep it.
std::span<const TToolRow<TPlaneToolHost>> PlaneToolRows() {
    return PlaneRows;
}

} // namespace kv
