#!/usr/bin/python3
"""Reference values for the sight tests of the solid model's curved objects.

Computed with mpmath at 40 digits from the surfaces' definitions, not from the
program's frame-coordinate quadratics:
- disc: the plane through the centre with normal N, the crossing of segment AB
  with it, inside or on the rim;
- side of a cylinder, frustum or cone with base centre C, axis towards P1 (height
  H), base radius R and apex height h0 (none for a cylinder): the points X = A + tD
  (D = B - A, t > 0) with |w|^2 - (w . a)^2 = r(z)^2, w = X - C, z = w . a,
  r(z) = R (1 - z / h0), strictly between base and top; the quadratic in t is
  interpolated from three values and solved exactly; the shading value is
  |n . D| with n the unit gradient of |w|^2 - (w . a)^2 - r(z)^2;
- sphere: |A + tD - C| = r strictly inside the segment, and on the part of the
  sphere beyond the plane at parameter c of the axis from the centre to the pole;
- Dandelin sphere: the centre S = apex + t a on the axis whose distance from the
  plane equals its distance t sin(alpha) from the cone's side, on the apex's side of
  the plane (or beyond it).
Writes tests/solid/data/solid_curved.tsv:

    disc      C N r A B | hit X
    cone      C P1 R H h0 A B | count t1 X1 s1 t2 X2 s2   (h0 = 0: a cylinder; hits by t)
    segment   C P1 R H h0 A B | hit                       (a crossing with 0 < t <= 1)
    sphere    C P r c A B | count X1 X2                   (hits by their parameter)
    dandelin  base apex r Q2 Q3 Q4 side | code S radius touch circlecentre circleradius

Usage: python3 tools/ref_solid_curved.py [output-file]
"""

from mpmath import mp, mpf, sqrt

from refcommon import V, add, cross, dot, mul, norm, row, sub, unit, write_rows

mp.dps = 40


def disc_cases():
    cases = [
        ("through", V(0, 0, 0), V(0, 0, 2), 3, V(1, 1, -1), V(1, 1, 1)),
        ("rim", V(0, 0, 0), V(0, 0, 1), 1, V(1, 0, -1), V(1, 0, 1)),
        ("outside", V(0, 0, 0), V(0, 0, 1), 1, V(2, 0, -1), V(2, 0, 1)),
        ("short", V(0, 0, 0), V(0, 0, 1), 1, V(0, 0, 1), V(0, 0, 2)),
        ("end_on_plane", V(0, 0, 0), V(0, 0, 1), 1, V("0.5", 0, 0), V("0.5", 0, 3)),
        ("tilted", V(1, 2, 3), V("0.3", "-0.4", "0.8"), "2.5", V(-1, 3, 7), V(3, 1, -2)),
    ]
    for name, C, N, r, A, B in cases:
        r = mpf(r)
        a, b = dot(N, sub(A, C)), dot(N, sub(B, C))
        d = a - b
        hit, X = 0, V(0, 0, 0)
        if d != 0:
            t = a / d
            if 0 <= t <= 1:
                X = add(A, mul(t, sub(B, A)))
                if norm(sub(X, C)) <= r:
                    hit = 1
        if not hit:
            X = V(0, 0, 0)
        row("disc", name, [C, N, r, A, B], [hit, X])


def radius_at(R, h0, z):
    return R if h0 == 0 else R * (1 - z / h0)


def side_function(C, ax, R, h0, X):
    w = sub(X, C)
    z = dot(w, ax)
    return dot(w, w) - z * z - radius_at(R, h0, z) ** 2


def cone_hits(C, P1, R, H, h0, A, B):
    ax = unit(sub(P1, C))
    D = sub(B, A)
    f0 = side_function(C, ax, R, h0, A)
    f1 = side_function(C, ax, R, h0, add(A, D))
    fm = side_function(C, ax, R, h0, sub(A, D))
    c2, c1, c0 = (f1 + fm) / 2 - f0, (f1 - fm) / 2, f0
    disc = c1 * c1 - 4 * c2 * c0
    if disc <= 0:
        return []
    roots = [(-c1 - sqrt(disc)) / (2 * c2), (-c1 + sqrt(disc)) / (2 * c2)]
    hits = []
    for t in sorted(roots):
        X = add(A, mul(t, D))
        z = dot(sub(X, C), ax)
        if t > 0 and 0 < z < H:
            w = sub(X, C)
            r = radius_at(R, h0, z)
            slope = 0 if h0 == 0 else -R / h0
            grad = sub(sub(w, mul(z, ax)), mul(r * slope, ax))
            hits.append((t, X, abs(dot(unit(grad), D))))
    return hits


def cone_cases():
    cases = [
        ("cyl_across", V(0, 0, 0), V(0, 0, 5), 1, 5, 0, V(-3, "0.2", 2), V(3, "0.2", 2)),
        ("cyl_tilted_axis", V(1, -1, 2), V(4, 1, 3), "1.5", 0, 0, V(-2, 4, 0), V(5, -3, 5)),
        ("cyl_from_inside", V(0, 0, 0), V(0, 0, 4), 2, 4, 0, V("0.5", 0, 1), V(1, "0.25", "1.5")),
        ("cyl_above_top", V(0, 0, 0), V(0, 0, 1), 1, 1, 0, V(-3, 0, 2), V(3, 0, 2)),
        ("cone_across", V(0, 0, 0), V(0, 0, 3), 2, 3, 3, V(-4, "0.1", 1), V(4, "0.1", 1)),
        ("cone_steep_ray", V(0, 0, 0), V(0, 0, 3), 2, 3, 3, V("0.3", "0.2", -1), V("0.5", "0.1", 4)),
        ("cone_second_nappe", V(0, 0, 0), V(0, 0, 2), 1, 2, 2, V(-3, 0, 3), V(3, 0, "3.5")),
        ("frustum", V(2, 1, 0), V(2, 1, 2), 2, 2, 4, V(-2, 1, 1), V(6, 1, "1.2")),
        ("frustum_wide_top", V(0, 0, 0), V(0, 0, 2), 1, 2, -2, V(-5, "0.3", "1.5"), V(5, "0.3", "0.5")),
        ("cyl_skew", V("0.5", -1, 2), V(3, 2, "4.5"), "1.25", 0, 0, V(-1, 4, 3), V(4, -2, "4.5")),
        ("frustum_skew", V("0.5", -1, 2), V(3, 2, "4.5"), "1.25", 0, 5, V(-1, 4, 3), V(4, -2, "4.5")),
    ]
    for name, C, P1, R, H, h0, A, B in cases:
        R, h0 = mpf(R), mpf(h0)
        H = norm(sub(P1, C)) if mpf(H) == 0 else mpf(H)
        hits = cone_hits(C, P1, R, H, h0, A, B)
        out = [len(hits)]
        for k in range(2):
            if k < len(hits):
                t, X, s = hits[k]
                out += [t, X, s]
            else:
                out += [0, V(0, 0, 0), 0]
        row("cone", name, [C, P1, R, H, h0, A, B], out)
        # The same object against segment AB, and against a segment ending halfway.
        row("segment", name, [C, P1, R, H, h0, A, B], [1 if any(0 < t <= 1 for t, _, _ in hits) else 0])
        half = add(A, mul(mpf("0.5"), sub(B, A)))
        hits_half = cone_hits(C, P1, R, H, h0, A, half)
        row("segment", name + "_half", [C, P1, R, H, h0, A, half],
            [1 if any(0 < t <= 1 for t, _, _ in hits_half) else 0])


def sphere_cases():
    cases = [
        ("whole_through", V(0, 0, 0), V(0, 0, 1), 1, -1, V(-2, "0.1", 0), V(2, "0.1", 0)),
        ("whole_end_inside", V(0, 0, 0), V(0, 0, 2), 2, -1, V(0, 0, 0), V(5, 1, 0)),
        ("whole_inside", V(0, 0, 0), V(0, 0, 2), 2, -1, V("0.1", 0, 0), V("0.5", "0.5", 0)),
        ("hemi_pole_side", V(0, 0, 0), V(0, 0, 1), 1, 0, V(-2, 0, "0.5"), V(2, 0, "0.5")),
        ("hemi_far_side", V(0, 0, 0), V(0, 0, 1), 1, 0, V(-2, 0, "-0.5"), V(2, 0, "-0.5")),
        ("hemi_vertical", V(0, 0, 0), V(0, 0, 1), 1, 0, V("0.2", "0.1", -3), V("0.2", "0.1", 3)),
        ("segment_cap", V(1, 2, 3), V(1, 2, 5), 2, "0.5", V(1, "2.5", 0), V(1, "2.5", 6)),
        ("tilted_cap", V(-1, 0, 1), V(1, 1, 3), 3, "-0.25", V(-6, 1, 1), V(5, "-0.5", "1.5")),
    ]
    for name, C, P, r, c, A, B in cases:
        r, c = mpf(r), mpf(c)
        D = sub(B, A)
        w = sub(A, C)
        qa, qb, qc = dot(D, D), 2 * dot(w, D), dot(w, w) - r * r
        disc = qb * qb - 4 * qa * qc
        hits = []
        if disc > 0:
            axis = sub(P, C)
            for t in sorted([(-qb - sqrt(disc)) / (2 * qa), (-qb + sqrt(disc)) / (2 * qa)]):
                X = add(A, mul(t, D))
                tau = dot(sub(X, C), axis) / dot(axis, axis)
                if 0 < t < 1 and (c <= -1 or c < tau):
                    hits.append(X)
        out = [len(hits)] + [hits[k] if k < len(hits) else V(0, 0, 0) for k in range(2)]
        row("sphere", name, [C, P, r, c, A, B], out)


def dandelin_cases():
    cases = [
        ("perpendicular", V(0, 0, 0), V(0, 0, 4), 2, V(0, 0, 1), V(1, 0, 1), V(0, 1, 1)),
        ("tilted_plane", V(0, 0, 0), V(0, 0, 6), 3, V(0, 0, 2), V(1, 0, "2.3"), V(0, 1, "1.9")),
        ("skew_cone", V(1, 1, 0), V(2, 3, 5), "1.5", V(1, 2, 1), V(3, 2, "1.4"), V(2, 4, "0.8")),
    ]
    for name, base, apex, r, Q2, Q3, Q4 in cases:
        r = mpf(r)
        n = unit(cross(sub(Q4, Q3), sub(Q2, Q3)))
        e = dot(n, Q2)
        axis = sub(base, apex)
        h = norm(axis)
        ahat = mul(1 / h, axis)
        sigma = r / sqrt(r * r + h * h)
        side_apex = dot(n, apex) - e
        for side in (0, 1):
            # n . (apex + t a) - e = s sigma t, s = +-1: the sphere touches the plane.
            best = None
            for s in (1, -1):
                denom = s * sigma - dot(n, ahat)
                if denom == 0:
                    continue
                t = side_apex / denom
                if t <= 0:
                    continue
                S = add(apex, mul(t, ahat))
                same_side = (dot(n, S) - e) * side_apex > 0
                if same_side != (side == 0):
                    continue
                best = (t, S)
            if best is None:
                row("dandelin", "%s_%d" % (name, side), [base, apex, r, Q2, Q3, Q4, side],
                    [10, V(0, 0, 0), 0, V(0, 0, 0), V(0, 0, 0), 0])
                continue
            t, S = best
            radius = sigma * t
            touch = sub(S, mul(dot(n, S) - e, n))
            cos2 = 1 - sigma * sigma
            circle_centre = add(apex, mul(t * cos2, ahat))
            row("dandelin", "%s_%d" % (name, side), [base, apex, r, Q2, Q3, Q4, side],
                [0, S, radius, touch, circle_centre, radius * sqrt(cos2)])


disc_cases()
cone_cases()
sphere_cases()
dandelin_cases()
write_rows("ref_solid_curved.py", "solid_curved.tsv", folder="solid")
