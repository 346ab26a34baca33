#!/usr/bin/python3
"""Reference values for the renderers of curved objects and the ray caster.

Computed with mpmath at 40 digits from the geometry alone, not from the program's
formulas:

- Tangent generators of a cylinder, frustum or cone seen from O: the plane through O
  that touches the side along a generator also contains the apex (a cylinder: the axis
  direction). In the plane of base k it is the line from T_k, where the line from O
  through the apex (a cylinder: O moved along the axis) meets that plane, tangent to
  the base circle; its points of contact are the tangent points of a circle from an
  outside point. No contour when T_k lies within the circle.
- The limb of a sphere seen from O: the circle of contact of the tangent cone, the
  sphere cut by the polar plane (X - C) . (O - C) = R^2. Where the limb meets the rim
  of a cut: the line where the polar plane and the cut plane meet, cut with the sphere.
- The ray-traced picture of a sphere in front of a square face: every pixel's ray
  X = O + t D, D = (the pixel's point of the picture plane) - O, met with the sphere
  and the face's plane in closed form; brightness trunc(50 + 50 |cos|) of the angle
  between the ray and the normal; -1 for a pixel within one pixel of an outline (its
  neighbours see another object) or whose brightness lies within 1e-9 of a step.

Writes tests/solidview/data/renderers.tsv:

    cone    C1 C2 r1 r2 O | contour X1a X2a X1b X2b   (the two generators, base 1 end
                                                         then base 2 end)
    sphere  C P R k O | Cl rl n Xa Xb                  limb centre and radius, the
                                                         number of limb-rim meeting
                                                         points and the points
    ray     y | code(x) for x = 0..W-1                  colour * 1000 + brightness

Usage: python3 tools/ref_renderers.py [output-file]
"""

from mpmath import floor, mp, mpf, sqrt

from refcommon import V, add, camera_axes, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40


def tangent_points(T, C, n, r):
    """Points of contact of the tangents from T (in the plane through C across n) to the
    circle of centre C and radius r; None when T lies within the circle."""
    w = sub(T, C)
    d2 = dot(w, w)
    if d2 <= r * r:
        return None
    d = sqrt(d2)
    across = unit(cross(n, w))
    foot = add(C, mul(r * r / d2, w))
    h = r * sqrt(d2 - r * r) / d
    return add(foot, mul(h, across)), add(foot, mul(-h, across))


def meet_plane(A, B, C, n):
    """Where the line AB meets the plane through C across n."""
    d = sub(B, A)
    t = dot(sub(C, A), n) / dot(d, n)
    return add(A, mul(t, d))


def cone(name, C1, C2, r1, r2, O):
    C1, C2, O = V(*C1), V(*C2), V(*O)
    r1, r2 = mpf(r1), mpf(r2)
    a = sub(C2, C1)
    h = norm(a)
    n = unit(a)
    bases = []
    for C, r in ((C1, r1), (C2, r2)):
        if r == 0:
            bases.append(None)
            continue
        if r1 == r2:
            T = sub(O, mul(dot(sub(O, C), n), n))
        else:
            apex = add(C1, mul(r1 * h / (r1 - r2), n))
            T = meet_plane(O, apex, C, n)
        bases.append(tangent_points(T, C, n, r))
    big = 0 if r1 > 0 else 1
    pts = bases[big]
    if pts is None:
        row("cone", name, [C1, C2, r1, r2, O], [0] + [0] * 12)
        return
    out = [1]
    for X in pts:
        # The other end of the same generator, the same direction from the axis.
        other = (C2, r2 / r1) if big == 0 else (C1, r1 / r2)
        C = C1 if big == 0 else C2
        Y = add(other[0], mul(other[1], sub(X, C)))
        ends = (X, Y) if big == 0 else (Y, X)
        out += [ends[0], ends[1]]
    row("cone", name, [C1, C2, r1, r2, O], out)


def sphere(name, C, P, R, k, O):
    C, P, O = V(*C), V(*P), V(*O)
    R, k = mpf(R), mpf(k)
    d = sub(O, C)
    D = norm(d)
    q = R * R / D
    Cl = add(C, mul(q / D, d))
    rl = sqrt(R * R - q * q)
    out = [Cl, rl]
    pts = []
    if k > -1:
        p = unit(sub(P, C))
        dn = unit(d)
        # Points X = C + u: u . dn = q, u . p = k R, |u| = R.
        line_dir = cross(dn, p)
        m = dot(dn, p)
        det = 1 - m * m
        if det > 0:
            alpha = (q - k * R * m) / det
            beta = (k * R - q * m) / det
            base = add(mul(alpha, dn), mul(beta, p))
            rest = R * R - dot(base, base)
            ld2 = dot(line_dir, line_dir)
            if rest > 0:
                s = sqrt(rest / ld2)
                pts = [add(C, add(base, mul(s, line_dir))), add(C, add(base, mul(-s, line_dir)))]
    out.append(len(pts))
    for i in range(2):
        out.append(pts[i] if i < len(pts) else V(0, 0, 0))
    row("sphere", name, [C, P, R, k, O], out)


# --- the ray-traced scene: a sphere in front of a square face ---------------------------

RAY_O = V(8, 1, 2)
RAY_C = V(0, 0, 0)
RAY_W = RAY_H = 60
RAY_XMIN, RAY_YMAX, RAY_UPP = mpf(-2), mpf(2), mpf(4) / 60
SQUARE_X = mpf(-1)  # the face x = -1, |y|, |z| <= 2, colour 5
SPHERE_C, SPHERE_R = V("1", "0.3", "0.2"), mpf("0.8")  # colour 9


def ray_hit(x, y):
    """(object, brightness value) of the ray through pixel (x, y): object 0 nothing,
    1 the face, 2 the sphere."""
    v, right, up = camera_axes(RAY_O, RAY_C)
    wx = RAY_XMIN + x * RAY_UPP
    wy = RAY_YMAX - y * RAY_UPP
    P0 = add(RAY_C, add(mul(wx, right), mul(wy, up)))
    D = sub(P0, RAY_O)
    best, what, value = None, 0, None
    # The face.
    if D[0] != 0:
        t = (SQUARE_X - RAY_O[0]) / D[0]
        X = add(RAY_O, mul(t, D))
        if t > 0 and abs(X[1]) <= 2 and abs(X[2]) <= 2:
            best, what = t, 1
            value = 50 + 50 * abs(D[0]) / norm(D)
    # The sphere, nearer wins.
    w = sub(RAY_O, SPHERE_C)
    a, b, c = dot(D, D), dot(w, D), dot(w, w) - SPHERE_R ** 2
    disc = b * b - a * c
    if disc > 0:
        t = (-b - sqrt(disc)) / a
        if t > 0 and (best is None or t < best):
            X = add(RAY_O, mul(t, D))
            nrm = unit(sub(X, SPHERE_C))
            best, what = t, 2
            value = 50 + 50 * abs(dot(nrm, D)) / norm(D)
    return what, value


def ray_table():
    hits = {}
    for y in range(-1, RAY_H + 1):
        for x in range(-1, RAY_W + 1):
            hits[(x, y)] = ray_hit(x, y)
    colours = {0: None, 1: 5, 2: 9}
    for y in range(RAY_H):
        codes = []
        for x in range(RAY_W):
            what, value = hits[(x, y)]
            near = any(hits[(x + i, y + j)][0] != what for i in (-1, 0, 1) for j in (-1, 0, 1))
            if near or (value is not None and abs(value - floor(value + mpf("0.5"))) < mpf("1e-9")):
                codes.append(-1)
            elif what == 0:
                codes.append(-2)  # the background at 100
            else:
                codes.append(colours[what] * 1000 + int(floor(value)))
        row("ray", "row%d" % y, [y], codes)


def main():
    cone("cylinder-side", (0, 0, 0), (0, 0, 3), 1, 1, (6, 2, 1.5))
    cone("cylinder-above", (0, 0, 0), (0, 0, 3), 1, 1, (5, -4, 9))
    cone("cylinder-below", (1, 2, 0), (1, 2, 2), 0.5, 0.5, (-3, 4, -6))
    cone("cylinder-tilted", (0, 0, 0), (1, 2, 2), 0.75, 0.75, (7, -3, 2))
    cone("frustum-side", (0, 0, 0), (0, 0, 2), 1.5, 0.5, (7, 3, 1))
    cone("frustum-above", (0, 0, 0), (0, 0, 2), 1.5, 0.5, (4, 1, 8))
    cone("cone-side", (0, 0, 0), (0, 0, 3), 1, 0, (6, -2, 1))
    cone("cone-below", (0, 0, 0), (0, 0, 3), 1, 0, (5, 3, -4))
    cone("cone-apex-first", (0, 0, 3), (0, 0, 0), 0, 1, (6, 2, 2))
    cone("cone-tilted", (1, 1, 1), (2, -1, 3), 1.2, 0, (-5, 6, 4))
    cone("cylinder-on-axis", (0, 0, 0), (0, 0, 3), 1, 1, (0, 0, 10))
    sphere("whole", (0, 0, 0), (0, 0, 1), 1, -1, (5, 2, 3))
    sphere("hemisphere-side", (0, 0, 0), (0, 0, 2), 2, 0, (8, 3, 1))
    sphere("hemisphere-high", (1, 1, 0), (1, 1, 1.5), 1.5, 0, (6, -4, 7))
    sphere("segment-flat-side", (0, 0, 0), (0, 0, 1), 1, 0.5, (5, 1, -0.5))
    sphere("segment-large", (0, 0, 0), (0, 0, 1), 1, -0.4, (4, 4, 2))
    sphere("hemisphere-overhead", (0, 0, 0), (0, 0, 1), 1, 0, (0.5, 0.3, 20))
    sphere("segment-from-below", (0, 0, 0), (0, 0, 1), 1, -0.4, (0.2, 0.1, -20))
    sphere("cap-tilted", (0, 0, 0), (1, 1, 0), 1.4142135623730950488, 0.3, (3, -5, 4))
    ray_table()
    write_rows("ref_renderers.py", "renderers.tsv", "solidview")


if __name__ == "__main__":
    main()
