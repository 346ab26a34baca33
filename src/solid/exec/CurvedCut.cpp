// Plane cuts of curved objects: a sphere gives a disc; a cylinder, frustum or cone an
// ellipse, hyperbola or parabola, or two segments when the plane runs along a
// cylinder's axis or through a cone's apex; a disc or a conic a chord. Each routine
// writes its new points into the points the cut reserved for the object.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/LineConic.h"
#include "kernel/NumberText.h"
#include "kernel/SpaceConic.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Faces.h"

namespace kv {

namespace {

// Codes of CircleCutPoints.
constexpr int16_t CircleCrossing = 0;
// The order counts: CutDisc takes each code from CircleParallel up as no crossing, so a code that
// comes with usable points has to stay below 30.
constexpr int16_t CircleTangent = 20;
constexpr int16_t CircleParallel = 30;
constexpr int16_t CircleMissed = 35;

// The routines read the plane as n·X = d. CutSphere also takes the signed distance n·O - d as a
// length, which needs n of length 1.
TVec3 NormalOf(const TPlane& plane) {
    return TVec3(plane.a, plane.b, plane.c);
}

// The first n cut points of the object are points of the table.
bool CutPointsReady(const TFigureModel& m, const TSurfaceRec& s, int n) {
    for (int k = 0; k < n; ++k)
        if (!m.IsPointIndex(s.CutPoints[k])) return false;
    return true;
}

bool DefiningPointsReady(const TFigureModel& m, const TSurfaceRec& s, int n) {
    for (int k = 0; k < n; ++k)
        if (!m.IsPointIndex(s.points[k])) return false;
    return true;
}

// Writes the position even when defined is false: a crossing off the object keeps its coordinates
// but is marked undefined.
void PlaceCutPoint(TFigureModel& m, int16_t i, TVec3 X, int16_t group, bool defined) {
    m.points3[i] = X;
    m.defs[i].group = group;
    m.defined[i] = defined ? 1 : 0;
}

// A chord between cut points 0 and 1 of the object, shown, in the default colour.
bool AppendChord(TSolidModel& model, const TSurfaceRec& s) {
    // Both cut points must be placed before this call. When AddFace gives a negative index no
    // plane is computed, and the placed points stay as they are.
    TFigureModel& m = *model.figure;
    TFaceRec face;
    face.SetVertices6(2, s.CutPoints[0], s.CutPoints[1], -1, -1, -1, -1);
    const int16_t added = m.AddFace(face);
    if (added < 0) return false;
    ComputeFacePlane(model, added);
    return true;
}

int CrossCount(int16_t code) {
    return code == CircleCrossing ? 2 : code == CircleTangent ? 1 : 0;
}

// The end tests fit segments run from the top circle (P) to the base circle (Q), as
// CutAxialSurface passes them; with the ends swapped they would answer for the wrong end.
bool AtOrBeyondTop(int16_t k) {
    return k == CrossBeforeP || k == CrossAtP;
}

bool AtOrBeyondBase(int16_t k) {
    return k == CrossAtQ || k == CrossBeyondQ;
}

} // namespace

// X is the foot of M on the line common to both planes, found as the meeting point of the cutting
// plane, the circle's plane and the plane through M across that line. The crossings lie h to
// either side: r = 5 with M 3 away gives h2 = 25 - 9 = 16 and h = 4. X0 is on the -u side, so two
// circles with the same N get their X0 on the same side, which CutAxialSurface relies on.
int16_t CircleCutPoints(const TPlane& plane, TVec3 N, TVec3 M, Real r, TVec3& X0, TVec3& X1) {
    const TVec3 n = NormalOf(plane);
    const TVec3 u = Vec3Cross(n, N);
    TVec3 X;
    // Parallel planes make u zero and the system singular; X0 and X1 are then left unwritten.
    if (SolveLinear3(n, N, u, TVec3(plane.d, Vec3Dot(N, M), Vec3Dot(u, M)), X) != 0) return CircleParallel;
    X0 = X;
    const TVec3 XM = X - M;
    const Real h2 = r * r - Vec3Dot(XM, XM);
    // Tested before the sign, so that a slightly negative h2 from rounding still counts as
    // touching. The tolerance applies to a squared length.
    if (fabsl(h2) < EpsFine) {
        X1 = X;
        return CircleTangent;
    }
    if (h2 < 0) return CircleMissed;
    TVec3 unit = u;
    Vec3Normalize(unit);
    const Real h = sqrtl(h2);
    X0 = X - h * unit;
    X1 = X + h * unit;
    return CircleCrossing;
}

// The section's centre is the foot of O on the plane and its radius comes from Pythagoras: R = 5
// at distance 3 gives r = 4. The three cut points become the disc's centre, a point along its
// normal and a point on its rim.
bool CutSphere(TSolidModel& model, int object) {
    TFigureModel& m = *model.figure;
    const TSurfaceRec s = m.surfaces[object];
    if (!DefiningPointsReady(m, s, 1) || !CutPointsReady(m, s, 3)) return false;
    const TPlane& plane = model.cuttingPlane;
    const TVec3 n = NormalOf(plane);
    const TVec3 O = m.points3[s.points[0]];
    const Real R = s.params[0];
    const Real e = Vec3Dot(n, O) - plane.d;
    // A plane that only touches the sphere gives no disc. Written as a negation, the test also
    // turns away a distance that is not a number.
    if (!(fabsl(e) + EpsFine <= R)) return false;
    const Real r = sqrtl(R * R - e * e);
    const TVec3 C = O - e * n;
    TVec3 e1, e2;
    Vec3OrthoBasis(n, e1, e2, false);
    Vec3SetLength(e1, r);
    const int16_t g = m.defs[s.points[0]].group;
    PlaceCutPoint(m, s.CutPoints[0], C, g, true);
    PlaceCutPoint(m, s.CutPoints[1], C + n, g, true);
    PlaceCutPoint(m, s.CutPoints[2], C + e1, g, true);
    return AddFramedSurface(
               m, TSurfaceRec(KindDisc, s.CutPoints[0], s.CutPoints[1], s.CutPoints[2], -1, r, 1, 0, 0)) >= 0;
}

bool CutDisc(TSolidModel& model, int object) {
    TFigureModel& m = *model.figure;
    const TSurfaceRec s = m.surfaces[object];
    if (!DefiningPointsReady(m, s, 1) || !CutPointsReady(m, s, 2)) return false;
    TVec3 X0, X1;
    if (CircleCutPoints(model.cuttingPlane, s.frame[2], m.points3[s.points[0]], s.params[0], X0, X1) >=
        CircleParallel)
        return false;
    const int16_t g = m.defs[s.points[0]].group;
    PlaceCutPoint(m, s.CutPoints[0], X0, g, true);
    PlaceCutPoint(m, s.CutPoints[1], X1, g, true);
    return AppendChord(model, s);
}

// The parameter t means the same here as in the ranges CutAxialSurface stores in params, so a
// crossing can be checked against the arc and then placed with one value.
TVec3 ConicPointAt(const TFigureModel& m, const TSurfaceRec& s, Real t) {
    const TVec3 c = m.points3[s.points[0]];
    const Real p = cosl(t), q = sinl(t);
    switch (s.kind) {
    case KindHyperbola:
        return Vec3PointOnHyperbola(c, s.frame[0], s.frame[1], p, q);
    case KindParabola:
        // At cos t = -1 the parabola has no point: the kernel sends it FarAway rather
        // than to infinity.
        return Vec3PointOnParabola(c, s.frame[0], s.frame[1], p, q);
    default:
        return Vec3PointOnCircle(c, s.frame[0], s.frame[1], p, q);
    }
}

bool ConicParamInRange(const TSurfaceRec& s, Real t) {
    const Real p1 = s.params[0], p2 = s.params[1];
    if (p1 <= t && t <= p2) return true;
    // A crossing may be given by another value than the one inside the stored range. Mode 1 tries
    // it one turn later. Mode 2 stands for an arc and its mirror image, so it tries 2π - t: with
    // the range 1 to 2, t = 5 gives 1.28 and is on the mirrored arc.
    const Real other = s.ConicArcMode == 1 ? t + TwoPi80 : TwoPi80 - t;
    return p1 <= other && other <= p2;
}

bool CutConic(TSolidModel& model, int object) {
    TFigureModel& m = *model.figure;
    const TSurfaceRec s = m.surfaces[object];
    // This has to come first: with an outline flag set, params hold lengths along the frame and
    // not angles, so the range test below would mean nothing.
    if (s.CutOutlineFlag >= 1) return CutDegenerateConic(model, object);
    if (!DefiningPointsReady(m, s, 1) || !CutPointsReady(m, s, 2)) return false;
    const TPlane& plane = model.cuttingPlane;
    const TVec3 n = NormalOf(plane), c = m.points3[s.points[0]];
    Real t[2];
    const bool crosses =
        s.kind == KindParabola
            ? Vec3ParabolaPlaneAngles(c, s.frame[0], s.frame[1], n, plane.d, t)
            : Vec3CurvePlaneAngles(c, s.frame[0], s.frame[1], n, plane.d, t, s.kind == KindEllipse);
    if (!crosses) return false;
    const int16_t g = m.defs[s.points[0]].group;
    bool both = true;
    for (int i = 0; i < 2; ++i) {
        const bool on = ConicParamInRange(s, t[i]);
        PlaceCutPoint(m, s.CutPoints[i], ConicPointAt(m, s, t[i]), g, on);
        // The loop goes on after a miss, so both points get their places; the chord needs both on
        // the arc.
        both = both && on;
    }
    return both && AppendChord(model, s);
}

// Gives the two lines as E[0]-E[1] and E[2]-E[3]. For outline 1 they are opposite sides of a
// rectangle about c: half sizes 3 and 2 give (-3, 2) to (3, 2) and (-3, -2) to (3, -2).
void DegenerateConicLines(const TFigureModel& m, int object, TVec3 (&E)[4]) {
    const TSurfaceRec& s = m.surfaces[object];
    const TVec3 c = m.IsPointIndex(s.points[0]) ? m.points3[s.points[0]] : TVec3();
    TVec3 U = s.params[0] * s.frame[0], V = s.params[1] * s.frame[1];
    E[0] = c - U + V;
    E[2] = c - U - V;
    // For outline 2, c is the apex and params hold apex minus crossing: the first pair for the top
    // circle, the second for the base. Hence the minus sign on params[2], which puts E[1] and E[3]
    // at the base ends while E[0] and E[2] are the top ends.
    if (s.CutOutlineFlag == 2) {
        U = -s.params[2] * s.frame[0];
        V = s.params[3] * s.frame[1];
    }
    E[1] = c + U + V;
    E[3] = c + U - V;
}

bool CutDegenerateConic(TSolidModel& model, int object) {
    TFigureModel& m = *model.figure;
    const TSurfaceRec s = m.surfaces[object];
    if (!DefiningPointsReady(m, s, 1) || !CutPointsReady(m, s, 2)) return false;
    TVec3 E[4];
    DegenerateConicLines(m, object, E);
    const int16_t g = m.defs[s.points[0]].group;
    bool both = true;
    for (int i = 0; i < 2; ++i) {
        TVec3 X;
        Real t = 0;
        const int16_t code = SegmentPlaneIntersection(model.cuttingPlane, E[2 * i], E[2 * i + 1],
                                                      model.planeTolerance, &X, &t);
        const bool on = code == CrossAtP || code == CrossBetween || code == CrossAtQ;
        // A line parallel to the plane or lying in it has no single crossing, so its cut point is
        // left untouched and the chord is dropped.
        if (code != CrossSegmentInPlane && code != CrossParallel) PlaceCutPoint(m, s.CutPoints[i], X, g, on);
        both = both && on;
    }
    return both && AppendChord(model, s);
}

// Inverts x = cos t for the ellipse and x = 1 / cos t for the hyperbola, with x measured along u
// in units of u's length. An x of 0.5 on an ellipse and of 2 on a hyperbola both give π/3; -2
// gives 2π/3, on the other branch. The result lies in 0..π, so mirrored points share it. Input out
// of range gives 0.
Real ConicParameterOfPoint(TVec3 c, TVec3 u, TVec3 X, int16_t kind) {
    const Real uu = Vec3Dot(u, u);
    if (!(uu >= Eps)) return 0;
    const Real rho = Vec3Dot(X - c, u) / uu;
    if (kind == KindEllipse) return fabsl(rho) > 1 ? 0 : acosl(rho);
    return fabsl(rho) < 1 ? 0 : acosl(1 / rho);
}

// Finds the conic's type from angles, then its centre or focus and axes from the two generators in
// the plane of symmetry, and last its parameter range from the end circles' crossings. P0 and r1
// belong to the base, P1 and r2 to the top. Each refusal comes before the first cut point is
// written.
bool CutAxialSurface(TSolidModel& model, int object) {
    TFigureModel& m = *model.figure;
    const TSurfaceRec s = m.surfaces[object];
    if (!DefiningPointsReady(m, s, 2) || !CutPointsReady(m, s, 4)) return false;
    const TPlane& plane = model.cuttingPlane;
    const Real tol = model.planeTolerance;
    const TVec3 n = NormalOf(plane);
    const TVec3 P0 = m.points3[s.points[0]], P1 = m.points3[s.points[1]];
    const TVec3 F1 = s.frame[0], F2 = s.frame[1], F3 = s.frame[2];
    const Real r1 = s.params[0], r2 = s.params[1];

    // Where the plane crosses the end circles.
    TVec3 B0, B1, T0, T1;
    const int nb = CrossCount(CircleCutPoints(plane, F3, P0, r1, B0, B1));
    const int nt = CrossCount(CircleCutPoints(plane, F3, P1, r2, T0, T1));

    // The two generators in the plane through the axis and the plane's normal.
    const TVec3 a = P1 - P0;
    // Turned to the axis's side, the normal makes at most a right angle with it, as the angle sum
    // below requires.
    TVec3 n1 = n;
    if (Vec3Dot(n, a) < 0) n1 = -1 * n;
    TVec3 w = Vec3Dot(n1, F1) * F1 + Vec3Dot(n1, F2) * F2;
    // Also covers a plane square to the axis, whose normal has no part across it: w would be zero
    // and could not be given a length.
    if (fabsl(Vec3Dot(n1, F1)) < EpsFine) w = F2;
    TVec3 wb = w, wt = w;
    Vec3SetLength(wb, r1);
    Vec3SetLength(wt, r2);
    const TVec3 Gp = P0 + wb, Gm = P0 - wb, Hp = P1 + wt, Hm = P1 - wt;
    const TVec3 V = P0 + s.params[3] * F3;
    TVec3 Xp, Xm;
    Real tp = 0, tm = 0;
    const int16_t kp = SegmentPlaneIntersection(plane, Hp, Gp, tol, &Xp, &tp);
    const int16_t km = SegmentPlaneIntersection(plane, Hm, Gm, tol, &Xm, &tm);

    const Real alpha = Vec3Angle(a, TVec3(), Hp - Gp);
    const Real beta = Vec3Angle(a, TVec3(), n1);
    const Real sum = alpha + beta;
    // With generators leaning 30° from the axis, a normal at 40° gives 70° and an ellipse, one at
    // 80° gives 110° and a hyperbola. At 90° the plane runs along a generator; for a cylinder,
    // along the axis.
    int16_t kind = sum < Pi80 / 2 ? KindEllipse : KindHyperbola;
    if (fabsl(sum - Pi80 / 2) < EpsFine && (kp == CrossParallel || km == CrossParallel)) kind = KindParabola;

    // Neither end circle is properly crossed and both generators meet the plane at or past the
    // same end, so the plane misses the surface or only touches its end.
    if (nb < 2 && nt < 2 &&
        ((AtOrBeyondTop(kp) && AtOrBeyondTop(km)) || (AtOrBeyondBase(kp) && AtOrBeyondBase(km))))
        return false;
    if (kind == KindParabola && nb + nt < 2) return false;
    if (kind == KindHyperbola && nb < 2 && nt < 2) return false;

    // The full turn stays in force for an ellipse that crosses neither end circle.
    Real p[4] = {0, TwoPi80, 0, 0};
    int16_t steps = 101, arcMode = 1, outline = 0;
    TVec3 Q[4];
    if (s.kind == KindCylinder && kind == KindParabola && nb >= 1 && nt >= 1) {
        // Along the axis: the two generators in the plane.
        outline = 1;
        arcMode = static_cast<int16_t>(nt);
        // T0 and B1 are opposite corners of the rectangle the plane cuts out, so their midpoint is
        // its centre; p then takes half its height and half its width.
        const TVec3 c = Vec3Midpoint(T0, B1);
        TVec3 along = a;
        Vec3Normalize(along);
        Q[0] = c, Q[1] = c + n1, Q[2] = c + along, Q[3] = c + Vec3Cross(n1, along);
        p[0] = sqrtl(Vec3Dot(a, a)) / 2;
        p[1] = Vec3Distance(T0, T1) / 2;
    } else if ((s.kind == KindFrustum || s.kind == KindCone) && fabsl(Vec3Dot(n, V) - plane.d) < EpsFine &&
               nb >= 1 && nt >= 1) {
        // Through the apex: the two generators from the top crossings to the base ones.
        outline = 2;
        if (kind == KindHyperbola) arcMode = 2;
        TVec3 u = Vec3Midpoint(T0, T1) - Vec3Midpoint(B0, B1);
        Vec3Normalize(u);
        const TVec3 v = Vec3Cross(n1, u);
        Q[0] = V, Q[1] = V + n1, Q[2] = V + u, Q[3] = V + v;
        p[0] = Vec3Dot(V - T0, u), p[1] = Vec3Dot(V - T0, v);
        p[2] = Vec3Dot(V - B0, u), p[3] = Vec3Dot(V - B0, v);
    } else if (kind == KindParabola) {
        // X, on the generator not parallel to the plane, is the parabola's vertex. M lies on the
        // cone's axis, and its foot on the parabola's axis is the focus F: with a half-angle of
        // 30° and X at 4 from the apex, F is 4 · sin² 30° = 1 from X.
        const TVec3 X = km == CrossParallel ? Xp : Xm;
        const TVec3 g = km == CrossParallel ? Gm - V : Gp - V;
        TVec3 toQ = g;
        Vec3SetLength(toQ, Vec3Distance(V, X));
        const TVec3 M = Vec3Midpoint(V + toQ, X);
        TVec3 F;
        Real t = 0;
        Vec3ProjectOnLine(M, X, X + g, F, t);
        const TVec3 e1 = X - F;
        TVec3 e2 = Vec3Cross(n1, e1);
        Vec3SetLength(e2, sqrtl(Vec3Dot(e1, e1)));
        Q[0] = F, Q[1] = F + n1, Q[2] = X, Q[3] = F + e2;
        if (nb == 2) p[1] = Vec3Angle(X, F, B0);
        if (nt == 2) p[0] = Vec3Angle(X, F, T0);
        if (nb == 2 && nt == 2)
            arcMode = 2;
        else if (nt == 2)
            p[1] = -p[0];
        else if (nb == 2)
            p[0] = -p[1];
    } else {
        if (s.kind == KindFrustum) {
            // The generators from the apex, which the frustum's end radii leave out.
            SegmentPlaneIntersection(plane, V, Gp, tol, &Xp, &tp);
            // The half-axis formula below needs tp and tm as fractions of the whole generator from
            // apex to base, not of the part between the end circles.
            SegmentPlaneIntersection(plane, V, Gm, tol, &Xm, &tm);
        }
        const TVec3 c = Vec3Midpoint(Xp, Xm);
        // Parameter 0 falls on the crossing with the smaller t, the one nearer the top; the arc
        // ranges below build on this.
        const TVec3 e1 = tm < tp ? Xm - c : Xp - c;
        const Real A = sqrtl(Vec3Dot(e1, e1));
        Real B = r1;
        if (s.kind != KindCylinder) {
            const Real S = sqrtl(r1 * r1 + s.params[3] * s.params[3]);
            // K is the distance from centre to focus, half the difference of the crossings' signed
            // distances from the apex. With S = 10, tp = 0.9 and tm = 0.3, K = 3; A = 5 then gives
            // B2 = 25 - 9 = 16 and B = 4.
            const Real K = fabsl(tm - tp) * S / 2;
            const Real B2 = kind == KindEllipse ? A * A - K * K : K * K - A * A;
            if (!(B2 >= EpsFine)) return false;
            B = sqrtl(B2);
        }
        TVec3 e2 = Vec3Cross(n1, e1);
        Vec3SetLength(e2, B);
        Q[0] = c, Q[1] = c + n1, Q[2] = c + e1, Q[3] = c + e2;
        const Real thetaT = nt == 2 ? ConicParameterOfPoint(c, e1, T0, kind) : 0;
        const Real thetaB = nb == 2 ? ConicParameterOfPoint(c, e1, B0, kind) : 0;
        if (kind == KindEllipse) {
            if (nt == 2) p[0] = thetaT;
            if (nb == 2) p[1] = thetaB;
        } else {
            // The order is the reverse of the ellipse's: on the branch about π a point farther
            // from the vertex has an angle nearer π/2, so the base crossing comes first.
            if (nb == 2) p[0] = thetaB;
            if (nt == 2) p[1] = thetaT;
        }
        if (nb == 2 && nt == 2) {
            arcMode = 2;
        } else if (nt == 2) {
            p[1] = TwoPi80 - p[0];
        } else if (nb == 2) {
            if (kind == KindEllipse) {
                // The arc passes through parameter 0, so it is written one turn up to keep its
                // ends ascending: thetaB = 1 gives 5.28 to 7.28.
                p[0] = TwoPi80 - thetaB, p[1] = TwoPi80 + thetaB;
            } else if (p[0] > Pi80 / 2) {
                // The branch about π runs from p[0] to its mirror value, as 2.09 to 4.19, and so
                // stays clear of π/2, where the hyperbola goes to infinity.
                p[1] = TwoPi80 - p[0];
            } else {
                p[1] = fabsl(p[0]), p[0] = -fabsl(p[0]);
            }
        }
        const Real span = kind == KindHyperbola ? 101 * (p[1] - p[0]) : 101 * (p[1] - p[0]) / TwoPi80;
        // Clamped before the cast, as a value outside 16 bits would not survive it. A quarter of
        // an ellipse gives 25 steps.
        steps = static_cast<int16_t>(std::clamp<int32_t>(RoundToInt(span), -32768, 32767));
    }

    const int16_t g = m.defs[s.points[0]].group;
    for (int k = 0; k < 4; ++k)
        PlaceCutPoint(m, s.CutPoints[k], Q[k], g, true);
    // The auxiliary point along the normal is no point of the section.
    m.attrs[s.CutPoints[1]].labelShown = 0;
    m.attrs[s.CutPoints[1]].mark = PointMarkNone;
    TSurfaceRec conic(kind, s.CutPoints[0], s.CutPoints[1], s.CutPoints[2], s.CutPoints[3], p[0], p[1], p[2],
                      p[3]);
    conic.ConicStepCount = std::max<int16_t>(steps, 10);
    // Tells CutConic how to read params later: 0 for angles, 1 or 2 for the lengths of a pair of
    // lines.
    conic.CutOutlineFlag = outline;
    conic.ConicArcMode = arcMode;
    return AddFramedSurface(m, conic) >= 0;
}

bool CutCurvedObjects(TSolidModel& model, const uint8_t* selected) {
    TFigureModel& m = *model.figure;
    // Read once before the loop, so that discs and conics added by the cuts are not cut in their
    // turn.
    const int last = m.LastSurface();
    bool any = false;
    for (int c = 0; c <= last; ++c) {
        if (!SurfaceSelected(m.surfaces[c], selected)) continue;
        const int16_t kind = m.surfaces[c].kind;
        bool cut = false;
        if (kind >= KindCylinder && kind <= KindCone)
            cut = CutAxialSurface(model, c);
        else if (kind == KindSphere)
            cut = CutSphere(model, c);
        else if (kind == KindDisc)
            cut = CutDisc(model, c);
        else if (kind >= KindEllipse && kind <= KindParabola)
            cut = CutConic(model, c);
        // The cut is made before this line, so an earlier success does not keep later objects from
        // being cut.
        any = any || cut;
    }
    return any;
}

} // namespace kv
