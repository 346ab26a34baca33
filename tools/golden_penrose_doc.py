#!/usr/bin/env python3
"""Writes golden bodies of Penrose documents (.kit and .rho, everything after the
common header and style block).

An independent writer: the twenty words, twenty option bytes, ten extended reals,
the 9-byte move records and the empty label and picture lists and the notes text
are packed here with Python's struct module from the documented layout
(little-endian, packed), never with the program's writer. Extended reals come from
exact rational values through tools/refcommon.py.

Valid bodies (each with the body the program must write back where it differs) and
hostile ones: a move count beyond the table or below -1, a body cut inside its
moves, bytes after the last block, a half-width that is no number or not positive,
a zoom factor that is no number, moves whose fields name nothing, values out of
range. The expectations are mirrored in tests/special/PenroseDocumentTest.cpp.

Usage: tools/golden_penrose_doc.py [output-folder]   (default tests/special/data/penrose)
"""

import os
import struct
from fractions import Fraction

from golden_doc_fields import INF, NAN, notes, shorts
from refcommon import ext80

import toolargs


def move(edge, side, kind, colour, end=0):
    return struct.pack("<4hB", edge, side, kind, colour, end)


def words(decimals=4, button=121, last=-1, orientation=18, dashed=20, pictex=2, thickness=3, colour_mode=1):
    w = [decimals, button, last, orientation, dashed, pictex, thickness, colour_mode] + [0] * 12
    return shorts(*w)


def flags(families=(1, 0, 1, 0, 0), dotted=0, hide=0, forced=1, curves=1, compat=1):
    return bytes(list(families) + [dotted, hide, forced, curves, compat] + [0] * 10)


def reals(cx=Fraction(1, 2), cy=Fraction(-1, 4), half=3, zoom=Fraction(5, 4), raw=None):
    values = [ext80(cx), ext80(cy), ext80(half), ext80(zoom)] + [ext80(0)] * 6
    if raw:
        for i, b in raw.items():
            values[i] = b
    return b"".join(values)


def body(moves, last=None, w=None, f=None, r=None, tail=None, note="", **kw):
    if last is None:
        last = len(moves) - 1
    data = (w if w is not None else words(last=last, **kw))
    data += f if f is not None else flags()
    data += r if r is not None else reals()
    data += b"".join(move(*m) for m in moves)
    data += shorts(0)  # text labels
    data += shorts(0)  # pictures
    data += notes(note)
    if tail:
        data += tail
    return data


# The deuce of kites and darts: four tiles at one vertex and two more.
DEUCE = [(0, 0, 1, 3), (0, 1, 0, 8), (1, 0, 0, 3), (2, 1, 1, 3), (9, 1, 0, 3), (10, 0, 0, 8)]
# The first moves of the rhombs' star pattern.
RHOMBS = [(0, 0, 0, 8), (0, 1, 1, 7), (5, 1, 0, 3), (6, 0, 0, 3), (4, 1, 0, 8)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = toolargs.output_path(__doc__, os.path.join(here, "..", "tests", "special", "data", "penrose"))
    os.makedirs(folder, exist_ok=True)
    assert ext80(1) == bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])
    assert len(move(1, 2, 3, 4)) == 9

    files = {}
    # The deuce, one user action of three moves (bytes 1, 1, 0) among single ones.
    deuce = [DEUCE[0] + (0,), DEUCE[1] + (0,), DEUCE[2] + (1,), DEUCE[3] + (1,), DEUCE[4] + (0,), DEUCE[5] + (0,)]
    files["kites.body"] = body(deuce, orientation=342, note="pipas e flechas")
    assert len(files["kites.body"]) == 40 + 20 + 100 + 6 * 9 + 2 + 2 + 2 + len("pipas e flechas") + 1
    files["rhombs.body"] = body([m + (0,) for m in RHOMBS], orientation=18, colour_mode=0, button=123,
                                f=flags(families=(0, 0, 0, 0, 1), dotted=1, forced=0, curves=0, compat=0))
    # No moves at all: the first edge alone.
    files["no_moves.body"] = body([], orientation=0)

    # Values out of range, brought into it (and written back so).
    files["clamped.body"] = body([m + (0,) for m in DEUCE], decimals=99, button=200, colour_mode=7, pictex=9,
                                 thickness=-5, dashed=40, f=flags(families=(7, 0, 0, 0, 0), dotted=255))
    files["clamped_written.body"] = body([m + (0,) for m in DEUCE], decimals=18, button=124, colour_mode=2,
                                         pictex=3, thickness=0, dashed=24,
                                         f=flags(families=(1, 0, 0, 0, 0), dotted=1))
    # Moves naming an edge beyond the table, a side, kind or colour outside their
    # ranges: they attach nothing, the document opens with the others' tiles.
    bad = [DEUCE[0] + (0,), (500, 0, 0, 8, 0), (0, 1, 0, 8, 0), (1, 2, 0, 3, 0), (1, 0, 5, 3, 0),
           (1, 0, 0, 99, 0), (1, 0, 0, 3, 0)]
    files["edge_beyond.body"] = body(bad)
    # A view that is no view: the window fits the tiling anew; a zoom factor that is
    # no number takes 1.01.
    files["half_width_nan.body"] = body([m + (0,) for m in DEUCE], r=reals(raw={2: NAN}))
    files["half_width_zero.body"] = body([m + (0,) for m in DEUCE], r=reals(half=0))
    files["half_width_negative.body"] = body([m + (0,) for m in DEUCE], r=reals(half=-2))
    files["centre_infinite.body"] = body([m + (0,) for m in DEUCE], r=reals(raw={0: INF}))
    files["zoom_nan.body"] = body([m + (0,) for m in DEUCE], r=reals(raw={3: NAN}))
    files["zoom_tiny.body"] = body([m + (0,) for m in DEUCE], r=reals(zoom=Fraction(1, 10 ** 14)))

    # Refused with 11.
    files["count_6000.body"] = body([m + (0,) for m in DEUCE], last=6000)
    files["count_-2.body"] = body([m + (0,) for m in DEUCE], last=-2)
    files["count_32767.body"] = body([m + (0,) for m in DEUCE], last=32767)
    files["count_-32768.body"] = body([m + (0,) for m in DEUCE], last=-32768)
    # The count says eight moves, six follow (then the lists, read as moves, run out).
    files["short.body"] = body([m + (0,) for m in DEUCE], last=7)
    files["cut_in_reals.body"] = body([m + (0,) for m in DEUCE])[:40 + 20 + 55]
    files["trailing_byte.body"] = body([m + (0,) for m in DEUCE], tail=b"\0")
    files["notes_unterminated.body"] = body([m + (0,) for m in DEUCE])[:-1] + b"x"
    # Five text labels announced, none there.
    files["labels_beyond.body"] = (words(last=5) + flags() + reals() + b"".join(move(*m, 0) for m in DEUCE) +
                                   shorts(5) + shorts(0) + notes(""))

    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), "wb") as fh:
            fh.write(data)
    print("wrote %d files to %s" % (len(files), folder))


if __name__ == "__main__":
    main()
