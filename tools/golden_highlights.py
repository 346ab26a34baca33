#!/usr/bin/env python3
"""Writes the golden byte images of the highlighted-segments block of 3-D documents.

An independent writer: the block is packed here with Python's struct module from its
documented layout (little-endian, packed), never with the program's own writer:

    int16 count, then count records of 12 bytes:
        int16  first point a (0..7877)
        int16  second point b (0..7877)
        int16  width word: width in pixels 0..999, plus 1000 for an arrowhead at b
        int16  colour, palette index 0..24
        4 bytes link (meaningless in a file: zero here, and garbage in one more
                file, which a reader must ignore)

Besides the valid block it writes damaged ones that the reader must refuse with 11,
one per fault. The values are mirrored in tests/solidview/HighlightsTest.cpp.

Usage: tools/golden_highlights.py [output-folder]   (default tests/solidview/data/highlights)
"""

import os
import struct

import toolargs


def node(a, b, width, colour, link=b"\0\0\0\0"):
    return struct.pack("<hhhh", a, b, width, colour) + link


def block(nodes, count=None):
    return struct.pack("<h", len(nodes) if count is None else count) + b"".join(nodes)


THREE = [node(0, 1, 3, 4), node(7877, 2, 1003, 24), node(5, 6, 1000, 0)]

FILES = {
    "three.bin": block(THREE),
    "three_linked.bin": block(THREE[:2] + [node(5, 6, 1000, 0, link=b"\xde\xad\xbe\xef")]),
    "empty.bin": block([]),
    "negative_count.bin": struct.pack("<h", -5),
    # Damaged: each refused with 11.
    "bad_short_node.bin": block(THREE)[:-3],
    "bad_count_beyond.bin": block(THREE, count=4),
    "bad_no_count.bin": b"\x03",
    "bad_index_high.bin": block([node(0, 7878, 1, 1)]),
    "bad_index_negative.bin": block([node(-1, 3, 1, 1)]),
    "bad_colour_high.bin": block([node(0, 1, 1, 25)]),
    "bad_colour_negative.bin": block([node(0, 1, 1, -1)]),
    "bad_width_high.bin": block([node(0, 1, 2000, 1)]),
    "bad_width_negative.bin": block([node(0, 1, -1, 1)]),
    "bad_huge_count.bin": struct.pack("<h", 32767) + node(0, 1, 1, 1),
}


def main():
    folder = toolargs.output_path(__doc__, os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "solidview", "data", "highlights"))
    os.makedirs(folder, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(folder, name), "wb") as fh:
            fh.write(data)
    assert len(FILES["three.bin"]) == 38


main()
