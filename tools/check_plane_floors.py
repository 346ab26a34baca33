#!/usr/bin/env python3
"""Fail when a window-free floor of the plane includes one of the plane's windows.

The plane folder keeps its window levels (TFigrAWin .. TFigr2Win, the kinds'
registration, the window's own loops) at its top, and below them floors that know no
window: exec/ (the step executors), model/ (the data and maths of the document),
paint/ (the painters over a paint context) and dialogs/ (each names the host it
needs). A file on a floor that includes a header from the plane folder's top, or any
Figr*Win.h header of the plane, is reported with its line. Exit status 0 when there
is none, 1 otherwise.
"""

import argparse
import os
import re
import sys

FLOORS = ("exec", "model", "paint", "dialogs")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("plane", help="the plane's source folder (src/plane)")
    return parser.parse_args(argv)


def is_window_header(path):
    """An include path naming a plane window header."""
    if not path.startswith("plane/"):
        return False
    rest = path[len("plane/"):]
    if "/" not in rest:
        return True
    return re.fullmatch(r"Figr\w*Win\.h", os.path.basename(rest)) is not None


def offending_includes(plane):
    found = []
    for floor in FLOORS:
        for root, _, files in os.walk(os.path.join(plane, floor)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and is_window_header(m.group(1)):
                            found.append((os.path.relpath(path, plane), number, m.group(1)))
    return found


def main(argv):
    args = parse_args(argv)
    if not all(os.path.isdir(os.path.join(args.plane, floor)) for floor in FLOORS):
        print("%s: not the plane's source folder (no %s)" % (args.plane, "/".join(FLOORS)), file=sys.stderr)
        return 1
    found = offending_includes(args.plane)
    for path, number, header in found:
        print("plane/%s:%d: includes the window header %s" % (path, number, header))
    if found:
        print("%d include(s) of a plane window from a window-free floor" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
