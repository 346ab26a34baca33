#!/usr/bin/python3
"""Reference values for the camera of the solid model.

Computed with mpmath at 40 digits from the geometry of central perspective, not
from the program's factors: the picture plane passes through the view centre C
across V = O - C, its right axis R is the horizontal unit vector across V and its
up axis U = unit(V x R). The ray from the observer O through P meets the plane at
Q = O - (d^2 / t) W with W = O - P, t = W . V, d = |V|; the picture coordinates are
x = (Q - C) . R and y = (Q - C) . U. The way back is C + x R + y U. Writes
tests/solid/data/solid_camera.tsv:

    setup    O C | R U d
    project  O C P | x y
    inverse  O C x y | X

Usage: python3 tools/ref_solid_camera.py [output-file]
"""

from mpmath import mp, mpf

from refcommon import V, add, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40

CAMERAS = [
    ("default", V(60, 80, 60), V(1, 1, 1)),
    ("low", V("-3.5", "2.25", "-1.75"), V("0.5", "-0.25", "0.125")),
    ("far", V(12000, -9000, 4000), V(3, 2, 1)),
    ("steep", V("0.001", "0.002", 50), V(0, 0, 0)),
    ("behind", V(-7, -11, 5), V(2, 3, -1)),
]

POINTS = [
    V(0, 0, 0),
    V(1, 1, 1),
    V(2, 0, 0),
    V("0.3", "1.7", "-0.4"),
    V(-5, 4, 9),
    V("123.5", "-77.25", "10.125"),
    V("1e-3", "-2e-3", "3e-3"),
]


def axes(O, C):
    v = sub(O, C)
    r = unit((-v[1], v[0], mpf(0)))
    u = unit(cross(v, r))
    return v, r, u


def project(O, C, P):
    v, r, u = axes(O, C)
    w = sub(O, P)
    t = dot(w, v)
    q = sub(O, mul(dot(v, v) / t, w))
    return dot(sub(q, C), r), dot(sub(q, C), u)


def main():
    for name, O, C in CAMERAS:
        v, r, u = axes(O, C)
        row("setup", name, [O, C], [r, u, norm(v)])
        for k, P in enumerate(POINTS):
            w = sub(O, P)
            if abs(dot(w, v)) < mpf("1e-10"):
                continue
            row("project", "%s_%d" % (name, k), [O, C, P], list(project(O, C, P)))
        # Points beyond the observer are mirrored through it.
        beyond = add(O, mul(mpf("0.5"), v))
        row("project", name + "_beyond", [O, C, beyond], list(project(O, C, beyond)))
        for k, (x, y) in enumerate([(0, 0), ("1.5", "-2.25"), ("-40", "17"), ("0.001", "1e4")]):
            x, y = mpf(x), mpf(y)
            row("inverse", "%s_%d" % (name, k), [O, C, x, y], [add(C, add(mul(x, r), mul(y, u)))])
    write_rows("ref_solid_camera.py", "solid_camera.tsv", folder="solid")


main()
