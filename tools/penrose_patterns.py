#!/usr/bin/env python3
"""Start patterns and deflation oracles for the Penrose windows.

This script has its own model of the program's tile attachment (the side table,
the new corners P1 then P0, the four edges of a new tile in their order, the tile
entered on the side where it lies, arrows that must agree), so that it numbers
edges as a replay numbers them. Independently of that model it builds patches of
true Penrose tilings by deflating Robinson half-tiles in exact arithmetic: points
are integer combinations of 1, z, z^2, z^3 with z = exp(i pi / 5), whose real
subfield is Q(sqrt 5) (phi = 1 + z^2 - z^3).

Start patterns: each long pattern begins with its printed first moves; the patch
they make is found in a deflated patch, and the tiles around it are taken nearest
first, one ring of colours after the other, with the counts of each kind that the
pattern's ring asks for; every tile is attached on a free side of an edge of the
patch so far, and its move is kept only when the attachment makes exactly that
tile. Output: src/special/penrose/PenrosePatternData.inc.

Oracles: the whole tiles of the level 1..5 deflations of a sun and a star of kites
and darts and of a star of thick rhombs, as move lists in a growth order, with the
half-tile counts, the tiles' corners and the patch's area. Output:
tests/special/data/penrose_oracle.txt.

Usage: tools/penrose_patterns.py [--check]
"""

import math
import os

import toolargs

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")

# --- exact arithmetic in Z[z], z a primitive 10th root of unity -----------------------


def zmul(a, b):
    c = [0] * 7
    for i in range(4):
        for j in range(4):
            c[i + j] += a[i] * b[j]
    # z^4 = z^3 - z^2 + z - 1, applied from the top down.
    for k in (6, 5, 4):
        t = c[k]
        c[k] = 0
        c[k - 1] += t
        c[k - 2] -= t
        c[k - 3] += t
        c[k - 4] -= t
    return tuple(c[:4])


def zadd(a, b):
    return tuple(x + y for x, y in zip(a, b))


def zsub(a, b):
    return tuple(x - y for x, y in zip(a, b))


ZERO = (0, 0, 0, 0)
ONE = (1, 0, 0, 0)
Z = (0, 1, 0, 0)
PHI = (1, 0, 1, -1)
INV_PHI = zsub(PHI, ONE)
assert zmul(PHI, INV_PHI) == ONE


def zpow(k):
    r = ONE
    for _ in range(k % 10):
        r = zmul(r, Z)
    return r


def phipow(n):
    r = ONE
    for _ in range(n):
        r = zmul(r, PHI)
    return r


ZC = [complex(math.cos(math.pi * k / 5), math.sin(math.pi * k / 5)) for k in range(4)]


def zcomplex(a):
    return sum(a[k] * ZC[k] for k in range(4))


def toward(a, b):
    """a + (b - a) / phi."""
    return zadd(a, zmul(zsub(b, a), INV_PHI))


# --- deflation of Robinson half-tiles -------------------------------------------------
# Kites and darts: ("K", apex, side corner, tail) and ("D", tip, side corner, notch).
# Rhombs: ("A", acute apex, B, C) halves of thin rhombs and ("O", obtuse corner, B,
# C) halves of thick ones, the base BC being the rhomb's diagonal.


def deflate(halves):
    out = []
    for h in halves:
        t, a, b, c = h
        if t == "K":
            # One whole kite about the side corner (its two halves here) and a half
            # dart at the apex across the long edge.
            d = toward(a, c)
            e = toward(b, a)
            out += [("K", b, c, d), ("K", b, e, d), ("D", a, d, e)]
        elif t == "D":
            e = toward(a, b)
            out += [("K", a, e, c), ("D", b, c, e)]
        elif t == "A":
            p = toward(a, b)
            out += [("A", c, p, b), ("O", p, c, a)]
        else:
            q = toward(b, a)
            r = toward(b, c)
            out += [("O", r, c, a), ("O", q, r, b), ("A", r, q, a)]
    return out


def seed(name, n):
    big = phipow(n + 1)
    small = phipow(n)
    halves = []
    for k in range(5):
        for s in (0, 2):
            side = zmul(big, zpow(2 * k + s))
            if name == "sun":
                halves.append(("K", ZERO, side, zmul(big, zpow(2 * k + 1))))
            elif name == "star":
                halves.append(("D", ZERO, side, zmul(small, zpow(2 * k + 1))))
        if name == "rhombstar":
            # Each deflation swaps the two acute corners' roles at the centre; the
            # star the deflations end with has the centre in the role of C.
            for s in (1, -1):
                obtuse, outer = zmul(small, zpow(2 * k + s)), zmul(big, zpow(2 * k))
                halves.append(("O", obtuse, ZERO, outer) if n % 2 else ("O", obtuse, outer, ZERO))
    return halves


def whole_tiles(halves):
    """Pairs of mirror halves as tiles: (kind, four corners counter-clockwise) with
    the program's corner roles; the halves that find no partner are left out."""
    groups = {}
    for h in halves:
        t, a, b, c = h
        if t in "KD":
            key = (t, a, c)
        else:
            key = (t, frozenset((b, c)))
        groups.setdefault(key, []).append(h)
    tiles = []
    for key, hs in groups.items():
        if len(hs) != 2:
            assert len(hs) == 1, key
            continue
        t = key[0]
        (_, a, b1, c), (_, _, b2, _) = hs
        if t == "K":
            # Tail V0, apex V2, side corners in counter-clockwise order.
            corners = order_ccw([c, b1, a, b2], 0, 2)
            tiles.append((0, corners))
        elif t == "D":
            # Notch V1, tip V3.
            corners = order_ccw([b1, c, b2, a], 1, 3)
            tiles.append((1, corners))
        else:
            b, c2 = sorted(hs[0][2:4])
            a1, a2 = hs[0][1], hs[1][1]
            # The diagonal's ends are V0 and V2 (which is which is fixed later).
            corners = order_ccw([b, a1, c2, a2], 0, 2)
            tiles.append((0 if t == "O" else 1, corners))
    return tiles


def order_ccw(corners, i, j):
    """corners[i] and corners[j] stay where they are; the other two are swapped when
    the quadrilateral runs clockwise."""
    p = [zcomplex(x) for x in corners]
    area = sum((p[k].conjugate() * p[(k + 1) % 4]).imag for k in range(4))
    if area < 0:
        others = [k for k in range(4) if k not in (i, j)]
        corners = list(corners)
        corners[others[0]], corners[others[1]] = corners[others[1]], corners[others[0]]
    return corners


# --- the program's attachment, modelled -----------------------------------------------
GOLDEN = (1 + math.sqrt(5)) / 2
TABLE = [
    (3, 4, 0, 0), (7, 6, 6, 4), (3, 2, 4, 2), (7, 8, 2, 6),
    (9, 1, 0, 0), (1, 9, 6, 6), (3, 1, 7, 2), (7, 9, 9, 4),
    (2, 2, 0, 0), (8, 8, 8, 4), (2, 2, 5, 2), (8, 8, 3, 6),
    (4, 4, 0, 0), (6, 6, 6, 4), (1, 1, 6, 3), (9, 9, 0, 3),
]
MERGE = 1e-7


class Tiling:
    def __init__(self, rhombs, orientation):
        self.rhombs = rhombs
        o = math.radians(orientation)
        self.unit = [complex(math.cos(o + math.pi * k / 5), math.sin(o + math.pi * k / 5)) for k in range(10)]
        self.vertices = [0j, self.unit[0]]
        self.cells = {}
        for i, p in enumerate(self.vertices):
            self.cells.setdefault(self.cell(p), []).append(i)
        # edge: [first, second, side0, side1, direction, type]
        self.edges = [[0, 1, -1, -1, 0, 0]]
        self.pairs = {frozenset((0, 1)): 0}
        self.tiles = []  # (kind, [v0..v3], colour)

    @staticmethod
    def cell(p):
        return (round(p.real * 1e5), round(p.imag * 1e5))

    def find_vertex(self, p):
        cx, cy = self.cell(p)
        best = -1
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for i in self.cells.get((cx + dx, cy + dy), []):
                    q = self.vertices[i]
                    if abs(q.real - p.real) + abs(q.imag - p.imag) < MERGE and (best < 0 or i < best):
                        best = i
        return best

    def add_vertex(self, p):
        self.vertices.append(p)
        self.cells.setdefault(self.cell(p), []).append(len(self.vertices) - 1)
        return len(self.vertices) - 1

    def corners(self, tile):
        return [self.vertices[v] for v in self.tiles[tile][1]]

    def attach(self, edge, side, kind, colour):
        """0, or why not: 'taken', 'arrow' (an edge runs the other way, carries the
        other type or holds a tile on the new tile's side)."""
        if not (0 <= edge < len(self.edges)) or side not in (0, 1) or kind not in (0, 1):
            return "malformed"
        e = self.edges[edge]
        if e[2 + side] != -1:
            return "taken"
        a, b, d, t = e[0], e[1], e[4], e[5]
        row = TABLE[8 * self.rhombs + 4 * kind + 2 * t + side]
        lb = la = 1.0
        if not self.rhombs:
            if kind == t:
                lb = GOLDEN
            else:
                la = GOLDEN
        p1 = self.vertices[b] + lb * self.unit[(d + row[0]) % 10]
        p0 = self.vertices[a] + la * self.unit[(d + row[1]) % 10]
        n1 = self.find_vertex(p1)
        n0 = self.find_vertex(p0)
        new = []
        if n1 < 0:
            n1 = len(self.vertices) + len(new)
            new.append(p1)
        if n0 < 0:
            n0 = len(self.vertices) + len(new)
            new.append(p0)
        cyc = [a, b, n1, n0, a, b, n1]
        f = row[3]
        v = [cyc[f + k] if side == 0 else cyc[f - k] for k in range(4)]
        D = (d + row[2]) % 10
        c = kind
        thin = self.rhombs and kind == 1
        h = 1 if self.rhombs and kind == 0 else 0
        if thin:
            pairs = [(v[0], v[1], 0, D, 0), (v[1], v[2], 0, (D + 18 - 4 * c - h) % 10, 1),
                     (v[3], v[2], 1, (D + 10) % 10, 1), (v[0], v[3], 1, (D + 14) % 10, 0)]
        else:
            pairs = [(v[0], v[1], 0, D, 0), (v[2], v[1], 1, (D + 18 - 4 * c - h) % 10, 1 - c),
                     (v[2], v[3], 0, (D + 16 - 3 * c - h) % 10, 1),
                     (v[0], v[3], 1, (D + 14 - 3 * c - 2 * h) % 10, 0 if self.rhombs else c)]
        found = []
        for (x, y, ts, dd, tt) in pairs:
            k = self.pairs.get(frozenset((x, y)))
            if k is not None:
                g = self.edges[k]
                if g[0] != x or g[5] != tt or g[2 + ts] != -1:
                    return "arrow"
            found.append(k)
        for p in new:
            self.add_vertex(p)
        T = len(self.tiles)
        self.tiles.append((kind, v, colour))
        e[2 + side] = T
        for (x, y, ts, dd, tt), k in zip(pairs, found):
            if k is None:
                rec = [x, y, -1, -1, dd, tt]
                rec[2 + ts] = T
                self.edges.append(rec)
                self.pairs[frozenset((x, y))] = len(self.edges) - 1
            else:
                self.edges[k][2 + ts] = T
        return 0


# --- patterns ---------------------------------------------------------------------------
SHORT = {
    2: (18, [(0, 0, 1, 3), (0, 1, 0, 3), (1, 0, 0, 3)]),
    3: (342, [(0, 0, 1, 3), (0, 1, 0, 8), (1, 0, 0, 3), (2, 1, 1, 3), (9, 1, 0, 3), (10, 0, 0, 8)]),
    4: (234, [(0, 0, 0, 3), (1, 0, 1, 3), (4, 1, 0, 8), (5, 0, 0, 3), (8, 0, 0, 8), (10, 1, 0, 8), (13, 0, 0, 8),
              (2, 1, 0, 3), (21, 1, 1, 3), (20, 1, 1, 7), (25, 0, 1, 7), (26, 1, 0, 8), (27, 0, 0, 8), (24, 1, 1, 7),
              (33, 1, 0, 8), (34, 0, 0, 8)]),
    5: (18, [(0, 0, 0, 3), (2, 1, 1, 3), (6, 1, 0, 3), (7, 1, 0, 3), (3, 0, 0, 3), (4, 1, 0, 8), (17, 1, 0, 8),
             (16, 0, 0, 8), (21, 0, 0, 8), (18, 1, 0, 8), (15, 1, 1, 7), (19, 0, 1, 7), (8, 1, 0, 8), (1, 0, 0, 8),
             (9, 0, 1, 7), (0, 1, 1, 7), (14, 0, 1, 7), (10, 1, 1, 7), (11, 0, 0, 8), (13, 1, 0, 8), (46, 1, 0, 8),
             (36, 1, 1, 7), (50, 1, 0, 8), (51, 0, 0, 8), (39, 0, 1, 7), (57, 1, 0, 8), (58, 0, 0, 8)]),
    7: (18, [(0, 0, 0, 8), (2, 1, 0, 8), (1, 0, 0, 8), (0, 1, 1, 7), (4, 1, 1, 7)]),
    8: (18, [(0, 0, 1, 7), (3, 0, 0, 8), (5, 0, 0, 8), (2, 1, 0, 8), (11, 1, 0, 8), (9, 0, 1, 7), (13, 1, 1, 7)]),
    10: (0, [(0, 0, 0, 8)]),
    11: (0, [(0, 0, 1, 7)]),
}

# Long patterns: printed first moves, then rings of (colour of kind 0, count,
# colour of kind 1, count) that the whole pattern holds.
LONG = {
    ("kites", 0): (18, [(0, 0, 0, 3), (1, 0, 0, 3), (5, 0, 0, 3), (8, 0, 0, 3), (11, 0, 0, 3), (3, 0, 1, 7),
                        (0, 1, 1, 7), (4, 1, 1, 7), (7, 1, 1, 7), (10, 1, 1, 7), (19, 1, 0, 8)],
                   [(3, 5, 3, 0), (8, 55, 7, 40)]),
    ("kites", 1): (18, [(0, 0, 1, 3), (3, 0, 1, 3), (6, 0, 1, 3), (9, 0, 1, 3), (12, 0, 1, 3), (10, 1, 0, 8),
                        (11, 0, 0, 8)],
                   [(3, 0, 3, 5), (8, 90, 7, 60)]),
    ("rhombs", 1): (18, [(0, 0, 0, 8), (0, 1, 1, 7), (5, 1, 0, 3), (6, 0, 0, 3), (4, 1, 0, 8)],
                    [(3, 5, 3, 0), (8, 95, 7, 70)]),
    ("kites", 6): (198, [(0, 0, 1, 3), (2, 1, 1, 3), (3, 0, 1, 3), (9, 0, 0, 3), (6, 1, 0, 3), (10, 1, 1, 7)],
                   [(3, 2, 3, 3), (8, 62, 7, 35)]),
    ("kites", 9): (342, [(0, 0, 1, 3), (3, 0, 0, 3), (5, 0, 0, 3), (8, 0, 1, 3), (0, 1, 0, 3), (4, 1, 1, 3),
                         (15, 1, 1, 3), (16, 0, 1, 3), (17, 1, 0, 3), (21, 0, 0, 3), (13, 0, 0, 12)],
                   [(3, 5, 3, 5), (12, 20, 12, 10), (8, 110, 7, 60), (20, 70, 20, 50)]),
}


def replay(rhombs, orientation, moves):
    t = Tiling(rhombs, orientation)
    for m in moves:
        r = t.attach(*m)
        assert r == 0, (m, r)
    return t


def key_of(points):
    return frozenset((round(p.real * 1e6), round(p.imag * 1e6)) for p in points)


class Target:
    """A deflated patch's whole tiles in the window's coordinates."""

    def __init__(self, tiles, rotate, shift):
        self.tiles = []
        self.by_corners = {}
        self.by_edge = {}
        for kind, corners in tiles:
            pts = [zcomplex(c) * rotate + shift for c in corners]
            i = len(self.tiles)
            self.tiles.append((kind, pts))
            self.by_corners[key_of(pts)] = i
            for k in range(4):
                self.by_edge.setdefault(key_of([pts[k], pts[(k + 1) % 4]]), []).append(i)


def grow(tiling, target, placed, rings, centre, counts, partial=False, stop=None):
    """Adds target tiles nearest `centre` first, ring by ring, each on a free side of
    an edge; the moves made, or None when a ring cannot be filled (with `partial`,
    the moves made until no tile of the ring can be reached any more)."""
    moves = []
    free = {ei for ei, e in enumerate(tiling.edges) if (e[2] < 0) != (e[3] < 0)}
    for ring in rings:
        need = {(0, ring[0]): ring[1], (1, ring[2]): ring[3]}
        colour = {0: ring[0], 1: ring[2]}
        while any(counts.get(k, 0) < n for k, n in need.items()):
            if stop and stop(tiling):
                return moves
            best = None
            for ei in sorted(free):
                e = tiling.edges[ei]
                side = 0 if e[2] < 0 else 1
                a, b = tiling.vertices[e[0]], tiling.vertices[e[1]]
                for ti in target.by_edge.get(key_of([a, b]), []):
                    if ti in placed:
                        continue
                    kind, pts = target.tiles[ti]
                    ck = (kind, colour[kind])
                    if counts.get(ck, 0) >= need.get(ck, 0):
                        continue
                    # The tile must lie on the free side.
                    mid = sum(pts) / 4
                    cross = ((b - a).conjugate() * (mid - a)).imag
                    if (cross > 0) != (side == 0):
                        continue
                    dist = abs(mid - centre)
                    cand = (round(dist, 6), ei, ti, side)
                    if best is None or cand < best:
                        best = cand
            if best is None:
                return moves if partial else None
            _, ei, ti, side = best
            kind, pts = target.tiles[ti]
            before = len(tiling.tiles)
            r = tiling.attach(ei, side, kind, colour[kind])
            if r != 0 or key_of(tiling.corners(before)) != key_of(pts):
                return None
            placed.add(ti)
            counts[(kind, colour[kind])] = counts.get((kind, colour[kind]), 0) + 1
            moves.append((ei, side, kind, colour[kind]))
            v = tiling.tiles[-1][1]
            for k in range(4):
                x = tiling.pairs[frozenset((v[k], v[(k + 1) % 4]))]
                if (tiling.edges[x][2] < 0) != (tiling.edges[x][3] < 0):
                    free.add(x)
                else:
                    free.discard(x)
    return moves


def build_long(window, number, big):
    orientation, prefix, rings = LONG[(window, number)]
    rhombs = window == "rhombs"
    start = replay(rhombs, orientation, prefix)
    first = start.corners(0)
    kind0 = start.tiles[0][0]
    # Every placement of the prefix in the big patch, central ones first.
    cands = []
    for kind, corners in big:
        if kind != kind0:
            continue
        pts = [zcomplex(c) for c in corners]
        # Rhombs: the tile may sit either way round in the big patch's labelling.
        for turn in ((0, 2) if rhombs else (0,)):
            q = pts[turn:] + pts[:turn]
            rotate = (first[1] - first[0]) / (q[1] - q[0])
            if abs(abs(rotate) - 1) > 1e-9:
                continue
            shift = first[0] - q[0] * rotate
            cands.append((abs(sum(pts) / 4), rotate, shift))
    cands.sort(key=lambda c: c[0])
    for _, rotate, shift in cands[:400]:
        target = Target(big, rotate, shift)
        placed = set()
        ok = True
        for t in range(len(start.tiles)):
            ti = target.by_corners.get(key_of(start.corners(t)))
            if ti is None or target.tiles[ti][0] != start.tiles[t][0]:
                ok = False
                break
            placed.add(ti)
        if not ok:
            continue
        tiling = replay(rhombs, orientation, prefix)
        counts = {}
        for kind, v, colour in tiling.tiles:
            counts[(kind, colour)] = counts.get((kind, colour), 0) + 1
        # The centre: the vertex all tiles of the first ring share.
        first_ring = [set(v) for kind, v, colour in tiling.tiles if colour == rings[0][0]]
        common = set.intersection(*first_ring) if first_ring else {0}
        if rhombs:
            # The rhombs' star: the vertex where the first ring has its acute corners.
            corners = [v for kind, v, colour in tiling.tiles if colour == rings[0][0]]
            common = {x for x in common if all(v.index(x) in (0, 2) for v in corners)}
        centre = tiling.vertices[min(common)] if common else sum(tiling.vertices) / len(tiling.vertices)
        if number == 9:
            centre = sum(sum(tiling.corners(t)) / 4 for t in range(len(tiling.tiles)) if tiling.tiles[t][2] == 3) / 10
        more = grow(tiling, target, placed, rings, centre, counts)
        if more is None:
            continue
        return orientation, list(prefix) + more, tiling
    raise SystemExit("no placement for %s pattern %d" % (window, number))


# --- oracle patches ---------------------------------------------------------------------


def oracle(name, level):
    halves = seed(name, level)
    for _ in range(level):
        halves = deflate(halves)
    rhombs = name == "rhombstar"
    tiles = whole_tiles(halves)
    counts = {}
    for h in halves:
        counts[h[0]] = counts.get(h[0], 0) + 1
    # Start at the tile nearest the centre, its V0 -> V1 on the first edge.
    order = sorted(range(len(tiles)), key=lambda i: (abs(sum(zcomplex(c) for c in tiles[i][1]) / 4), i))
    for start in order[:6]:
        for turn in ((0, 2) if rhombs else (0,)):
            kind, corners = tiles[start]
            c = [zcomplex(x) for x in corners[turn:] + corners[:turn]]
            d = c[1] - c[0]
            angle = math.degrees(math.atan2(d.imag, d.real))
            orientation = int(round(angle)) % 360
            labelled = [(k, (cs[turn:] + cs[:turn]) if rhombs else cs) for k, cs in tiles]
            target = Target(labelled, 1, -c[0])
            tiling = Tiling(rhombs, orientation)
            if tiling.attach(0, 0, kind, 8 if kind == 0 else 7) != 0:
                continue
            if key_of(tiling.corners(0)) != key_of([p - c[0] for p in c]):
                continue
            placed = {start}
            moves = [(0, 0, kind, 8 if kind == 0 else 7)]
            k0 = sum(1 for t in tiles if t[0] == 0)
            k1 = len(tiles) - k0
            counts0 = {(kind, 8 if kind == 0 else 7): 1}
            # Whole tiles that touch the others at a corner only cannot be attached:
            # the patch is the part that shares edges with the first tile.
            more = grow(tiling, target, placed, [(8, k0, 7, k1)], 0j, counts0, partial=True)
            if len(more) + 1 < len(tiles) // 2:
                continue
            moves += more
            # Sum of the placed tiles' areas, from the exact corners.
            area = 0.0
            for k, cs in (tiles[i] for i in placed):
                p = [zcomplex(x) for x in cs]
                area += 0.5 * sum((p[i].conjugate() * p[(i + 1) % 4]).imag for i in range(4))
            return orientation, moves, tiling, counts, area
    raise SystemExit("oracle %s %d could not be grown" % (name, level))


def emit_patterns(patterns, path):
    lines = ["// Generated by tools/penrose_patterns.py; do not edit.",
             "// The start patterns: orientation and moves (edge, side, kind, colour)."]
    for (window, number), (orientation, moves) in sorted(patterns.items()):
        name = "Pattern%s%d" % ("Rhombs" if window == "rhombs" else "Kites", number)
        lines.append("constexpr int16_t %sOrientation = %d;" % (name, orientation))
        lines.append("constexpr TPenrosePatternMove %s[] = {" % name)
        row = []
        for m in moves:
            row.append("{%d, %d, %d, %d}," % m)
            if len(row) == 6:
                lines.append("    " + " ".join(row))
                row = []
        if row:
            lines.append("    " + " ".join(row))
        lines.append("};")
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")


def main():
    parser = toolargs.parser(__doc__)
    parser.add_argument("--check", action="store_true", help="compare with the written tables instead of writing them")
    check = parser.parse_args().check
    patterns = {}
    for n, (o, moves) in SHORT.items():
        patterns[("kites", n)] = (o, moves)
        t = replay(False, o, moves)
        assert len(t.tiles) == len(moves), n
    for n in (10, 11):
        replay(True, 0, SHORT[n][1])
    sun = whole_tiles(deflate_n(seed("sun", 8), 8))
    rstar = whole_tiles(deflate_n(seed("rhombstar", 7), 7))
    for key in LONG:
        big = rstar if key[0] == "rhombs" else sun
        orientation, moves, tiling = build_long(key[0], key[1], big)
        patterns[key] = (orientation, moves)
        kinds = {}
        for kind, v, colour in tiling.tiles:
            kinds[(kind, colour)] = kinds.get((kind, colour), 0) + 1
        print(key, len(moves), "moves", len(tiling.tiles), "tiles", len(tiling.edges), "edges",
              len(tiling.vertices), "vertices", sorted(kinds.items()))
    emit_patterns(patterns, os.path.join(ROOT, "src", "special", "penrose", "PenrosePatternData.inc"))

    out = ["# Generated by tools/penrose_patterns.py; do not edit.",
           "# patch <name> <level> <halves of kind 0> <halves of kind 1> <orientation> <moves> <area>",
           "# then one line per move: edge side kind colour x0 y0 x1 y1 x2 y2 x3 y3 (the tile it makes)"]
    for name in ("sun", "star", "rhombstar"):
        for level in range(1, 6):
            orientation, moves, tiling, counts, area = oracle(name, level)
            h0 = counts.get("K", 0) + counts.get("O", 0)
            h1 = counts.get("D", 0) + counts.get("A", 0)
            out.append("patch %s %d %d %d %d %d %.17g" % (name, level, h0, h1, orientation, len(moves), area))
            for m, (kind, v, colour) in zip(moves, tiling.tiles):
                xy = " ".join("%.17g %.17g" % (tiling.vertices[i].real, tiling.vertices[i].imag) for i in v)
                out.append("%d %d %d %d %s" % (m + (xy,)))
            print(name, level, len(moves), "tiles", h0, h1, "halves")
    with open(os.path.join(ROOT, "tests", "special", "data", "penrose_oracle.txt"), "w") as fh:
        fh.write("\n".join(out) + "\n")
    emit_bench(os.path.join(ROOT, "bench", "special_penrose_moves.inc"))


def emit_bench(path):
    """The largest patch the program's tables hold: the whole tiles about the centre
    of a deflated sun, until the edge or vertex table is nearly full."""
    tiles = whole_tiles(deflate_n(seed("sun", 8), 8))
    start = min(range(len(tiles)), key=lambda i: (abs(sum(zcomplex(c) for c in tiles[i][1]) / 4), i))
    kind, corners = tiles[start]
    c = [zcomplex(x) for x in corners]
    d = c[1] - c[0]
    orientation = int(round(math.degrees(math.atan2(d.imag, d.real)))) % 360
    target = Target(tiles, 1, -c[0])
    tiling = Tiling(False, orientation)
    assert tiling.attach(0, 0, kind, 8 if kind == 0 else 7) == 0
    full = lambda t: len(t.edges) > 5990 or len(t.vertices) > 5990
    more = grow(tiling, target, {start}, [(8, len(tiles), 7, len(tiles))], 0j, {}, partial=True, stop=full)
    moves = [(0, 0, kind, 8 if kind == 0 else 7)] + more
    lines = ["// Generated by tools/penrose_patterns.py; do not edit.",
             "// %d tiles, %d edges, %d vertices." % (len(tiling.tiles), len(tiling.edges), len(tiling.vertices)),
             "constexpr int16_t FullTilingOrientation = %d;" % orientation,
             "constexpr int16_t FullTilingMoves[][4] = {"]
    for i in range(0, len(moves), 8):
        lines.append("    " + " ".join("{%d, %d, %d, %d}," % m for m in moves[i:i + 8]))
    lines.append("};")
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")
    print("bench", len(moves), "moves", len(tiling.edges), "edges")


def deflate_n(halves, n):
    for _ in range(n):
        halves = deflate(halves)
    return halves


if __name__ == "__main__":
    main()
