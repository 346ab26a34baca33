#!/usr/bin/env python3
"""Groups the test sources of each test program into unity units that compile.

Two test files may not share a unit when names they keep to themselves clash (two
helpers of one name in anonymous namespaces, a variable named like a Qt keyword
after a file that includes Qt, ...). This tool finds the clashes by compiling every
test program's sources as one unit, syntax only, and reading the compiler's errors:
each error in a file, with a note that points into another test file, is a clash
between the two. It then fills groups of at most --size files, in file-name order,
never putting two clashing files in one group, and writes tests/unity_groups.txt
("<group> <folder>/<file>.cpp" per line), which tests/CMakeLists.txt reads. A file
the list does not name (a new test file) compiles on its own until the tool runs
again.

Usage: tools/test_unity_groups.py [--size 32] [--log scan.log ...] [--also build.log ...]
Without --log it configures build/unity-scan and compiles there (a few minutes; the
output stays in build/unity-scan/scan.log). --also adds the output of a test build
that failed with the list written last: run the tool again with it until the build
passes (one unit reports only some of the clashes it holds).
"""
import argparse, collections, os, re, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESTS = os.path.join(ROOT, 'tests') + os.sep


def scan(build):
    launcher = os.path.join(tempfile.mkdtemp(), 'syntax-only.sh')
    with open(launcher, 'w') as f:
        f.write('#!/bin/bash\nout=; prev=\nfor a in "$@"; do [ "$prev" = -o ] && out=$a; prev=$a; done\n'
                '"$@" -fsyntax-only; rc=$?\n[ -n "$out" ] && touch "$out"\nexit $rc\n')
    os.chmod(launcher, 0o755)
    subprocess.run(['cmake', '-S', ROOT, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Debug',
                    '-DCMAKE_CXX_COMPILER_LAUNCHER=' + launcher, '-DKORVANE_SANITIZE=OFF',
                    '-DKORVANE_TESTS=ON', '-DKORVANE_BENCH=OFF', '-DKORVANE_TEST_UNITY_SCAN=ON'],
                   check=True, stdout=subprocess.DEVNULL)
    targets = subprocess.run(['ninja', '-C', build, '-t', 'targets', 'all'], check=True,
                             capture_output=True, text=True).stdout
    units = sorted(set(re.findall(r'tests/CMakeFiles/test_\w+\.dir/Unity/unity_\d+_cxx\.cxx\.o', targets)))
    run = subprocess.run(['ninja', '-C', build, '-k', '0'] + units, capture_output=True, text=True)
    return run.stdout + run.stderr


def clashes(log):
    """Pairs of files that cannot share a unit. A name defined in several files makes
    them all clash (one unit reports only the first redefinition of each)."""
    edges = collections.defaultdict(set)
    by_name = collections.defaultdict(set)
    current, involved, name = None, set(), None

    def close():
        if current:
            members = involved | {current}
            if name:
                by_name[name].update(members)
            for a in members:
                edges[a].update(members - {a})

    for line in log.splitlines():
        m = re.match(r'(/[^:]+):\d+:\d+: (error|note): (.*)', line)
        if not m:
            continue
        path, kind, text = m.groups()
        inside = path.startswith(TESTS) and path.endswith('.cpp')
        if kind == 'error':
            close()
            current = path[len(TESTS):] if inside else None
            involved = set()
            n = re.search(r'(?:redefinition of|conflicting declaration|conflicts with a previous declaration'
                          r'|is ambiguous).*?[‘\'](?:[^’\']*::)?([^’\':(]+)', text)
            name = n.group(1) if n else None
            if current:
                edges[current]  # a file with an error is never grouped blindly
        elif current and inside and path[len(TESTS):] != current:
            involved.add(path[len(TESTS):])
    close()
    for files in by_name.values():
        for a in files:
            edges[a].update(files - {a})
    return edges


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--size', type=int, default=32)
    ap.add_argument('--log', nargs='+', help='compiler output to read instead of scanning')
    ap.add_argument('--also', nargs='+', default=[],
                    help='more compiler output to read (a unity build that failed with the last list)')
    args = ap.parse_args()
    if args.log:
        log = ''.join(open(f, errors='replace').read() for f in args.log)
    else:
        log = scan(os.path.join(ROOT, 'build', 'unity-scan'))
        with open(os.path.join(ROOT, 'build', 'unity-scan', 'scan.log'), 'w') as f:
            f.write(log)
    log += ''.join(open(f, errors='replace').read() for f in args.also)
    edges = clashes(log)
    # An error no note ties to another file: the file compiles on its own.
    alone = {f for f, v in edges.items() if not v}
    lines = []
    for folder in sorted(os.listdir(TESTS)):
        base = os.path.join(TESTS, folder)
        if not os.path.isdir(base) or folder in ('support', 'cmake'):
            continue
        files = sorted(os.path.relpath(os.path.join(d, f), TESTS)
                       for d, _, fs in os.walk(base) for f in fs if f.endswith('.cpp'))
        groups = []
        for f in files:
            if f in alone:
                continue
            for g in groups:
                if len(g) < args.size and not (edges.get(f, set()) & set(g)):
                    g.append(f)
                    break
            else:
                groups.append([f])
        for i, g in enumerate(groups):
            lines += [f'{folder}_{i} {f}' for f in g]
    with open(os.path.join(TESTS, 'unity_groups.txt'), 'w') as out:
        out.write('# Written by tools/test_unity_groups.py: the unity unit of each test source.\n')
        out.write('\n'.join(lines) + '\n')
    print(f'{len(lines)} files in groups, {len(alone)} alone: {sorted(alone)}')


if __name__ == '__main__':
    sys.exit(main())
