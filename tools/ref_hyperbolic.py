#!/usr/bin/env python3
"""Reference values for the hyperbolic plane tests.

Computed with mpmath at 40 digits from textbook forms: the arccosh distance
formulas of the disk and the half-plane, the hyperboloid model (Lorentz boosts
and rotations for motions, Lorentz cross products for lines and their meeting
points, reflections for translations), the hyperbolic law of cosines for angles
and areas, the angle of parallelism 2 atan e^-d, the closed forms of circles
(disk: centre c (1 - t^2) / (1 - |c|^2 t^2); half-plane: centre (x0, y0 cosh r),
radius y0 sinh r) and of regular polygons. The map between the disk and the
upper half-plane is found as the Moebius map fixing 1 and -1 and sending -i to
0, through the cross ratio. Writes tests/view/data/hyperbolic.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

Sections ending in "_h" repeat a disk section with every point carried to the
half-plane. Usage: python3 tools/ref_hyperbolic.py [output-file]
"""

from mpmath import (acos, acosh, atan, cos, cosh, cot, degrees, e, exp, log, matrix, mp, mpc, mpf, pi, sin,
                    sinh, sqrt, tanh)

from refcommon import P, add, dot, mul, norm, row, sub, write_rows

mp.dps = 40

FAR_AWAY = mpf(1739274941520500992)  # e^42 as a double: the program's infinitely far coordinate
EPS_FINE = mpf(float("1e-13"))

# --- the two models ------------------------------------------------------------------


def cross_ratio(a, b, c, d):
    return ((a - b) * (c - d)) / ((a - d) * (c - b))


def to_half(z):
    """The Moebius map with 1 -> 1, -1 -> -1, -i -> 0 (so the centre goes to i),
    solved from the cross ratio (w, 1; -1, 0) = (w - 1) / (2 w)."""
    k = cross_ratio(mpc(z[0], z[1]), 1, -1, mpc(0, -1))
    w = 1 / (1 - 2 * k)
    return (w.real, w.imag)


def dist_disk(p, q):
    return acosh(1 + 2 * dot(sub(p, q), sub(p, q)) / ((1 - dot(p, p)) * (1 - dot(q, q))))


def dist_half(p, q):
    return acosh(1 + dot(sub(p, q), sub(p, q)) / (2 * p[1] * q[1]))


# --- the hyperboloid: (x1, x2, x0) with x1^2 + x2^2 - x0^2 = -1, x0 > 0 --------------------


def lor(a, b):
    return a[0] * b[0] + a[1] * b[1] - a[2] * b[2]


def H(z):
    s = 1 - dot(z, z)
    return (2 * z[0] / s, 2 * z[1] / s, (1 + dot(z, z)) / s)


def D(X):
    return (X[0] / (1 + X[2]), X[1] / (1 + X[2]))


def on_sheet(X):
    q = -lor(X, X)
    assert q > 0, "not a point"
    k = sqrt(q) * (1 if X[2] > 0 else -1)
    return tuple(x / k for x in X)


def lcross(a, b):
    """Lorentz-orthogonal to a and b."""
    c = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    return (c[0], c[1], -c[2])


def hd(X, Y):
    return acosh(-lor(X, Y))


def det3(a, b, c):
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])


def apply(M, X):
    v = M * matrix(list(X))
    return (v[0], v[1], v[2])


def boost(U):
    """The pure boost carrying the apex (0, 0, 1) to U."""
    u, g = (U[0], U[1]), U[2]
    uu = dot(u, u)
    M = matrix(3)
    for i in range(2):
        for j in range(2):
            M[i, j] = (1 if i == j else 0) + ((g - 1) * u[i] * u[j] / uu if uu != 0 else 0)
        M[i, 2] = u[i]
        M[2, i] = u[i]
    M[2, 2] = g
    return M


def unboost(U):
    return boost((-U[0], -U[1], U[2]))


def turn(phi):
    return matrix([[cos(phi), -sin(phi), 0], [sin(phi), cos(phi), 0], [0, 0, 1]])


def unit_space(v):
    return tuple(x / sqrt(lor(v, v)) for x in v)


def towards(A, B):
    """Unit tangent at A pointing to B."""
    return unit_space(tuple(b + lor(A, B) * a for a, b in zip(A, B)))


def walk(A, T, d):
    return tuple(cosh(d) * a + sinh(d) * t for a, t in zip(A, T))


def reflect(X, n):
    k = 2 * lor(X, n) / lor(n, n)
    return tuple(x - k * m for x, m in zip(X, n))


def signed_angle(p, v, q):
    """Angle at v from the ray to p to the ray to q, by the law of cosines."""
    P_, V_, Q_ = H(p), H(v), H(q)
    a, b, c = hd(V_, P_), hd(V_, Q_), hd(P_, Q_)
    theta = acos((cosh(a) * cosh(b) - cosh(c)) / (sinh(a) * sinh(b)))
    return theta if det3(V_, P_, Q_) > 0 else -theta


# --- rows in both models -------------------------------------------------------------


def both(section, name, inputs, expected):
    """A disk row, and its half-plane copy with every point (pair) carried over."""
    row(section, name, inputs, expected)
    conv = lambda vals: [to_half(v) if isinstance(v, tuple) else v for v in vals]
    row(section + "_h", name, conv(inputs), conv(expected))


# --- sections --------------------------------------------------------------------------


def distances():
    for name, p, q in [
        ("centre_ln3", P(0, 0), P("0.5", 0)),
        ("general", P("0.3", "0.4"), P("-0.2", "0.1")),
        ("near_boundary", P("0.95", "-0.2"), P("-0.6", "0.7")),
        ("close", P("0.25", "0.25"), P("0.2500001", "0.2499999")),
    ]:
        both("distance", name, [p, q], [dist_disk(p, q)])
    for name, p, q in [("general", P(1, 2), P(3, 1)), ("vertical_e", P(0, 1), P(0, e)),
                       ("wide", P(-40, "0.01"), P(25, 3))]:
        row("distance_halfplane", name, [p, q], [dist_half(p, q)])
    row("boundary_cap", "centre_to_unit_circle", [P(0, 0), P(1, 0)], [log((2 - EPS_FINE) / EPS_FINE)])


def cayley():
    for name, z in [("general", P("0.3", "0.4")), ("centre", P(0, 0)), ("fixed", P(1, 0)),
                    ("below", P("-0.7", "-0.6")), ("near_i", P("0.01", "0.99"))]:
        row("disk_to_halfplane", name, [z], [to_half(z)])


def motions():
    for name, a, p in [
        ("general", P("0.3", "0.4"), P("-0.2", "0.1")),
        ("far", P("-0.8", "0.55"), P("0.9", "0.1")),
        ("axis", P("0.5", 0), P(0, "0.5")),
    ]:
        A = H(a)
        to = D(apply(unboost(A), H(p)))
        back = D(apply(boost(A), H(p)))
        row("move", name, [a, p], [to, back])
        # Half-plane: a and p are given there, MoveToOrigin answers in the disk,
        # MoveFromOrigin takes a disk point and answers in the half-plane.
        row("move_h", name, [to_half(a), to_half(p), p], [to, to_half(back)])


def angles():
    for name, p, v, q in [
        ("right_at_centre", P("0.5", 0), P(0, 0), P(0, "0.5")),
        ("right_at_centre_reversed", P(0, "0.5"), P(0, 0), P("0.5", 0)),
        ("triangle_b", P(0, 0), P("0.5", 0), P(0, "0.5")),
        ("triangle_c", P("0.5", 0), P(0, "0.5"), P(0, 0)),
        ("general", P("-0.6", "0.2"), P("0.3", "0.4"), P("0.1", "-0.7")),
        ("obtuse", P("-0.5", "0.05"), P("0.1", "0.1"), P("0.6", "0.3")),
    ]:
        both("angle", name, [p, v, q], [signed_angle(p, v, q)])


def order_ends(p, q, e0, e1):
    # The geodesic runs e0, p, q, e1 exactly when this cross ratio is below 1.
    if norm(sub(p, e0)) * norm(sub(q, e1)) > norm(sub(p, e1)) * norm(sub(q, e0)):
        e0, e1 = e1, e0
    return e0, e1


def geodesics():
    for name, p, q in [
        ("diameter", P(0, 0), P("0.5", 0)),
        ("arc", P("0.5", 0), P(0, "0.5")),
        ("arc_reversed", P(0, "0.5"), P("0.5", 0)),
        ("general", P("0.3", "0.4"), P("-0.6", "0.1")),
    ]:
        det = p[0] * q[1] - p[1] * q[0]
        if det == 0:
            u = mul(1 / norm(sub(q, p)), sub(q, p))
            e0, e1 = order_ends(p, q, mul(-1, u), u)
            centre = P(FAR_AWAY, FAR_AWAY)
            straight = 1
        else:
            # c.p = (|p|^2 + 1) / 2 and the same for q: orthogonal to the unit circle.
            r1, r2 = (dot(p, p) + 1) / 2, (dot(q, q) + 1) / 2
            centre = ((r1 * q[1] - r2 * p[1]) / det, (p[0] * r2 - q[0] * r1) / det)
            cc = dot(centre, centre)
            h = sqrt(cc - 1) / cc
            base = mul(1 / cc, centre)
            perp = (-centre[1], centre[0])
            e0, e1 = order_ends(p, q, add(base, mul(h, perp)), sub(base, mul(h, perp)))
            straight = 0
        row("geodesic_disk", name, [p, q], [e0, e1, centre, straight])
    for name, p, q in [
        ("vertical", P(0, 1), P(0, 2)),
        ("vertical_down", P(0, "1.01"), P(0, 1)),
        ("arc", P(-1, 1), P(1, 1)),
        ("general", P("0.5", "2.5"), P("-1.5", "0.25")),
    ]:
        if p[0] == q[0]:
            e0, e1 = P(p[0], 0), P(p[0], FAR_AWAY)
            if p[1] > q[1]:
                e0, e1 = e1, e0
            centre, straight = P(p[0], 0), 1
        else:
            x0 = (dot(p, p) - dot(q, q)) / (2 * (p[0] - q[0]))
            r = norm(sub(p, P(x0, 0)))
            e0, e1 = order_ends(p, q, P(x0 - r, 0), P(x0 + r, 0))
            centre, straight = P(x0, 0), 0
        row("geodesic_halfplane", name, [p, q], [e0, e1, centre, straight])


def circles():
    for name, c, p in [("general", P("0.3", "0.4"), P("-0.1", "0.2")), ("centred", P(0, 0), P("0.3", "0.4")),
                       ("large", P("-0.5", "0.1"), P("0.6", "-0.5"))]:
        t, s2 = tanh(dist_disk(c, p) / 2), dot(c, c)
        centre = mul((1 - t * t) / (1 - s2 * t * t), c)
        radius = t * (1 - s2) / (1 - s2 * t * t)
        row("circle_disk", name, [c, p], [centre, radius])
    for name, c, p in [("vertical_e", P(0, 1), P(0, e)), ("general", P("0.5", 2), P("-1", "0.75"))]:
        rho = dist_half(c, p)
        row("circle_halfplane", name, [c, p], [P(c[0], c[1] * cosh(rho)), c[1] * sinh(rho)])


def lines():
    for name, a, b, c, d in [
        ("general", P("-0.5", "0.1"), P("0.6", "0.2"), P("0.1", "-0.6"), P("-0.1", "0.7")),
        ("skew", P("0.3", "0.4"), P("-0.6", "0.1"), P("0.2", "-0.3"), P("-0.3", "0.6")),
    ]:
        n1, n2 = lcross(H(a), H(b)), lcross(H(c), H(d))
        both("lines", name, [a, b, c, d], [D(on_sheet(lcross(n1, n2)))])


def perpendiculars():
    for name, a, b, p in [("general", P("-0.5", "0.1"), P("0.6", "0.2"), P("0.1", "-0.6")),
                          ("other_side", P("0.3", "0.4"), P("-0.6", "0.1"), P("0.2", "0.7"))]:
        n = lcross(H(a), H(b))
        Pp = H(p)
        foot = on_sheet(tuple(x - lor(Pp, n) / lor(n, n) * m for x, m in zip(Pp, n)))
        both("foot", name, [a, b, p], [D(foot)])
    for name, a, b, t in [("general", P("-0.5", "0.1"), P("0.6", "0.2"), mpf("0.3")),
                          ("arc", P("0.3", "0.4"), P("-0.6", "0.1"), mpf("0.8"))]:
        A, B = H(a), H(b)
        X = walk(A, towards(A, B), t * hd(A, B))  # a point of the line
        n = unit_space(lcross(A, B))
        delta = 2 * mp.atanh(mpf("0.577"))
        Y = walk(X, n, delta)
        if det3(A, B, Y) < 0:  # on the left of A -> B
            Y = walk(X, n, -delta)
        both("perp_point", name, [a, b, D(X)], [D(Y)])


def along():
    for name, a, b, t in [("midpoint", P("-0.5", 0), P("0.5", 0), mpf("0.5")),
                          ("general", P("0.3", "0.4"), P("-0.6", "0.1"), mpf("0.3")),
                          ("beyond", P("0.1", "-0.2"), P("0.2", "0.3"), mpf("2.5"))]:
        A, B = H(a), H(b)
        d = hd(A, B)
        X = tuple((sinh((1 - t) * d) * x + sinh(t * d) * y) / sinh(d) for x, y in zip(A, B))
        both("segment", name, [a, b, t], [D(X)])
    for name, a, b, d in [("general", P("0.3", "0.4"), P("-0.6", "0.1"), mpf("1.25")),
                          ("long", P(0, 0), P("0.1", "0.1"), mpf(8))]:
        A = H(a)
        both("at_distance", name, [a, b, d], [D(walk(A, towards(A, H(b)), d))])


def triangle_centres():
    for name, a, b, c in [("general", P("0.1", "0.2"), P("-0.5", "-0.3"), P("0.4", "-0.5")),
                          ("wide", P("-0.7", "0.1"), P("0.75", "0.2"), P("0.05", "0.8"))]:
        A, B, C = H(a), H(b), H(c)
        la, lb, lc = hd(B, C), hd(C, A), hd(A, B)
        cc = on_sheet(lcross(tuple(x - y for x, y in zip(A, B)), tuple(x - y for x, y in zip(B, C))))
        inc = on_sheet(tuple(sinh(la) * x + sinh(lb) * y + sinh(lc) * z for x, y, z in zip(A, B, C)))

        def foot(X, U, V):
            n = lcross(U, V)
            return D(on_sheet(tuple(x - lor(X, n) / lor(n, n) * m for x, m in zip(X, n))))

        both("circumcenter", name, [a, b, c], [D(cc)])
        both("incenter", name, [a, b, c], [D(inc), foot(inc, A, B), foot(inc, B, C), foot(inc, C, A)])
        both("centroid", name, [a, b, c], [D(on_sheet(tuple(x + y + z for x, y, z in zip(A, B, C))))])


def rotations():
    for name, c, p, phi, f in [("general", P("0.3", "0.4"), P("-0.2", "0.1"), mpf("0.7"), mpf("1.5")),
                               ("shrink", P("-0.5", "0.2"), P("0.1", "-0.6"), mpf("-2.1"), mpf("0.25"))]:
        C = H(c)
        Y = apply(turn(phi), apply(unboost(C), H(p)))
        rotated = D(apply(boost(C), Y))
        delta = acosh(Y[2])
        dir_ = (Y[0] / sinh(delta), Y[1] / sinh(delta))
        Z = (sinh(f * delta) * dir_[0], sinh(f * delta) * dir_[1], cosh(f * delta))
        both("rotate", name, [c, p, phi, f], [rotated, D(apply(boost(C), Z))])


def transports():
    for name, a, b, p in [("general", P("0.3", "0.4"), P("-0.2", "0.1"), P("0.5", "-0.5")),
                          ("long", P("-0.6", "0.6"), P("0.7", "-0.1"), P(0, 0))]:
        A, B = H(a), H(b)
        M = on_sheet(tuple(x + y for x, y in zip(A, B)))
        # Reflections in the perpendiculars at A and at the midpoint: a translation by |AB|.
        X = reflect(reflect(H(p), towards(A, B)), towards(M, B))
        both("transport", name, [a, b, p], [D(X)])


def parallelism():
    for name, a, d, phi in [("ln3", P(0, 0), log(3), mpf(0)), ("one", P("0.3", "-0.4"), mpf(1), mpf("2.2")),
                            ("zero", P("0.5", "0.5"), mpf(0), mpf(0))]:
        A = H(a)
        T = unit_space(apply(boost(A), (cos(phi), sin(phi), 0)))
        both("parallelism", name, [a, D(walk(A, T, d))], [degrees(2 * atan(exp(-d)))])


def triangle_measures(a, b, c):
    A, B, C = H(a), H(b), H(c)
    la, lb, lc = hd(B, C), hd(C, A), hd(A, B)
    ang = lambda x, y, z: acos((cosh(x) * cosh(y) - cosh(z)) / (sinh(x) * sinh(y)))
    angles = (ang(lb, lc, la), ang(lc, la, lb), ang(la, lb, lc))
    return angles, pi - sum(angles), la + lb + lc


def polygons():
    angles, area, perim = triangle_measures(P(0, 0), P("0.5", 0), P(0, "0.5"))
    both("polygon", "triangle", [P(0, 0), P("0.5", 0), P(0, "0.5")], [area, perim] + [degrees(x) for x in angles])
    both("polygon", "triangle_clockwise", [P(0, 0), P(0, "0.5"), P("0.5", 0)], [area, perim])
    # The reflex quadrilateral is two triangles glued along the diagonal from its reflex vertex.
    q = [P(0, 0), P("0.6", 0), P("0.15", "0.15"), P(0, "0.6")]
    _, a1, _ = triangle_measures(q[0], q[1], q[2])
    _, a2, _ = triangle_measures(q[0], q[2], q[3])
    perim = sum(dist_disk(q[i], q[(i + 1) % 4]) for i in range(4))
    both("polygon", "reflex_quadrilateral", q, [a1 + a2, perim])
    both("polygon", "reflex_quadrilateral_clockwise", q[::-1], [a1 + a2, perim])


def pentagon():
    n, alpha = 5, pi / 2
    side = 2 * acosh(cos(pi / n) / sin(alpha / 2))
    R = acosh(cot(pi / n) / mp.tan(alpha / 2))  # centre to vertex
    V0, V1 = P(0, 0), P(tanh(side / 2), 0)
    # The centre sits on the bisector of the first vertex, inside the counter-clockwise polygon.
    O = H(mul(tanh(R / 2), (cos(alpha / 2), sin(alpha / 2))))
    verts = [D(apply(boost(O) * turn(2 * pi * k / n) * unboost(O), H(V0))) for k in range(n)]
    assert norm(sub(verts[1], V1)) < mpf("1e-35"), verts[1]
    row("pentagon", "right_angled", [V0, V1, alpha],
        verts[2:] + [side, pi * (n - 2) - n * alpha, n * side])


def common_perpendiculars():
    s3 = sqrt(3)
    left = lambda t: P(-2 + s3 * cos(t), s3 * sin(t))
    right = lambda t: P(2 - s3 * cos(t), s3 * sin(t))
    sym = [left(mpf("0.3")), left(mpf("-0.45")), right(mpf("0.2")), right(mpf("-0.35"))]
    cases = [("symmetric", sym)]
    # The same lines moved by a rotation and a boost of the hyperboloid.
    motion = boost(H(P("0.2", "-0.35"))) * turn(mpf("0.9"))
    cases.append(("moved", [D(apply(motion, H(z))) for z in sym]))
    cases.append(("general", [P("-0.7", "0.5"), P("-0.2", "0.7"), P("0.6", "-0.1"), P("0.3", "-0.6")]))
    for name, (a, b, c, d) in cases:
        n1, n2 = lcross(H(a), H(b)), lcross(H(c), H(d))
        m = lcross(n1, n2)
        f1, f2 = on_sheet(lcross(n1, m)), on_sheet(lcross(n2, m))
        both("common_perpendicular", name, [a, b, c, d], [D(f1), D(f2), hd(f1, f2)])


def main():
    for f in (distances, cayley, motions, angles, geodesics, circles, lines, perpendiculars, along,
              triangle_centres, rotations, transports, parallelism, polygons, pentagon, common_perpendiculars):
        f()
    write_rows("ref_hyperbolic.py", "hyperbolic.tsv", "view")


if __name__ == "__main__":
    main()
