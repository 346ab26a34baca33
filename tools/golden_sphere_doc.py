#!/usr/bin/env python3
"""Writes golden bodies of spherical documents (everything after the common header).

An independent writer: the spherical window's settings, flags, reals, sign codes,
dialog position, animation variables, axis lengths, observer, point lists, heading,
the three point tables and the empty list blocks are packed here with Python's
struct module from their documented layouts (little-endian, packed), never with
the program's writer. Extended reals come from tools/refcommon.py.

figure.body is a valid body the program must read field by field and write back
byte for byte (its point coordinates start at body offset 784); corrected.body
and clamped.body hold values the reader brings into range; negative_mask.body
(no protection block) and graph_notes.body (the graph block of
tools/golden_engine.py and a notes block) are read and written back byte for
byte; absent_blocks.body has neither the sign codes nor the macro result points;
stale_traced_point.body and stale_macro_point.body name points past the last one;
near_unit.body has points just off the sphere that the reader puts back on it;
point_in_triangle.body holds a history as written before the window refused
"Ponto > no Triângulo": three free points, the point-in-triangle step (type 106),
which makes nothing on the sphere, and a fourth free point, which the replay puts
in slot 3 (it opens and is written back byte for byte);
the bad_*.body files must be refused with 11. The values are mirrored in
tests/sphere/SphereDocumentTest.cpp.

Usage: tools/golden_sphere_doc.py [output-folder]   (default tests/sphere/data/document)
"""

import os
import struct
from fractions import Fraction

from golden_engine import GRAPH, area_three, graph
from golden_engine import step as step_record
from refcommon import ext80

import toolargs

NAN = struct.pack("<QH", 0xC000000000000000, 0x7FFF)


def shorts(*values):
    return struct.pack("<%dh" % len(values), *values)


def fixed(text, width):
    raw = text.encode("cp1252")
    assert len(raw) < width
    return raw + bytes(width - len(raw))


SETTINGS = [0] * 30
SETTINGS[0] = 3        # decimals
SETTINGS[1] = 124      # mouse mode
SETTINGS[2] = 5        # point size
SETTINGS[4] = 1        # labels opaque
SETTINGS[5] = 7        # colour of dashed lines
SETTINGS[6] = 2        # last point index
SETTINGS[8] = 928      # labels beside
SETTINGS[9], SETTINGS[10] = 1, 2  # macro range
SETTINGS[13] = 5       # decimals + 2
SETTINGS[24] = 902     # fill mode
SETTINGS[25] = 1       # PiCTeX setting
SETTINGS[26] = 3       # six animation records
SETTINGS[28] = 2       # print line thickness

FLAGS = [0] * 30
FLAGS[0] = 1           # show units
FLAGS[2] = 1           # save labels
FLAGS[4] = 1           # axes shown
FLAGS[6] = 1           # arrows
FLAGS[7] = 1           # no graph block
FLAGS[8] = 1           # colour output
FLAGS[9] = 1           # angle fold
FLAGS[11] = 1          # slider of $ open
FLAGS[16] = 1          # traces shown
FLAGS[18], FLAGS[19], FLAGS[20] = 0, 1, 1  # slider of & open, % ? closed
FLAGS[22] = 1          # no right-button deletion
FLAGS[24] = 1          # no notes
for i in range(25, 30):
    FLAGS[i] = 1

REALS = [Fraction(0)] * 20
REALS[0], REALS[1], REALS[2] = Fraction(1, 4), Fraction(-1, 8), Fraction(3, 2)
REALS[3] = Fraction(1, 5)
REALS[4], REALS[5] = Fraction(1), Fraction(1, 2)
REALS[6] = Fraction(5, 4)   # zoom factor
REALS[7], REALS[8] = Fraction(1, 4), Fraction(9)  # time, its maximum minus 1
REALS[9], REALS[10] = Fraction(200), Fraction(20)

SYMBOLS = [178, 227, 232, 251, 167, 246, 244, 112] + [0] * 22
DIALOG = (120, 80)
ANIM = [(0, Fraction(1, 2), 1), (-1, 0, 1), (0, Fraction(3, 4), 2), (0, Fraction(1, 2), 1),
        (0, Fraction(1, 2), 1), (-5, 1, 5)]
AXES = (Fraction(27, 20),) * 3
OBSERVER = (Fraction(3), Fraction(-4), Fraction(12))
HEADING = "Esfera de teste"
# Unit vectors with exact coordinates: (1, 0, 0), (0, 3/5, 4/5), (0, 0, -1).
POINTS = [(1, 0, 0), (0, Fraction(3, 5), Fraction(4, 5)), (0, 0, -1)]


def vec3(v):
    return b"".join(ext80(x) for x in v)


def point_list(points):
    return shorts(*(list(points) + [-1] * (21 - len(points))))


def attr(code):
    """Display record: label code, label shown, mark, box and offset (zeros)."""
    return struct.pack("<hBh6h", code, 1, 1, 0, 0, 0, 0, 0, 0)


def pdef(group, parent=-1, second=-1):
    return struct.pack("<5h", group, parent, second, -1, -1) + ext80(0)


def notes(text):
    raw = text.encode("cp1252") + b"\0"
    return struct.pack("<H", len(raw)) + raw


def body(settings=SETTINGS, flags=FLAGS, reals=None, real_bytes=None, anim=ANIM, observer=None,
         traced=(0,), given=(1, 2), result=(2,), points=None, defs=None, tail=b"", heading=None,
         point_bytes=None, lists=None):
    data = shorts(*settings) + bytes(flags)
    data += real_bytes if real_bytes is not None else b"".join(ext80(r) for r in (reals or REALS))
    if not flags[21]:
        data += shorts(*SYMBOLS)
    data += struct.pack("<ii", *DIALOG)
    data += b"".join(ext80(a) + ext80(b) + ext80(c) for a, b, c in anim)
    data += vec3(AXES)
    data += observer if observer is not None else vec3(OBSERVER)
    data += point_list(traced) + point_list(given)
    if not flags[17]:
        data += point_list(result)
    data += heading if heading is not None else fixed(HEADING, 60)
    pts = POINTS if points is None else points
    data += point_bytes if point_bytes is not None else b"".join(vec3(p) for p in pts)
    data += b"".join(attr(i) for i in range(len(pts)))
    data += b"".join(defs or [pdef(0) for _ in pts])
    # No protection block (mask 0); history, labels, traces, fills, measures,
    # user functions, pictures: all empty; no graph block, no notes.
    data += shorts(0) * 7 if lists is None else lists
    return data + tail


def history(steps):
    """The history block: its count, then each step record numbered by its place."""
    return shorts(len(steps)) + b"".join(step_record(n, *s) for n, s in enumerate(steps))


def free_point(code):
    """Step 121: the point takes the coordinates standing in its slot."""
    return (121, [code], [], [-1, -1, -1], 0, area_three("", "", ""))


# Step 106 on A, B, C at (1/3, 1/3), as the command committed it: reference 0 the
# placement's mode 2, references 1-3 the vertices, texts 1 and 2 the coordinates,
# nothing recorded.
POINT_IN_TRIANGLE = (106, [2, 0, 1, 2], [], [-1, -1, -1], 0, area_three("1/3", "1/3", ""))
# The fourth point, (0, -4/5, 3/5), made after it.
TRIANGLE_POINTS = POINTS + [(0, Fraction(-4, 5), Fraction(3, 5))]
TRIANGLE_HISTORY = [free_point(0), free_point(1), free_point(2), POINT_IN_TRIANGLE, free_point(3)]


def with_setting(i, v, *more):
    s = list(SETTINGS)
    s[i] = v
    for j in range(0, len(more), 2):
        s[more[j]] = more[j + 1]
    return s


def with_flags(**changes):
    f = list(FLAGS)
    for key, value in changes.items():
        f[int(key[1:])] = value
    return f


def main():
    out = toolargs.output_path(__doc__, os.path.join("tests", "sphere", "data", "document"))
    os.makedirs(out, exist_ok=True)
    files = {"figure.body": body()}
    corrected = list(REALS)
    corrected[6] = Fraction(0)   # zoom 0 -> 1.01
    corrected[9] = Fraction(2)   # slider steps 2 -> 100 and 10
    files["corrected.body"] = body(settings=with_setting(24, 0), reals=corrected,
                                   observer=vec3((0, 0, Fraction(1, 2))))
    files["nan_observer.body"] = body(observer=NAN + ext80(0) + ext80(0))
    # Three animation records only (index 26 = 0).
    files["three_variables.body"] = body(settings=with_setting(26, 0), anim=ANIM[:3])
    files["bad_last_point.body"] = body(settings=with_setting(6, 7878))
    files["bad_last_point_negative.body"] = body(settings=with_setting(6, -2))
    files["bad_variables.body"] = body(settings=with_setting(26, 4), anim=ANIM + [(0, 0, 1)])
    files["bad_variables_negative.body"] = body(settings=with_setting(26, -4), anim=[])
    # Entries past the last point, as files written before the lists followed the
    # point table hold them: read, and dropped after the replay.
    files["stale_traced_point.body"] = body(traced=(3,))
    files["stale_macro_point.body"] = body(given=(0, 5))
    files["bad_definition.body"] = body(defs=[pdef(0), pdef(0, parent=9001), pdef(0)])
    files["bad_circle_definition.body"] = body(defs=[pdef(0), pdef(0, second=1001), pdef(0)])
    files["bad_trailing.body"] = body(tail=b"\0")
    files["bad_truncated.body"] = body()[:-3]
    files["bad_half_width.body"] = body(reals=[r if i != 2 else Fraction(0) for i, r in enumerate(REALS)])
    # More points than the file holds.
    files["bad_short_points.body"] = body(settings=with_setting(6, 40))
    # The settings kept as stored, out of their domains: mouse mode, decimals, point
    # size, colour of dashed lines.
    files["clamped.body"] = body(settings=with_setting(1, 7, 0, 99, 2, 0, 5, 99))
    # A negative mask is an unprotected document: no protection block follows.
    files["negative_mask.body"] = body(settings=with_setting(27, -3))
    # Neither the sign codes (flag 21) nor the macro result points (flag 17).
    files["absent_blocks.body"] = body(flags=with_flags(f17=1, f21=1))
    files["graph_notes.body"] = body(flags=with_flags(f7=0, f24=0), tail=graph(GRAPH) + notes("notas da esfera"))
    # Within 1e-9 of the sphere: put back on it. The zero vector: a slot never placed.
    files["near_unit.body"] = body(points=[(1 + Fraction(1, 10**10), 0, 0), (0, 0, 0), (0, 0, -1)])
    files["bad_point_not_unit.body"] = body(points=[(1, 0, 0), (0, Fraction(3, 5), Fraction(4, 5) + Fraction(1, 10**6)),
                                                   (0, 0, -1)])
    files["bad_point_nan.body"] = body(point_bytes=vec3(POINTS[0]) + NAN + ext80(0) + ext80(1) + vec3(POINTS[2]))
    files["bad_real_nan.body"] = body(real_bytes=b"".join(NAN if i == 3 else ext80(r) for i, r in enumerate(REALS)))
    files["bad_heading.body"] = body(heading=b"H" * 60)
    files["bad_traced_list.body"] = body(traced=tuple(range(3)) * 7)
    files["bad_history_count.body"] = body(lists=shorts(5) + shorts(0) * 6)
    # No slider open (a window that opens it shows none); labels, traces, fills,
    # measures, user functions and pictures empty.
    files["point_in_triangle.body"] = body(settings=with_setting(6, 3), flags=with_flags(f11=0, f18=1),
                                           points=TRIANGLE_POINTS,
                                           lists=history(TRIANGLE_HISTORY) + shorts(0) * 6)
    # The point tables start at body offset 784 with every block present.
    assert body()[784:784 + 30] == vec3(POINTS[0])
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
