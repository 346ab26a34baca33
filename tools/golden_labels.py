#!/usr/bin/env python3
"""Writes the golden byte image of a text-label block.

An independent writer: the block is packed here with Python's struct module from the
documented layout (little-endian, packed): a 16-bit count, then 179-byte label
records (sequence number, transparent flag, 61-byte text, colour, four 10-byte x87
extended reals, 60-byte logical font, point size, 4-byte link, attachment, shown
flag, display-form code). Never written with the program's own writer.

The values are mirrored field by field in tests/view/LabelsTest.cpp.

Usage: tools/golden_labels.py [output-folder]   (default tests/view/data)
"""

import os
import struct
from fractions import Fraction

from refcommon import ext80, log_font

import toolargs


def label(number, transparent, text, colour, box, font, point_size, attachment, shown, form=0):
    raw = text.encode("cp1252")
    assert len(raw) <= 60
    x_left, x_right, y_bottom, y_top = box
    record = (struct.pack("<hB", number, transparent) + raw + bytes(61 - len(raw))
              + struct.pack("<I", colour)
              + ext80(x_left) + ext80(x_right) + ext80(y_bottom) + ext80(y_top)
              + font + struct.pack("<h", point_size) + bytes(4)
              + struct.pack("<hBh", attachment, shown, form))
    assert len(record) == 179
    return record


LABELS = [
    # rotated by 45 degrees, fixed in the figure, opaque
    label(0, 0, "ângulo", 0x000000FF, (Fraction(1, 2), Fraction(5, 2), Fraction(-1, 4), Fraction(1, 4)),
          log_font(-16, 400, 0, "Arial", 34, escapement=450), 12, -1, 1),
    # fixed in the view frame, transparent
    label(1, 1, "quadro", 0x00008000, (Fraction(-3), Fraction(-1), Fraction(3), Fraction(7, 2)),
          log_font(-13, 700, 0, "Times New Roman", 18), 10, -2, 1),
    # attached to object 2, opaque, hidden (a measurement text keeps that)
    label(2, 0, "P-Q", 0x00FF0000, (Fraction(1, 10), Fraction(13, 10), Fraction(-2, 5), Fraction(1, 5)),
          log_font(-20, 400, 2, "Symbol", 18, italic=1), 15, 2, 0, 3),
    # attached to object 7877 (the last point), transparent, rotated by 270 degrees
    label(3, 7, "x² + y² = r²", 0x00123456, (Fraction(-1, 3), Fraction(2, 3), Fraction(-5, 4), Fraction(-1, 4)),
          log_font(-11, 400, 0, "Courier New", 49, escapement=2700, orientation=2700), 8, 7877, 1),
]


def block():
    return struct.pack("<h", len(LABELS)) + b"".join(LABELS)


def main():
    folder = toolargs.output_path(__doc__, os.path.join(os.path.dirname(__file__), "..", "tests", "view",
                                                                   "data"))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "label_block.bin"), "wb") as f:
        f.write(block())


if __name__ == "__main__":
    main()
