#!/usr/bin/env python3
"""Writes golden bodies of plane documents (everything after the common header).

An independent writer: the plane window's settings, flags, reals, symbol
characters, dialog position, mark sizes, animation variables, point lists, texts
and the empty list blocks are packed here with Python's struct module from their
documented layouts (little-endian, packed), never with the program's writer.
Extended reals are packed from exact rational values by tools/refcommon.py (sign,
15-bit biased exponent, 64-bit mantissa with explicit integer bit, rounded to
nearest, ties to even).

Besides the valid bodies (an empty figure; free points, segments and a circle;
intersections; tangent circles; legacy conics; absent blocks, each with the body the program must
write back where it differs) it writes damaged ones the reader must refuse with 11,
and out-of-domain ones it must bring into range. The step_*.body files hold a
history step no plane document can hold: an unknown type, a reference or count past
its table, a recorded last index outside its table. The values are mirrored in
tests/plane/PlaneDocumentTest.cpp.

Usage: tools/golden_plane_doc.py [output-folder]   (default tests/plane/data/document)
"""

import os
import struct
from fractions import Fraction

from refcommon import ext80

import toolargs

NAN = struct.pack("<QH", 0xC000000000000000, 0x7FFF)


def shorts(*values):
    return struct.pack("<%dh" % len(values), *values)


def fixed(text, width):
    raw = text.encode("cp1252")
    assert len(raw) < width
    return raw + bytes(width - len(raw))


# Values of the golden body (mirrored by the test).
SETTINGS = [0] * 30
SETTINGS[0] = 3        # decimals
SETTINGS[1] = 124      # mouse mode
SETTINGS[2] = 5        # point size
SETTINGS[4] = 0        # labels transparent
SETTINGS[5] = 7        # colour of dashed lines
SETTINGS[6] = -1       # no points
SETTINGS[7] = 9        # reserved word
SETTINGS[8] = 928
SETTINGS[11] = 2       # y axis only
SETTINGS[12] = 12      # tick size
SETTINGS[13] = 5       # decimals + 2
SETTINGS[14] = 0x1F    # grid word
SETTINGS[16] = 3       # axis-scale word
SETTINGS[17], SETTINGS[18] = 2, 1
SETTINGS[19], SETTINGS[20] = 1, 1
SETTINGS[24] = 902     # fill mode
SETTINGS[25] = 1
SETTINGS[26] = 3       # six animation records
SETTINGS[28] = 2       # print line thickness

FLAGS = [0] * 30
FLAGS[0] = 1           # show units
FLAGS[3] = 1           # axis points
FLAGS[4] = 1           # axes shown
FLAGS[6] = 1           # arrows (tick marks off)
FLAGS[7] = 1           # no graph block
FLAGS[8] = 1           # dashed lines in colour
FLAGS[18] = FLAGS[19] = FLAGS[20] = 1  # sliders of & % ? closed
FLAGS[22] = 1          # no right-button deletion
FLAGS[24] = 1          # no notes
FLAGS[27] = 1          # no background bitmap
FLAGS[28] = FLAGS[29] = 1

REALS = [0] * 20
REALS[0], REALS[1], REALS[2] = Fraction(3, 2), Fraction(-2), Fraction(4)
REALS[3] = Fraction(1, 8)
REALS[4], REALS[5] = Fraction(1), Fraction(1, 2)
REALS[6] = Fraction(5, 4)  # zoom factor
REALS[7], REALS[8] = Fraction(1, 4), Fraction(9)
REALS[9], REALS[10] = Fraction(200), Fraction(20)

DEFAULT_SYMBOLS = [253, 227, 232, 251, 248, 246, 244, 112] + [0] * 22
SYMBOLS = [178, 227, 232, 251, 167, 246, 244, 112] + [0] * 22
DIALOG = (120, 80)
MARK_SIZES = (12, 31, 9, 10)
ANIM = [(0, Fraction(1, 2), 1), (-1, 0, 1), (0, Fraction(3, 4), 2), (0, Fraction(1, 2), 1),
        (0, Fraction(1, 2), 1), (-5, 1, 5)]
HEADING = "Figura de teste"


def head(settings=SETTINGS, flags=FLAGS, reals=REALS, anim=ANIM, real_bytes=None, symbols=SYMBOLS,
         marks=MARK_SIZES):
    data = shorts(*settings) + bytes(flags)
    data += real_bytes if real_bytes is not None else b"".join(ext80(r) for r in reals)
    if not flags[21]:
        data += shorts(*symbols)
    data += struct.pack("<ii", *DIALOG) + shorts(*marks) + bytes(8)
    data += b"".join(ext80(a) + ext80(b) + ext80(c) for a, b, c in anim)
    return data


def point_list(points):
    return shorts(*(list(points) + [-1] * (21 - len(points))))


def body(settings=SETTINGS, flags=FLAGS, heading=fixed(HEADING, 60), points=(), history=(),
         conics=b"", conic_count=0, bitmap="", traced=(), given=(), result=(), mark_records=(), conics5=(), **kw):
    data = head(settings, flags, **kw)
    data += point_list(traced) + point_list(given)
    if not flags[17]:
        data += point_list(result)
    data += heading + fixed(bitmap, 256)
    # Blocks 14-16: coordinates, display records, definitions; no protection block.
    data += b"".join(vec2(*p[0]) for p in points)
    data += b"".join(p[1] for p in points)
    data += b"".join(p[2] for p in points)
    data += shorts(len(history)) + b"".join(history)
    data += shorts(0)  # text labels
    data += shorts(0)  # traces
    data += shorts(0)  # fill regions
    data += shorts(len(mark_records)) + b"".join(mark_records)
    data += shorts(conic_count) + conics
    data += shorts(0)  # measurement texts
    data += shorts(0)  # user functions
    data += shorts(0)  # pictures
    if not flags[25]:
        data += shorts(len(conics5)) + b"".join(conics5)
    return data


def vec2(x, y):
    return ext80(x) + ext80(y)


def attr(code, mark=1):
    """A point's display record: label code, label shown, mark, box and offset (zeros)."""
    return struct.pack("<hBh6h", code, 1, mark, 0, 0, 0, 0, 0, 0)


def pdef(group):
    """A point's definition: group, no parents, parameter 0."""
    return struct.pack("<5h", group, -1, -1, -1, -1) + ext80(0)


def step(number, kind, refs=(), text="", last=(-1, -1, -1), variant=0):
    """A committed step: number, type, 40 references, six reals, last indices, variant, texts, link."""
    r = list(refs) + [-1] * (40 - len(refs))
    raw = text.encode("cp1252")
    assert len(raw) <= 120
    texts = b"".join(fixed(raw[i:i + 40].decode("cp1252"), 41) for i in (0, 40, 80))
    data = struct.pack("<hh40h", number, kind, *r) + ext80(0) * 6 + struct.pack("<hhhB", *last, variant)
    data += texts + bytes(4)
    assert len(data) == 278
    return data


def free_points(coords):
    """Free points (group 0) with label codes 0, 1, 2 ... and their steps."""
    points = [((x, y), attr(i), pdef(0)) for i, (x, y) in enumerate(coords)]
    steps = [step(i, 121, [i]) for i in range(len(coords))]
    return points, steps


def conic(points, colour, kind, expression="1.0", value=1, legacy=False):
    data = shorts(*points, colour, kind)
    if not legacy:
        data += fixed(expression, 41) + ext80(value)
    return data + bytes(4)


def mark(refs, code, count=1):
    """A mark: three places, code (size index * 10 + kind), count, link slot."""
    return shorts(*refs, code, count) + bytes(4)


def conic5(points, colour=3):
    """A five-point conic not yet computed: points, colour, kind 7, zero shape,
    coefficients, rotation and reserve, two spare bytes and the link slot."""
    return shorts(*points, colour, 7) + ext80(0) * (8 + 6 + 1 + 10) + bytes(2 + 4)


def with_setting(i, v):
    s = list(SETTINGS)
    s[i] = v
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "plane", "data", "document"))
    os.makedirs(folder, exist_ok=True)
    assert ext80(1) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])
    assert ext80(Fraction(-3, 2)) == bytes([0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF])

    files = {}
    good = body()
    files["empty.body"] = good
    assert len(good) == 60 + 30 + 200 + 60 + 8 + 8 + 8 + 180 + 3 * 42 + 60 + 256 + 10 * 2
    # Read with the documented repairs: zoom 0, slider numbers (2, 10), fill mode 0,
    # tick-label frequencies 3 and 4, a number width that does not follow the decimals.
    reals = list(REALS)
    reals[6], reals[9], reals[10] = 0, 2, 10
    s = list(SETTINGS)
    s[24], s[19], s[20], s[13] = 0, 3, 4, 40
    files["repaired.body"] = body(s, reals=reals)
    # Absent symbol and result blocks (flags 21 and 17).
    f = list(FLAGS)
    f[21] = f[17] = 1
    files["absent.body"] = body(flags=f)
    # Written back: every block present, the characters the window had (its defaults).
    files["absent_written.body"] = body(symbols=DEFAULT_SYMBOLS)
    f = list(FLAGS)
    f[25] = 1
    files["no_conic5.body"] = body(flags=f)
    files["no_conic5_written.body"] = body()

    # Free points A(-6, 0), B(6, 0), C(0, -5), D(0, 5), E(6, 5); segments AB and CD;
    # the circle about A through C.
    n = with_setting(6, 4)
    points, steps = free_points([(-6, 0), (6, 0), (0, -5), (0, 5), (6, 5)])
    seg_style = [0, 0, -1]  # colour 1, width 1, solid, each stored minus 1
    figure_steps = steps + [step(5, 111, [0, 1] + seg_style), step(6, 111, [2, 3] + seg_style),
                            step(7, 91, [0, 2, -1, 0, 0, -1])]
    files["figure.body"] = body(n, points=points, history=figure_steps)

    # Intersections: AB with CD at F(0, 0) (103); the circle about F through D and
    # line AB at (5, 0) then (-5, 0) (104, the farther along A->B first); that circle
    # and the circle about B through E at (3, 4) then (3, -4) (105, the
    # counter-clockwise side of the centres' line first). Computed points take the
    # next labels and group -1.
    computed = [(0, 0), (5, 0), (-5, 0), (3, 4), (3, -4)]
    all_points = points + [(xy, attr(5 + i), pdef(-1)) for i, xy in enumerate(computed)]
    crossing_steps = steps + [
        step(5, 111, [0, 1] + seg_style),
        step(6, 111, [2, 3] + seg_style),
        step(7, 103, [0, 1, 2, 3, 0, 1]),
        step(8, 91, [5, 3, -1, 0, 0, -1]),
        step(9, 91, [1, 4, -1, 0, 0, -1]),
        step(10, 104, [0, 1, 5, 3, 0, 0, -1]),
        step(11, 105, [5, 3, 1, 4, 0, 1]),
    ]
    files["intersections.body"] = body(with_setting(6, 9), points=all_points, history=crossing_steps)

    # Tangent circles (133) about the vertices of A(0, 0), B(4, 0), C(0, 3): the step
    # makes the incircle's touch points (1, 0), (8/5, 9/5), (0, 1) and three circles,
    # which it keeps in references 7..9 as its own results (radii 1, 3 and 2: the
    # semiperimeter 6 less the opposite side). The program wrote such steps before it
    # read them back as names of circles that had to exist.
    tri_points, tri_steps = free_points([(0, 0), (4, 0), (0, 3)])
    touch = [(1, 0), (Fraction(8, 5), Fraction(9, 5)), (0, 1)]
    tangent_points = tri_points + [(xy, attr(3 + i), pdef(0)) for i, xy in enumerate(touch)]
    tangent_steps = tri_steps + [step(3, 133, [0, 1, 2, -1, 0, 0, -1, 0, 1, 2], last=(5, -1, 2))]
    files["tangent_circles.body"] = body(with_setting(6, 5), points=tangent_points, history=tangent_steps)

    # Bases for the damaged-document tests, which change bytes of them: the
    # intersections with a five-point conic through the free points, and a hyperbolic
    # figure inside the disk (free points A(-1/2, 0), B(1/2, 0), C(0, -1/2), D(0, 1/2),
    # E(1/4, 1/4); segments AB and CD meeting at F, the circle about A through C, the
    # circle about F through E and its meeting with AB). Computed points are stored at
    # the origin: the replay places them.
    files["damage_base.body"] = body(with_setting(6, 9), points=all_points, history=crossing_steps,
                                     conics5=[conic5((0, 1, 2, 3, 4))])
    hyp_free, hyp_steps = free_points([(Fraction(-1, 2), 0), (Fraction(1, 2), 0), (0, Fraction(-1, 2)),
                                       (0, Fraction(1, 2)), (Fraction(1, 4), Fraction(1, 4))])
    hyp_points = hyp_free + [((0, 0), attr(5 + i), pdef(-1)) for i in range(3)]
    files["hyperbolic.body"] = body(with_setting(6, 7), points=hyp_points, history=hyp_steps + [
        step(5, 111, [0, 1] + seg_style),
        step(6, 111, [2, 3] + seg_style),
        step(7, 103, [0, 1, 2, 3, 0, 1]),
        step(8, 91, [0, 2, -1, 0, 0, -1]),
        step(9, 91, [5, 4, -1, 0, 0, -1]),
        step(10, 104, [0, 1, 5, 4, 0, 0, -1]),
    ])

    # Legacy conics (flag 26): 14-byte records, read as "1.0" and 1.0; written back
    # in the current form.
    f = list(FLAGS)
    f[26] = 1
    legacy = conic((0, 1, 2), 4, 2, legacy=True) + conic((2, 3, 4), 5, 1, legacy=True)
    current = conic((0, 1, 2), 4, 2) + conic((2, 3, 4), 5, 1)
    files["legacy_conics.body"] = body(n, f, points=points, history=steps, conics=legacy, conic_count=2)
    files["legacy_conics_written.body"] = body(n, points=points, history=steps, conics=current, conic_count=2)

    # Sliders of # and %, and the toolbar, open.
    f = list(FLAGS)
    f[10], f[13], f[19] = 1, 1, 0
    files["dialogs.body"] = body(flags=f)

    # A background picture to load again (the name is put in by the test).
    f = list(FLAGS)
    f[27] = 0
    files["picture.body"] = body(flags=f)

    # Settings kept as stored, out of their domains (each is brought into range).
    s = list(SETTINGS)
    s[0], s[1], s[2], s[4], s[5] = 99, 7, 0, 5, 99
    s[8], s[11], s[12], s[14], s[16] = 0, 9, -3, 0x7FFF, 99
    s[17], s[18], s[28], s[9] = 50, -1, -1, -4
    f = list(FLAGS)
    f[0] = 7
    reals = list(REALS)
    reals[3], reals[4], reals[5] = 0, -1, Fraction(10) ** 400
    reals[9], reals[10] = Fraction(10) ** 300, 50
    files["clamped.body"] = body(s, f, reals=reals, symbols=[5] + SYMBOLS[1:4] + [31] + SYMBOLS[5:],
                                 marks=(0, 5000, 9, 10))

    # Lists naming points past the last one, as a figure of five free points left them
    # when its last two steps were undone before the lists followed the point table:
    # the trace of E, D among the given points, marks and conics through D or E, the
    # bounce path from D. Opened, the entries naming D or E are gone (the bounce path
    # with them: its points become 0 and 0); the rest is written back as it was.
    three, three_steps = free_points([(-6, 0), (6, 0), (0, -5)])
    kept_marks = [mark((0, 1, 2), 13)]
    kept_conics = conic((0, 1, 2), 4, 2)
    stale = with_setting(6, 2)
    stale[21] = 3
    files["stale_lists.body"] = body(
        stale, points=three, history=three_steps, traced=(4,), given=(0, 3), result=(1,),
        mark_records=[mark((0, 4, -1), 1), kept_marks[0], mark((3, 1, 2), 3)],
        conics=conic((0, 1, 3), 5, 1) + kept_conics, conic_count=2,
        conics5=[conic5((0, 1, 2, 3, 4))])
    files["stale_lists_written.body"] = body(
        with_setting(6, 2), points=three, history=three_steps, given=(0,), result=(1,), mark_records=kept_marks,
        conics=kept_conics, conic_count=1)

    # --- refused with 11 ---
    files["last_point_7878.body"] = body(with_setting(6, 7878))
    files["last_point_-2.body"] = body(with_setting(6, -2))
    files["animation_8.body"] = body(with_setting(26, 5), anim=ANIM + [(0, 0, 1), (0, 0, 1)])
    files["animation_2.body"] = body(with_setting(26, -1), anim=ANIM[:2])
    files["protection_negative.body"] = body(with_setting(27, -1))
    files["bounce_beyond.body"] = body(with_setting(21, 3))
    files["bounce_second_beyond.body"] = body(with_setting(22, 1))
    files["bounce_count_negative.body"] = body(with_setting(23, -1))
    reals = list(REALS)
    reals[2] = 0
    files["half_width_zero.body"] = body(reals=reals)
    files["real_nan.body"] = body(real_bytes=b"".join(ext80(r) for r in REALS[:3]) + NAN
                                  + b"".join(ext80(r) for r in REALS[4:]))
    files["heading_unterminated.body"] = body(heading=b"T" * 60)
    files["trailing_byte.body"] = good + b"\x00"
    files["short.body"] = good[:-1]
    # A traced point beyond N = -1.
    at = len(head())
    files["traced_beyond.body"] = good[:at] + shorts(0) + good[at + 2:]
    # A count beyond the data: three marks announced, none there.
    marks = len(good) - 12
    files["marks_beyond.body"] = good[:marks] + shorts(3) + good[marks + 2:]
    files["conics5_negative.body"] = good[:-2] + shorts(-1)
    # The background file name without its zero.
    name_at = at + 3 * 42 + 60
    files["bitmap_unterminated.body"] = good[:name_at] + b"b" * 256 + good[name_at + 256:]
    # An unnormal real (exponent set, integer bit clear) and an infinite one.
    unnormal = struct.pack("<QH", 0x4000000000000000, 0x3FFF)
    infinite = struct.pack("<QH", 0x8000000000000000, 0x7FFF)
    files["real_unnormal.body"] = body(real_bytes=b"".join(ext80(r) for r in REALS[:5]) + unnormal
                                       + b"".join(ext80(r) for r in REALS[6:]))
    files["real_infinite.body"] = body(real_bytes=b"".join(ext80(r) for r in REALS[:1]) + infinite
                                       + b"".join(ext80(r) for r in REALS[2:]))
    reals = list(REALS)
    reals[2] = -4
    files["half_width_negative.body"] = body(reals=reals)
    # Point definitions naming objects beyond the tables (one free point A).
    one = with_setting(6, 0)
    a_point, a_step = free_points([(1, 2)])

    def with_definition(*refs):
        return body(one, points=[(a_point[0][0], a_point[0][1], struct.pack("<5h", *refs) + ext80(0))],
                    history=a_step)
    # A point list whose 21 entries all name point 0, without the -1 that ends it.
    one_good = with_definition(0, -1, -1, -1, -1)
    files["list_unterminated.body"] = one_good[:at + 42] + shorts(*([0] * 21)) + one_good[at + 84:]
    files["def_parent_beyond.body"] = with_definition(0, 9001, -1, -1, -1)
    files["def_hypercycle_beyond.body"] = with_definition(0, 10000 + 26, -1, -1, -1)
    files["def_circle_beyond.body"] = with_definition(0, -1, 1001, -1, -1)
    files["def_circle_negative.body"] = with_definition(0, -1, -2, -1, -1)
    files["def_spare_beyond.body"] = with_definition(0, -1, -1, -1, 1)
    files["def_polygon_beyond.body"] = with_definition(0, -1, -1, 101, -1)
    # Accepted: a definition within the tables.
    files["def_within.body"] = with_definition(0, 9000, 1000, 100, 0)

    # --- history steps no plane document can hold (refused with 11) ---
    # Two free points A and B, then the step. Capacities: 7878 points and label
    # codes, 9001 lines, 1001 circles, 26 hypercycles and horocycles.
    two = with_setting(6, 1)
    ab_points, ab_steps = free_points([(1, 2), (3, 4)])
    style = [0, 0, -1]

    def with_step(*args, **kw):
        return body(two, points=ab_points, history=ab_steps + [step(2, *args, **kw)])
    hostile_steps = {
        "type_9999": with_step(9999, [0, 1]),
        "type_negative": with_step(-3, [0, 1]),
        "type_without_executor": with_step(23, [0, 1]),
        "type_of_solids": with_step(301, [0, 1]),
        "segment_point_30000": with_step(111, [0, 30000] + style),
        "segment_point_7878": with_step(111, [7878, 1] + style),
        "segment_point_-2": with_step(111, [0, -2] + style),
        "point_on_line_9001": with_step(101, [0, 1, 9001], "0.5"),
        "point_on_circle_1001": with_step(102, [0, 1, 1001], "30"),
        "point_on_hypercycle_26": with_step(207, [26], "0.5"),
        "point_on_horocycle_26": with_step(209, [26], "0.5"),
        "free_point_label_7878": with_step(121, [7878]),
        "rename_label_7878": with_step(120, [0, 0, 7878]),
        "intersection_circle_1001": with_step(105, [0, 1, 1, 0, 0, 1001]),
        "last_point_7878": with_step(111, [0, 1] + style, last=(7878, 0, -1)),
        "last_point_-2": with_step(111, [0, 1] + style, last=(-2, 0, -1)),
        "last_line_9001": with_step(111, [0, 1] + style, last=(1, 9001, -1)),
        "last_circle_1001": with_step(91, [0, 1, -1, 0, 0, -1], last=(1, -1, 1001)),
        "deleted_point_7878": with_step(141, [0, 7878]),
        "deleted_line_9001": with_step(142, [0, 1, 9001]),
        "deleted_circle_1001": with_step(143, [0, 1, 1001]),
        "pen_count_37": with_step(160, [37, 1, 0, 1]),
        "pen_count_negative": with_step(160, [-1, 1, 0, 1]),
        "pen_line_9001": with_step(160, [1, 1, 0, 1, 9001], variant=1),
        "grid_51_columns": with_step(66, [51, 3]),
        "random_polygon_361_sides": with_step(62, [361]),
        "chain_51_circles": with_step(169, [51, 0, 153, 52], "1"),
        "vector_sum_20_pairs": with_step(208, [20]),
        "vector_sum_point_7878": with_step(208, [1, 0, 1, 7878]),
        "polygon_vertex_7878": with_step(204, [0, 1, 7878]),
        "regular_polygon_negative": with_step(55, [-5, 1], "1"),
        "circle_array_columns_7879": with_step(167, [7879, 1, 2, 1], "1"),
    }
    # Objects that exist nowhere before the step, well inside the tables: the point,
    # line or circle one past the last the whole figure makes, and a point that only
    # a later step makes.
    abc_points, abc_steps = free_points([(1, 2), (3, 4), (5, 6)])
    hostile_steps.update({
        "segment_point_2": with_step(111, [0, 2] + style),
        "point_on_line_0": with_step(101, [0, 1, 0], "0.5"),
        "point_on_circle_0": with_step(102, [0, 1, 0], "30"),
        "intersection_line_0": with_step(103, [0, 1, 0, 1, 0, 0]),
        "deleted_circle_0": with_step(143, [0, 1, 0]),
        "pen_line_0": with_step(160, [1, 1, 0, 1, 0], variant=1),
        "segment_point_made_later": body(with_setting(6, 2), points=abc_points, history=abc_steps[:2] + [
            step(2, 111, [0, 2] + style), step(3, 121, [2])]),
    })
    for name, data in hostile_steps.items():
        files["step_" + name + ".body"] = data
    # Accepted: a step whose text is no number fails on replay with its own code.
    files["step_text_no_number.body"] = body(two, points=ab_points, history=ab_steps + [
        step(2, 111, [0, 1] + style), step(3, 101, [0, 1, 0], "1/0")])

    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
