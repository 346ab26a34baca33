#!/usr/bin/env python3
"""Vertex types of the rhomb tiling, found independently of the program.

Builds a patch of the rhomb tiling from a pentagrid (five families of parallel
lines with generic shifts summing to zero); every crossing of two grid lines is one
rhomb. Prints the distinct multisets of corner angles (in units of 36 degrees:
1 thin acute, 2 thick acute, 3 thick obtuse, 4 thin obtuse) met at interior
vertices. The test's table of the eight admissible vertices comes from here.
"""
import itertools
import math
from collections import defaultdict

E = [(math.cos(2 * math.pi * j / 5), math.sin(2 * math.pi * j / 5)) for j in range(5)]
G = [0.1372, 0.2913, -0.3491, 0.0637]
G.append(-sum(G))
N = 9


def dot(p, e):
    return p[0] * e[0] + p[1] * e[1]


def vertex(K):
    return (round(sum(K[i] * E[i][0] for i in range(5)), 6), round(sum(K[i] * E[i][1] for i in range(5)), 6))


corners = defaultdict(list)
for j, k in itertools.combinations(range(5), 2):
    for nj in range(-N, N + 1):
        for nk in range(-N, N + 1):
            # crossing of the lines x.e_j + G_j = nj and x.e_k + G_k = nk
            a, b = E[j], E[k]
            det = a[0] * b[1] - a[1] * b[0]
            rj, rk = nj - G[j], nk - G[k]
            z = ((rj * b[1] - rk * a[1]) / det, (a[0] * rk - b[0] * rj) / det)
            K = [math.ceil(dot(z, E[i]) + G[i]) for i in range(5)]
            quad = []
            for dj, dk in ((0, 0), (1, 0), (1, 1), (0, 1)):
                KK = list(K)
                KK[j] = nj + dj
                KK[k] = nk + dk
                quad.append(vertex(KK))
            d = (k - j) % 5
            thin = d in (2, 3)
            for c in range(4):
                p, q, r = quad[c - 1], quad[c], quad[(c + 1) % 4]
                u = (p[0] - q[0], p[1] - q[1])
                v = (r[0] - q[0], r[1] - q[1])
                ang = math.degrees(math.acos(max(-1, min(1, (u[0] * v[0] + u[1] * v[1]) / (math.hypot(*u) * math.hypot(*v))))))
                corners[q].append(round(ang / 36))
types = set()
for p, angles in corners.items():
    if math.hypot(*p) < 8 and sum(angles) == 10:
        types.add(tuple(sorted(angles)))
for t in sorted(types):
    print(t)
