#!/usr/bin/env python3
"""Writes golden solid documents (".kv3", kind 676): whole files and bodies.

An independent writer: the settings, flags and reals, the dialog position, the
animation variables, the axis lengths and observer, the macro points, heading and
path fields, the three point blocks and the lists after them are packed here with
Python's struct module from their documented layouts (little-endian, packed),
never with the program's writer. Extended reals are packed from exact rational
values by tools/refcommon.py.

Valid documents: an empty figure (N = -1); eight free points at the corners of a
cube with a highlighted edge and notes; the same cube as format version 13; and the
cube as version 15, which the reader must refuse; a version-13 sphere cut by a line and
deleted, whose steps name the sphere by its table index. Hostile bodies (bad_*.body) each
hold one value the reader must refuse with 11. The values are mirrored in
tests/solidview/SolidDocumentTest.cpp.

Usage: tools/golden_solid_doc.py [output-folder]   (default tests/solidview/data/document)
"""

import os
import struct
from fractions import Fraction

from golden_doc_fields import INF, NAN, attr, fixed, notes, point_list, shorts, step
from refcommon import ext80
from golden_framework import header, style_block

import toolargs

PATH = "/home/ana/figuras/cubo.kv3"
HEADING = "Cubo de teste"


def vec3(x, y, z):
    return ext80(x) + ext80(y) + ext80(z)


SETTINGS = [0] * 30
SETTINGS[0] = 3        # decimals
SETTINGS[1] = 124      # mouse mode
SETTINGS[2] = 5        # point size
SETTINGS[3] = 200      # slider range
SETTINGS[4] = 1        # labels opaque
SETTINGS[5] = 7        # dash setting
SETTINGS[6] = -1       # N
SETTINGS[7] = 2        # hidden lines shown
SETTINGS[8] = 928      # labels beside
SETTINGS[9], SETTINGS[10] = 1, 2  # macro range
SETTINGS[11] = 1       # PiCTeX setting
SETTINGS[14] = 20      # slider page
SETTINGS[15] = 3       # six animation variables

FLAGS = [0] * 30
FLAGS[0] = 1           # show units
FLAGS[1] = 1           # convexity assumed
FLAGS[2] = 1           # save labels
FLAGS[3] = 1           # no graph block
FLAGS[4] = 1           # axes shown
FLAGS[6] = 1           # labels visible in the dotted mode
FLAGS[7] = FLAGS[9] = 1
FLAGS[8] = 1           # colour output
FLAGS[14] = 1          # give the copy the attributes
FLAGS[17] = FLAGS[18] = FLAGS[19] = 1  # sliders of & % ? closed
FLAGS[21] = 1          # no notes
FLAGS[22] = 1          # highlights shown
for i in range(23, 30):
    FLAGS[i] = 1

REALS = [0] * 20
REALS[0], REALS[1], REALS[2] = Fraction(3, 2), Fraction(-2), Fraction(4)  # view centre, half-size
REALS[3] = Fraction(1, 8)   # animation speed
REALS[4] = Fraction(10)     # rotation step, degrees
REALS[5] = Fraction(1, 1024)  # scene tolerance
REALS[6] = Fraction(5, 4)   # zoom factor

DIALOG = (120, 80)
ANIM = [(0, Fraction(1, 2), 1), (-1, 0, 1), (0, Fraction(3, 4), 2), (0, Fraction(1, 2), 1),
        (0, Fraction(1, 2), 1), (-5, 1, 5)]
AXES = (3, 4, 5)
OBSERVER = (50, 70, 40)


def highlight(a, b, width, colour):
    return struct.pack("<hhhh", a, b, width, colour) + bytes(4)


def body(settings=SETTINGS, flags=FLAGS, reals=REALS, real_bytes=None, anim=ANIM, points=(), history=(),
         highlights=(), note=None, heading=fixed(HEADING, 60), path=fixed(PATH, 256), given=(), result=(),
         label_map=None):
    s = list(settings)
    s[6] = len(points) - 1
    data = shorts(*s) + bytes(flags)
    data += real_bytes if real_bytes is not None else b"".join(ext80(r) for r in reals)
    data += struct.pack("<ii", *DIALOG)
    data += b"".join(ext80(a) + ext80(b) + ext80(c) for a, b, c in anim[:3 + s[15]])
    data += vec3(*AXES) + vec3(*OBSERVER) + bytes(8)
    data += point_list(given)
    if not flags[16]:
        data += point_list(result)
    data += heading + path
    if not flags[16] and s[15] == 3:
        assert len(data) == 946
    data += b"".join(vec3(*p) for p in points)
    data += b"".join(attr(i) for i in range(len(points)))
    data += shorts(*(label_map if label_map is not None else range(len(points))))
    data += shorts(len(history)) + b"".join(history)
    data += shorts(0)  # traces
    data += shorts(0)  # text labels
    data += shorts(0)  # measurement texts
    data += shorts(0)  # user functions
    data += shorts(0)  # pictures
    if not flags[20]:
        data += shorts(len(highlights)) + b"".join(highlights)
    if not flags[21]:
        data += notes(note or "")
    return data


CUBE = [(x, y, z) for z in (0, 2) for y in (0, 2) for x in (0, 2)]


def cube_body(**kw):
    f = list(FLAGS)
    f[21] = 0
    history = [step(i, 121) for i in range(len(CUBE))]
    kw.setdefault("given", (0, 1))
    return body(flags=f, points=CUBE, history=history, highlights=[highlight(0, 7, 1003, 4)],
                note="aresta e diagonal", **kw)


# The solid window's settings file: the framework's header, style block and first
# arrays, the window's slots in the second arrays (integers 0..19, reals 0..4).
SETTINGS_INTS = [125, 0, 6, 2, 1, 17, 3, 1, -1, 1, 0, 0, 12, 8, -1, -1, -1, 1, 928, 1, 0]
SETTINGS_REALS = [10, -20, 30, Fraction(3, 2), Fraction(1, 4)] + [0] * 16


# A version-13 figure whose curved-object steps name the sphere by its index in the
# curved-object table, as that format stored them: J, K, then the sphere about A (2)
# through B (3) (361, mode 0), the line JK cut with sphere 0 (374, its reference 2 the
# index) and sphere 0 deleted (379, its reference 0 the index). Points 4 and 5 are the
# two crossings at (-2, 0, 0) and (2, 0, 0).
SPHERE_POINTS = [(-3, 0, 0), (3, 0, 0), (0, 0, 0), (0, 0, 2), (-2, 0, 0), (2, 0, 0)]


def sphere_v13_body():
    history = [step(i, 121) for i in range(4)]
    history += [step(4, 361, refs=(2, 3, 0)), step(5, 374, refs=(0, 1, 0)), step(6, 379, refs=(0,))]
    return body(points=SPHERE_POINTS, history=history)


def settings_file():
    data = header(676, 14, 0) + style_block()
    data += struct.pack("<21i", *([50, 10] + [0] * 19))
    data += struct.pack("<21i", *SETTINGS_INTS)
    data += struct.pack("<21i", *([0] * 21))
    data += b"".join(ext80(v) for v in [0] * 21)
    data += b"".join(ext80(v) for v in SETTINGS_REALS)
    data += b"".join(ext80(v) for v in [0] * 21)
    data += bytes(21) * 3
    data += bytes(256)
    assert len(data) == 2059
    return data


def document(version, data):
    return header(676, version, 0) + style_block() + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "solidview", "data", "document"))
    os.makedirs(folder, exist_ok=True)
    assert ext80(1) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])

    files = {}
    files["empty.body"] = body()
    files["cube.body"] = cube_body()
    files["empty.kv3"] = document(14, body())
    files["cube.kv3"] = document(14, cube_body())
    files["cube_v13.kv3"] = document(13, cube_body())
    files["cube_v15.kv3"] = document(15, cube_body())
    files["korvane3.ini"] = settings_file()
    files["sphere_v13.kv3"] = document(13, sphere_v13_body())
    # The slider of # open, the slider of % open, the mouse-mode toolbar open.
    f = list(FLAGS)
    f[10], f[18], f[13] = 1, 0, 1
    files["dialogs.body"] = body(flags=f)

    # One hostile value each, in the cube body.
    def with_setting(i, v):
        s = list(SETTINGS)
        s[i] = v
        return s

    def with_flag(i, v):
        f = list(FLAGS)
        f[21] = 0
        f[i] = v
        return f

    def with_real(i, raw):
        return b"".join(raw if k == i else ext80(r) for k, r in enumerate(REALS))

    bad = {
        "bad_extra_animation_4": dict(settings=with_setting(15, 4)),
        "bad_extra_animation_neg": dict(settings=with_setting(15, -1)),
        "bad_mouse_mode_low": dict(settings=with_setting(1, 119)),
        "bad_mouse_mode_high": dict(settings=with_setting(1, 129)),
        "bad_display_mode_4": dict(settings=with_setting(7, 4)),
        "bad_display_mode_neg": dict(settings=with_setting(7, -1)),
        "bad_label_position": dict(settings=with_setting(8, 929)),
        "bad_decimals_16": dict(settings=with_setting(0, 16)),
        "bad_decimals_neg": dict(settings=with_setting(0, -1)),
        "bad_slider_range_0": dict(settings=with_setting(3, 0)),
        "bad_slider_page_0": dict(settings=with_setting(14, 0)),
        "bad_real_nan": dict(real_bytes=with_real(0, NAN)),
        "bad_real_inf": dict(real_bytes=with_real(3, INF)),
        "bad_half_size_0": dict(real_bytes=with_real(2, ext80(0))),
        "bad_half_size_neg": dict(real_bytes=with_real(2, ext80(-1))),
        "bad_zoom_1": dict(real_bytes=with_real(6, ext80(1))),
        "bad_heading_unterminated": dict(heading=b"x" * 60),
        "bad_path_unterminated": dict(path=b"y" * 256),
        "bad_label_map_high": dict(label_map=[0, 1, 2, 3, 4, 5, 6, 8]),
        "bad_label_map_low": dict(label_map=[0, 1, 2, 3, 4, 5, 6, -2]),
    }
    for name, kw in bad.items():
        files[name + ".body"] = cube_body(**kw)
    # A given point past the cube's eight, as files written before the lists followed
    # the point table hold it: read, and dropped after the replay.
    files["stale_macro_point.body"] = cube_body(given=(0, 8))
    # A point type outside 0..4 (the eighth point's record).
    good = cube_body()
    at = 946 + 30 * 8 + 17 * 7 + 3
    files["bad_point_type_5.body"] = good[:at] + shorts(5) + good[at + 2:]
    files["bad_point_type_neg.body"] = good[:at] + shorts(-1) + good[at + 2:]
    # N past the point capacity, and below -1.
    files["bad_last_point_7878.body"] = good[:12] + shorts(7878) + good[14:]
    files["bad_last_point_neg2.body"] = good[:12] + shorts(-2) + good[14:]
    # A list that ends early, and a byte after the last list.
    files["bad_cut_in_notes.body"] = good[:-3]
    files["bad_trailing_byte.body"] = good + b"\0"

    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as fh:
            fh.write(data)


if __name__ == "__main__":
    main()
