#!/usr/bin/env python3
"""Writes the golden byte images of the point lists that construction documents keep
for the macro (given points, result points) and the temporary trace.

An independent writer: each list is packed here with Python's struct module from its
documented layout (little-endian):

    int16[21]: at most 20 point indices (0..7877), ended by -1

Besides the valid lists it writes damaged ones that the reader must refuse with 11.
The values are mirrored in tests/engine/MacroTest.cpp.

It also writes the seed of the macro fuzz target (fuzz/fuzz_macro.cpp): the given and
result lists, the first and last step (int16 each) and a history block (int16 count,
then 278-byte steps: int16 number, int16 type, int16[40] references, 6 reals of 10
bytes, int16 last point, segment and circle, a byte flag, three 41-byte texts, 4 bytes
link).

Usage: tools/golden_macro.py [output-folder]   (default tests/engine/data/macro)
"""

import os
import struct

import toolargs

ENTRIES = 21


def point_list(values, pad=-1):
    slots = list(values) + [pad] * (ENTRIES - len(values))
    assert len(slots) == ENTRIES
    return struct.pack("<%dh" % ENTRIES, *slots)


def step(number, kind, refs, texts=("", "", "")):
    slots = list(refs) + [-1] * (40 - len(refs))
    out = struct.pack("<hh", number, kind) + struct.pack("<40h", *slots)
    out += b"\0" * 60
    out += struct.pack("<hhhB", -1, -1, -1, 0)
    for t in texts:
        raw = t.encode("ascii")
        out += raw + b"\0" * (41 - len(raw))
    out += b"\0" * 4
    assert len(out) == 278
    return out


def macro_seed():
    steps = [
        step(0, 53, [-1, -1, -1, 2, 0, -1], ("3", "4", "5")),
        step(1, 111, [0, 1, 0, 0, 0]),
        step(2, 101, [0, 1, 0], ("1/2", "", "")),
        step(3, 91, [3, 0, -1, 0, 0, 0]),
        step(4, 102, [3, 0, 0], ("45+45", "", "")),
    ]
    head = point_list([0, 1, 2, -1]) + point_list([3, 4, -1]) + struct.pack("<hh", 1, 4)
    return head + struct.pack("<h", len(steps)) + b"".join(steps)


def files():
    # Read back and written again byte for byte.
    yield "list_three.bin", point_list([3, 0, 7877, -1])
    yield "list_empty.bin", point_list([-1])
    yield "list_twenty.bin", point_list(list(range(100, 120)) + [-1])
    # Anything after the -1 is ignored (the writer puts -1 there).
    yield "list_tail.bin", point_list([5, -1, 123, -7, 9999])
    # Refused with 11.
    yield "list_unterminated.bin", point_list([1] * ENTRIES)
    yield "list_point_7878.bin", point_list([0, 7878, -1])
    yield "list_point_negative.bin", point_list([0, -2, -1])
    yield "list_short.bin", point_list([4, -1])[:-2]
    # Seed of the macro fuzz target.
    yield "seed_centroid.bin", macro_seed()


def main():
    folder = toolargs.output_path(__doc__, os.path.join("tests", "engine", "data", "macro"))
    os.makedirs(folder, exist_ok=True)
    for name, data in files():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
