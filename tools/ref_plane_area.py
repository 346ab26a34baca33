#!/usr/bin/env python3
"""Reference areas of hyperbolic triangles for the plane window's measurement tests.

Each area is a two-dimensional mpmath quadrature of the model's own area element
over the triangle, at 40 digits:

- Poincare disk: 4 r dr dtheta / (1 - r^2)^2, sliced by rays from the centre.
  Rays from the centre are geodesics, so a (hyperbolically convex) triangle meets
  each of them in one interval; its ends lie on sides, which are arcs of circles
  orthogonal to the unit circle.
- Upper half-plane: dx dy / y^2, sliced by vertical lines, which are geodesics too;
  the sides are half circles centred on the real axis (or vertical segments).

The outer integral is split at the vertices, where the sides that bound a slice
change. As a check of the slicing, every area must agree with the angle defect
pi - (A + B + C), the angles from the hyperbolic law of cosines on the acosh side
lengths; the script stops when they differ. Writes tests/plane/data/plane_area.tsv:

    section <TAB> case name <TAB> Ax Ay Bx By Cx Cy <TAB> | <TAB> area

Sections: "disk" and "half". Usage: python3 tools/ref_plane_area.py [output-file]
"""

from mpmath import acos, acosh, atan2, cosh, mp, mpf, pi, quad, sinh, sqrt

from refcommon import P, row, write_rows

mp.dps = 40

# Quadrature nodes reach the ends of their interval within rounding: a slice at a
# vertex still belongs to the sides that meet there.
TOUCH = mpf(10) ** -25

# --- distances and the angle defect (the check) ------------------------------------


def dist(model, p, q):
    dx, dy = p[0] - q[0], p[1] - q[1]
    e2 = dx * dx + dy * dy
    if model == "disk":
        return acosh(1 + 2 * e2 / ((1 - p[0] ** 2 - p[1] ** 2) * (1 - q[0] ** 2 - q[1] ** 2)))
    return acosh(1 + e2 / (2 * p[1] * q[1]))


def defect(model, a, b, c):
    la, lb, lc = dist(model, b, c), dist(model, c, a), dist(model, a, b)

    def angle(opposite, s1, s2):
        return acos((cosh(s1) * cosh(s2) - cosh(opposite)) / (sinh(s1) * sinh(s2)))

    return pi - angle(la, lb, lc) - angle(lb, lc, la) - angle(lc, la, lb)


# --- the disk: polar slices --------------------------------------------------------------


def orthogonal_circle(p, q):
    """Centre m of the circle through p and q orthogonal to the unit circle (it also
    passes through the inverse p / |p|^2)."""
    n = p[0] ** 2 + p[1] ** 2
    s = (p[0] / n, p[1] / n)
    # circumcentre of p, q, s
    ax, ay = q[0] - p[0], q[1] - p[1]
    bx, by = s[0] - p[0], s[1] - p[1]
    d = 2 * (ax * by - ay * bx)
    if abs(d) < mpf(10) ** -20:
        raise ValueError("a side through the centre: choose other vertices")
    a2, b2 = ax * ax + ay * ay, bx * bx + by * by
    return (p[0] + (by * a2 - ay * b2) / d, p[1] + (ax * b2 - bx * a2) / d)


def wrap(t, ref):
    """t moved by whole turns into (ref - pi, ref + pi]."""
    while t - ref > pi:
        t -= 2 * pi
    while t - ref <= -pi:
        t += 2 * pi
    return t


def disk_area(a, b, c):
    verts = [a, b, c]
    sides = []
    for i in range(3):
        p, q = verts[i], verts[(i + 1) % 3]
        tp = atan2(p[1], p[0])
        tq = wrap(atan2(q[1], q[0]), tp)
        sides.append((min(tp, tq), max(tp, tq), orthogonal_circle(p, q)))

    def covers(side, t):
        lo, hi, _ = side
        t = wrap(t, (lo + hi) / 2)
        return lo - TOUCH <= t <= hi + TOUCH

    def radius(side, t):
        m = side[2]
        um = m[0] * mp.cos(t) + m[1] * mp.sin(t)
        return um - sqrt(um * um - 1)

    def slice_area(t):
        rs = [radius(s, t) for s in sides if covers(s, t)]
        if centre_inside:  # the slice starts at the centre
            lo, hi = mpf(0), max(rs)
        elif len(rs) >= 2:  # (three only at a vertex, where two of them agree)
            lo, hi = min(rs), max(rs)
        else:  # at the outermost directions the slice has no length
            return mpf(0)
        return quad(lambda r: 4 * r / (1 - r * r) ** 2, [lo, hi])

    angles = sorted(atan2(v[1], v[0]) for v in verts)
    centre_inside = all(any(covers(s, t) for s in sides) for t in
                        [(angles[0] + angles[1]) / 2, (angles[1] + angles[2]) / 2,
                         (angles[2] + angles[0] + 2 * pi) / 2])
    if centre_inside:
        breaks = angles + [angles[0] + 2 * pi]
    else:
        # the vertices' directions within half a turn of the first one
        ref = angles[0]
        unwrapped = sorted(wrap(t, ref) for t in angles)
        mid = (unwrapped[0] + unwrapped[-1]) / 2
        breaks = sorted(wrap(t, mid) for t in angles)
    return quad(slice_area, breaks)


# --- the half-plane: vertical slices -------------------------------------------------------


def half_area(a, b, c):
    verts = [a, b, c]
    sides = []
    for i in range(3):
        p, q = verts[i], verts[(i + 1) % 3]
        if p[0] == q[0]:
            continue  # a vertical side bounds the x-range only
        centre = (q[0] ** 2 + q[1] ** 2 - p[0] ** 2 - p[1] ** 2) / (2 * (q[0] - p[0]))
        r2 = (p[0] - centre) ** 2 + p[1] ** 2
        sides.append((min(p[0], q[0]), max(p[0], q[0]), centre, r2))

    def slice_area(x):
        ys = [sqrt(max(0, r2 - (x - centre) ** 2)) for lo, hi, centre, r2 in sides
              if lo - TOUCH <= x <= hi + TOUCH]
        if len(ys) < 2:  # at the ends of the x-range the slice has no length
            return mpf(0)
        return quad(lambda y: 1 / (y * y), [min(ys), max(ys)])

    breaks = sorted(set(v[0] for v in verts))
    return quad(slice_area, breaks)


# --- the cases ---------------------------------------------------------------------------------

DISK = [
    ("small", P("0.1", "0.05"), P("0.25", "0.1"), P("0.12", "0.3")),
    ("around_centre", P("-0.4", "-0.3"), P("0.5", "-0.2"), P("0.05", "0.6")),
    ("clockwise", P("0.2", "-0.5"), P("-0.3", "0.1"), P("0.6", "0.3")),
    ("near_boundary", P("0.97", "0.1"), P("-0.6", "0.75"), P("-0.5", "-0.84")),
    ("thin", P("-0.8", "0.1"), P("0.8", "0.15"), P("0.1", "0.2")),
]

HALF = [
    ("small", P("0.1", "1"), P("0.4", "1.1"), P("0.2", "1.5")),
    ("vertical_side", P("0", "0.5"), P("0", "2"), P("1.5", "1")),
    ("tall", P("-1", "0.2"), P("1", "0.3"), P("0.2", "8")),
    ("clockwise", P("2", "0.4"), P("-0.5", "1.2"), P("1", "3")),
    ("low", P("-3", "0.05"), P("3", "0.05"), P("0.5", "0.4")),
]


def main():
    for section, model, cases, area in (("disk", "disk", DISK, disk_area),
                                        ("half", "half", HALF, half_area)):
        for name, a, b, c in cases:
            value = area(a, b, c)
            check = defect(model, a, b, c)
            if abs(value - check) > mpf(10) ** -20:
                raise SystemExit("%s %s: quadrature %s, angle defect %s" % (section, name, value, check))
            row(section, name, [a, b, c], [value])
    write_rows("ref_plane_area.py", "plane_area.tsv", folder="plane")


if __name__ == "__main__":
    main()
