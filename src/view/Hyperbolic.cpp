#include "view/Hyperbolic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kv {

namespace {

constexpr TVec2 Origin{};
constexpr TVec2 One{1, 0};

Real Norm2(TVec2 a) {
    return a.x * a.x + a.y * a.y;
}
Real Length(TVec2 a) {
    return std::sqrt(Norm2(a));
}
TVec2 Neg(TVec2 a) {
    return {-a.x, -a.y};
}
// a * conj(b) as complex numbers.
TVec2 MulConj(TVec2 a, TVec2 b) {
    return {a.x * b.x + a.y * b.y, a.y * b.x - a.x * b.y};
}

// a / b; next to b = 0 the factor 1 / |b|^2 stays at 1 / Eps, so that a point
// mapped to infinity lands far away instead of on a division by zero.
TVec2 DivGuarded(TVec2 a, TVec2 b) {
    Real q = Norm2(b);
    Real s = q < Eps ? 1 / Eps : 1 / q;
    return s * MulConj(a, b);
}

bool Degenerate(TVec2 d) {
    return std::fabs(d.x) + std::fabs(d.y) < EpsFine;
}

// The orthogonal circles of the disk are those of the unit circle.
int16_t OrthogonalToUnitCircle(TVec2 P, TVec2 Q, TGeodesic& g) {
    return Vec2OrthogonalCircle(Origin, One, P, Q, g);
}

} // namespace

const Real HypBoundaryDistance = std::log((2 - EpsFine) / EpsFine);

Real HypRadiusToDistance(Real r) {
    // The cap keeps a boundary point at a finite distance; taken as the closed
    // form, since 1 - EpsFine rounded to 64 bits would move it in the 7th digit.
    if (r + EpsFine > 1) return HypBoundaryDistance;
    // ln((1 + r) / (1 - r)), without losing the digits of a short distance.
    return 2 * std::atanh(r);
}

// tanh(d / 2) is (e^d - 1) / (e^d + 1) without the overflow of e^d for a large
// typed distance: it saturates at 1 instead of becoming inf / inf.
Real HypDistanceToRadius(Real d) {
    return std::tanh(d / 2);
}

Real HypDistance(THypModel model, TVec2 P, TVec2 Q) {
    Real n2 = Norm2(P - Q);
    Real n = n2 < Eps ? 0 : std::sqrt(n2);
    TVec2 w = model == THypModel::HalfPlane ? TVec2(P.x - Q.x, P.y + Q.y) : One - MulConj(Q, P);
    Real m2 = Norm2(w);
    Real m = m2 < Eps ? 0 : std::sqrt(m2);
    if (m < EpsFine) return FarAway;
    return HypRadiusToDistance(n / m);
}

Real PlaneDistance(bool hyperbolic, THypModel model, TVec2 P, TVec2 Q) {
    return hyperbolic ? HypDistance(model, P, Q) : Vec2Distance(&P, &Q);
}

void DiskToHalfPlane(TVec2& p) {
    p = DivGuarded(TVec2(p.x, p.y + 1), TVec2(1 - p.y, p.x));
}

void HalfPlaneToDisk(TVec2& p) {
    p = DivGuarded(TVec2(p.x, p.y - 1), TVec2(p.y + 1, -p.x));
}

void HypConvertPoints(TVec2* points, int32_t count, THypModel from, THypModel to) {
    if (from == to) return;
    for (int32_t i = 0; i < count; ++i) {
        if (to == THypModel::HalfPlane)
            DiskToHalfPlane(points[i]);
        else
            HalfPlaneToDisk(points[i]);
    }
}

int MoveToOrigin(THypModel model, TVec2 a, TVec2& p) {
    if (model == THypModel::HalfPlane) {
        HalfPlaneToDisk(a);
        HalfPlaneToDisk(p);
    }
    TVec2 d = One - MulConj(p, a);
    if (Degenerate(d)) return 0;
    p = DivGuarded(p - a, d);
    return 1;
}

int MoveFromOrigin(THypModel model, TVec2 a, TVec2& p) {
    if (model == THypModel::HalfPlane) HalfPlaneToDisk(a);
    TVec2 d = One + MulConj(p, a);
    if (Degenerate(d)) return 0;
    p = DivGuarded(p + a, d);
    if (model == THypModel::HalfPlane) DiskToHalfPlane(p);
    return 1;
}

Real HypAngle(THypModel model, TVec2 P, TVec2 V, TVec2 Q) {
    MoveToOrigin(model, V, P);
    MoveToOrigin(model, V, Q);
    bool obtuse = Vec2Dot(&P, &Q) < 0;
    if (Norm2(P) < EpsFine || Norm2(Q) < EpsFine) return 0;
    // Lines through the centre are diameters: the Euclidean angle there is the
    // hyperbolic one.
    Real theta = Vec2SignedAngle(P, Origin, Q);
    if (std::fabs(theta) < 0.1L && obtuse) theta = PiDouble;
    if (std::fabs(theta) > 3.0L && !obtuse) theta = 0;
    return theta;
}

int16_t HypGeodesicDisk(TVec2 P, TVec2 Q, TGeodesic& g) {
    return OrthogonalToUnitCircle(P, Q, g);
}

int16_t HypGeodesicHalfPlane(TVec2 P, TVec2 Q, TGeodesic& g) {
    if (Vec2TaxicabDistance(&P, &Q) < EpsFine) return CodeCoincident;
    // The circle through Q and its mirror image is centred on the real axis.
    g.straight = !Vec2Circumcenter(Q, P, TVec2(Q.x, -Q.y), &g.centre);
    if (g.straight) {
        // A vertical line: its ends are its foot and the point at infinity above it.
        g.centre = TVec2(P.x, 0);
        g.end[0] = g.centre;
        g.end[1] = TVec2(P.x, FarAway);
        // The ordering rule below, without the rounding of FarAway: for points
        // closer than its last bit the distances to the top end would tie.
        if (P.y > Q.y) std::swap(g.end[0], g.end[1]);
        return 0;
    }
    g.centre.y = 0;
    Real r = Length(g.centre - P);
    g.end[0] = TVec2(g.centre.x - r, 0);
    g.end[1] = TVec2(g.centre.x + r, 0);
    if (Norm2(P - g.end[1]) < Norm2(Q - g.end[1])) std::swap(g.end[0], g.end[1]);
    return 0;
}

int16_t HypGeodesic(THypModel model, TVec2 P, TVec2 Q, TGeodesic& g) {
    return model == THypModel::HalfPlane ? HypGeodesicHalfPlane(P, Q, g) : HypGeodesicDisk(P, Q, g);
}

int HypCommonPerpendicular(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2 D, TVec2& F1, TVec2& F2) {
    // With A at the centre the first line is the diameter through b.
    MoveToOrigin(model, A, B);
    MoveToOrigin(model, A, C);
    MoveToOrigin(model, A, D);
    TGeodesic g;
    if (HypGeodesicDisk(C, D, g) != 0 || g.straight) return 0;
    TVec2 K = g.centre;
    Real radius = Length(K - C);
    TVec2 foot;
    Real t;
    if (!Vec2ProjectOnLine(K, Origin, B, &foot, &t)) return 0;
    Real k = t * Length(B);
    // |k| >= 1: the second circle reaches the diameter, the lines meet or are asymptotic.
    if (std::fabs(k) + Eps > 1) return 0;
    TVec2 f1, f2;
    if (std::fabs(k) < Eps) {
        // The common perpendicular is the diameter through K.
        f2 = K - (radius / Length(K)) * K;
    } else {
        // The circle orthogonal to the unit circle centred on the first line
        // and orthogonal to the second geodesic: its centre Y has K.Y = 1.
        TVec2 Y = (1 / Vec2Dot(&K, &B)) * B;
        Real yy = Norm2(Y);
        Real rho = std::sqrt(std::max<Real>(0, yy - 1));
        f1 = Y - (rho / std::sqrt(yy)) * Y;
        TVec2 meet[2];
        if (Vec2IntersectCircles(Y, f1, K, C, meet) < 3) return 0;
        f2 = Norm2(meet[0]) <= 1 ? meet[0] : meet[1];
    }
    MoveFromOrigin(model, A, f1);
    MoveFromOrigin(model, A, f2);
    F1 = f1;
    F2 = f2;
    return 1;
}

int HypCircleToModel(THypModel model, TVec2 C, TVec2 P, TVec2& M) {
    M = C;
    Real d = HypDistance(model, C, P);
    if (d < EpsFine) return 0;
    // V: the direction, at the centre of the disk, of a symmetry line of the
    // figure (the diameter through C, or the vertical line through C).
    TVec2 V;
    if (model == THypModel::HalfPlane) {
        V = TVec2(C.x, C.y + 1);
        MoveToOrigin(model, C, V);
    } else {
        if (Norm2(C) < EpsFine) return 1; // concentric with the disk
        V = C;
    }
    Vec2SetLength(&V, HypDistanceToRadius(d));
    TVec2 W = Neg(V);
    MoveFromOrigin(model, C, V);
    MoveFromOrigin(model, C, W);
    M = Vec2Midpoint(&V, &W);
    return 1;
}

int16_t HypIntersectLines(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2 D, TVec2& X) {
    MoveToOrigin(model, A, B);
    MoveToOrigin(model, A, C);
    MoveToOrigin(model, A, D);
    TGeodesic g;
    if (HypGeodesicDisk(C, D, g) != 0) return CodeCoincident;
    if (g.straight) { // both lines pass through A
        X = A;
        return 0;
    }
    TVec2 meet[2];
    int16_t code = Vec2IntersectLineCircle(Origin, B, g.centre, Length(g.centre - C), meet);
    if (code % 32 > 6) return CodeNoIntersection;
    TVec2 x = Norm2(meet[0]) < 1 ? meet[0] : meet[1];
    // Only asymptotically parallel lines get here: their meeting point is ideal.
    if (Norm2(x) >= 1 - EpsFine) return CodeNoIntersection;
    MoveFromOrigin(model, A, x);
    X = x;
    return 0;
}

void HypPointOnSegment(THypModel model, TVec2 A, TVec2 B, Real t, TVec2& X) {
    MoveToOrigin(model, A, B);
    Real q = Norm2(B);
    Real r = q < Eps ? 0 : std::sqrt(q);
    if (r > Eps) B = (HypDistanceToRadius(t * HypRadiusToDistance(r)) / r) * B;
    MoveFromOrigin(model, A, B);
    X = B;
}

int16_t HypPerpendicular(THypModel model, TVec2 A, TVec2 B, TVec2 P, TVec2& X, int mode) {
    if (mode == HypPerpSecondPoint) {
        MoveToOrigin(model, P, A);
        MoveToOrigin(model, P, B);
        TGeodesic g;
        if (HypGeodesicDisk(A, B, g) != 0) return CodeCoincident;
        TVec2 v = B - A, w;
        if (g.straight) {
            w = TVec2(-v.y, v.x);
        } else {
            w = g.centre;
            if (Vec2Cross(v, w) < 0) w = Neg(w);
        }
        Vec2SetLength(&w, HypSecondPointRadius);
        MoveFromOrigin(model, P, w);
        X = w;
        return 0;
    }
    X = A;
    MoveToOrigin(model, A, B);
    MoveToOrigin(model, A, P);
    Real lb = Length(B), lp = Length(P);
    if (lb < Eps || lp < Eps) return CodeCoincident;
    TVec2 u = (1 / lb) * B;
    Real c = Vec2Dot(&P, &u) / lp;     // cosine of the angle at A
    if (std::fabs(c) <= Eps) return 0; // the foot is A itself
    // The perpendicular through p is orthogonal to the unit circle and to the
    // diameter: its centre k u lies on the diameter, and its point inside the
    // disk on the diameter is the foot, k - sqrt(k^2 - 1) = 1 / (k + sqrt(k^2 - 1)).
    Real k = (lp * lp + 1) / (2 * c * lp);
    Real m = std::sqrt(std::max<Real>(0, k * k - 1));
    TVec2 x = (k >= 0 ? 1 / (k + m) : 1 / (k - m)) * u;
    MoveFromOrigin(model, A, x);
    X = x;
    return 0;
}

int HypCircumcenter(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2& X) {
    TVec2 m1, m2, p1, p2;
    HypPointOnSegment(model, A, B, 0.5L, m1);
    HypPointOnSegment(model, B, C, 0.5L, m2);
    if (HypPerpendicular(model, A, B, m1, p1, HypPerpSecondPoint) != 0) return 0;
    if (HypPerpendicular(model, B, C, m2, p2, HypPerpSecondPoint) != 0) return 0;
    return HypIntersectLines(model, m1, p1, m2, p2, X) == 0 ? 1 : 0;
}

bool HypIncenter(THypModel model, const TVec2 T[3], TVec2 out[4], bool touch) {
    TVec2 d1, d2;
    if (!HypBisector(model, T[1], T[0], T[2], d1)) return false;
    if (!HypBisector(model, T[2], T[1], T[0], d2)) return false;
    if (HypIntersectLines(model, T[0], d1, T[1], d2, out[0]) != 0) return false;
    if (!touch) return true;
    for (int i = 0; i < 3; ++i)
        if (HypPerpendicular(model, T[i], T[(i + 1) % 3], out[0], out[i + 1], HypPerpFoot) != 0) return false;
    return true;
}

int HypOrthocenter(THypModel model, TVec2 T[3]) {
    TVec2 f1, f2, h;
    if (HypPerpendicular(model, T[0], T[1], T[2], f1, HypPerpFoot) != 0) return 0;
    if (HypPerpendicular(model, T[2], T[0], T[1], f2, HypPerpFoot) != 0) return 0;
    if (HypIntersectLines(model, T[1], f2, T[2], f1, h) != 0) return 0;
    T[0] = h;
    return 1;
}

void HypCentroid(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2& X) {
    TVec2 m1, m2;
    HypPointOnSegment(model, A, B, 0.5L, m1);
    HypPointOnSegment(model, B, C, 0.5L, m2);
    if (Length(C - m1) < EpsFine)
        X = C;
    else if (Length(A - m2) < EpsFine)
        X = A;
    else
        HypIntersectLines(model, A, m2, C, m1, X);
}

void HypRotateAbout(THypModel model, TVec2 C, TVec2 P, Real angle, TVec2& X) {
    if (Length(P - C) < EpsFine) {
        X = C;
        return;
    }
    MoveToOrigin(model, C, P);
    Vec2Rotate(&P, angle);
    MoveFromOrigin(model, C, P);
    X = P;
}

void HypPolygonAreaPerimeter(THypModel model, TVec2* points, int32_t last, TVec2& out) {
    out = TVec2();
    if (last < 0) return;
    const int32_t n = last + 1;
    points[n] = points[0];
    points[n + 1] = points[1];
    // The signed angles of a counter-clockwise polygon are minus its interior
    // angles, those of a clockwise one the interior angles, each wrapped into
    // (-pi, pi]: a reflex vertex comes out with the wrong sign. Taken modulo
    // 2 pi they are the interior angles of one of the two orientations; the sum
    // tells which, as the angles of a simple polygon add up to at most (n - 2) pi.
    Real sum = 0, perimeter = 0;
    for (int32_t l = 1; l <= n; ++l) {
        Real theta = HypAngle(model, points[l - 1], points[l], points[l + 1]);
        sum += theta < 0 ? theta + 2 * Pi80 : theta;
        perimeter += HypDistance(model, points[l - 1], points[l]);
    }
    const Real flat = (n - 2) * Pi80;
    if (sum > flat) sum = 2 * Pi80 * n - sum;
    out = TVec2(flat - sum, perimeter);
}

int16_t HypTangentsFromPoint(THypModel model, TVec2 C, TVec2 Q, TVec2 P, TVec2 out[2]) {
    // With P at the centre the tangents are diameters: Euclidean tangents.
    MoveToOrigin(model, P, C);
    MoveToOrigin(model, P, Q);
    TVec2 M; // the constructions work in the disk whatever the window's model
    if (!HypCircleToModel(THypModel::Disk, C, Q, M)) return CodeCoincident;
    Real rho = Length(M - Q), m = Length(M);
    if (m < rho + EpsFine) return CodeInconsistent;
    Real alpha = std::acos(rho / m);
    TVec2 v = (-rho / m) * M; // from M towards the centre, of length rho
    TVec2 v0 = v, v1 = v;
    Vec2Rotate(&v0, alpha);
    Vec2Rotate(&v1, -alpha);
    out[0] = M + v0;
    out[1] = M + v1;
    MoveFromOrigin(model, P, out[0]);
    MoveFromOrigin(model, P, out[1]);
    return 0;
}

int16_t HypCommonTangents(THypModel model, TVec2 C1, TVec2 Q1, TVec2 C2, TVec2 Q2, bool inner, TVec2 out1[2],
                          TVec2 out2[2]) {
    TVec2 q1 = Q1;
    MoveToOrigin(model, C1, q1);
    Real r1 = Length(q1);
    if (r1 < EpsFine) {
        out1[0] = out1[1] = C1;
        return HypTangentsFromPoint(model, C2, Q2, C1, out2);
    }
    TVec2 c2 = C2, q2 = Q2;
    MoveToOrigin(model, C1, c2);
    MoveToOrigin(model, C1, q2);
    TVec2 M2;
    HypCircleToModel(THypModel::Disk, c2, q2, M2);
    Real rho2 = Length(M2 - q2);
    if (rho2 < EpsFine) {
        out2[0] = out2[1] = C2;
        return HypTangentsFromPoint(model, C1, Q1, C2, out1);
    }
    // A geodesic touching circle 1 (radius r1 about the centre) from outside is
    // a circle orthogonal to the unit circle with radius h whose centre Z lies
    // at h + r1 from the centre; it touches circle 2 from outside (outer
    // tangents) or holds it inside (inner tangents).
    Real h = (1 / r1 - r1) * 0.5L;
    TVec2 Z[2];
    TVec2 through2(M2.x + (inner ? h - rho2 : h + rho2), M2.y);
    if (Vec2IntersectCircles(Origin, TVec2(h + r1, 0), M2, through2, Z) == CirclesNone) return CodeNotFound;
    if (Vec2Cross(M2, Z[0]) < 0) std::swap(Z[0], Z[1]);
    for (int k = 0; k < 2; ++k) {
        out1[k] = Z[k] - (h / Length(Z[k])) * Z[k];
        out2[k] = Z[k] - (h / Length(Z[k] - M2)) * (Z[k] - M2);
        MoveFromOrigin(model, C1, out1[k]);
        MoveFromOrigin(model, C1, out2[k]);
    }
    return 0;
}

int16_t HypIntersectLineCircle(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2 Q, TVec2 out[2]) {
    TVec2 b = B;
    MoveToOrigin(model, A, b);
    MoveToOrigin(model, A, C);
    MoveToOrigin(model, A, Q);
    TVec2 M;
    HypCircleToModel(THypModel::Disk, C, Q, M);
    int16_t code = Vec2IntersectLineCircle(Origin, b, M, Length(M - Q), out);
    if (code == PosNone) return code;
    // Mixes the moved b with the unmoved A; stored figures pick the meeting
    // points by this order, so it stays.
    TVec2 along = b - A;
    TVec2 between = out[0] - out[1];
    if (Vec2Dot(&between, &along) < 0) std::swap(out[0], out[1]);
    MoveFromOrigin(model, A, out[0]);
    MoveFromOrigin(model, A, out[1]);
    return code;
}

void HypTurnRay(THypModel model, TVec2 V, TVec2 P, Real angle, TVec2& X) {
    MoveToOrigin(model, V, P);
    Vec2Rotate(&P, angle);
    Vec2SetLength(&P, HypSecondPointRadius);
    MoveFromOrigin(model, V, P);
    X = P;
}

void HypRotateDilate(THypModel model, TVec2 C, TVec2 P, Real angle, Real factor, TVec2& X) {
    MoveToOrigin(model, C, P);
    Vec2Rotate(&P, angle);
    Real q = Norm2(P);
    Real r = q < Eps ? 0 : std::sqrt(q);
    if (std::fabs(factor - 1) > Eps && r > Eps)
        P = (HypDistanceToRadius(factor * HypRadiusToDistance(r)) / r) * P;
    MoveFromOrigin(model, C, P);
    X = P;
}

void HypRotateAboutPoint(THypModel model, TVec2 A, Real cosA, Real sinA, TVec2& p) {
    MoveToOrigin(model, A, p);
    p = TVec2(p.x * cosA - p.y * sinA, p.y * cosA + p.x * sinA);
    MoveFromOrigin(model, A, p);
}

int HypTransport(THypModel model, TVec2 A, TVec2 B, TVec2 P, TVec2& X) {
    // Conjugate of the translation along a diameter: A to the centre, the
    // centre to b (the image of B), and back with A.
    if (model == THypModel::HalfPlane) {
        HalfPlaneToDisk(A);
        HalfPlaneToDisk(B);
        HalfPlaneToDisk(P);
    }
    const THypModel disk = THypModel::Disk;
    int ok = MoveToOrigin(disk, A, B);
    ok &= MoveToOrigin(disk, A, P);
    ok &= MoveFromOrigin(disk, B, P);
    ok &= MoveFromOrigin(disk, A, P);
    if (model == THypModel::HalfPlane) DiskToHalfPlane(P);
    X = P;
    return ok;
}

int16_t HypRegularPolygon(THypModel model, TVec2* points, int32_t count, Real interiorAngle) {
    const Real s = std::sin(Pi80 - interiorAngle), c = std::cos(Pi80 - interiorAngle);
    for (int32_t i = 2; i < count; ++i) {
        TVec2 z = points[i - 2];
        if (!MoveToOrigin(model, points[i - 1], z)) return CodeNotFound;
        // The previous vertex seen from the centre, turned clockwise by the angle.
        TVec2 w(z.y * s - z.x * c, -(z.x * s + z.y * c));
        if (!MoveFromOrigin(model, points[i - 1], w)) return CodeNotFound;
        points[i] = w;
    }
    return 0;
}

bool HypBisector(THypModel model, TVec2 P, TVec2 V, TVec2 Q, TVec2& X) {
    MoveToOrigin(model, V, P);
    MoveToOrigin(model, V, Q);
    if (!Vec2Normalize(&P) || !Vec2Normalize(&Q)) return false;
    TVec2 m = Vec2Midpoint(&P, &Q);
    MoveFromOrigin(model, V, m);
    X = m;
    return true;
}

bool HypPointAtDistance(THypModel model, TVec2 A, TVec2& B, Real d) {
    TVec2 b = B;
    MoveToOrigin(model, A, b);
    if (!Vec2SetLength(&b, HypDistanceToRadius(d))) return false;
    MoveFromOrigin(model, A, b);
    B = b;
    return true;
}

Real HypParallelismAngle(THypModel model, TVec2 A, TVec2 P) {
    MoveToOrigin(model, A, P);
    Real q = Norm2(P);
    // A point on the boundary gives 0, not a small negative angle.
    Real g = q < Eps ? 0 : std::min<Real>(1, std::sqrt(q));
    return 2 * std::atan((1 - g) / (1 + g)) * (180 / Pi80);
}

int16_t SphGreatCircle(TVec3 P, TVec3 Q, TVec3 frame[3], Real& angle) {
    frame[0] = P;
    angle = Vec3Angle(P, ZeroVec3, Q);
    TVec3 n = Vec3Cross(P, Q);
    if (!Vec3Normalize(n)) return CodeCollinear;
    frame[1] = Vec3Cross(n, P);
    frame[2] = n;
    return 0;
}

int16_t Vec2OrthogonalCircle(TVec2 O, TVec2 R, TVec2 P, TVec2 Q, TGeodesic& g) {
    if (Vec2TaxicabDistance(&P, &Q) < EpsFine) return CodeCoincident;
    const Real k = Norm2(R - O); // squared radius of the reference circle
    // Inverted in the reference circle, P gives a third point of the orthogonal
    // circle. Next to the centre its image is too far off, so Q is taken when it
    // lies farther out (never the centre itself, which has no image).
    TVec2 v = P - O, w = Q - O;
    if (Norm2(v) < EpsFine && Norm2(w) > Norm2(v)) v = w;
    TVec2 image = O + (k / Norm2(v)) * v;
    g.straight = !Vec2Circumcenter(Q, P, image, &g.centre);
    if (g.straight)
        Vec2IntersectLineCircle(Q, P, O, std::sqrt(k), g.end);
    else
        Vec2IntersectCircles(O, R, g.centre, image, g.end);
    if (Norm2(P - g.end[1]) < Norm2(Q - g.end[1])) std::swap(g.end[0], g.end[1]);
    return 0;
}

} // namespace kv
