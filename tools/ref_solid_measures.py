#!/usr/bin/python3
"""Reference values for the measurements of the solid window's formulas.

Computed with mpmath at 40 digits, never from the program: the five regular solids
from their textbook coordinates (tetrahedron on alternate cube corners, cube, the
octahedron on the axes, the icosahedron on golden rectangles, the dodecahedron on a
cube and three golden rectangles). For each, the corner at its first vertex with its
neighbours (the vertices at the edge length) in order around it, and an edge from
that vertex with a neighbour on each of the two faces along it. Expected values are
the closed forms: dihedral angles arccos(1/3), 90, arccos(-1/3), arccos(-1/sqrt 5),
arccos(-sqrt 5/3) degrees; the solid angle of a corner where q faces meet,
q theta - (q - 2) pi (cube pi/2, tetrahedron arccos(23/27), octahedron 4 arcsin(1/3)).
Both are checked here against the coordinates by another route (the angle between
the in-face perpendiculars of the edge; the corner's spherical triangles about the
inward axis by the Van Oosterom-Strackee formula) before they are written.
Writes tests/solid/data/solid_measures.tsv:

    corner    name  P0 P1 .. Pq (each x y z; P1..Pq in order around P0) | steradians
    dihedral  name  A B C D (edge AB, C on one face, D on the other)     | degrees

Usage: python3 tools/ref_solid_measures.py [output-file]
"""

from itertools import product

from mpmath import acos, asin, atan, atan2, degrees, mp, mpf, pi, sqrt

from refcommon import V, cross, dot, mul, norm, row, sub, write_rows

mp.dps = 40

PHI = (1 + sqrt(5)) / 2


def cyclic(*triple):
    """The three cyclic permutations of (x, y, z)."""
    x, y, z = triple
    return [V(x, y, z), V(y, z, x), V(z, x, y)]


def signs(*values):
    """Every sign combination of the nonzero values, zeros kept."""
    choices = [(v,) if v == 0 else (v, -v) for v in values]
    return [tuple(c) for c in product(*choices)]


def tetrahedron():
    return [V(1, 1, 1), V(1, -1, -1), V(-1, 1, -1), V(-1, -1, 1)]


def cube():
    return [V(*p) for p in product((0, 1), repeat=3)]


def octahedron():
    return [V(1, 0, 0), V(-1, 0, 0), V(0, 1, 0), V(0, -1, 0), V(0, 0, 1), V(0, 0, -1)]


def icosahedron():
    pts = []
    for s in signs(mpf(0), mpf(1), PHI):
        pts += cyclic(*s)
    return pts


def dodecahedron():
    pts = [V(*s) for s in signs(mpf(1), mpf(1), mpf(1))]
    for s in signs(mpf(0), 1 / PHI, PHI):
        pts += cyclic(*s)
    return pts


def unit(a):
    return mul(1 / norm(a), a)


def around(p0, neighbours, centre):
    """The neighbours in order around p0, counter-clockwise seen from outside."""
    axis = unit(sub(p0, centre))
    e1 = unit(sub(sub(neighbours[0], p0), mul(dot(sub(neighbours[0], p0), axis), axis)))
    e2 = cross(axis, e1)
    return sorted(neighbours, key=lambda q: atan2(dot(sub(q, p0), e2), dot(sub(q, p0), e1)) % (2 * pi))


def corner_by_triangles(p0, ring, centre):
    """Solid angle of the corner: the triangles (inward axis, u_i, u_i+1) summed."""
    a = unit(sub(centre, p0))
    total = mpf(0)
    for i in range(len(ring)):
        b = unit(sub(ring[i], p0))
        c = unit(sub(ring[(i + 1) % len(ring)], p0))
        total += 2 * atan(abs(dot(a, cross(b, c))) / (1 + dot(a, b) + dot(b, c) + dot(c, a)))
    return total


def dihedral_by_perpendiculars(a, b, c, d):
    u = unit(sub(b, a))
    w1 = sub(sub(c, a), mul(dot(sub(c, a), u), u))
    w2 = sub(sub(d, a), mul(dot(sub(d, a), u), u))
    return degrees(acos(dot(w1, w2) / (norm(w1) * norm(w2))))


SOLIDS = [
    # name, vertices, dihedral angle in radians
    ("tetrahedron", tetrahedron(), acos(mpf(1) / 3)),
    ("cube", cube(), pi / 2),
    ("octahedron", octahedron(), acos(-mpf(1) / 3)),
    ("dodecahedron", dodecahedron(), acos(-1 / sqrt(5))),
    ("icosahedron", icosahedron(), acos(-sqrt(5) / 3)),
]

# The known closed forms of three corners, checked against q theta - (q - 2) pi.
KNOWN_CORNERS = {"cube": pi / 2, "tetrahedron": acos(mpf(23) / 27), "octahedron": 4 * asin(mpf(1) / 3)}


def main():
    for name, pts, theta in SOLIDS:
        centre = mul(mpf(1) / len(pts), tuple(sum(p[k] for p in pts) for k in range(3)))
        p0 = pts[0]
        edge = min(norm(sub(p, p0)) for p in pts[1:])
        ring = around(p0, [p for p in pts[1:] if abs(norm(sub(p, p0)) - edge) < mpf(10) ** -30], centre)
        q = len(ring)
        omega = q * theta - (q - 2) * pi
        assert abs(omega - corner_by_triangles(p0, ring, centre)) < mpf(10) ** -30, name
        if name in KNOWN_CORNERS:
            assert abs(omega - KNOWN_CORNERS[name]) < mpf(10) ** -30, name
        row("corner", name, [p0] + ring, [omega])
        # Edge p0 ring[0]; ring[1] and ring[-1] lie on the two faces along it.
        a, b, c, d = p0, ring[0], ring[1], ring[-1]
        assert abs(degrees(theta) - dihedral_by_perpendiculars(a, b, c, d)) < mpf(10) ** -30, name
        row("dihedral", name, [a, b, c, d], [degrees(theta)])
    write_rows("ref_solid_measures.py", "solid_measures.tsv", "solid")


if __name__ == "__main__":
    main()
