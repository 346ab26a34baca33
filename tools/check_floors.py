#!/usr/bin/env python3
"""Fail when a file of a construction kind includes a file of the same kind on a higher floor.

The engine and the kinds built on it (plane, solid, solidview, sphere) share one floor
order, lowest first:

    model/                              records and values
    io/, exec/                          the document blocks, the step executors
    doc/                                the kind's document adapter, the engine's open document
    paint/, tools/, commands/, dialogs/ painters, mouse tools, command modules, dialogs
      (and the engine's kind/: the value a construction kind gives the engine)
    the window level files              the folder's top, the engine's win/

A file may include any file of its kind on its own floor or below. An include of a
higher floor is reported with its line, and so is a dialog that includes a command
module (the module opens the dialog, so the dialog declares the host it needs
instead). A header named Figr*Win.h is a window level wherever it sits. A subfolder
the table does not know is reported too, so that a new folder is given its floor.
Exit status 0 when there is none, 1 otherwise.

With --self-test the check first runs on two small fixture trees, one clean and one
with a fault of every kind, and fails unless it passes the first and reports exactly
the faults of the second.
"""

import argparse
import os
import re
import sys
import tempfile

MODEL, IO_EXEC, DOC, USES, WINDOW = range(5)
FLOOR_NAMES = {MODEL: "model", IO_EXEC: "io/exec", DOC: "doc", USES: "paint/tools/commands/dialogs",
               WINDOW: "window"}

# Subfolder -> floor, the same in every kind; "" is the kind's top.
FLOORS = {
    "model": MODEL,
    "io": IO_EXEC,
    "exec": IO_EXEC,
    "doc": DOC,
    "paint": USES,
    "tools": USES,
    "commands": USES,
    "dialogs": USES,
    "kind": USES,
    "win": WINDOW,
    "": WINDOW,
}
# Where a kind's folder differs: the engine's top holds the expression language (the
# evaluator, its texts and the user functions), which the model's records evaluate,
# and its window levels sit in win/.
KIND_FLOORS = {
    "engine": {"": MODEL},
    "plane": {},
    "solid": {},
    "solidview": {},
    "sphere": {},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
WINDOW_HEADER = re.compile(r"Figr\w*Win\.h")


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", help="the source folder (src), holding one folder per kind")
    parser.add_argument("--self-test", action="store_true", help="prove the check on fixtures first")
    return parser.parse_args(argv)


def place(path):
    """(kind, subfolder, floor) of a path relative to the source folder, floor None when
    the subfolder has none; None when the path is in no kind of the table."""
    parts = path.split("/")
    if len(parts) < 2 or parts[0] not in KIND_FLOORS:
        return None
    kind = parts[0]
    folder = parts[1] if len(parts) > 2 else ""
    if WINDOW_HEADER.fullmatch(parts[-1]):
        return kind, folder, WINDOW
    floor = KIND_FLOORS[kind].get(folder, FLOORS.get(folder))
    return kind, folder, floor


def faults_in(src):
    found = []
    for kind in sorted(KIND_FLOORS):
        top = os.path.join(src, kind)
        for base, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(base, name), src).replace(os.sep, "/")
                _, folder, floor = place(path)
                if floor is None:
                    found.append((path, 0, "%s/%s/ has no floor in the table" % (kind, folder)))
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = place(m.group(1))
                        if target is None or target[0] != kind or target[2] is None:
                            continue
                        if target[2] > floor:
                            found.append((path, number, "the %s floor includes %s from the %s floor"
                                          % (FLOOR_NAMES[floor], m.group(1), FLOOR_NAMES[target[2]])))
                        elif folder == "dialogs" and target[1] == "commands":
                            found.append((path, number, "a dialog includes the command module %s" % m.group(1)))
    return found


GOOD_FIXTURE = {
    "engine/ExprEngine.h": '#pragma once\n#include "engine/model/StepTypes.h"\n',
    "engine/model/StepTypes.h": "#pragma once\n",
    "engine/model/Model.h": '#pragma once\n#include "engine/ExprEngine.h"\n',
    "engine/exec/Steps.cpp": '#include "engine/model/Model.h"\n#include "kernel/Vec2.h"\n',
    "engine/commands/LineCommands.cpp": '#include "engine/exec/Steps.h"\n#include "engine/commands/OptionIds.h"\n',
    "engine/doc/ConstructionDocument.h": '#pragma once\n#include "engine/exec/Steps.h"\n#include "engine/model/Model.h"\n',
    "engine/tools/FigureTools.cpp": '#include "engine/doc/ConstructionDocument.h"\n',
    "engine/win/FigrWin.h": '#pragma once\n#include "engine/commands/LineCommands.h"\n',
    "plane/FigrEWin.h": '#pragma once\n#include "plane/doc/PlaneKindDocument.h"\n#include "engine/win/FigrWin.h"\n',
    "plane/doc/PlaneKindDocument.cpp": '#include "plane/io/PlaneDocumentIo.h"\n#include "plane/exec/PlaneHooks.h"\n',
    "plane/io/PlaneDocumentIo.cpp": '#include "plane/model/Conics.h"\n#include "engine/model/Model.h"\n',
    "plane/dialogs/MarkDlg.cpp": '#include "plane/paint/MarkPaint.h"\n#include "plane/doc/PlaneKindDocument.h"\n',
    "sphere/paint/SpherePaint.cpp": '#include "solidview/FigrRWin.h"\n#include "sphere/tools/SphereTools.h"\n',
}
BAD_FIXTURE = dict(GOOD_FIXTURE)
BAD_FIXTURE.update({
    "engine/ExprEngine.cpp": '#include "engine/ExprEngine.h"\n#include "engine/io/Blocks.h"\n',
    "engine/commands/ListCommands.cpp": '#include "engine/model/Model.h"\n#include "engine/win/OptionCommands.h"\n',
    "engine/doc/ConstructionDocument.cpp": '#include "engine/doc/ConstructionDocument.h"\n#include "engine/win/Figr10Win.h"\n',
    "engine/exec/Replay.cpp": '#include "engine/doc/ConstructionDocument.h"\n',
    "plane/model/Marks.h": '#pragma once\n#include "plane/io/PlaneBlocks.h"\n',
    "plane/exec/Steps.cpp": '#include "plane/doc/PlaneKindDocument.h"\n#include "plane/model/Marks.h"\n',
    "plane/paint/MarkPaint.cpp": '#include "plane/paint/MarkPaint.h"\n#include "plane/FigrC2Win.h"\n',
    "plane/dialogs/MarkDlg.cpp": '#include "plane/dialogs/MarkDlg.h"\n#include "plane/commands/MarkCommands.h"\n',
    "solidview/io/Io.cpp": '#include "solidview/paint/Highlights.h"\n',
    "sphere/model/SphereModel.h": '#pragma once\n#include "sphere/SphereHooks.h"\n',
    "sphere/exec/Steps.cpp": '#include "sphere/model/Deep/FigrSWin.h"\n',
    "solid/extra/Loose.cpp": '#include "solid/model/Camera.h"\n',
})
BAD_FAULTS = [
    ("engine/ExprEngine.cpp", 2, "the model floor includes engine/io/Blocks.h from the io/exec floor"),
    ("engine/commands/ListCommands.cpp", 2,
     "the paint/tools/commands/dialogs floor includes engine/win/OptionCommands.h from the window floor"),
    ("engine/doc/ConstructionDocument.cpp", 2, "the doc floor includes engine/win/Figr10Win.h from the window floor"),
    ("engine/exec/Replay.cpp", 1, "the io/exec floor includes engine/doc/ConstructionDocument.h from the doc floor"),
    ("plane/dialogs/MarkDlg.cpp", 2, "a dialog includes the command module plane/commands/MarkCommands.h"),
    ("plane/exec/Steps.cpp", 1, "the io/exec floor includes plane/doc/PlaneKindDocument.h from the doc floor"),
    ("plane/model/Marks.h", 2, "the model floor includes plane/io/PlaneBlocks.h from the io/exec floor"),
    ("plane/paint/MarkPaint.cpp", 2,
     "the paint/tools/commands/dialogs floor includes plane/FigrC2Win.h from the window floor"),
    ("solid/extra/Loose.cpp", 0, "solid/extra/ has no floor in the table"),
    ("solidview/io/Io.cpp", 1,
     "the io/exec floor includes solidview/paint/Highlights.h from the paint/tools/commands/dialogs floor"),
    ("sphere/exec/Steps.cpp", 1, "the io/exec floor includes sphere/model/Deep/FigrSWin.h from the window floor"),
    ("sphere/model/SphereModel.h", 2, "the model floor includes sphere/SphereHooks.h from the window floor"),
]


def run_on(fixture):
    with tempfile.TemporaryDirectory() as root:
        for name, text in fixture.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return sorted(faults_in(root))


def self_test():
    good = run_on(GOOD_FIXTURE)
    if good:
        print("self-test: the clean fixture gave %r" % good, file=sys.stderr)
        return False
    bad = run_on(BAD_FIXTURE)
    if bad != BAD_FAULTS:
        print("self-test: expected %r,\nfound %r" % (BAD_FAULTS, bad), file=sys.stderr)
        return False
    return True


def main(argv):
    args = parse_args(argv)
    if args.self_test and not self_test():
        return 1
    missing = [kind for kind in KIND_FLOORS if not os.path.isdir(os.path.join(args.src, kind))]
    if missing:
        print("%s: not the source folder (no %s)" % (args.src, ", ".join(missing)), file=sys.stderr)
        return 1
    found = faults_in(args.src)
    for path, number, what in found:
        print("%s:%d: %s" % (path, number, what))
    if found:
        print("%d include(s) against the floor order" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
