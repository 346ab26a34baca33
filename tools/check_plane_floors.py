#!/usr/bin/env python3
"""Fail when a window-free floor of the plane includes one of the plane's windows.

The plane folder keeps its window levels (TFigrAWin .. TFigr2Win, the kinds'
registration, the window's own loops) at its top, and below them floors that know no
window: exec/ (the step executors), model/ (the data and maths of the document),
paint/ (the painters over a paint context) and dialogs/ (each names the host it
needs). A file on a floor that includes a header from the plane folder's top, or any
Figr*Win.h header of the plane, is reported with its line; so is a dialog that
includes a command module (the module opens the dialog, so the dialog declares the
host it needs instead). Exit status 0 when there is none, 1 otherwise.

With --self-test the check first runs on a small fixture tree with one fault of
each kind and one clean file, and fails unless it reports exactly the faults.
"""

import argparse
import os
import re
import sys
import tempfile

FLOORS = ("exec", "model", "paint", "dialogs")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("plane", help="the plane's source folder (src/plane)")
    parser.add_argument("--self-test", action="store_true", help="prove the check on a fixture first")
    return parser.parse_args(argv)


def is_window_header(path):
    """An include path naming a plane window header."""
    if not path.startswith("plane/"):
        return False
    rest = path[len("plane/"):]
    if "/" not in rest:
        return True
    return re.fullmatch(r"Figr\w*Win\.h", os.path.basename(rest)) is not None


def is_command_module(path):
    """An include path naming one of the plane's command modules."""
    return path.startswith("plane/commands/")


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
                        if not m:
                            continue
                        header = m.group(1)
                        if is_window_header(header):
                            found.append((os.path.relpath(path, plane), number, header, "window header"))
                        elif floor == "dialogs" and is_command_module(header):
                            found.append((os.path.relpath(path, plane), number, header, "command module"))
    return found


FIXTURE = {
    "FigrEWin.h": "#pragma once\n",
    "commands/MarkCommands.h": '#pragma once\n#include "plane/dialogs/MarkDlg.h"\n',
    "dialogs/MarkDlg.h": '#pragma once\n#include "framework/Dialogs.h"\n',
    "dialogs/MarkDlg.cpp": '#include "plane/dialogs/MarkDlg.h"\n#include "plane/commands/MarkCommands.h"\n',
    "exec/Steps.cpp": '#include "plane/exec/PlaneExec.h"\n#include "plane/FigrEWin.h"\n',
    "model/Marks.h": '#pragma once\n#include "plane/model/PlaneModel.h"\n',
    "paint/MarkPaint.cpp": '#include "plane/paint/MarkPaint.h"\n#include "plane/FigrC2Win.h"\n',
}
FIXTURE_FAULTS = [
    ("dialogs/MarkDlg.cpp", 2, "plane/commands/MarkCommands.h", "command module"),
    ("exec/Steps.cpp", 2, "plane/FigrEWin.h", "window header"),
    ("paint/MarkPaint.cpp", 2, "plane/FigrC2Win.h", "window header"),
]


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for name, text in FIXTURE.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        found = sorted(offending_includes(root))
    if found != FIXTURE_FAULTS:
        print("self-test: expected %r, found %r" % (FIXTURE_FAULTS, found), file=sys.stderr)
        return False
    return True


def main(argv):
    args = parse_args(argv)
    if args.self_test and not self_test():
        return 1
    if not all(os.path.isdir(os.path.join(args.plane, floor)) for floor in FLOORS):
        print("%s: not the plane's source folder (no %s)" % (args.plane, "/".join(FLOORS)), file=sys.stderr)
        return 1
    found = offending_includes(args.plane)
    for path, number, header, what in found:
        print("plane/%s:%d: includes the %s %s" % (path, number, what, header))
    if found:
        print("%d include(s) of a plane window or, from a dialog, of a command module" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
