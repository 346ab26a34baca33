#!/usr/bin/env python3
"""Writes the background-picture fixture of the framework tests.

An independent writer: a 24-bit, bottom-up Windows .bmp packed with Python's struct
module from the file format (BITMAPFILEHEADER, BITMAPINFOHEADER, rows padded to four
bytes), never with the program's or Qt's image code.

  background_61x47.bmp   61 x 47 pixels (odd width: every row is padded); the pixel
                         at column x, row y (top row 0) is RGB(4x, 5y, 200 - 2x - y),
                         mirrored by PictureColor in tests/framework/PreWinTest.cpp

Usage: tools/make_background_bmp.py [output-folder]   (default tests/framework/data)
"""

import os
import struct

import toolargs

WIDTH, HEIGHT = 61, 47


def color(x, y):
    return 4 * x, 5 * y, 200 - 2 * x - y


def bmp(width, height):
    row_bytes = (3 * width + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = color(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "framework", "data"))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "background_61x47.bmp"), "wb") as f:
        f.write(bmp(WIDTH, HEIGHT))


if __name__ == "__main__":
    main()
