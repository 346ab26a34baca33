#pragma once
// Closed forms of the hyperbolic plane (curvature -1) for checking the plane
// executors: distances by acosh and the disk motions as Moebius maps, written out
// here rather than taken from the kernel.

#include <cmath>
#include <complex>

#include "kernel/Vec2.h"

namespace kvtest {

using Cx = std::complex<long double>;

inline Cx ToCx(kv::TVec2 p) {
    return {p.x, p.y};
}
inline kv::TVec2 FromCx(Cx z) {
    return {z.real(), z.imag()};
}

// The window's Cayley map of the half-plane onto the disk, which keeps 1 and -1 and
// sends i to the centre: z -> (z - i) / (1 - i z).
inline kv::TVec2 HalfPlaneToDiskRef(kv::TVec2 p) {
    const Cx z = ToCx(p), i(0, 1);
    return FromCx((z - i) / (1.0L - i * z));
}
inline kv::TVec2 DiskToHalfPlaneRef(kv::TVec2 p) {
    const Cx w = ToCx(p), i(0, 1);
    return FromCx(i * (1.0L - i * w) / (1.0L + i * w));
}

inline long double DiskDistance(kv::TVec2 p, kv::TVec2 q) {
    const long double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    const long double a = 1 - (p.x * p.x + p.y * p.y), b = 1 - (q.x * q.x + q.y * q.y);
    return std::acosh(1 + 2 * d2 / (a * b));
}
inline long double HalfPlaneDistance(kv::TVec2 p, kv::TVec2 q) {
    const long double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    return std::acosh(1 + d2 / (2 * p.y * q.y));
}
inline long double HypDistanceRef(bool halfPlane, kv::TVec2 p, kv::TVec2 q) {
    return halfPlane ? HalfPlaneDistance(p, q) : DiskDistance(p, q);
}
// Model point -> disk point.
inline kv::TVec2 ToDisk(bool halfPlane, kv::TVec2 p) {
    return halfPlane ? HalfPlaneToDiskRef(p) : p;
}
inline kv::TVec2 FromDisk(bool halfPlane, kv::TVec2 p) {
    return halfPlane ? DiskToHalfPlaneRef(p) : p;
}

// The disk motion taking a to 0: z -> (z - a) / (1 - conj(a) z).
inline kv::TVec2 DiskToOrigin(kv::TVec2 a, kv::TVec2 p) {
    const Cx A = ToCx(a), z = ToCx(p);
    return FromCx((z - A) / (1.0L - std::conj(A) * z));
}
inline kv::TVec2 DiskFromOrigin(kv::TVec2 a, kv::TVec2 p) {
    const Cx A = ToCx(a), z = ToCx(p);
    return FromCx((z + A) / (1.0L + std::conj(A) * z));
}

// The hyperbolic angle at v between the geodesics to p and to q (unsigned, radians):
// after the motion taking v to the centre of the disk the geodesics are diameters.
inline long double HypAngleRef(bool halfPlane, kv::TVec2 p, kv::TVec2 v, kv::TVec2 q) {
    const kv::TVec2 V = ToDisk(halfPlane, v);
    const Cx P = ToCx(DiskToOrigin(V, ToDisk(halfPlane, p))), Q = ToCx(DiskToOrigin(V, ToDisk(halfPlane, q)));
    return std::fabs(std::arg(Q / P));
}

// Signed distance-like test that x lies on the geodesic through p and q: the
// imaginary part of x after the motion that puts p at the centre and q on the
// positive real axis (0 on the line).
inline long double OffGeodesic(bool halfPlane, kv::TVec2 p, kv::TVec2 q, kv::TVec2 x) {
    const kv::TVec2 P = ToDisk(halfPlane, p);
    const Cx Q = ToCx(DiskToOrigin(P, ToDisk(halfPlane, q)));
    const Cx X = ToCx(DiskToOrigin(P, ToDisk(halfPlane, x)));
    return (X * std::conj(Q) / std::abs(Q)).imag();
}

// The signed hyperbolic distance of x from the geodesic through p and q (positive on
// the left of p -> q): asinh(2 Im X / (1 - |X|^2)) in the frame of OffGeodesic.
inline long double DistanceToGeodesic(bool halfPlane, kv::TVec2 p, kv::TVec2 q, kv::TVec2 x) {
    const kv::TVec2 P = ToDisk(halfPlane, p);
    const Cx Q = ToCx(DiskToOrigin(P, ToDisk(halfPlane, q)));
    const Cx X = ToCx(DiskToOrigin(P, ToDisk(halfPlane, x))) * std::conj(Q) / std::abs(Q);
    return std::asinh(2 * X.imag() / (1 - std::norm(X)));
}

} // namespace kvtest
