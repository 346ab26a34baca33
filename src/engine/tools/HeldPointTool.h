#pragma once
// What the plane's and the spherical window's mouse tools share, over their own
// hosts: the held point of the point and rotation drags, with its label shown and
// the positions at the press that a cancel puts back, the rubber band of the drawing
// modes and the end of the circle mode's rubber band. The hosts differ in everything else, so these are
// templates over the host (and the kind's position type) rather than a common base.
//
// THost is the kind's tool host, a TDragToolHost (engine/tools/DragToolHost.h); the
// rubber band also asks it for DrawBandPreview(dc, mode, from, to) in the kind's
// positions.

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "engine/tools/DragToolHost.h"
#include "engine/tools/FigureTools.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "view/MouseModes.h"

namespace kv {

// The point table the kind places its points in: plane coordinates, or the points
// of the sphere.
template <class TVec> TFixedTable<TVec>& KindPositions(TFigureModel& f) {
    static_assert(std::is_same_v<TVec, TVec2> || std::is_same_v<TVec, TVec3>);
    if constexpr (std::is_same_v<TVec, TVec3>)
        return f.points3;
    else
        return f.points;
}

// A tool that holds one point from the press to the release.
template <class THost, class TVec> class TFigureHeldTool : public TMouseTool {
public:
    explicit TFigureHeldTool(THost& host) : h_(host), b_(host.Base()) {}
    TToolSubject Subject() const override { return TToolSubject::Point; }
    int Held() const override { return point_; }

protected:
    // The point is held; the positions of points 0..last are kept (a cancel puts them
    // back, and rigid motions start from them so that rounding does not pile up).
    void Hold(int16_t point, bool showLabel) {
        TFigureModel& f = b_.Figure();
        point_ = point;
        const TFixedTable<TVec>& at = KindPositions<TVec>(f);
        pressPoints_.assign(at.begin(), at.begin() + f.LastPoint() + 1);
        labelShown_ = f.attrs[point].labelShown;
        if (showLabel) f.attrs[point].labelShown = 1;
        h_.ClearMarks();
    }
    // The label setting the point had before the drag.
    void RestoreLabel() {
        TFigureModel& f = b_.Figure();
        if (f.IsPointIndex(point_)) f.attrs[point_].labelShown = labelShown_;
    }
    // The figure as it was at the press, rebuilt.
    void PutBack() {
        TFigureModel& f = b_.Figure();
        TFixedTable<TVec>& at = KindPositions<TVec>(f);
        const int last = std::min<int>(f.LastPoint(), static_cast<int>(pressPoints_.size()) - 1);
        for (int i = 0; i <= last; ++i)
            at[i] = pressPoints_[static_cast<size_t>(i)];
        RestoreLabel();
        h_.Replay();
        h_.SetDraggedPoint(-1);
    }

    THost& h_;
    TFigureToolHost& b_;
    int16_t point_ = -1;
    uint8_t labelShown_ = 0;
    std::vector<TVec> pressPoints_;
};

// The rubber band of the drawing modes: pressed on a point, a preview from it to the
// mouse (THost's DrawBandPreview(dc, mode, from, to)), the kind's step at the release
// over another point (a line of the mode) or anywhere in the circle mode. The kind
// says where the mouse is among its positions (false: nowhere, the last place stands),
// which point is there (-1 none), and what the release makes.
template <class THost, class TVec> class TRubberBandTool : public TMouseTool {
public:
    TRubberBandTool(THost& host, int16_t mode) : h_(host), b_(host.Base()), mode_(mode) {}

    bool Press(const TToolInput& in) override {
        if (!Locate(in, q_)) return false;
        start_ = PointAt(q_);
        return start_ >= 0;
    }

    void Move(const TToolInput& in) override {
        if (!Locate(in, q_)) return;
        shown_ = true;
        b_.InvalidateLayer(ToolLayerTop);
    }

    void Release(const TToolInput& in) override {
        shown_ = false;
        TVec q;
        if (Locate(in, q)) q_ = q;
        const int16_t end = PointAt(q_);
        if (mode_ == MouseModeCircles) {
            FinishCircle(end);
        } else if (end >= 0 && end != start_) {
            FinishStraight(end);
        }
        b_.InvalidateLayer(ToolLayerFigure);
    }

    void Cancel() override {
        shown_ = false;
        b_.InvalidateLayer(ToolLayerTop);
    }

    void DrawOverlay(TDeviceContext& dc) override {
        TFigureModel& f = b_.Figure();
        if (shown_ && f.IsPointIndex(start_))
            h_.DrawBandPreview(dc, mode_, KindPositions<TVec>(f)[start_], q_);
    }

    TToolSubject Subject() const override { return TToolSubject::Point; }
    int Held() const override { return start_; }

protected:
    virtual bool Locate(const TToolInput& in, TVec& q) const = 0;
    virtual int16_t PointAt(TVec q) const = 0;
    // The release over point `end`, another than the start, in a line mode.
    virtual void FinishStraight(int16_t end) = 0;
    // The release in the circle mode over point `end` (-1 none) at q_.
    virtual void FinishCircle(int16_t end) = 0;

    THost& h_;
    TFigureToolHost& b_;
    int16_t mode_;
    int16_t start_ = -1;
    TVec q_;
    bool shown_ = false;
};

// Where the circle mode's rubber band about `centre` ends on `through`: the circle
// (step 91, drawn in the style box's pen), or its deletion when it exists and the
// mouse may delete; the open object dialogs follow either way.
template <class THost> void FinishCircleOrDelete(THost& h, int16_t centre, int16_t through) {
    constexpr int CircleStyleRef = 3; // where the circle's executor reads its style
    TFigureToolHost& b = h.Base();
    const int16_t circle = FindCircleThrough(b.Figure(), centre, through);
    if (circle < 0) {
        b.History()
            .BeginStep(StepTypeCircleCentrePoint, {centre, through})
            .SetStyle(CircleStyleRef, h.StyleBoxPen());
        CommitToolStep(b, false);
    } else if (h.MouseDeleteAllowed()) {
        const int16_t code = h.DeleteCircle(circle);
        if (code > 0) b.ShowCode(code);
    }
    h.RefreshObjectDialogs();
}

} // namespace kv
