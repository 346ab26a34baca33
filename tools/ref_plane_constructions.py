#!/usr/bin/env python3
"""Reference values for the plane construction and tangent step tests.

Computed with mpmath at 40 digits from the geometric definitions, not from the
program's formulas:
- tangents from a point: the touch points are where the circle meets the circle
  on the diameter from its centre to the point (Thales);
- common tangents: lines through the outer (inner) centre of similitude, touching
  both circles; the touch points are the feet of the perpendiculars from the centres;
- the Poincaré arc: the circle through P and Q whose centre O satisfies
  |O - C|^2 = |O - P|^2 + R^2 (orthogonal to the circle about C of radius R), cut
  with that circle;
- hyperbolic tangents from a point: in the hyperboloid model, the touch point T makes
  a right angle at T, so the angle at the centre A between AC and AT has cosine
  tanh r / tanh d;
- the hyperbolic common perpendicular: the pair of points of the two lines at the
  least distance, found by Newton's method on the gradient of the Lorentz product in
  the lines' arclength parameters.
Writes tests/plane/data/plane_constructions.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

Usage: python3 tools/ref_plane_constructions.py [output-file]
"""

from mpmath import acosh, atan2, cos, cosh, diff, findroot, mp, mpc, mpf, sin, sinh, sqrt, tanh

from refcommon import P, add, dot, mul, norm, row, sub, write_rows

mp.dps = 40


def rot(v, t):
    return (v[0] * cos(t) - v[1] * sin(t), v[0] * sin(t) + v[1] * cos(t))


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def circle_circle(c1, r1, c2, r2):
    """Both meeting points, the one on the left of c1 -> c2 first."""
    d = norm(sub(c2, c1))
    a = (d * d + r1 * r1 - r2 * r2) / (2 * d)
    h = sqrt(r1 * r1 - a * a)
    u = mul(1 / d, sub(c2, c1))
    n = (-u[1], u[0])
    m = add(c1, mul(a, u))
    return add(m, mul(h, n)), sub(m, mul(h, n))


# --- Euclidean tangents from a point -------------------------------------------------


def tangents_from_point(name, A, B, C):
    r = norm(sub(B, A))
    mid = mul(mpf(1) / 2, add(A, C))
    t1, t2 = circle_circle(A, r, mid, norm(sub(C, mid)))
    # The first touch point turned counter-clockwise from the radius towards C.
    if cross(sub(C, A), sub(t1, A)) < 0:
        t1, t2 = t2, t1
    row("tangents_from_point", name, [A, B, C], [t1, t2])


tangents_from_point("unit_from_2_0", P(0, 0), P(1, 0), P(2, 0))
tangents_from_point("offset", P(1, -2), P(1, 1), P(-4, 3))
tangents_from_point("far", P(0.5, 0.25), P(0.5, 0.75), P(40, -17))

# --- Euclidean common tangents ---------------------------------------------------------


def common_tangents(name, A, B, D, E, inner):
    r1, r2 = norm(sub(B, A)), norm(sub(E, D))
    pairs = []
    if not inner and abs(r1 - r2) < mpf(10) ** -30:
        u = mul(1 / norm(sub(D, A)), sub(D, A))
        n = (-u[1], u[0])
        for s in (1, -1):
            pairs.append((add(A, mul(s * r1, n)), add(D, mul(s * r2, n))))
    else:
        # The centre of similitude S: S = (r2 A -+ r1 D) / (r2 -+ r1).
        k = -1 if not inner else 1
        S = mul(1 / (r2 + k * r1), add(mul(r2, A), mul(k * r1, D)))
        # Tangents from S touch both circles.
        for C, r in ((A, r1), (D, r2)):
            mid = mul(mpf(1) / 2, add(C, S))
            pairs.append(circle_circle(C, r, mid, norm(sub(S, mid))))
        pairs = [(pairs[0][0], pairs[1][0]), (pairs[0][1], pairs[1][1])]
        # Each pair on one line: the second circle's points may come in the other order.
        def on_line(p, q, x):
            return abs(cross(sub(q, p), sub(x, p)))
        if on_line(pairs[0][0], pairs[0][1], S) > mpf(10) ** -25:
            pairs = [(pairs[0][0], pairs[1][1]), (pairs[1][0], pairs[0][1])]
    # The first tangent touches the first circle on the left of A -> D.
    if cross(sub(D, A), sub(pairs[0][0], A)) < 0:
        pairs.reverse()
    row("common_tangents", name, [A, B, D, E, 1 if inner else 0],
        [pairs[0][0], pairs[0][1], pairs[1][0], pairs[1][1]])


common_tangents("outer_unequal", P(0, 0), P(2, 0), P(5, 1), P(5, 2), False)
common_tangents("inner_unequal", P(0, 0), P(2, 0), P(5, 1), P(5, 2), True)
common_tangents("outer_equal", P(-1, 1), P(-1, 2.5), P(3, 4), P(4.5, 4), False)
common_tangents("inner_far", P(1, 1), P(1, 1.5), P(-6, 3), P(-6, 1), True)

# --- the Poincaré arc ------------------------------------------------------------------


def poincare_arc(name, C, F, Pp, Q):
    R2 = dot(sub(F, C), sub(F, C))
    # |O-C|^2 - |O-P|^2 = R^2 and |O-P|^2 = |O-Q|^2: two linear equations in O.
    a1, b1 = 2 * (Pp[0] - C[0]), 2 * (Pp[1] - C[1])
    c1 = R2 + dot(Pp, Pp) - dot(C, C)
    a2, b2 = 2 * (Q[0] - Pp[0]), 2 * (Q[1] - Pp[1])
    c2 = dot(Q, Q) - dot(Pp, Pp)
    det = a1 * b2 - a2 * b1
    O = ((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det)
    rho = norm(sub(Pp, O))
    e1, e2 = circle_circle(C, sqrt(R2), O, rho)
    if norm(sub(e1, Pp)) > norm(sub(e2, Pp)):
        e1, e2 = e2, e1
    ang = atan2(cross(sub(e1, O), sub(e2, O)), dot(sub(e1, O), sub(e2, O))) * 180 / mp.pi
    row("poincare_arc", name, [C, F, Pp, Q], [O, e1, e2, ang])


poincare_arc("unit_disk", P(0, 0), P(1, 0), P(0.3, 0.2), P(-0.1, 0.6))
poincare_arc("shifted", P(2, -1), P(2, 2), P(2.5, 0), P(1, -2))

# --- hyperbolic tangents and common perpendicular, in the disk ---------------------------


def to_hyp(z):
    s = 1 - dot(z, z)
    return (2 * z[0] / s, 2 * z[1] / s, (1 + dot(z, z)) / s)


def from_hyp(h):
    return (h[0] / (1 + h[2]), h[1] / (1 + h[2]))


def lor(a, b):
    return a[0] * b[0] + a[1] * b[1] - a[2] * b[2]


def hadd(a, b):
    return tuple(x + y for x, y in zip(a, b))


def hmul(k, a):
    return tuple(k * x for x in a)


def unit_tangent(X, Y):
    """The unit tangent at X of the line towards Y (hyperboloid)."""
    w = hadd(Y, hmul(lor(X, Y), X))
    return hmul(1 / sqrt(lor(w, w)), w)


def along(X, W, t):
    return hadd(hmul(cosh(t), X), hmul(sinh(t), W))


def to_half(z):
    k = ((mpc(*z) - 1) * (-1 - mpc(0, -1))) / ((mpc(*z) - mpc(0, -1)) * (-1 - 1))
    w = 1 / (1 - 2 * k)
    return (w.real, w.imag)


def hyp_tangents(name, A, B, C):
    Ah, Bh, Ch = to_hyp(A), to_hyp(B), to_hyp(C)
    r, d = acosh(-lor(Ah, Bh)), acosh(-lor(Ah, Ch))
    alpha = (tanh(r) / tanh(d))
    from mpmath import acos
    alpha = acos(alpha)
    W = unit_tangent(Ah, Ch)
    # The other unit tangent at A: orthogonal to W and A (Lorentz cross product).
    N = (Ah[1] * W[2] - Ah[2] * W[1], Ah[2] * W[0] - Ah[0] * W[2], -(Ah[0] * W[1] - Ah[1] * W[0]))
    N = hmul(1 / sqrt(lor(N, N)), N)
    touches = []
    for s in (1, -1):
        dirn = hadd(hmul(cos(alpha), W), hmul(s * sin(alpha), N))
        touches.append(from_hyp(along(Ah, dirn, r)))
    for model, f in (("disk", lambda z: z), ("half", to_half)):
        row("hyp_tangents_" + model, name, [f(A), f(B), f(C)], [f(touches[0]), f(touches[1])])


hyp_tangents("centre", P(0, 0), P(0.3, 0), P(0.7, 0.1))
hyp_tangents("offset", P(0.2, -0.1), P(0.2, 0.15), P(-0.5, 0.4))


def hyp_common_perpendicular(name, A, B, C, D):
    Ah, Ch = to_hyp(A), to_hyp(C)
    U, W = Ah, unit_tangent(Ah, to_hyp(B))
    X, Y = Ch, unit_tangent(Ch, to_hyp(D))

    def f(s, t):
        return -lor(along(U, W, s), along(X, Y, t))

    s, t = findroot([lambda s, t: diff(lambda u: f(u, t), s), lambda s, t: diff(lambda u: f(s, u), t)],
                    (mpf(0), mpf(0)))
    f1, f2 = from_hyp(along(U, W, s)), from_hyp(along(X, Y, t))
    for model, g in (("disk", lambda z: z), ("half", to_half)):
        row("hyp_common_perpendicular_" + model, name, [g(A), g(B), g(C), g(D)],
            [g(f1), g(f2), acosh(f(s, t))])


hyp_common_perpendicular("apart", P(-0.6, 0.1), P(-0.5, 0.5), P(0.5, -0.2), P(0.6, 0.3))
hyp_common_perpendicular("diameter_and_arc", P(-0.5, 0), P(0.5, 0), P(0.1, 0.6), P(0.4, 0.55))

write_rows("ref_plane_constructions.py", "plane_constructions.tsv", folder="plane")
