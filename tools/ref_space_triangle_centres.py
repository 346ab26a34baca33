#!/usr/bin/env python3
"""Reference values for the special points of a triangle in space (the solid window).

Each point comes from its definition, solved with mpmath at 40 digits in the
triangle's plane (normal n = (B - A) x (C - A)):
the circumcentre from |P - A|^2 = |P - B|^2 = |P - C|^2 and (P - A).n = 0, the
orthocentre from (P - A).(C - B) = 0, (P - B).(A - C) = 0 and (P - A).n = 0, and the
incentre as the meeting point of the bisectors from A and from B (directions
u(B - A) + u(C - A) and u(A - B) + u(C - B)). Each is checked here against a closed
form by another route (the circumradius abc / 4 area, the Euler relation
H = A + B + C - 2 O, the inradius area / semiperimeter as the distance to each side)
before it is written. Writes tests/solid/data/space_triangle_centres.tsv:

    triangle <TAB> name <TAB> Ax Ay Az Bx By Bz Cx Cy Cz <TAB> | <TAB> O H I (x y z each)

Usage: python3 tools/ref_space_triangle_centres.py [output-file]
"""

from mpmath import lu_solve, matrix, mp, mpf, sqrt

from refcommon import V, add, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40
TOL = mpf(10) ** -30


def solve3(rows, rhs):
    x = lu_solve(matrix(rows), matrix(rhs))
    return V(x[0], x[1], x[2])


def circumcentre(A, B, C, n):
    # |P|^2 - 2 P.X equal for X = A, B, C: 2 P.(B - A) = |B|^2 - |A|^2, likewise C.
    return solve3([list(mul(2, sub(B, A))), list(mul(2, sub(C, A))), list(n)],
                  [dot(B, B) - dot(A, A), dot(C, C) - dot(A, A), dot(A, n)])


def orthocentre(A, B, C, n):
    return solve3([list(sub(C, B)), list(sub(A, C)), list(n)], [dot(A, sub(C, B)), dot(B, sub(A, C)), dot(A, n)])


def incentre(A, B, C):
    u = add(unit(sub(B, A)), unit(sub(C, A)))
    v = add(unit(sub(A, B)), unit(sub(C, B)))
    # A + s u = B + t v: least squares over the three coordinates (exact in the plane).
    m = matrix([[dot(u, u), -dot(u, v)], [dot(u, v), -dot(v, v)]])
    d = sub(B, A)
    st = lu_solve(m, matrix([dot(d, u), dot(d, v)]))
    return add(A, mul(st[0], u))


def distance_to_line(P, X, Y):
    d = sub(Y, X)
    return norm(cross(sub(P, X), d)) / norm(d)


TRIANGLES = [
    ("acute", V(1, 2, 3), V(4, -1, 2), V(2, 3, -1)),
    ("obtuse", V(0, 0, 0), V(5, 1, 1), V(1, mpf(1) / 2, mpf(1) / 4)),
    ("right", V(1, 1, 1), V(4, 1, 1), V(1, 1, 5)),
    ("oblique plane", V(mpf(-3) / 2, 2, mpf(7) / 10), V(mpf(12) / 5, mpf(-1) / 3, mpf(9) / 4), V(mpf(1) / 7, 3, -2)),
    ("far from the origin", V(1000, 2000, -500), V(1003, 2001, -498), V(1001, 2004, -501)),
    ("small", V(0, 0, 0), V(mpf(1) / 1000, 0, mpf(1) / 2000), V(mpf(1) / 3000, mpf(1) / 1000, 0)),
]


def main():
    for name, A, B, C in TRIANGLES:
        n = cross(sub(B, A), sub(C, A))
        area = norm(n) / 2
        a, b, c = norm(sub(C, B)), norm(sub(A, C)), norm(sub(B, A))
        O = circumcentre(A, B, C, n)
        H = orthocentre(A, B, C, n)
        I = incentre(A, B, C)
        R = a * b * c / (4 * area)
        for X in (A, B, C):
            assert abs(norm(sub(O, X)) - R) < TOL * (1 + R), name
        assert norm(sub(H, sub(add(add(A, B), C), mul(2, O)))) < TOL * (1 + norm(H)), name
        r = area / ((a + b + c) / 2)
        for X, Y in ((A, B), (B, C), (C, A)):
            assert abs(distance_to_line(I, X, Y) - r) < TOL * (1 + r), name
        for P in (O, H, I):
            assert abs(dot(sub(P, A), n)) < TOL * (1 + norm(n) * norm(P)), name
        row("triangle", name, [A, B, C], [O, H, I])
    write_rows("ref_space_triangle_centres.py", "space_triangle_centres.tsv", "solid")


if __name__ == "__main__":
    main()
