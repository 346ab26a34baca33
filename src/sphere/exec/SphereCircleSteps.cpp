// The sphere's circles and crossings: the circle by centre and angular radius, the
// arcs to a point and of a given angle, the crossings of two great circles, of a
// great circle and a circle and of two circles, and the incentre of a triangle.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/TriangleText.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/Sphere.h"
#include "kernel/SphereConstruct.h"
#include "kernel/SphereMeasure.h"
#include "kernel/StringIds.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/model/SphereArcs.h"

namespace kv {

namespace {

// Both flags are needed: a segment extended at one end only is still tested as an arc.
bool WholeGreatCircle(const TSegmentRec& s) {
    return s.extendedFirst && s.extendedLast;
}

// Whether x is the point the two objects already share (reference 6).
bool IsSharedPoint(const TExecContext& ctx, TVec3 x) {
    // A negative reference means the objects share no known point, and then no crossing is held
    // back.
    const int16_t shared = ctx.PointRef(6);
    return shared >= 0 && Vec3TaxicabDistance(ctx.model.points3[shared], x) < SphSharedPointTolerance;
}

// Whether x lies on the drawn part of circle n.
bool OnCircleArc(const TFigureModel& m, int16_t n, TVec3 x) {
    const TCircleRec& c = m.circles[n];
    // The arc is measured from the circle's first listed point, so without a valid one there is
    // nothing to test against and the crossing is refused.
    if (c.count < 1 || !m.IsPointIndex(c.points[0])) return false;
    Real t = 0;
    return PointOnCircleArc(m.circleFrames[n], m.points3[c.points[0]], c.arcAngle, x, t);
}

bool OnLineArc(const TFigureModel& m, int16_t n, TVec3 x) {
    Real t = 0;
    return ArcParameter(m.segmentGreatCircles[n], WholeGreatCircle(m.segments[n]), x, t);
}

// The crossings that qualify become points registered on both objects; the others
// claim their slot. `made` gets the new points (-1 for a claimed slot).
template <class Accept, class Register>
void MakeCrossings(TExecContext& ctx, const TVec3 (&x)[2], int16_t group, int16_t (&made)[2], Accept accept,
                   Register registerOn) {
    // The loop runs in the order of x, and each pass uses up exactly one point slot, made or
    // claimed. With only x[1] accepted, the first slot is claimed and the point still lands in the
    // second, so later steps find their objects at the same indices. An add that fails is treated
    // like a rejected crossing.
    for (int k = 0; k < 2; ++k) {
        made[k] = -1;
        if (accept(x[k]) && !IsSharedPoint(ctx, x[k])) made[k] = AddSpherePoint(ctx, x[k], group);
        if (made[k] < 0) {
            ctx.model.ReserveObjects(1, 0, 0, 0, 0);
            continue;
        }
        // Reached only for a point that exists, so the callbacks may use the index without
        // checking it.
        registerOn(made[k]);
    }
}

// "P,Q = AB interceptar CD": the labels of the points made, then the template.
void DescribeCrossing(const TExecContext& ctx, std::string* out, const int16_t (&made)[2],
                      std::span<const int16_t> tail) {
    if (!out) return;
    int16_t t[48];
    size_t n = 0;
    for (const int16_t p : made) {
        // Claimed slots have no label to show. The separator goes in only once a label has been
        // written, so a single crossing gets none, whichever slot it took.
        if (p < 0) continue;
        if (n > 0) t[n++] = 44;
        t[n++] = 6;
        t[n++] = p;
    }
    // Two labels and their separator take 5 entries and CrossingTail 12, 17 of the 48. A tail too
    // long for the array would be cut, losing its closing DescEnd.
    for (const int16_t v : tail)
        if (n < std::size(t)) t[n++] = v;
    DescribeStep(ctx, out, {t, n});
}

// References 0 to 3 are the defining points of the two objects, in the order the crossing steps
// read them, so one tail serves lines and circles alike.
constexpr int16_t CrossingTail[] = {' ',      '=',      ' ',        DescRef0,
                                    DescRef1, ' ',      DescString, StringIntersectWord,
                                    ' ',      DescRef2, DescRef3,   DescEnd};

// --- 92: circle by centre and angular radius --------------------------------------------

int16_t StepSphCircleCentreRadius(TExecContext& ctx, std::string* description) {
    // Builds the circle from a computed point at arc r from the centre. Later checks overwrite
    // earlier codes, so a full table is reported before a bad radius, and a bad radius before a
    // missing centre. Nothing is indexed with c until the code has been tested.
    TFigureModel& m = ctx.model;
    const int16_t c = ctx.DefinedPointRef(0);
    int16_t code = c < 0 ? CodeNotFound : int16_t{0};
    Real r = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 0, r))
        code = fault;
    else if (!(r >= SphExecEps))
        code = CodePositiveValue;
    else if (r + SphExecEps > PiDouble) // the formulas' PI is the double value
        code = CodeTooLarge;
    if (const int16_t room = SphereRoomCode(m, 1, 0, 1)) code = room;
    if (code) return SphereReserveAndFail(m, code, 1, 0, 1);
    const TVec3 C = m.points3[c];
    // v is a unit tangent at C, level with the xy plane, and w completes the right-handed pair. At
    // either pole v would be the zero vector, so the x axis stands in for it.
    TVec3 v{-C.y, C.x, 0};
    if (!Vec3Normalize(v)) v = TVec3{1, 0, 0};
    const TVec3 w = Vec3Cross(C, v);
    // The position code keeps the new point where the step was first made.
    const Real theta = 2 * Pi80 * static_cast<Real>(0.0001) * ctx.Ref(1);
    const TVec3 d = cosl(theta) * v + sinl(theta) * w;
    // C and d are perpendicular unit vectors, so the sum is a unit vector at arc r from C. With r
    // a quarter turn (Pi80 / 2) it is d itself.
    const int16_t p = AddSpherePoint(ctx, cosl(r) * C + sinl(r) * d, -1);
    if (p < 0) return SphereReserveAndFail(m, CodeNoRoom, 1, 0, 1);
    // The style must be set before the circle is added, since AddSphereCircle takes the current
    // one.
    m.SetCurrentStyle(ctx.step, 3);
    AddSphereCircle(m, c, p, 360);
    const int16_t t[] = {DescString, StringCircle, ' ',    DescString, StringThroughWord,
                         ' ',        DescNewest,   ' ',    DescString, StringCentre,
                         ' ',        DescRef0,     ' ',    DescString, StringRadiusWord,
                         ' ',        DescText1,    DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 93: arc from B about A to the circle's point nearest C -------------------------------

int16_t StepSphArcToPoint(TExecContext& ctx, std::string* description) {
    // Makes one circle record and no point: the arc starts at B, turns about A and ends at the
    // given point C. Missing points are reported before a lack of room.
    TFigureModel& m = ctx.model;
    int16_t pts[3];
    int16_t code = ctx.DefinedPointRefs(0, 3, pts) != 0 ? CodeNotFound : int16_t{0};
    if (!code) code = SphereRoomCode(m, 0, 0, 1);
    Real alpha = 0;
    if (!code) {
        const TVec3 A = m.points3[pts[0]], B = m.points3[pts[1]], C = m.points3[pts[2]];
        alpha = SphAngle(B, A, C, false) * 180 / Pi80;
        // The variant flag turns a negative angle into its positive complement: -90 becomes 270,
        // the other way round the same circle. Without the flag the sign is kept.
        if (ctx.step.variant && alpha < 0) alpha += 360;
        // C must already lie on the circle through B. It is not moved there: if its distance from
        // A differs from B's by more than the tolerance, the step fails.
        if (fabsl(SphDistance(A, B) - SphDistance(A, C)) > SphSharedPointTolerance) code = CodeInconsistent;
    }
    if (code) return SphereReserveAndFail(m, code, 0, 0, 1);
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t i = AddSphereCircle(m, pts[0], pts[1], alpha);
    // B was listed when the circle was made; adding C records the arc's other end on it as well.
    m.circles[i].AddPoint(pts[2]);
    const int16_t t[] = {DescRef1, DescRef2, ' ',        '=',          ' ', DescString, StringArcWord,
                         ';',      ' ',      DescString, StringCentre, ' ', DescRef0,   DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 94: arc of a typed angle about A from B ----------------------------------------------

int16_t StepSphArcByAngle(TExecContext& ctx, std::string* description) {
    // Turns B about the axis A by the typed angle and makes the arc between B and the new point.
    // The checks run through even after a failure and the last one to fail sets the code, so
    // missing points win over a bad formula or a lack of room.
    TFigureModel& m = ctx.model;
    int16_t code = SphereRoomCode(m, 1, 0, 1);
    Real degrees = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 0, degrees)) code = fault;
    int16_t pts[2];
    if (ctx.DefinedPointRefs(0, 2, pts) != 0) {
        code = CodeNotFound;
    } else {
        const TVec3 A = m.points3[pts[0]], B = m.points3[pts[1]];
        const Real dot = Vec3Dot(A, B);
        // The slack is added before the magnitude is taken, so this catches equal points, where
        // dot is 1. Opposite points, where dot is -1, are left to the check below.
        if (fabsl(dot + SphExecEps) > 1) code = CodeCoincident;
        // Opposite points span no circle: its radius would be zero and the new
        // point B itself.
        const TVec3 radius = B - dot * A;
        if (dot < 0 && sqrtl(Vec3Dot(radius, radius)) < SphExecEps) code = CodeInconsistent;
    }
    if (code) return SphereReserveAndFail(m, code, 1, 0, 1);
    const TVec3 A = m.points3[pts[0]], B = m.points3[pts[1]];
    // Splits B into its part along A, the centre of the circle's plane section, and the rest, its
    // radius vector. perp has the radius's length because A is a unit vector at right angles to
    // it. For A = (0,0,1), B = (1,0,0) and 90 degrees, centre is zero, perp is (0,1,0), and so is
    // the new point.
    const TVec3 centre = Vec3Dot(A, B) * A;
    const TVec3 radius = B - centre;
    const TVec3 perp = Vec3Cross(A, radius);
    const Real a = degrees * Pi80 / 180;
    const int16_t p = AddSpherePoint(ctx, centre + cosl(a) * radius + sinl(a) * perp, GroupRule(m, pts, 2));
    if (p < 0) return SphereReserveAndFail(m, CodeNoRoom, 1, 0, 1);
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t i = AddSphereCircle(m, pts[0], pts[1], degrees);
    m.circles[i].AddPoint(p);
    // With a point in reference 2 the text leaves the angle out; otherwise it quotes the typed
    // formula in brackets.
    if (ctx.Ref(2) >= 0) {
        const int16_t t[] = {DescRef1, DescNewest, ' ',        '=',          ' ', DescString, StringArcWord,
                             ';',      ' ',        DescString, StringCentre, ' ', DescRef0,   DescEnd};
        DescribeStep(ctx, description, t);
    } else {
        const int16_t t[] = {DescRef1,      DescNewest,   ' ',       '=',      ' ',    DescString,
                             StringArcWord, '(',          DescText1, ')',      ';',    ' ',
                             DescString,    StringCentre, ' ',       DescRef0, DescEnd};
        DescribeStep(ctx, description, t);
    }
    return 0;
}

// --- 103: crossings of two great circles -------------------------------------------------

int16_t StepSphIntersectLines(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[4];
    const int16_t line1 = ctx.Ref(4), line2 = ctx.Ref(5);
    if (!SphereLineShown(m, line1) || !SphereLineShown(m, line2) || ctx.DefinedPointRefs(0, 4, pts) != 0)
        return SphereReserveAndFail(m, CodeNoSuchSegment, 2, 0, 0);
    // The cross product of the poles lies in both planes, so it and its opposite are the two
    // places where the great circles meet. Poles (0,0,1) and (1,0,0) give (0,1,0) and (0,-1,0).
    // Its length is tested before it is normalized, as parallel poles mean one and the same great
    // circle.
    TVec3 n = Vec3Cross(m.segmentGreatCircles[line1].pole, m.segmentGreatCircles[line2].pole);
    if (sqrtl(Vec3Dot(n, n)) < SphExecEps || !Vec3Normalize(n))
        return SphereReserveAndFail(m, CodeCoplanar, 2, 0, 0);
    if (const int16_t room = SphereRoomCode(m, 2, 0, 0)) return SphereReserveAndFail(m, room, 2, 0, 0);
    const TVec3 x[2] = {n, -n};
    int16_t made[2];
    MakeCrossings(
        ctx, x, GroupRule(m, pts, 4), made,
        [&](TVec3 p) { return OnLineArc(m, line1, p) && OnLineArc(m, line2, p); },
        [&](int16_t i) {
            InsertPointInLine(m, i, line1);
            InsertPointInLine(m, i, line2);
        });
    DescribeCrossing(ctx, description, made, CrossingTail);
    return 0;
}

// --- 104: crossings of a great circle and a circle ----------------------------------------

int16_t StepSphIntersectLineCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[4];
    const int16_t line = ctx.Ref(4), circle = ctx.Ref(5);
    if (!SphereLineShown(m, line) || !SphereCircleShown(m, circle) || ctx.DefinedPointRefs(0, 4, pts) != 0)
        return SphereReserveAndFail(m, CodeNotFound, 2, 0, 0);
    const TVec3 n = m.segmentGreatCircles[line].pole;
    const TVec3 C = m.points3[pts[2]];
    // Direction of the line in which the two planes meet. It vanishes when the centre is a pole of
    // the great circle: the planes are then parallel and no single line exists.
    TVec3 dir = Vec3Cross(C, n);
    if (sqrtl(Vec3Dot(dir, dir)) < SphExecEps || !Vec3Normalize(dir))
        return SphereReserveAndFail(m, CodeInconsistent, 2, 0, 0);
    if (const int16_t room = SphereRoomCode(m, 2, 0, 0)) return SphereReserveAndFail(m, room, 2, 0, 0);
    // The great circle's plane (X.n = 0) and the circle's (X.C = h) meet in the line
    // X0 + s dir. h keeps its sign: the plane of a circle wider than a hemisphere
    // lies beyond the centre.
    const Real h = Vec3Dot(C, m.points3[pts[3]]);
    // w lies in the great circle's plane, at right angles to dir. Scaling it by h / sinPhi gives
    // the point of the common line nearest the sphere's centre. sinPhi is the length of C x n,
    // already known not to vanish, so the division holds.
    const TVec3 w = Vec3Cross(n, dir);
    const Real sinPhi = Vec3Dot(w, C);
    const TVec3 x0 = (h / sinPhi) * w;
    // Squared half chord from x0 to the sphere. For a centre on the great circle and a radius of
    // 60 degrees, h = 0.5, rest = 0.75 and s is about 0.866. A clearly negative value means the
    // line misses the sphere; one within the tolerance counts as touching, with s taken as 0.
    const Real rest = 1 - Vec3Dot(x0, x0);
    if (!(rest >= -SphSharedPointTolerance)) return SphereReserveAndFail(m, CodeNotFound, 2, 0, 0);
    const Real s = sqrtl(std::max(rest, Real{0}));
    TVec3 x[2] = {x0 - s * dir, x0 + s * dir};
    // Brings the points back to unit length, which rounding or the tolerance above may have
    // disturbed.
    for (TVec3& p : x)
        Vec3Normalize(p);
    int16_t made[2];
    MakeCrossings(
        ctx, x, GroupRule(m, pts, 4), made,
        [&](TVec3 p) { return OnLineArc(m, line, p) && OnCircleArc(m, circle, p); },
        [&](int16_t i) {
            AddPointToCircle(m, i, circle);
            InsertPointInLine(m, i, line);
        });
    DescribeCrossing(ctx, description, made, CrossingTail);
    return 0;
}

// --- 105: crossings of two circles --------------------------------------------------------

int16_t StepSphIntersectCircles(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t pts[4];
    const int16_t circle1 = ctx.Ref(4), circle2 = ctx.Ref(5);
    if (!SphereCircleShown(m, circle1) || !SphereCircleShown(m, circle2) ||
        ctx.DefinedPointRefs(0, 4, pts) != 0)
        return SphereReserveAndFail(m, CodeNotFound, 2, 0, 0);
    TVec3 x[2];
    // References 0 and 1 are the first circle's centre and a point on it, 2 and 3 the second's.
    // The crossings are those of the full circles; the drawn arcs are considered only afterwards,
    // in the accept test.
    if (!SphIntersectCircles(m.points3[pts[0]], m.points3[pts[1]], m.points3[pts[2]], m.points3[pts[3]], x))
        return SphereReserveAndFail(m, CodeNotFound, 2, 0, 0);
    if (const int16_t room = SphereRoomCode(m, 2, 0, 0)) return SphereReserveAndFail(m, room, 2, 0, 0);
    int16_t made[2];
    MakeCrossings(
        ctx, x, GroupRule(m, pts, 4), made,
        [&](TVec3 p) { return OnCircleArc(m, circle1, p) && OnCircleArc(m, circle2, p); },
        [&](int16_t i) {
            AddPointToCircle(m, i, circle1);
            AddPointToCircle(m, i, circle2);
        });
    DescribeCrossing(ctx, description, made, CrossingTail);
    return 0;
}

// --- 107: incentre --------------------------------------------------------------------------

int16_t StepSphIncentre(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group = -1;
    // Passing true also writes the triangle's labels into text 1 of the step. The group returned
    // is the one the three vertices share, or -1, and goes to the new point as it is.
    int16_t code = SphereStepTriangle(ctx, tri, group, true);
    if (!code) code = SphereRoomCode(m, 1, 0, 0);
    if (code) return SphereReserveAndFail(m, code, 1, 0, 0);
    const TVec3 v[3] = {m.points3[tri[0]], m.points3[tri[1]], m.points3[tri[2]]};
    TVec3 out[4];
    SphIncenter(v, out);
    // Only out[0], the incentre, is kept; the kernel's other results are not used here.
    if (AddSpherePoint(ctx, out[0], group) < 0) return SphereReserveAndFail(m, CodeNoRoom, 1, 0, 0);
    DescribeTrianglePoint(ctx, description, StringIncentre);
    return 0;
}

} // namespace

std::span<const TExecutorRow> SphereCircleStepRows() {
    // Static because the returned span only points at the rows, which must stay in place after the
    // call. An executor in this file is reached only through its row here.
    static const TExecutorRow rows[] = {
        {92, ExecLevelFigrSWin, StepSphCircleCentreRadius},
        {93, ExecLevelFigrSWin, StepSphArcToPoint},
        {94, ExecLevelFigrSWin, StepSphArcByAngle},
        {103, ExecLevelFigrSWin, StepSphIntersectLines},
        {104, ExecLevelFigrSWin, StepSphIntersectLineCircle},
        {105, ExecLevelFigrSWin, StepSphIntersectCircles},
        {107, ExecLevelFigrSWin, StepSphIncentre},
    };
    return rows;
}

} // namespace kv
