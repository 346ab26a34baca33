#!/usr/bin/env python3
"""Writes the golden byte images of the construction engine's document blocks.

An independent writer: the history block, the user-function block and the graph
settings block (with its measurement texts) are packed here with Python's struct
module from their documented layouts (little-endian, packed), never with the
program's own writer. Extended reals are packed by this script's own routine from
exact rational values: sign, 15-bit biased exponent, 64-bit mantissa with an explicit
integer bit, rounded to nearest with ties to even.

Besides the valid blocks it writes damaged ones that the reader must refuse with 11
or open with defaults. The values are mirrored in tests/engine/EngineBlocksTest.cpp.

Usage: tools/golden_engine.py [output-folder]   (default tests/engine/data/blocks)
"""

import os
import struct
from fractions import Fraction

import toolargs


def real80(value):
    """An exact value as the 10 bytes of an x87 extended real."""
    x = Fraction(value)
    if x == 0:
        return bytes(10)
    sign = 0x8000 if x < 0 else 0
    a = abs(x)
    # The exponent e with 2^e <= a < 2^(e+1).
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    scaled = a * Fraction(2) ** (63 - e)
    mantissa = scaled.numerator // scaled.denominator
    rest = scaled - mantissa
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and mantissa % 2 == 1):
        mantissa += 1
    if mantissa == 1 << 64:
        mantissa >>= 1
        e += 1
    biased = e + 16383
    assert 0 < biased < 0x7FFF
    return struct.pack("<QH", mantissa, sign | biased)


NAN80 = struct.pack("<QH", 0xC000000000000000, 0x7FFF)


def i16(*values):
    return struct.pack("<%dh" % len(values), *values)


def i32(*values):
    return struct.pack("<%di" % len(values), *values)


def field(text, width):
    raw = text.encode("cp1252") if isinstance(text, str) else text
    assert len(raw) < width
    return raw + bytes(width - len(raw))


LINK = bytes(4)


# --- history ------------------------------------------------------------------------

def step(number, type_, refs, reals, last, variant, area):
    refs = refs + [-1] * (40 - len(refs))
    reals = reals + [0] * (6 - len(reals))
    data = (i16(number, type_) + i16(*refs) + b"".join(real80(r) for r in reals) + i16(*last)
            + bytes([variant]) + area + LINK)
    assert len(data) == 278
    return data


def area_one(text):
    """One text of up to 120 characters split 40/40/40 over the three fields."""
    raw = text.encode("cp1252")
    return field(raw[:40], 41) + field(raw[40:80], 41) + field(raw[80:120], 41)


def area_three(a, b, c):
    return field(a, 41) + field(b, 41) + field(c, 41)


FORMULA = "[SIN](#)*AB+" + "".join("0123456789"[i % 10] for i in range(50))

STEPS = [
    # A segment AB with its pen.
    (111, [0, 1, 0, 4, 1, 0], [], [-1, 0, -1], 0, area_one("")),
    # A point on the segment at a typed fraction: reals and a 62-character formula.
    (101, [2, 0, 1], [Fraction(1, 3), Fraction(-5, 2), Fraction(7, 1024)], [2, 0, -1], 1,
     area_one(FORMULA)),
    # A circle through a centre and a radius with three short texts.
    (92, [2, 3, -1, 5], [Fraction(3, 2), 0, 0, 0, 0, 10**20], [3, 0, 0], 0, area_three("ABC", "r", "1/2")),
]


def history(numbers, count=None, steps=STEPS):
    records = [step(n, *s) for n, s in zip(numbers, steps)]
    return i16(len(records) if count is None else count) + b"".join(records)


# --- user functions -----------------------------------------------------------------

def user_func(name, body):
    data = field(body, 61) + field(name, 10) + LINK
    assert len(data) == 75
    return data


FUNCTIONS = [("F", "X*X+1"), ("DIST_2", "[SQRT](X)+[F](X)-3.5"), ("MAX9", "[ABS](X)" + chr(227))]


def user_functions(functions):
    return i16(len(functions)) + b"".join(user_func(n, b) for n, b in functions)


# --- graph settings -----------------------------------------------------------------

def log_font(height, weight, charset, face, pitch_family, escapement=0, italic=0):
    raw = face if isinstance(face, bytes) else face.encode("cp1252")
    data = struct.pack("<5i8B", height, 0, escapement, escapement, weight, italic, 0, 0, charset, 3, 2, 1,
                       pitch_family)
    data += raw + bytes(32 - len(raw))
    assert len(data) == 60
    return data


def text_label(number, text, colour, box, font, point_size, attachment, shown, form):
    data = (i16(number) + bytes([0]) + field(text, 61) + struct.pack("<I", colour)
            + b"".join(real80(v) for v in box) + font + i16(point_size) + LINK + i16(attachment)
            + bytes([shown]) + i16(form))
    assert len(data) == 179
    return data


MEASUREMENTS = [
    text_label(0, "AB", 0x000000FF, [Fraction(-9, 2), Fraction(-3, 1), Fraction(4), Fraction(19, 4)],
               log_font(-16, 400, 0, "Courier New", 49), 12, -2, 1, 0),
    text_label(1, "[ANG](ABC)", 0x00808000, [Fraction(1, 8), Fraction(5, 2), Fraction(-1, 3), 1],
               log_font(-13, 700, 0, "Arial", 34, escapement=900, italic=1), 10, 3, 1, 2),
]


def trace(kind, variable, control, traced, steps, colour, width, start, end):
    data = (i16(0, kind) + bytes([variable]) + i16(control, traced, steps, colour + 256 * width) + LINK
            + real80(start) + real80(end))
    assert len(data) == 37
    return data


GRAPH = dict(grid=15 | 64, ticks=3, grid_colour=7, marker=4, tick_x=Fraction(1, 2), tick_y=Fraction(5, 4),
             placement=(512, 190, 384, 384, 0), reset=1, corner=0, pair=(1, 0),
             corners=(Fraction(-9, 2), Fraction(11, 2), Fraction(-1, 4), Fraction(31, 4)),
             centre=(Fraction(1, 2), Fraction(15, 4)), halves=(5, 4), aspect=Fraction(5, 4),
             font=log_font(-12, 400, 0, "Times New Roman", 18), point_size=9, background=1,
             zoom=Fraction(101, 100), layout=(-1, Fraction(3, 4), Fraction(5, 4), Fraction(50, 127)),
             frame=1, colour_printer=0, trace_stored=1,
             trace=trace(1, 1, 2, 5, 200, 4, 2, Fraction(-1, 2), 3), labels_stored=1, labels=MEASUREMENTS)


def graph(g, reals=None):
    """The graph block; `reals` replaces stored reals by raw 10-byte images."""
    reals = reals or {}

    def r(name, value):
        return reals.get(name, real80(value))

    data = i16(g["grid"], g["ticks"], g["grid_colour"], g["marker"]) + bytes(12)
    assert len(data) == 20
    data += r("tick_x", g["tick_x"] - 1) + r("tick_y", g["tick_y"] - 1) + bytes(80)
    assert len(data) == 120
    x, y, w, h, maxi = g["placement"]
    data += i32(x, y, w, h) + bytes([maxi, g["reset"], g["corner"]]) + i16(*g["pair"])
    assert len(data) == 143
    data += b"".join(r("corner%d" % i, v) for i, v in enumerate(g["corners"]))
    data += r("cx", g["centre"][0]) + r("cy", g["centre"][1])
    assert len(data) == 203
    data += r("half_w", g["halves"][0]) + r("half_h", g["halves"][1]) + r("aspect", g["aspect"])
    assert len(data) == 233
    data += g["font"] + i32(g["point_size"]) + i16(g["background"])
    assert len(data) == 299
    data += r("zoom", g["zoom"])
    data += b"".join(real80(v) for v in g["layout"]) + bytes([g["frame"], g["colour_printer"]])
    assert len(data) == 351
    data += bytes([g["trace_stored"]]) + g["trace"] + bytes([g["labels_stored"]])
    assert len(data) == 390
    data += i16(len(g["labels"])) + b"".join(g["labels"])
    return data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "engine", "data", "blocks"))
    os.makedirs(folder, exist_ok=True)
    # The packer on values whose bytes are known by hand.
    assert real80(1) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])
    assert real80(-2) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0])
    assert real80(Fraction(1, 3)) == bytes([0xAB] + [0xAA] * 7 + [0xFD, 0x3F])
    assert real80(Fraction(1, 10)) == bytes([0xCD] + [0xCC] * 6 + [0xCC, 0xFB, 0x3F])

    files = {}
    # --- valid blocks: read, and written back byte for byte ---
    files["history.bin"] = history([0, 1, 2])
    files["history_empty.bin"] = history([])
    files["user_functions.bin"] = user_functions(FUNCTIONS)
    files["graph.bin"] = graph(GRAPH)
    files["graph_default.bin"] = graph(dict(
        GRAPH, grid=15, ticks=0, grid_colour=0, marker=0, tick_x=1, tick_y=1, reset=1, corner=1, pair=(0, 1),
        corners=(-5, 5, -5, 5), centre=(0, 0), halves=(5, 5), aspect=1, trace_stored=0,
        trace=trace(1, 1, 0, 0, 0, 0, 0, 0, 0), labels_stored=0, labels=[]))

    # The three blocks as a document body holds them (also the fuzz target's seed).
    files["body.bin"] = files["history.bin"] + files["user_functions.bin"] + files["graph.bin"]

    # --- read with repairs ---
    # Stored step numbers that are not the list positions.
    files["history_numbers.bin"] = history([5, 9, -1])
    # Functions with an empty name, a name with '-', a body with a masking byte, a
    # body with '=' and a body with an accented letter, between two good ones.
    files["user_functions_bad.bin"] = user_functions(
        [("F", "X+1"), ("", "X"), ("A-B", "X"), ("G", "X\x01"), ("H", "X=1"), ("K", "X\xe9"), ("OK_1", "[F](X)*2")])
    # Values that would hang or divide by zero, indices outside their lists.
    files["graph_hostile.bin"] = graph(dict(
        GRAPH, grid_colour=25, marker=6, tick_x=0, tick_y=-3, corner=2, pair=(2, 0),
        corners=(1, 1, 0, 2), halves=(0, 4), aspect=-1, background=-1, zoom=1,
        layout=(3, 1, 1, Fraction(1, 2)), placement=(0, 0, 0, 300, 0),
        trace=trace(1, 0, 9000, 0, 100, 4, 1, 0, 1)))
    files["graph_nan.bin"] = graph(GRAPH, {"tick_x": NAN80, "cx": NAN80, "zoom": NAN80, "half_h": NAN80})

    # --- refused with 11 ---
    valid_history = files["history.bin"]
    files["history_short.bin"] = valid_history[:-1]
    files["history_count_beyond.bin"] = i16(4) + valid_history[2:]
    files["history_nan.bin"] = valid_history[:2 + 84] + NAN80 + valid_history[2 + 94:]
    # A step whose text area runs to its end without a zero.
    files["history_unterminated.bin"] = (valid_history[:2 + 151] + b"A" * 123 + valid_history[2 + 274:])
    files["user_functions_short.bin"] = files["user_functions.bin"][:2 + 75 + 40]
    files["user_functions_unterminated.bin"] = i16(1) + b"B" * 61 + field("F", 10) + LINK
    valid_graph = files["graph.bin"]
    files["graph_short.bin"] = valid_graph[:300]
    files["graph_labels_beyond.bin"] = valid_graph[:390] + i16(3) + valid_graph[392:]
    # A measurement text whose 61 bytes hold no zero.
    files["graph_label_unterminated.bin"] = valid_graph[:392 + 3] + b"M" * 61 + valid_graph[392 + 64:]
    files["graph_face_unterminated.bin"] = valid_graph[:233 + 28] + b"T" * 32 + valid_graph[293:]

    assert len(files["history.bin"]) == 2 + 3 * 278
    assert len(files["history_unterminated.bin"]) == len(valid_history)
    assert len(files["graph.bin"]) == 390 + 2 + 2 * 179
    assert len(files["graph_label_unterminated.bin"]) == len(valid_graph)
    assert len(files["graph_face_unterminated.bin"]) == len(valid_graph)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
