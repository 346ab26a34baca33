#!/usr/bin/env python3
"""Writes the golden byte images of the framework's document blocks and settings file.

An independent writer: every block is packed here with Python's struct module from
the documented layouts (little-endian, packed, 10-byte x87 extended reals), never
with the program's own writer. The values are mirrored in tests/framework/*Test.cpp.

  header_style.bin     80-byte header and the 778-byte style block (plane kind 625)
  header_palette.bin   the same with three palette bytes per channel after the block
  settings.bin         a 2059-byte settings file of the hyperbolic kind (441)
  olmwin_settings.bin  the same, as a window in its normal state writes it when it
                       closes (not maximised)
  protection_old.bin   a protection block whose password slot holds the earlier
                       scrambled form (each byte c stored as c^7 mod 251)
  password_hash.txt    the stored hash form of PASSWORD with a fixed salt, made with
                       hashlib's PBKDF2 (not Qt's)
  korvane2.ini         (into tests/plane/data) the plane window's settings file with
                       known options in its own slots (the values are mirrored in
                       tests/plane/PlaneSettingsTest.cpp)
  rodezodu.ini         (into tests/sphere/data) the spherical window's settings file
                       with known options in its own slots (mirrored in
                       tests/sphere/SphereSettingsTest.cpp)

Usage: tools/golden_framework.py [output-folder [plane-folder [sphere-folder]]]
       (defaults tests/framework/data, tests/plane/data and tests/sphere/data)
"""

import base64
import hashlib
import os
import struct
from fractions import Fraction

from refcommon import ext80, log_font

import toolargs


def mul_div_round(a, b, c):
    """a * b / c rounded to nearest, halves away from zero."""
    q = Fraction(a * b, c)
    n = abs(q).numerator // abs(q).denominator
    if abs(q) - n >= Fraction(1, 2):
        n += 1
    return n if q >= 0 else -n


def round_to_int(x):
    """The program's rounding of inch values x100: an exact .5 goes towards zero."""
    n = abs(x).numerator // abs(x).denominator
    if abs(x) - n > Fraction(1, 2):
        n += 1
    return n if x >= 0 else -n


# --- header and style block ---------------------------------------------------------

PPI = 96
FONTS = [  # face, points, charset, pitch and family
    ("Courier New", 12, 0, 49), ("Symbol", 10, 2, 49), ("Courier New", 10, 0, 49),
    ("Courier New", 8, 0, 49), ("Times New Roman", 12, 0, 2), ("Times New Roman", 10, 0, 2),
    ("Courier New", 10, 0, 49), ("Courier New", 10, 0, 49), ("Courier New", 10, 0, 49),
    ("Courier New", 10, 0, 49),
]
FONT_COLORS = [0, 0, 0x0000FF, 0, 0, 0x00FF00, 0, 0, 0, 0x123456]
COLOR_SLOTS = [1, 19, 19, 4, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 24]


def header(kind, version, palette_count, maximized=1):
    scale = -Fraction(100, 254)  # -1/2.54 inch per world unit
    values = [
        kind, version,
        40, 50, 800, 600,  # x, y, width, height
        maximized,
        1,  # colour changes count
        palette_count,
        round_to_int(scale * 100),  # -39
        round_to_int(Fraction(3) * 100),
        round_to_int(Fraction(1) * 100),
        round_to_int(Fraction(5, 4) * 100),
        1, 0,  # frame, colour printer
        10, 15, 0, 0, 0,
    ]
    data = struct.pack("<20i", *values)
    assert len(data) == 80
    return data


def font_slot(face, points, charset, pitch):
    return log_font(-mul_div_round(points, PPI, 72), 400, charset, face, pitch)


def style_block(palette=None):
    data = struct.pack("<10i", *[f[1] for f in FONTS])
    data += b"".join(font_slot(*f) for f in FONTS)
    data += struct.pack("<10I", *FONT_COLORS)
    data += bytes(68)
    data += struct.pack("<15h", *COLOR_SLOTS)
    if palette:
        reds, greens, blues = palette
        data += bytes(reds) + bytes(greens) + bytes(blues)
    return data


PALETTE3 = ([10, 20, 30], [40, 50, 60], [70, 80, 90])

# --- settings file --------------------------------------------------------------------

DOC_NAME = "/home/ana/figuras/triângulo.kvh"


def settings(maximized=1):
    data = header(441, 3, 0, maximized) + style_block()
    assert len(data) == 858
    ints_a = [50, 10, 24, 6, 7, 0, 10, 8, 13, 2, 14, 17] + [100 + i for i in range(12, 21)]
    ints_b = [-i for i in range(21)]
    ints_c = [i * 1000 for i in range(21)]
    for ints in (ints_a, ints_b, ints_c):
        data += struct.pack("<21i", *ints)
    for reals in ([Fraction(i, 4) for i in range(21)], [Fraction(i, 3) for i in range(21)],
                  [Fraction(-i, 7) for i in range(21)]):
        data += b"".join(ext80(v) for v in reals)
    data += bytes(range(21)) + bytes(255 - i for i in range(21)) + bytes(i % 2 for i in range(21))
    name = DOC_NAME.encode("cp1252")
    data += name + bytes(256 - len(name))
    assert len(data) == 2059
    return data


def round_ext80(x):
    """x rounded to the 64-bit significand of an x87 extended real (ties to even)."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = 0
    while x >= 2 ** (63 + e):
        e += 1
    while x < 2 ** (63 + e - 1) * 2:
        e -= 1
    q = x / Fraction(2) ** e  # in [2^63, 2^64)
    n = q.numerator // q.denominator
    r = q - n
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * Fraction(n) * Fraction(2) ** e


# --- the plane window's settings file --------------------------------------------------

def plane_settings():
    """Header and style as above (plane kind 625), the framework's array A, and the
    plane window's slots: integer array 1 (B) slots 0..20, integer array 2 (C) slots
    0..12, real array 1 slots 0..2, byte arrays 0 (A) and 1 (B) the default texts of
    the rotate and dilate commands."""
    data = header(625, 3, 0) + style_block()
    ints_a = [50, 10, 24, 6, 7, 0, 10, 8, 13, 2, 14, 17] + [0] * 9
    ints_b = [
        125,  # mouse mode: pasting
        0,  # label background transparent
        6,  # point size
        4,  # the reserved word
        1, 17,  # dashed lines in colour 17
        3,  # decimals
        1, 0, 1,  # units shown, traces not monitored, toolbar open
        0, 0,
        12, 31, 9, 14,  # mark sizes
        11,  # tick size
        5,  # number width: decimals + 2
        2, 0,  # tick-label decimals x, y
        0x1F,  # grid: four quadrants and the rectangular grid
    ]
    ints_c = [2, 3, 4, 928, 253, 227, 232, 251, 248, 246, 244, 112, 1] + [0] * 8
    for ints in (ints_a, ints_b, ints_c):
        assert len(ints) == 21
        data += struct.pack("<21i", *ints)
    # The pan fraction 1/4 is stored less 0.05, as an 80-bit machine subtracts it.
    pan = round_ext80(Fraction(1, 4) - round_ext80(Fraction(1, 20)))
    reals_b = [Fraction(1, 4), Fraction(5, 4), pan] + [0] * 18
    for reals in ([0] * 21, reals_b, [0] * 21):
        data += b"".join(ext80(v) for v in reals)
    rotation, dilation = b"90.0", b"1.5"
    data += rotation + bytes(21 - len(rotation))
    data += dilation + bytes(21 - len(dilation))
    data += bytes(21)
    data += bytes(256)
    assert len(data) == 2059
    return data


# --- the spherical window's settings file ----------------------------------------------

def sphere_settings():
    """Header and style (spherical kind 14641), the framework's array A, and the
    spherical window's slots: integer array 1 (B) slots 0..19 (slot 20 is not the
    window's and stays 0), real array 1 slots 0..4; the byte arrays are empty."""
    data = header(14641, 3, 0) + style_block()
    ints_a = [50, 10, 24, 6, 7, 0, 10, 8, 13, 2, 14, 17] + [0] * 9
    ints_b = [
        126,  # mouse mode
        0,  # label background transparent
        7,  # point size
        2,  # display mode: hidden lines shown
        1,  # colour option on
        9,  # dash length
        3,  # decimals
        1,  # units shown
        -1,
        1,  # toolbar open
        0, 0,
        15, 25,  # tick steps x, y
        -1, -1, -1,
        1,  # labels visible in the dotted mode
        928,  # labels beside
        1,  # high-resolution metafile
        0,
    ]
    for ints in (ints_a, ints_b, [0] * 21):
        assert len(ints) == 21
        data += struct.pack("<21i", *ints)
    reals_b = [0, 3, 4, Fraction(3, 2), Fraction(1, 4)] + [0] * 16
    for reals in ([0] * 21, reals_b, [0] * 21):
        data += b"".join(ext80(v) for v in reals)
    data += bytes(3 * 21)
    data += bytes(256)
    assert len(data) == 2059
    return data


# --- protection -----------------------------------------------------------------------

PASSWORD = "Senha-Ç1"
AUTHOR = ("Ana Souza", "12/03/2001", "ana@exemplo.br", "http://exemplo.br/ana")


def text16(raw):
    return struct.pack("<h", len(raw) + 1) + raw + b"\0"


def protection_old():
    scrambled = bytes(pow(c, 7, 251) for c in PASSWORD.encode("cp1252"))
    assert 0 not in scrambled
    return text16(scrambled) + b"".join(text16(t.encode("cp1252")) for t in AUTHOR)


def password_hash():
    salt = bytes(range(1, 17))
    key = hashlib.pbkdf2_hmac("sha256", PASSWORD.encode("cp1252"), salt, 50000, 32)

    def b64(b):
        return base64.urlsafe_b64encode(b).rstrip(b"=").decode("ascii")

    return "$kvh1$" + b64(salt) + "$" + b64(key)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = toolargs.output_paths(__doc__, [
        ("folder", os.path.join(here, "..", "tests", "framework", "data"), "the framework's files"),
        ("plane", os.path.join(here, "..", "tests", "plane", "data"), "the plane settings file's folder"),
        ("sphere", os.path.join(here, "..", "tests", "sphere", "data"), "the sphere settings file's folder")])
    folder = args.folder
    os.makedirs(folder, exist_ok=True)
    assert ext80(1) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])
    assert round_to_int(Fraction(-3937, 100)) == -39 and round_to_int(Fraction(5, 2)) == 2
    files = {
        "header_style.bin": header(625, 7, 0) + style_block(),
        "header_palette.bin": header(625, 7, 3) + style_block(PALETTE3),
        "settings.bin": settings(),
        "olmwin_settings.bin": settings(maximized=0),
        "protection_old.bin": protection_old(),
        "password_hash.txt": password_hash().encode("ascii"),
    }
    assert len(files["header_style.bin"]) == 80 + 778
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    plane = args.plane
    os.makedirs(plane, exist_ok=True)
    with open(os.path.join(plane, "korvane2.ini"), "wb") as f:
        f.write(plane_settings())
    sphere = args.sphere
    os.makedirs(sphere, exist_ok=True)
    with open(os.path.join(sphere, "rodezodu.ini"), "wb") as f:
        f.write(sphere_settings())


if __name__ == "__main__":
    main()
