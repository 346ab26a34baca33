#!/usr/bin/env python3
"""Writes the golden byte images of the trace block of construction documents.

An independent writer: the block is packed here with Python's struct module from its
documented layout (little-endian, packed), never with the program's own writer:

    int16 count, then count records of 37 bytes:
        int16  not used (written as 0)
        int16  kind: 1 path of the traced point, 2 whole figure, 3 with labels
        uint8  control is an animation variable (1) or a point (0)
        int16  control: variable 0..5 or point index
        int16  traced point
        int16  number of steps
        int16  pen: palette colour in the low byte, width in the high byte
        4 bytes link (meaningless in a file)
        10 bytes start value, 10 bytes end value (x87 extended reals)

Besides the valid blocks it writes damaged ones that the reader must refuse with 11.
The values are mirrored in tests/engine/TracesTest.cpp.

Usage: tools/golden_traces.py [output-folder]   (default tests/engine/data/traces)
"""

import os
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from golden_engine import NAN80, real80  # noqa: E402

import toolargs

INF80 = struct.pack("<QH", 0x8000000000000000, 0x7FFF)


def trace(kind, variable, control, traced, steps, colour, width, start, end, link=b"\0\0\0\0",
          start_bytes=None, end_bytes=None):
    out = struct.pack("<hhBhhhH", 0, kind, 1 if variable else 0, control, traced, steps,
                      colour | (width << 8))
    out += link
    out += start_bytes if start_bytes is not None else real80(start)
    out += end_bytes if end_bytes is not None else real80(end)
    assert len(out) == 37
    return out


def block(*records, count=None):
    n = len(records) if count is None else count
    return struct.pack("<h", n) + b"".join(records)


# A path of point 5 while # runs, the whole figure while point 7 moves, and the
# figure with labels while ? stays put in 0 steps, with a width byte of 200.
PATH = dict(kind=1, variable=True, control=0, traced=5, steps=100, colour=4, width=2,
            start=Fraction(-3, 2), end=Fraction(9, 4))
FIGURE = dict(kind=2, variable=False, control=7, traced=0, steps=36, colour=12, width=0,
              start=0, end=1)
LABELS = dict(kind=3, variable=True, control=5, traced=-1, steps=0, colour=24, width=200,
              start=Fraction(1, 8), end=Fraction(1, 8))


def damaged(field, value):
    values = dict(PATH)
    values[field] = value
    return block(trace(**values))


def files():
    yield "traces.bin", block(trace(**PATH), trace(**FIGURE), trace(**LABELS))
    # Links from memory are ignored: read as the block above.
    yield "traces_links.bin", block(trace(**PATH, link=b"\x10\x32\x54\x76"),
                                    trace(**FIGURE, link=b"\xff\xff\xff\xff"),
                                    trace(**LABELS, link=b"\x01\x00\x00\x00"))
    yield "traces_empty.bin", block()
    # Refused with 11.
    yield "bad_count_past_data.bin", block(trace(**PATH), count=2)
    yield "bad_count_huge.bin", block(trace(**PATH), count=32767)
    yield "bad_truncated_record.bin", block(trace(**PATH))[:-1]
    yield "bad_no_count.bin", b"\x01"
    yield "bad_kind_0.bin", damaged("kind", 0)
    yield "bad_kind_4.bin", damaged("kind", 4)
    yield "bad_variable_6.bin", damaged("control", 6)
    yield "bad_variable_negative.bin", damaged("control", -1)
    yield "bad_traced_negative.bin", damaged("traced", -1)
    yield "bad_traced_beyond.bin", damaged("traced", 7878)
    yield "bad_steps_negative.bin", damaged("steps", -1)
    yield "bad_colour_25.bin", damaged("colour", 25)
    yield "bad_start_nan.bin", block(trace(**PATH, start_bytes=NAN80))
    yield "bad_end_infinite.bin", block(trace(**PATH, end_bytes=INF80))
    point = dict(FIGURE)
    point["control"] = 7878
    yield "bad_point_beyond.bin", block(trace(**point))
    point["control"] = -1
    yield "bad_point_negative.bin", block(trace(**point))


def main():
    folder = toolargs.output_path(__doc__, os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "data", "traces"))
    os.makedirs(folder, exist_ok=True)
    for name, data in files():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
