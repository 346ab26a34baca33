/*
 * Draws the conics of a plane window by sampling each curve into a polyline that keeps to the
 * view. DrawConics goes through the three-point conics, then the five-point ones, which therefore
 * lie on top. A conic's points or stored shape become a frame or a parabola, the sampler feeds its
 * points to TViewPolyline, and TConicPen holds the pen meanwhile. Five-point conics that break
 * into lines go to DrawLineItem instead, which selects its own pen.
 */
#include "plane/paint/ConicPaint.h"

#include <cmath>

#include "plane/model/Conics.h"
#include "plane/paint/SegmentPaint.h"
#include "platform/DeviceContext.h"
#include "view/Arc.h"
#include "view/Pens.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Joins consecutive samples that both lie in the view; a sample outside breaks the
// line. While exporting PiCTeX each unbroken run becomes one plot.
class TViewPolyline : public TConicSink {
public:
    explicit TViewPolyline(const TPlanePaint& p) : p_(p), pictex_(p.Pictex()) {}
    // Closes the run still open when sampling ends; without it the last PiCTeX plot would have no
    // EndPlot.
    ~TViewPolyline() override { Break(); }
    void Sample(TVec2 p) override {
        // The line stops at the last sample inside, with no stroke to the edge, so the gap there
        // is as long as the sample spacing allows.
        if (!p_.View().IsInView(p)) {
            Break();
            return;
        }
        if (pictex_) {
            // A plot is opened by the first point of a run, so samples outside the view leave no
            // empty plots behind.
            if (!running_) pictex_->BeginPlot();
            pictex_->PlotPoint(p);
        } else if (running_) {
            p_.View().DrawSegment(p_.Dc(), last_, p, false);
        }
        // Valid while running_ is set; after a break the next sample starts afresh and is not
        // joined to this one.
        last_ = p;
        running_ = true;
    }
    void Break() override {
        if (running_ && pictex_) pictex_->EndPlot();
        running_ = false;
    }

private:
    const TPlanePaint& p_;
    TPictexWriter* pictex_;
    TVec2 last_;
    bool running_ = false;
};

// The conic's pen for one curve; the previous pen comes back, and a PiCTeX export
// returns to solid lines.
class TConicPen {
public:
    // The old pen is read before the new one is selected. The object must be made before the
    // polyline, so that the polyline's plot ends before the line style is reset.
    TConicPen(const TPlanePaint& p, int16_t colour) : p_(p), old_(p.Dc().State().pen) {
        p.Dc().SelectPen(CreateItemPenFrom(p.fill->pens, colour, 1, 0));
    }
    ~TConicPen() {
        p_.Dc().SelectPen(old_);
        if (TPictexWriter* w = p_.Pictex()) w->LineStyle(1, true);
    }
    TConicPen(const TConicPen&) = delete;
    TConicPen& operator=(const TConicPen&) = delete;

private:
    const TPlanePaint& p_;
    TPen old_;
};

void DrawCentral(const TPlanePaint& p, bool ellipse, TVec2 c, TVec2 u, TVec2 v) {
    TViewPolyline line(p);
    SampleCentralConic(ellipse, c, u, v, ConicSampleCount, line);
}

void DrawParabolaCurve(const TPlanePaint& p, TVec2 a, TVec2 b, TVec2 f) {
    const TViewState& view = p.ViewState();
    TViewPolyline line(p);
    SampleParabola(a, b, f, view.centre, view.halfWidth, view.halfHeight, line);
}

void DrawThreePointConic(const TPlanePaint& p, const TPlaneConic& conic) {
    const TFigureModel& f = p.Figure();
    if (!f.AllPointsDefined(3, conic.points.data())) return;
    // Positions are read once the three indices are known to name defined points.
    const TVec2 p0 = f.points[conic.points[0]], p1 = f.points[conic.points[1]],
                p2 = f.points[conic.points[2]];
    TVec2 c, u, v;
    if (conic.kind == ConicDirectrix) {
        // A negative or outdated eccentricity draws nothing.
        if (!conic.valueCurrent || conic.value < 0) return;
        const Real e = conic.value;
        // An eccentricity within ParabolaTolerance of 1 is drawn as a parabola; beyond that, 0.5
        // gives an ellipse and 2 a hyperbola.
        if (std::fabs(e - 1) < ParabolaTolerance) {
            TConicPen pen(p, conic.colour);
            DrawParabolaCurve(p, p0, p1, p2);
            return;
        }
        if (!DirectrixConicFrame(p0, p1, p2, e, &c, &u, &v)) return;
        TConicPen pen(p, conic.colour);
        DrawCentral(p, e < 1, c, u, v);
        return;
    }
    const bool ellipse = conic.kind != ConicHyperbola;
    // When no focal frame exists, a hyperbola is skipped but an ellipse becomes a full circle
    // about p0. In that branch u is read as a point on the circle, not as an axis, so
    // FocalConicFrame has to set it even when it returns false.
    if (FocalConicFrame(p0, p1, p2, ellipse, &c, &u, &v)) {
        TConicPen pen(p, conic.colour);
        DrawCentral(p, ellipse, c, u, v);
    } else if (ellipse) {
        TConicPen pen(p, conic.colour);
        DrawArcClipped(*p.fill, p0, u, TwoPi, 1);
    }
}

void DrawFivePointConic(const TPlanePaint& p, const TConic5Node& node) {
    // The shape was computed when the figure last changed; a conic its points do not
    // fix has no kind to draw.
    if (!p.Figure().AllPointsDefined(5, node.points)) return;
    const TVec2* s = node.shape;
    const TPenAttr pen{node.colour, 1, 0};
    switch (node.kind) {
    case Conic5Parabola: {
        TConicPen selected(p, node.colour);
        // The stored shape keeps the point passed as f first, hence the changed order of
        // arguments.
        DrawParabolaCurve(p, s[1], s[2], s[0]);
        break;
    }
    case Conic5Ellipse:
    case Conic5Hyperbola: {
        TConicPen selected(p, node.colour);
        DrawCentral(p, node.kind == Conic5Ellipse, s[0], s[1], s[2]);
        break;
    }
    case Conic5OneLine:
        DrawLineItem(p, s[0], s[1], true, true, pen);
        break;
    case Conic5ParallelLines:
        DrawLineItem(p, s[0], s[1], true, true, pen);
        DrawLineItem(p, s[2], s[3], true, true, pen);
        break;
    // Both lines run through s[0]; s[1] and s[2] each fix the direction of one.
    case Conic5CrossingLines:
        DrawLineItem(p, s[0], s[1], true, true, pen);
        DrawLineItem(p, s[0], s[2], true, true, pen);
        break;
    default:
        break;
    }
}

} // namespace

void DrawConics(const TPlanePaint& p) {
    if (!p.ShowsPlaneLists()) return;
    const TPlaneModel& lists = *p.lists;
    for (const TPlaneConic& conic : lists.conics)
        DrawThreePointConic(p, conic);
    for (const TConic5Node& node : lists.conics5)
        DrawFivePointConic(p, node);
}

} // namespace kv
