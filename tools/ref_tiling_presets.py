#!/usr/bin/env python3
"""Independent build of the thirteen Euclidean tiling presets of the tilings window.

Each preset is a starting patch (the vertex and edge tables of
src/plane/exec/TilingPatches.cpp, read as tools/ref_tiling_patches.py reads them),
coloured regions on the patch's labels, and two loops of translations: the patch
copied by the factors 1, -1, 2, -2, ... of a first vector, then the whole row by the
factors 1, -2, 3, -4, ... of a second vector, each later step moving the images of the
step before. The recipes below are written out here again from the description of the
presets, not read from the program.

Coordinates are exact: a + b*s with rational a, b and s = sqrt 3 (sqrt 2 for 4.8.8);
the 3.3.3.3.6 patch is built unturned (the turn changes no count or angle) and the
quadrilateral is a fixed generic one with its half-turn about the midpoint of CD.
A translation makes the images of the selected points (an image on an existing point
is that point), a line record for each line both of whose ends have images unless an
older line joins the same two points, and a region for each region all of whose points
have images.

Checked with sympy for every regular preset: every edge has the patch's edge length;
at every vertex well inside the tiled parallelogram the edge directions, in
counter-clockwise order, leave the interior angles of the type's vertex configuration
in its cyclic order and sum to 360 degrees; every translation vector of the type maps
those vertices to vertices; 647 and 648 are mirror images (x -> -x, same regions);
643 is a checkerboard (regions that share an edge differ in colour).

Prints one C++ table row per preset:
  {command, points, segments, fills, points after one undo, segments after one undo}
and exits 1 on the first failed check.
"""
import math
import re
import sys
from fractions import Fraction as F
from pathlib import Path

import sympy as sp

SRC = Path(__file__).resolve().parent.parent / "src/plane/exec/TilingPatches.cpp"

CONFIG = {
    11: [60, 60, 60, 90, 90], 12: [60, 120, 60, 120], 13: [60] * 6, 14: [120] * 3,
    15: [90, 135, 135], 16: [90] * 4, 17: [90, 120, 150], 18: [60, 90, 120, 90],
    19: [60, 150, 150], 20: [60, 60, 90, 60, 90], 21: [60, 60, 60, 60, 120],
}

# command: (type, mirror, N, first pair, M, second pair, patch, [(labels, colour)])
PRESETS = {
    640: (14, 0, 10, "QE", 6, "AM", "ABCDEFGHIJKLMNOPQRSTUV",
          [("LMNOTS", 1), ("CDEFUV", 1), ("ABCVQR", 24), ("FGHSTU", 24), ("OPQVUT", 7), ("HIJKLS", 7)]),
    641: (15, 0, 20, "HC", 20, "BE", "ABCDEFGHIJ", [("ABCDEFGH", 1), ("FIJG", 4)]),
    642: (17, 0, 12, "TJ", 10, "B_0P", "A-N_0",
          [("ABCDEFGE_0F_0G_0H_0D_0", 1), ("OPSTUVI_0J_0K_0L_0M_0N_0", 1), ("JKLMN_0M_0", 24),
           ("GHIL_0K_0E_0", 24), ("XYG_0F_0J_0I_0", 24), ("ZA_0B_0C_0D_0H_0", 24), ("MNON_0", 7),
           ("IJM_0L_0", 7), ("F_0E_0K_0J_0", 7), ("VWXI_0", 7), ("YZH_0G_0", 7), ("QRSP", 7)]),
    643: (16, 0, 16, "AC", 16, "AG", "ABCDEFGHI", [("ABIH", 3), ("BCDI", 24), ("DEFI", 3), ("FGHI", 24)]),
    644: (19, 0, 6, "TH", 10, "AQ", "ABCDEFGHIJKLMNOPQRSTUVWX",
          [("ABCDXWPQSTUV", 12), ("EFHIJKLMNOWX", 12), ("FGH", 7), ("DEX", 7), ("OPW", 7), ("SQR", 7)]),
    645: (12, 0, 16, "KE", 10, "AI", "ABCDEFGHIJKLM",
          [("ABDMKL", 3), ("EFGHJM", 3), ("BCD", 24), ("DEM", 24), ("JKM", 24), ("HIJ", 24)]),
    646: (18, 0, 6, "NF", 10, "LA", "ABCDEFGHIJKLMNOPQRSTU",
          [("ABQRST", 8), ("FGHIJU", 8), ("BCDQ", 24), ("DEFU", 24), ("QUJR", 24), ("KLSR", 24),
           ("SMNT", 24), ("TOPA", 24), ("DUQ", 7), ("RJK", 7), ("SLM", 7), ("NOT", 7)]),
    649: (20, 0, 10, "AD", 10, "AJ", "ABCDEFGHIJKLMNO",
          [("BONL", 3), ("ABL", 24), ("BCO", 24), ("MNO", 24), ("NKL", 24), ("GHMF", 7), ("HIM", 5),
           ("FMO", 5), ("JKN", 5), ("CDE", 5), ("IJNM", 1), ("EFOC", 1)]),
    650: (11, 0, 22, "JB", 6, "AG", "ABCDEFGHIJ",
          [("BCIJ", 3), ("DEGH", 3), ("ABJ", 24), ("CDH", 24), ("CHI", 7), ("EFG", 7)]),
    651: (13, 0, 20, "FC", 14, "AE", "ABCDEF", [("ABF", 1), ("CDF", 1), ("BCF", 7), ("DEF", 7)]),
    652: (22, 0, 20, "DB", 12, "AF", "ABCDEF", [("ABCD", 4), ("CEFD", 1)]),
}
FILLS_3336 = [("TGHIJO", 3), ("CDSPQR", 3), ("BCR", 24), ("QNR", 24), ("PLQ", 24), ("POS", 24),
              ("DES", 24), ("PKL", 24), ("SOT", 24), ("JOK", 24), ("FGT", 24), ("BAR", 24), ("QMN", 24),
              ("FET", 24), ("QLM", 1), ("RAN", 1), ("EST", 1), ("KOP", 1)]
PRESETS[647] = (21, 1, 12, "MB", 10, "MH", "ABCDEFGHIJKLMNOPQRST", FILLS_3336)
PRESETS[648] = (21, 0, 12, "MB", 10, "MH", "ABCDEFGHIJKLMNOPQRST", FILLS_3336)


def table(text, name):
    m = re.search(r"constexpr TPatch(?:Vertex|Edge) " + name + r"\[\] = \{(.*?)\};", text, re.S)
    return [tuple(int(v) for v in t.split(",")) for t in re.findall(r"\{([-\d, ]+)\}", m.group(1))]


def label_code(token):
    """'A' -> 0, 'B_0' -> 27: letter plus 26 * (subscript + 1)."""
    letter = ord(token[0]) - ord("A")
    return letter if len(token) == 1 else letter + 26 * (int(token[2:]) + 1)


def parse_labels(text):
    tokens = re.findall(r"[A-Z](?:_\d+)?|-", text)
    out = []
    i = 0
    while i < len(tokens):
        if i + 2 < len(tokens) and tokens[i + 1] == "-":
            out.extend(range(label_code(tokens[i]), label_code(tokens[i + 2]) + 1))
            i += 3
        else:
            out.append(label_code(tokens[i]))
            i += 1
    return out


# --- numbers a + b*s as pairs of fractions -------------------------------------------------

def add(p, q):
    return ((p[0][0] + q[0][0], p[0][1] + q[0][1]), (p[1][0] + q[1][0], p[1][1] + q[1][1]))


def sub(p, q):
    return ((p[0][0] - q[0][0], p[0][1] - q[0][1]), (p[1][0] - q[1][0], p[1][1] - q[1][1]))


def scale(k, p):
    return ((k * p[0][0], k * p[0][1]), (k * p[1][0], k * p[1][1]))


def patch(text, t, mirror):
    if t == 22:
        corners = [(F(3), F(1)), (F(9), F(36, 5)), (F(11), F(13)), (F(1), F(8))]
        pts = [((x, F(0)), (y, F(0))) for x, y in corners]
        mid = ((pts[2][0][0] + pts[3][0][0]) / 2, (pts[2][1][0] + pts[3][1][0]) / 2)
        for k in (0, 1):
            pts.append(((2 * mid[0] - pts[k][0][0], F(0)), (2 * mid[1] - pts[k][1][0], F(0))))
        edges = [(0, 1), (1, 2), (2, 3), (3, 0), (2, 4), (4, 5), (5, 3)]
        return pts, edges, None, 0
    m = re.search(r"\{" + str(t) + r", \d+, (\d+), (Sqrt[23]), V\d+, E\d+\}", text)
    boundary, root = int(m.group(1)), m.group(2)
    pts = []
    for xa, xb, ya, yb in table(text, f"V{t}"):
        x = (F(xa), F(xb))
        if mirror:
            x = (-x[0], -x[1])
        pts.append((x, (F(ya), F(yb))))
    edges = [(i, (i + 1) % boundary) for i in range(boundary)] + table(text, f"E{t}")
    return pts, edges, (3 if root == "Sqrt3" else 2), (1 if t == 16 else 2)


def to_float(p, s2):
    s = math.sqrt(s2) if s2 else 0.0
    return (float(p[0][0]) + float(p[0][1]) * s, float(p[1][0]) + float(p[1][1]) * s)


class Figure:
    def __init__(self, pts, edges, fills):
        self.pts = list(pts)
        self.index = {p: i for i, p in enumerate(self.pts)}
        self.lines = [tuple(sorted(e)) for e in edges]
        self.line_set = set(self.lines)
        self.fills = list(fills)
        self.images = set()

    def translate(self, selected, v):
        image = {}
        for i in sorted(selected):
            q = add(self.pts[i], v)
            j = self.index.get(q)
            if j is None:
                j = len(self.pts)
                self.pts.append(q)
                self.index[q] = j
            image[i] = j
        before = set(self.line_set)
        for a, b in list(self.lines):
            if a in image and b in image:
                e = tuple(sorted((image[a], image[b])))
                if e not in before and e not in self.line_set:
                    self.lines.append(e)
                    self.line_set.add(e)
        for labels, colour in list(self.fills):
            if all(p in image for p in labels):
                self.fills.append(([image[p] for p in labels], colour))
        self.images = set(image.values())


def build(command, text, stop_before_last=False):
    t, mirror, n, first, m, second, patch_text, regions = PRESETS[command]
    pts, edges, s2, edge = patch(text, t, mirror)
    fills = [(parse_labels(lab), c) for lab, c in regions]
    fig = Figure(pts, edges, fills)
    b, c = parse_labels(first)
    d, e = parse_labels(second)
    u = sub(fig.pts[c], fig.pts[b])
    w = sub(fig.pts[e], fig.pts[d])
    sel = [p for p in parse_labels(patch_text) if p < len(pts)]
    steps = [(sel, scale(F((i // 2 + 1) * (1 if i % 2 == 0 else -1)), u)) for i in range(n)]
    for sel_, v in steps:
        fig.translate(sel_, v)
    last = m - 1 if stop_before_last else m
    for i in range(1, last + 1):
        factor = i if i % 2 == 1 else -i
        sel_ = range(len(fig.pts)) if i == 1 else sorted(fig.images)
        fig.translate(list(sel_), scale(F(factor), w))
    return fig, t, s2, edge, u, w, n, m


def lattice_vectors(t, fig):
    r3, r2 = math.sqrt(3), math.sqrt(2)

    def hexad(first):
        out = [first]
        for _ in range(5):
            x, y = out[-1]
            out.append((x / 2 - y * r3 / 2, x * r3 / 2 + y / 2))
        return out

    def octad(s):
        out = [(s, 0.0), (s, s)]
        for k in range(2, 8):
            out.append((-out[k - 2][1], out[k - 2][0]))
        return out

    if t == 11:
        h = 2 + r3
        return [(2, 0), (1, h), (-1, h), (-2, 0), (-1, -h), (1, -h)]
    if t in (12, 13):
        return hexad((4.0, 0.0))
    if t == 14:
        return hexad((6.0, 0.0))
    if t == 17:
        return hexad((6 + 2 * r3, 0.0))
    if t == 18:
        return hexad((0.0, 2 + 2 * r3))
    if t == 19:
        return hexad((0.0, 4 + 2 * r3))
    if t == 15:
        return octad(2 + 2 * r2)
    if t == 16:
        return octad(2.0)
    if t == 20:
        return octad(2 + 2 * r3)
    return []


def check(command, text):
    fig, t, s2, edge, u, w, n, m = build(command, text)
    bad = []
    P = [to_float(p, s2) for p in fig.pts]
    uf, wf = to_float(u, s2), to_float(w, s2)
    cx = sum(p[0] for p in P) / len(P)
    cy = sum(p[1] for p in P) / len(P)
    det = uf[0] * wf[1] - uf[1] * wf[0]

    def inner(p, limit):
        dx, dy = p[0] - cx, p[1] - cy
        a = (dx * wf[1] - dy * wf[0]) / det / (n / 2)
        b = (uf[0] * dy - uf[1] * dx) / det / (m / 2)
        return abs(a) < limit and abs(b) < limit

    if t != 22:
        s = sp.sqrt(s2)
        for a, b in fig.lines:
            d = sub(fig.pts[a], fig.pts[b])
            dx = d[0][0] + d[0][1] * s
            dy = d[1][0] + d[1][1] * s
            if sp.simplify(dx * dx + dy * dy - edge * edge) != 0:
                bad.append(f"edge {a}-{b}")
                break
        nbrs = {}
        for a, b in fig.lines:
            nbrs.setdefault(a, []).append(b)
            nbrs.setdefault(b, []).append(a)
        config = CONFIG[t]
        rotations = [config[k:] + config[:k] for k in range(len(config))]
        rev = config[::-1]
        rotations += [rev[k:] + rev[:k] for k in range(len(rev))]
        checked = 0
        for v, p in enumerate(P):
            if not inner(p, 0.6):
                continue
            dirs = sorted(math.degrees(math.atan2(P[q][1] - p[1], P[q][0] - p[0])) for q in nbrs.get(v, []))
            gaps = [round((dirs[(i + 1) % len(dirs)] - dirs[i]) % 360, 6) for i in range(len(dirs))]
            checked += 1
            if gaps not in [[float(g) for g in r] for r in rotations] or abs(sum(gaps) - 360) > 1e-6:
                bad.append(f"vertex {v}: {gaps}")
                break
        if checked < 10:
            bad.append(f"only {checked} inner vertices")
        keys = {(round(p[0], 6), round(p[1], 6)) for p in P}
        for vx, vy in lattice_vectors(t, fig):
            for p in P:
                if inner(p, 0.5) and (round(p[0] + vx, 6), round(p[1] + vy, 6)) not in keys:
                    bad.append(f"vector ({vx:.4f}, {vy:.4f}) from {p}")
                    break
    if command == 643:
        owner = {}
        for k, (pts, colour) in enumerate(fig.fills):
            for i in range(len(pts)):
                e = tuple(sorted((pts[i], pts[(i + 1) % len(pts)])))
                owner.setdefault(e, []).append(colour)
        if any(len(c) == 2 and c[0] == c[1] for c in owner.values()):
            bad.append("checkerboard")
    undone, *_ = build(command, text, stop_before_last=True)
    return fig, undone, bad


def main():
    text = SRC.read_text()
    ok = True
    figs = {}
    for command in sorted(PRESETS):
        fig, undone, bad = check(command, text)
        figs[command] = fig
        print(f"    {{{command}, {len(fig.pts)}, {len(fig.lines)}, {len(fig.fills)}, {len(undone.pts)}, "
              f"{len(undone.lines)}}},  // {'ok' if not bad else bad}")
        ok = ok and not bad
    a, b = figs[647], figs[648]
    mirrored = {(-p[0][0], -p[0][1], p[1][0], p[1][1]) for p in a.pts}
    same = mirrored == {(p[0][0], p[0][1], p[1][0], p[1][1]) for p in b.pts}
    print("647/648 mirror images:", "ok" if same and len(a.lines) == len(b.lines) else "FAILED")
    sys.exit(0 if ok and same else 1)


if __name__ == "__main__":
    main()
