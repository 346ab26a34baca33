#!/usr/bin/python3
"""Reference values for the plane cuts of polyhedral solids.

Written apart from the program's cut: every face (a convex polygon, counter-clockwise
seen from outside) is clipped by the two closed half-spaces of the plane
a x + b y + c z = d (unit normal), Sutherland-Hodgman style, in mpmath at 40 digits.
The section polygon is the convex hull of the points where the plane meets the
solid's edges (and its vertices on the plane), ordered by angle about their
centroid. Then, for the positive part (a x + b y + c z >= d) and the negative part:
- area: the sum of the clipped faces' areas, without the section;
- volume: the divergence theorem over the clipped faces plus the section as the
  part's cap (its outward normal -n for the positive part, +n for the negative).
The solids: the unit cube, the regular tetrahedron of edge 1, a regular pentagonal
prism and the truncated icosahedron of the library data
(tools/polyhedra/solids/005-truncated-icosahedron.txt). Each solid's vertices and
faces go into the table too, so that the tests build the same solid.

Writes tests/solid/data/solid_cuts.tsv:

    vertex  solid/i | x y z
    face    solid/f | n v1 .. vn              (0-based vertex numbers)
    cut     solid/plane a b c d | section_area area_pos area_neg volume_pos volume_neg crossings

`crossings` counts the edges the plane crosses strictly inside.

Usage: python3 tools/ref_solid_cuts.py [output-file]
"""

import os

from mpmath import atan2, cos, mp, mpf, pi, sin, sqrt

from refcommon import V, add, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40

HERE = os.path.dirname(os.path.abspath(__file__))


def unit_cube():
    verts = [V(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
    # index = x + 2y + 4z
    faces = [[0, 2, 3, 1], [4, 5, 7, 6], [0, 1, 5, 4], [2, 6, 7, 3], [0, 4, 6, 2], [1, 3, 7, 5]]
    return verts, faces


def tetrahedron():
    verts = [V(0, 0, 0), V(1, 0, 0), (mpf(1) / 2, sqrt(3) / 2, mpf(0)),
             (mpf(1) / 2, sqrt(3) / 6, sqrt(mpf(2) / 3))]
    faces = [[0, 2, 1], [0, 1, 3], [1, 2, 3], [2, 0, 3]]
    return verts, faces


def pentagonal_prism():
    n = 5
    verts = [(cos(2 * pi * k / n), sin(2 * pi * k / n), mpf(h)) for h in (0, 2) for k in range(n)]
    faces = [[k for k in reversed(range(n))], [n + k for k in range(n)]]
    for k in range(n):
        faces.append([k, (k + 1) % n, n + (k + 1) % n, n + k])
    return verts, faces


def library_solid(path):
    verts, faces = [], []
    with open(path) as fh:
        for line in fh:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "v":
                verts.append(tuple(mpf(x) for x in parts[1:4]))
            elif parts[0] == "f":
                faces.append([int(x) - 1 for x in parts[2:]])
    return verts, faces


def polygon_area(points):
    total = V(0, 0, 0)
    for k in range(len(points)):
        total = add(total, cross(points[k], points[(k + 1) % len(points)]))
    return norm(total) / 2


def signed_volume_term(points):
    """Sum of the fan's triple products: six times the face's share of the volume."""
    s = mpf(0)
    for k in range(1, len(points) - 1):
        s += dot(points[0], cross(points[k], points[k + 1]))
    return s


def clip(points, n, d, sign):
    """The part of the polygon where sign * (n.x - d) >= 0."""
    out = []
    m = len(points)
    for k in range(m):
        p, q = points[k], points[(k + 1) % m]
        fp, fq = sign * (dot(n, p) - d), sign * (dot(n, q) - d)
        if fp >= 0:
            out.append(p)
        if (fp > 0 and fq < 0) or (fp < 0 and fq > 0):
            t = fp / (fp - fq)
            out.append(add(p, mul(t, sub(q, p))))
    return out


def section_polygon(verts, faces, n, d):
    pts = []
    eps = mpf(10) ** -30

    def keep(x):
        for y in pts:
            if norm(sub(x, y)) < eps:
                return
        pts.append(x)

    crossings = set()
    for f in faces:
        for k in range(len(f)):
            a, b = f[k], f[(k + 1) % len(f)]
            fa, fb = dot(n, verts[a]) - d, dot(n, verts[b]) - d
            if abs(fa) < eps:
                keep(verts[a])
            if (fa > eps and fb < -eps) or (fa < -eps and fb > eps):
                t = fa / (fa - fb)
                keep(add(verts[a], mul(t, sub(verts[b], verts[a]))))
                crossings.add((min(a, b), max(a, b)))
    if len(pts) < 3:
        return [], len(crossings)
    c = mul(mpf(1) / len(pts), tuple(sum(p[i] for p in pts) for i in range(3)))
    e1 = unit(sub(pts[0], c))
    e2 = cross(n, e1)
    pts.sort(key=lambda p: atan2(dot(sub(p, c), e2), dot(sub(p, c), e1)))
    return pts, len(crossings)


def cut_row(solid, plane_name, verts, faces, plane):
    a, b, c, d = (mpf(x) for x in plane)
    length = sqrt(a * a + b * b + c * c)
    n = (a / length, b / length, c / length)
    d = d / length
    section, crossings = section_polygon(verts, faces, n, d)
    section_area = polygon_area(section) if section else mpf(0)
    result = []
    for sign in (1, -1):
        area, six_volume = mpf(0), mpf(0)
        for f in faces:
            part = clip([verts[k] for k in f], n, d, sign)
            if len(part) >= 3:
                area += polygon_area(part)
                six_volume += signed_volume_term(part)
        # The cap in the plane, facing the other side: n.x = d on it.
        volume = six_volume / 6 - sign * d * section_area / 3
        result.append((area, volume))
    row("cut", solid + "/" + plane_name, [n, d],
        [section_area, result[0][0], result[1][0], result[0][1], result[1][1], crossings])


def solid_rows(name, verts, faces):
    for i, v in enumerate(verts):
        row("vertex", name + "/" + str(i), [], [v])
    for i, f in enumerate(faces):
        row("face", name + "/" + str(i), [], [len(f)] + f)


def main():
    solids = {
        "cube": unit_cube(),
        "tetrahedron": tetrahedron(),
        "prism": pentagonal_prism(),
        "truncated_icosahedron": library_solid(
            os.path.join(HERE, "polyhedra", "solids", "005-truncated-icosahedron.txt")),
    }
    for name, (verts, faces) in solids.items():
        solid_rows(name, verts, faces)
    t = solids["tetrahedron"][0]
    # The mid-plane between the opposite edges AB and CD: a square of side 1/2.
    mid_n = cross(sub(t[1], t[0]), sub(t[3], t[2]))
    mid_p = mul(mpf(1) / 4, add(add(t[0], t[1]), add(t[2], t[3])))
    # The plane through the edge CD and the midpoint of AB.
    edge_n = cross(sub(t[3], t[2]), sub(mul(mpf(1) / 2, add(t[0], t[1])), t[2]))
    planes = {
        "cube": [("mid", (0, 0, 1, "0.5")), ("hexagon", (1, 1, 1, "1.5")), ("vertices", (1, 1, 0, 1)),
                 ("along_edge", (1, 0, 2, 1)), ("tilted", (1, 2, 3, 2))],
        "tetrahedron": [("mid_edges", mid_n + (dot(mid_n, mid_p),)),
                        ("through_edge", edge_n + (dot(edge_n, t[2]),)),
                        ("half_height", (0, 0, 1, t[3][2] / 2))],
        "prism": [("mid", (0, 0, 1, 1)), ("tilted", (1, 0, 1, "1.2")), ("through_vertex", (1, 0, 0, "0.5"))],
        "truncated_icosahedron": [("mid", (0, 0, 1, 0)), ("tilted", (1, 2, 3, 1))],
    }
    for name, cuts in planes.items():
        verts, faces = solids[name]
        for plane_name, plane in cuts:
            cut_row(name, plane_name, verts, faces, plane)
    write_rows("ref_solid_cuts.py", "solid_cuts.tsv", folder="solid")


main()
