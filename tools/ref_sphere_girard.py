#!/usr/bin/env python3
"""The area of a spherical triangle on the unit sphere by Girard's theorem.

The vertices come as nine numbers on the command line (x y z of A, B, C, each
normalised here); the area is the angle sum minus pi, each angle computed at
40 digits from the tangent vectors of the two sides at the vertex. Prints the
area with 25 significant digits. The on-screen test of the spherical window
compares the area of a triangle built by the mouse with this value.

Usage: python3 tools/ref_sphere_girard.py ax ay az bx by bz cx cy cz
"""

import sys

from mpmath import mp, mpf, acos, pi, sqrt, nstr

mp.dps = 40


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(a):
    n = sqrt(dot(a, a))
    return [x / n for x in a]


def tangent(v, towards):
    # The direction of the great circle from v towards the other vertex.
    d = dot(v, towards)
    return unit([towards[i] - d * v[i] for i in range(3)])


def angle_at(v, p, q):
    c = dot(tangent(v, p), tangent(v, q))
    return acos(max(mpf(-1), min(mpf(1), c)))


def main(argv):
    if len(argv) != 10:
        sys.stderr.write(__doc__)
        return 2
    values = [mpf(x) for x in argv[1:]]
    a, b, c = unit(values[0:3]), unit(values[3:6]), unit(values[6:9])
    area = angle_at(a, b, c) + angle_at(b, c, a) + angle_at(c, a, b) - pi
    print(nstr(area, 25))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
