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
And for the steps of curved objects, from their closed forms:
- frustum: height |AB| and apex distance h r1 / (r1 - r2) from the base;
- sphere in a cone of base radius r and height H: radius rH / (s + r), s the slant,
  the touching circle's centre at r H / s along the axis and its radius from the
  similar triangles of the apex;
- latitude circle: centre O + sin(phi) (N - O), radius R cos(phi); point by latitude
  and longitude in an orthonormal frame of the pole and the longitude-0 point
  (Gram-Schmidt), the meridian's point at latitude 0;
- sphere through four points (the equidistant point, solved by mpmath's lu_solve) and
  inside a tetrahedron (the point at the same distance from the four face planes, on
  their inner sides, solved the same way) with its touching points;
- spherical segment: cap centre N + 2t(O - N), cap radius from Pythagoras;
- line and plane: the crossing of the line with the plane through three points;
- segment and sphere: the roots of |A + t(B - A) - O|^2 = r^2 and where they lie;
- two spheres: the radical plane's point on the line of centres and the circle's
  radius;
- sphere and disc plane: the foot of the centre, the circle's radius and the part of
  it inside the disc (law of cosines).
- plane cuts: a sphere's disc (the foot of the centre, radius sqrt(R^2 - e^2)); a
  cylinder's ellipse (the axis's crossing, semi-axes r and r / cos(theta) for a plane
  tilted theta from the perpendicular); a cone's conic from the cone's quadratic
  equation written in an orthonormal frame of the plane (centre, semi-axes along and
  across the axis's projection; a parabola's vertex and focus) and its foci as the
  touching points of the Dandelin spheres (centre on the axis at distance s from the
  apex, radius s sin(alpha), touching the plane).
Writes tests/solid/data/solid_curved.tsv:

    disc      C N r A B | hit X
    cone      C P1 R H h0 A B | count t1 X1 s1 t2 X2 s2   (h0 = 0: a cylinder; hits by t)
    segment   C P1 R H h0 A B | hit                       (a crossing with 0 < t <= 1)
    sphere    C P r c A B | count X1 X2                   (hits by their parameter)
    dandelin  base apex r Q2 Q3 Q4 side | code S radius touch circlecentre circleradius
    frustum   A B r1 r2 | h apex
    incone    A B r | centre radius circlecentre circleradius
    latitude  O N phi | centre radius
    latlong   O Z N phi lambda | P
    circum    A B C D | centre radius
    insphere  A B C D | centre radius T1 T2 T3 T4     (touching the faces opposite B, C, D, A)
    cap       O N t | H capradius
    lineplane A B C D E | code X                      (code 138: parallel)
    linesphere A B O Q | code X1 X2                   (X1 the crossing farther along AB)
    spheres   A B C D | code M rho                    (code 6: no common circle)
    spheredisc S r D n R | code C rho arcfraction     (code 10: the circle misses the disc)
    cutsphere O R n d | code C radius                 (code 0: no disc)
    cutcyl    C P1 r n d | centre A B                 (A along the axis's projection)
    cutcone   P0 V r n d | kind centre A B focus1 focus2   (parabola: centre = vertex,
              A = B = 0, focus2 = focus1)

Usage: python3 tools/ref_solid_curved.py [output-file]
"""

from mpmath import acos, cos, lu_solve, matrix, mp, mpf, pi, sin, sqrt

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


def frustum_cases():
    for name, A, B, r1, r2 in [
        ("upright", V(0, 0, 0), V(0, 0, 3), 2, 1),
        ("tilted", V(1, 2, 3), V(2, 4, "5.5"), "1.5", "0.25"),
        ("wide_top", V(0, 0, 0), V(3, 0, 4), 1, 3),
    ]:
        r1, r2 = mpf(r1), mpf(r2)
        h = norm(sub(B, A))
        row("frustum", name, [A, B, r1, r2], [h, h * r1 / (r1 - r2)])


def incone_cases():
    for name, A, B, r in [
        ("r3_h4", V(0, 0, 0), V(0, 0, 4), 3),
        ("tilted", V(1, -1, 2), V(3, 2, 7), "1.75"),
        ("flat", V(0, 0, 0), V("0.5", 0, 0), 4),
    ]:
        r = mpf(r)
        H = norm(sub(B, A))
        s = sqrt(H * H + r * r)
        rho = r * H / (s + r)
        a = unit(sub(B, A))
        # The circle where the sphere touches the side: seen from the apex, the
        # tangent length from the apex to the sphere is sqrt(|apex - centre|^2 - rho^2).
        centre = add(A, mul(rho, a))
        d = H - rho
        tangent = sqrt(d * d - rho * rho)
        along = tangent * (H / s)  # the touching circle's distance from the apex
        row("incone", name, [A, B, r], [centre, rho, sub(B, mul(along, a)), tangent * (r / s)])


def frame_of(O, Z, N):
    n = unit(sub(N, O))
    z = sub(Z, O)
    u = unit(sub(z, mul(dot(z, n), n)))
    return u, cross(n, u), n


def latitude_cases():
    for name, O, N, phi in [
        ("equator", V(0, 0, 0), V(0, 0, 2), 0),
        ("north30", V(1, 2, 3), V(1, 2, 5), 30),
        ("tilted", V(-1, 0, 1), V(1, 2, 2), -47.5),
    ]:
        phi = mpf(phi)
        a = phi * pi / 180
        R = norm(sub(N, O))
        row("latitude", name, [O, N, phi], [add(O, mul(sin(a), sub(N, O))), R * cos(a)])


def latlong_cases():
    for name, O, Z, N, phi, lam in [
        ("origin", V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 0, 0),
        ("east90", V(0, 0, 0), V(2, 0, 0), V(0, 0, 2), 0, 90),
        ("general", V(1, 2, 3), V(4, 2, 3), V(1, 2, 6), 35, 120),
        ("skew_z", V(-1, 0, 2), V(1, 3, 1), V(0, 1, 5), "-20.5", -150),
        ("date_line", V(0, 0, 0), V(1, 1, 0), V(0, 0, 3), 60, 180),
    ]:
        phi, lam = mpf(phi), mpf(lam)
        u, w, n = frame_of(O, Z, N)
        R = norm(sub(N, O))
        a, b = phi * pi / 180, lam * pi / 180
        m = add(mul(cos(b), u), mul(sin(b), w))
        P = add(O, mul(R, add(mul(cos(a), m), mul(sin(a), n))))
        row("latlong", name, [O, Z, N, phi, lam], [P])


def solve3(rows, rhs):
    x = lu_solve(matrix([list(r) for r in rows]), matrix(list(rhs)))
    return (x[0], x[1], x[2])


def circum_cases():
    for name, A, B, C, D in [
        ("corner", V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), V(0, 0, 2)),
        ("general", V(1, 2, 3), V(-2, 1, 0), V(3, -1, 2), V(0, 4, -1)),
    ]:
        rows = [sub(P, A) for P in (B, C, D)]
        rhs = [dot(r, r) / 2 for r in rows]
        O = add(A, solve3(rows, rhs))
        row("circum", name, [A, B, C, D], [O, norm(sub(O, A))])


def insphere_cases():
    for name, A, B, C, D in [
        ("corner", V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)),
        ("regular", V(1, 1, 1), V(1, -1, -1), V(-1, 1, -1), V(-1, -1, 1)),
        ("general", V("0.5", -1, 2), V(3, 0, 1), V(1, 4, 0), V(2, 1, 5)),
    ]:
        pts = [A, B, C, D]
        # Face opposite vertex k: its unit normal pointing inwards (towards vertex k).
        faces = []
        for k in range(4):
            P, Q, R = [pts[j] for j in range(4) if j != k]
            n = unit(cross(sub(Q, P), sub(R, P)))
            if dot(n, sub(pts[k], P)) < 0:
                n = mul(-1, n)
            faces.append((n, dot(n, P)))
        # n . I - e = r on every face: four equations in I and r.
        M = matrix([[f[0][0], f[0][1], f[0][2], -1] for f in faces])
        x = lu_solve(M, matrix([f[1] for f in faces]))
        I, r = (x[0], x[1], x[2]), x[3]
        touch = [sub(I, mul(r, f[0])) for f in faces]
        # The kernel's order: the faces opposite B, C, D, then A.
        row("insphere", name, pts, [I, r, touch[1], touch[2], touch[3], touch[0]])


def cap_cases():
    for name, O, N, t in [
        ("half", V(0, 0, 0), V(0, 0, 2), "0.5"),
        ("quarter", V(0, 0, 0), V(0, 0, 2), "0.25"),
        ("tilted", V(1, 2, 3), V(2, 4, 5), "0.1"),
    ]:
        t = mpf(t)
        R = norm(sub(O, N))
        H = add(N, mul(2 * t, sub(O, N)))
        h = norm(sub(H, O))
        row("cap", name, [O, N, t], [H, sqrt(R * R - h * h)])


def lineplane_cases():
    for name, A, B, C, D, E in [
        ("through", V(0, 0, -1), V(0, 0, 1), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
        ("beyond_b", V(1, 1, 1), V(1, 1, 2), V(0, 0, 5), V(1, 0, 5), V(0, 1, 5)),
        ("tilted", V(-1, 2, 0), V(3, -1, 4), V(1, 1, 1), V(2, 0, 3), V(0, 3, 2)),
        ("parallel", V(0, 0, 1), V(1, 1, 1), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
        ("in_plane", V(0, 0, 0), V(1, 1, 0), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
    ]:
        n = cross(sub(E, D), sub(C, D))
        fa, fb = dot(n, sub(A, C)), dot(n, sub(B, C))
        if fa == fb:
            row("lineplane", name, [A, B, C, D, E], [138, V(0, 0, 0)])
            continue
        t = fa / (fa - fb)
        row("lineplane", name, [A, B, C, D, E], [0, add(A, mul(t, sub(B, A)))])


def position_code(ts):
    """The kernel's position codes for the roots along AB (t = 0 at A, 1 at B)."""
    if len(ts) == 1:
        t = ts[0]
        return 1 if t < 0 else 33 if t > 1 else 2
    tN, tF = ts
    if tF <= 0:
        return 3
    if tN >= 1:
        return 67
    if tN <= 0 and tF >= 1:
        return 35
    if tF >= 1:
        return 4
    if tN > 0:
        return 6
    return 5


def linesphere_cases():
    for name, A, B, O, Q in [
        ("a_inside", V(0, 0, 0), V(3, 0, 0), V(0, 0, 0), V(0, 0, 2)),
        ("b_inside", V(-3, "0.5", 0), V(0, "0.5", 0), V(0, 0, 0), V(0, 2, 0)),
        ("both", V(-3, 1, 1), V(3, 1, 1), V(0, 1, 0), V(0, 1, 2)),
        ("inside", V("-0.5", 0, 0), V("0.5", 0, 0), V(0, 0, 0), V(2, 0, 0)),
        ("beyond", V(3, 0, 0), V(4, 0, 0), V(0, 0, 0), V(0, 0, 1)),
        ("tangent", V(-2, 1, 0), V(2, 1, 0), V(0, 0, 0), V(0, 1, 0)),
        ("miss", V(-2, 3, 0), V(2, 3, 0), V(0, 0, 0), V(0, 1, 0)),
        ("tilted", V(1, 2, -1), V(2, -1, 4), V("1.5", 1, 1), V(3, 1, 2)),
    ]:
        r = norm(sub(Q, O))
        D = sub(B, A)
        w = sub(A, O)
        qa, qb, qc = dot(D, D), 2 * dot(w, D), dot(w, w) - r * r
        disc = qb * qb - 4 * qa * qc
        if disc < 0:
            row("linesphere", name, [A, B, O, Q], [30, V(0, 0, 0), V(0, 0, 0)])
        elif disc == 0:
            t = -qb / (2 * qa)
            X = add(A, mul(t, D))
            row("linesphere", name, [A, B, O, Q], [position_code([t]), X, X])
        else:
            tN, tF = (-qb - sqrt(disc)) / (2 * qa), (-qb + sqrt(disc)) / (2 * qa)
            row("linesphere", name, [A, B, O, Q],
                [position_code([tN, tF]), add(A, mul(tF, D)), add(A, mul(tN, D))])


def spheres_cases():
    for name, A, B, C, D in [
        ("crossing", V(0, 0, 0), V(0, 0, 2), V(3, 0, 0), V(3, 2, 0)),
        ("touching", V(0, 0, 0), V(1, 0, 0), V(3, 0, 0), V(3, 2, 0)),
        ("through_a", V(0, 0, 0), V(0, 3, 0), V(4, 0, 0), V(4, 0, 5)),
        ("tilted", V(1, 2, 3), V(1, 2, 6), V(2, 4, 5), V(2, 6, 5)),
        ("apart", V(0, 0, 0), V(1, 0, 0), V(5, 0, 0), V(6, 0, 0)),
        ("inside", V(0, 0, 0), V(5, 0, 0), V(1, 0, 0), V(2, 0, 0)),
        ("concentric", V(0, 0, 0), V(1, 0, 0), V(0, 0, 0), V(0, 1, 0)),
    ]:
        r1, r2, d = norm(sub(B, A)), norm(sub(D, C)), norm(sub(C, A))
        if d == 0 or r1 + r2 < d or r2 + d < r1 or d + r1 < r2:
            row("spheres", name, [A, B, C, D], [6, V(0, 0, 0), 0])
            continue
        # The radical plane: |X - A|^2 - r1^2 = |X - C|^2 - r2^2 on the line of centres.
        x = (d * d + r1 * r1 - r2 * r2) / (2 * d)
        M = add(A, mul(x / d, sub(C, A)))
        row("spheres", name, [A, B, C, D], [0, M, sqrt(max(r1 * r1 - x * x, 0))])


def spheredisc_cases():
    for name, S, r, D, n, R in [
        ("full", V(0, 0, 1), 2, V(0, 0, 0), V(0, 0, 1), 10),
        ("touching", V(0, 0, 1), 1, V(0, 0, 0), V(0, 0, 1), 10),
        ("far", V(0, 0, 3), 2, V(0, 0, 0), V(0, 0, 1), 10),
        ("arc", V(3, 0, 1), 2, V(0, 0, 0), V(0, 0, 1), 3),
        ("tilted_arc", V(1, 2, 3), 3, V(2, "0.5", 1), V(1, 1, 2), "2.5"),
        ("misses", V(8, 0, 1), 2, V(0, 0, 0), V(0, 0, 1), 3),
        ("encloses", V(0, 0, 1), 5, V(0, 0, 0), V(0, 0, 1), 1),
        ("encloses_off_axis", V("0.25", "-0.5", "0.125"), 2, V("0.75", "-0.5", "1.125"), V(0, 0, 1), "0.25"),
    ]:
        r, R = mpf(r), mpf(R)
        nh = unit(n)
        t = dot(sub(D, S), nh)
        C = add(S, mul(t, nh))
        if r < abs(t):
            row("spheredisc", name, [S, r, D, n, R], [10, V(0, 0, 0), 0, 0])
            continue
        rho = sqrt(r * r - t * t)
        d = norm(sub(D, C))
        if d > rho + R:
            row("spheredisc", name, [S, r, D, n, R], [10, V(0, 0, 0), 0, 0])
            continue
        # A circle around the whole disc keeps no arc on it, but it is still made.
        if R >= d + rho:
            arc = 1
        elif rho >= d + R:
            arc = 0
        else:
            arc = 2 * acos((rho * rho + d * d - R * R) / (2 * rho * d)) / (2 * pi)
        row("spheredisc", name, [S, r, D, n, R], [0, C, rho, arc])


def cutsphere_cases():
    for name, O, R, n, d in [
        ("half", V(0, 0, 0), 2, V(0, 0, 1), 1),
        ("tangent", V(0, 0, 0), 2, V(0, 0, 1), 2),
        ("misses", V(0, 0, 0), 2, V(0, 0, 1), 3),
        ("tilted", V(1, 2, 3), 3, V(1, 2, 2), 5),
    ]:
        R = mpf(R)
        nh = unit(n)
        dd = mpf(d) / norm(n)
        e = dot(nh, O) - dd
        if abs(e) >= R:
            row("cutsphere", name, [O, R, nh, dd], [0, V(0, 0, 0), 0])
            continue
        row("cutsphere", name, [O, R, nh, dd], [1, sub(O, mul(e, nh)), sqrt(R * R - e * e)])


def cutcyl_cases():
    from mpmath import radians
    for name, C, P1, r, theta, h in [
        ("across", V(0, 0, 0), V(0, 0, 4), 1, 0, 2),
        ("tilted30", V(0, 0, 0), V(0, 0, 8), 1, 30, 4),
        ("tilted60", V(1, -1, 0), V(1, -1, 10), "0.5", 60, 5),
        ("slanted_axis", V(0, 0, 0), V(3, 4, 12), 1, 25, 6),
    ]:
        r = mpf(r)
        a = unit(sub(P1, C))
        # A unit vector across the axis, then the normal tilted theta from the axis.
        e = unit(cross(a, V(1, 0, 0)) if abs(a[0]) < mpf("0.9") else cross(a, V(0, 1, 0)))
        t = radians(theta)
        n = add(mul(cos(t), a), mul(sin(t), e))
        Q = add(C, mul(mpf(h) / norm(sub(P1, C)), sub(P1, C)))
        row("cutcyl", name, [C, P1, r, n, dot(n, Q)], [Q, r / cos(t), r])


def dandelin_foci(V0, u, alpha, n, d):
    """Touching points of the spheres centred on the axis V0 + s u, radius |s| sin(alpha)."""
    D0, nu, sa = dot(n, V0) - d, dot(n, u), sin(alpha)
    foci = []
    for tau in (1, -1):
        for sign in (1, -1):
            den = tau * sign * sa - nu
            if abs(den) < mpf(10) ** -30:
                continue
            s = D0 / den
            if s * sign <= 0:
                continue
            S = add(V0, mul(s, u))
            F = sub(S, mul(dot(n, S) - d, n))
            if all(norm(sub(F, G)) > mpf(10) ** -20 for G in foci):
                foci.append(F)
    return foci


def cutcone_cases():
    from mpmath import atan, radians
    cases = [
        ("ellipse", V(0, 0, 0), V(0, 0, 4), 2, (sin(radians(20)), 0, cos(radians(20))), V(0, 0, 2)),
        ("hyperbola", V(0, 0, 0), V(0, 0, 4), 2, (1, 0, 0), V("0.5", 0, 0)),
        ("parabola", V(0, 0, 0), V(0, 0, 4), 2, (2, 0, 1), V(1, 0, 0)),
        ("slanted", V(1, 1, 0), V(2, 3, 5), "1.5", (1, -1, 3), V("1.3", "1.6", 2)),
    ]
    for name, P0, Vx, r, n, Q in cases:
        r = mpf(r)
        n = unit(V(*n))
        d = dot(n, Q)
        height = norm(sub(Vx, P0))
        alpha = atan(r / height)
        u = unit(sub(P0, Vx))  # from the apex into the solid
        c2 = cos(alpha) ** 2
        # The plane's frame: O the apex's foot, e1 along the axis's projection.
        O = sub(Vx, mul(dot(n, Vx) - d, n))
        a = unit(sub(Vx, P0))
        ap = sub(a, mul(dot(a, n), n))
        e1 = unit(ap) if norm(ap) > mpf(10) ** -30 else unit(cross(n, V(1, 0, 0)))
        W0 = sub(O, Vx)
        k0, k1 = dot(W0, u), dot(e1, u)
        lam = k1 * k1 - c2
        K = k0 * k0 - c2 * dot(W0, W0)
        foci = dandelin_foci(Vx, u, alpha, n, d)
        if abs(lam) < mpf(10) ** -25:
            xv = -K / (2 * k0 * k1)
            vertex = add(O, mul(xv, e1))
            row("cutcone", name, [P0, Vx, r, n, d], [13, vertex, 0, 0, foci[0], foci[0]])
            continue
        xc = -k0 * k1 / lam
        R = (k0 * k1) ** 2 / lam - K
        centre = add(O, mul(xc, e1))
        if lam < 0:
            kind, A, B = 11, sqrt(R / lam), sqrt(-R / c2)
        else:
            kind, A, B = 12, sqrt(R / lam), sqrt(R / c2)
        foci.sort(key=lambda F: dot(sub(F, centre), e1))
        row("cutcone", name, [P0, Vx, r, n, d], [kind, centre, A, B, foci[0], foci[-1]])


disc_cases()
cone_cases()
sphere_cases()
dandelin_cases()
frustum_cases()
incone_cases()
latitude_cases()
latlong_cases()
circum_cases()
insphere_cases()
cap_cases()
lineplane_cases()
linesphere_cases()
spheres_cases()
spheredisc_cases()
cutsphere_cases()
cutcyl_cases()
cutcone_cases()
write_rows("ref_solid_curved.py", "solid_curved.tsv", folder="solid")
