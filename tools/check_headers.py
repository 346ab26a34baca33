#!/usr/bin/env python3
"""Compile every header under the given folders on its own, syntax only.

A header that builds only after what a unity batch or an earlier include happened
to bring in fails here with the compiler's message. Exit status 0 when every header
compiles, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="+", help="folders searched for *.h files")
    parser.add_argument("--compiler", default="c++", help="C++ compiler (default: c++)")
    parser.add_argument("--std", default="c++20", help="language standard (default: c++20)")
    parser.add_argument("-I", "--include", action="append", default=[], metavar="DIR",
                        help="an include directory (repeatable)")
    parser.add_argument("--include-list", action="append", default=[], metavar="DIRS",
                        help="include directories separated by ';' or ':' (repeatable)")
    parser.add_argument("-j", "--jobs", type=int, default=0,
                        help="compilers run at once (default: the processors this process may use)")
    return parser.parse_args(argv)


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


def compile_alone(compiler, flags, header):
    # Position-independent code: the Qt headers refuse to compile without it.
    command = [compiler, "-fsyntax-only", "-fPIC", "-x", "c++", *flags, header]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return header, result.returncode, result.stdout


def main(argv):
    args = parse_args(argv)
    headers = headers_under(args.folders)
    if not headers:
        print("no headers found under " + ", ".join(args.folders), file=sys.stderr)
        return 1
    flags = ["-std=" + args.std, "-Wall", "-Wextra"] + ["-I" + d for d in include_dirs(args)]
    jobs = args.jobs if args.jobs > 0 else len(os.sched_getaffinity(0))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for header, code, output in pool.map(lambda h: compile_alone(args.compiler, flags, h), headers):
            if code != 0:
                failed.append(header)
                print("--- " + header + "\n" + output, end="" if output.endswith("\n") else "\n")
    print("%d of %d headers compile on their own" % (len(headers) - len(failed), len(headers)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
