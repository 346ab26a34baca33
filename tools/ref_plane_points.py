#!/usr/bin/env python3
"""Reference meeting points of hyperbolic lines and circles for the plane point tests.

Computed with mpmath at 40 digits on the hyperboloid x1^2 + x2^2 - x0^2 = -1: a
line through A and B is the Lorentz-orthogonal complement of the Lorentz cross
product of A and B, two lines meet in the cross product of their normals, the
points of line AB at distance r from C solve a cosh t + b sinh t = cosh r along the
unit-speed geodesic from A, and the points at distances r1, r2 from C1, C2 are
a X1 + b X2 + g N with N = X1 x X2 (two linear conditions and the norm). The disk
point z corresponds to ((2x, 2y, 1 + |z|^2) / (1 - |z|^2)). The second meeting point
of two circles is told apart by the side of the line through the Euclidean centres
of their disk figures, centre c (1 - t^2) / (1 - |c|^2 t^2) with t = tanh(r / 2):
P1 is the one on the counter-clockwise (left) side of the line from centre 1 to
centre 2. Half-plane rows ("_h") carry every point of a disk row through the
Moebius map with 1 -> 1, -1 -> -1 and 0 -> i, an isometry. Writes
tests/plane/data/plane_points.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

Usage: python3 tools/ref_plane_points.py [output-file]
"""

from mpmath import acosh, atanh, cosh, mp, mpc, mpf, sinh, sqrt, tanh

from refcommon import P, row, write_rows

mp.dps = 40


def to_half(p):
    z = mpc(p[0], p[1])
    w = (z + 1j) / (1j * z + 1)
    return (w.real, w.imag)


def lor(a, b):
    return a[0] * b[0] + a[1] * b[1] - a[2] * b[2]


def lcross(a, b):
    """The vector Lorentz-orthogonal to a and b."""
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], -(a[0] * b[1] - a[1] * b[0]))


def H(p):
    q = p[0] * p[0] + p[1] * p[1]
    return (2 * p[0] / (1 - q), 2 * p[1] / (1 - q), (1 + q) / (1 - q))


def D(X):
    if X[2] < 0:
        X = tuple(-c for c in X)
    return (X[0] / (1 + X[2]), X[1] / (1 + X[2]))


def dist(p, q):
    return acosh(-lor(H(p), H(q)))


def on_hyperboloid(X):
    n = -lor(X, X)
    assert n > 0, "not a timelike vector: the objects do not meet"
    return tuple(c / sqrt(n) for c in X)


def meet_lines(a, b, c, d):
    n1 = lcross(H(a), H(b))
    n2 = lcross(H(c), H(d))
    return D(on_hyperboloid(lcross(n1, n2)))


def meet_line_circle(a, b, c, q):
    A, B, C = H(a), H(b), H(c)
    dab = acosh(-lor(A, B))
    U = tuple((B[k] - cosh(dab) * A[k]) / sinh(dab) for k in range(3))
    r = dist(c, q)
    # -<X(t), C> with X(t) = cosh t A + sinh t U.
    alpha, beta = -lor(A, C), -lor(U, C)
    R = sqrt(alpha * alpha - beta * beta)
    phi = atanh(beta / alpha)
    assert cosh(r) >= R, "the line misses the circle"
    s = acosh(cosh(r) / R)
    out = []
    for t in (s - phi, -s - phi):
        out.append(D(tuple(cosh(t) * A[k] + sinh(t) * U[k] for k in range(3))))
    return out


def model_centre(c, r):
    t = tanh(r / 2)
    q = c[0] * c[0] + c[1] * c[1]
    k = (1 - t * t) / (1 - q * t * t)
    return (k * c[0], k * c[1])


def meet_circles(c1, q1, c2, q2):
    X1, X2 = H(c1), H(c2)
    k1, k2 = cosh(dist(c1, q1)), cosh(dist(c2, q2))
    m = -lor(X1, X2)
    # -<X, X1> = a + b m = k1, -<X, X2> = a m + b = k2.
    det = 1 - m * m
    a = (k1 - m * k2) / det
    b = (k2 - m * k1) / det
    N = lcross(X1, X2)
    base = tuple(a * X1[k] + b * X2[k] for k in range(3))
    # <base + g N, base + g N> = -1 with <base, N> = 0.
    g2 = (-1 - lor(base, base)) / lor(N, N)
    assert g2 > 0, "the circles do not meet"
    g = sqrt(g2)
    pts = [D(tuple(base[k] + s * g * N[k] for k in range(3))) for s in (1, -1)]
    m1 = model_centre(c1, dist(c1, q1))
    m2 = model_centre(c2, dist(c2, q2))

    def left(p):
        return (m2[0] - m1[0]) * (p[1] - m1[1]) - (m2[1] - m1[1]) * (p[0] - m1[0])

    if left(pts[0]) < 0:
        pts.reverse()
    assert left(pts[0]) > 0 and left(pts[1]) < 0
    return pts


LINES = [
    ("crossing chords", P(-0.5, 0.1), P(0.6, 0.2), P(0.1, -0.6), P(0.2, 0.7)),
    ("near the rim", P(0.3, 0.4), P(-0.2, 0.5), P(-0.1, 0.1), P(0.1, 0.8)),
    ("a diameter", P(-0.5, 0), P(0.5, 0), P(0.3, -0.5), P(0.35, 0.5)),
]

LINE_CIRCLES = [
    ("through the middle", P(-0.6, -0.2), P(0.6, 0.1), P(0.1, 0.05), P(0.1, 0.45)),
    ("steep line", P(0.2, -0.7), P(0.25, 0.7), P(0.3, 0.2), P(0.5, 0.3)),
    ("circle off centre", P(-0.3, 0.6), P(0.5, 0.4), P(0.1, 0.5), P(0.1, 0.75)),
]

CIRCLES = [
    ("two small circles", P(-0.2, 0.1), P(0.2, 0.1), P(0.3, -0.1), P(0.0, -0.1)),
    ("near the rim", P(0.5, 0.3), P(0.3, 0.6), P(0.1, 0.4), P(0.45, 0.35)),
    ("centres below", P(-0.1, -0.5), P(0.3, -0.4), P(0.25, -0.6), P(-0.05, -0.2)),
]


def half(points):
    return [to_half(p) for p in points]


for name, a, b, c, d in LINES:
    x = meet_lines(a, b, c, d)
    row("lines", name, [a, b, c, d], [x])
    row("lines_h", name, half([a, b, c, d]), half([x]))

for name, a, b, c, q in LINE_CIRCLES:
    xs = meet_line_circle(a, b, c, q)
    row("line_circle", name, [a, b, c, q], xs)
    row("line_circle_h", name, half([a, b, c, q]), half(xs))

for name, c1, q1, c2, q2 in CIRCLES:
    xs = meet_circles(c1, q1, c2, q2)
    row("circles", name, [c1, q1, c2, q2], xs)
    row("circles_h", name, half([c1, q1, c2, q2]), half(xs))

write_rows("ref_plane_points.py", "plane_points.tsv", folder="plane")
