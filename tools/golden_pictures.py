#!/usr/bin/env python3
"""Writes the golden picture blocks of a graphic window's document.

An independent writer: everything is packed here with Python's struct module from
the documented layouts, never with the program's own writer.

- minimal.emf: the smallest enhanced metafile, from the public format: the header
  record (type 1, 88 bytes: bounds, frame in 0.01 mm, signature " EMF", version
  0x10000, total bytes, record count, handle count, no description, no palette,
  reference device 1280 x 1024 pixels, 320 x 256 mm) and the end-of-file record
  (type 14, 20 bytes: no palette entries, their offset 16, the record's size).
- pictures_current.bin: int16 minus the count, then per picture the rectangle
  (x-left, x-right, y-bottom, y-top as 10-byte x87 extended reals), the transparent
  byte, 40 bytes (int32 attachment, 36 zeros), int32 n and the n metafile bytes.
- pictures_older.bin: a positive count, the same pictures without the 40 bytes.

The values are mirrored in tests/view/PicturesTest.cpp.

Usage: tools/golden_pictures.py [output-folder]   (default tests/view/data)
"""

import os
import struct
from fractions import Fraction

from refcommon import ext80

import toolargs

BOUNDS = (0, 0, 99, 49)
FRAME = (0, 0, 2500, 1250)  # 100 x 50 pixels of the reference screen
DEVICE_PIXELS = (1280, 1024)
DEVICE_MM = (320, 256)

# (x-left, x-right, y-bottom, y-top, transparent, attachment)
PICTURES = [
    (Fraction(-3, 2), Fraction(9, 4), Fraction(-3, 4), Fraction(9, 8), 0, 1),
    (Fraction(1, 10), Fraction(5), Fraction(-5), Fraction(-2), 1, -1),
]


def minimal_emf():
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    total = 88 + len(eof)
    header = struct.pack("<II", 1, 88)
    header += struct.pack("<4i", *BOUNDS)
    header += struct.pack("<4i", *FRAME)
    header += struct.pack("<IIII", 0x464D4520, 0x10000, total, 2)
    header += struct.pack("<HH", 1, 0)  # handles (the reserved index 0), reserved
    header += struct.pack("<III", 0, 0, 0)  # description count and offset, palette entries
    header += struct.pack("<2i", *DEVICE_PIXELS)
    header += struct.pack("<2i", *DEVICE_MM)
    assert len(header) == 88
    return header + eof


def block(current):
    emf = minimal_emf()
    count = len(PICTURES)
    out = struct.pack("<h", -count if current else count)
    for xl, xr, yb, yt, transparent, attachment in PICTURES:
        out += ext80(xl) + ext80(xr) + ext80(yb) + ext80(yt)
        out += struct.pack("<B", transparent)
        if current:
            out += struct.pack("<i", attachment) + bytes(36)
        out += struct.pack("<i", len(emf)) + emf
    return out


def main():
    folder = toolargs.output_path(__doc__, os.path.join(os.path.dirname(__file__), "..", "tests", "view", "data"))
    os.makedirs(folder, exist_ok=True)
    files = {
        "minimal.emf": minimal_emf(),
        "pictures_current.bin": block(True),
        "pictures_older.bin": block(False),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
