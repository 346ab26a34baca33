#!/usr/bin/python3
"""Independent reference for the visibility of points behind faces.

For a scene of convex faces (the unit cube, and two boxes that pass through each
other), a table of observers and seeded random points on the faces and around them,
a point is hidden when the segment from it to the observer crosses a face: the
point is first moved towards the observer by the scene tolerance s, the crossing of
the segment with the face's plane is found, and the crossing is tested against the
face in space (on the inner side of every edge). Nothing here looks at pixels except
to say how near the point's pixel lies to a projected outline or to the drawing
area's border, so that a test can leave out the points whose pixel decides.

The edges of the same scenes from the same observers: each edge's visible stretches
as intervals of its parameter t (A + t (B - A)), found by testing 256 points along it
and bisecting every change of visibility to 1e-12.

The camera is that of central perspective (ref_solidview.py); the world view is
given by its corners over a 500 x 500 pixel area. Writes
tests/solidview/data/hiddenline.tsv:

    point  scene O C s xmin xmax ymin ymax P | visible outline_px border_px
    edge   scene O C s xmin xmax ymin ymax A B | grazing n t0 t1 ... (n visible intervals;
           grazing 1 when a sight line to the edge runs along a side of a face)

Usage: python3 tools/ref_hiddenline.py [output-file]
"""

import random

from mpmath import mp, mpf, sqrt

from refcommon import V, add, cross, dot, mul, norm, picture, row, sub, unit, write_rows

mp.dps = 30

AREA = 500


def box(lo, hi):
    """The six faces of an axis-parallel box, each a list of corners in order."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    c = lambda i, j, k: (x1 if i else x0, y1 if j else y0, z1 if k else z0)
    return [
        [c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)],
        [c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)],
        [c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)],
        [c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)],
        [c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)],
        [c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)],
    ]


SCENES = {
    "cube": box(V(0, 0, 0), V(1, 1, 1)),
    "boxes": box(V(0, 0, 0), V(2, 1, 1)) + box(V("0.5", "-0.5", "0.25"), V("1.5", "1.5", "0.75")),
}

CAMERAS = [
    ("cube", V(6, 8, 6), V("0.5", "0.5", "0.5"), (mpf(-1), mpf(1), mpf(-1), mpf(1))),
    ("cube", V("0.625", "0.5", 5), V("0.5", "0.5", "0.5"), (mpf(-1), mpf(1), mpf(-1), mpf(1))),
    ("cube", V(-4, "2.5", "-3"), V("0.5", "0.5", "0.5"), (mpf("-1.2"), mpf("1.2"), mpf("-1.2"), mpf("1.2"))),
    ("boxes", V(7, -5, 4), V(1, "0.5", "0.5"), (mpf(-2), mpf(2), mpf(-2), mpf(2))),
    ("boxes", V(-3, 6, "1.5"), V(1, "0.5", "0.5"), (mpf("-1.5"), mpf("1.5"), mpf("-1.5"), mpf("1.5"))),
]

S = mpf("1e-4")


def pixel(O, C, P, corners):
    xmin, xmax, ymin, ymax = corners
    x, y = picture(O, C, P)
    return (x - xmin) * AREA / (xmax - xmin), (ymax - y) * AREA / (ymax - ymin)


def face_normal(face):
    n = (mpf(0), mpf(0), mpf(0))
    for i in range(len(face)):
        n = add(n, cross(face[i], face[(i + 1) % len(face)]))
    return unit(n)


def hides(face, Q, O, margin=0):
    """Whether the face crosses the segment QO; with a margin, only where it crosses
    farther than that inside (margin > 0) or within that outside (margin < 0) the face."""
    n = face_normal(face)
    d = dot(n, face[0])
    gq, go = dot(n, Q) - d, dot(n, O) - d
    if gq * go >= 0:
        return False
    X = add(Q, mul(gq / (gq - go), sub(O, Q)))
    # Inside a convex face: the same side of every edge as the normal says.
    for i in range(len(face)):
        a, b = face[i], face[(i + 1) % len(face)]
        if dot(cross(sub(b, a), sub(X, a)), n) / norm(sub(b, a)) < margin:
            return False
    return True


def segment_distance(p, a, b):
    ab = (b[0] - a[0], b[1] - a[1])
    ap = (p[0] - a[0], p[1] - a[1])
    ll = ab[0] ** 2 + ab[1] ** 2
    t = 0 if ll == 0 else max(0, min(1, (ap[0] * ab[0] + ap[1] * ab[1]) / ll))
    dx, dy = ap[0] - t * ab[0], ap[1] - t * ab[1]
    return sqrt(dx * dx + dy * dy)


def seen(faces, P, O, margin=0):
    toward = sub(O, P)
    Q = add(P, mul(S / norm(toward), toward))
    return not any(hides(f, Q, O, margin) for f in faces)


GRAZE = mpf("1e-6")


def grazing(faces, A, B, O, samples=64):
    """Whether the line of sight to some point of AB passes within GRAZE of a face's
    side, so that whether it is hidden there is a matter of rounding."""
    for k in range(samples + 1):
        P = add(A, mul(mpf(k) / samples, sub(B, A)))
        if seen(faces, P, O, GRAZE) != seen(faces, P, O, -GRAZE):
            return True
    return False


def visible_intervals(faces, A, B, O, samples=256):
    at = lambda t: add(A, mul(t, sub(B, A)))
    ts = [mpf(k) / samples for k in range(samples + 1)]
    flags = [seen(faces, at(t), O) for t in ts]
    cuts = []
    for k in range(samples):
        if flags[k] == flags[k + 1]:
            continue
        lo, hi = ts[k], ts[k + 1]
        while hi - lo > mpf("1e-12"):
            mid = (lo + hi) / 2
            if seen(faces, at(mid), O) == flags[k]:
                lo = mid
            else:
                hi = mid
        cuts.append((lo + hi) / 2)
    intervals, start = [], (mpf(0) if flags[0] else None)
    for c in cuts:
        if start is None:
            start = c
        else:
            intervals.append((start, c))
            start = None
    if start is not None:
        intervals.append((start, mpf(1)))
    return intervals


def edges(faces):
    """Each side of the faces once, in the order the faces give them."""
    out, known = [], set()
    for f in faces:
        for i in range(len(f)):
            a, b = f[i], f[(i + 1) % len(f)]
            key = frozenset((a, b))
            if key not in known:
                known.add(key)
                out.append((a, b))
    return out


def main():
    rng = random.Random(49)
    for scene, O, C, corners in CAMERAS:
        faces = SCENES[scene]
        outlines = [(pixel(O, C, f[i], corners), pixel(O, C, f[(i + 1) % len(f)], corners))
                    for f in faces for i in range(len(f))]
        for k in range(120):
            if k % 2 == 0:
                # On a face: a random convex combination of two triangles' corners.
                f = faces[rng.randrange(len(faces))]
                a, b = mpf(rng.random()), mpf(rng.random())
                P = add(f[0], add(mul(a, sub(f[1], f[0])), mul(b, sub(f[3], f[0]))))
            else:
                P = V(*[mpf(rng.uniform(-1, 3)) for _ in range(3)])
            toward = sub(O, P)
            Q = add(P, mul(S / norm(toward), toward))
            visible = 0 if any(hides(f, Q, O) for f in faces) else 1
            px = pixel(O, C, Q, corners)
            outline = min(segment_distance(px, a, b) for a, b in outlines)
            border = min(px[0], px[1], AREA - px[0], AREA - px[1])
            row("point", "%s_%d" % (scene, k), [O, C, S] + list(corners) + [P], [visible, outline, border])
    for c, (scene, O, C, corners) in enumerate(CAMERAS):
        faces = SCENES[scene]
        for e, (A, B) in enumerate(edges(faces)):
            found = visible_intervals(faces, A, B, O)
            out = [1 if grazing(faces, A, B, O) else 0, len(found)]
            for t0, t1 in found:
                out += [t0, t1]
            row("edge", "%s_%d_%d" % (scene, c, e), [O, C, S] + list(corners) + [A, B], out)
    write_rows("ref_hiddenline.py", "hiddenline.tsv", folder="solidview")


main()
