// Meeting points of the hyperbolic window's curves with hypercycles and horocycles.
// Every hyperbolic line, circle, hypercycle and horocycle is a Euclidean circle or a
// straight piece in either model, so the meeting points are those of the model
// curves, kept where they lie inside the model and on the drawn part of each curve.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// Points closer to the rim (or the real axis) than this lie outside the model.
constexpr Real DomainMargin = 1e-16L;

enum class TCurveKind { Line, Circle, Hypercycle, Horocycle };

// A curve as the model draws it: a straight carrier through a and b, or the circle
// about centre through a.
struct TModelShape {
    bool straight = false;
    TVec2 a, b, centre;
    int16_t defining[3] = {-1, -1, -1};
    int definingCount = 0;
};

bool OutsideModel(const TFigureModel& m, TVec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    if (m.hypModel == THypModel::HalfPlane) return p.y < DomainMargin;
    return sqrtl(p.x * p.x + p.y * p.y) + DomainMargin > 1;
}

// The ends of a shown line record whose first and last points are defined.
bool LineEnds(const TFigureModel& m, int n, int16_t& first, int16_t& last) {
    if (!m.IsSegmentIndex(n) || !m.segments[n].shown || m.segments[n].count < 2) return false;
    first = m.segments[n].points[0];
    last = m.segments[n].LastPoint();
    return m.IsPointDefined(first) && m.IsPointDefined(last) && first != last;
}

bool LineShape(const TFigureModel& m, int n, TModelShape& s) {
    int16_t first = -1, last = -1;
    if (!LineEnds(m, n, first, last)) return false;
    TGeodesic g;
    if (HypGeodesic(m.hypModel, m.points[first], m.points[last], g) != 0) return false;
    s.straight = g.straight;
    s.a = m.points[first];
    s.b = m.points[last];
    s.centre = g.centre;
    s.defining[0] = first;
    s.defining[1] = last;
    s.definingCount = 2;
    return true;
}

bool CircleShape(const TFigureModel& m, int n, TModelShape& s) {
    if (!m.IsCircleIndex(n) || !m.circles[n].shown || m.circles[n].count < 1) return false;
    const int16_t centre = m.circles[n].centre, through = m.circles[n].points[0];
    if (!m.IsPointDefined(centre) || !m.IsPointDefined(through)) return false;
    if (HypCircleToModel(m.hypModel, m.points[centre], m.points[through], s.centre) == 0) return false;
    s.straight = false;
    s.a = m.points[through];
    s.defining[0] = centre;
    s.defining[1] = through;
    s.definingCount = 2;
    return true;
}

// The circle through the base line's ideal ends and the hypercycle's own point; only
// its arc inside the model is the hypercycle. About a vertical half-plane line the
// hypercycle is the ray from the foot through its point.
bool HypercycleShape(const TFigureModel& m, int n, TModelShape& s) {
    if (!m.IsHypercycleIndex(n) || n >= m.hypercycleCurves.size() || !m.hypercycles[n].shown) return false;
    const TModelCurve& curve = m.hypercycleCurves[n];
    const int16_t own = curve.refs[1];
    int16_t first = -1, last = -1;
    if (!LineEnds(m, curve.refs[0], first, last) || !m.IsPointDefined(own)) return false;
    TGeodesic g;
    if (HypGeodesic(m.hypModel, m.points[first], m.points[last], g) != 0) return false;
    const TVec2 p = m.points[own];
    s.defining[0] = first;
    s.defining[1] = last;
    s.defining[2] = own;
    s.definingCount = 3;
    if (m.hypModel == THypModel::HalfPlane && g.straight) {
        s.straight = true;
        s.a = g.centre; // the foot on the real axis
        s.b = p;
        return true;
    }
    s.straight = !Vec2Circumcenter(g.end[0], g.end[1], p, &s.centre);
    s.a = g.end[0];
    s.b = g.end[1];
    if (!s.straight) s.a = p;
    return true;
}

// The horocycle's model circle: about the curve's centre through its ideal point;
// a horocycle about the half-plane's point at infinity is the level line through
// its own point.
bool HorocycleShape(const TFigureModel& m, int n, TModelShape& s) {
    if (!m.IsHorocycleIndex(n) || n >= m.horocycleCurves.size() || !m.horocycles[n].shown) return false;
    const TModelCurve& curve = m.horocycleCurves[n];
    s.definingCount = 0;
    for (const int16_t r : curve.refs) {
        if (!m.IsPointDefined(r)) return false;
        s.defining[s.definingCount++] = r;
    }
    const TVec2 own = m.points[curve.refs[2]];
    if (curve.kind != 0 || !std::isfinite(curve.points[2].x) || !std::isfinite(curve.points[2].y)) {
        s.straight = true;
        s.a = own;
        s.b = own + TVec2(1, 0);
        return true;
    }
    s.straight = false;
    s.centre = curve.points[2];
    s.a = curve.points[0];
    return true;
}

bool ShapeOf(const TFigureModel& m, TCurveKind kind, int n, TModelShape& s) {
    switch (kind) {
    case TCurveKind::Line:
        return LineShape(m, n, s);
    case TCurveKind::Circle:
        return CircleShape(m, n, s);
    case TCurveKind::Hypercycle:
        return HypercycleShape(m, n, s);
    case TCurveKind::Horocycle:
        return HorocycleShape(m, n, s);
    }
    return false;
}

// The meeting points of the two model curves: how many (0..2) into out.
int MeetShapes(const TModelShape& u, const TModelShape& v, TVec2 out[2]) {
    if (u.straight && v.straight) {
        Real t = 0, s = 0;
        return Vec2IntersectLines(u.a, u.b, v.a, v.b, t, s, out[0]) == 0 ? 1 : 0;
    }
    if (u.straight != v.straight) {
        const TModelShape& line = u.straight ? u : v;
        const TModelShape& circle = u.straight ? v : u;
        const int16_t pos = Vec2IntersectLineCircle(line.a, line.b, circle.centre,
                                                    Vec2Distance(&circle.centre, &circle.a), out);
        if (pos == PosNone) return 0;
        return pos == 1 || pos == 2 || pos == 33 ? 1 : 2;
    }
    const int16_t r = Vec2IntersectCircles(u.centre, u.a, v.centre, v.a, out);
    if (r == CirclesNone) return 0;
    return r == CirclesTangent ? 1 : 2;
}

// Whether x lies on the drawn part of the curve (already on its carrier).
bool OnDrawnPart(const TFigureModel& m, bool autoExtend, TCurveKind kind, int n, TVec2 x) {
    switch (kind) {
    case TCurveKind::Line:
        return PointWithinLine(m, autoExtend, n, x);
    case TCurveKind::Circle:
        return PointWithinArc(m, n, x);
    default:
        return true; // their arcs inside the model are the whole curves
    }
}

bool Register(TFigureModel& m, TCurveKind kind, int n, int16_t point) {
    switch (kind) {
    case TCurveKind::Line:
        return InsertPointInLine(m, point, n) != 0;
    case TCurveKind::Circle:
        return AddPointToCircle(m, point, n) != 0;
    case TCurveKind::Hypercycle:
        return AddPointToHypercycle(m, point, n) != 0;
    case TCurveKind::Horocycle:
        return AddPointToHorocycle(m, point, n) != 0;
    }
    return false;
}

int WordOf(TCurveKind kind) {
    switch (kind) {
    case TCurveKind::Line:
        return StringLine;
    case TCurveKind::Circle:
        return StringCircleWord;
    case TCurveKind::Hypercycle:
        return StringHypercycleWord;
    case TCurveKind::Horocycle:
        return StringHorocycleWord;
    }
    return 0;
}

void NameOf(const TFigureModel& m, TCurveKind kind, int n, std::string& out) {
    switch (kind) {
    case TCurveKind::Line:
        m.SegmentName(n, out);
        break;
    case TCurveKind::Circle:
        m.CircleName(n, out);
        break;
    case TCurveKind::Hypercycle:
        m.HypercycleName(n, out);
        break;
    case TCurveKind::Horocycle:
        m.HorocycleName(n, out);
        break;
    }
}

// The two curves' names travel in texts 2 and 3 while the description is written,
// and are emptied again afterwards.
void Describe(TExecContext& ctx, std::string* out, const int16_t (&made)[2], TCurveKind k0, int n0,
              TCurveKind k1, int n1) {
    if (!out) return;
    char* fields[2] = {ctx.step.textArea + StepTextFieldBytes, ctx.step.textArea + 2 * StepTextFieldBytes};
    std::string name;
    for (int i = 0; i < 2; ++i) {
        name.clear();
        NameOf(ctx.model, i == 0 ? k0 : k1, i == 0 ? n0 : n1, name);
        std::memset(fields[i], 0, StepTextFieldBytes);
        std::memcpy(fields[i], name.data(),
                    std::min(name.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
    }
    int16_t t[24];
    size_t n = 0;
    for (const int16_t p : made)
        if (p >= 0) t[n++] = 6, t[n++] = p;
    const int16_t tail[] = {' ',
                            '=',
                            ' ',
                            DescString,
                            static_cast<int16_t>(WordOf(k0)),
                            ' ',
                            DescText2,
                            ' ',
                            DescString,
                            StringIntersectCurves,
                            ' ',
                            DescString,
                            static_cast<int16_t>(WordOf(k1)),
                            ' ',
                            DescText3,
                            DescEnd};
    for (const int16_t v : tail)
        t[n++] = v;
    DescribeStep(ctx, out, {t, n});
    for (char* f : fields)
        std::memset(f, 0, StepTextFieldBytes);
}

// The shared executor. A line or a circle as the first curve lets any point already
// standing at a meeting point suppress it once the command found a shared point;
// otherwise only that shared point (ref 2) does.
int16_t IntersectCurves(TExecContext& ctx, std::string* description, TCurveKind k0, TCurveKind k1) {
    TFigureModel& m = ctx.model;
    const bool autoExtend = ctx.Placements().AutoExtend();
    const int16_t n0 = ctx.Ref(0), n1 = ctx.Ref(1);
    TModelShape s0, s1;
    TVec2 meet[2];
    int found = 0;
    if (m.IsHyperbolic() && ShapeOf(m, k0, n0, s0) && ShapeOf(m, k1, n1, s1))
        found = MeetShapes(s0, s1, meet);
    bool keep[2] = {false, false};
    for (int k = 0; k < found; ++k)
        keep[k] = !OutsideModel(m, meet[k]) && OnDrawnPart(m, autoExtend, k0, n0, meet[k]) &&
                  OnDrawnPart(m, autoExtend, k1, n1, meet[k]);
    if (!keep[0] && !keep[1]) {
        m.ReserveObjects(2, 0, 0, 0, 0);
        return CodeNotFound;
    }
    const Real tolerance = static_cast<Real>(0.001) * ctx.Geometry().ViewBox().unitsPerPixel;
    const int16_t shared = ctx.Ref(2);
    const bool anyPointSuppresses = k0 == TCurveKind::Line || k0 == TCurveKind::Circle;
    // Both looked up before either point is added.
    int16_t near[2] = {-1, -1};
    for (int k = 0; k < found; ++k)
        near[k] = m.PointNear(meet[k].x, meet[k].y, tolerance);
    int16_t defining[6];
    int nd = 0;
    for (const TModelShape* s : {&s0, &s1})
        for (int i = 0; i < s->definingCount; ++i)
            defining[nd++] = s->defining[i];
    const int16_t group = GroupRule(m, defining, nd);
    int16_t code = 0;
    int16_t made[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const bool suppressed = near[k] >= 0 && (anyPointSuppresses ? shared >= 0 : near[k] == shared);
        const bool wanted = keep[k] && !suppressed;
        if (!wanted || m.AddPoint(meet[k].x, meet[k].y, group, -1) < 0) {
            if (wanted) code = CodeNoRoom;
            m.ReserveObjects(1, 0, 0, 0, 0);
            continue;
        }
        made[k] = m.LastPoint();
        const bool first = Register(m, k0, n0, made[k]);
        const bool second = Register(m, k1, n1, made[k]);
        if (!first || !second) code = code ? code : CodePositiveValue;
    }
    if (made[0] < 0 && made[1] < 0 && code == 0) code = CodeNotFound;
    Describe(ctx, description, made, k0, n0, k1, n1);
    return code;
}

int16_t StepIntersectLineHypercycle(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Line, TCurveKind::Hypercycle);
}
int16_t StepIntersectCircleHypercycle(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Circle, TCurveKind::Hypercycle);
}
int16_t StepIntersectHypercycles(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Hypercycle, TCurveKind::Hypercycle);
}
int16_t StepIntersectHorocycles(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Horocycle, TCurveKind::Horocycle);
}
int16_t StepIntersectLineHorocycle(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Line, TCurveKind::Horocycle);
}
int16_t StepIntersectCircleHorocycle(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Circle, TCurveKind::Horocycle);
}
int16_t StepIntersectHorocycleHypercycle(TExecContext& ctx, std::string* d) {
    return IntersectCurves(ctx, d, TCurveKind::Horocycle, TCurveKind::Hypercycle);
}

} // namespace

std::span<const TExecutorRow> HypCurveIntersectionRows() {
    static const TExecutorRow rows[] = {
        {171, ExecLevelFigrC2Win, &StepIntersectLineHypercycle},
        {172, ExecLevelFigrC2Win, &StepIntersectCircleHypercycle},
        {173, ExecLevelFigrC2Win, &StepIntersectHypercycles},
        {174, ExecLevelFigrC2Win, &StepIntersectHorocycles},
        {175, ExecLevelFigrC2Win, &StepIntersectLineHorocycle},
        {176, ExecLevelFigrC2Win, &StepIntersectCircleHorocycle},
        {177, ExecLevelFigrC2Win, &StepIntersectHorocycleHypercycle},
    };
    return rows;
}

} // namespace kv
