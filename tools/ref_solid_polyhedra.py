#!/usr/bin/python3
"""Reference values for the polyhedron and derived-point steps of the solid model.

Computed with mpmath at 40 digits from closed forms, never from the program's
construction: the volume of a box is abc; of a tetrahedron from its six edges the
Cayley-Menger determinant (288 V^2 = det of the bordered matrix of squared
distances), its apex by trilateration; of a prism the base area times the height;
of a pyramid a third of it times the height; of an antiprism the prismatoid rule
h/6 (A1 + A2 + 4 Am) with its mid-section, a regular 2n-gon. Surface areas from the
regular polygons' areas and the lateral faces by Heron. The vertex-type solid's c is
the circumradius of the cyclic polygon whose sides are 2 cos(pi/p_i) (by Ptolemy's
formula), or the fixed values for five faces. The derived points are the projections
and normals by plain vector algebra. Writes tests/solid/data/solid_polyhedra.tsv:

    box        a b c | V A
    tetra      L0..L5 | V A Dx Dy Dz        (A at 0, B on +x, C at y > 0, D at z > 0)
    tetra_bad  L0..L5 | code
    prism      n e h | V A
    pyramid    n e v option | V A H         (option 1 height, 2 lateral edge, 3 face height)
    pyramid_bad n e v option | code
    antiprism  n e h | V A
    vertex     k p_1..p_k (as stored: the largest last) | c points
    relative   n A B C D x y z | P
    foot_line  A B C | F
    foot_plane A B C D | F
    normal     mode A B C L | D

Usage: python3 tools/ref_solid_polyhedra.py [output-file]
"""

from mpmath import asin, cos, matrix, det, mp, mpf, pi, sin, sqrt, tan

from refcommon import V, add, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40


def ngon_area(n, e):
    return n * e * e / (4 * tan(pi / n))


def heron(a, b, c):
    s = (a + b + c) / 2
    return sqrt(s * (s - a) * (s - b) * (s - c))


def boxes():
    for a, b, c in [(1, 1, 1), (3, 2, 6), ("0.5", "7.25", "1e-3")]:
        a, b, c = mpf(a), mpf(b), mpf(c)
        row("box", "%s_%s_%s" % (a, b, c), [a, b, c], [a * b * c, 2 * (a * b + b * c + c * a)])


def cayley_menger(L):
    # AB = L0, AC = L1, BC = L2, CD = L3, BD = L4, AD = L5
    AB, AC, BC, CD, BD, AD = [x * x for x in L]
    m = matrix([[0, 1, 1, 1, 1], [1, 0, AB, AC, AD], [1, AB, 0, BC, BD], [1, AC, BC, 0, CD],
                [1, AD, BD, CD, 0]])
    return sqrt(det(m) / 288)


def trilaterate(L):
    AB, AC, BC, CD, BD, AD = L
    B = V(AB, 0, 0)
    cx = (AB * AB + AC * AC - BC * BC) / (2 * AB)
    C = V(cx, sqrt(AC * AC - cx * cx), 0)
    dx = (AB * AB + AD * AD - BD * BD) / (2 * AB)
    dy = (AD * AD - CD * CD + C[0] * C[0] + C[1] * C[1] - 2 * C[0] * dx) / (2 * C[1])
    dz = sqrt(AD * AD - dx * dx - dy * dy)
    return V(dx, dy, dz)


def tetrahedra():
    for name, L in [("regular", (1, 1, 1, 1, 1, 1)), ("wide", (3, 4, 5, 5, 5, 4)),
                    ("scalene", ("2.5", 3, "3.5", 2, "2.75", "3.25"))]:
        L = [mpf(x) for x in L]
        D = trilaterate(L)
        area = heron(L[0], L[1], L[2]) + heron(L[0], L[4], L[5]) + heron(L[1], L[3], L[5]) + heron(L[2], L[3], L[4])
        row("tetra", name, L, [cayley_menger(L), area, D])
    # A base that does not exist, a second triangle that does not, a flat apex, a zero edge.
    for name, L, code in [("flat_base", (1, 1, 3, 1, 1, 1), 6), ("second", (3, 4, 5, 1, 1, 1), 6),
                          ("apex_in_plane", (3, 4, 5, "2.5", "2.5", "2.5"), 6), ("zero", (1, 1, 1, 0, 1, 1), 14)]:
        row("tetra_bad", name, [mpf(x) for x in L], [code])


def prisms():
    for n, e, h in [(3, 1, 1), (4, 1, 1), (7, 1, 2), (24, "0.25", "3.5")]:
        e, h = mpf(e), mpf(h)
        base = ngon_area(n, e)
        row("prism", "%d" % n, [n, e, h], [base * h, 2 * base + n * e * h])


def pyramids():
    for n, e, v, option in [(4, 1, 2, 1), (3, 1, 1, 1), (5, 2, 3, 2), (6, 1, 2, 3), (7, 1, -2, 1), (8, "1.5", -4, 2)]:
        e, v = mpf(e), mpf(v)
        R = (e / 2) / sin(pi / n)
        r = (e / 2) / tan(pi / n)
        d = {1: 0, 2: R, 3: r}[option]
        H = sqrt(v * v - d * d)
        slant = sqrt(H * H + r * r)
        area = ngon_area(n, e) + n * e * slant / 2
        row("pyramid", "%d_%d" % (n, option), [n, e, v, option], [ngon_area(n, e) * abs(H) / 3, area, H if v > 0 else -H])
    # A lateral edge as long as the circumradius, a face height below the inradius.
    for n, e, v, option, code in [(4, 1, "0.7071067811865475244008443621048490392848", 2, 6), (6, 1, "0.8", 3, 6),
                                  (5, 1, "1e-20", 1, 6), (5, 0, 1, 1, 14)]:
        row("pyramid_bad", "%d_%d" % (n, option), [n, mpf(e), mpf(v), option], [code])


def antiprisms():
    for n, e, h in [(3, 1, "0.8164965809277260327324280249019637973220"), (4, 1, 1), (7, 1, 2), (24, "0.5", "0.75")]:
        e, h = mpf(e), mpf(h)
        R = (e / 2) / sin(pi / n)
        a1 = n * R * R * sin(2 * pi / n) / 2
        am = n * (R * cos(pi / (2 * n))) ** 2 * sin(pi / n)
        volume = h / 6 * (2 * a1 + 4 * am)
        # Lateral triangles: base e, the other sides from a bottom vertex to the two top neighbours.
        side = sqrt(h * h + 2 * R * R - 2 * R * R * cos(pi / n))
        area = 2 * a1 + 2 * n * heron(e, side, side)
        row("antiprism", "%d" % n, [n, e, h], [volume, area])


def vertex_c(sizes):
    """The circumradius of the polygon of the neighbours for an edge 1, as the command computes it."""
    k = len(sizes)
    if k == 5:
        total = sum(sizes)
        if total == 15:
            return mpf("0.5") / sin(pi / 5)
        return mpf("0.9281913779855716") if total == 16 else mpf("0.9727328505655959")
    c = [2 * cos(pi / p) for p in sizes] + [mpf(0)] * (4 - k)
    s = sum(c)
    D = (s - 2 * c[0]) * (s - 2 * c[1]) * (s - 2 * c[2]) * (s - 2 * c[3])
    if D < mpf("1e-13"):
        return mpf(1)
    num = (c[0] * c[1] + c[2] * c[3]) * (c[0] * c[2] + c[1] * c[3]) * (c[0] * c[3] + c[1] * c[2])
    return sqrt(num / D)


def stored_order(sizes):
    """The sizes from the one after the (first) largest round to it."""
    top = sizes.index(max(sizes))
    return sizes[top + 1:] + sizes[:top + 1]


def vertex_types():
    for sizes in [(4, 4, 4), (3, 3, 3), (3, 5, 3, 5), (3, 4, 4, 4), (3, 3, 3, 3, 3), (4, 6, 8), (3, 4, 3, 4)]:
        order = stored_order(list(sizes))
        c = vertex_c(order)
        # The faces close round the vertex: their half angles add up to pi.
        assert abs(sum(asin(cos(pi / p) / c) for p in order) - pi) < mpf("1e-12"), sizes
        points = sum(order) - 2 * len(order) + 1
        row("vertex", "_".join(str(p) for p in sizes), [len(order)] + order, [c, points])


def derived():
    A, B, C, D = V(1, 2, 3), V("4.5", -1, 2), V(-2, "0.5", 5), V(3, 3, -1)
    for n, (x, y, z) in [(1, ("0.5", 0, 0)), (2, ("0.25", "-1.5", 0)), (3, ("0.3", "1.2", "-0.7"))]:
        x, y, z = mpf(x), mpf(y), mpf(z)
        P = add(A, mul(x, sub(B, A)))
        if n > 1:
            P = add(P, mul(y, sub(C, A)))
        if n > 2:
            P = add(P, mul(z, sub(D, A)))
        row("relative", "n%d" % n, [n, A, B, C, D, x, y, z], [P])
    for name, (a, b, c) in [("general", (A, B, C)), ("on_line", (A, B, add(A, mul(mpf("0.3"), sub(B, A)))))]:
        d = sub(b, a)
        F = add(a, mul(dot(sub(c, a), d) / dot(d, d), d))
        row("foot_line", name, [a, b, c], [F])
    for name, p in [("general", D), ("in_plane", add(A, add(mul(mpf("0.2"), sub(B, A)), mul(mpf("0.7"), sub(C, A)))))]:
        n = cross(sub(C, B), sub(A, B))
        F = sub(p, mul(dot(sub(p, A), n) / dot(n, n), n))
        row("foot_plane", name, [A, B, C, p], [F])
    for mode, L in [(0, 2), (0, "-1.5"), (1, 0)]:
        n = cross(sub(C, B), sub(A, B))
        if mode == 0:
            n = mul(mpf(L) / norm(n), n)
        row("normal", "m%d_%s" % (mode, L), [mode, A, B, C, mpf(L)], [add(B, n)])


def main():
    boxes()
    tetrahedra()
    prisms()
    pyramids()
    antiprisms()
    vertex_types()
    derived()
    write_rows("ref_solid_polyhedra.py", "solid_polyhedra.tsv", "solid")


if __name__ == "__main__":
    main()
