#!/usr/bin/env python3
"""Closed forms of the exact coordinate constants, evaluated with mpmath at 40 digits.

  coord_values.py table   -> writes src/kernel/CoordValueTable.cpp (each entry the nearest double)
  coord_values.py ref     -> writes tests/kernel/data/coord_values.tsv (index, 40-digit value)

Entries without a closed form or fixed decimal here are vertex coordinates of the library
solids (and unused fillers): `table` takes them from tools/polyhedra/coord_values.tsv, the
library data's table, after checking that the data agrees with every entry fixed here.
"""
import os
import sys

from mpmath import mp, mpf, sqrt, sin, cos, tan, pi

import toolargs

mp.dps = 40
s2, s3, s5, s6 = sqrt(2), sqrt(3), sqrt(5), sqrt(6)

F = {
    0: 0, 1: s2, 2: 1 + s2, 3: (2 + s2) / 2, 4: (1 + s2) / 2, 5: (1 + 2 * s2) / 2, 6: s3 / 6, 7: s3 / 3,
    8: (1 + s5) / 4, 9: cos(2 * pi / 5), 10: (3 + s5) / 4, 11: sqrt((5 - s5) / 40),
    12: sqrt((5 + 2 * s5) / 20), 13: sqrt((5 + s5) / 10), 15: sqrt((5 + s5) / 40), 17: sin(2 * pi / 5),
    18: s6 / 3, 20: s3 / 2, 21: mpf(1) / 2, 22: s2 / 2, 23: 1, 24: (3 + s6) / 3, 25: (1 + s5) / 2,
    26: sqrt((5 + 2 * s5) / 4), 28: sqrt((5 - s5) / 10), 29: tan(3 * pi / 10),
    30: sqrt((25 + 11 * s5) / 40), 31: tan(3 * pi / 10), 33: 7 * s2 / 6, 34: s2 / 3, 35: 5 * s2 / 3,
    36: 3 * s2 / 2,
    42: (5 + 4 * s5) / 10, 44: sqrt((9 + 3 * s5) / 8), 61: (3 + s6) / 4, 65: (1 + s6) / 4,
    67: sqrt(s3 - 1), 71: sqrt((25 - 2 * s5) / 20), 73: sqrt(s2 / 2), 74: s2 / 6, 76: (5 + s5) / 4,
    77: s2 / 4, 78: sqrt((25 + 11 * s5) / 8), 79: sqrt((25 + 10 * s5) / 4), 80: (3 + s5) / 2,
    81: sqrt((25 + 11 * s5) / 10), 86: (2 + s5) / 2, 87: sqrt((5 - 2 * s5) / 20),
    88: sqrt((25 - 11 * s5) / 40), 89: tan(pi / 10), 90: (3 - s5) / 4, 91: sqrt((25 - 11 * s5) / 8),
    92: (s5 - 2) / 2, 94: sqrt((25 - 11 * s5) / 10), 95: sin(pi / 5),
    103: (5 + 3 * s5) / 4, 105: sqrt((20 + 8 * s5) / 5), 106: tan(2 * pi / 5), 107: (4 + s5) / 2,
    108: (25 + 13 * s5) / 20, 109: (15 + 13 * s5) / 20, 111: (10 + 9 * s5) / 10,
    120: sqrt((9 + 4 * s5) / 12), 121: sqrt((3 + s5) / 6), 122: s3, 123: 2 * s3 / 3,
    126: (15 + s5) / 20, 129: (10 + 3 * s5) / 10, 132: (5 + s5) / 20,
    19: sqrt((45 + 18 * s5) / 20), 40: sqrt((65 + 19 * s5) / 50), 43: sqrt((25 - 2 * s5) / 100),
    84: sqrt((65 + 22 * s5) / 20), 93: sqrt((65 - 29 * s5) / 40), 97: sqrt((65 - 29 * s5) / 50),
    98: sqrt((65 - 29 * s5) / 10), 101: sqrt((65 + 29 * s5) / 40), 135: sqrt((45 + 18 * s5) / 100),
    170: sqrt((50 - 22 * s5) / 25), 175: sqrt((25 - 11 * s5) / 50), 188: sqrt((45 - 18 * s5) / 25),
    206: sqrt((45 + 9 * s5) / 40), 213: sqrt((65 + 29 * s5) / 10), 214: sqrt((65 + 19 * s5) / 40),
    208: (3 + 3 * s5) / 4, 209: (7 + 3 * s5) / 4, 212: (3 + 2 * s5) / 2, 215: sqrt((25 + 2 * s5) / 20),
    217: sqrt((10 + 2 * s5) / 5), 218: sqrt((7 + 3 * s5) / 24), 219: sqrt((7 + 3 * s5) / 6),
    220: sqrt((3 - s5) / 24), 221: sqrt((15 + 5 * s5) / 24),
    416: mpf(1) / 3, 417: s6 / 6, 418: 2 * s2 / 3, 419: 2 * s5 / 5, 420: s5 / 5, 421: (5 + s5) / 10,
    422: (5 - s5) / 10, 423: sqrt((5 + s5) / 30), 424: sqrt((3 - s5) / 6), 425: sqrt((5 + 2 * s5) / 15),
    426: sqrt((5 - 2 * s5) / 15), 427: sqrt((10 - 2 * s5) / 15), 428: sqrt((10 + 2 * s5) / 15),
    429: sqrt((5 - s5) / 30),
    430: 2 * s3, 431: 3 * s3, 432: 4 * s3, 433: 5 * s3, 434: 6 * s3, 435: 7 * s3, 436: 2 * s2,
    437: 3 * s2, 438: 2, 439: 3, 440: 4, 441: 5, 442: 6, 443: 1 + s3, 444: 2 + s3, 445: 3 + s3,
    446: 4 + s3, 447: 1 + 2 * s3, 448: 2 + 2 * s3, 449: 3 + 2 * s3, 450: 4 + 2 * s3, 451: 4 + 3 * s3,
    452: 4 + 4 * s3, 453: 6 + 4 * s3, 454: 6 + 5 * s3, 455: 6 + 6 * s3, 456: 7 + 5 * s3,
    457: 7 + 6 * s3, 458: 2 + s2, 459: 2 + 2 * s2, 460: 2 + 3 * s2, 461: s3 - 1, 462: 3 + 3 * s3,
    463: 5 + s3, 464: 6 + s3, 465: 1 + 3 * s3, 466: 5 + 2 * s3, 467: 5 + 3 * s3, 468: 6 + 3 * s3,
}
# Short decimals and the library-solid coordinates known so far (stored as given).
DECIMALS = {
    104: "6.04", 216: "3.83", 276: "0.1339", 277: "0.1337", 278: "2.138",
    14: "1.8506508083520399", 16: "0.8623970038594585", 133: "1.44903617327171",
    200: "0.6273480837499406", 415: "0.2123148778164148",
}
COUNT = 469


def root():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def library_values():
    """index -> value text of tools/polyhedra/coord_values.tsv, checked against F and DECIMALS."""
    values = {}
    with open(os.path.join(root(), "tools/polyhedra/coord_values.tsv")) as f:
        for line in f:
            if line.startswith("#") or line.startswith("index"):
                continue
            cols = line.rstrip("\n").split("\t")
            values[int(cols[0])] = cols[1]
    if sorted(values) != list(range(COUNT)):
        sys.exit("coord_values.py: the library table does not list entries 0..%d once each" % (COUNT - 1))
    for i, v in values.items():
        if i in F and abs(mpf(v) - F[i]) > mpf(10) ** -35 * max(1, abs(F[i])):
            sys.exit("coord_values.py: the library table differs from the closed form of entry %d" % i)
        if i in DECIMALS and float(v) != float(DECIMALS[i]):
            sys.exit("coord_values.py: the library table differs from the decimal of entry %d" % i)
    return values


def write_table():
    library = library_values()
    lines = []
    for i in range(COUNT):
        if i in F:
            lines.append("    %s, // %d" % (repr(float(F[i])), i))
        elif i in DECIMALS:
            lines.append("    %s, // %d" % (DECIMALS[i], i))
        else:
            lines.append("    %s, // %d" % (repr(float(library[i])), i))
    src = """// Generated by tools/coord_values.py table; do not edit by hand.
// Each entry is a double value held as an extended real, as the vertex tables expect.
#include "kernel/CoordValueTable.h"

namespace kv {

const Real CoordValueTable[CoordValueCount] = {
%s
};

} // namespace kv
""" % "\n".join(lines)
    with open(os.path.join(root(), "src/kernel/CoordValueTable.cpp"), "w") as f:
        f.write(src)


def write_ref():
    with open(os.path.join(root(), "tests/kernel/data/coord_values.tsv"), "w") as f:
        f.write("# index\tvalue (mpmath, 40 digits) of the closed forms\n")
        for i in sorted(F):
            f.write("%d\t%s\n" % (i, mp.nstr(mpf(F[i]), 40, strip_zeros=False)))


if __name__ == "__main__":
    parser = toolargs.parser(__doc__)
    parser.add_argument("what", choices=["table", "ref"], help="the table to write")
    if parser.parse_args().what == "table":
        write_table()
    else:
        write_ref()
