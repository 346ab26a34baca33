#!/usr/bin/env python3
"""Writes the tables of the spherical tessellations (2,3,3), (2,3,4) and (2,3,5).

  sphere_tess_tables.py          -> writes src/sphere/exec/SphereTessTables.h
  sphere_tess_tables.py --check  -> exits 1 when that file differs from what this script gives

Each group has three tables: the header and fills (points P, lines L, filled triangles F,
then F triples of point indices), the vertices (x, y, z of each point as a signed code
into CoordValueTable: entry |code|, negated for a negative code) and the lines (per line
its count k, then the k points on that mirror in order along it).

The points are computed here from their definitions with mpmath (the regular
tetrahedron, octahedron and cube, icosahedron, their face centres and edge midpoints made
unit vectors); each coordinate becomes the code of the table entry whose closed form in
tools/coord_values.py equals it (the lowest such entry). A coordinate that no closed form
gives stops the script: its closed form belongs in tools/coord_values.py first, the one
list the library solids share. The fills and lines are the groups' incidences as data;
each line's points are written in order round its great circle.
"""
import os
import sys

from mpmath import mp, mpf, sqrt, cos, sin, pi, atan2

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'src', 'sphere', 'exec', 'SphereTessTables.h')
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import coord_values  # noqa: E402  (the closed forms of the table's entries)

import toolargs

mp.dps = 40


def unit(v):
    n = sqrt(sum(x * x for x in v))
    return [x / n for x in v]


def add(*vs):
    return [sum(x) for x in zip(*vs)]


def neg(v):
    return [-x for x in v]


# --- (2,3,3): tetrahedron, its antipodes, its edge midpoints --------------------------------
def points_233():
    s2, s3, s6 = sqrt(2), sqrt(3), sqrt(6)
    t = [[0, 0, 1], [2 * s2 / 3, 0, -mpf(1) / 3], [-s2 / 3, sqrt(mpf(2) / 3), -mpf(1) / 3],
         [-s2 / 3, -sqrt(mpf(2) / 3), -mpf(1) / 3]]
    mids = [[sqrt(mpf(2) / 3), 0, 1 / s3], [-1 / s6, 1 / s2, 1 / s3], [-1 / s6, -1 / s2, 1 / s3]]
    return t + [neg(p) for p in t] + mids + [neg(p) for p in mids]


FILLS_233 = [(7, 1, 13), (7, 0, 8), (7, 2, 9), (6, 1, 8), (6, 3, 12), (6, 0, 10), (5, 0, 9), (5, 2, 11),
             (5, 3, 10), (4, 3, 11), (4, 2, 13), (4, 1, 12)]
LINES_233 = [(0, 5, 11, 4, 1, 8), (0, 7, 13, 4, 3, 10), (0, 9, 2, 4, 12, 6), (1, 7, 9, 5, 3, 12),
             (6, 8, 7, 2, 11, 3), (5, 10, 6, 1, 13, 2)]


# --- (2,3,4): octahedron, cube, edge midpoints -------------------------------------------------
def points_234():
    r3, r2 = 1 / sqrt(3), 1 / sqrt(2)
    octa = [[1, 0, 0], [0, 1, 0], [0, 0, 1], [-1, 0, 0], [0, -1, 0], [0, 0, -1]]
    cube_signs = ['+++', '-++', '--+', '+-+', '---', '+--', '++-', '-+-']
    cube = [[r3 if c == '+' else -r3 for c in s] for s in cube_signs]
    mid_signs = ['+0+', '0++', '-0+', '0-+', '+-0', '++0', '-0-', '0--', '+0-', '0+-', '-+0', '--0']
    mids = [[r2 if c == '+' else -r2 if c == '-' else 0 for c in s] for s in mid_signs]
    return octa + cube + mids


FILLS_234 = [(0, 14, 9), (0, 18, 11), (0, 22, 12), (0, 19, 6), (1, 15, 6), (1, 19, 12), (1, 23, 13),
             (1, 24, 7), (2, 14, 6), (2, 15, 7), (2, 16, 8), (2, 17, 9), (3, 24, 13), (3, 16, 7),
             (3, 25, 8), (3, 20, 10), (4, 17, 8), (4, 25, 10), (4, 21, 11), (4, 18, 9), (5, 20, 13),
             (5, 21, 10), (5, 22, 11), (5, 23, 12)]
LINES_234 = [(0, 14, 2, 16, 3, 20, 5, 22), (1, 15, 2, 17, 4, 21, 5, 23), (0, 19, 1, 24, 3, 25, 4, 18),
             (0, 6, 15, 7, 3, 10, 21, 11), (0, 12, 23, 13, 3, 8, 17, 9), (1, 7, 16, 8, 4, 11, 22, 12),
             (1, 13, 20, 10, 4, 9, 14, 6), (2, 8, 25, 10, 5, 12, 19, 6), (2, 7, 24, 13, 5, 11, 18, 9)]


# --- (2,3,5): icosahedron, face centres, edge midpoints -----------------------------------------
FACES_ICO = [(0, 1, 3), (0, 3, 5), (0, 5, 8), (0, 8, 10), (0, 1, 10), (1, 2, 3), (1, 2, 11), (2, 6, 11),
             (3, 4, 5), (2, 4, 6), (2, 3, 4), (5, 7, 8), (4, 6, 7), (4, 5, 7), (8, 9, 10), (9, 10, 11),
             (1, 10, 11), (7, 8, 9), (6, 7, 9), (6, 9, 11)]
EDGES_ICO = [(0, 1), (0, 3), (0, 5), (0, 8), (0, 10), (3, 5), (4, 5), (5, 7), (5, 8), (7, 8), (8, 9),
             (8, 10), (9, 10), (10, 11), (1, 10), (1, 11), (1, 2), (1, 3), (7, 9), (6, 7), (4, 7), (2, 4),
             (3, 4), (4, 6), (2, 3), (2, 6), (2, 11), (6, 11), (9, 11), (6, 9)]


def points_235():
    s5 = sqrt(5)
    ico = [None] * 12
    ico[0], ico[6] = [0, 0, 1], [0, 0, -1]
    for k, i in enumerate([1, 2, 3, 4, 5, 7, 8, 9, 10, 11]):
        z = 1 / s5 if k % 2 == 0 else -1 / s5
        a = 36 * k * pi / 180
        ico[i] = [2 / s5 * cos(a), 2 / s5 * sin(a), z]
    centres = [unit(add(*[ico[i] for i in f])) for f in FACES_ICO]
    mids = [unit(add(*[ico[i] for i in e])) for e in EDGES_ICO]
    return ico + centres + mids


FILLS_235 = [(0, 12, 33), (0, 13, 34), (0, 14, 35), (0, 15, 36), (0, 16, 32), (1, 12, 32), (1, 16, 46),
             (1, 17, 49), (1, 18, 48), (1, 28, 47), (2, 17, 48), (2, 18, 58), (2, 19, 57), (2, 21, 53),
             (2, 22, 56), (3, 12, 49), (3, 13, 33), (3, 17, 56), (3, 20, 37), (3, 22, 54), (4, 20, 54),
             (4, 21, 55), (4, 22, 53), (4, 24, 52), (4, 25, 38), (5, 13, 37), (5, 14, 34), (5, 20, 38),
             (5, 23, 40), (5, 25, 39), (6, 19, 59), (6, 21, 57), (6, 24, 55), (6, 30, 51), (6, 31, 61),
             (7, 23, 39), (7, 24, 51), (7, 25, 52), (7, 29, 41), (7, 30, 50), (8, 14, 40), (8, 15, 35),
             (8, 23, 41), (8, 26, 43), (8, 29, 42), (9, 26, 42), (9, 27, 44), (9, 29, 50), (9, 30, 61),
             (9, 31, 60), (10, 15, 43), (10, 16, 36), (10, 26, 44), (10, 27, 45), (10, 28, 46),
             (11, 18, 47), (11, 19, 58), (11, 27, 60), (11, 28, 45), (11, 31, 59)]
LINES_235 = [(0, 12, 49, 17, 2, 57, 6, 35, 8, 29, 50, 30), (0, 13, 37, 20, 4, 55, 6, 36, 10, 27, 60, 31),
             (0, 14, 40, 23, 7, 51, 6, 19, 58, 18, 1, 32), (0, 15, 43, 26, 9, 61, 6, 33, 3, 22, 53, 21),
             (0, 16, 46, 28, 11, 59, 6, 34, 5, 25, 52, 24), (1, 12, 33, 13, 5, 39, 7, 30, 61, 31, 11, 47),
             (1, 16, 36, 15, 8, 41, 7, 24, 55, 21, 2, 48), (1, 17, 56, 22, 4, 52, 7, 29, 42, 26, 10, 46),
             (1, 28, 45, 27, 9, 50, 7, 25, 38, 20, 3, 49), (2, 18, 47, 28, 10, 43, 8, 23, 39, 25, 4, 53),
             (2, 19, 59, 31, 9, 42, 8, 14, 34, 13, 3, 56), (2, 22, 54, 20, 5, 40, 8, 26, 44, 27, 11, 58),
             (4, 24, 51, 30, 9, 44, 10, 16, 32, 12, 3, 54), (4, 21, 57, 19, 11, 45, 10, 15, 35, 14, 5, 38),
             (5, 23, 41, 29, 9, 60, 11, 18, 48, 17, 3, 37)]

GROUPS = [('233', points_233, FILLS_233, LINES_233), ('234', points_234, FILLS_234, LINES_234),
          ('235', points_235, FILLS_235, LINES_235)]


def in_order(points, line):
    """The line's points in order round its great circle: from its first point, the way
    its second point lies. Some of the groups' incidence lists go out along one half of
    the circle and back along the other; a line record lists its points in order."""
    u = points[line[0]]
    n = unit(cross(u, points[line[1]]))
    w = cross(n, u)
    def key(i):
        if i == line[0]:
            return 0  # its own angle, which rounding may put just below a full turn
        return atan2(sum(a * b for a, b in zip(points[i], w)), sum(a * b for a, b in zip(points[i], u))) % (2 * pi)
    ordered = sorted(line, key=key)
    first, last = points[ordered[0]], points[ordered[-1]]
    if sqrt(sum((a + b) ** 2 for a, b in zip(first, last))) < mpf(10) ** -9:
        sys.exit('sphere_tess_tables.py: a line would end on the antipode of its start')
    return ordered


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def code_of(x):
    """The signed code of coordinate x: the lowest entry whose closed form equals |x|."""
    a = abs(x)
    for i in sorted(coord_values.F):
        if abs(mpf(coord_values.F[i]) - a) < mpf(10) ** -30:
            return -i if x < 0 and i != 0 else i
    sys.exit('sphere_tess_tables.py: no closed form in tools/coord_values.py gives %s' % mp.nstr(x, 25))


def table_text():
    out = ['#pragma once',
           '// Generated by tools/sphere_tess_tables.py; do not edit by hand.',
           '// The tessellations of the sphere by the reflection groups (2,3,3), (2,3,4) and',
           '// (2,3,5): per group the header and fills (points, lines, filled triangles, then the',
           '// triangles\' point triples), the vertices (x, y, z codes into CoordValueTable) and the',
           '// lines (a count, then the points on one mirror in order along it).',
           '',
           '#include <cstdint>',
           '',
           'namespace kv {', '']
    for name, points, fills, lines in GROUPS:
        pts = points()
        for p in pts:
            if abs(sum(x * x for x in p) - 1) > mpf(10) ** -30:
                sys.exit('sphere_tess_tables.py: point of %s not a unit vector' % name)
        head = [len(pts), len(lines), len(fills)] + [i for f in fills for i in f]
        verts = [code_of(x) for p in pts for x in p]
        lns = []
        for l in lines:
            lns += [len(l)] + in_order(pts, l)
        for label, values, per in (('Head', head, 12), ('Vertices', verts, 12), ('Lines', lns, 13)):
            out.append('inline constexpr int16_t Tess%s%s[] = {' % (name, label))
            for k in range(0, len(values), per):
                out.append('    ' + ', '.join(str(v) for v in values[k:k + per]) + ',')
            out.append('};')
        out.append('')
    out.append('} // namespace kv')
    return '\n'.join(out) + '\n'


if __name__ == '__main__':
    parser = toolargs.parser(__doc__)
    parser.add_argument("--check", action="store_true", help="compare %s with the script's tables instead of writing it" % OUT)
    check = parser.parse_args().check
    text = table_text()
    if check:
        with open(OUT) as f:
            if f.read() != text:
                sys.exit('sphere_tess_tables.py: %s differs from what the script gives' % OUT)
        print('sphere_tess_tables.py: tables agree')
    else:
        with open(OUT, 'w') as f:
            f.write(text)
