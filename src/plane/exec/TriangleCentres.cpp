// Special points and circles of a triangle: circumcentre, incentre, centroid,
// orthocentre, Fermat and Brocard points; circumscribed, inscribed and escribed
// circles; three mutually tangent circles about three centres and the Soddy circles
// tangent to three mutually tangent circles.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/FullCircle.h"
#include "engine/exec/SoddyCircles.h"
#include "engine/exec/TouchingCircles.h"
#include "engine/exec/TriangleText.h"
#include "engine/model/Lookups.h"
#include "kernel/LabelCode.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/StringIds.h"
#include "kernel/TriangleCentres.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// A typed centroid list holds at most one label per character of its text.
constexpr int CentroidListCapacity = StepTextFieldBytes;

// The centroid's names in the descriptions.

// --- small shared pieces ------------------------------------------------------------------

Real Distance(const TFigureModel& m, TVec2 p, TVec2 q) {
    return PlaneDistance(m.IsHyperbolic(), m.hypModel, p, q);
}

// Adds the points in order; when one cannot be added (labels run out) the rest of
// the slots are claimed and the answer is false.
bool AddPoints(TFigureModel& m, const TVec2* p, int n, int16_t group, int circlesAfter) {
    for (int i = 0; i < n; ++i) {
        if (m.AddPoint(p[i].x, p[i].y, group, -1) < 0) {
            m.ReserveObjects(n - i, 0, circlesAfter, 0, 0);
            return false;
        }
    }
    return true;
}

// Text 1 becomes the labels of the triangle in references 0..2, at every execution,
// so a renamed vertex shows in the next listing. 0, 2 (a vertex undefined) or 122
// (two vertices the same point).
int16_t StepTriangle(TExecContext& ctx, int16_t tri[3], TVec2 v[3], int16_t& group) {
    const int16_t code = GetStepTriangleLabels(ctx.model, ctx.step, tri, group);
    if (code) return code;
    for (int k = 0; k < 3; ++k)
        v[k] = ctx.model.points[tri[k]];
    return 0;
}

// Squared edge lengths q_i = |e_i|^2 of e0 = B - A, e1 = C - B, e2 = A - C and
// d_i = q_i - q_(i+1) + q_(i+2): d0 = 2 AB AC cos A, d1 at B, d2 at C.
void EdgeWeights(const TVec2 v[3], Real q[3], Real d[3]) {
    for (int i = 0; i < 3; ++i) {
        const TVec2 e = v[(i + 1) % 3] - v[i];
        q[i] = Vec2Dot(&e, &e);
    }
    for (int i = 0; i < 3; ++i)
        d[i] = q[i] - q[(i + 1) % 3] + q[(i + 2) % 3];
}

bool Collinear(const TVec2 v[3]) {
    return fabsl(2 * Vec2Cross(v[1] - v[0], v[2] - v[0])) < Eps;
}

// --- the special points ----------------------------------------------------------------

// One new point computed from the triangle: the common start, the computation, the
// point and its description "P = <name>(ABC)".
template <class Compute>
int16_t TrianglePoint(TExecContext& ctx, std::string* description, int16_t nameId, Compute compute) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group;
    TVec2 v[3], p;
    int16_t code = StepTriangle(ctx, tri, v, group);
    if (!code) code = compute(v, p);
    if (!code && !PointsAndCirclesFit(m, 1, 0)) code = CodeNoRoom;
    if (code) return ReserveAndFail(m, code, 1, 0, 0);
    if (!AddPoints(m, &p, 1, group, 0)) return CodeNoRoom;
    DescribeTrianglePoint(ctx, description, nameId);
    return 0;
}

int16_t Circumcentre(const TFigureModel& m, const TVec2 v[3], TVec2& p) {
    if (m.IsHyperbolic()) return HypCircumcenter(m.hypModel, v[0], v[1], v[2], p) ? 0 : CodeNotFound;
    return Vec2Circumcenter(v[0], v[1], v[2], &p) ? 0 : CodeCollinear;
}

int16_t StepIncentre(TExecContext& ctx, std::string* description) {
    const TFigureModel& m = ctx.model;
    return TrianglePoint(ctx, description, StringIncentre, [&](const TVec2 v[3], TVec2& p) -> int16_t {
        TVec2 out[4];
        if (m.IsHyperbolic()) {
            if (!HypIncenter(m.hypModel, v, out, false)) return CodeCoincident;
        } else {
            Real side[3];
            Vec2Incenter(v, out, side);
        }
        p = out[0];
        return 0;
    });
}

int16_t StepCircumcentre(TExecContext& ctx, std::string* description) {
    const TFigureModel& m = ctx.model;
    return TrianglePoint(ctx, description, StringCircumcentre,
                         [&](const TVec2 v[3], TVec2& p) { return Circumcentre(m, v, p); });
}

int16_t StepOrthocentre(TExecContext& ctx, std::string* description) {
    const TFigureModel& m = ctx.model;
    return TrianglePoint(ctx, description, WordOrthocentre, [&](const TVec2 v[3], TVec2& p) -> int16_t {
        if (m.IsHyperbolic()) {
            TVec2 t[3] = {v[0], v[1], v[2]};
            if (!HypOrthocenter(m.hypModel, t)) return CodeNotFound;
            p = t[0];
            return 0;
        }
        // Collinear points have no orthocentre: the weights below would sum to zero.
        if (Collinear(v)) return CodeCollinear;
        Real q[3], d[3];
        EdgeWeights(v, q, d);
        const Real p0 = d[0] * d[1], p1 = d[1] * d[2], p2 = d[2] * d[0];
        const Real total = p0 + p1 + p2;
        p = (1 / total) * (p1 * v[0] + p2 * v[1] + p0 * v[2]);
        return std::isfinite(p.x) && std::isfinite(p.y) ? int16_t{0} : CodeCollinear;
    });
}

int16_t StepFermatPoint(TExecContext& ctx, std::string* description) {
    return TrianglePoint(ctx, description, StringFermatPoint, [](const TVec2 v[3], TVec2& p) -> int16_t {
        Real q[3], d[3];
        EdgeWeights(v, q, d);
        // A vertex whose angle passes 120 degrees is the point itself.
        for (int i = 0; i < 3; ++i) {
            if (d[i] < 0 && q[(i + 2) % 3] * q[i] < d[i] * d[i]) {
                p = v[i];
                return 0;
            }
        }
        const TVec2 A = v[0], B = v[1], C = v[2];
        const Real turn = Vec2Cross(B - A, A - C) >= 0 ? Pi80 / 3 : -Pi80 / 3;
        // Apexes of the equilateral triangles erected outwards on AB and AC.
        TVec2 x = B - A, y = A - C;
        Vec2Rotate(&x, turn);
        Vec2Rotate(&y, -turn);
        const TVec2 X = A + x, Y = A - y;
        Real t, s;
        return Vec2IntersectLines(B, Y, C, X, t, s, p) ? CodeDisagree : int16_t{0};
    });
}

int16_t StepBrocardPoint(TExecContext& ctx, std::string* description) {
    return TrianglePoint(ctx, description, StringBrocardPoint, [](const TVec2 v[3], TVec2& p) -> int16_t {
        Real q[3], d[3];
        EdgeWeights(v, q, d);
        const Real w0 = q[0] * q[1], w1 = q[1] * q[2], w2 = q[2] * q[0];
        const Real sum = w0 + w1 + w2;
        // Three points at one place: that place.
        p = sum > 0 ? (1 / sum) * (w0 * v[0] + w1 * v[1] + w2 * v[2]) : v[0];
        return 0;
    });
}

int16_t StepCentroid(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t variant = ctx.Ref(0);
    int16_t list[CentroidListCapacity + 1];
    const int16_t last = m.ParseLabelList(ctx.step.FieldText(1), list, CentroidListCapacity);
    int16_t points[CentroidListCapacity];
    TVec2 v[CentroidListCapacity + 1];
    int n = 0;
    int16_t code = 0;
    for (int i = 0; i <= last && i < CentroidListCapacity; ++i) {
        if (!m.IsPointIndex(list[i])) continue; // the marks between tokens
        if (!m.defined[list[i]]) code = CodeNotFound;
        points[n] = list[i];
        v[n++] = m.points[list[i]];
    }
    if (!code && (n < 3 || (variant != 0 && variant != 2) || (m.IsHyperbolic() && (n != 3 || variant != 0))))
        code = CodeNothingToDo;
    if (!code && !PointsAndCirclesFit(m, 1, 0)) code = CodeNoRoom;
    if (code) return ReserveAndFail(m, code, 1, 0, 0);
    TVec2 p;
    if (m.IsHyperbolic())
        HypCentroid(m.hypModel, v[0], v[1], v[2], p);
    else if (variant == 2)
        p = Vec2PolygonCentroid(v, static_cast<int16_t>(n));
    else
        p = Vec2Centroid(v, static_cast<int16_t>(n));
    if (!AddPoints(m, &p, 1, GroupRule(m, points, n), 0)) return CodeNoRoom;
    DescribeTrianglePoint(ctx, description, static_cast<int16_t>(StringCentroidOfPoint + variant), 2);
    return 0;
}

// --- circles of the triangle ----------------------------------------------------------------

int16_t StepCircumcircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group;
    TVec2 v[3], p;
    int16_t code = StepTriangle(ctx, tri, v, group);
    if (!code) code = Circumcentre(m, v, p);
    if (!code && !PointsAndCirclesFit(m, 1, 1)) code = CodeNoRoom;
    if (code) return ReserveAndFail(m, code, 1, 0, 1);
    if (!AddPoints(m, &p, 1, group, 1)) return CodeNoRoom;
    AddPlaneFullCircle(ctx, 4, m.LastPoint(), tri[0], tri[1], tri[2]);
    DescribeTrianglePoint(ctx, description, StringCircumcentre, 1, 4);
    return 0;
}

// The plane's side of the touching circles: touch points on AB, BC, CA in the side
// lines of references 3..5, a missing side line reported before all else, the room
// checked once the centre is known, the circle's style noted in its text.
constexpr TTouchingGeometry<TVec2> PlaneTouching{
    StepTriangle,
    [](TExecContext& ctx, const TVec2* p, int n, int16_t group, int circlesAfter) {
        return AddPoints(ctx.model, p, n, group, circlesAfter);
    },
    AddPlaneFullCircle,
    true,
    false,
    CodeNoRoom,
    {3, 4, 5},
    6};

int16_t StepIncircle(TExecContext& ctx, std::string* description) {
    const TFigureModel& m = ctx.model;
    return RunTouchingCircle(
        PlaneTouching, ctx, description, StringIncentre,
        [&](const TVec2* v, TVec2* out) -> int16_t {
            if (m.IsHyperbolic()) return HypIncenter(m.hypModel, v, out, true) ? int16_t{0} : CodeCoincident;
            Real side[3];
            Vec2Incenter(v, out, side);
            return 0;
        },
        [](const int16_t*) {});
}

// In every window by the Euclidean formula on the model coordinates.
int16_t StepExcircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int curved = 0;
    const int16_t code = RunTouchingCircle(
        PlaneTouching, ctx, description, WordExcentre,
        [&](const TVec2* v, TVec2* out) -> int16_t {
            curved = Vec2Excenter(v, out);
            return 0;
        },
        [&](const int16_t* tri) {
            // The circle touches line AB beyond B and line CA beyond C: both lines grow there.
            for (int k : {3, 5}) {
                TSegmentRec& line = m.segments[ctx.SegmentRef(k)];
                const int16_t far = k == 3 ? tri[1] : tri[2];
                const int a = line.IndexOf(tri[0]);
                if (a >= 0 && a < line.IndexOf(far))
                    line.extendedLast = 1;
                else
                    line.extendedFirst = 1;
            }
        });
    // An excentre at infinity leaves a straight circle record, drawn as a segment.
    if (!code) m.circles[m.LastCircle()].curved = static_cast<uint8_t>(curved);
    return code;
}

// --- tangent circles and Soddy circles --------------------------------------------------------

// The three circles about the centres of references 0..2: centres c, touch points t
// (t[i] where circles i and i + 1 touch) and the distances d (d[j] between the two
// centres other than c[j]), all in model coordinates. 0 or a code.
int16_t GetSoddyTriangle(TExecContext& ctx, TVec2 c[3], TVec2 t[3], Real d[3]) {
    TFigureModel& m = ctx.model;
    int16_t centre[3];
    if (ctx.DefinedPointRefs(0, 3, centre)) return CodeNotFound;
    for (int i = 0; i < 3; ++i)
        c[i] = m.points[centre[i]];
    for (int j = 0; j < 3; ++j)
        d[j] = Distance(m, c[(j + 1) % 3], c[(j + 2) % 3]);
    if (ctx.step.variant) {
        Real r[3];
        for (int i = 0; i < 3; ++i) {
            const int16_t k = ctx.CircleRef(7 + i);
            if (k < 0 || !m.circles[k].shown) return CodeNotFound;
            r[i] = m.circleSizes[k].radius;
        }
        if (const int16_t code = SignTouchingRadii(r, d, SoddyTolerance)) return code;
        for (int i = 0; i < 3; ++i) {
            const int next = (i + 1) % 3;
            const Real dist = d[(i + 2) % 3];
            if (dist < Eps) {
                t[i] = c[i];
                continue;
            }
            Real f = fabsl(r[i]) / dist;
            if (r[next] < 0) f = -f;
            if (m.IsHyperbolic())
                HypPointOnSegment(m.hypModel, c[i], c[next], f, t[i]);
            else
                t[i] = c[i] + f * (c[next] - c[i]);
        }
    } else {
        TVec2 out[4];
        if (m.IsHyperbolic()) {
            HypIncenter(m.hypModel, c, out, true);
        } else {
            Real side[3];
            Vec2Incenter(c, out, side);
        }
        for (int i = 0; i < 3; ++i)
            t[i] = out[1 + i];
    }
    if (m.IsHyperbolic()) {
        // The kernel works on the circles as the model draws them.
        for (int i = 0; i < 3; ++i) {
            TVec2 model;
            HypCircleToModel(m.hypModel, c[i], t[i], model);
            c[i] = model;
        }
        for (int j = 0; j < 3; ++j) {
            const TVec2 p = c[(j + 1) % 3], q = c[(j + 2) % 3];
            d[j] = Vec2Distance(&p, &q);
        }
    }
    return 0;
}

TVec3 Lift(TVec2 v) {
    return TVec3(v.x, v.y, 0);
}

TVec2 Flat(const TVec3& v) {
    return TVec2(v.x, v.y);
}

constexpr TTangentCirclesGeometry<TVec2> PlaneTangentCircles{
    &PlaneTouching,
    [](const TFigureModel& m, const int16_t p[3], TVec2 out[4]) -> int16_t {
        TVec2 v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = m.points[p[i]];
        if (m.IsHyperbolic()) {
            HypIncenter(m.hypModel, v, out, true);
        } else {
            Real side[3];
            Vec2Incenter(v, out, side);
        }
        return 0;
    },
    // A first execution claims the Soddy part's largest count.
    {.circles = 2, .points = 8},
    4,
    true};

int16_t StepTangentCircles(TExecContext& ctx, std::string* description) {
    return RunTangentCircles(PlaneTangentCircles, ctx, description);
}

constexpr TExecutorRow Rows[] = {
    {107, ExecLevelFigrC2Win, &StepIncentre},     {108, ExecLevelFigrC2Win, &StepCentroid},
    {124, ExecLevelFigrC2Win, &StepCircumcentre}, {125, ExecLevelFigrC2Win, &StepFermatPoint},
    {126, ExecLevelFigrC2Win, &StepBrocardPoint}, {127, ExecLevelFigrC2Win, &kv::StepSoddyCircles},
    {128, ExecLevelFigrC2Win, &StepOrthocentre},  {131, ExecLevelFigrC2Win, &StepCircumcircle},
    {132, ExecLevelFigrC2Win, &StepIncircle},     {133, ExecLevelFigrC2Win, &StepTangentCircles},
    {134, ExecLevelFigrC2Win, &StepExcircle},
};

} // namespace

int16_t GatherPlaneSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    TVec2 c[3], t[3];
    Real d[3];
    if (const int16_t code = GetSoddyTriangle(ctx, c, t, d)) return code;
    for (int i = 0; i < 3; ++i) {
        work.centres[i] = Lift(c[i]);
        work.touch[i] = Lift(t[i]);
        work.distances[i] = d[i];
    }
    return 0;
}

int16_t SolvePlaneSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    const TFigureModel& m = ctx.model;
    const TVec2 centres[2] = {Flat(work.centres[0]), Flat(work.centres[1])};
    const TVec2 touches[2] = {Flat(work.touch[0]), Flat(work.touch[1])};
    TVec2 sol[2][4];
    if (!Vec2SoddyCircles(centres, touches, work.distances, sol[0], sol[1])) return CodeCollinear;
    for (int k = 0; k < 2; ++k) {
        // In the hyperbolic plane the circle's own centre is the hyperbolic
        // circumcentre of its touch points; a model circle without one is no circle.
        TSoddyCircle& out = work.solutions[k];
        out.valid =
            !m.IsHyperbolic() || HypCircumcenter(m.hypModel, sol[k][1], sol[k][2], sol[k][3], sol[k][0]);
        for (int i = 0; i < 4; ++i)
            out.p[i] = Lift(sol[k][i]);
    }
    return 0;
}

int16_t FindPlaneSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution) {
    return FindCircleByCentreRadius(model, Flat(solution.p[0]), Flat(solution.p[1]));
}

bool IsPlaneSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution) {
    if (!model.IsCircleIndex(n)) return false;
    const TCircleRec& e = model.circles[n];
    if (!model.IsPointIndex(e.centre) || !model.IsPointIndex(e.points[0])) return false;
    const TVec2 centre = Flat(solution.p[0]), ec = model.points[e.centre];
    return Distance(model, centre, ec) < SoddyTolerance &&
           fabsl(Distance(model, centre, Flat(solution.p[1])) -
                 Distance(model, ec, model.points[e.points[0]])) < SoddyTolerance;
}

int16_t AddPlaneFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                           int16_t p3) {
    TFigureModel& m = ctx.model;
    m.SetCurrentStyle(ctx.step, styleRef);
    const int16_t i = AddCircleThrough(m, centre, p1, p2, p3);
    if (i < 0) return i;
    m.circleSizes[i].radius = Distance(m, m.points[centre], m.points[p1]);
    return i;
}

std::span<const TExecutorRow> TriangleCentreRows() {
    return Rows;
}

} // namespace kv
