#!/usr/bin/env python3
"""Reference values for the space conic tests.

Computed with mpmath at 40 digits from the textbook parametrisations, not from
the kernel's formulas: the ellipse c + cos t u + sin t v, the hyperbola
c + sec t u + tan t v, the parabola c + (1 - s^2) u + 2 s v with s = tan(t/2).
Plane crossings are found through the half-angle substitution s = tan(t/2)
(ellipse, parabola) and the hyperbolic parametrisation c +- cosh w u + sinh w v
(hyperbola), each a quadratic equation; a cos t + b sin t = c is solved as
t = atan2(b, a) +- acos(c / sqrt(a^2 + b^2)). Writes tests/kernel/data/space_conic.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

Sections:
    point   kind c u v p q | x y z         (kind 0 ellipse, 1 hyperbola, 2 parabola; p, q = cos t, sin t)
    solve   a b c | count t0 t1            (angles in [0, 2 pi), ascending)
    plane   kind c u v n d | count t0 t1   (kind as above; angles ascending)

Usage: python3 tools/ref_space_conic.py [output-file]
"""

from mpmath import mp, mpf, sqrt, cos, sin, tan, atan, atan2, acos, cosh, sinh, log, pi

from refcommon import V, add, dot, mul, row, write_rows

mp.dps = 40


def wrap(t):
    t = t % (2 * pi)
    return t if t >= 0 else t + 2 * pi


FRAMES = [
    ("unit_xy", V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
    ("skew", V("0.5", "-1.25", "2"), V("1.5", "0.25", "-0.5"), V("-0.3", "0.8", "1.1")),
    ("tilted", V("-2", "3", "0.75"), V("0.2", "-1.3", "0.4"), V("0.9", "0.6", "-0.7")),
]


def ellipse(c, u, v, t):
    return add(c, add(mul(cos(t), u), mul(sin(t), v)))


def hyperbola(c, u, v, t):
    return add(c, add(mul(1 / cos(t), u), mul(tan(t), v)))


def parabola(c, u, v, t):
    s = tan(t / 2)
    return add(c, add(mul(1 - s * s, u), mul(2 * s, v)))


def points():
    angles = ["0.3", "1.2", "2.5", "-0.7", "4", "5.9"]
    for kind, f in ((0, ellipse), (1, hyperbola), (2, parabola)):
        for fname, c, u, v in FRAMES:
            for a in angles:
                t = mpf(a)
                row("point", "%d_%s_%s" % (kind, fname, a), [kind, c, u, v, cos(t), sin(t)], [f(c, u, v, t)])


def solve_row(name, a, b, c):
    a, b, c = mpf(a), mpf(b), mpf(c)
    r = sqrt(a * a + b * b)
    if r == 0 or abs(c) > r:
        row("solve", name, [a, b, c], [0, 0, 0])
        return
    phi = atan2(b, a)
    alpha = acos(c / r)
    t = sorted([wrap(phi + alpha), wrap(phi - alpha)])
    row("solve", name, [a, b, c], [2, t[0], t[1]])


def solve():
    solve_row("cos_zero", 1, 0, 0)
    solve_row("sin_zero", 0, 1, 0)
    solve_row("mixed", "0.6", "-1.7", "0.4")
    solve_row("negative_a", "-2.5", "0.3", "1.1")
    solve_row("both_negative", "-0.8", "-0.9", "-0.5")
    solve_row("large", "1200", "-350", "900")
    solve_row("small", "3e-8", "4e-8", "-2e-8")
    solve_row("none", 1, 1, 2)
    solve_row("degenerate", 0, 0, 0)


def quadratic(A, B, C):
    """Real roots of A s^2 + B s + C = 0; None when A vanishes (a root at infinity)."""
    if abs(A) < mpf(10) ** -30:
        return None
    D = B * B - 4 * A * C
    if D < 0:
        return []
    r = sqrt(D)
    return [(-B + r) / (2 * A), (-B - r) / (2 * A)]


def plane_row(kind, fname, c, u, v, n, d, tag):
    d = mpf(d)
    nu, nv, nc = dot(n, u), dot(n, v), dot(n, c)
    ts = []
    if kind == 0:
        # (nu)(1 - s^2) + 2 (nv) s = (d - nc)(1 + s^2)
        k = d - nc
        roots = quadratic(-nu - k, 2 * nv, nu - k)
        if roots is None:
            return
        ts = [wrap(2 * atan(s)) for s in roots]
    elif kind == 2:
        # nc + (1 - s^2) nu + 2 s nv = d
        roots = quadratic(-nu, 2 * nv, nc + nu - d)
        if roots is None:
            return
        ts = [wrap(2 * atan(s)) for s in roots]
    else:
        # X = c + e cosh w u + sinh w v on the branch e = +-1; with z = exp(w):
        # e nu (z + 1/z)/2 + nv (z - 1/z)/2 = d - nc
        k = d - nc
        for e in (1, -1):
            roots = quadratic(e * nu + nv, -2 * k, e * nu - nv)
            if roots is None:
                return
            for z in roots:
                if z > 0:
                    w = log(z)
                    sec_t, tan_t = e * cosh(w), sinh(w)
                    ts.append(wrap(atan2(tan_t / sec_t, 1 / sec_t)))
    ts = sorted(ts)
    name = "%d_%s_%s" % (kind, fname, tag)
    if len(ts) == 2:
        # Check the crossing against the parametrisation itself.
        f = (ellipse, hyperbola, parabola)[kind]
        for t in ts:
            assert abs(dot(n, f(c, u, v, t)) - d) < mpf(10) ** -30, name
        row("plane", name, [kind, c, u, v, n, d], [2, ts[0], ts[1]])
    elif len(ts) == 0:
        row("plane", name, [kind, c, u, v, n, d], [0, 0, 0])


def plane():
    planes = [
        ("x_half", V(1, 0, 0), "0.5"),
        ("oblique", V("0.3", "-0.5", "0.8"), "0.4"),
        ("steep", V("-1.1", "0.2", "0.35"), "-0.9"),
        ("far", V(0, 0, 1), "40"),
    ]
    for kind in (0, 1, 2):
        for fname, c, u, v in FRAMES:
            for tag, n, d in planes:
                plane_row(kind, fname, c, u, v, n, d, tag)


def main():
    for f in (points, solve, plane):
        f()
    write_rows("ref_space_conic.py", "space_conic.tsv")


if __name__ == "__main__":
    main()
