#!/usr/bin/python3
"""Reference volumes of convex hulls of near-degenerate point sets, from qhull's qconvex.

Each set is hulled by `qconvex Qt i FS`: the volume is summed with mpmath at 40
digits over qconvex's triangles (each a tetrahedron with an interior point, from
the coordinates exactly as written), and checked against the volume qconvex itself
prints. Where a set has a closed form, that is checked too. The sets: points
1e-12 .. 1e-6 off a face, beside an edge and beyond a corner; a sliver whose
corners lie 1e-9 and 1e-8 apart; a cube cut 1e-9 beside an edge; copies of
points, exact and within rounding; nearly coplanar clouds.

Rows: "hull <TAB> name <TAB> x0 y0 z0 x1 ... <TAB> | <TAB> volume". Every
coordinate is a double, written with 40 digits so that it reads back exactly.
"""

import argparse
import os
import random
import subprocess

from mpmath import fabs, matrix, mp, mpf, det

from refcommon import ROWS, row

mp.dps = 40


def qconvex(points):
    """(triangles, volume printed by qconvex) for a list of (x, y, z) doubles."""
    text = "3\n%d\n" % len(points) + "".join("%r %r %r\n" % p for p in points)
    def run(*options):
        return subprocess.run(["qconvex", *options], input=text, capture_output=True, text=True,
                              check=True).stdout.split("\n")

    out = run("Qt", "i")
    triangles = [tuple(int(v) for v in out[1 + k].split()) for k in range(int(out[0]))]
    # FS: a line "0", then "2 area volume".
    return triangles, mpf(run("FS")[1].split()[2])


def volume(points, triangles):
    """Sum of the tetrahedra from an interior point (the mean of the hull's vertices)."""
    P = [tuple(mpf(c) for c in p) for p in points]
    used = sorted({v for t in triangles for v in t})
    g = tuple(sum(P[v][i] for v in used) / len(used) for i in range(3))
    total = mpf(0)
    for a, b, c in triangles:
        m = matrix([[P[v][i] - g[i] for i in range(3)] for v in (a, b, c)])
        total += fabs(det(m)) / 6
    return total


def add(name, points, closed=None):
    triangles, printed = qconvex(points)
    v = volume(points, triangles)
    # qconvex sums in doubles: on thin sets its own figure drifts from the exact
    # sum by about the rounding of a double times the hull's area.
    assert fabs(v - printed) <= mpf("1e-10") * v + mpf("1e-15"), (name, v, printed)
    if closed is not None:
        assert fabs(v - closed) <= mpf("1e-13") * v, (name, v, closed)
    row("hull", name, [tuple(p) for p in points], [v])


def cube(lo=0.0, hi=1.0):
    return [(x, y, z) for x in (lo, hi) for y in (lo, hi) for z in (lo, hi)]


def tetrahedron():
    return [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]


def cases():
    # The sliver: two corners 1e-9 and 1e-8 from a third.
    add("sliver", [(0.0, 1.0, 1.0), (1.0, 1.0, 0.0), (1.0, 0.0, 0.8), (1.0, 1 - 1e-9, 0.0),
                   (1 - 1e-8, 1.0, 0.0), (0.0, 1.0, 0.2)])
    # The unit cube cut by x + y = 1 + d, the side away from (1, 1, z) kept: a
    # prism over a pentagon with a side of length d sqrt 2; volume 1/2 + d - d^2/2.
    for d in (1e-9, 1e-12):
        pts = []
        for z in (0.0, 1.0):
            pts += [(0.0, 0.0, z), (1.0, 0.0, z), (1.0, d, z), (d, 1.0, z), (0.0, 1.0, z)]
        d = mpf(d)
        add("cube_cut_%g" % d, pts, mpf(1) / 2 + d - d * d / 2)
    for h in (1e-6, 1e-9, 1e-12):
        # A point above the middle of a face, beside an edge and beyond a corner.
        add("cube_face_bump_%g" % h, cube() + [(0.5, 0.5, 1 + h)], 1 + mpf(1 + h - 1) / 3)
        add("cube_edge_bump_%g" % h, cube() + [(0.5, 1 + h, 1 + h)])
        add("cube_corner_bump_%g" % h, cube() + [(1 + h, 1 + h, 1 + h)])
        # The tetrahedron with a point just above its slanted face.
        t = 1 / 3 + h
        add("tetra_face_bump_%g" % h, tetrahedron() + [(t, t, t)])
    rng = random.Random(77)
    # Random points of a ball, each given twice, a third of them once more within
    # 1e-15 (one point after merging) and a few within 1e-11 (kept apart).
    pts = []
    while len(pts) < 30:
        p = tuple(rng.uniform(-1, 1) for _ in range(3))
        if sum(c * c for c in p) <= 1:
            pts.append(p)
    more = list(pts)
    for k, p in enumerate(pts):
        if k % 3 == 0:
            more.append((p[0] + 1e-15, p[1], p[2] - 1e-15))
        if k % 7 == 0:
            more.append((p[0], p[1] + 1e-11, p[2]))
    rng.shuffle(more)
    add("ball_copies", more)
    # Nearly coplanar clouds: a tilted square of points, thickness h.
    for h in (1e-6, 1e-8, 1e-9):
        pts = []
        for _ in range(40):
            x, y = rng.uniform(-1, 1), rng.uniform(-1, 1)
            pts.append((x, y, 0.3 * x - 0.7 * y + 0.1 + h * rng.uniform(-1, 1)))
        add("flat_cloud_%g" % h, pts)
    # Points on a cube's faces, each shifted in or out by up to h.
    for h in (1e-12, 1e-9, 1e-6):
        pts = cube(-1.0, 1.0)
        for k in range(60):
            c = [rng.uniform(-1, 1) for _ in range(3)]
            c[k % 3] = (1.0 if k % 2 else -1.0) + h * rng.uniform(-1, 1)
            pts.append(tuple(c))
        add("cube_faces_rough_%g" % h, pts)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", nargs="?", help="the table to write (default: tests/kernel/data/hull.tsv)")
    args = parser.parse_args()
    out = args.output or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "kernel",
                                      "data", "hull.tsv")
    cases()
    with open(out, "w") as fh:
        fh.write("# Generated by tools/ref_hull.py (qconvex, volumes with mpmath at 40 digits); do not edit.\n")
        fh.write("\n".join(ROWS) + "\n")


if __name__ == "__main__":
    main()
