#!/usr/bin/env python3
"""Writes the golden byte images of the fill-region block of construction documents.

An independent writer: the block is packed here with Python's struct module from its
documented layout (little-endian, packed), never with the program's own writer:

    int16 count, then count records of 214 bytes:
        int16 sequence number
        int16[101] point indices, ended by -1
        int16 circle index (-1 for a polygon)
        int16 palette colour (0..24)
        int16 hatch (0..6)
        4 bytes link (meaningless in a file)

Besides the valid blocks it writes damaged ones that the reader must refuse with 11.
The values are mirrored in tests/engine/FillRegionsTest.cpp.

Usage: tools/golden_fill.py [output-folder]   (default tests/engine/data/fill)
"""

import os
import struct

import toolargs

SLOTS = 101


def region(number, points, circle=-1, colour=0, hatch=0, link=b"\0\0\0\0", terminate=True):
    slots = list(points)
    if terminate:
        slots.append(-1)
    slots += [-1] * (SLOTS - len(slots))
    assert len(slots) == SLOTS
    out = struct.pack("<h", number)
    out += struct.pack("<%dh" % SLOTS, *slots)
    out += struct.pack("<hhh", circle, colour, hatch)
    out += link
    assert len(out) == 214
    return out


def block(*records, count=None):
    n = len(records) if count is None else count
    return struct.pack("<h", n) + b"".join(records)


# The valid block: a triangle, a circle's disc and a polygon of 100 points, the most a
# region holds (its -1 in the last slot).
TRIANGLE = region(0, [0, 1, 2], colour=4, hatch=0)
DISC = region(1, [], circle=3, colour=12, hatch=6)
HUNDRED = region(2, list(range(7777, 7877)), colour=24, hatch=3)


def files():
    yield "fill.bin", block(TRIANGLE, DISC, HUNDRED)
    # The same regions with links that a file may hold from memory: read as above.
    yield "fill_links.bin", block(
        region(0, [0, 1, 2], colour=4, hatch=0, link=b"\x10\x32\x54\x76"),
        region(1, [], circle=3, colour=12, hatch=6, link=b"\xff\xff\xff\xff"),
        region(2, list(range(7777, 7877)), colour=24, hatch=3, link=b"\x01\x00\x00\x00"),
    )
    yield "fill_empty.bin", block()
    # A negative count reads no record.
    yield "fill_negative.bin", block(count=-5)

    # Refused with 11.
    yield "fill_short.bin", block(TRIANGLE, DISC)[:-100]
    yield "fill_count_beyond.bin", block(TRIANGLE, count=3000)
    yield "fill_unterminated.bin", block(TRIANGLE, region(1, [5] * SLOTS, terminate=False))
    yield "fill_point_7878.bin", block(region(0, [0, 7878, 2]))
    yield "fill_point_negative.bin", block(region(0, [0, -2, 2]))
    yield "fill_circle_1001.bin", block(region(0, [], circle=1001))
    yield "fill_colour_25.bin", block(region(0, [0, 1, 2], colour=25))
    yield "fill_hatch_7.bin", block(region(0, [0, 1, 2], hatch=7))


def main():
    folder = toolargs.output_path(__doc__, os.path.join("tests", "engine", "data", "fill"))
    os.makedirs(folder, exist_ok=True)
    for name, data in files():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
