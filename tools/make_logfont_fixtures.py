#!/usr/bin/env python3
"""Writes the logical-font fixtures from the record's public layout:
five little-endian int32 (height, width, escapement, orientation, weight),
eight bytes (italic, underline, strike-out, character set, output precision,
clip precision, quality, pitch and family) and a 32-byte zero-padded face name.
Usage: tools/make_logfont_fixtures.py tests/platform/data"""

from refcommon import log_font

import toolargs


def main(folder):
    # 12 points at 96 pixels per inch: height -(12 * 96 / 72) = -16.
    fixtures = {
        "logfont_courier_new_12.bin": log_font(-16, 400, 0, "Courier New", 49),
        "logfont_symbol_10.bin": log_font(-13, 400, 2, "Symbol", 49),
        "logfont_times_bold_italic.bin": log_font(-16, 700, 0, "Times New Roman", 2, italic=1, underline=1,
                                                   strike=1, escapement=450),
    }
    for name, data in fixtures.items():
        with open(f"{folder}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(toolargs.output_path(__doc__, "tests/platform/data"))
