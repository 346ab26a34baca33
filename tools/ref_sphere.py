#!/usr/bin/env python3
"""Reference values for the line-conic, sphere-measure and sphere-construction tests.

Computed with mpmath at 40 digits by textbook methods that differ from the
kernel's own: conics by substituting the line into their equations, spherical
areas by the Van Oosterom-Strackee triangle formula, triangle centres from
the sine-weighted vertex sums and the tangent lengths s - a, tangents from
right spherical triangles, common tangents by solving for the tangent great
circle's normal, Soddy circles by solving the three tangency conditions
cos(rho + r_i) = m . c_i as a linear system in (m / cos rho, tan rho).
Writes tests/kernel/data/sphere.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

Also writes the executor steps' table tests/sphere/data/sphere_steps.tsv in the
same form.

Usage: python3 tools/ref_sphere.py [output-file [steps-output-file]]
       python3 tools/ref_sphere.py girard x1 y1 z1 x2 y2 z2 x3 y3 z3
The second form prints the area of the spherical triangle with those vertices (taken
as given, then made unit) by Girard's theorem, each angle from the law of cosines;
the on-screen test of the spherical window compares its measurement with it.
"""

import os
import sys

from mpmath import mp, mpf, sqrt, sin, cos, tan, acos, asin, atan, atan2, pi, fabs, matrix, lu_solve

from refcommon import P, V, add, cross, dot, mul, norm, row, sub, unit, write_rows

import toolargs

mp.dps = 40


# --- plane ---------------------------------------------------------------------

def lerp2(a, b, t):
    return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))


def position_code(tF, tN):
    if tF <= 0:
        return 3
    if tN >= 1:
        return 67
    if tN <= 0 and tF >= 1:
        return 35
    if tF >= 1:
        return 4
    if tN > 0:
        return 6
    return 5


def one_point_code(t):
    return 1 if t < 0 else (33 if t > 1 else 2)


def line_conic(F, a, b):
    """Roots t of F(a + t (b - a)) = 0 for the quadratic form F (coefficients
    of x^2, xy, y^2, x, y, 1)."""
    A, B, C, D, E, G = [mpf(c) for c in F]
    px, py = a
    dx, dy = b[0] - a[0], b[1] - a[1]
    q2 = A * dx * dx + B * dx * dy + C * dy * dy
    q1 = 2 * A * px * dx + B * (px * dy + py * dx) + 2 * C * py * dy + D * dx + E * dy
    q0 = A * px * px + B * px * py + C * py * py + D * px + E * py + G
    return q2, q1, q0


PARABOLA = (1, 0, 0, 0, -4, 0)                             # x^2 = 4y
ELLIPSE = (mpf(1) / 25, 0, mpf(1) / 16, 0, 0, -1)          # x^2/25 + y^2/16 = 1
HYPERBOLA = (1, 0, -mpf(1) / 3, 0, 0, -1)                  # x^2 - y^2/3 = 1


def chord_line(pn, pf, tN, tF):
    """Line ab on which the curve points pn, pf sit at parameters tN < tF."""
    tN, tF = mpf(tN), mpf(tF)
    d = ((pf[0] - pn[0]) / (tF - tN), (pf[1] - pn[1]) / (tF - tN))
    a = (pn[0] - tN * d[0], pn[1] - tN * d[1])
    return a, (a[0] + d[0], a[1] + d[1])


def conic_row(section, name, form, a, b, given, tangent_code=None):
    q2, q1, q0 = line_conic(form, a, b)
    if fabs(q2) < mpf(10) ** -30:
        if fabs(q1) < mpf(10) ** -30:
            row(section, name, [a, b] + given, [30, 0, 0, 0, 0])
            return
        t = -q0 / q1
        p = lerp2(a, b, t)
        second = p if section == "parabola" else a
        row(section, name, [a, b] + given, [40, p, second])
        return
    disc = q1 * q1 - 4 * q2 * q0
    if disc < -mpf(10) ** -30:
        row(section, name, [a, b] + given, [30, 0, 0, 0, 0])
        return
    if fabs(disc) <= mpf(10) ** -30:
        t = -q1 / (2 * q2)
        p = lerp2(a, b, t)
        code = one_point_code(t) if tangent_code is None else tangent_code
        row(section, name, [a, b] + given, [code, p, p] if code != 30 else [30, 0, 0, 0, 0])
        return
    r = sqrt(disc)
    t1, t2 = (-q1 - r) / (2 * q2), (-q1 + r) / (2 * q2)
    tN, tF = min(t1, t2), max(t1, t2)
    row(section, name, [a, b] + given, [position_code(tF, tN), lerp2(a, b, tF), lerp2(a, b, tN)])


SPANS = [("3", -2, -1), ("67", 1.5, 3), ("35", -0.5, 1.5), ("4", 0.25, 1.5), ("6", 0.25, 0.75),
         ("5", -0.5, 0.5)]


def conics():
    par = [P(-1, -1), P(1, -1), P(0, 1)]       # directrix Q1, Q2 and focus
    row_ = lambda name, a, b, tc=None: conic_row("parabola", name, PARABOLA, a, b, par, tc)
    row_("horizontal chord", P(-5, 1), P(5, 1))
    row_("slope one through focus", P(0, 1), P(1, 2))
    row_("vertex tangent", P(-1, 0), P(1, 0), 2)
    row_("tangent at (2,1) before a", P(4, 3), P(6, 5), 2)
    row_("parallel to axis", P(3, 0), P(3, 5))
    row_("below the vertex", P(0, -3), P(1, -3))
    for code, tN, tF in SPANS:
        a, b = chord_line(P(-6, 9), P(4, 4), tN, tF)
        row_("chord code " + code, a, b)

    ell = [P(-3, 0), P(3, 0), P(5, 0)]
    row_ = lambda name, a, b: conic_row("ellipse", name, ELLIPSE, a, b, ell)
    row_("major axis", P(-1, 0), P(1, 0))
    row_("tangent at top", P(-1, 4), P(1, 4))
    row_("tangent at top before a", P(1, 4), P(2, 4))
    row_("tangent at top after b", P(-2, 4), P(-1, 4))
    row_("above", P(0, 5), P(1, 5))
    row_("through focus", P(3, -1), P(3, 1))
    for code, tN, tF in SPANS:
        a, b = chord_line(P(3, mpf(16) / 5), P(-4, -mpf(12) / 5), tN, tF)
        row_("chord code " + code, a, b)

    hyp = [P(-2, 0), P(2, 0), P(1, 0)]
    row_ = lambda name, a, b, tc=None: conic_row("hyperbola", name, HYPERBOLA, a, b, hyp, tc)
    row_("both branches", P(-3, 0), P(3, 0))
    row_("between the branches", P(0, -1), P(0, 1))
    row_("tangent at (2,3)", P(0, -1), P(1, 1), 30)
    s3 = sqrt(3)
    row_("parallel to an asymptote", P(0, 1), (mpf(1), 1 + s3))
    row_("parallel to the other asymptote", P(0, 2), (mpf(1), 2 - s3))
    for code, tN, tF in SPANS:
        a, b = chord_line(P(2, 3), P(7, 12), tN, tF)
        row_("chord code " + code, a, b)


# --- sphere ----------------------------------------------------------------------

def dist(a, b):
    return atan2(norm(cross(a, b)), dot(a, b))


def toward(a, b, d):
    """Point at great-circle distance d from a towards b."""
    t = unit(sub(b, mul(dot(a, b), a)))
    return add(mul(cos(d), a), mul(sin(d), t))


def turned(c, towards, r, ang):
    """Point at distance r from c, its direction the one towards `towards`
    turned by ang counter-clockwise about c (seen from outside)."""
    t = unit(sub(towards, mul(dot(c, towards), c)))
    w = cross(c, t)
    return add(mul(cos(r), c), mul(sin(r), add(mul(cos(ang), t), mul(sin(ang), w))))


def sph(lat, lon):
    return (cos(lat) * cos(lon), cos(lat) * sin(lon), sin(lat))


def triangle_area(a, b, c):
    """Van Oosterom-Strackee: signed solid angle of the triangle."""
    return 2 * atan2(dot(a, cross(b, c)), 1 + dot(a, b) + dot(b, c) + dot(c, a))


def polygon_area(pts):
    s = 0
    for i in range(1, len(pts) - 1):
        s += triangle_area(pts[0], pts[i], pts[i + 1])
    return fabs(s)


def perimeter(pts):
    return sum(dist(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts)))


def sph_polygons():
    o = [V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)]
    u = unit(V(1, 1, 1))
    cases = [
        ("octant", o, pi / 2, 3 * pi / 2),
        ("octant reversed", o[::-1], pi / 2, 3 * pi / 2),
        ("octant started at B", [o[1], o[2], o[0]], pi / 2, 3 * pi / 2),
        ("x y and the diagonal", [V(1, 0, 0), V(0, 1, 0), u], pi / 6, None),
        ("square about the pole", [sph(pi / 4, k * pi / 2) for k in range(4)], None, None),
        ("irregular pentagon", [sph(mpf("0.3"), mpf("0.1")), sph(mpf("0.5"), mpf("0.9")),
                                sph(mpf("1.1"), mpf("1.7")), sph(mpf("0.9"), mpf("2.9")),
                                sph(mpf("0.2"), mpf("2.2"))], None, None),
        ("thin triangle", [V(1, 0, 0), sph(0, mpf("1e-4")), sph(mpf("1e-4"), mpf("0.5e-4"))], None, None),
    ]
    for name, pts, area, per in cases:
        a, p = polygon_area(pts), perimeter(pts)
        assert area is None or fabs(a - area) < mpf(10) ** -35
        assert per is None or fabs(p - per) < mpf(10) ** -35
        row("sphpolygon", name, pts, [a, p])


def platonic():
    g = (1 + sqrt(5)) / 2
    solids = {
        "tetrahedron": ([V(1, 1, 1), V(1, -1, -1), V(-1, 1, -1), V(-1, -1, 1)], acos(mpf(23) / 27)),
        "cube": ([V(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)], pi / 2),
        "octahedron": ([V(1, 0, 0), V(-1, 0, 0), V(0, 1, 0), V(0, -1, 0), V(0, 0, 1), V(0, 0, -1)],
                       4 * asin(mpf(1) / 3)),
        "dodecahedron": ([V(x, y, z) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)] +
                         [p for s1 in (-1, 1) for s2 in (-1, 1)
                          for p in (V(0, s1 / g, s2 * g), V(s1 / g, s2 * g, 0), V(s2 * g, 0, s1 / g))],
                         pi - atan(mpf(2) / 11)),
        "icosahedron": ([p for s1 in (-1, 1) for s2 in (-1, 1)
                         for p in (V(0, s1, s2 * g), V(s1, s2 * g, 0), V(s2 * g, 0, s1))],
                        2 * pi - 5 * asin(mpf(2) / 3)),
    }
    for name, (verts, omega) in solids.items():
        corner = verts[0]
        d = [dist_e(corner, v) for v in verts[1:]]
        edge = min(d)
        nb = [v for v, dd in zip(verts[1:], d) if fabs(dd - edge) < mpf(10) ** -30]
        # Neighbours in turn about the corner's axis.
        axis = unit(corner)
        t0 = unit(sub(nb[0], mul(dot(nb[0], axis), axis)))
        t1 = cross(axis, t0)
        nb.sort(key=lambda v: atan2(dot(v, t1), dot(v, t0)) % (2 * pi))
        dirs = [unit(sub(v, corner)) for v in nb]
        assert fabs(polygon_area(dirs) - omega) < mpf(10) ** -35
        row("solidangle", name, [corner] + nb, [omega])


def dist_e(a, b):
    return norm(sub(a, b))


def sph_angles():
    v = V(0, 0, 1)
    cases = [
        ("right turn", V(1, 0, 0), v, V(0, 1, 0)),
        ("left turn", V(0, 1, 0), v, V(1, 0, 0)),
        ("general", sph(mpf("0.2"), mpf("0.3")), sph(mpf("0.9"), mpf("1.4")), sph(mpf("-0.4"), mpf("2.6"))),
        ("nearly straight", sph(0, mpf("-0.5")), sph(mpf("1e-9"), 0), sph(0, mpf("0.5"))),
        ("nearly back", sph(0, mpf("-0.5")), sph(0, 0), sph(mpf("1e-9"), mpf("-0.5"))),
    ]
    for name, p, v, q in cases:
        tp = unit(sub(p, mul(dot(p, v), v)))
        tq = unit(sub(q, mul(dot(q, v), v)))
        alpha = atan2(dot(cross(tp, tq), v), dot(tp, tq))      # from arc vp to arc vq
        turn = alpha - pi if alpha > 0 else alpha + pi          # from -tp to tq
        row("sphangle", name, [p, v, q], [alpha, turn])
    for name, a, b in [("quarter", V(1, 0, 0), V(0, 1, 0)), ("same", V(0, 0, 1), V(0, 0, 1)),
                       ("opposite", V(0, 1, 0), V(0, -1, 0)),
                       ("small", V(1, 0, 0), sph(0, mpf("1e-3"))),
                       ("general", sph(mpf("0.3"), mpf("-1")), sph(mpf("-1.2"), mpf("2")))]:
        row("sphdistance", name, [a, b], [dist(a, b)])


def sph_circles():
    cases = [
        ("60 degrees about z and x", V(0, 0, 1), pi / 3, V(1, 0, 0), pi / 3),
        ("great circles", V(0, 0, 1), pi / 2, unit(V(1, 1, 0)), pi / 2),
        ("general", sph(mpf("0.4"), mpf("0.2")), mpf("0.7"), sph(mpf("-0.1"), mpf("1.1")), mpf("0.5")),
        ("disjoint caps", V(0, 0, 1), mpf("0.4"), V(1, 0, 0), mpf("0.5")),
        ("nested caps", V(0, 0, 1), mpf("1.2"), unit(V(1, 0, 5)), mpf("0.3")),
    ]
    for name, c1, r1, c2, r2 in cases:
        q1 = toward(c1, cross(c1, c2), r1)        # any point of circle 1
        q2 = toward(c2, c1, r2)
        D = dist(c1, c2)
        cosang = (cos(r2) - cos(r1) * cos(D)) / (sin(r1) * sin(D))
        if fabs(cosang) > 1:
            row("sphcircles", name, [c1, q1, c2, q2], [0] + [0] * 6)
            continue
        ang = acos(cosang)
        row("sphcircles", name, [c1, q1, c2, q2],
            [1, turned(c1, c2, r1, ang), turned(c1, c2, r1, -ang)])


def tri_centres():
    cases = [
        ("octant", [V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)]),
        ("octant clockwise", [V(1, 0, 0), V(0, 0, 1), V(0, 1, 0)]),
        ("x y and the diagonal", [V(1, 0, 0), V(0, 1, 0), unit(V(1, 1, 1))]),
        ("scalene", [sph(mpf("0.1"), mpf("0.2")), sph(mpf("0.3"), mpf("1.3")), sph(mpf("1.0"), mpf("0.5"))]),
        ("scalene clockwise", [sph(mpf("0.1"), mpf("0.2")), sph(mpf("1.0"), mpf("0.5")),
                               sph(mpf("0.3"), mpf("1.3"))]),
        ("large", [sph(mpf("-0.3"), 0), sph(mpf("-0.2"), mpf("2.0")), sph(mpf("0.6"), mpf("4.1"))]),
    ]
    for name, (A, B, C) in cases:
        a, b, c = dist(B, C), dist(C, A), dist(A, B)
        s = (a + b + c) / 2
        ccw = dot(cross(A, B), C) > 0
        n = unit(cross(sub(B, A), sub(C, A)))
        circ = n if dot(n, A) > 0 else mul(-1, n)
        inc = unit(add(add(mul(sin(a), A), mul(sin(b), B)), mul(sin(c), C)))
        # Touch points from the tangent lengths s - a, s - b, s - c.
        tin = [toward(B, C, s - b), toward(C, A, s - c), toward(A, B, s - a)]
        exc = unit(add(add(mul(-sin(a), A), mul(sin(b), B)), mul(sin(c), C)))
        # The escribed circle opposite A: tangent lengths s - c from B, s - b
        # from C (on BC and beyond C on CA), s from A (beyond B on AB).
        tex = [toward(B, C, s - c), toward(A, C, s), toward(A, B, s)]
        for t in tin:
            assert fabs(dist(inc, t) - dist(inc, tin[0])) < mpf(10) ** -35
        for t in tex:
            assert fabs(dist(exc, t) - dist(exc, tex[0])) < mpf(10) ** -35
        if not ccw:
            # The kernel keeps the antipodal excentre for this order, with the
            # touch points of that antipode (the antipodes of the touch points).
            exc = mul(-1, exc)
            tex = [mul(-1, t) for t in tex]
        row("sphcentres", name, [A, B, C], [circ, inc] + tin + [exc] + tex)


def tangents_from_point():
    cases = [
        ("small circle about z", V(0, 0, 1), mpf("0.4"), sph(mpf("0.2"), mpf("0.7"))),
        ("general", sph(mpf("0.3"), mpf("0.1")), mpf("0.9"), sph(mpf("-0.8"), mpf("2.2"))),
        ("point just outside", V(1, 0, 0), mpf("0.5"), sph(mpf("0.50001"), 0)),
    ]
    for name, c, r, q in cases:
        p = toward(c, V(1, 2, 3), r)
        dcq = dist(c, q)
        gamma = acos(tan(r) / tan(dcq))          # right angle at the touch point
        row("sphtangents", name, [c, p, q], [turned(c, q, r, gamma), turned(c, q, r, -gamma)])


def common_tangents():
    cases = [
        ("outer small pair", 0, mpf("0.2"), mpf("0.5"), mpf("0.8")),
        ("inner small pair", 1, mpf("0.2"), mpf("0.5"), mpf("0.8")),
        ("outer large first circle", 0, mpf("1.2"), mpf("0.1"), mpf("1.2")),
        ("inner far apart", 1, mpf("0.3"), mpf("0.2"), mpf("2.5")),
        ("outer equal", 0, mpf("0.6"), mpf("0.6"), mpf("1.5")),
        ("inner wide", 1, mpf("1.0"), mpf("0.4"), mpf("1.9")),
    ]
    c1 = sph(mpf("0.3"), mpf("0.4"))
    tilt = sph(mpf("-0.5"), mpf("1.9"))
    for name, inner, r1, r2, D in cases:
        c2 = toward(c1, tilt, D)
        p1 = toward(c1, V(0, 0, -1), r1)
        p2 = toward(c2, V(1, 0, 0), r2)
        # Normals m of tangent great circles: m.c1 = sin r1, m.c2 = +-sin r2.
        s1, s2 = sin(r1), (-1 if inner else 1) * sin(r2)
        k = dot(c1, c2)
        G = matrix([[1, k], [k, 1]])
        ab = lu_solve(G, matrix([s1, s2]))
        base = add(mul(ab[0], c1), mul(ab[1], c2))
        e = unit(cross(c1, c2))
        rest = 1 - dot(base, base)
        assert rest > 0
        pairs = []
        for sgn in (1, -1):
            m = add(base, mul(sgn * sqrt(rest), e))
            pairs.append((unit(sub(c1, mul(dot(c1, m), m))), unit(sub(c2, mul(dot(c2, m), m)))))
        row("sphcommon", name, [c1, p1, c2, p2, inner], [0, pairs[0][0], pairs[0][1], pairs[1][0], pairs[1][1]])


def soddy_from_circles(C, R):
    """Both circles (pole, radius) touching the three circles from outside:
    cos(rho + r_i) = m . c_i, with X = m / cos(rho) and tau = tan(rho) linear:
    X . c_i + tau sin r_i = cos r_i, and |X|^2 = 1 + tau^2."""
    M = matrix([[C[i][0], C[i][1], C[i][2]] for i in range(3)])
    X0 = lu_solve(M, matrix([cos(r) for r in R]))
    X1 = lu_solve(M, matrix([-sin(r) for r in R]))
    X0 = (X0[0], X0[1], X0[2])
    X1 = (X1[0], X1[1], X1[2])
    qa = dot(X1, X1) - 1
    qb = 2 * dot(X0, X1)
    qc = dot(X0, X0) - 1
    sols = []
    for sgn in (1, -1):
        tau = (-qb + sgn * sqrt(qb * qb - 4 * qa * qc)) / (2 * qa)
        X = add(X0, mul(tau, X1))
        rho = atan(tau)
        m = unit(X)
        if rho < 0:      # enclosing: the same circle about -m with pi - |rho|
            rho = pi + rho
            m = mul(-1, m)
        sols.append((m, rho))
    return sols


def soddy():
    s3 = sqrt(3)
    T = [mul(1 / s3, V(1, 1, 1)), mul(1 / s3, V(1, -1, -1)), mul(1 / s3, V(-1, 1, -1)), mul(1 / s3, V(-1, -1, 1))]
    rho = acos(-mpf(1) / 3) / 2
    fixtures = [("tetrahedral", T[:3], [rho] * 3, T[3])]
    # Three circles of radii 0.3, 0.5, 0.4 touching from outside.
    r = [mpf("0.3"), mpf("0.5"), mpf("0.4")]
    c0 = sph(mpf("0.2"), mpf("0.1"))
    c1 = toward(c0, V(0, 1, 0), r[0] + r[1])
    # c2 at distances r0 + r2 from c0 and r1 + r2 from c1, on the side of +z.
    d01, d02, d12 = r[0] + r[1], r[0] + r[2], r[1] + r[2]
    ang = acos((cos(d12) - cos(d01) * cos(d02)) / (sin(d01) * sin(d02)))
    c2 = turned(c0, c1, d02, ang)
    fixtures.append(("scalene", [c0, c1, c2], r, None))
    for name, C, R, V3 in fixtures:
        def touch(i, j):
            return toward(C[i], C[j], R[i])
        Q = [touch(1, 2), touch(2, 0), touch(0, 1)]
        for i, j in ((1, 2), (2, 0), (0, 1)):
            assert fabs(dist(touch(i, j), touch(j, i))) < mpf(10) ** -35
        expected = []
        sols = soddy_from_circles(C, R)
        if V3 is not None:
            # The pair is -V3 with arctan(sqrt 2 / 5) and V3 with half arccos(-1/3).
            assert fabs(dist(sols[0][0], mul(-1, V3))) + fabs(dist(sols[1][0], V3)) < mpf(10) ** -30 or \
                fabs(dist(sols[1][0], mul(-1, V3))) + fabs(dist(sols[0][0], V3)) < mpf(10) ** -30
            sols = [(mul(-1, V3), atan(sqrt(2) / 5)), (V3, rho)]
        for m, rh in sols:
            for i in range(3):
                assert fabs(dist(m, C[i]) - rh - R[i]) < mpf(10) ** -30
            # Touch points with circles 0, 2, 1.
            touches = [toward(m, C[0], rh), toward(m, C[2], rh), toward(m, C[1], rh)]
            if rh > pi / 2:
                # A circle enclosing the others is given by its pole on the side
                # of its points: the antipode, with the supplementary radius.
                m, rh = mul(-1, m), pi - rh
            expected += [m, rh] + touches
        row("soddy", name, C + Q, [1 if V3 is not None else 0] + expected)


# --- executor steps (tests/sphere/data/sphere_steps.tsv) ----------------------------

STEP_ROWS = []


def triangle_steps():
    """The triangle-centre steps from the textbook formulas: sides by the law of
    cosines, angles from the sides, inradius tan r = sqrt(sin(s-a) sin(s-b)
    sin(s-c) / sin s), exradius opposite A tan r_a = sqrt(sin s sin(s-b)
    sin(s-c) / sin(s-a)), circumradius tan R = tan(a/2) / cos(S - A) with S the
    half sum of the angles. Centres: the circumcentre at distance R from the
    vertices, the incentre and excentre from the sine-weighted vertex sums, the
    orthocentre as the meeting of the altitudes from A and B.

    Row "sphtriangle": A, B, C | circumcentre, R, orthocentre code (0, or 6 when
    a vertex is the pole of its opposite side), orthocentre, incentre, r,
    excentre opposite A, r_a. The circumcircle is given with R possibly above
    pi/2 (the same circle as the antipode with pi - R), though no triangle of
    sides below pi has one: the pole on the vertices' side is nearer than pi/2.
    The excentre is the one beyond BC in either order of the vertices."""
    cases = [
        ("octant", [V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)]),
        ("x y and the diagonal", [V(1, 0, 0), V(0, 1, 0), unit(V(1, 1, 1))]),
        ("thin", [sph(0, 0), sph(mpf("0.01"), mpf("0.6")), sph(0, mpf("1.2"))]),
        ("side above a right angle", [sph(mpf("0.2"), 0), sph(mpf("-0.1"), mpf("2.1")), sph(mpf("0.9"), mpf("1.0"))]),
        ("circumradius near a right angle", [sph(mpf("-0.3"), 0), sph(mpf("-0.2"), mpf("2.0")),
                                              sph(mpf("0.6"), mpf("4.1"))]),
        ("scalene clockwise", [sph(mpf("0.1"), mpf("0.2")), sph(mpf("1.0"), mpf("0.5")),
                               sph(mpf("0.3"), mpf("1.3"))]),
    ]
    for name, (A, B, C) in cases:
        a, b, c = dist(B, C), dist(C, A), dist(A, B)
        s = (a + b + c) / 2
        angA = acos((cos(a) - cos(b) * cos(c)) / (sin(b) * sin(c)))
        angB = acos((cos(b) - cos(c) * cos(a)) / (sin(c) * sin(a)))
        angC = acos((cos(c) - cos(a) * cos(b)) / (sin(a) * sin(b)))
        S = (angA + angB + angC) / 2
        R = atan(tan(a / 2) / cos(S - angA))
        if R < 0:
            R += pi
        n = unit(cross(sub(B, A), sub(C, A)))
        pole = n if dot(n, A) > 0 else mul(-1, n)
        circ = pole if R < pi / 2 else mul(-1, pole)
        for X in (A, B, C):
            assert fabs(dist(circ, X) - R) < mpf(10) ** -30
        r = atan(sqrt(sin(s - a) * sin(s - b) * sin(s - c) / sin(s)))
        ra = atan(sqrt(sin(s) * sin(s - b) * sin(s - c) / sin(s - a)))
        inc = unit(add(add(mul(sin(a), A), mul(sin(b), B)), mul(sin(c), C)))
        exc = unit(add(add(mul(-sin(a), A), mul(sin(b), B)), mul(sin(c), C)))
        for X, Y, rad in ((B, C, r), (C, A, r), (A, B, r)):
            assert fabs(fabs(dot(inc, unit(cross(X, Y)))) - sin(rad)) < mpf(10) ** -30
        for X, Y in ((B, C), (C, A), (A, B)):
            assert fabs(fabs(dot(exc, unit(cross(X, Y)))) - sin(ra)) < mpf(10) ** -30
        # A vertex that is the pole of its opposite side has every great circle
        # through it for an altitude: no orthocentre (code 6).
        alt = [cross(A, cross(B, C)), cross(B, cross(C, A)), cross(C, cross(A, B))]
        if min(norm(h) for h in alt) < mpf(10) ** -30:
            orth_code, orth = 6, V(0, 0, 0)
        else:
            orth_code, orth = 0, unit(cross(alt[0], alt[1]))
            if dot(orth, n) * dot(A, n) < 0:
                orth = mul(-1, orth)
            assert fabs(dot(orth, alt[2])) < mpf(10) ** -30
        STEP_ROWS.append(("sphtriangle", name, [A, B, C], [circ, R, orth_code, orth, inc, r, exc, ra]))


def write_step_rows(out):
    import refcommon
    kept = list(refcommon.ROWS)
    del refcommon.ROWS[:]
    for section, name, inputs, expected in STEP_ROWS:
        row(section, name, inputs, expected)
    with open(out, "w") as fh:
        fh.write("# Generated by tools/ref_sphere.py (mpmath, 40 digits); do not edit.\n")
        fh.write("\n".join(refcommon.ROWS) + "\n")
    refcommon.ROWS[:] = kept


STEP_TRIANGLES = [
    ("octant", [V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)]),
    ("x y and the diagonal", [V(1, 0, 0), V(0, 1, 0), unit(V(1, 1, 1))]),
    ("thin", [sph(0, 0), sph(0, mpf("0.8")), sph(mpf("0.01"), mpf("0.4"))]),
    ("side above a right angle", [sph(0, 0), sph(mpf("0.1"), mpf("2.2")), sph(mpf("0.6"), mpf("1.0"))]),
    # Vertices spread over more than a half turn about the pole, which lies inside.
    ("around the pole", [sph(mpf("0.2"), 0), sph(mpf("0.2"), mpf("2.1")), sph(mpf("0.2"), mpf("-2.1"))]),
    ("clockwise", [V(1, 0, 0), unit(V(1, 1, 1)), V(0, 1, 0)]),
]


def angle_by_cosines(a, b, c):
    """The angle opposite side a."""
    return acos((cos(a) - cos(b) * cos(c)) / (sin(b) * sin(c)))


def step_triangles():
    """The incentre and inradius, the circumradius and the polar triangle of each
    triangle, from the sides and angles by the laws of cosines."""
    for name, (A, B, C) in STEP_TRIANGLES:
        a, b, c = dist(B, C), dist(C, A), dist(A, B)
        s = (a + b + c) / 2
        angA, angB, angC = angle_by_cosines(a, b, c), angle_by_cosines(b, c, a), angle_by_cosines(c, a, b)
        S = (angA + angB + angC) / 2
        inradius = atan(sqrt(sin(s - a) * sin(s - b) * sin(s - c) / sin(s)))
        circumradius = atan(tan(a / 2) / cos(S - angA))
        if circumradius < 0:
            circumradius += pi
        inc = unit(add(add(mul(sin(a), A), mul(sin(b), B)), mul(sin(c), C)))
        for side in ((B, C), (C, A), (A, B)):
            # The incentre lies at the inradius from each side's great circle.
            assert fabs(asin(fabs(dot(inc, unit(cross(*side))))) - inradius) < mpf(10) ** -35
        polar = [unit(cross(B, C)), unit(cross(C, A)), unit(cross(A, B))]
        for (p, q), ang in (((polar[1], polar[2]), angA), ((polar[2], polar[0]), angB), ((polar[0], polar[1]), angC)):
            assert fabs(dist(p, q) - (pi - ang)) < mpf(10) ** -35
        STEP_ROWS.append(("steptriangle", name, [A, B, C], [inc, inradius, circumradius] + polar +
                          [pi - angA, pi - angB, pi - angC]))


# --- measurements of the spherical window ---------------------------------------

MEASURE_TRIANGLES = [
    ("octant", [V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)]),
    ("octant clockwise", [V(1, 0, 0), V(0, 0, 1), V(0, 1, 0)]),
    ("thin", [sph(0, 0), sph(0, mpf("0.8")), sph(mpf("0.01"), mpf("0.4"))]),
    ("obtuse and large", [sph(mpf("-0.2"), 0), sph(mpf("0.1"), mpf("2.2")), sph(mpf("1.2"), mpf("1.0"))]),
    ("around the pole", [sph(mpf("0.2"), 0), sph(mpf("0.2"), mpf("2.1")), sph(mpf("0.2"), mpf("-2.1"))]),
]

MEASURE_QUADRILATERALS = [
    ("convex quadrilateral", [sph(mpf("0.1"), mpf("0.2")), sph(mpf("0.3"), mpf("1.1")),
                              sph(mpf("0.9"), mpf("1.3")), sph(mpf("0.8"), mpf("0.1"))]),
    ("square about the pole", [sph(pi / 4, k * pi / 2) for k in range(4)]),
]


def signed_angle_deg(A, B, C):
    """The angle at B from BA to BC, positive counter-clockwise seen from outside."""
    t1 = unit(sub(A, mul(dot(A, B), B)))
    t2 = unit(sub(C, mul(dot(C, B), B)))
    return atan2(dot(cross(t1, t2), B), dot(t1, t2)) * 180 / pi


def measure_rows():
    """Per triangle: the area by Girard from its three angles, each angle by the law of
    cosines on its own (checked against the Van Oosterom-Strackee area), the perimeter,
    the signed angle <ABC in degrees, the cap over AB, the sector [PIE](ABC), and the
    chord forms [CIR](AB) and [ARC](ABC). Per quadrilateral: its area and the areas of
    ABC and ACD."""
    for name, (A, B, C) in MEASURE_TRIANGLES:
        a, b, c = dist(B, C), dist(C, A), dist(A, B)
        angA, angB, angC = angle_by_cosines(a, b, c), angle_by_cosines(b, c, a), angle_by_cosines(c, a, b)
        area = angA + angB + angC - pi
        assert fabs(area - fabs(triangle_area(A, B, C))) < mpf(10) ** -30
        signedB = signed_angle_deg(A, B, C)
        assert fabs(fabs(signedB) - angB * 180 / pi) < mpf(10) ** -30
        cap = 2 * pi * (1 - cos(c))
        sector = cap * angB / (2 * pi)
        chord = norm(sub(A, B))
        arc = acos(dot(unit(sub(A, B)), unit(sub(C, B)))) * chord
        STEP_ROWS.append(("sphmeasure", name, [A, B, C],
                          [area, a + b + c, signedB, angA, angB, angC, cap, sector, 2 * pi * chord, arc]))
    for name, (A, B, C, D) in MEASURE_QUADRILATERALS:
        abc, acd = fabs(triangle_area(A, B, C)), fabs(triangle_area(A, C, D))
        assert fabs(polygon_area([A, B, C, D]) - (abc + acd)) < mpf(10) ** -30
        STEP_ROWS.append(("sphquad", name, [A, B, C, D], [abc + acd, abc, acd]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = toolargs.output_paths(__doc__, [
        ("table", os.path.join(here, "..", "tests", "kernel", "data", "sphere.tsv"), "the sphere table"),
        ("steps", os.path.join(here, "..", "tests", "sphere", "data", "sphere_steps.tsv"), "the step table")])
    for f in (conics, sph_polygons, platonic, sph_angles, sph_circles, tri_centres, tangents_from_point,
              common_tangents, soddy):
        f()
    write_rows("ref_sphere.py", "sphere.tsv", out=args.table)
    for f in (triangle_steps, step_triangles, measure_rows):
        f()
    write_step_rows(args.steps)


def girard_main(args):
    values = [mpf(a) for a in args]
    A, B, C = (unit(tuple(values[3 * k:3 * k + 3])) for k in range(3))
    a, b, c = dist(B, C), dist(C, A), dist(A, B)
    area = angle_by_cosines(a, b, c) + angle_by_cosines(b, c, a) + angle_by_cosines(c, a, b) - pi
    print(mp.nstr(area, 30))


if __name__ == "__main__":
    if sys.argv[1:2] == ["girard"]:
        # The area of one triangle from its vertices: girard ax ay az bx by bz cx cy cz.
        parser = toolargs.parser("The area of the spherical triangle with the given vertices.")
        parser.add_argument("girard", choices=["girard"])
        parser.add_argument("coords", nargs=9, metavar="X", help="the three vertices' coordinates")
        girard_main(parser.parse_args().coords)
    else:
        main()
