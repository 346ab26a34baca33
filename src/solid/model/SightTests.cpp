#include "solid/model/SightTests.h"

#include <algorithm>
#include <cmath>

#include "kernel/LineConic.h"
#include "solid/model/SpaceInline.h"

namespace kv {

namespace {

const TSurfaceRec* Object(const TFigureModel& m, int i) {
    if (!m.IsSurfaceIndex(i) || m.points3.empty()) return nullptr;
    const TSurfaceRec& s = m.surfaces[i];
    return m.IsPointIndex(s.points[0]) ? &s : nullptr;
}

// Codes of the kernel's line-sphere routine for a crossing strictly inside the
// segment: 5 the first point, 4 the second, 6 both.
bool FirstInside(int16_t code) {
    return code == 5 || code == 6;
}
bool SecondInside(int16_t code) {
    return code == 4 || code == 6;
}

// Whether segment AB stays clearly outside the ball: its closest point to the centre
// lies beyond the radius by more than any rounding of the crossing routine. Answers
// most hidden-point questions without the line-sphere routine.
bool MissesBall(TVec3 A, TVec3 B, TVec3 centre, Real radius) {
    const TVec3 w = A - centre, D = B - A;
    const Real dd = space::Dot(D, D);
    Real s = 0;
    if (dd > 0) s = std::clamp(-space::Dot(w, D) / dd, static_cast<Real>(0), static_cast<Real>(1));
    const TVec3 closest = w + s * D;
    const Real r = fabsl(radius);
    const Real reach = r + std::max(r * static_cast<Real>(1e-9), static_cast<Real>(1e-12));
    return space::Dot(closest, closest) > reach * reach;
}

} // namespace

bool IntersectSegmentDisk(const TFigureModel& model, int i, TVec3 A, TVec3 B, TVec3* at) {
    const TSurfaceRec* s = Object(model, i);
    if (!s) return false;
    const TVec3 C = model.points3[s->points[0]];
    const TVec3 N = s->frame[2];
    const Real a = space::Dot(N, A - C), b = space::Dot(N, B - C);
    if (!at && a * b > 0) return false;
    // Parallel to the plane, or in it: the crossing parameter would be 0 / 0.
    const Real d = space::Dot(N, B - A);
    if (!(fabsl(d) >= Eps)) return false;
    const Real t = -a / d;
    if (!(t >= 0 && t <= 1)) return false;
    const TVec3 X = A + t * (B - A);
    const TVec3 r = X - C;
    const Real radius = s->params[0];
    if (!(radius >= 0) || !(space::Dot(r, r) <= radius * radius)) return false;
    if (at) *at = X;
    return true;
}

bool IntersectLineCone(const TFigureModel& model, int i, TVec3 A, TVec3 B, int16_t* mask, TVec3* points,
                       Real* shading) {
    const TSurfaceRec* s = Object(model, i);
    if (!s) return false;
    const TVec3 C = model.points3[s->points[0]];
    const TVec3* F = s->frame;
    const TVec3 D = B - A, w = A - C;
    const Real z0 = space::Dot(w, F[2]), Dz = space::Dot(D, F[2]);
    const Real R = s->params[0], H = s->params[2], h0 = s->params[3];
    // Answer only: a segment whose both ends lie below the base or above the top
    // meets nothing between them.
    if (!mask && ((z0 <= 0 && z0 + Dz <= 0) || (z0 >= H && z0 + Dz >= H))) return false;
    const Real x0 = space::Dot(w, F[0]), y0 = space::Dot(w, F[1]);
    const Real Dx = space::Dot(D, F[0]), Dy = space::Dot(D, F[1]);
    const bool cylinder = !(h0 <= FarAway);
    // The sides of a cone whose apex lies on its base meet nothing.
    if (!cylinder && !(fabsl(h0) >= Eps)) return false;
    const Real R2 = R * R;
    Real a, b, c;
    if (!cylinder) {
        const Real hh = h0 * h0;
        a = hh * (Dx * Dx + Dy * Dy) - Dz * Dz * R2;
        b = (h0 - z0) * Dz * R2 + hh * (y0 * Dy + x0 * Dx);
        c = R2 * z0 * (2 * h0 - z0) + hh * (y0 * y0 + x0 * x0 - R2);
    } else {
        a = Dx * Dx + Dy * Dy;
        b = y0 * Dy + x0 * Dx;
        c = y0 * y0 + x0 * x0 - R2;
    }
    const Real delta = b * b - a * c;
    if (!(delta >= Eps) || !(fabsl(a) + fabsl(b) >= Eps)) return false;
    const Real root = sqrtl(delta);
    if (!mask && fabsl(a) >= Eps) {
        // Answer only: t = q / a for q = -b -+ root, tested as q a and q |a| against
        // |a| and a^2, without dividing.
        const Real sa = a > 0 ? 1 : -1, aa = fabsl(a);
        for (Real q : {-b - root, -b + root}) {
            const Real qs = q * sa;           // t |a|
            const Real z = z0 * aa + Dz * qs; // z |a|
            if (qs > 0 && qs <= aa && z > 0 && z < H * aa) return true;
        }
        return false;
    }
    Real t[2];
    if (fabsl(a) >= Eps) {
        t[0] = (-b - root) / a;
        t[1] = (-b + root) / a;
    } else {
        t[0] = t[1] = -c / (2 * b);
    }
    // Answer only, the test is a segment: a surface behind the observer hides nothing.
    const bool segment = mask == nullptr;
    int16_t bits = 0;
    for (int k = 0; k < 2; ++k) {
        const Real z = z0 + Dz * t[k];
        if (!(t[k] > 0 && z > 0 && z < H) || (segment && !(t[k] <= 1))) continue;
        bits = static_cast<int16_t>(bits | (1 << k));
        if (segment) return true;
        const TVec3 X = A + t[k] * D;
        if (points) points[k] = X;
        if (shading) {
            // The normal at X meets the axis where the meridian's perpendicular does.
            const Real foot = cylinder ? z : z - R2 / (h0 * h0) * (h0 - z);
            TVec3 n = X - (C + foot * F[2]);
            shading[k] = t[k];
            shading[2 + k] = Vec3Normalize(n) ? fabsl(space::Dot(n, D)) : 0;
        }
    }
    if (mask) *mask = bits;
    return bits != 0;
}

bool IntersectSegmentSphere(const TFigureModel& model, int i, TVec3 A, TVec3 B, int16_t* mask,
                            TVec3* points) {
    const TSurfaceRec* s = Object(model, i);
    if (!s) return false;
    const TVec3 centre = model.points3[s->points[0]];
    if (!points && MissesBall(A, B, centre, s->params[0])) {
        if (mask) *mask = 0;
        return false;
    }
    TVec3 P1, P2;
    const int16_t code = Vec3IntersectLineSphere(A, B, centre, s->params[0], P1, P2);
    const Real cap = s->params[1];
    const bool whole = cap + 1 < Eps;
    int16_t bits = 0;
    if (whole) {
        // Every crossing lies on a whole sphere (the antipode of the pole included).
        bits = static_cast<int16_t>((FirstInside(code) ? 1 : 0) | (SecondInside(code) ? 2 : 0));
    } else if (model.IsPointIndex(s->points[1])) {
        const TVec3 pole = model.points3[s->points[1]];
        // The part beyond the plane at the parameter `cap` of the axis from the centre
        // (0) to the pole (1).
        auto beyondCap = [&](TVec3 x) {
            TVec3 foot;
            Real h, dist, tau;
            return Vec3PerpendicularFoot(x, centre, pole, foot, h, dist, tau) && cap < tau;
        };
        if (FirstInside(code) && beyondCap(P1)) bits = static_cast<int16_t>(bits | 1);
        if (SecondInside(code) && beyondCap(P2)) bits = static_cast<int16_t>(bits | 2);
    }
    if (points) {
        points[0] = P1;
        points[1] = P2;
    }
    if (mask) *mask = bits;
    return bits != 0;
}

int16_t ComputeDandelinSphere(TVec3 (&Q)[5], Real& radius, Real& circleRadius, bool beyond) {
    TVec3 n;
    if (!Vec3PlaneNormal(Q[2], Q[3], Q[4], n, true)) return CodeCollinear;
    const TVec3 apex = Q[1];
    const TVec3 axis = Q[0] - apex;
    const Real h = sqrtl(space::Dot(axis, axis));
    if (!(h >= Eps)) return CodeNothingToShow;
    Real delta = space::Dot(n, Q[2] - apex);
    if (delta > 0) n = -n;
    delta = fabsl(delta);
    if (!(delta >= Eps)) return CodeNothingToShow;
    const Real sigma = radius / sqrtl(radius * radius + h * h);
    const TVec3 unitAxis = (1 / h) * axis;
    const Real gamma = space::Dot(unitAxis, n);
    // The sphere before the plane needs sigma > gamma, the one beyond it
    // gamma + sigma < 0; at the limits the centre runs off to infinity.
    if (!beyond && !(sigma - gamma >= Eps)) return CodeNothingToShow;
    if (beyond && !(gamma + sigma + Eps <= 0)) return CodeNothingToShow;
    const Real t = beyond ? -delta / (gamma + sigma) : delta / (sigma - gamma);
    const TVec3 centre = apex + t * unitAxis;
    const Real r = sigma * t;
    const Real cos2 = 1 - sigma * sigma;
    const TVec3 circleCentre = apex + (t * cos2) * unitAxis;
    const Real rc = cos2 < Eps ? 0 : r * sqrtl(cos2);
    TVec3 across, across2;
    Vec3OrthoBasis(axis, across, across2, false);
    Vec3SetLength(across2, rc);
    Q[0] = centre;
    Q[1] = beyond ? centre + r * n : centre - r * n;
    Q[2] = circleCentre;
    Q[3] = circleCentre + across2;
    Q[4] = across2;
    radius = r;
    circleRadius = rc;
    return 0;
}

} // namespace kv
