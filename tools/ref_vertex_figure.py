#!/usr/bin/env python3
"""Reference values for the solid window's vertex-type solids: the circumradius of the
vertex figure for edge length 1, i.e. the circumradius of the cyclic polygon whose sides
are the diagonals 2 cos(pi / p) of the faces about the vertex, computed independently
with mpmath from the polygon's own geometry (the central angles 2 asin(s / 2R) of its
sides add up to 2 pi)."""

from mpmath import mp, mpf, cos, pi, asin, findroot, sqrt

mp.dps = 40


def radius(sizes):
    sides = [2 * cos(pi / p) for p in sizes]
    if len(sides) == 3:
        a, b, c = sides
        s = (a + b + c) / 2
        area = sqrt(s * (s - a) * (s - b) * (s - c))
        return a * b * c / (4 * area)
    # A cyclic polygon that holds its centre: the central angles close the circle.
    f = lambda r: sum(2 * asin(x / (2 * r)) for x in sides) - 2 * pi
    return findroot(f, max(sides)).real


for sizes in ([3, 3, 3], [4, 4, 4], [5, 5, 5], [3, 4, 3, 4], [3, 3, 3, 3], [4, 4, 3]):
    print(sizes, mp.nstr(radius(sizes), 36))
print("1/sqrt(3)", mp.nstr(1 / sqrt(3), 36))
print("sqrt(2/3)", mp.nstr(sqrt(mpf(2) / 3), 36))
print("phi/sqrt(3)", mp.nstr((1 + sqrt(5)) / 2 / sqrt(3), 36))
print("sqrt(3)/2", mp.nstr(sqrt(3) / 2, 36))
