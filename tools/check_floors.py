#!/usr/bin/env python3
"""Fail on an include against the floor order of a construction kind, and on an include
loop among the files of any one folder of the source tree.

The floors. The engine and the kinds built on it (plane, solid, solidview, sphere) share
one floor order, lowest first:

    model/                              records and values
    io/, exec/                          the document blocks, the step executors
    doc/                                the kind's document adapter, the engine's open document
    paint/, tools/, commands/, dialogs/ painters, mouse tools, command modules, dialogs
      (and the engine's kind/: the value a construction kind gives the engine)
    the window levels                   at the kind's top, the engine's win/
    the registration file               at the kind's top

A file may include any file of its kind on its own floor or below. An include of a
higher floor is reported with its line, and so is a dialog that includes a command
module (the module opens the dialog, so the dialog declares the host it needs
instead). A subfolder the table does not know is reported too, so that a new folder is
given its floor.

The files at a kind's top are not all windows. They are placed by what they are:
- a window level: a file named *Win.h or *Win.cpp (Figr*Win, and the special windows'
  PenrWin, RGBWin, ...), wherever it sits; and a source without a header of its own
  name, since those are the long window levels split by topic (PlaneMouse.cpp,
  FigrRCurves.cpp define a level's members);
- the registration file, *Kinds.h and *Kinds.cpp: it builds the kind's windows for the
  factory, so it sits above them and nothing else of the kind includes it;
- any other file is a helper beside the windows (PlaneCoasters, FaceWinHost,
  SolidSettings, PlaneDocument.h): it sits on the floor of the painters and dialogs, so
  a helper that includes a window level is reported. A window hands a helper what it
  needs through a host or the values, as the modules below it do.
The engine's top holds the expression language (the evaluator, its texts and the user
functions), which the model's records evaluate: it is the engine's model floor.

The loops. In every folder of the source tree (the kinds above and kernel, platform,
framework, view, special with its topic folders, app), the files of the folder must
not include each other in a circle. A header and the source of the same name count as
one file, the source being the header's implementation: A.cpp including B.h while
B.cpp includes A.h is a loop, since neither pair builds, reads or tests without the
other. Each loop (a strongly connected part of the folder's include graph) is reported
once, with its files and the includes that close it. The folders outside the kinds
have no floors (special's subfolders are topics, not floors), only this check.

Exit status 0 when there is nothing to report, 1 otherwise.

With --self-test the check first runs on two small fixture trees, one clean and one
with a fault of every kind (a same-folder loop and a helper at a kind's top that
includes a window level among them), and fails unless it passes the first and reports
exactly the faults of the second.
"""

import argparse
import os
import re
import sys
import tempfile

MODEL, IO_EXEC, DOC, USES, WINDOW, REGISTRATION = range(6)
FLOOR_NAMES = {MODEL: "model", IO_EXEC: "io/exec", DOC: "doc", USES: "paint/tools/commands/dialogs",
               WINDOW: "window", REGISTRATION: "registration"}

# Subfolder -> floor, the same in every kind.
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
}
# The kinds with floors; where a kind's folder differs from the table (the engine's top
# is its expression language on the model floor).
KIND_FLOORS = {
    "engine": {"": MODEL},
    "plane": {},
    "solid": {},
    "solidview": {},
    "sphere": {},
}
# The folders with the loop check only.
PLAIN_FOLDERS = ["kernel", "platform", "framework", "view", "special", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
WINDOW_FILE = re.compile(r"\w*Win\.(h|cpp)")
REGISTRATION_FILE = re.compile(r"\w*Kinds\.(h|cpp)")
SOURCES = (".h", ".cpp")


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", help="the source folder (src), holding one folder per subsystem")
    parser.add_argument("--self-test", action="store_true", help="prove the check on fixtures first")
    return parser.parse_args(argv)


def stem(path):
    return os.path.splitext(path)[0]


def place(src, path):
    """(kind, subfolder, floor) of a path relative to the source folder, floor None when
    the subfolder has none; None when the path is in no kind of the table."""
    parts = path.split("/")
    if len(parts) < 2 or parts[0] not in KIND_FLOORS:
        return None
    kind = parts[0]
    folder = parts[1] if len(parts) > 2 else ""
    name = parts[-1]
    if WINDOW_FILE.fullmatch(name):
        return kind, folder, WINDOW
    if folder in KIND_FLOORS[kind]:
        return kind, folder, KIND_FLOORS[kind][folder]
    if folder:
        return kind, folder, FLOORS.get(folder)
    if REGISTRATION_FILE.fullmatch(name):
        return kind, folder, REGISTRATION
    if name.endswith(".cpp") and not os.path.exists(os.path.join(src, stem(path) + ".h")):
        return kind, folder, WINDOW  # a window level's members split off by topic
    return kind, folder, USES


def source_files(src, top):
    """Every header and source under src/top, as paths relative to src."""
    found = []
    for base, dirs, files in os.walk(os.path.join(src, top)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                found.append(os.path.relpath(os.path.join(base, name), src).replace(os.sep, "/"))
    return found


def includes_of(src, path):
    """(line number, included path as written) of the quoted includes of a file."""
    with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
        return [(number, m.group(1)) for number, line in enumerate(f, 1) for m in [INCLUDE.match(line)] if m]


def floor_faults(src):
    found = []
    for kind in sorted(KIND_FLOORS):
        for path in source_files(src, kind):
            _, folder, floor = place(src, path)
            if floor is None:
                found.append((path, 0, "%s/%s/ has no floor in the table" % (kind, folder)))
                continue
            for number, included in includes_of(src, path):
                target = place(src, included)
                if target is None or target[0] != kind or target[2] is None:
                    continue
                if target[2] > floor:
                    found.append((path, number, "the %s floor includes %s from the %s floor"
                                  % (FLOOR_NAMES[floor], included, FLOOR_NAMES[target[2]])))
                elif folder == "dialogs" and target[1] == "commands":
                    found.append((path, number, "a dialog includes the command module %s" % included))
    return found


def strong_parts(graph):
    """The strongly connected parts of more than one node (Tarjan, without recursion)."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))
    return parts


def loop_faults(src):
    """One fault per include loop among the files of one folder; a header and the source
    of its name are one node."""
    by_folder = {}
    for top in sorted(KIND_FLOORS) + PLAIN_FOLDERS:
        for path in source_files(src, top):
            by_folder.setdefault(os.path.dirname(path), []).append(path)
    found = []
    for folder in sorted(by_folder):
        paths = by_folder[folder]
        nodes = {stem(p) for p in paths}
        graph = {n: set() for n in nodes}
        edges = []
        for path in paths:
            for _, included in includes_of(src, path):
                target = stem(included)
                if os.path.dirname(included) == folder and target in nodes and target != stem(path):
                    graph[stem(path)].add(target)
                    edges.append((stem(path), target, "%s includes %s"
                                   % (os.path.basename(path), os.path.basename(included))))
        for part in strong_parts(graph):
            closing = sorted({text for a, b, text in edges if a in part and b in part})
            found.append((folder, 0, "an include loop of %d files: %s (%s)"
                          % (len(part), ", ".join(os.path.basename(n) for n in part), "; ".join(closing))))
    return found


def faults_in(src):
    return floor_faults(src) + loop_faults(src)


GOOD_FIXTURE = {
    "engine/ExprEngine.h": '#pragma once\n#include "engine/model/StepTypes.h"\n',
    "engine/model/StepTypes.h": "#pragma once\n",
    "engine/model/Model.h": '#pragma once\n#include "engine/ExprEngine.h"\n',
    "engine/exec/Steps.h": '#pragma once\n#include "engine/model/Model.h"\n',
    "engine/exec/Steps.cpp": '#include "engine/exec/Steps.h"\n#include "engine/exec/Hooks.h"\n#include "kernel/Vec2.h"\n',
    "engine/exec/Hooks.h": '#pragma once\n#include "engine/model/Model.h"\n',
    "engine/exec/Hooks.cpp": '#include "engine/exec/Hooks.h"\n',
    "engine/exec/Rows.h": '#pragma once\n#include "engine/exec/Steps.h"\n',
    "engine/commands/LineCommands.cpp": '#include "engine/exec/Steps.h"\n#include "engine/commands/OptionIds.h"\n',
    "engine/doc/ConstructionDocument.h": '#pragma once\n#include "engine/exec/Steps.h"\n#include "engine/model/Model.h"\n',
    "engine/tools/FigureTools.cpp": '#include "engine/doc/ConstructionDocument.h"\n',
    "engine/win/FigrWin.h": '#pragma once\n#include "engine/commands/LineCommands.h"\n',
    "plane/FigrEWin.h": '#pragma once\n#include "plane/doc/PlaneKindDocument.h"\n#include "engine/win/FigrWin.h"\n',
    "plane/FigrEWin.cpp": '#include "plane/FigrEWin.h"\n#include "plane/PlaneCoasters.h"\n',
    "plane/PlaneMouse.cpp": '#include "plane/FigrEWin.h"\n',
    "plane/PlaneKinds.h": "#pragma once\n",
    "plane/PlaneKinds.cpp": '#include "plane/PlaneKinds.h"\n#include "plane/FigrEWin.h"\n',
    "plane/PlaneCoasters.h": '#pragma once\n#include "plane/paint/MarkPaint.h"\n',
    "plane/PlaneCoasters.cpp": '#include "plane/PlaneCoasters.h"\n#include "plane/PlaneDocument.h"\n',
    "plane/PlaneDocument.h": '#pragma once\n#include "plane/io/PlaneDocumentIo.h"\n',
    "plane/doc/PlaneKindDocument.cpp": '#include "plane/io/PlaneDocumentIo.h"\n#include "plane/exec/PlaneHooks.h"\n',
    "plane/io/PlaneDocumentIo.cpp": '#include "plane/model/Conics.h"\n#include "engine/model/Model.h"\n',
    "plane/dialogs/MarkDlg.cpp": '#include "plane/paint/MarkPaint.h"\n#include "plane/doc/PlaneKindDocument.h"\n',
    "sphere/paint/SpherePaint.cpp": '#include "solidview/FigrRWin.h"\n#include "sphere/tools/SphereTools.h"\n',
    "platform/Window.h": "#pragma once\n",
    "platform/Window.cpp": '#include "platform/Window.h"\n',
    "platform/Application.h": '#pragma once\n#include "platform/Window.h"\n',
    "platform/Application.cpp": '#include "platform/Application.h"\n#include "platform/Window.h"\n',
    "special/voronoi/VoronoiCells.h": '#pragma once\n#include "special/SpecialDocuments.h"\n',
    "special/SpecialDocuments.h": '#pragma once\n#include "special/voronoi/VoronoiCells.h"\n',
}
BAD_FIXTURE = dict(GOOD_FIXTURE)
BAD_FIXTURE.update({
    "engine/ExprEngine.cpp": '#include "engine/ExprEngine.h"\n#include "engine/io/Blocks.h"\n',
    "engine/commands/ListCommands.cpp": '#include "engine/model/Model.h"\n#include "engine/win/OptionCommands.h"\n',
    "engine/doc/ConstructionDocument.cpp": '#include "engine/doc/ConstructionDocument.h"\n#include "engine/win/Figr10Win.h"\n',
    "engine/exec/Replay.cpp": '#include "engine/doc/ConstructionDocument.h"\n',
    # A loop through three header and source pairs: no header includes another's twice.
    "engine/exec/Hooks.cpp": '#include "engine/exec/Hooks.h"\n#include "engine/exec/Rows.h"\n',
    "plane/model/Marks.h": '#pragma once\n#include "plane/io/PlaneBlocks.h"\n',
    "plane/exec/Steps.cpp": '#include "plane/doc/PlaneKindDocument.h"\n#include "plane/model/Marks.h"\n',
    "plane/paint/MarkPaint.cpp": '#include "plane/paint/MarkPaint.h"\n#include "plane/FigrC2Win.h"\n',
    "plane/dialogs/MarkDlg.cpp": '#include "plane/dialogs/MarkDlg.h"\n#include "plane/commands/MarkCommands.h"\n',
    # A helper at the kind's top reaching up into a window level, and a window level
    # reaching up into the registration file.
    "plane/PlaneCoasters.cpp": '#include "plane/PlaneCoasters.h"\n#include "plane/FigrEWin.h"\n',
    "plane/FigrC1Win.cpp": '#include "plane/FigrEWin.h"\n#include "plane/PlaneKinds.h"\n',
    "solidview/io/Io.cpp": '#include "solidview/paint/Highlights.h"\n',
    "sphere/model/SphereModel.h": '#pragma once\n#include "sphere/SphereHooks.h"\n',
    "sphere/exec/Steps.cpp": '#include "sphere/model/Deep/FigrSWin.h"\n',
    "solid/extra/Loose.cpp": '#include "solid/model/Camera.h"\n',
    # A loop in a folder without floors.
    "platform/Window.cpp": '#include "platform/Window.h"\n#include "platform/Application.h"\n',
    "platform/Window.h": '#pragma once\n#include "platform/Application.h"\n',
})
BAD_FAULTS = sorted([
    ("engine/ExprEngine.cpp", 2, "the model floor includes engine/io/Blocks.h from the io/exec floor"),
    ("engine/commands/ListCommands.cpp", 2,
     "the paint/tools/commands/dialogs floor includes engine/win/OptionCommands.h from the window floor"),
    ("engine/doc/ConstructionDocument.cpp", 2, "the doc floor includes engine/win/Figr10Win.h from the window floor"),
    ("engine/exec", 0, "an include loop of 3 files: Hooks, Rows, Steps "
     "(Hooks.cpp includes Rows.h; Rows.h includes Steps.h; Steps.cpp includes Hooks.h)"),
    ("engine/exec/Replay.cpp", 1, "the io/exec floor includes engine/doc/ConstructionDocument.h from the doc floor"),
    ("plane/FigrC1Win.cpp", 2, "the window floor includes plane/PlaneKinds.h from the registration floor"),
    ("plane/PlaneCoasters.cpp", 2,
     "the paint/tools/commands/dialogs floor includes plane/FigrEWin.h from the window floor"),
    ("plane", 0, "an include loop of 2 files: FigrEWin, PlaneCoasters "
     "(FigrEWin.cpp includes PlaneCoasters.h; PlaneCoasters.cpp includes FigrEWin.h)"),
    ("plane/dialogs/MarkDlg.cpp", 2, "a dialog includes the command module plane/commands/MarkCommands.h"),
    ("plane/exec/Steps.cpp", 1, "the io/exec floor includes plane/doc/PlaneKindDocument.h from the doc floor"),
    ("plane/model/Marks.h", 2, "the model floor includes plane/io/PlaneBlocks.h from the io/exec floor"),
    ("plane/paint/MarkPaint.cpp", 2,
     "the paint/tools/commands/dialogs floor includes plane/FigrC2Win.h from the window floor"),
    ("platform", 0, "an include loop of 2 files: Application, Window "
     "(Application.cpp includes Window.h; Application.h includes Window.h; Window.cpp includes Application.h; "
     "Window.h includes Application.h)"),
    ("solid/extra/Loose.cpp", 0, "solid/extra/ has no floor in the table"),
    ("solidview/io/Io.cpp", 1,
     "the io/exec floor includes solidview/paint/Highlights.h from the paint/tools/commands/dialogs floor"),
    ("sphere/exec/Steps.cpp", 1, "the io/exec floor includes sphere/model/Deep/FigrSWin.h from the window floor"),
    ("sphere/model/SphereModel.h", 2,
     "the model floor includes sphere/SphereHooks.h from the paint/tools/commands/dialogs floor"),
])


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
    missing = [top for top in sorted(KIND_FLOORS) + PLAIN_FOLDERS if not os.path.isdir(os.path.join(args.src, top))]
    if missing:
        print("%s: not the source folder (no %s)" % (args.src, ", ".join(missing)), file=sys.stderr)
        return 1
    found = faults_in(args.src)
    for path, number, what in found:
        print("%s:%d: %s" % (path, number, what))
    if found:
        print("%d include(s) against the floor order or in a loop" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
