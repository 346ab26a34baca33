// The unit figures of the sphere: a random circle, random triangles (any, right,
// isosceles), kites and rhombi, random inscribed and convex polygons, the regular
// polygon of given side or angle, the regular polygon on a segment and the segment of
// given length.
//
// A random figure is drawn only at a first execution, from the context's generator,
// about the direction of the observer, so that it lies near the centre of the view.
// The draw is kept where a replay finds it again: the vertices in the point slots the
// figure takes (and with them in the document), the sides and angle of the kite,
// rhombus and isosceles triangle in the step's reals. A replay draws nothing.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/PolygonOnSide.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/Capacities.h"
#include "kernel/Random.h"
#include "kernel/RegularPolygon.h"
#include "kernel/Sphere.h"
#include "kernel/StringIds.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/model/SpherePoints.h"

namespace kv {

namespace {

constexpr Real FigDegToRad = Pi80 / 180;
// Below this a cosine is taken as lying on its bound; beyond it the data is wrong.
constexpr Real FigCosineSlack = static_cast<Real>(1e-13);

// Description words (the texts the plane's random figures use).

// The largest polygons the commands offer: a random polygon keeps a degree of its
// sector per vertex; the regular polygons are bounded by the point table.
constexpr int RandomPolygonMost = 360;
constexpr int RegularPolygonMost = MaxPoints - 1;

// The lines and circle these steps make themselves are drawn thin, black and solid.
constexpr TPenAttr PlainPen{0, 0, 0};

// The point slots after the last point, where a figure writes its vertices.
TVec3* FigSlots(TFigureModel& m) {
    return &m.points3[m.LastPoint() + 1];
}

// The second vertex put at the given distance from the first, towards where it stood;
// a replay that finds it there (to rounding) leaves it, so that replays do not creep.
void FigImposeSide(TVec3* P, Real side) {
    TVec3 second = P[1];
    SphPointAtDistance(P[0], second, side);
    if (!(Vec3TaxicabDistance(second, P[1]) < ReplaySettleTolerance)) P[1] = second;
}

// A point drawn about the observer's direction: the sine of its distance from it in
// [s0, s1], its azimuth in [a0, a1].
TVec3 FigDrawAbout(TExecContext& ctx, TVec3 w, Real s0, Real s1, Real a0 = 0, Real a1 = TwoPi80) {
    TVec3 p = w;
    SphRandomPointAbout(ctx.Random(), s0, s1, a0, a1, w, p);
    return p;
}

// 0 when n more points and n more lines fit; else 4.
int16_t FigPolygonRoom(const TFigureModel& m, int points, int lines) {
    if (points > 0 && m.LastPoint() + points > MaxPoints - 1) return CodeNoRoom;
    if (lines > 0 && m.LastSegment() + lines > m.SegmentCap()) return CodeNoRoom;
    return 0;
}

// A count from the step checked against the command's range: 0, or 17 with the slots
// of what the step would make (the count clamped to the tables) claimed.
int16_t FigCheckCount(TFigureModel& m, int n, int most, int points, int lines) {
    if (n >= 3 && n <= most) return 0;
    const int clampedPoints = std::clamp(points, 0, static_cast<int>(MaxPoints));
    const int clampedLines = std::clamp(lines, 0, static_cast<int>(MaxPoints));
    return SphereReserveAndFail(m, CodeOutOfRange, clampedPoints, clampedLines, 0);
}

// "<n new labels> = <name>".
void FigDescribe(const TExecContext& ctx, std::string* out, int n, int16_t word) {
    const int16_t t[] = {DescLastLabels, static_cast<int16_t>(n), ' ', '=', ' ', DescString, word, DescEnd};
    DescribeStep(ctx, out, t);
}

// New vertices show their labels and the coloured dot when first made; a replay
// keeps what the user chose since.
void FigShowNewPoints(TExecContext& ctx, int first) {
    if (!ctx.firstExecution) return;
    for (int i = first; i <= ctx.model.LastPoint(); ++i) {
        ctx.model.attrs[i].labelShown = 1;
        ctx.model.attrs[i].mark = PointMarkColourDot;
    }
}

// The vertices written into the slots become a closed polygon of n lines in the style
// of references 3..5, in the group given; then their pixels.
int16_t FigFinishPolygon(TExecContext& ctx, int n, int16_t group) {
    TFigureModel& m = ctx.model;
    const int first = m.LastPoint() + 1;
    m.SetCurrentStyle(ctx.step, 3);
    if (m.AddPolygon(n, group, 1) != n) return CodeOutOfLabels;
    FigShowNewPoints(ctx, first);
    ProjectSpherePoints(ctx, first, m.LastPoint());
    return 0;
}

int16_t FigRandomPolygonDone(TExecContext& ctx, std::string* description, int n, int16_t group,
                             int16_t word) {
    ctx.model.randomFigureFlag = true;
    if (const int16_t code = FigFinishPolygon(ctx, n, group)) return code;
    FigDescribe(ctx, description, n, word);
    return 0;
}

// --- 54: random circle -----------------------------------------------------------------------

int16_t StepSphRandomCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (const int16_t code = SphereRoomCode(m, 2, 0, 1)) return SphereReserveAndFail(m, code, 2, 0, 1);
    if (ctx.firstExecution) {
        const TVec3 w = SphereObserverDirection(ctx);
        TVec3* P = FigSlots(m);
        P[0] = FigDrawAbout(ctx, w, static_cast<Real>(0.2), static_cast<Real>(0.3));
        P[1] = FigDrawAbout(ctx, w, static_cast<Real>(0.4), static_cast<Real>(0.55));
    }
    const int16_t centre = static_cast<int16_t>(m.LastPoint() + 1);
    if (m.AddPoints(2, 0, ctx.firstExecution, 1, PointMarkColourDot) != 2) return CodeOutOfLabels;
    ProjectSpherePoints(ctx, centre, centre + 1);
    // The circle gets its frame here, as every circle of the sphere does: painters and
    // hit tests only read it.
    const int16_t c = AddSphereCircle(m, centre, static_cast<int16_t>(centre + 1), 360);
    m.circles[c].pen = PlainPen;
    FigDescribe(ctx, description, 2, StringRandomCircle);
    return 0;
}

// --- 60, 61: random triangle and right triangle -----------------------------------------------

// Vertex i (1, 2, 3) of a random triangle: one in each third of the turn about w.
TVec3 FigTriangleVertex(TExecContext& ctx, TVec3 w, int i) {
    const Real a = static_cast<Real>(2.1) * i;
    return FigDrawAbout(ctx, w, static_cast<Real>(0.4), static_cast<Real>(0.7), a - static_cast<Real>(0.75),
                        a + static_cast<Real>(0.75));
}

int16_t StepSphRandomTriangle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (const int16_t code = FigPolygonRoom(m, 3, 3)) return SphereReserveAndFail(m, code, 3, 3, 0);
    if (ctx.firstExecution) {
        const TVec3 w = SphereObserverDirection(ctx);
        TVec3* P = FigSlots(m);
        for (int i = 0; i < 3; ++i)
            P[i] = FigTriangleVertex(ctx, w, i + 1);
    }
    return FigRandomPolygonDone(ctx, description, 3, 0, StringRandomTriangle);
}

int16_t StepSphRandomRightTriangle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (const int16_t code = FigPolygonRoom(m, 3, 3)) return SphereReserveAndFail(m, code, 3, 3, 0);
    if (ctx.firstExecution) {
        const TVec3 w = SphereObserverDirection(ctx);
        TVec3* P = FigSlots(m);
        P[0] = FigTriangleVertex(ctx, w, 1);
        P[1] = FigTriangleVertex(ctx, w, 2);
        const Real k = ctx.Random().Uniform(static_cast<Real>(0.4), static_cast<Real>(0.7));
        // The direction from V1 square to the side V1 V2: the right angle is at V1,
        // and V3 lies arccos k from it.
        TVec3 across = Vec3Cross(P[1], P[0]);
        Vec3Normalize(across); // the vertices lie in different thirds of the turn
        P[2] = k * P[0] + sqrtl(1 - k * k) * across;
    }
    return FigRandomPolygonDone(ctx, description, 3, m.NextGroup(), StringRandomRightTriangle);
}

// --- 62: random inscribed or convex polygon ------------------------------------------------------

int16_t StepSphRandomPolygon(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int n = s.refs[0];
    if (const int16_t code = FigCheckCount(m, n, RandomPolygonMost, n, n)) return code;
    if (const int16_t code = FigPolygonRoom(m, n, n)) return SphereReserveAndFail(m, code, n, n, 0);
    const bool convex = s.variant != 0;
    if (ctx.firstExecution) {
        TRandom& random = ctx.Random();
        const TVec3 w = SphereObserverDirection(ctx);
        TVec3 e1, e2;
        Vec3OrthoBasis(w, e1, e2, true);
        const Real r = random.Uniform(static_cast<Real>(0.5), static_cast<Real>(0.7));
        const Real fx = random.Uniform(r, static_cast<Real>(0.8)) / r;
        const Real fy = random.Uniform(static_cast<Real>(0.5), r) / r;
        const int d = RandomPolygonMost / n;
        TVec3* P = FigSlots(m);
        for (int k = 1; k <= n; ++k) {
            const Real u = random.Uniform(0, 1);
            const Real phi = (static_cast<Real>(d) * k + 2 + (d - 4) * u) * FigDegToRad;
            Real x = r * cosl(phi), y = r * sinl(phi);
            if (convex) {
                x *= fx;
                y *= fy;
            }
            const Real rho2 = x * x + y * y;
            const Real rho = rho2 < static_cast<Real>(1e-16) ? Real{0} : sqrtl(rho2);
            const Real h = convex ? sqrtl(std::max(Real{0}, 1 - rho * rho)) : sqrtl(1 - r * r);
            P[k - 1] = x * e1 + y * e2 + h * w;
        }
    }
    m.randomFigureFlag = true;
    if (const int16_t code = FigFinishPolygon(ctx, n, convex ? int16_t{0} : m.NextGroup())) return code;
    const int16_t t[] = {DescLastLabels,
                         static_cast<int16_t>(n),
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         convex ? StringRandomConvexPolygon : StringRandomInscribedPolygon,
                         '(',
                         DescNumber,
                         static_cast<int16_t>(n),
                         ')',
                         DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- 65, 73, 75: random kite, isosceles triangle and rhombus ---------------------------------------

// Sides and the angle between them in the step's values 0..2, drawn once; the
// triangle (and with a fourth vertex its mirror image in AC) from them at every
// execution.
int16_t FigRandomSas(TExecContext& ctx, std::string* description, int n, Real side0Most, Real angleLeast,
                     Real angleMost, bool equalSides, int16_t word) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    if (const int16_t code = FigPolygonRoom(m, n, n)) return SphereReserveAndFail(m, code, n, n, 0);
    if (ctx.firstExecution) {
        TRandom& random = ctx.Random();
        s.reals[0] = random.Uniform(static_cast<Real>(0.4), side0Most);
        s.reals[1] = random.Uniform(angleLeast, angleMost);
        s.reals[2] = equalSides ? s.reals[0] : random.Uniform(static_cast<Real>(0.4), side0Most);
    }
    // The drawn sides stay below pi: the placement cannot refuse them.
    if (n == 4)
        ctx.Placements().PlaceQuadrilateral(ctx, s.type);
    else
        ctx.Placements().PlaceTriangleSAS(ctx);
    return FigRandomPolygonDone(ctx, description, n, m.NextGroup(), word);
}

int16_t StepSphRandomKite(TExecContext& ctx, std::string* description) {
    return FigRandomSas(ctx, description, 4, static_cast<Real>(1.2), static_cast<Real>(0.4),
                        static_cast<Real>(2.7), false, StringRandomKite);
}

int16_t StepSphRandomIsosceles(TExecContext& ctx, std::string* description) {
    return FigRandomSas(ctx, description, 3, static_cast<Real>(1.3), static_cast<Real>(0.5),
                        static_cast<Real>(2.6), true, StringRandomIsoscelesTriangle);
}

int16_t StepSphRandomRhombus(TExecContext& ctx, std::string* description) {
    return FigRandomSas(ctx, description, 4, static_cast<Real>(1.0), static_cast<Real>(0.5),
                        static_cast<Real>(2.6), true, StringRandomRhombus);
}

// --- 55: regular polygon of given side or angle ---------------------------------------------------

// The side s and interior angle alpha of the regular n-gon from the step: 0, or 1, 6
// or 14.
int16_t RegularPolygonShape(TExecContext& ctx, int n, int mode, Real& side, Real& alpha) {
    const Real c = cosl(TwoPi80 / n);
    if (mode == 1) {
        if (const int16_t fault = EvalStepNumber(ctx, 0, side)) return fault;
        if (!(side >= SphExecEps)) return CodePositiveValue;
        if (SphExecEps + n * side > TwoPi80) return CodeInconsistent;
        // The circumradius from the side, then the angle at a vertex.
        const Real rho = acosl(sqrtl((cosl(side) - c) / (1 - c)));
        Real sinHalf = sinl(rho) * sqrtl(1 - c * c) / sinl(side);
        if (!ClampUnitInterval(sinHalf)) return CodeInconsistent;
        alpha = 2 * asinl(sinHalf);
        return 0;
    }
    Real degrees = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 1, degrees)) return fault;
    if (!(degrees >= SphExecEps)) return CodePositiveValue;
    // The angle sum must exceed that of a plane polygon, and an angle stays below a
    // straight one.
    if (SphExecEps + n * (180 - degrees) > 360 || !(degrees + FigCosineSlack < 180)) return CodeInconsistent;
    alpha = degrees * FigDegToRad;
    Real cosSide = (2 * c + cosl(alpha) + 1) / (1 - cosl(alpha));
    if (!(fabsl(cosSide) <= 1 + FigCosineSlack)) return CodeInconsistent;
    side = acosl(std::clamp(cosSide, Real{-1}, Real{1}));
    if (!(side >= SphExecEps)) return CodeInconsistent;
    return 0;
}

int16_t StepSphRegularPolygon(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int n = s.refs[0];
    if (const int16_t code = FigCheckCount(m, n, RegularPolygonMost, n, n)) return code;
    if (const int16_t code = FigPolygonRoom(m, n, n)) return SphereReserveAndFail(m, code, n, n, 0);
    const int mode = s.refs[1];
    const int stride = s.variant ? mode : 1;
    Real side = 0, alpha = 0;
    int16_t code =
        mode == 1 || mode == 2 ? RegularPolygonShape(ctx, n, mode, side, alpha) : CodeCannotUnderstand;
    TVec3* P = FigSlots(m);
    if (!code && ctx.firstExecution) {
        const TVec3 w = SphereObserverDirection(ctx);
        P[0] = FigDrawAbout(ctx, w, static_cast<Real>(0.2), static_cast<Real>(0.3));
        P[1] = FigDrawAbout(ctx, w, static_cast<Real>(0.4), static_cast<Real>(0.55));
    }
    if (!code) {
        // The side is imposed again at every execution, from the first vertex towards
        // the second, so that a dragged vertex keeps the polygon's shape.
        FigImposeSide(P, side);
        if (SphRegularPolygon(P, n, Pi80 - alpha) != 0) code = CodeInconsistent;
    }
    if (code) return SphereReserveAndFail(m, code, n, n, 0);
    m.randomFigureFlag = true;
    m.SetCurrentStyle(s, 3);
    const int first = m.LastPoint() + 1;
    if (m.AddPolygon(n, m.NextGroup(), stride) != n) return CodeOutOfLabels;
    FigShowNewPoints(ctx, first);
    ProjectSpherePoints(ctx, first, m.LastPoint());
    if (description) {
        int16_t t[24];
        size_t k = 0;
        for (const int16_t v : {int16_t{4}, static_cast<int16_t>(n), int16_t{32}, int16_t{61}, int16_t{32},
                                int16_t{5}, StringRegularPolygonWord, int16_t{40}, int16_t{23},
                                static_cast<int16_t>(n), int16_t{59}, int16_t{32}})
            t[k++] = v;
        if (s.variant)
            for (const int16_t v : {int16_t{23}, static_cast<int16_t>(mode), int16_t{59}, int16_t{32}})
                t[k++] = v;
        for (const int16_t v : {int16_t{5}, mode == 1 ? StringLengthWord : StringAngle, int16_t{32},
                                static_cast<int16_t>(mode == 1 ? 1 : 2), int16_t{41}, int16_t{0}})
            t[k++] = v;
        DescribeStep(ctx, description, {t, k});
    }
    return 0;
}

// --- 149: regular polygon on a segment ---------------------------------------------------------------

// The sphere's polygon on a side: a count outside the command's range is out of range
// and claims the step's slots, the room is checked before the ends, and the sides are
// plain.
struct TSpherePolygonOnSide {
    static constexpr int16_t badCountCode = CodeOutOfRange;
    static constexpr bool claimBadCount = true;
    static constexpr bool roomBeforeEnds = true;
    static constexpr int styleRef = -1;
    static int16_t FindVertex(const TFigureModel& m, const TVec3& at, Real tolerance) {
        return FindPointNear(m, at, tolerance);
    }
    static int16_t AddVertex(TExecContext& ctx, const TVec3& at, int16_t group) {
        return AddSpherePoint(ctx, at, group);
    }
    static void AddSide(TFigureModel& m, int16_t a, int16_t b) {
        AddSphereLine(m, a, b, false);
        m.segments[m.LastSegment()].pen = PlainPen;
    }
};

int16_t StepSphAttachRegularPolygon(TExecContext& ctx, std::string* description) {
    return RunRegularPolygonOnSide<TSpherePolygonOnSide>(ctx, description);
}

// --- 64: segment of given length -------------------------------------------------------------------

int16_t StepSphSegmentByLength(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    Real length = 0;
    int16_t code = EvalStepNumber(ctx, 0, length);
    if (!code && (!(length >= FigCosineSlack) || length + FigCosineSlack > Pi80)) code = CodeCannotUnderstand;
    if (!code) code = FigPolygonRoom(m, 2, 1);
    if (code) return SphereReserveAndFail(m, code, 2, 1, 0);
    TVec3* P = FigSlots(m);
    if (ctx.firstExecution) {
        // Two points symmetric about the north pole, turned to a point near the
        // observer's direction.
        P[0] = TVec3{static_cast<Real>(0.8), 0, static_cast<Real>(0.6)};
        P[1] = TVec3{static_cast<Real>(-0.8), 0, static_cast<Real>(0.6)};
        const TVec3 R =
            FigDrawAbout(ctx, SphereObserverDirection(ctx), static_cast<Real>(0.1), static_cast<Real>(0.3));
        SphereTurnFromPole(R, P[0], false);
        SphereTurnFromPole(R, P[1], false);
    }
    // The length is imposed again at every execution, from the first end.
    FigImposeSide(P, length);
    const int16_t first = static_cast<int16_t>(m.LastPoint() + 1);
    if (m.AddPoints(2, m.NextGroup(), ctx.firstExecution, 1, PointMarkColourDot) != 2) return CodeOutOfLabels;
    ProjectSpherePoints(ctx, first, first + 1);
    AddSphereLine(m, first, static_cast<int16_t>(first + 1), false);
    m.segments[m.LastSegment()].pen = PlainPen;
    const int16_t t[] = {DescLastLabels, 2,   ' ',       '=', ' ',    DescString,
                         StringSegment,  '(', DescText1, ')', DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

} // namespace

int16_t PlaceSpherePolygonOnSide(const TFigureModel& m, int16_t a, int16_t b, int n, TVec3* vertices) {
    const TVec3 A = m.points3[a], B = m.points3[b];
    const Real d = Vec3Dot(A, B), c = cosl(TwoPi80 / n);
    if (d < c + FigCosineSlack) return CodeTooLarge;
    // Equal ends span no side at all.
    if (d > 1 - FigCosineSlack) return CodeCoincident;
    vertices[0] = A;
    vertices[1] = B;
    const Real rho = acosl(sqrtl((d - c) / (1 - c)));
    Real sinHalf = sinl(rho) * sqrtl(1 - c * c) / sqrtl(1 - d * d);
    if (!ClampUnitInterval(sinHalf) || SphRegularPolygon(vertices, n, Pi80 - 2 * asinl(sinHalf)) != 0)
        return CodeInconsistent;
    return 0;
}

std::span<const TExecutorRow> SphereFigureRows() {
    static const TExecutorRow rows[] = {
        {54, ExecLevelFigrSWin, StepSphRandomCircle},   {55, ExecLevelFigrSWin, StepSphRegularPolygon},
        {60, ExecLevelFigrSWin, StepSphRandomTriangle}, {61, ExecLevelFigrSWin, StepSphRandomRightTriangle},
        {62, ExecLevelFigrSWin, StepSphRandomPolygon},  {64, ExecLevelFigrSWin, StepSphSegmentByLength},
        {65, ExecLevelFigrSWin, StepSphRandomKite},     {73, ExecLevelFigrSWin, StepSphRandomIsosceles},
        {75, ExecLevelFigrSWin, StepSphRandomRhombus},  {149, ExecLevelFigrSWin, StepSphAttachRegularPolygon},
    };
    return rows;
}

} // namespace kv
