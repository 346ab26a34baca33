// Intersections in space: a line with a plane, a sphere, a disc and the side of a
// cylinder, frustum or cone; two spheres; a sphere with a cylinder, frustum or cone;
// a sphere with the plane of a disc (types 373-378, 388).

#include <algorithm>
#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/LineConic.h"
#include "kernel/StringIds.h"
#include "kernel/Vec3.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/exec/SolidImages.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/SightTests.h"

namespace kv {

namespace {

// Axis points closer than this (squared) give no axis.
constexpr Real MinAxisSquared = Eps;
// A circle of the sphere and the disc's plane smaller than this (squared) is a point.
constexpr Real MinCircleSquared = Eps;

// The pixel position of point i, when the context's geometry has a view.
void ProjectNewPoint(TExecContext& ctx, int16_t i) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    TFigureModel& m = ctx.model;
    if (!hooks || i < 0 || i >= m.screenX.size() || i >= m.screenY.size()) return;
    int32_t x = 0, y = 0;
    if (hooks->ProjectToPixel(m.points3[i], x, y)) m.screenX[i] = x, m.screenY[i] = y;
}

// References first..first+n-1 that name points (not -1) are defined points: 0 or 2.
// Slots that must name a point are those below `required`.
int16_t NamedPointsDefined(const TExecContext& ctx, int first, int n, int required) {
    for (int k = first; k < first + n; ++k) {
        const int16_t r = ctx.Ref(k);
        if ((r >= 0 || k < first + required) && ctx.DefinedPointRef(k) < 0) return CodeNotFound;
    }
    return 0;
}

// The cylinder, frustum or cone a step names by its kind (reference 6) and its four
// defining-point slots (references 2-5), once the points of references 0-3 (and 4, 5
// when they name one) are defined: 0 and its index, or 2.
int16_t NamedAxialSurface(const TExecContext& ctx, int16_t& surface) {
    int16_t code = NamedPointsDefined(ctx, 0, 6, 4);
    if (!code) {
        surface = FindSurface(ctx.model, ctx.Ref(6), ctx.step.refs + 2, 4);
        if (surface < 0) code = CodeNotFound;
    }
    return code;
}

// --- a line and a plane (373) ---------------------------------------------------------------

int16_t StepIntersectLinePlane(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    int16_t refs[5];
    int16_t code = ctx.DefinedPointRefs(0, 5, refs);
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!code && !hooks) code = CodeInconsistent;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    TVec3 n;
    if (!code && !Vec3PlaneNormal(m.points3[refs[2]], m.points3[refs[3]], m.points3[refs[4]], n, true))
        code = CodeCollinear;
    if (code) return RefuseSolidStep(m, code, reserve);
    // The plane through C, D and E becomes the current plane, also when the line
    // does not cross it.
    TSolidModel& model = hooks->Model();
    const TVec3 C = m.points3[refs[2]];
    model.currentPlane = TPlaneRec{n.x, n.y, n.z, Vec3Dot(n, C)};
    const TVec3 A = m.points3[refs[0]], B = m.points3[refs[1]];
    const Real fa = PlaneValue(model.currentPlane, A), fb = PlaneValue(model.currentPlane, B);
    if (!(fabsl(fa - fb) > model.planeTolerance)) return RefuseSolidStep(m, CodeNoIntersection, reserve);
    // On the line AB, also beyond A or B.
    const Real t = fa / (fa - fb);
    AddSurfacePoint(ctx, (1 - t) * A + t * B, PointGroupFixed);
    // X = reta AB interceptar plano CDE
    const int16_t d[] = {DescNewest, ' ',         '=', ' ',        DescString,          StringLine,
                         ' ',        DescText1,   ' ', DescString, StringIntersectWord, ' ',
                         DescString, StringPlane, ' ', DescText2};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- a segment and a sphere (374) -------------------------------------------------------------

int16_t StepIntersectLineSphere(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    const int reserve = counts.points;
    int16_t refs[4];
    int16_t code = ctx.DefinedPointRefs(0, 4, refs);
    TVec3 X1, X2;
    int16_t position = 0;
    if (!code) {
        const TVec3 O = m.points3[refs[2]];
        position = Vec3IntersectLineSphere(m.points3[refs[0]], m.points3[refs[1]], O,
                                           Vec3Distance(m.points3[refs[3]], O), X1, X2);
        if (position == PosNone) code = CodeDisagree;
    }
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t g = GroupRule(m, refs, 4);
    const bool tangent = position == 1 || position == 2 || position == 33;
    // The crossings strictly inside the segment; a touching point wherever it lies.
    if (tangent || position == 5 || position == 6)
        ProjectNewPoint(ctx, AddSurfacePoint(ctx, X1, g));
    else
        m.ReserveObjects(1, 0, 0, 0, 0);
    if (position == 4 || position == 6)
        ProjectNewPoint(ctx, AddSurfacePoint(ctx, X2, g));
    else
        m.ReserveObjects(1, 0, 0, 0, 0);
    // Y e X = reta AB interceptar esfera <sphere>; a touching point alone when tangent.
    const int16_t two[] = {DescNewest,   ' ', DescString, StringAnd,           ' ',        DescSecondNewest,
                           ' ',          '=', ' ',        DescString,          StringLine, ' ',
                           DescText1,    ' ', DescString, StringIntersectWord, ' ',        DescString,
                           StringSphere, ' ', DescText2};
    const int16_t one[] = {DescSecondNewest,
                           ' ',
                           '=',
                           ' ',
                           DescString,
                           StringLine,
                           ' ',
                           DescText1,
                           ' ',
                           DescString,
                           StringIntersectWord,
                           ' ',
                           DescString,
                           StringSphere,
                           ' ',
                           DescText2};
    if (tangent)
        DescribeStep(ctx, description, one);
    else
        DescribeStep(ctx, description, two);
    return 0;
}

// --- two spheres (375) -------------------------------------------------------------------

int16_t StepIntersectSpheres(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    const int reserve = counts.points;
    int16_t refs[4];
    int16_t code = ctx.DefinedPointRefs(0, 4, refs);
    // The spheres are tested on the stored positions even when a point is undefined:
    // spheres without a common circle give 6 all the same.
    bool positions = true;
    for (int k = 0; k < 4; ++k)
        positions = positions && ctx.Ref(k) >= 0 && ctx.Ref(k) < MaxPoints;
    Real r1 = 0, r2 = 0, d = 0;
    if (positions) {
        const TVec3 A = m.points3[s.refs[0]], C = m.points3[s.refs[2]];
        r1 = Vec3Distance(m.points3[s.refs[1]], A);
        r2 = Vec3Distance(m.points3[s.refs[3]], C);
        d = Vec3Distance(C, A);
        // Touching spheres pass: their sizes are compared with a margin for the
        // rounding of the distances.
        const Real slack = EpsFine * (d + r1 + r2);
        if (!(d >= Eps) || r1 + r2 + slack < d || r2 + d + slack < r1 || d + r1 + slack < r2)
            code = CodeInconsistent;
    }
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const TVec3 A = m.points3[refs[0]], C = m.points3[refs[2]];
    const int16_t ac[] = {refs[0], refs[2]};
    const int16_t g = GroupRule(m, ac, 2);
    const Real t = (r1 * r1 - r2 * r2) * 0.5L / (d * d) + 0.5L;
    const TVec3 M = A + t * (C - A);
    const int16_t mi = AddSurfacePoint(ctx, M, g);
    // Touching spheres leave a rounding residue of either sign under the root: a
    // circle that small is their touching point.
    const Real am = Vec3Distance(M, A);
    Real rho2 = r1 * r1 - am * am;
    if (!(rho2 >= Eps * r1 * r1)) rho2 = 0;
    const Real rho = sqrtl(rho2);
    TVec3 e, other;
    Vec3OrthoBasis(C - A, e, other, false);
    Vec3SetLength(e, rho);
    const int16_t ri = AddSurfacePoint(ctx, M + e, g);
    const int16_t axis = rho < r1 ? refs[0] : refs[2];
    AddFramedSurface(m, TSurfaceRec(KindDisc, mi, axis, ri, -1, rho, 1, 0, 0));
    // MR = (esfera AB) interceptar (esfera CD)
    const int16_t dd[] = {DescSecondNewest,
                          DescNewest,
                          ' ',
                          '=',
                          ' ',
                          '(',
                          DescString,
                          StringSphere,
                          ' ',
                          DescText1,
                          ')',
                          ' ',
                          DescString,
                          StringIntersectWord,
                          ' ',
                          '(',
                          DescString,
                          StringSphere,
                          ' ',
                          DescText2,
                          ')'};
    DescribeStep(ctx, description, dd);
    return 0;
}

// --- a sphere and a cylinder, frustum or cone (376) ------------------------------------------

int16_t StepIntersectSphereCylinder(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    const int reserve = counts.points;
    int16_t surface = -1;
    int16_t code = NamedAxialSurface(ctx, surface);
    TVec3 F;
    const int16_t p2 = ctx.Ref(2), p3 = ctx.Ref(3);
    if (p2 >= 0 && p3 >= 0 && p2 < MaxPoints && p3 < MaxPoints) {
        const TVec3 d = m.points3[p3] - m.points3[p2];
        if (!(Vec3Dot(d, d) >= MinAxisSquared)) code = CodeCoincident;
    }
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t S = s.refs[0];
    Real t = 0;
    Vec3ProjectOnLine(m.points3[S], m.points3[p2], m.points3[p3], F, t);
    const int16_t group[] = {p2, S, p3};
    const int16_t f = AddSurfacePoint(ctx, F, GroupRule(m, group, 3));
    const TSurfaceRec& solid = m.surfaces[surface];
    const Real radius = Vec3Distance(m.points3[s.refs[1]], m.points3[S]);
    AddFramedSurface(m, TSurfaceRec(KindSphereCylinderCurve, S, f, p2, p3, radius, solid.params[0],
                                    solid.params[1], solid.params[2]));
    // (esfera AB) interceptar (cilindro <surface>)
    const int16_t kind = s.refs[6];
    const int16_t word = kind == KindFrustum ? StringFrustum : kind == KindCone ? StringCone : StringCylinder;
    const int16_t d[] = {'(',  DescString, StringSphere,        ' ', DescText1, ')',
                         ' ',  DescString, StringIntersectWord, ' ', '(',       DescString,
                         word, ' ',        DescText2,           ')'};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- a segment and a disc (377) -----------------------------------------------------------------

int16_t StepIntersectLineDisc(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    const int reserve = counts.points;
    const int16_t disc = FindSurface(m, s.refs[5], s.refs + 2, 3);
    int16_t code = disc < 0 ? CodeNotFound : int16_t{0};
    int16_t refs[5];
    if (!code) code = ctx.DefinedPointRefs(0, 5, refs);
    TVec3 X;
    if (!code && !IntersectSegmentDisk(m, disc, m.points3[refs[0]], m.points3[refs[1]], &X))
        code = CodeNotFound;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t group[] = {refs[0], refs[1], refs[2]};
    AddSurfacePoint(ctx, X, GroupRule(m, group, 3));
    // X = reta AB interceptar disco <disc>
    const int16_t d[] = {DescNewest, ' ',        '=', ' ',        DescString,          StringLine,
                         ' ',        DescText1,  ' ', DescString, StringIntersectWord, ' ',
                         DescString, StringDisc, ' ', DescText2};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- a ray and the side of a cylinder, frustum or cone (378) -----------------------------------

int16_t StepIntersectLineCylinder(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    const int reserve = counts.points;
    int16_t surface = -1;
    int16_t code = NamedAxialSurface(ctx, surface);
    int16_t mask = 0;
    TVec3 X[2];
    if (!code &&
        !IntersectLineCone(m, surface, m.points3[s.refs[0]], m.points3[s.refs[1]], &mask, X, nullptr))
        code = CodeNotFound;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t group[] = {s.refs[0], s.refs[1], s.refs[2]};
    const int16_t g = GroupRule(m, group, 3);
    int16_t made[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        if (mask & (1 << k))
            made[k] = AddSurfacePoint(ctx, X[k], g);
        else
            m.ReserveObjects(1, 0, 0, 0, 0);
    }
    if (description) {
        // PQ = (reta AB) interceptar (<surface>)
        const int16_t d[] = {
            DescLabel,  made[0],    DescLabel, made[1],   ' ', '=', ' ',        '(',
            DescString, StringLine, ' ',       DescText1, ')', ' ', DescString, StringIntersectWord};
        DescribeStep(ctx, description, d);
        description->append(" (");
        DescribeSurface(m, surface, *description, 255);
        description->append(")");
    }
    return 0;
}

// --- a sphere and the plane of a disc (388) ---------------------------------------------------

int16_t StepIntersectSphereDisc(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    const int reserve = counts.points;
    const int16_t sphere = FindSurface(m, KindSphere, s.refs, 2);
    const int16_t disc = FindSurface(m, s.refs[5], s.refs + 2, 3);
    int16_t code = sphere < 0 || disc < 0 ? CodeNotFound : int16_t{0};
    const int16_t S = ctx.DefinedPointRef(0), D = ctx.DefinedPointRef(2), third = ctx.DefinedPointRef(3);
    if (!code && (S < 0 || D < 0 || third < 0)) code = CodeNotFound;
    TVec3 n, C;
    Real r = 0, R = 0, rho = 0, d = 0;
    if (!code) {
        r = m.surfaces[sphere].params[0];
        R = m.surfaces[disc].params[0];
        n = m.surfaces[disc].frame[2];
        Real t = 0;
        if (!Vec3Normalize(n) || !Vec3ProjectOnLine(m.points3[D], m.points3[S], m.points3[S] + n, C, t))
            code = CodeInconsistent;
        // The sphere's distance from the disc's plane.
        if (!code && r < fabsl(t)) code = CodeNothingToShow;
        if (!code) {
            Real rho2 = r * r - t * t;
            if (rho2 < MinCircleSquared) rho2 = 0;
            rho = sqrtl(rho2);
            d = Vec3Distance(m.points3[D], C);
            // Only a circle that misses the disc is refused; one around the whole
            // disc is still made, with an empty arc.
            if (d > rho + R) code = CodeNothingToShow;
        }
    }
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t group[] = {S, D, third};
    const int16_t g = GroupRule(m, group, 3);
    const int16_t c = AddSurfacePoint(ctx, C, g);
    const int16_t axis = AddSurfacePoint(ctx, C + n, g);
    // From the circle's centre towards the disc's; with the sphere's centre on the
    // disc's axis, along the disc's first frame vector.
    TVec3 u = d > 0 ? m.points3[D] - C : m.surfaces[disc].frame[0];
    Vec3SetLength(u, rho);
    TVec3 Q = C + u;
    Real arc = 2 * Pi80;
    if (rho >= d + R) {
        arc = 0; // no point of the circle lies on the disc
    } else if (R < d + rho) {
        // The part of the circle inside the disc: 2A about the direction of D.
        TVec3 w = Vec3Cross(m.surfaces[disc].frame[2], u);
        Vec3SetLength(w, rho);
        const Real cosA = std::clamp<Real>((rho * rho + d * d - R * R) / (2 * rho * d), -1, 1);
        const Real A = acosl(cosA);
        Q = C + cosA * u - sinl(A) * w;
        arc = 2 * A;
    }
    const int16_t q = AddSurfacePoint(ctx, Q, g);
    AddFramedSurface(m, TSurfaceRec(KindSpherePlaneCircle, c, axis, q, third, rho, arc / (2 * Pi80), 0, 0));
    // (esfera ...) interceptar (disco ...) = <the three new points>
    const int16_t dd[] = {'(',
                          DescString,
                          StringSphere,
                          ' ',
                          DescText1,
                          ')',
                          ' ',
                          DescString,
                          StringIntersectWord,
                          ' ',
                          '(',
                          DescString,
                          StringDisc,
                          ' ',
                          DescText2,
                          ')',
                          ' ',
                          '=',
                          ' ',
                          DescLastLabels,
                          3};
    DescribeStep(ctx, description, dd);
    return 0;
}

constexpr TExecutorRow CrossingRows[] = {
    {373, ExecLevelFigrPSWin, &StepIntersectLinePlane},
    {374, ExecLevelFigrPSWin, &StepIntersectLineSphere},
    {375, ExecLevelFigrPSWin, &StepIntersectSpheres},
    {376, ExecLevelFigrPSWin, &StepIntersectSphereCylinder},
    {377, ExecLevelFigrPSWin, &StepIntersectLineDisc},
    {378, ExecLevelFigrPSWin, &StepIntersectLineCylinder},
    {388, ExecLevelFigrPSWin, &StepIntersectSphereDisc},
};

// --- static checks ----------------------------------------------------------------------------

// The kind in reference k, or -1 (an older step leaves it unset).
template <int K> bool KindRefFits(const TStep& s, const TStepLimits&) {
    return s.refs[K] >= -1 && s.refs[K] <= LastSurfaceKind;
}

constexpr TStepShape CrossingShapes[] = {
    {373, "ppppp"},
    {374, "pppppp"},
    {375, "pppp"},
    {376, "pppppp", KindRefFits<6>},
    {377, "ppppp", KindRefFits<5>},
    {378, "pppppp", KindRefFits<6>},
    {388, "ppppp", KindRefFits<5>},
};

} // namespace

std::span<const TExecutorRow> SpaceIntersectionRows() {
    return CrossingRows;
}

std::span<const TStepShape> SpaceIntersectionShapes() {
    return CrossingShapes;
}

} // namespace kv
