#!/usr/bin/env python3
"""Reference values for the plane construction and triangle-centre tests.

Computed with mpmath at 40 digits by textbook methods that differ from the
kernel's own (feet of perpendiculars, Thales circles, complex Descartes
theorem, ...). Writes tests/kernel/data/plane.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

Usage: python3 tools/ref_plane.py [output-file]
"""

from mpmath import mp, mpf, mpc, sqrt, atan2, cos, sin, fabs, matrix, lu_solve

from refcommon import P, add, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40


def perp(a):  # turned counter-clockwise
    return (-a[1], a[0])


def foot(p, a, b):
    d = sub(b, a)
    return add(a, mul(dot(sub(p, a), d) / dot(d, d), d))


def polar(r, ang):
    return (r * cos(ang), r * sin(ang))


# --- line meeting points ----------------------------------------------------
def lines():
    cases = [
        ("cross", P(0, 0), P(2, 0), P(1, -1), P(1, 1)),
        ("skew", P("0.3", "-1.7"), P("4.1", "2.2"), P(-3, 5), P("2.5", "-0.25")),
        ("beyond_ends", P(1, 1), P(2, 3), P(10, 0), P(11, "0.5")),
        ("far", P(0, 0), P(1, 0), P(0, 1), P(1, "1.0000000000005")),
    ]
    for name, a, b, c, d in cases:
        # Solve a + t(b - a) = c + s(d - c) as a 2 x 2 system.
        M = matrix([[b[0] - a[0], -(d[0] - c[0])], [b[1] - a[1], -(d[1] - c[1])]])
        t, s = lu_solve(M, matrix([c[0] - a[0], c[1] - a[1]]))
        code = 30 if (fabs(t) > mpf("1e12") or fabs(s) > mpf("1e12")) else 0
        p = add(a, mul(t, sub(b, a))) if code == 0 else P(0, 0)
        row("lines", name, [a, b, c, d], [code, t, s, p])


def set_distance():
    for name, a, p, ln in [
        ("unit", P(1, 1), P(4, 5), mpf(10)),
        ("negative", P(-2, "0.5"), P("0.7", "-3.1"), mpf("-2.5")),
    ]:
        ang = atan2(p[1] - a[1], p[0] - a[0])
        row("setdistance", name, [a, p, ln], [add(a, polar(ln, ang))])


def reflect():
    for name, p, d in [
        ("diagonal", P(1, 0), P(1, 1)),
        ("general", P("2.5", "-1.25"), P("-0.3", "1.7")),
        ("xaxis", P(3, 4), P(5, 0)),
    ]:
        th = atan2(d[1], d[0])
        # Mirror by angles: the image of angle phi is 2 theta - phi.
        r, phi = norm(p), atan2(p[1], p[0])
        row("reflect", name, [p, d], [polar(r, 2 * th - phi)])


def invert():
    for name, c, k, p in [
        ("power4", P(0, 0), mpf(4), P(1, 0)),
        ("offcentre", P("1.5", "-2"), mpf("2.25"), P("-0.5", "3.25")),
        ("inside", P(-1, 1), mpf(9), P("-0.8", "1.1")),
    ]:
        v = sub(p, c)
        # Same direction from the centre, distance k / |v|.
        row("invert", name, [c, k, p], [add(c, mul(k / norm(v), unit(v)))])


def cross_ratio():
    for name, pts in [
        ("line", [P(0, 0), P(1, 0), P(3, 0), P(7, 0)]),
        ("plane", [P("0.1", "0.2"), P("-1.3", "0.4"), P("2.2", "-3.5"), P("0.9", "1.9")]),
    ]:
        d = lambda i, j: norm(sub(pts[i], pts[j]))
        row("crossratio", name, pts, [d(1, 0) * d(2, 3) / (d(1, 3) * d(2, 0))])


def apollonius():
    for name, a, b, k in [
        ("ratio2", P(0, 0), P(3, 0), mpf(2)),
        ("half", P(0, 0), P(3, 0), mpf("0.5")),
        ("general", P("1.5", "-0.5"), P("-2", "4"), mpf("0.7")),
    ]:
        # |X - a|^2 = k^2 |X - b|^2 is the circle with this centre and radius.
        centre = mul(1 / (1 - k * k), sub(a, mul(k * k, b)))
        radius = k * norm(sub(a, b)) / fabs(1 - k * k)
        u = unit(sub(b, a))
        q1, q2 = add(centre, mul(radius, u)), sub(centre, mul(radius, u))
        # P1 is the one between a and b.
        inner = lambda q: 0 <= dot(sub(q, a), sub(b, a)) <= dot(sub(b, a), sub(b, a))
        p1, p2 = (q1, q2) if inner(q1) else (q2, q1)
        row("apollonius", name, [a, b, k], [centre, radius, p1, p2])


# --- triangle centres ------------------------------------------------------
def reference_triangle():
    # Sides a = |BC| = 6, b = |CA| = 9, c = |AB| = 13 with B = (0, 0), C = (6, 0).
    x = mpf(31) / 3
    return (x, sqrt(169 - x * x)), P(0, 0), P(6, 0)


TRIANGLES = [
    ("right", (P(0, 0), P(4, 0), P(0, 3))),
    ("reference", reference_triangle()),
    ("clockwise", (P("0.5", "2.5"), P("3.25", "-1"), P("-2", "-0.75"))),
    ("obtuse", (P(0, 0), P(10, 0), P("4.5", "0.6"))),
]


def incentre():
    for name, (A, B, C) in TRIANGLES:
        a, b, c = norm(sub(C, B)), norm(sub(A, C)), norm(sub(B, A))
        I = mul(1 / (a + b + c), add(add(mul(a, A), mul(b, B)), mul(c, C)))
        row("incenter", name, [A, B, C], [a, b, c, I, foot(I, A, B), foot(I, B, C), foot(I, C, A)])


def circumcentre():
    for name, (A, B, C) in TRIANGLES:
        # Equidistant from the three vertices: two linear equations.
        M = matrix([[2 * (B[0] - A[0]), 2 * (B[1] - A[1])], [2 * (C[0] - A[0]), 2 * (C[1] - A[1])]])
        rhs = matrix([dot(B, B) - dot(A, A), dot(C, C) - dot(A, A)])
        x, y = lu_solve(M, rhs)
        row("circumcenter", name, [A, B, C], [(x, y)])


def excentre():
    for name, (A, B, C) in TRIANGLES:
        a, b, c = norm(sub(C, B)), norm(sub(A, C)), norm(sub(B, A))
        J = mul(1 / (b + c - a), add(add(mul(-a, A), mul(b, B)), mul(c, C)))
        row("excenter", name, [A, B, C], [J, foot(J, A, B), foot(J, B, C), foot(J, A, C)])


# --- tangents --------------------------------------------------------------
def tangents_from_point():
    for name, centre, r, ang, q in [
        ("unit", P(0, 0), mpf(1), mpf(0), P(2, 0)),
        ("general", P("1.5", "-0.5"), mpf("2.25"), mpf("0.7"), P("-3", "4.5")),
        ("near", P(-1, 2), mpf("0.5"), mpf(2), P("-1.2", "2.6")),
    ]:
        point = add(centre, polar(r, ang))
        # Touch points: the circle meets the circle on the diameter centre-q (Thales).
        v = sub(q, centre)
        D = norm(v)
        along = r * r / D
        h = sqrt(r * r - along * along)
        base = add(centre, mul(along, unit(v)))
        t1, t2 = add(base, mul(h, unit(perp(v)))), sub(base, mul(h, unit(perp(v))))
        # First the one counter-clockwise from the ray centre -> q.
        if cross(v, sub(t1, centre)) < 0:
            t1, t2 = t2, t1
        row("tangents", name, [centre, point, q], [t1, t2])


def common_tangents():
    cases = [
        ("outer_r1_big", P(0, 0), mpf(2), P(10, 0), mpf(1), 0),
        ("outer_r2_big", P(0, 0), mpf(1), P(10, 0), mpf(2), 0),
        ("outer_equal", P(1, 1), mpf("1.5"), P(4, 5), mpf("1.5"), 0),
        ("inner", P(0, 0), mpf(2), P(10, 0), mpf(1), 1),
        ("inner_general", P("-1.5", "2"), mpf("0.75"), P("3.2", "-1.1"), mpf("1.9"), 1),
        ("outer_general", P("-1.5", "2"), mpf("0.75"), P("3.2", "-1.1"), mpf("1.9"), 0),
    ]
    for name, c1, r1, c2, r2, inner in cases:
        # Tangent line n.x = h, n = cos(phi) u + sin(phi) u_perp with
        # n.(c2 - c1) = r2 - r1 (outer: both circles on one side) or
        # -(r1 + r2) (inner). Touch points c1 - r1 n and c2 -+ r2 n.
        dc = sub(c2, c1)
        D = norm(dc)
        u, w = unit(dc), unit(perp(dc))
        cphi = ((r2 - r1) if not inner else -(r1 + r2)) / D
        outs1, outs2 = [], []
        for sgn in (-1, 1):  # sin(phi) < 0 puts the touch point on circle 1 to the left
            n = add(mul(cphi, u), mul(sgn * sqrt(1 - cphi * cphi), w))
            outs1.append(sub(c1, mul(r1, n)))
            outs2.append(add(c2, mul(r2, n)) if inner else sub(c2, mul(r2, n)))
        p1 = add(c1, polar(r1, mpf("0.3")))
        p2 = add(c2, polar(r2, mpf("-2.1")))
        row("common", name, [c1, p1, c2, p2, inner], [0, outs1[0], outs1[1], outs2[0], outs2[1]])


# --- Soddy circles ---------------------------------------------------------
def touching_triple(r1, r2, r3, c1, ang, mirror=False, encloser=0):
    """Three mutually tangent circles; encloser 1, 2 or 3 names a circle that
    holds the other two (its curvature is then negative)."""
    radii = [mpf(r1), mpf(r2), mpf(r3)]
    k = [1 / r for r in radii]
    if encloser:
        k[encloser - 1] = -k[encloser - 1]

    def dist(i, j):
        return fabs(1 / k[i] + 1 / k[j])

    d12, d13, d23 = dist(0, 1), dist(0, 2), dist(1, 2)
    c1 = P(*c1)
    e = polar(mpf(1), mpf(ang))
    c2 = add(c1, mul(d12, e))
    # Third centre from its distances to the first two.
    x = (d12 * d12 + d13 * d13 - d23 * d23) / (2 * d12)
    y = sqrt(d13 * d13 - x * x)
    if mirror:
        y = -y
    c3 = add(add(c1, mul(x, e)), mul(y, perp(e)))
    return [c1, c2, c3], k


def touch(ci, ki, cj, kj):
    # Tangency point of two tangent circles: the curvature-weighted mean of the centres.
    return mul(1 / (ki + kj), add(mul(ki, ci), mul(kj, cj)))


def soddy():
    cases = [
        ("r123", touching_triple(1, 2, 3, (0, 0), 0)),
        ("equal", touching_triple(1, 1, 1, ("0.5", "-0.25"), "0.4")),
        ("general", touching_triple("0.7", "1.9", "1.1", ("-2", "1.5"), "2.3")),
        ("mirrored", touching_triple("0.7", "1.9", "1.1", ("-2", "1.5"), "2.3", mirror=True)),
        ("circle1_holds", touching_triple(5, 2, "1.5", ("0.3", "0.2"), "-0.8", encloser=1)),
        ("circle2_holds", touching_triple(2, 5, "1.5", ("0.3", "0.2"), "1.1", encloser=2)),
        ("circle3_holds", touching_triple(2, "1.5", 5, ("0.3", "0.2"), "0.6", encloser=3)),
    ]
    for name, (c, k) in cases:
        z = [mpc(p[0], p[1]) for p in c]
        s = k[0] * k[1] + k[1] * k[2] + k[2] * k[0]
        zs = k[0] * k[1] * z[0] * z[1] + k[1] * k[2] * z[1] * z[2] + k[2] * k[0] * z[2] * z[0]
        sols = []
        for sk in (1, -1):
            k4 = k[0] + k[1] + k[2] + sk * 2 * sqrt(s)
            best = None
            for sz in (1, -1):
                z4 = (k[0] * z[0] + k[1] * z[1] + k[2] * z[2] + sz * 2 * sqrt(zs)) / k4
                # The right sign of the complex root is the one tangent to all three.
                err = sum(fabs(abs(z4 - z[i]) - fabs(1 / k4 + 1 / k[i])) for i in range(3))
                if best is None or err < best[0]:
                    best = (err, z4)
            assert best[0] < mpf("1e-30"), name
            centre = (best[1].real, best[1].imag)
            sols.append((k4, centre))
        # The smaller circle (larger curvature in size) comes first.
        sols.sort(key=lambda s: -fabs(s[0]))
        expected = []
        for k4, centre in sols:
            expected += [
                centre,
                fabs(1 / k4),
                touch(c[1], k[1], centre, k4),
                touch(c[0], k[0], centre, k4),
                touch(c[2], k[2], centre, k4),
            ]
        q0 = touch(c[0], k[0], c[1], k[1])
        q1 = touch(c[1], k[1], c[2], k[2])
        row("soddy", name, [c[0], c[1], q0, q1, norm(sub(c[1], c[0]))], expected)


def main():
    for f in (lines, set_distance, reflect, invert, cross_ratio, apollonius, incentre, circumcentre,
              excentre, tangents_from_point, common_tangents, soddy):
        f()
    write_rows("ref_plane.py", "plane.tsv")


if __name__ == "__main__":
    main()
