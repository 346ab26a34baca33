#!/usr/bin/env python3
"""Reference counts of the hyperbolic (p, q, r) triangle tiling, built independently.

The tiling of the Poincare disk by the triangles of the (p, q, r) triangle group is made
here by reflecting a fundamental triangle in its sides (mpmath, 40 digits), with the
p-vertex at the centre, the q-vertex on the positive x axis and the r-vertex at the angle
pi/p. The tiling step of the plane window lays down the triangles about the centre and
then, generation after generation, completes the triangles about every vertex made by
the generation before. After g generations it therefore holds exactly the triangles
that touch a vertex at graph distance <= g from the centre (distance counted along
triangle edges). For that set this script prints:

  points   the vertices of those triangles (those at distance <= g + 1)
  edges    their edges (line records before lines are merged)
  lines    the distinct geodesics carrying those edges (records after the merge)
  fills    the triangles oriented like the fundamental one (every second triangle)
  perline  the largest number of vertices on one merged line
  gaps     lines whose edges do not form one unbroken run (0 expected)

and, in closed form, cosh of the three sides of the fundamental triangle (opposite the
angles pi/p, pi/q, pi/r, hyperbolic law of cosines for angles) and its area
pi (1 - 1/p - 1/q - 1/r).

Usage: ref_hyperbolic_tiling.py [p q r g ...]; without arguments the cases of the tests
(tests/plane/TilingPatchesTest.cpp), one line each: {p, q, r, g, points, edges, lines,
fills, perline}.
"""
from collections import defaultdict, deque

import mpmath as mp

import toolargs

mp.mp.dps = 40
KEY_DIGITS = 18


def key(z):
    scale = mp.mpf(10) ** KEY_DIGITS
    return (int(mp.nint(mp.re(z) * scale)), int(mp.nint(mp.im(z) * scale)))


def disk_distance(a, b):
    return mp.acosh(1 + 2 * abs(a - b) ** 2 / ((1 - abs(a) ** 2) * (1 - abs(b) ** 2)))


def geodesic(a, b):
    """('line', angle) for a diameter, else ('circle', centre, radius) orthogonal to the rim."""
    cross = mp.re(a) * mp.im(b) - mp.im(a) * mp.re(b)
    if abs(cross) < mp.mpf(10) ** -30:
        d = b - a if abs(b - a) > 0 else a
        return ("line", mp.arg(d))
    ka = (abs(a) ** 2 + 1) / 2
    kb = (abs(b) ** 2 + 1) / 2
    cx = (ka * mp.im(b) - kb * mp.im(a)) / cross
    cy = (mp.re(a) * kb - mp.re(b) * ka) / cross
    c = mp.mpc(cx, cy)
    return ("circle", c, mp.sqrt(abs(c) ** 2 - 1))


def reflect(z, a, b):
    g = geodesic(a, b)
    if g[0] == "line":
        return mp.exp(2j * g[1]) * mp.conj(z)
    c, r = g[1], g[2]
    return c + r * r / mp.conj(z - c)


def ideal_ends(a, b):
    """The two ends of the geodesic through a and b on the rim, as a sorted key."""
    g = geodesic(a, b)
    if g[0] == "line":
        t = g[1]
        ends = [mp.exp(1j * t), -mp.exp(1j * t)]
    else:
        c, r = g[1], g[2]
        # The rim points at distance r from c: angle of c plus/minus atan(r).
        ends = [mp.exp(1j * (mp.arg(c) + s * mp.atan(r))) for s in (1, -1)]
    return tuple(sorted(key(e) for e in ends))


def sides(p, q, r):
    A, B, C = mp.pi / p, mp.pi / q, mp.pi / r

    def cosh_side(x, y, z):  # opposite x
        return (mp.cos(y) * mp.cos(z) + mp.cos(x)) / (mp.sin(y) * mp.sin(z))

    return cosh_side(A, B, C), cosh_side(B, C, A), cosh_side(C, A, B)


def tiling(p, q, r, g):
    ca, cb, cc = sides(p, q, r)  # opposite P, Q, R
    PQ, PR = mp.acosh(cc), mp.acosh(cb)
    P = mp.mpc(0)
    Q = mp.mpc(mp.tanh(PQ / 2), 0)
    R = mp.tanh(PR / 2) * mp.exp(1j * mp.pi / p)
    longest = max(mp.acosh(ca), mp.acosh(cb), mp.acosh(cc))
    reach = (g + 2) * longest + 1

    vertices = {}  # key -> (z, type)
    def vid(z, t):
        k = key(z)
        if k not in vertices:
            vertices[k] = (z, t)
        return k

    start = ((P, 0), (Q, 1), (R, 2))
    triangles = {}
    queue = deque([(start, 0)])
    while queue:
        tri, parity = queue.popleft()
        ids = tuple(sorted(vid(z, t) for z, t in tri))
        if ids in triangles:
            continue
        triangles[ids] = (tri, parity)
        for k in range(3):
            others = [tri[j] for j in range(3) if j != k]
            z = reflect(tri[k][0], others[0][0], others[1][0])
            if disk_distance(0, z) > reach:
                continue
            new = list(tri)
            new[k] = (z, tri[k][1])
            queue.append((tuple(new), 1 - parity))

    adj = defaultdict(set)
    for ids in triangles:
        for a in ids:
            for b in ids:
                if a != b:
                    adj[a].add(b)
    origin = key(P)
    dist = {origin: 0}
    todo = deque([origin])
    while todo:
        v = todo.popleft()
        for w in adj[v]:
            if w not in dist:
                dist[w] = dist[v] + 1
                todo.append(w)

    kept = [(ids, par) for ids, (tri, par) in triangles.items() if any(dist.get(v, 99) <= g for v in ids)]
    points = set()
    edges = set()
    for ids, _ in kept:
        points.update(ids)
        for i in range(3):
            for j in range(i + 1, 3):
                edges.add(tuple(sorted((ids[i], ids[j]))))
    assert points == {v for v, d in dist.items() if d <= g + 1}
    lines = defaultdict(set)
    line_edges = defaultdict(list)
    for a, b in edges:
        k = ideal_ends(vertices[a][0], vertices[b][0])
        lines[k].update((a, b))
        line_edges[k].append((a, b))
    gaps = 0
    for k, es in line_edges.items():
        # An unbroken run of n edges has n + 1 distinct vertices.
        if len(lines[k]) != len(es) + 1:
            gaps += 1
    fills = sum(1 for _, par in kept if par == 0)
    return {
        "points": len(points),
        "edges": len(edges),
        "lines": len(lines),
        "fills": fills,
        "perline": max(len(v) for v in lines.values()),
        "gaps": gaps,
    }


CASES = [(7, 3, 2, 0), (7, 3, 2, 1), (7, 3, 2, 2), (7, 3, 2, 3), (5, 4, 2, 2), (4, 3, 3, 2), (3, 3, 4, 2)]


def main(argv):
    cases = CASES
    if argv:
        v = list(argv)
        cases = [tuple(v[i:i + 4]) for i in range(0, len(v), 4)]
    for p, q, r in sorted({c[:3] for c in cases}):
        ca, cb, cc = sides(p, q, r)
        area = mp.pi * (1 - mp.mpf(1) / p - mp.mpf(1) / q - mp.mpf(1) / r)
        print(f"({p},{q},{r}) cosh sides {mp.nstr(ca, 25)} {mp.nstr(cb, 25)} {mp.nstr(cc, 25)}"
              f" area {mp.nstr(area, 25)}")
    for p, q, r, g in cases:
        t = tiling(p, q, r, g)
        print(f"{{{p}, {q}, {r}, {g}, {t['points']}, {t['edges']}, {t['lines']}, {t['fills']}, "
              f"{t['perline']}}},  // gaps {t['gaps']}")


if __name__ == "__main__":
    parser = toolargs.parser(__doc__)
    parser.add_argument("case", nargs="*", type=int, help="groups of four integers p q r g (default: the built-in cases)")
    cases = parser.parse_args().case
    if len(cases) % 4:
        parser.error("the cases come in groups of four integers")
    main(cases)
