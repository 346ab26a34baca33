#!/usr/bin/env python3
"""Exact check of the starting-patch tables in src/plane/exec/TilingPatches.cpp.

Reads the vertex and edge tables from the source and, with sympy's exact arithmetic,
checks for every patch: each record (the boundary cycle, then the listed edges) has the
tiling's edge length (1 for the square patch, else 2); each pair of vertices at that
distance is joined by exactly one record; the angles between consecutive edges about a
vertex are angles of the tiling's vertex configuration, and at a surrounded vertex they
are the whole configuration, summing to 360 degrees.
Prints one line per patch and exits 1 on the first failure.
"""
import re
import sys
from pathlib import Path

import sympy as sp

SRC = Path(__file__).resolve().parent.parent / "src/plane/exec/TilingPatches.cpp"
CONFIG = {
    11: [60, 60, 60, 90, 90], 12: [60, 60, 120, 120], 13: [60] * 6, 14: [120] * 3,
    15: [90, 135, 135], 16: [90] * 4, 17: [90, 120, 150], 18: [60, 90, 90, 120],
    19: [60, 150, 150], 20: [60, 60, 60, 90, 90], 21: [60, 60, 60, 60, 120],
}


def table(text, name):
    m = re.search(r"constexpr TPatch(?:Vertex|Edge) " + name + r"\[\] = \{(.*?)\};", text, re.S)
    return [tuple(int(v) for v in t.split(",")) for t in re.findall(r"\{([-\d, ]+)\}", m.group(1))]


def main():
    text = SRC.read_text()
    patches = re.findall(r"\{(\d+), (\d+), (\d+), (Sqrt[23]), V\d+, E\d+\}", text)
    ok = True
    for type_, _word, boundary, root in patches:
        t, boundary = int(type_), int(boundary)
        s = sp.sqrt(3) if root == "Sqrt3" else sp.sqrt(2)
        pts = [sp.Matrix([xa + xb * s, ya + yb * s]) for xa, xb, ya, yb in table(text, f"V{t}")]
        edges = [(i, (i + 1) % boundary) for i in range(boundary)] + table(text, f"E{t}")
        edge = 1 if t == 16 else 2
        keys = [tuple(sorted(e)) for e in edges]
        bad = [e for e in edges if sp.simplify((pts[e[0]] - pts[e[1]]).norm() - edge) != 0]
        if len(set(keys)) != len(keys):
            bad.append("duplicate record")
        for a in range(len(pts)):
            for b in range(a + 1, len(pts)):
                if sp.simplify((pts[a] - pts[b]).norm() - edge) == 0 and (a, b) not in keys:
                    bad.append(f"missing {a}-{b}")
        surrounded = 0
        for v in range(len(pts)):
            dirs = sorted(float(sp.atan2(*(pts[w] - pts[v])[::-1]) * 180 / sp.pi)
                          for e in keys if v in e for w in e if w != v)
            gaps = sorted(round((dirs[(i + 1) % len(dirs)] - dirs[i]) % 360, 9) for i in range(len(dirs)))
            if all(g in CONFIG[t] for g in gaps):
                surrounded += 1
                if sorted(gaps) != sorted(CONFIG[t]) or sum(gaps) != 360:
                    bad.append(f"vertex {v}: {gaps}")
            elif not all(g in CONFIG[t] for g in gaps[:-1]):
                bad.append(f"vertex {v}: {gaps}")
        print(f"type {t}: {len(pts)} points, last record {len(edges) - 1}, {surrounded} surrounded",
              "ok" if not bad else bad)
        ok = ok and not bad
    sys.exit(0 if ok and len(patches) == 11 else 1)


if __name__ == "__main__":
    main()
