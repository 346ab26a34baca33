#!/usr/bin/python3
"""Reference values for the 3-D view.

Computed with mpmath at 40 digits from the geometry of central perspective alone:
the picture plane passes through the view centre C across V = O - C, its right axis
R is the horizontal unit vector across V and its up axis U = unit(V x R); the ray from
the observer O through P meets the plane at Q, and the picture coordinates are
x = (Q - C) . R, y = (Q - C) . U (found here by intersecting the ray with the plane,
not by the program's formula). Every input is first rounded to the program's 64-bit
mantissa, so that the table holds exactly what the program reads and the reference
is exact for it (a point a millionth of |V| from the eye would otherwise lose its
digits to the rounding of its input). The eye's near plane lies at 1/1000 of |V| in front
of O. Writes tests/solidview/data/solidview.tsv:

    project  O C P | x y                    points near the eye's plane included
    inverse  O C x y | X                    the picture point in space
    near     O C A B | kept A' B'           segment AB cut to the near plane's far side
    fit      O C lo hi | cx cy hw hh        the 2-D view of the scene box lo..hi
    axes     O C xmin xmax ymin ymax | sx sy sz L
             where each axis leaves the view (or L, the taxicab length of O, when it
             does not), found by bisection to 40 digits

Usage: python3 tools/ref_solidview.py [output-file]
"""

from mpmath import mp, mpf

from refcommon import V, add, camera_axes, dot, mul, norm, picture, row, sub, write_rows

mp.dps = 40

NEAR = mpf(1) / 1000


def r64(v):
    """A number or a vector rounded to a 64-bit mantissa."""
    with mp.workprec(64):
        if isinstance(v, tuple):
            return tuple(+mpf(c) for c in v)
        return +mpf(v)

CAMERAS = [(name, r64(O), r64(C)) for name, O, C in [
    ("default", V(60, 80, 60), V(1, 1, 1)),
    ("low", V("-3.5", "2.25", "-1.75"), V("0.5", "-0.25", "0.125")),
    ("far", V(12000, -9000, 4000), V(3, 2, 1)),
    ("behind", V(-7, -11, 5), V(2, 3, -1)),
    ("close", V("2.5", "1.5", "1.25"), V("0.5", "0.5", "0.5")),
]]


def depth(O, C, X):
    """(O - X) . v over |v|^2: 1 at the picture plane, NEAR at the near plane."""
    v = sub(O, C)
    return dot(sub(O, X), v) / dot(v, v)


def clip_near(O, C, A, B):
    da, db = depth(O, C, A) - NEAR, depth(O, C, B) - NEAR
    if da < 0 and db < 0:
        return 0, A, B
    if da >= 0 and db >= 0:
        return 1, A, B
    cut = add(A, mul(da / (da - db), sub(B, A)))
    return (1, cut, B) if da < 0 else (1, A, cut)


def fit(O, C, lo, hi):
    xs, ys = [], []
    for k in range(8):
        p = (hi[0] if k & 1 else lo[0], hi[1] if k & 2 else lo[1], hi[2] if k & 4 else lo[2])
        x, y = picture(O, C, p)
        xs.append(x)
        ys.append(y)
    share = mpf("0.55")
    allowance = mpf("0.01")
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, (max(xs) + allowance - min(xs)) * share,
            (max(ys) + allowance - min(ys)) * share)


def in_view(O, C, P, corners):
    if depth(O, C, P) < NEAR:
        return False
    x, y = picture(O, C, P)
    xmin, xmax, ymin, ymax = corners
    return xmin <= x <= xmax and ymin <= y <= ymax


def axis_exit(O, C, axis, corners):
    L = sum(abs(c) for c in O)
    point = lambda s: tuple(s if k == axis else mpf(0) for k in range(3))
    if in_view(O, C, point(L), corners):
        return L
    inside, outside = mpf("0.5"), L
    for _ in range(200):
        mid = (inside + outside) / 2
        if in_view(O, C, point(mid), corners):
            inside = mid
        else:
            outside = mid
    return inside


def main():
    points = [V(0, 0, 0), V("0.3", "1.7", "-0.4"), V(-5, 4, 9), V("123.5", "-77.25", "10.125")]
    for name, O, C in CAMERAS:
        v, r, u = camera_axes(O, C)
        # Points across the line of sight near the eye: at depths 2/1000, 1/1000 and
        # one millionth of |v| (beyond the near plane, on it, and inside it).
        near = [add(O, add(mul(-f, v), add(mul(k * norm(v), r), mul(-k * norm(v) / 2, u))))
                for f, k in ((mpf("0.002"), mpf("0.01")), (NEAR, mpf("0.003")), (mpf("1e-6"), mpf("0.002")))]
        for k, P in enumerate([r64(P) for P in points + near]):
            row("project", "%s_%d" % (name, k), [O, C, P], list(picture(O, C, P)))
        for k, (x, y) in enumerate([(0, 0), ("1.5", "-2.25"), ("-40", "17")]):
            x, y = r64(x), r64(y)
            row("inverse", "%s_%d" % (name, k), [O, C, x, y], [add(C, add(mul(x, r), mul(y, u)))])
        # Segments from the scene through the eye and beyond, along it and behind it.
        beyond = add(O, mul(mpf("0.5"), v))
        side = add(O, mul(mpf("0.25") * norm(v), r))
        segs = [(C, beyond), (beyond, C), (C, add(C, r)), (beyond, add(beyond, u)),
                (add(C, mul(3, u)), add(side, mul(mpf("0.5"), v)))]
        for k, (A, B) in enumerate(segs):
            A, B = r64(A), r64(B)
            kept, A2, B2 = clip_near(O, C, A, B)
            row("near", "%s_%d" % (name, k), [O, C, A, B], [kept, A2, B2])
    boxes = [(V(0, 0, 0), V(2, 2, 2)), (V(-1, "-0.5", 0), V(3, 1, "0.25")), (V(-100, -100, -1), V(100, 100, 1))]
    for name, O, C in CAMERAS:
        for k, (lo, hi) in enumerate(boxes):
            row("fit", "%s_%d" % (name, k), [O, C, lo, hi], list(fit(O, C, lo, hi)))
    views = [(mpf(-3), mpf(3), mpf(-3), mpf(3)), (mpf("-1.5"), mpf(2), mpf(-2), mpf("1.5")),
             (mpf(-40), mpf(40), mpf(-40), mpf(40))]
    for name, O, C in CAMERAS[:2] + CAMERAS[4:]:
        for k, corners in enumerate(views):
            exits = [axis_exit(O, C, a, corners) for a in range(3)]
            row("axes", "%s_%d" % (name, k), [O, C] + list(corners), exits + [sum(abs(c) for c in O)])
    write_rows("ref_solidview.py", "solidview.tsv", folder="solidview")


main()
