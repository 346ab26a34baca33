// The mouse of the plane window (TFigrDWin): the buttons' look-up of the mode's tool
// (the tools are in plane/tools), what the tools ask of the window (where a dragged
// point may go on its object, the points built on the objects under the mouse, the
// rubber band's preview) and the coordinates editor of points made by coordinates.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/LineConic.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "plane/FigrDWin.h"
#include "view/OLMWinm.h"

namespace kv {

namespace {

// Edits of the coordinates editor hold 40 characters.
constexpr int CoordinateEditSize = 41;
// The snapping of a dragged point onto its circle or curve never gives up because
// the mouse strayed far from it.
constexpr Real AnyDistance = std::numeric_limits<Real>::infinity();
// A polygon point moves only while the mouse is this far (taxicab) from the centroid.
constexpr Real PolygonCentroidReach = 1e-13L;
constexpr Real PolygonPerimeterFloor = 1e-16L;
// A horocycle point this close (in turns) to the ideal point stays where it is.
constexpr Real IdealPointReach = 1e-12L;

Real Taxicab(TVec2 a, TVec2 b) {
    return fabsl(a.x - b.x) + fabsl(a.y - b.y);
}

// The foot of the perpendicular from q on line ab and its parameter; false when a = b.
bool FootOnLine(TVec2 a, TVec2 b, TVec2 q, TVec2& foot, Real& t) {
    const TVec2 d = b - a;
    Real s = 0;
    return Vec2IntersectLines(a, b, q, q + TVec2{-d.y, d.x}, t, s, foot) == 0;
}

// q pulled along the ray from k onto the circle about k through e.
bool RadialOnto(TVec2 k, TVec2 e, TVec2 q, TVec2& at) {
    TVec2 v = q - k;
    const TVec2 r = e - k;
    if (Vec2Dot(&v, &v) < Eps) return false;
    Vec2SetLength(&v, sqrtl(Vec2Dot(&r, &r)));
    at = k + v;
    return true;
}

// The fraction of a turn of the signed angle at m from o to p, in [0, 1).
Real TurnFraction(TVec2 o, TVec2 m, TVec2 p) {
    Real f = Vec2SignedAngle(o, m, p) / TwoPi;
    if (f < 0) f += 1;
    if (f >= 1) f -= 1;
    return f;
}

} // namespace

// --- the buttons -----------------------------------------------------------------------

void TFigrDWin::EvLButtonDown(const TMouseInfo& mouse) {
    if (LeftClickTakenFirst(TPoint{mouse.x, mouse.y})) return;
    // The mode's tool, through the base's look-up.
    TFigrC2Win::EvLButtonDown(mouse);
}

void TFigrDWin::TPlaneHost::PanView(TVec2 centre) {
    const TViewState& s = w_.ViewState();
    w_.MutableView().SetViewCentreHalf(centre.x, centre.y, s.halfWidth, s.halfHeight, false);
    w_.SyncView();
    w_.InvalidateBuffer(LayerBackground);
    w_.Invalidate();
}

void TFigrDWin::TPlaneHost::SetDraggedPoint(int point) {
    w_.SetDraggedPoint(w_.dragHighlight_ ? point : -1);
    w_.Invalidate();
}

void TFigrDWin::EvRButtonDown(const TMouseInfo& mouse) {
    PressRightTool(MouseMode(), TPoint{mouse.x, mouse.y});
}

void TFigrDWin::SetRotationCentreAt(TVec2 at) {
    const int16_t p = PointNear(at.x, at.y, HitTolerance());
    SetRotationCentre(p >= 0 ? Figure().points[p] : at);
}

// --- moving points -----------------------------------------------------------------------

void TFigrDWin::FollowMovedPoints(int point) {
    ReplayHistory(nullptr, 0);
    InvalidateBuffer(CommandState().monitorTraces ? LayerBackground : LayerFigure);
    RecordTraceMarks();
    RecordGraphMark();
    SetDraggedPoint(dragHighlight_ ? point : -1);
    Invalidate();
    if (CommandState().dataCollection) CollectDataSample();
}

bool TFigrDWin::ConstrainedTarget(int point, TVec2 q, TVec2& at, Real& parameter) const {
    const TFigureModel& f = Figure();
    if (!f.IsPointIndex(point)) return false;
    const TPointDef& def = f.defs[point];
    const bool hyperbolic = IsHyperbolic();

    // On a polygon.
    if (def.parent < 0 && def.secondParent < 0 && def.polygon >= 0) {
        if (!f.IsFaceIndex(def.polygon)) return false;
        const TFaceRec& face = f.faces[def.polygon];
        const int n = face.count;
        if (n < 2 || n > MaxFaceVertices) return false;
        TVec2 v[FaceSlots];
        Real lengths[FaceSlots];
        for (int k = 0; k < n; ++k) {
            if (!f.IsPointIndex(face.vertices[k])) return false;
            v[k] = f.points[face.vertices[k]];
        }
        const TVec2 c = Vec2Centroid(v, static_cast<int16_t>(n));
        Vec2PolylineLengths(n, v, lengths);
        if (Taxicab(c, q) < PolygonCentroidReach) return false;
        Real before = 0;
        for (int i = 1; i <= n; ++i) {
            Real t = 0, s = 0;
            TVec2 x;
            if (Vec2IntersectLines(c, q, v[i - 1], v[i], t, s, x) == 0 && t > 0 && s >= 0 && s <= 1) {
                at = x;
                parameter = before + s * lengths[i];
                if (lengths[0] > PolygonPerimeterFloor) parameter /= lengths[0];
                return true;
            }
            before += lengths[i];
        }
        return false;
    }

    // On a line.
    if (def.parent >= 0 && def.parent < ParentHypercycleBase) {
        const int line = def.parent;
        if (!f.IsSegmentIndex(line) || !f.IsPointIndex(def.polygon) || !f.IsPointIndex(def.spare))
            return false;
        const TSegmentRec& r = f.segments[line];
        const TVec2 a = f.points[def.polygon], b = f.points[def.spare];
        if (!hyperbolic) {
            Real t = 0;
            if (!FootOnLine(a, b, q, at, t)) return false;
            if (!AutoExtend() && ((t < 0 && !r.extendedFirst) || (t > 1 && !r.extendedLast))) return false;
            parameter = t;
            return true;
        }
        if (f.segmentCurves.empty()) return false;
        const TModelCurve& curve = f.segmentCurves[line];
        if (curve.kind != 0) {
            // A straight model curve: the foot on it.
            Real t = 0;
            if (!FootOnLine(curve.points[0], curve.points[1], q, at, t)) return false;
        } else if (!RadialOnto(curve.points[2], curve.points[0], q, at)) {
            return false;
        }
        if (!AutoExtend() && HypLinePosition(line, at) != 0) return false;
        parameter = HypLineParameter(line, at, def.polygon, def.spare);
        return true;
    }

    // On a circle.
    if (def.secondParent >= 0) {
        const int circle = def.secondParent;
        if (!f.IsCircleIndex(circle)) return false;
        const TCircleRec& c = f.circles[circle];
        if (!f.IsPointIndex(c.centre) || !f.IsPointIndex(def.spare)) return false;
        const TVec2 centre = f.points[c.centre], start = f.points[def.spare];
        // The mouse at the centre gives no direction.
        const TVec2 toMouse = q - centre, toStart = start - centre;
        if (Vec2Dot(&toMouse, &toMouse) < Eps || Vec2Dot(&toStart, &toStart) < Eps) return false;
        Real arc = c.arcAngle;
        at = q;
        if (hyperbolic) {
            HitCircleHyperbolic(centre, start, &arc, AnyDistance, &at);
        } else {
            HitCircleEuclidean(centre, start, &arc, AnyDistance, &at);
        }
        const bool full = fabsl(c.arcAngle) >= 360;
        if (!AutoExtend() && !full && (arc < 0 || arc > 1)) return false;
        parameter = arc;
        return true;
    }

    // On a hypercycle.
    if (def.parent >= ParentHypercycleBase && def.parent < ParentHorocycleBase) {
        const int n = def.parent - ParentHypercycleBase;
        if (!f.IsHypercycleIndex(n) || n >= f.hypercycleCurves.size()) return false;
        const TModelCurve& m = f.hypercycleCurves[n];
        const TVec2 e0 = m.points[0], e1 = m.points[1], k = m.points[2];
        if (m.kind != 0) {
            Real t = 0;
            if (!FootOnLine(e0, e1, q, at, t)) return false;
            parameter = t;
            return true;
        }
        Real alpha = Vec2SignedAngle(e0, k, e1) * RadToDeg;
        const int16_t own = m.refs[1];
        if (f.IsPointIndex(own) && Vec2SameSide(e0, e1, f.points[own], k)) alpha += alpha >= 0 ? -360 : 360;
        if (!RadialOnto(k, e0, q, at)) return false;
        Real a = Vec2SignedAngle(e0, k, at) * RadToDeg;
        if (a > 0 && alpha < 0) {
            a -= 360;
        } else if (a < 0 && alpha > 0) {
            a += 360;
        }
        if (fabsl(alpha) < Eps) return false;
        parameter = a / alpha;
        return true;
    }

    // On a horocycle: never across its ideal point.
    if (def.parent >= ParentHorocycleBase) {
        const int n = def.parent - ParentHorocycleBase;
        if (!f.IsHorocycleIndex(n) || n >= f.horocycleCurves.size()) return false;
        const TModelCurve& m = f.horocycleCurves[n];
        // The model circle: centre point 2, ideal point 0; the turn is counted from
        // the horocycle's own point.
        const TVec2 centre = m.points[2], ideal = m.points[0];
        const TVec2 own = f.IsPointIndex(m.refs[2]) ? f.points[m.refs[2]] : m.points[1];
        if (m.kind != 0) return false;
        if (!RadialOnto(centre, own, q, at)) return false;
        const Real fraction = TurnFraction(own, centre, at);
        const Real h = TurnFraction(own, centre, ideal);
        // The ideal point itself is no point of the plane: stopping on it would let
        // the next move pass it.
        if (fabsl(fraction - h) < IdealPointReach) return false;
        const Real old = def.parameter;
        const bool across = (fraction - h) * (old - h) < 0;
        if (across && h / 2 <= fraction && fraction <= (h + 1) / 2) return false;
        parameter = fraction;
        return true;
    }
    return false;
}

// --- the drawing modes' points ---------------------------------------------------------------

int16_t TFigrDWin::PickOrAddPoint(TVec2 at) {
    TToolInput in{{}, at};
    in.point = kv::PointWithinPixels(planeToolHost_, at, PickPixels);
    return kv::PickOrAddPoint(planeToolHost_, in);
}

int16_t TFigrDWin::PointOnObjectsAt(TVec2 at) {
    TObjectHits lines, circles, hypercycles, horocycles;
    FindLinesAt(at, lines);
    FindCirclesAt(at, circles);
    const bool hyperbolic = IsHyperbolic();
    if (hyperbolic) {
        FindHypercyclesAt(at, hypercycles);
        FindHorocyclesAt(at, horocycles);
    }
    std::string first, second;
    if (lines.second >= 0) {
        SegmentName(lines.first, first);
        SegmentName(lines.second, second);
        return LineCommands().DoIntersection(first, second);
    }
    if (lines.first >= 0 && circles.first >= 0) {
        SegmentName(lines.first, first);
        return IntersectLineCircle(first, circles.first);
    }
    if (circles.second >= 0) return IntersectCircles(circles.first, circles.second);
    if (hypercycles.second >= 0) return IntersectHypercycles(hypercycles.first, hypercycles.second);
    if (horocycles.second >= 0) return IntersectHorocycles(horocycles.first, horocycles.second);
    if (lines.first >= 0 && hypercycles.first >= 0)
        return IntersectLineHypercycle(lines.first, hypercycles.first);
    if (circles.first >= 0 && hypercycles.first >= 0)
        return IntersectCircleHypercycle(circles.first, hypercycles.first);
    if (lines.first >= 0 && horocycles.first >= 0)
        return IntersectLineHorocycle(lines.first, horocycles.first);
    if (circles.first >= 0 && horocycles.first >= 0)
        return IntersectCircleHorocycle(circles.first, horocycles.first);
    if (hypercycles.first >= 0 && horocycles.first >= 0)
        return IntersectHypercycleHorocycle(hypercycles.first, horocycles.first);

    // One object: a movable point on it, its parameter waiting in the new slot.
    TFigureModel& f = Figure();
    const int next = f.LastPoint() + 1;
    if (next >= MaxPoints) return -1;
    if (lines.first >= 0) {
        const TSegmentRec& r = f.segments[lines.first];
        f.defs[next].parameter = lines.parameter;
        History().BeginStep(StepTypeMovablePointOnSegment, {r.points[0], r.LastPoint(), lines.first});
    } else if (circles.first >= 0) {
        const TCircleRec& c = f.circles[circles.first];
        f.defs[next].parameter = circles.parameter;
        History().BeginStep(StepTypeMovablePointOnCircle, {c.centre, c.points[0], circles.first});
    } else if (hypercycles.first >= 0) {
        f.defs[next].parameter = hypercycles.parameter;
        History().BeginStep(StepTypePointOnHypercycle, {hypercycles.first});
    } else if (horocycles.first >= 0) {
        f.defs[next].parameter = horocycles.parameter;
        History().BeginStep(StepTypePointOnHorocycle, {horocycles.first});
    } else {
        return -1;
    }
    const int before = f.LastPoint();
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    // A placement that left its point undefined made nothing the user could see or drag.
    const bool made = code <= 0 && f.LastPoint() == before + 1 && f.IsPointDefined(f.LastPoint());
    if (made && txn.Commit(TCommitPolicy::RedrawAtOnce)) return 0;
    return -1;
}

// --- the coordinates editor -------------------------------------------------------------------

int16_t TFigrDWin::EditPointCoordinates(int point) {
    TFigureModel& f = Figure();
    const int steps = History().Count();
    // The step that made the point: the first position of the history after which it
    // exists (the tables only grow along the history).
    int low = 0, high = steps;
    while (low < high) {
        const int mid = (low + high) / 2;
        ReplayHistoryUpTo(nullptr, 0, mid);
        if (f.LastPoint() >= point) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    ReplayHistory(nullptr, 0);
    if (low >= steps || History()[low].type != StepTypePointByCoordinates) return CodeNotEditable;
    TStep& step = History()[low];
    std::string x(step.FieldText(0)), y(step.FieldText(1));
    const std::string oldX = x, oldY = y;
    TGenDlg dialog(this, "XYEDIT", CoordinateEditSize, &x, &y);
    if (dialog.Execute() != IdOk) return 0;
    TVec3 value;
    std::string probe = x;
    int16_t code = Evaluate(probe, value);
    if (code == 0) {
        probe = y;
        code = Evaluate(probe, value);
    }
    if (code != 0) return code;
    if (x == oldX && y == oldY) return 0;
    // The step keeps its place in the history (undo and redo go on over the same
    // steps); the new texts and the figure made again from them are committed as a
    // change without a step.
    TStepTransaction txn = BeginSteps();
    const std::string third(step.FieldText(2));
    step.SetTexts(x, y, third);
    ReplayHistory(nullptr, 0);
    InvalidateBuffer(LayerBackground);
    txn.CommitChange(TCommitPolicy::Redraw);
    return 0;
}

// --- painting ---------------------------------------------------------------------------------

void TFigrDWin::DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec2 s, TVec2 q) {
    const TPenAttr black{0, 1, 0};
    if (IsHyperbolic() && IsOutsideDomain(q)) return;
    if (mode == MouseModeCircles) {
        TVec2 centre = s;
        if (IsHyperbolic() && !HypCircleToModel(s, q, centre)) return;
        const TPen old = dc.SelectPen(CreatePenRGB(Rgb(0, 0, 0), 1));
        DrawArcClipped(dc, centre, q, TwoPi, 1);
        dc.SelectPen(old);
        return;
    }
    const bool beyondQ = mode != MouseModeSegments;
    const bool beyondS = mode == MouseModeLines;
    if (!IsHyperbolic()) {
        DrawLineItem(dc, s, q, beyondS, beyondQ, black, nullptr);
        return;
    }
    TGeodesic g;
    if (HypGeodesic(s, q, g) != 0) return;
    TModelCurve curve;
    curve.kind = g.straight ? 1 : 0;
    curve.points[0] = g.end[0];
    curve.points[1] = g.end[1];
    curve.points[2] = g.centre;
    DrawLineItem(dc, s, q, beyondS, beyondQ, black, &curve);
}

} // namespace kv
