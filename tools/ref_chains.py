#!/usr/bin/env python3
"""Reference values for the chains of circles: the radii of the hyperbolic plane's
rings, and every point of chains in the Euclidean plane, the hyperbolic plane (disk
and half-plane) and on the sphere.

Computed with mpmath at 40 digits from the right triangle at the common centre:
an outer circle of radius r that touches the inner circle of radius R and its two
neighbours of a ring of n sees half its neighbour's angle 2 pi / n there, so
sinh r = sinh(R + r) sin(pi / n) (findroot on that equation gives r). A ring of
circles as large as the inner one has r = R, hence cosh R = 1 / (2 sin(pi / n)).

The points of a chain about a centre P: T1 lies at distance R from P on the
geodesic towards a given point Q; T2..Tn follow counter-clockwise (seen from
outside the sphere), each turned about P by twice the half angle a an outer circle
subtends at P; C1..Cn at distance R + r in the directions of the T, D1..Dn where
neighbours touch, turned a further a, at the leg of the right triangle P, D, C
(Euclidean: sin a = r / (R + r), |PD|^2 = |PC|^2 - r^2; hyperbolic: sin a =
sinh r / sinh(R + r), cosh PD = cosh PC / cosh r; sphere: sin a = sin r / sin(R + r),
cos PD = cos PC / cos r). An open chain has no Dn. Hyperbolic points are placed in
the disk about its centre and moved to P by the isometry of the model that takes
the centre to P (Moebius maps: no choice of the model's convention enters, only the
direction towards Q).

Writes tests/engine/data/chains.tsv and tests/sphere/data/sphere_chains.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

    ring       n, R | r       (outer radius of a ring around the inner radius R)
    congruent  n    | R       (inner radius of a ring of congruent circles)
    points     model (0 Euclidean, 1 disk, 2 half-plane), n, kind (0 open, 1 ring,
               2 congruent ring), R text, r text (0: none), P, Q | x, y of every
               point in slot order (P, T1..Tn, C1..Cn, D1..)
    sphere     n, kind, R, r (0: none), P, Q (unit vectors) | x, y, z of every point

Usage: python3 tools/ref_chains.py [engine-table] [sphere-table]
"""

import sys

from mpmath import acos, acosh, asin, atan, atan2, cos, cosh, exp, findroot, mp, mpc, mpf, pi, sin, sinh, sqrt, tanh

import refcommon
import toolargs
from refcommon import row, write_rows

mp.dps = 40


def ring_outer(n, R):
    s = sin(pi / n)
    return findroot(lambda r: sinh(r) - sinh(R + r) * s, R * s / (1 - s))


for n, R in [(3, "0.1"), (5, "0.4"), (8, "0.75"), (12, "1.2"), (20, "1.5"), (50, "2.5")]:
    R = mpf(R)
    row("ring", "n%d_R%s" % (n, R), [n, R], [ring_outer(n, R)])

for n in [7, 8, 10, 16, 50]:
    row("congruent", "n%d" % n, [n], [acosh(1 / (2 * sin(pi / n)))])


# --- every point of a chain ---------------------------------------------------------


def chain_layout(n, ring, R, r, half, pd):
    """(distance from P, angle from the direction of Q) of every point in slot order."""
    out = [(mpf(0), mpf(0))]
    out += [(R, 2 * half * k) for k in range(n)]
    out += [(R + r, 2 * half * k) for k in range(n)]
    out += [(pd, 2 * half * k + half) for k in range(n if ring else n - 1)]
    return out


def plane_points(n, kind, R, r, P, Q):
    ring = kind > 0
    if ring:
        s = sin(pi / n)
        r = R * s / (1 - s)
    half = asin(r / (R + r))
    pd = sqrt((R + r) ** 2 - r**2)
    u = atan2(Q[1] - P[1], Q[0] - P[0])
    pts = []
    for d, a in chain_layout(n, ring, R, r, half, pd):
        pts.append((P[0] + d * cos(u + a), P[1] + d * sin(u + a)))
    return pts


def hyperbolic_points(model, n, kind, R, r, P, Q):
    ring = kind > 0
    if kind == 2:
        R = r = acosh(1 / (2 * sin(pi / n)))
    elif kind == 1:
        r = ring_outer(n, R)
    half = asin(sinh(r) / sinh(R + r))
    pd = acosh(cosh(R + r) / cosh(r))
    p, q = mpc(*P), mpc(*Q)
    if model == 1:  # the disk: z -> (z - p) / (1 - conj(p) z) takes p to 0
        to_centre = lambda z: (z - p) / (1 - p.conjugate() * z)
        back = lambda w: (w + p) / (1 + p.conjugate() * w)
    else:  # the half-plane onto the disk: z -> (z - p) / (z - conj(p))
        to_centre = lambda z: (z - p) / (z - p.conjugate())
        back = lambda w: (p - p.conjugate() * w) / (1 - w)
    w = to_centre(q)
    u = w / abs(w)
    pts = []
    for d, a in chain_layout(n, ring, R, r, half, pd):
        z = back(tanh(d / 2) * u * exp(mpc(0, a)))
        pts.append((z.real, z.imag))
    return pts, R


def sphere_points(n, kind, R, r, P, Q):
    ring = kind > 0
    s = sin(pi / n)
    if kind == 1:
        r = atan(sin(R) * s / (1 - cos(R) * s))
    elif kind == 2:
        R = r = acos(mpf(1) / 2 / s)
    half = asin(sin(r) / sin(R + r))
    pd = acos(cos(R + r) / cos(r))
    c = refcommon.unit(P)
    t = refcommon.unit(refcommon.sub(Q, refcommon.mul(refcommon.dot(Q, c), c)))
    b = refcommon.cross(c, t)
    pts = []
    for d, a in chain_layout(n, ring, R, r, half, pd):
        pts.append(tuple(cos(d) * c[i] + sin(d) * (cos(a) * t[i] + sin(a) * b[i]) for i in range(3)))
    return pts


# The Euclidean cases keep clear of the test rig's random first placement (about
# (1, 2)), so that the replay from P and Q moves every point.
for name, n, kind, R, r, P, Q in [
    ("open5", 5, 0, "1.5", "0.4", ("-3.25", "4.5"), ("-1", "6")),
    ("open1", 1, 0, "1", "2", ("7", "-2"), ("7", "-5")),
    ("ring6", 6, 1, "1", "0", ("-6", "-4.5"), ("-2", "-4.5")),
    ("ring17", 17, 1, "2.5", "0", ("10", "9"), ("9.5", "8")),
]:
    P, Q = refcommon.V(*P), refcommon.V(*Q)
    pts = plane_points(n, kind, mpf(R), mpf(r), P, Q)
    row("points", "euclidean_" + name, [0, n, kind, mpf(R), mpf(r), P, Q], pts)

for model, label, P, Q in [(1, "disk", ("0.35", "-0.2"), ("-0.1", "0.5")), (2, "halfplane", ("0.7", "1.6"), ("2", "0.4"))]:
    for name, n, kind, R, r in [("open4", 4, 0, "0.8", "0.3"), ("ring5", 5, 1, "0.4", "0"), ("congruent7", 7, 2, "1", "0")]:
        Pv, Qv = refcommon.V(*P), refcommon.V(*Q)
        pts, _ = hyperbolic_points(model, n, kind, mpf(R), mpf(r), Pv, Qv)
        row("points", label + "_" + name, [model, n, kind, mpf(R), mpf(r), Pv, Qv], pts)

engine_rows = list(refcommon.ROWS)
refcommon.ROWS.clear()

for name, n, kind, R, r, P, Q in [
    ("open4", 4, 0, "0.5", "0.2", ("0.6", "0", "0.8"), ("0", "1", "0")),
    ("open1", 1, 0, "0.3", "0.4", ("0", "0.6", "-0.8"), ("1", "0", "0")),
    ("ring3", 3, 1, "0.3", "0", ("-0.48", "0.6", "0.64"), ("0", "0", "1")),
    ("ring6", 6, 1, "0.8", "0", ("0", "0", "-1"), ("0.6", "0.8", "0")),
    ("congruent5", 5, 2, "1", "0", ("0.36", "-0.48", "0.8"), ("-0.8", "0", "0.6")),
]:
    P, Q = refcommon.V(*P), refcommon.V(*Q)
    row("sphere", name, [n, kind, mpf(R), mpf(r), P, Q], sphere_points(n, kind, mpf(R), mpf(r), P, Q))

sphere_rows = list(refcommon.ROWS)
args = toolargs.output_paths(
    __doc__,
    [
        ("engine", refcommon.default_table("engine", "chains.tsv"), "the plane's table"),
        ("sphere", refcommon.default_table("sphere", "sphere_chains.tsv"), "the sphere's table"),
    ],
)
refcommon.ROWS[:] = engine_rows
write_rows("ref_chains.py", "chains.tsv", folder="engine", out=args.engine)
refcommon.ROWS[:] = sphere_rows
write_rows("ref_chains.py", "sphere_chains.tsv", folder="sphere", out=args.sphere)
