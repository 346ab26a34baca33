#!/usr/bin/env python3
"""Reference vertices of the regular polygon built on a side (from its end A to its end B,
the polygon turning counter-clockwise: A, B, then the other vertices in order).

Computed with mpmath at 40 digits from the polygon's circumcentre, not by walking
from vertex to vertex:
- Euclidean plane: the centre on the left normal of AB at (|AB| / 2) cot(pi / n), each
  vertex the one before it turned by 2 pi / n about the centre;
- hyperbolic plane: Moebius maps of the disk carry A to -t and B to t on the real axis
  (t = tanh(d / 4), d the distance AB); the circumradius R has sinh R = sinh(d / 2) /
  sin(pi / n) (right triangle at the side's midpoint), the centre lies on the imaginary
  axis at distance h with cosh R = cosh(d / 2) cosh h; moved to the origin, the vertices
  are A turned by multiples of the angle that takes A to B. The half-plane cases go to
  the disk by w = (z - i) / (z + i) and back;
- sphere: the centre C on the great circle bisecting AB, on the side of A x B, with
  sin rho = sin(d / 2) / sin(pi / n) and cos rho = cos(d / 2) cos h; the vertices are A
  turned about C by multiples of the angle that takes A to B (Rodrigues).
Writes tests/plane/data/polygon_on_side.tsv (sections euclid, disk, half: inputs n, A,
B; expected the n vertices) and tests/sphere/data/polygon_on_side.tsv (section sphere).

Usage: python3 tools/ref_polygon_on_side.py [plane-output [sphere-output]]
"""

import os

from mpmath import acosh, arg, asinh, atanh, conj, cos, cosh, cot, exp, mp, mpc, mpf, pi, sin, sinh, sqrt, tanh

import refcommon
from refcommon import add, cross, dot, mul, norm, row, sub, unit, write_rows

import toolargs

mp.dps = 40

TOL = mpf(10) ** -30


# --- the Euclidean plane -----------------------------------------------------------


def euclid_polygon(n, A, B):
    side = norm(sub(B, A))
    u = mul(1 / side, sub(B, A))
    normal = (-u[1], u[0])
    centre = add(mul(mpf(1) / 2, add(A, B)), mul(side / 2 * cot(pi / n), normal))
    a = mpc(*sub(A, centre))
    turn = exp(mpc(0, 2 * pi / n))
    out = []
    for k in range(n):
        z = a * turn**k
        out.append((centre[0] + z.real, centre[1] + z.imag))
    assert norm(sub(out[1], B)) < TOL
    return out


# --- the hyperbolic plane -----------------------------------------------------------


def move(z, a):
    """The disk's Moebius map taking a to 0."""
    return (z - a) / (1 - conj(a) * z)


def move_back(w, a):
    return (w + a) / (1 + conj(a) * w)


def disk_polygon(n, a, b):
    b1 = move(b, a)
    phi = arg(b1)
    d = 2 * atanh(abs(b1))
    t = tanh(d / 4)

    def to_frame(z):
        w = move(z, a) * exp(mpc(0, -phi))
        return (w - t) / (1 - t * w)

    def from_frame(w):
        return move_back(exp(mpc(0, phi)) * ((w + t) / (1 + t * w)), a)

    assert abs(to_frame(a) + t) < TOL and abs(to_frame(b) - t) < TOL
    R = asinh(sinh(d / 2) / sin(pi / n))
    h = acosh(cosh(R) / cosh(d / 2))
    c = mpc(0, tanh(h / 2))
    A, B = move(-t, c), move(t, c)
    turn = B / A
    assert abs(abs(turn) - 1) < TOL
    # Counter-clockwise about the centre, one n-th of a turn per side.
    assert abs(arg(turn) - 2 * pi / n) < TOL
    out = [from_frame(move_back(A * turn**k, c)) for k in range(n)]
    assert abs(out[0] - a) < TOL and abs(out[1] - b) < TOL
    return out


def half_to_disk(z):
    return (z - mpc(0, 1)) / (z + mpc(0, 1))


def disk_to_half(w):
    return mpc(0, 1) * (1 + w) / (1 - w)


def half_polygon(n, a, b):
    return [disk_to_half(w) for w in disk_polygon(n, half_to_disk(a), half_to_disk(b))]


# --- the sphere ------------------------------------------------------------------------


def rotate(p, axis, angle):
    """p turned about the unit axis by the angle (right hand)."""
    c, s = cos(angle), sin(angle)
    return add(add(mul(c, p), mul(s, cross(axis, p))), mul((1 - c) * dot(axis, p), axis))


def sphere_polygon(n, A, B):
    d = mp.acos(dot(A, B))
    M, N = unit(add(A, B)), unit(cross(A, B))
    rho = mp.asin(sin(d / 2) / sin(pi / n))
    h = mp.acos(cos(rho) / cos(d / 2))
    C = add(mul(cos(h), M), mul(sin(h), N))
    assert abs(mp.acos(dot(C, A)) - rho) < TOL and abs(mp.acos(dot(C, B)) - rho) < TOL
    out = [rotate(A, C, 2 * pi * k / n) for k in range(n)]
    assert norm(sub(out[1], B)) < TOL
    return out


def lat_lon(lat, lon):
    lat, lon = mpf(lat), mpf(lon)
    return (cos(lat) * cos(lon), cos(lat) * sin(lon), sin(lat))


def c2(z):
    return (z.real, z.imag)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = toolargs.output_paths(__doc__, [
        ("plane", os.path.join(here, "..", "tests", "plane", "data", "polygon_on_side.tsv"), "the plane table"),
        ("sphere", os.path.join(here, "..", "tests", "sphere", "data", "polygon_on_side.tsv"),
         "the sphere table")])

    for name, n, A, B in [("triangle", 3, ("0.25", "-0.5"), ("1.5", "0.25")),
                          ("square_reversed", 4, ("1", "0"), ("0", "0")),
                          ("pentagon", 5, ("-3.7", "2.2"), ("-1.1", "-0.4")),
                          ("octagon", 8, ("0.125", "0.375"), ("0.5", "-0.75")),
                          ("17-gon", 17, ("2", "1"), ("2.25", "1.5"))]:
        A, B = (mpf(A[0]), mpf(A[1])), (mpf(B[0]), mpf(B[1]))
        row("euclid", name, [n, A, B], euclid_polygon(n, A, B))

    for name, n, a, b in [("triangle", 3, ("-0.2", "-0.1"), ("0.15", "-0.05")),
                          ("square", 4, ("-0.2", "-0.1"), ("0.15", "-0.05")),
                          ("heptagon", 7, ("-0.2", "-0.1"), ("0.15", "-0.05")),
                          ("pentagon_off_centre", 5, ("0.3", "0.4"), ("0.1", "0.55")),
                          ("hexagon_reversed", 6, ("0.05", "0.02"), ("-0.25", "0.1"))]:
        a, b = mpc(*a), mpc(*b)
        row("disk", name, [n, c2(a), c2(b)], [c2(z) for z in disk_polygon(n, a, b)])

    for name, n, a, b in [("triangle", 3, ("0.2", "0.8"), ("0.9", "1.3")),
                          ("pentagon", 5, ("0.2", "0.8"), ("0.9", "1.3")),
                          ("hexagon", 6, ("-1", "2"), ("-0.4", "1.5")),
                          ("square_reversed", 4, ("0.5", "1"), ("-0.5", "1"))]:
        a, b = mpc(*a), mpc(*b)
        row("half", name, [n, c2(a), c2(b)], [c2(z) for z in half_polygon(n, a, b)])

    write_rows("ref_polygon_on_side.py", "polygon_on_side.tsv", out=args.plane)
    refcommon.ROWS.clear()

    for name, n, A, B in [("square_on_the_equator", 4, lat_lon(0, 0), lat_lon(0, 1)),
                          ("triangle", 3, lat_lon("0.3", "0.2"), lat_lon("0.5", "0.9")),
                          ("pentagon", 5, lat_lon("-0.4", "2"), lat_lon("-0.1", "2.3")),
                          ("hexagon_reversed", 6, lat_lon("0.7", "-1"), lat_lon("0.6", "-1.4")),
                          ("11-gon", 11, lat_lon("1.2", "0.5"), lat_lon("1.1", "0.6"))]:
        row("sphere", name, [n, A, B], sphere_polygon(n, A, B))
    write_rows("ref_polygon_on_side.py", "polygon_on_side.tsv", out=args.sphere)


if __name__ == "__main__":
    main()
