#!/usr/bin/env python3
"""Writes the golden byte image of the launcher frame's settings file korvane32.ini.

An independent writer: the 19 bytes are packed with Python's struct module from the
documented layout (little-endian, packed): x, y, width, height as int32, then the
maximised byte, the open-last-document byte and the use-defaults byte.

The values are mirrored in tests/app/FrameSettingsTest.cpp.

Usage: tools/golden_frame_settings.py [output-folder]   (default tests/app/data)
"""

import os
import struct

import toolargs

# x, y, width, height, maximised, open-last, use-defaults
FIXTURE = (37, 81, 400, 300, 1, 1, 0)


def main():
    out = toolargs.output_path(__doc__, os.path.join(
        os.path.dirname(__file__), "..", "tests", "app", "data"))
    os.makedirs(out, exist_ok=True)
    data = struct.pack("<iiiiBBB", *FIXTURE)
    assert len(data) == 19
    with open(os.path.join(out, "korvane32.ini"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
