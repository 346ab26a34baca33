#!/usr/bin/env python3
"""Reference values for the triangle-centre and tangent-circle steps of the plane window.

Every value comes from its geometric definition, solved with mpmath at 40 digits:
circumcentre from the equal distances, incentre and excentres from the (outer) angle
bisectors, touch points as feet of perpendiculars, orthocentre from two altitudes,
the Fermat point as the root of the gradient of the distance sum, the first Brocard
point from the two rays at the Brocard angle, the circles about the vertices from
their pairwise sums of radii and the Soddy circles from the complex Descartes
theorem. Writes tests/plane/data/triangle_centres.tsv:

    triangle <TAB> name <TAB> Ax Ay Bx By Cx Cy <TAB> | <TAB> quantity values ...

one row per quantity ("circumcentre", "incentre", ...), each with the quantity's
name as the first expected field.

Usage: python3 tools/ref_triangle_centres.py [output-file]
"""

from mpmath import mp, mpf, mpc, sqrt, acos, acosh, atan2, cos, cosh, sin, sinh, cot, findroot, matrix, lu_solve

from refcommon import P, ROWS, add, cross, dot, mul, norm, sub, unit, num, write_rows

mp.dps = 40


def rot(v, ang):
    c, s = cos(ang), sin(ang)
    return (c * v[0] - s * v[1], s * v[0] + c * v[1])


def foot(p, a, b):
    d = sub(b, a)
    return add(a, mul(dot(sub(p, a), d) / dot(d, d), d))


def meet(p, u, q, v):
    """Meeting point of the lines p + s u and q + t v."""
    s, _ = lu_solve(matrix([[u[0], -v[0]], [u[1], -v[1]]]), matrix([q[0] - p[0], q[1] - p[1]]))
    return add(p, mul(s, u))


def angle_at(v, p, q):
    """Unsigned angle at v between the rays to p and to q."""
    a, b = sub(p, v), sub(q, v)
    return acos(dot(a, b) / (norm(a) * norm(b)))


def centres(name, A, B, C, rows):
    def put(quantity, *values):
        flat = []
        for v in values:
            flat += list(v) if isinstance(v, tuple) else [v]
        rows.append("\t".join(["triangle", name] + [num(c) for c in A + B + C] + ["|", quantity] +
                              [num(c) for c in flat]))

    a, b, c = norm(sub(C, B)), norm(sub(A, C)), norm(sub(B, A))

    # Circumcentre: |P - A|^2 = |P - B|^2 = |P - C|^2, two linear equations.
    m = matrix([[2 * (B[0] - A[0]), 2 * (B[1] - A[1])], [2 * (C[0] - A[0]), 2 * (C[1] - A[1])]])
    r = matrix([dot(B, B) - dot(A, A), dot(C, C) - dot(A, A)])
    s = lu_solve(m, r)
    O = (s[0], s[1])
    put("circumcentre", O, norm(sub(O, A)))

    # Incentre: the inner bisectors at A and B; touch points are the feet on the sides.
    ua = add(unit(sub(B, A)), unit(sub(C, A)))
    ub = add(unit(sub(A, B)), unit(sub(C, B)))
    I = meet(A, ua, B, ub)
    D, E, F = foot(I, A, B), foot(I, B, C), foot(I, C, A)
    put("incentre", I, D, E, F, norm(sub(D, I)))

    G = mul(mpf(1) / 3, add(add(A, B), C))
    put("centroid", G)

    # Orthocentre: the altitudes from A and from B.
    H = meet(A, (-(C[1] - B[1]), C[0] - B[0]), B, (-(A[1] - C[1]), A[0] - C[0]))
    put("orthocentre", H)

    # Excentre opposite A: the outer bisectors at B and at C; touch points on line AB
    # (beyond B), on BC and on line CA (beyond C).
    ob = sub(unit(sub(A, B)), unit(sub(C, B)))
    oc = sub(unit(sub(A, C)), unit(sub(B, C)))
    J = meet(B, ob, C, oc)
    put("excentre", J, foot(J, A, B), foot(J, B, C), foot(J, C, A), norm(sub(foot(J, A, B), J)))

    # Fermat point: where the unit vectors towards the vertices sum to zero.
    def grad(x, y):
        p = (x, y)
        g = add(add(unit(sub(p, A)), unit(sub(p, B))), unit(sub(p, C)))
        return [g[0], g[1]]

    fx, fy = findroot(grad, (G[0], G[1]))
    Fp = (fx, fy)
    put("fermat", Fp)

    # First Brocard point: the ray from A turned from AB towards AC by the Brocard
    # angle meets the ray from B turned from BC towards BA by the same angle.
    angA, angB, angC = angle_at(A, B, C), angle_at(B, C, A), angle_at(C, A, B)
    w = atan2(1, cot(angA) + cot(angB) + cot(angC))
    sA = 1 if cross(sub(B, A), sub(C, A)) > 0 else -1
    sB = 1 if cross(sub(C, B), sub(A, B)) > 0 else -1
    Om = meet(A, rot(sub(B, A), sA * w), B, rot(sub(C, B), sB * w))
    put("brocard", Om, w)

    # Circles about the vertices touching each other from outside: rA + rB = c, ...
    rA, rB, rC = (b + c - a) / 2, (a + c - b) / 2, (a + b - c) / 2
    put("vertex_radii", rA, rB, rC)
    # Touch points: T0 on AB, T1 on BC, T2 on CA.
    T0 = add(A, mul(rA / c, sub(B, A)))
    T1 = add(B, mul(rB / a, sub(C, B)))
    T2 = add(C, mul(rC / b, sub(A, C)))
    put("vertex_touch", T0, T1, T2)

    # Soddy circles by the complex Descartes theorem; each sign of the root is tried
    # and the one whose circle touches all three is kept.
    k = [1 / rA, 1 / rB, 1 / rC]
    z = [mpc(*A), mpc(*B), mpc(*C)]
    root = sqrt(k[0] * k[1] + k[1] * k[2] + k[2] * k[0])
    ks = k[0] + k[1] + k[2]
    zk = z[0] * k[0] + z[1] * k[1] + z[2] * k[2]
    zroot = sqrt(k[0] * k[1] * z[0] * z[1] + k[1] * k[2] * z[1] * z[2] + k[2] * k[0] * z[2] * z[0])
    for label, k4 in (("soddy_inner", ks + 2 * root), ("soddy_outer", ks - 2 * root)):
        best = None
        for sign in (1, -1):
            z4 = (zk + sign * 2 * zroot) / k4
            r4 = 1 / k4
            err = 0
            for zi, ki in zip(z, k):
                err += abs(abs(z4 - zi) - abs(r4 + 1 / ki))
            if best is None or err < best[0]:
                best = (err, z4, r4)
        assert best[0] < mpf(10) ** -30
        put(label, (best[1].real, best[1].imag), abs(best[2]))


def half_plane_soddy(name, tri, rows):
    """Whether the Soddy circles of the circles about three half-plane points that
    touch each other are hyperbolic circles: each hyperbolic circle is a Euclidean
    circle of the half-plane (centre (x, y cosh r), radius y sinh r); the Euclidean
    Soddy circles of those come from Descartes' theorem, and one is a hyperbolic
    circle when it stays above the real axis."""
    Pt = [mpc(*t) for t in tri]

    def dist(p, q):
        return acosh(1 + abs(p - q) ** 2 / (2 * p.imag * q.imag))

    a, b, c = dist(Pt[1], Pt[2]), dist(Pt[2], Pt[0]), dist(Pt[0], Pt[1])
    radii = [(b + c - a) / 2, (a + c - b) / 2, (a + b - c) / 2]
    z = [mpc(p.real, p.imag * cosh(r)) for p, r in zip(Pt, radii)]
    k = [1 / (p.imag * sinh(r)) for p, r in zip(Pt, radii)]
    root = sqrt(k[0] * k[1] + k[1] * k[2] + k[2] * k[0])
    zk = sum(zi * ki for zi, ki in zip(z, k))
    zroot = sqrt(k[0] * k[1] * z[0] * z[1] + k[1] * k[2] * z[1] * z[2] + k[2] * k[0] * z[2] * z[0])
    inside = []
    for k4 in (sum(k) + 2 * root, sum(k) - 2 * root):
        best = None
        for sign in (1, -1):
            z4 = (zk + sign * 2 * zroot) / k4
            err = sum(abs(abs(z4 - zi) - abs(1 / k4 + 1 / ki)) for zi, ki in zip(z, k))
            if best is None or err < best[0]:
                best = (err, z4)
        assert best[0] < mpf(10) ** -25
        inside.append(1 if best[1].imag - abs(1 / k4) > 0 else 0)
    rows.append("\t".join(["half_plane_soddy", name] + [num(x) for p in tri for x in p] + ["|", "inside"] +
                           [str(i) for i in inside]))


def main():
    rows = []
    # The triangle a = 6, b = 9, c = 13 with B at the origin and C on the x axis:
    # A from |AB| = 13 and |AC| = 9; its angle at C is about 118.8 degrees.
    ax = mpf(31) / 3
    A = (ax, sqrt(169 - ax * ax))
    centres("six_nine_thirteen", A, P(0, 0), P(6, 0), rows)
    # A small acute triangle inside the unit disk (and the upper half-plane when
    # shifted), for the steps that use the Euclidean formulas in every window.
    centres("small_disk", P("0.1", "0.2"), P("-0.35", "-0.1"), P("0.3", "-0.25"), rows)
    centres("small_half_plane", P("0.1", "1.2"), P("-0.35", "0.9"), P("0.3", "0.75"), rows)
    # Half-plane triangles of the hyperbolic tests: is each Soddy circle a circle?
    half_plane_soddy("hp1", ((mpf("0.2"), mpf("1.5")), (mpf("-0.3"), mpf("1.0")), (mpf("0.6"), mpf("0.8"))), rows)
    half_plane_soddy("hp2", ((mpf(0), mpf(2)), (mpf("-0.5"), mpf("1.4")), (mpf("0.4"), mpf("1.3"))), rows)
    ROWS.extend(rows)
    write_rows("ref_triangle_centres.py", "triangle_centres.tsv", folder="plane")


if __name__ == "__main__":
    main()
