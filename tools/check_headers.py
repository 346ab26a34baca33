#!/usr/bin/env python3
"""Compile every header under the given folders on its own, syntax only.

A header that builds only after what a unity batch or an earlier include happened
to bring in fails here with the compiler's message. Exit status 0 when every header
compiles, 1 otherwise.

Each header is still its own translation unit: one compiler process takes a batch of
headers as separate inputs (the driver compiles each input apart), and a batch that
fails is compiled again header by header, without any prefix, to name the culprits.
--shard i/n checks the i-th of n parts only, so that a test runner can spread the check
over its own cores.

Most of a header's compile time goes to what it includes. With clang, a group of headers
that all reach the same headers is compiled after one precompiled prefix of those: a
project header with everything it includes, or a set of external headers (standard
library, Qt). That hides nothing: a prefix holds only what the header's own includes
reach unconditionally anyway (never the header itself), and a header is given one only
when every include of its own and of the project headers it reaches comes before their
first line of code. So wherever the code of a header or of one it reaches stands, all
the prefix declares is declared there too when the header is compiled alone (or the
code's own header, checked on its own, lacks it as well and fails its own check).
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITION_OPEN = re.compile(r"^\s*#\s*if")
CONDITION_CLOSE = re.compile(r"^\s*#\s*endif")


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*", help="folders searched for *.h files")
    parser.add_argument("--compiler", default="c++", help="C++ compiler (default: c++)")
    parser.add_argument("--std", default="c++20", help="language standard (default: c++20)")
    parser.add_argument("-I", "--include", action="append", default=[], metavar="DIR",
                        help="an include directory (repeatable)")
    parser.add_argument("--include-list", action="append", default=[], metavar="DIRS",
                        help="include directories separated by ';' or ':' (repeatable)")
    parser.add_argument("-j", "--jobs", type=int, default=0,
                        help="compilers run at once (default: the processors this process may use)")
    parser.add_argument("--shard", default="1/1", metavar="I/N",
                        help="check only the I-th of N parts (default: 1/1, all)")
    parser.add_argument("--no-prefix", action="store_true",
                        help="compile every header without a precompiled prefix")
    parser.add_argument("--self-test", action="store_true",
                        help="first check a small fixture tree whose faults are known (needs --compiler)")
    args = parser.parse_args(argv)
    if not args.folders and not args.self_test:
        parser.error("no folders given")
    return args


def headers_under(folders):
    found = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            found.extend(os.path.join(root, f) for f in files if f.endswith(".h"))
    return sorted(found)


def include_dirs(args):
    dirs = list(args.include)
    for joined in args.include_list:
        dirs.extend(d for d in joined.replace(";", ":").split(":") if d)
    seen = set()
    return [d for d in dirs if not (d in seen or seen.add(d))]


class Includes:
    """What one header includes: project headers, external headers, and whether every
    include stands unconditionally before the first line of code."""

    def __init__(self, path, project_roots, dirs):
        self.project = []
        self.external = []
        self.tidy = True
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        depth = 0
        code_seen = False
        for line in strip_comments(text).splitlines():
            stripped = line.strip()
            if not stripped:
                continue
            if not stripped.startswith("#"):
                code_seen = True
                continue
            if CONDITION_OPEN.match(stripped):
                depth += 1
                continue
            if CONDITION_CLOSE.match(stripped):
                depth -= 1
                continue
            match = INCLUDE.match(stripped)
            if not match:
                continue
            if code_seen or depth:
                self.tidy = False
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            candidates = ([os.path.dirname(path)] if quoted else []) + dirs
            resolved = next((os.path.normpath(os.path.join(d, name)) for d in candidates
                             if os.path.isfile(os.path.join(d, name))), None)
            if resolved and any(is_under(resolved, root) for root in project_roots):
                self.project.append(resolved)
            elif quoted and resolved is None:
                self.tidy = False  # a quoted include we cannot follow: no prefix
            else:
                self.external.append(name)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def is_under(path, root):
    root = os.path.abspath(root)
    return os.path.commonpath([os.path.abspath(path), root]) == root


class Reach:
    """What a file's includes reach: the project files (not the file itself) and the
    external headers, and whether every file on the way is tidy (see Includes)."""

    def __init__(self, projects, externals, tidy):
        self.projects, self.externals, self.tidy = projects, externals, tidy


def reaches(project_roots, dirs):
    """A function from a file to its Reach, remembering what it scanned."""
    scanned, reached = {}, {}

    def reach(start):
        start = os.path.normpath(start)
        if start not in reached:
            seen, stack, externals, tidy = set(), [start], set(), True
            while stack:
                path = stack.pop()
                if path in seen:
                    continue
                seen.add(path)
                if path not in scanned:
                    scanned[path] = Includes(path, project_roots, dirs)
                tidy = tidy and scanned[path].tidy
                externals.update(scanned[path].external)
                stack.extend(scanned[path].project)
            reached[start] = Reach(frozenset(seen - {start}), frozenset(externals), tidy)
        return reached[start]

    return reach


# A prefix is ("header", path): a project header with everything it includes, or
# ("set", names): external headers. Its weight guesses its parse time: an external
# header of the standard library or Qt weighs about as much as ten of ours.
def weight(prefix, reach):
    if prefix[0] == "header":
        r = reach(prefix[1])
        return 10 * len(r.externals) + len(r.projects) + 1
    return 10 * len(prefix[1])


def prefix_options(header, reach, sets):
    """The prefixes a header may be compiled after: everything in one is reached by the
    header's own includes anyway (a project header it reaches whose own reach does not
    come back to it, or a set of external headers it reaches)."""
    r = reach(header)
    if not r.tidy:
        return []
    own = os.path.normpath(header)
    options = [("header", p) for p in r.projects if own not in reach(p).projects and reach(p).tidy]
    options += [("set", names) for names in sets if set(names) <= r.externals]
    return options


def choose_prefixes(headers, project_roots, dirs):
    """Per header: the prefix it is compiled after, or None. A prefix serves at least two
    headers; each header takes the weightiest one it may."""
    reach = reaches(project_roots, dirs)
    sets = {tuple(sorted(reach(h).externals)) for h in headers if reach(h).tidy and reach(h).externals}
    options = {h: prefix_options(h, reach, sets) for h in headers}
    candidates = {o for opts in options.values() for o in opts}
    while True:
        chosen = {}
        for header in headers:
            fits = [o for o in options[header] if o in candidates]
            chosen[header] = max(fits, key=lambda o: (weight(o, reach), o)) if fits else None
        users = {}
        for prefix in chosen.values():
            if prefix is not None:
                users[prefix] = users.get(prefix, 0) + 1
        unused = {c for c in candidates if users.get(c, 0) < 2}
        if not unused:
            return chosen
        candidates -= unused


def deal(headers, chosen, count):
    """The headers cut into `count` parts of about equal work; the headers sharing a
    prefix stay together where the parts' sizes allow (each part builds its own)."""
    groups = {}
    for header in headers:
        groups.setdefault(chosen[header], []).append(header)
    size = max(1, -(-len(headers) // count))
    chunks = []
    for prefix, members in groups.items():
        pieces = -(-len(members) // size)
        for i in range(pieces):
            chunks.append((prefix, members[i::pieces]))
    # The largest first, each to the part with the least work so far (a header without
    # a prefix, or a prefix's own build, costs about three headers after a prefix).
    chunks.sort(key=lambda c: (-len(c[1]), c[1][0]))
    parts = [[] for _ in range(count)]
    work = [0] * count
    for prefix, members in chunks:
        k = min(range(count), key=lambda i: (work[i], i))
        parts[k].append((prefix, members))
        work[k] += len(members) * (1 if prefix else 3) + (3 if prefix else 0)
    return parts


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


def build_prefix(compiler, flags, prefix, folder, number):
    source = os.path.join(folder, "prefix%d.h" % number)
    with open(source, "w", encoding="utf-8") as f:
        if prefix[0] == "header":
            f.write('#include "%s"\n' % os.path.abspath(prefix[1]))
        else:
            f.writelines("#include <%s>\n" % name for name in prefix[1])
    output = source + ".pch"
    code, _ = run([compiler, "-x", "c++-header", "-fPIC", *flags, source, "-o", output])
    return output if code == 0 else None


def check_batch(compiler, flags, headers, pch):
    """The headers of the batch that fail on their own, each with its compiler output."""
    def compile_alone(batch, with_pch):
        extra = ["-include-pch", with_pch] if with_pch else []
        return run([compiler, "-fsyntax-only", "-fPIC", "-x", "c++", *extra, *flags, *batch])

    code, output = compile_alone(headers, pch)
    if code == 0:
        return []
    if len(headers) == 1 and not pch:
        return [(headers[0], output)]
    failed = []
    for header in headers:
        code, output = compile_alone([header], None)
        if code != 0:
            failed.append((header, output))
    return failed


def is_clang(compiler):
    try:
        return "clang" in run([compiler, "--version"])[1]
    except OSError:
        return False


def prefixes_for(args, headers, folders, dirs):
    """Per header: the prefix it is compiled after, or None (always None without clang)."""
    if args.no_prefix or not is_clang(args.compiler):
        return {h: None for h in headers}
    return choose_prefixes(headers, folders, dirs)


def check(args, folders, jobs, shard):
    """Checks the headers of one part: (the number checked, [(header, compiler output)]
    for each that fails), or None when there is no header."""
    headers = headers_under(folders)
    if not headers:
        return None
    index, count = shard
    dirs = include_dirs(args)
    flags = ["-std=" + args.std, "-Wall", "-Wextra"] + ["-I" + d for d in dirs]
    part = deal(headers, prefixes_for(args, headers, folders, dirs), count)[index - 1]
    failed = []
    with tempfile.TemporaryDirectory(prefix="headers_alone.") as folder:
        prefixes = {}
        for number, prefix in enumerate(sorted({p for p, _ in part if p})):
            prefixes[prefix] = build_prefix(args.compiler, flags, prefix, folder, number)
        batches = []
        for prefix, members in part:
            ways = max(1, min(jobs, len(members)))
            batches.extend((members[i::ways], prefixes.get(prefix)) for i in range(ways))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            for result in pool.map(lambda b: check_batch(args.compiler, flags, b[0], b[1]), batches):
                failed.extend(result)
    return sum(len(members) for _, members in part), sorted(failed)


# The fixture: each header named bad_* lacks something when compiled alone; the others
# compile. Several headers share the external set {cstdint, cstring}, and two include
# base.h, so that a prefix of each kind is built; each bad header would pass if it were
# given one of them, and good_order.h fails after the prefix but compiles alone.
FIXTURE = {
    "good_a.h": "#pragma once\n#include <cstdint>\n#include <cstring>\nstd::int32_t A(const char* s);\n",
    "good_b.h": "#pragma once\n#include <cstring>\n#include <cstdint>\nstd::int32_t B();\n",
    "sub/good_c.h": '#pragma once\n#include "../good_a.h"\ninline auto C(const char* s) { return std::strlen(s); }\n',
    "good_d.h": "#pragma once\n#include <cstdint>\nstd::int32_t D();\n",
    "bad_missing.h": "#pragma once\n#include <cstdint>\ninline auto E(const char* s) { return std::strlen(s); }\n",
    "bad_late.h": "#pragma once\n#include <cstdint>\ninline auto F(const char* s) { return std::strlen(s); }\n"
                  "#include <cstring>\n",
    "bad_inner.h": "#pragma once\n#include <cstdint>\ninline auto G(const char* s) { return std::strlen(s); }\n",
    "good_outer_of_bad.h": '#pragma once\n#include <cstring>\n#include "bad_inner.h"\nstd::int32_t H();\n',
    "bad_project.h": "#pragma once\n#include <cstdint>\n#include <cstring>\nTMissing I();\n",
    "good_order.h": "#pragma once\n#ifdef _GLIBCXX_CSTRING\n#error <cstring> came first\n#endif\n"
                    "#include <cstdint>\n#include <cstring>\n",
    "base.h": "#pragma once\n#include <cstdint>\n#include <cstring>\nstruct TBase { std::int32_t n; };\n",
    "user_a.h": '#pragma once\n#include "base.h"\nTBase UA();\n',
    "sub/user_b.h": '#pragma once\n#include "../base.h"\ninline auto UB(const char* s) { return std::strlen(s); }\n',
    "bad_base.h": "#pragma once\n#include <cstdint>\n#include <cstring>\nTBase BB();\n",
    "bad_conditional.h": "#pragma once\n#include <cstdint>\n#if 0\n#include <cstring>\n#endif\n"
                         "inline auto J(const char* s) { return std::strlen(s); }\n",
}


def self_test(args):
    """Checks the fixture whole and dealt out to three parts: exactly the bad headers fail,
    each header is checked once, and with clang a prefix is in use."""
    expected = sorted(name for name in FIXTURE if os.path.basename(name).startswith("bad_"))
    problems = []
    with tempfile.TemporaryDirectory(prefix="headers_fixture.") as root:
        for name, text in FIXTURE.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        fixture = argparse.Namespace(**{**vars(args), "include": [root], "include_list": []})
        headers = headers_under([root])
        chosen = prefixes_for(fixture, headers, [root], [root])
        if is_clang(args.compiler) and not args.no_prefix:
            if chosen[os.path.join(root, "good_a.h")] != ("set", ("cstdint", "cstring")):
                problems.append("no prefix <cstdint>, <cstring> for good_a.h")
            if chosen[os.path.join(root, "user_a.h")] != ("header", os.path.join(root, "base.h")):
                problems.append("no prefix base.h for user_a.h")
        for count in (1, 3):
            checked, reported = 0, []
            for index in range(1, count + 1):
                mine, failed = check(fixture, [root], 1, (index, count))
                checked += mine
                reported.extend(os.path.relpath(h, root) for h, _ in failed)
            if checked != len(headers):
                problems.append("%d parts checked %d of %d headers" % (count, checked, len(headers)))
            if sorted(reported) != expected:
                problems.append("%d parts reported %s" % (count, sorted(reported)))
    for problem in problems:
        print("self-test: " + problem)
    print("self-test " + ("failed" if problems else "passed") + " (expected to fail: " + ", ".join(expected) + ")")
    return not problems


def main(argv):
    args = parse_args(argv)
    if args.self_test and not self_test(args):
        return 1
    if not args.folders:
        return 0
    try:
        index, count = (int(n) for n in args.shard.split("/"))
    except ValueError:
        index, count = 0, 0
    if not 1 <= index <= count:
        print("--shard wants I/N with 1 <= I <= N", file=sys.stderr)
        return 2
    jobs = args.jobs if args.jobs > 0 else len(os.sched_getaffinity(0))
    result = check(args, args.folders, jobs, (index, count))
    if result is None:
        print("no headers found under " + ", ".join(args.folders), file=sys.stderr)
        return 1
    checked, failed = result
    for header, output in failed:
        print("--- " + header + "\n" + output, end="" if output.endswith("\n") else "\n")
    print("%d of %d headers compile on their own" % (checked - len(failed), checked))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
