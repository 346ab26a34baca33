#!/usr/bin/env python3
"""Reads a solid document (".kv3", kind 676) with Python's struct module alone and
prints its history and the lists after it.

An independent reader of the documented layout (little-endian, packed): the 80-byte
header, the style block, the body's settings, flags, reals and fixed fields, the three
point blocks, the protection block when the document is protected, the history (a
16-bit count and 278-byte steps), then the traces, text labels, measurement texts,
user functions, pictures, highlighted segments, graph settings and notes as the
flags say. Every list must be whole and the file must end exactly after the last
one; the steps' numbers must run 0, 1, 2 ... Anything else stops it with status 1.

Output, one line each: "step <number> <type> <variant> <ref0> .. <ref4>", then
"lists traces=<n> labels=<n> measures=<n> functions=<n> pictures=<n>
highlights=<n> notes=<bytes>" and "end <file size>".

Usage: tools/read_solid_doc.py file.kv3
"""

import struct
import sys

import toolargs

STEP_BYTES = 278
TRACE_BYTES = 37
LABEL_BYTES = 179
FUNCTION_BYTES = 75
HIGHLIGHT_BYTES = 12
PROTECTION_TEXTS = 5


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if n < 0 or self.at + n > len(self.data):
            raise ValueError("cut short at %d (wanted %d bytes)" % (self.at, n))
        chunk = self.data[self.at:self.at + n]
        self.at += n
        return chunk

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))

    def i16(self):
        return self.unpack("<h")[0]


def counted(r, record_bytes):
    n = r.i16()
    if n < 0:
        raise ValueError("negative count %d at %d" % (n, r.at - 2))
    r.take(n * record_bytes)
    return n


def read(path):
    with open(path, "rb") as fh:
        r = Reader(fh.read())
    head = r.unpack("<20i")
    if head[0] != 676:
        raise ValueError("not a solid document: kind %d" % head[0])
    fonts, slots, palette = head[15], head[16], head[8]
    # Style block: font sizes, fonts (60 bytes each), font colours, filler, colour slots,
    # then the palette's red, green and blue bytes.
    r.take(4 * fonts + 60 * fonts + 4 * fonts + 68 + 2 * slots + 3 * max(palette, 0))

    settings = r.unpack("<30h")
    flags = r.take(30)
    r.take(20 * 10)                      # reals
    r.take(8)                            # measurement dialog position
    extra = settings[15]
    if not 0 <= extra <= 3:
        raise ValueError("extra animation variables %d" % extra)
    r.take((3 + extra) * 30)             # animation variables
    r.take(30 + 30 + 8)                  # axis lengths, observer, zeros
    r.take(42)                           # macro points given
    if not flags[16]:
        r.take(42)                       # macro result points
    r.take(60 + 256)                     # heading, path
    last = settings[6]
    if last < -1:
        raise ValueError("last point %d" % last)
    r.take((last + 1) * (30 + 17 + 2))   # coordinates, display records, label map
    if settings[16] != 0:
        for _ in range(PROTECTION_TEXTS):
            n = r.unpack("<H")[0]
            r.take(n)

    count = r.i16()
    if count < 0:
        raise ValueError("negative step count")
    steps = []
    for i in range(count):
        raw = r.take(STEP_BYTES)
        number, kind = struct.unpack_from("<hh", raw, 0)
        refs = struct.unpack_from("<40h", raw, 4)
        variant = raw[4 + 80 + 60 + 6]
        if number != i:
            raise ValueError("step %d carries number %d" % (i, number))
        steps.append((number, kind, variant, refs[:5]))

    traces = counted(r, TRACE_BYTES)
    labels = counted(r, LABEL_BYTES)
    measures = counted(r, LABEL_BYTES)
    functions = counted(r, FUNCTION_BYTES)
    pictures = r.i16()
    if pictures != 0:
        raise ValueError("pictures are not read here")
    highlights = 0 if flags[20] else counted(r, HIGHLIGHT_BYTES)
    if not flags[3]:
        raise ValueError("graph settings are not read here")
    notes = -1
    if not flags[21]:
        notes = r.unpack("<H")[0]
        r.take(notes)
    if r.at != len(r.data):
        raise ValueError("%d bytes after the last list" % (len(r.data) - r.at))
    return steps, (traces, labels, measures, functions, pictures, highlights, notes), len(r.data)


def main():
    parser = toolargs.parser(__doc__)
    parser.add_argument("document", help="the .kv3 document to read")
    path = parser.parse_args().document
    try:
        steps, lists, size = read(path)
    except (ValueError, struct.error, OSError) as e:
        print("refused: %s" % e)
        return 1
    for number, kind, variant, refs in steps:
        print("step %d %d %d %s" % (number, kind, variant, " ".join(str(x) for x in refs)))
    print("lists traces=%d labels=%d measures=%d functions=%d pictures=%d highlights=%d notes=%d" % lists)
    print("end %d" % size)
    return 0


if __name__ == "__main__":
    sys.exit(main())
