#!/usr/bin/env python3
"""Writes golden bodies of plane documents (everything after the common header).

An independent writer: the plane window's settings, flags, reals, symbol
characters, dialog position, mark sizes, animation variables, point lists, texts
and the empty list blocks are packed here with Python's struct module from their
documented layouts (little-endian, packed), never with the program's writer.
Extended reals are packed by this script's own routine from exact rational values
(sign, 15-bit biased exponent, 64-bit mantissa with explicit integer bit, rounded
to nearest, ties to even).

Besides the valid body it writes damaged ones the reader must refuse with 11. The
values are mirrored in tests/plane/PlaneDocumentTest.cpp.

Usage: tools/golden_plane_doc.py [output-folder]   (default tests/plane/data/document)
"""

import os
import struct
import sys
from fractions import Fraction


def ext80(value):
    """An exact value as the 10 bytes of an x87 extended real."""
    x = Fraction(value)
    if x == 0:
        return bytes(10)
    sign = 0x8000 if x < 0 else 0
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    scaled = a * Fraction(2) ** (63 - e)
    mantissa = scaled.numerator // scaled.denominator
    rest = scaled - mantissa
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and mantissa & 1):
        mantissa += 1
    if mantissa == 1 << 64:
        mantissa >>= 1
        e += 1
    biased = e + 16383
    assert 0 < biased < 0x7FFF
    return struct.pack("<QH", mantissa, sign | biased)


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
SETTINGS[6] = -1       # no points
SETTINGS[7] = 9        # reserved word
SETTINGS[8] = 928
SETTINGS[11] = 3
SETTINGS[12] = 12
SETTINGS[13] = 5       # decimals + 2
SETTINGS[14] = 0x0F
SETTINGS[17], SETTINGS[18] = 2, 1
SETTINGS[19], SETTINGS[20] = 1, 1
SETTINGS[24] = 902     # fill mode
SETTINGS[25] = 1
SETTINGS[26] = 3       # six animation records
SETTINGS[28] = 2       # print line thickness

FLAGS = [0] * 30
FLAGS[0] = 1
FLAGS[7] = 1           # no graph block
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

SYMBOLS = [253, 227, 232, 251, 248, 246, 244, 112] + [0] * 22
DIALOG = (120, 80)
MARK_SIZES = (12, 31, 9, 10)
ANIM = [(0, Fraction(1, 2), 1), (-1, 0, 1), (0, Fraction(3, 4), 2), (0, Fraction(1, 2), 1),
        (0, Fraction(1, 2), 1), (-5, 1, 5)]
HEADING = "Figura de teste"


def head(settings=SETTINGS, flags=FLAGS, reals=REALS, anim=ANIM, real_bytes=None):
    data = shorts(*settings) + bytes(flags)
    data += real_bytes if real_bytes is not None else b"".join(ext80(r) for r in reals)
    if not flags[21]:
        data += shorts(*SYMBOLS)
    data += struct.pack("<ii", *DIALOG) + shorts(*MARK_SIZES) + bytes(8)
    data += b"".join(ext80(a) + ext80(b) + ext80(c) for a, b, c in anim)
    return data


def point_list(points):
    return shorts(*(list(points) + [-1] * (21 - len(points))))


def body(settings=SETTINGS, flags=FLAGS, heading=fixed(HEADING, 60), **kw):
    data = head(settings, flags, **kw)
    data += point_list([]) + point_list([])
    if not flags[17]:
        data += point_list([])
    data += heading + fixed("", 256)
    # No points: blocks 14-16 are empty; no protection block.
    data += shorts(0)  # history
    data += shorts(0)  # text labels
    data += shorts(0)  # traces
    data += shorts(0)  # fill regions
    data += shorts(0)  # marks
    data += shorts(0)  # conics
    data += shorts(0)  # measurement texts
    data += shorts(0)  # user functions
    data += shorts(0)  # pictures
    if not flags[25]:
        data += shorts(0)  # five-point conics
    return data


def with_setting(i, v):
    s = list(SETTINGS)
    s[i] = v
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "plane", "data", "document")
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

    # --- refused with 11 ---
    files["last_point_7878.body"] = body(with_setting(6, 7878))
    files["last_point_-2.body"] = body(with_setting(6, -2))
    files["animation_8.body"] = body(with_setting(26, 5), anim=ANIM + [(0, 0, 1), (0, 0, 1)])
    files["animation_2.body"] = body(with_setting(26, -1), anim=ANIM[:2])
    files["protection_negative.body"] = body(with_setting(27, -1))
    files["bounce_beyond.body"] = body(with_setting(21, 3))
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
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
