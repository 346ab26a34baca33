#!/usr/bin/env python3
"""Writes the golden byte images of the shared figure records.

An independent writer: every record is packed here with Python's struct module from
the documented layouts (little-endian, packed, 10-byte x87 extended reals), never
with the program's own writer. The extended reals are built from their exact bits:
sign, 15-bit biased exponent and a 64-bit mantissa with an explicit integer bit,
rounded to nearest, ties to even.

The values are mirrored field by field in tests/kernel/RecordsTest.cpp.

Usage: tools/golden_records.py [output-folder]   (default tests/kernel/data/records)
"""

import os
import struct
from fractions import Fraction

from mpmath import mp

from refcommon import ext80, log_font

import toolargs

mp.prec = 256


def i16s(values):
    return struct.pack("<%dh" % len(values), *values)


def text(value, width):
    raw = value.encode("cp1252")
    assert len(raw) < width
    return raw + bytes(width - len(raw))


LINK = bytes(4)
PI = mp.pi
THIRD = Fraction(1, 3)


def pen(colour, width, style):
    return i16s([colour, width, style])


def step(number, type_, refs, reals, last, variant, area):
    assert len(refs) == 40 and len(reals) == 6 and len(area) == 123
    return (i16s([number, type_]) + i16s(refs) + b"".join(ext80(r) for r in reals) + i16s(last)
            + bytes([variant]) + area + LINK)


STEP_TEXT = "".join(chr(ord("A") + i % 26) for i in range(95))
STEP_REFS = [100 + 3 * i if i % 5 else -1 for i in range(40)]
STEP_REALS = [THIRD, Fraction(-5, 2), PI, Fraction(1, 10**16), 0, 1739274941520500992]


def step_split():
    # One text of 95 characters over the fields, 40 + 40 + 15.
    area = text(STEP_TEXT[:40], 41) + text(STEP_TEXT[40:80], 41) + text(STEP_TEXT[80:], 41)
    return step(7, 42, STEP_REFS, STEP_REALS, [12, 3, -1], 1, area)


STRAIGHT_TEXT = "".join("0123456789"[i % 10] for i in range(122))


def step_straight():
    # One text of 122 characters written straight through the area.
    return step(-1, 301, [-1] * 40, [0] * 6, [-1, -1, -1], 0, text(STRAIGHT_TEXT, 123))


def point_attr():
    return i16s([2678]) + bytes([1]) + i16s([3, -5, -12, 17, 14, 3, -4])


def point_def():
    return i16s([2, 10003, 7, -1, 5]) + ext80(Fraction(1, 10))


def segment_rec():
    points = [5, 9, 2, 11] + [-1] * 47
    return i16s([4]) + i16s(points) + bytes([1, 0, 1]) + pen(3, 2, 1)


def circle_rec():
    points = [1, 2, 3] + [-1] * 47
    return (i16s([3, 4]) + i16s(points) + bytes([0]) + ext80(Fraction(181, 2)) + bytes([1, 1])
            + ext80(Fraction(5, 4)) + ext80(Fraction(-3, 7)) + pen(5, 1, 2))


def face_rec():
    vertices = [7, 8, 9, 7] + [-1] * 21
    return i16s([3]) + bytes([1]) + i16s(vertices) + i16s([12]) + pen(0, 1, 0) + bytes([1])


def surface_rec():
    frame = [1, 0, 0, 0, Fraction(1, 2), 0, 0, 0, -1]
    return (i16s([3, 2, 1, 10, 11, -1, -1]) + bytes(93) + bytes([1]) + i16s([6]) + bytes([0])
            + pen(2, 1, 0) + ext80(Fraction(3, 2)) + ext80(PI / 3) + ext80(0) + ext80(-2)
            + b"".join(ext80(v) for v in frame) + bytes([1]) + i16s([0]) + i16s([20, 21, 22, -1])
            + i16s([3, 1, 151]))


def text_label():
    return (i16s([2]) + bytes([1]) + text("área = [A]", 61) + struct.pack("<I", 0x00FF8000)
            + ext80(Fraction(-3, 2)) + ext80(Fraction(7, 4)) + ext80(THIRD) + ext80(PI)
            + log_font(-16, 700, 0, "Arial", 34, escapement=450, orientation=450, italic=1,
                       out_precision=3)
            + i16s([12]) + LINK + i16s([5]) + bytes([1]) + i16s([3]))


def fill_region():
    points = [0, 3, 5, -1] + [-1] * 97
    return i16s([1]) + i16s(points) + i16s([-1, 7, 4]) + LINK


def user_func():
    return text("X*X+1", 61) + text("F", 10) + LINK


def trace():
    return (i16s([0, 1]) + bytes([0]) + i16s([12, 3, 100, 4 + 256 * 2]) + LINK + ext80(Fraction(-3, 2))
            + ext80(Fraction(9, 4)))


def conic5():
    shape = [0, 0, 2, 0, 0, 1, Fraction(-1, 3), PI]
    coefficients = [1, 0, 4, 0, 0, -4]
    return (i16s([3, 1, 4, 15, 9, 4, 0]) + b"".join(ext80(v) for v in shape)
            + b"".join(ext80(v) for v in coefficients) + ext80(PI / 6) + bytes(100) + bytes(2) + LINK)


RECORDS = {
    "step_split.bin": (step_split, 278),
    "step_straight.bin": (step_straight, 278),
    "point_attr.bin": (point_attr, 17),
    "point_def.bin": (point_def, 20),
    "segment.bin": (segment_rec, 113),
    "circle.bin": (circle_rec, 143),
    "face.bin": (face_rec, 62),
    "surface.bin": (surface_rec, 264),
    "text_label.bin": (text_label, 179),
    "fill_region.bin": (fill_region, 214),
    "user_func.bin": (user_func, 75),
    "trace.bin": (trace, 37),
    "conic5.bin": (conic5, 270),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "kernel", "data", "records"))
    os.makedirs(folder, exist_ok=True)
    # The packer itself, on values whose bytes are known by hand.
    assert ext80(1) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])
    assert ext80(-2) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0])
    assert ext80(THIRD) == bytes([0xAB] + [0xAA] * 7 + [0xFD, 0x3F])
    for name, (make, size) in RECORDS.items():
        data = make()
        assert len(data) == size, (name, len(data), size)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
