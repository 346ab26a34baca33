#!/usr/bin/env python3
"""Checks tessellations of the sphere as the tessellation step made them, independently
of how it made them (mpmath, 40 digits).

  check_sphere_tess.py FILE

FILE holds one or more figures, each:
  group p q r
  point i x y z        (every point, in index order)
  line k i1 ... ik     (every line record: the points it lists, in order)
  fill a b c           (every filled triangle)
  end

For each figure the script checks:
  - every point is a unit vector;
  - every line's points lie on one great circle (coplanar with the centre), the line is
    complete (it lists every point of that great circle, or the 50 a line record holds),
    its points go round the circle in order, and its first and last points are not
    antipodal;
  - every side of every fill lies on the great circle of a line (a mirror), and no two
    fills share a side;
  - the angles of every fill are pi/p, pi/q, pi/r, and its area by Girard's theorem is
    pi (1/p + 1/q + 1/r - 1); the fills together cover half the sphere (2 pi);
  - the counts: (2,2,n) 2n + 2 points, n + 1 lines, 2n fills; (2,3,3) 14, 6 lines of
    6 points, 12; (2,3,4) 26, 9 of 8, 24; (2,3,5) 62, 15 of 12, 60, and there every
    point 0..11 lies on 5 lines, 12..31 on 3, 32..61 on 2.
Prints "ok p q r" per figure; on any failure prints what failed and exits 1.
"""
import sys

from mpmath import mp, mpf, sqrt, acos, atan2, pi, fabs

import toolargs

mp.dps = 40
TOL = mpf('1e-14')
LINE_MOST = 50


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def norm(a):
    return sqrt(dot(a, a))


def angle_at(a, b, c):
    """The angle at b of the spherical triangle a b c."""
    ta = [x - dot(a, b) * y for x, y in zip(a, b)]
    tc = [x - dot(c, b) * y for x, y in zip(c, b)]
    return atan2(norm(cross(ta, tc)), dot(ta, tc))


def check(group, points, lines, fills):
    p, q, r = group
    errors = []
    n_pts = len(points)
    for i, v in enumerate(points):
        if fabs(norm(v) - 1) > TOL:
            errors.append('point %d is not a unit vector' % i)
    on_lines = [0] * n_pts
    mirrors = []
    for li, line in enumerate(lines):
        a, b = points[line[0]], points[line[-1]]
        if norm([x + y for x, y in zip(a, b)]) < mpf('1e-9'):
            errors.append('line %d: first and last points antipodal' % li)
        nrm = cross(a, b)
        if norm(nrm) < mpf('1e-9'):
            errors.append('line %d: ends span no great circle' % li)
            continue
        nrm = [x / norm(nrm) for x in nrm]
        mirrors.append(nrm)
        for i in line:
            if fabs(dot(points[i], nrm)) > TOL:
                errors.append('line %d: point %d off its great circle' % (li, i))
            on_lines[i] += 1
        on_circle = [i for i in range(n_pts) if fabs(dot(points[i], nrm)) <= TOL]
        if sorted(on_circle) != sorted(line) and not (len(line) == LINE_MOST and set(line) <= set(on_circle)):
            errors.append('line %d: lists %d of the %d points on its great circle' % (li, len(line), len(on_circle)))
        # In order round the circle, one way or the other: the angle from the first
        # point grows.
        u = points[line[0]]
        w = cross(nrm, u)
        ordered = False
        for sense in (1, -1):
            angles = [(sense * atan2(dot(points[i], w), dot(points[i], u))) % (2 * pi) for i in line]
            angles[0] = 0  # the first point's own angle, which rounding may put below a full turn
            ordered = ordered or all(angles[k + 1] > angles[k] for k in range(len(angles) - 1))
        if not ordered:
            errors.append('line %d: points not in order along it' % li)
    area_each = pi * (mpf(1) / p + mpf(1) / q + mpf(1) / r - 1)
    want_angles = sorted([pi / p, pi / q, pi / r])
    seen = set()
    total = mpf(0)
    for fi, (a, b, c) in enumerate(fills):
        A, B, C = points[a], points[b], points[c]
        for side in ((a, b), (b, c), (c, a)):
            key = frozenset(side)
            ends = (points[side[0]], points[side[1]])
            if not any(all(fabs(dot(e, nrm)) <= TOL for e in ends) for nrm in mirrors):
                errors.append('fill %d: side %s on no mirror' % (fi, sorted(side)))
            if key in seen:
                errors.append('fill %d: side %s shared with another fill' % (fi, sorted(side)))
            seen.add(key)
        angles = sorted([angle_at(C, A, B), angle_at(A, B, C), angle_at(B, C, A)])
        if any(fabs(x - y) > TOL for x, y in zip(angles, want_angles)):
            errors.append('fill %d: angles %s' % (fi, [mp.nstr(x, 8) for x in angles]))
        area = sum(angles) - pi
        if fabs(area - area_each) > TOL:
            errors.append('fill %d: area %s' % (fi, mp.nstr(area, 12)))
        total += area
    if fabs(total - 2 * pi) > 10 * TOL * max(1, len(fills)):
        errors.append('fills cover %s, not 2 pi' % mp.nstr(total, 12))
    expected = {(2, 3, 3): (14, 6, 6, 12), (2, 3, 4): (26, 9, 8, 24), (2, 3, 5): (62, 15, 12, 60)}
    if p == 2 and q == 2:
        n = r
        counts = (2 * n + 2, n + 1, None, 2 * n)
    else:
        counts = expected[(p, q, r)]
    if (n_pts, len(lines), len(fills)) != (counts[0], counts[1], counts[3]):
        errors.append('counts %d points, %d lines, %d fills' % (n_pts, len(lines), len(fills)))
    if counts[2] is not None and any(len(l) != counts[2] for l in lines):
        errors.append('a line does not list %d points' % counts[2])
    if (p, q, r) == (2, 3, 5):
        for i in range(n_pts):
            want = 5 if i < 12 else 3 if i < 32 else 2
            if on_lines[i] != want:
                errors.append('point %d on %d lines, not %d' % (i, on_lines[i], want))
    return errors


def main(path):
    failed = False
    group, points, lines, fills = None, [], [], []
    with open(path) as f:
        for raw in f:
            w = raw.split()
            if not w:
                continue
            if w[0] == 'group':
                group, points, lines, fills = tuple(int(x) for x in w[1:4]), [], [], []
            elif w[0] == 'point':
                if int(w[1]) != len(points):
                    sys.exit('points out of order')
                points.append([mpf(x) for x in w[2:5]])
            elif w[0] == 'line':
                lines.append([int(x) for x in w[2:2 + int(w[1])]])
            elif w[0] == 'fill':
                fills.append(tuple(int(x) for x in w[1:4]))
            elif w[0] == 'end':
                errors = check(group, points, lines, fills)
                for e in errors[:20]:
                    print('(%d,%d,%d): %s' % (group + (e,)))
                if errors:
                    failed = True
                else:
                    print('ok %d %d %d' % group)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    parser = toolargs.parser(__doc__)
    parser.add_argument("path", help="the file to check")
    main(parser.parse_args().path)
