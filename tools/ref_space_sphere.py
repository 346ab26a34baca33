#!/usr/bin/python3
"""Reference values for the space, sphere and polygon routines of the kernel.

Computed with mpmath at 40 significant digits from the geometric definitions
(linear systems, rotation matrices, slerp, circumcircles), not from the
kernel's own step-by-step formulas. Writes tests/kernel/data/space_sphere.tsv:
one row per case: section, case number, the inputs, "|", the expected values,
separated by tabs.

Usage: python3 tools/ref_space_sphere.py [output-file]
"""
import os

from mpmath import mp, mpf, matrix, sqrt, sin, cos, acos, asin, atan, pi, lu_solve
import math
from math import gcd

from refcommon import V, add, cross, dot, mul, norm, sub, unit

import toolargs

mp.dps = 40
rows = []
# The program turns by the double values of pi, pi/2 and 2 pi (as its angle
# routines return them); the references use the same values where it does.
PI_D = mpf(math.pi)


def num(x):
    return mp.nstr(mpf(x), 40, min_fixed=-5, max_fixed=40)


def flatten(values):
    flat = []

    def walk(v):
        if isinstance(v, (list, tuple)):
            for x in v:
                walk(x)
        else:
            flat.append(v)

    walk(values)
    return flat


pending = {}


def emit(name, *values):
    """emit("angle1.in", ...) then emit("angle1.out", ...) make the row
    "angle <TAB> 1 <TAB> inputs <TAB> | <TAB> expected"."""
    case, kind = name.rsplit(".", 1)
    section = case.rstrip("0123456789")
    if kind == "in":
        pending[case] = flatten(values)
        return
    cells = [section, case[len(section):]] + [num(v) for v in pending.pop(case)] + ["|"]
    cells += [num(v) for v in flatten(values)]
    rows.append("\t".join(cells))


def rotation(axis, angle):
    """Matrix of the right-handed rotation about a unit axis."""
    k = unit(axis)
    c, s = cos(angle), sin(angle)
    K = matrix([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    kk = matrix([[k[i] * k[j] for j in range(3)] for i in range(3)])
    return c * mp.eye(3) + s * K + (1 - c) * kk


def apply(M, p):
    r = M * matrix(p)
    return [r[0], r[1], r[2]]


def solve3(rows3, rhs):
    x = lu_solve(matrix(rows3), matrix(rhs))
    return [x[0], x[1], x[2]]


def slerp_towards(a, b, d):
    """Point at arc distance d from a on the great circle from a through b."""
    th = acos(dot(a, b))
    return add(mul(sin(th - d) / sin(th), a), mul(sin(d) / sin(th), b))


def program_angle(c):
    """Angle of cosine c as the program returns it: an obtuse one is arctan + pi, pi the double value."""
    return acos(c) if c >= 0 else acos(c) - pi + PI_D


# --- space vectors -----------------------------------------------------------
angle_cases = [
    (V(1, 2, 3), V(0.5, -1, 2), V(-2, 0.25, 1)),
    (V(0.3, 0.1, -0.7), V(0, 0, 0), V(0.2, 0.9, 0.4)),
    (V(5, 0, 0), V(1, 1, 1), V(-3, 2, 1.5)),
]
for i, (p, v, q) in enumerate(angle_cases, 1):
    u, w = sub(p, v), sub(q, v)
    emit(f"angle{i}.in", p, v, q)
    emit(f"angle{i}.out", program_angle(dot(u, w) / (norm(u) * norm(w))))

rot_cases = [(V(1, 2, 2), mpf("0.7"), V(0.3, -1.2, 2.5)), (V(-1, 0.5, 0.25), mpf("-2.5"), V(1, 1, 1))]
for i, (axis, ang, p) in enumerate(rot_cases, 1):
    k = unit(axis)
    emit(f"rotaxis{i}.in", k, cos(ang), sin(ang), p)
    emit(f"rotaxis{i}.out", apply(rotation(k, ang), p))

circ_cases = [(V(1, 0.5, -2), V(3, 1, 0.25), V(-1, 2, 1)), (V(0.1, 0.2, 0.3), V(-4, 1, 2), V(2.5, -3, 0.5))]
for i, (a, b, c) in enumerate(circ_cases, 1):
    n = cross(sub(b, a), sub(c, a))
    X = solve3([mul(2, sub(b, a)), mul(2, sub(c, a)), n],
               [dot(b, b) - dot(a, a), dot(c, c) - dot(a, a), dot(n, a)])
    emit(f"circumcenter{i}.in", a, b, c)
    emit(f"circumcenter{i}.out", X)

tetra_cases = [
    (V(0.5, -1, 0.25), V(3, 0.5, 1), V(-1, 2.5, 0.5), V(0.75, 1, 3)),
    (V(1, 1, 1), V(2, -1, 0), V(-1.5, 0, 2), V(0, 3, -1)),
]
for i, (a, b, c, d) in enumerate(tetra_cases, 1):
    X = solve3([mul(2, sub(b, a)), mul(2, sub(c, a)), mul(2, sub(d, a))],
               [dot(b, b) - dot(a, a), dot(c, c) - dot(a, a), dot(d, d) - dot(a, a)])
    emit(f"circumsphere{i}.in", a, b, c, d)
    emit(f"circumsphere{i}.out", X, norm(sub(X, a)))
    # Insphere: the point at distance r = 3V/S inside every face plane.
    verts = [a, b, c, d]
    vol = abs(dot(sub(b, a), cross(sub(c, a), sub(d, a)))) / 6
    faces = []  # (opposite vertex index, point on face, inward unit normal)
    area = mpf(0)
    for opp in range(4):
        f = [verts[j] for j in range(4) if j != opp]
        n = cross(sub(f[1], f[0]), sub(f[2], f[0]))
        area += norm(n) / 2
        n = unit(n)
        if dot(n, sub(verts[opp], f[0])) < 0:
            n = mul(-1, n)
        faces.append((opp, f[0], n))
    r = 3 * vol / area
    rows3 = [faces[k][2] for k in range(3)]
    rhs = [dot(faces[k][2], faces[k][1]) + r for k in range(3)]
    I = solve3(rows3, rhs)
    touch = {opp: sub(I, mul(r, n)) for opp, _, n in faces}
    emit(f"insphere{i}.in", a, b, c, d)
    emit(f"insphere{i}.out", I, r, touch[1], touch[2], touch[3], touch[0])

normal_cases = [(V(1, 2, 0.5), V(-1, 0.25, 3), V(2, -2, 1))]
for i, (p0, p1, p2) in enumerate(normal_cases, 1):
    N = cross(sub(p2, p1), sub(p0, p1))
    emit(f"planenormal{i}.in", p0, p1, p2)
    emit(f"planenormal{i}.out", N, unit(N))

# A non-convex planar pentagon laid into a tilted plane of space.
flat = [V(0, 0), V(4, 0), V(4, 3), V(2, 1), V(0, 3)]
origin = V(1, -2, 0.5)
e1 = unit(V(1, 2, 2))
e2 = unit(cross(V(0, 0.5, 1), e1))
e2 = unit(sub(e2, mul(dot(e2, e1), e1)))
pts3 = [add(origin, add(mul(q[0], e1), mul(q[1], e2))) for q in flat]
shoelace = abs(sum(flat[j][0] * flat[(j + 1) % 5][1] - flat[(j + 1) % 5][0] * flat[j][1] for j in range(5))) / 2
perim = sum(norm(sub(flat[(j + 1) % 5], flat[j])) for j in range(5))
emit("polyarea1.in", 4, pts3)
emit("polyarea1.out", shoelace, perim)


# --- sphere ------------------------------------------------------------------
north = V(0, 0, 1)
pole_cases = [(V(0.3, -0.5, 0.8), V(-0.2, 0.9, 0.1)), (V(-1, 2, -2), V(0.5, 0.5, -1)), (V(1, 0, 0), V(0, 1, 0))]
for i, (a, p) in enumerate(pole_cases, 1):
    a, p = unit(a), unit(p)
    axis = cross(a, north)
    theta = acos(a[2])
    emit(f"rotpole{i}.in", a, p)
    emit(f"rotpole{i}.out", apply(rotation(axis, theta), p), apply(rotation(axis, -theta), p))

dist_cases = [(V(1, 0.2, -0.3), V(-0.4, 1, 0.6), mpf("0.9")), (V(0, 0, 1), V(1, 1, -2), mpf("2.8"))]
for i, (a, b, d) in enumerate(dist_cases, 1):
    a, b = unit(a), unit(b)
    emit(f"pointatdist{i}.in", a, b, d)
    emit(f"pointatdist{i}.out", slerp_towards(a, b, d))

dil_cases = [(V(0.2, 0.3, 0.9), mpf("0.8"), mpf("1.5"), V(0.6, -0.3, 0.7)),
             (V(-1, 1, 0.5), mpf("-2.2"), mpf("0.4"), V(0.1, 0.2, -1))]
for i, (c, alpha, f, p) in enumerate(dil_cases, 1):
    c, p = unit(c), unit(p)
    q = apply(rotation(c, alpha), p)  # right-handed about c: counter-clockwise seen from outside
    emit(f"rotdilate{i}.in", c, cos(alpha), sin(alpha), f, p)
    emit(f"rotdilate{i}.out", slerp_towards(c, q, f * acos(dot(c, p))))

frame_cases = [(V(0.2, -0.4, 0.9), V(0.7, 0.1, 0.5)), (V(1, 1, 1), V(-1, 0.5, 0.2))]
for i, (c, p) in enumerate(frame_cases, 1):
    c, p = unit(c), unit(p)
    centre = mul(dot(p, c), c)
    radial = sub(p, centre)
    emit(f"circleframe{i}.in", c, p)
    emit(f"circleframe{i}.out", centre, radial, cross(c, radial), PI_D / 2 - program_angle(dot(p, c)))

# A regular spherical pentagon about a tilted centre: vertices by rotation about
# the centre, turning value pi minus the interior angle (Napier's rule).
c = unit(V(0.3, -0.2, 1))
rho = mpf("0.6")
v0 = unit(sub(V(1, 0, 0), mul(dot(V(1, 0, 0), c), c)))
v0 = add(mul(cos(rho), c), mul(sin(rho), v0))
n = 5
sph = [apply(rotation(c, 2 * pi * k / n), v0) for k in range(n)]
alpha = 2 * atan(1 / (cos(rho) * mp.tan(pi / n)))
emit("sphpoly1.in", n, pi - alpha, sph[0], sph[1])
emit("sphpoly1.out", sph)

# --- plane polygons ----------------------------------------------------------

def star_vertices(n, step, p0, p1):
    """Star polygon {n/step} on its first side p0 p1, counter-clockwise about its centre.

    The centre is where the program puts it: the side's direction turned by the
    double value of pi/2 plus half the central angle."""
    a = 2 * PI_D / n
    b = step * a
    h = b / 2
    d = sub(p0, p1)
    side = norm(d)
    R = side / 2 / sin(h)
    t = PI_D / 2 + h
    u = [R * (d[0] * cos(t) - d[1] * sin(t)) / side, R * (d[0] * sin(t) + d[1] * cos(t)) / side]
    C = sub(p1, u)
    g = gcd(n, step)
    per = n // g
    out = [p0, p1]
    for i in range(2, n):
        comp = i // per
        # turned from the second vertex as the program turns: by b per vertex, by a per new component
        ang = ((i - 1) * step + comp) * a
        out.append([C[0] + u[0] * cos(ang) - u[1] * sin(ang), C[1] + u[0] * sin(ang) + u[1] * cos(ang)])
    return out


star_cases = [
    (5, 2, V(0.3, -0.2), V(1.4, 0.5), 0),
    (6, 2, V(1, 1), V(0.5, 2), 0),
    (7, 3, V(-0.5, 0.25), V(0.5, 0.25), 0),
    (6, 3, V(0, 0), V(2, 1), 0),
    (8, 3, V(2, -1), V(1, 1.5), 0),
    (5, 1, V(0.3, -0.2), V(1.4, 0.5), 0),
    (7, 2, V(0.5, 0.5), None, mpf("1.25")),
]
for i, (n, step, p0, p1, side) in enumerate(star_cases, 1):
    if p1 is None:  # second vertex placed by the generator
        phi = PI_D / 2 + 3 * PI_D * step / n
        p1 = [p0[0] + side * cos(phi), p0[1] + side * sin(phi)]
        emit(f"star{i}.in", n, step, side, 1, p0, 0, 0)
    else:
        emit(f"star{i}.in", n, step, norm(sub(p1, p0)), 0, p0, p1)
    emit(f"star{i}.out", star_vertices(n, step, p0, p1))

for i, (n, p0, p1) in enumerate([(5, V(0.3, -0.2), V(1.4, 0.5)), (9, V(-1, 2), V(-1.5, 1))], 1):
    emit(f"onside{i}.in", n, p0, p1)
    a = 2 * PI_D / n
    d = sub(p1, p0)
    out = [p0]
    for k in range(1, n):  # k-th side: the first side turned by (k - 1) a
        t = (k - 1) * a
        out.append(add(out[-1], [d[0] * cos(t) - d[1] * sin(t), d[0] * sin(t) + d[1] * cos(t)]))
    emit(f"onside{i}.out", out)

# Regular polygon in a plane of space: first edge towards p1, turning towards p2.
for i, (n, side, p0, p1, p2) in enumerate([(5, mpf("1.3"), V(1, 2, 3), V(2, 2.5, 2), V(0, 1, 1)),
                                           (7, mpf("0.4"), V(0, 0, 0), V(-1, 1, 0.5), V(3, 2, -1))], 1):
    a = 2 * pi / n
    u1 = unit(sub(p1, p0))
    N = unit(cross(sub(p1, p0), sub(p2, p1)))
    f = cross(N, u1)
    out = [p0]
    for k in range(1, n):
        out.append(add(out[-1], mul(side, add(mul(cos((k - 1) * a), u1), mul(sin((k - 1) * a), f)))))
    emit(f"poly3d{i}.in", n, side, cos(a), sin(a), p0, p1, p2)
    emit(f"poly3d{i}.out", out)

# Circle chains: outer centres at distance r0 + r1 with central angle
# 2 asin(r1 / (r0 + r1)) between neighbours.
for i, (n, closed, r0, r1, C, dirp) in enumerate([(6, 1, mpf(1), mpf(1), V(0, 0), V(1, 0)),
                                                  (4, 0, mpf("1.5"), mpf("0.4"), V(1, -2), V(2, 1))], 1):
    r2 = sqrt(r0 * (r0 + 2 * r1))
    phi = 2 * asin(r1 / (r0 + r1))
    th = mp.atan2(dirp[1] - C[1], dirp[0] - C[0])
    pol = lambda rad, ang: [C[0] + rad * cos(ang), C[1] + rad * sin(ang)]
    inner = [pol(r0, th + k * phi) for k in range(n)]
    outer = [pol(r0 + r1, th + k * phi) for k in range(n)]
    touch = [pol(r2, th + (k + mpf(0.5)) * phi) for k in range(n)]
    emit(f"chain{i}.in", n, closed, r0, r1, r2, C, dirp)
    emit(f"chain{i}.out", inner, outer, touch)

# Spherical chain about the north pole, direction point given.
for i, (n, closed, r0, r1, dirp) in enumerate([(5, 0, mpf("0.5"), mpf("0.3"), V(0.6, 0.8, 0.2)),
                                               (3, 1, mpf("0.2"), mpf("0.7"), V(-1, 0.5, -0.3))], 1):
    m = acos(cos(r0 + r1) / cos(r1))  # distance of the touching points of neighbours
    psi = asin(sin(r1) / sin(r0 + r1))
    az = mp.atan2(dirp[1], dirp[0])
    sp = lambda rad, ang: [sin(rad) * cos(ang), sin(rad) * sin(ang), cos(rad)]
    inner = [sp(r0, az + 2 * k * psi) for k in range(n)]
    outer = [sp(r0 + r1, az + 2 * k * psi) for k in range(n)]
    touch = [sp(m, az + (2 * k + 1) * psi) for k in range(n)]
    emit(f"sphchain{i}.in", n, closed, r0, r1, m, dirp)
    emit(f"sphchain{i}.out", inner, outer, touch)

here = os.path.dirname(os.path.abspath(__file__))
target = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "kernel", "data", "space_sphere.tsv"))
with open(target, "w") as fh:
    fh.write("# written by tools/ref_space_sphere.py (mpmath, 40 digits); do not edit\n")
    fh.write("\n".join(rows) + "\n")
