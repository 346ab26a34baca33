#!/usr/bin/env python3
"""Compile every header under the given folders on its own, syntax only.

A header that builds only after what a unity batch or an earlier include happened
to bring in fails here with the compiler's message. Exit status 0 when every header
compiles, 1 otherwise.

Each header is still its own translation unit: one compiler process takes a batch of
headers as separate inputs (the driver compiles each input apart), and a batch that
fails is compiled again header by header to name the culprits. --shard i/n checks
every n-th header only, so that a test runner can spread the check over its own cores.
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
    parser.add_argument("--shard", default="1/1", metavar="I/N",
                        help="check only the I-th of every N headers in sorted order (default: 1/1, all)")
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


def compile_batch(compiler, flags, headers):
    # Position-independent code: the Qt headers refuse to compile without it.
    command = [compiler, "-fsyntax-only", "-fPIC", "-x", "c++", *flags, *headers]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


def check_batch(compiler, flags, headers):
    """The headers of the batch that fail, each with its compiler output."""
    code, output = compile_batch(compiler, flags, headers)
    if code == 0:
        return []
    if len(headers) == 1:
        return [(headers[0], output)]
    failed = []
    for header in headers:
        code, output = compile_batch(compiler, flags, [header])
        if code != 0:
            failed.append((header, output))
    return failed


def main(argv):
    args = parse_args(argv)
    headers = headers_under(args.folders)
    if not headers:
        print("no headers found under " + ", ".join(args.folders), file=sys.stderr)
        return 1
    index, count = (int(n) for n in args.shard.split("/"))
    if not 1 <= index <= count:
        print("--shard wants I/N with 1 <= I <= N", file=sys.stderr)
        return 2
    headers = headers[index - 1::count]
    flags = ["-std=" + args.std, "-Wall", "-Wextra"] + ["-I" + d for d in include_dirs(args)]
    jobs = args.jobs if args.jobs > 0 else len(os.sched_getaffinity(0))
    jobs = max(1, min(jobs, len(headers)))
    batches = [headers[i::jobs] for i in range(jobs)]
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for result in pool.map(lambda b: check_batch(args.compiler, flags, b), batches):
            failed.extend(result)
    for header, output in sorted(failed):
        print("--- " + header + "\n" + output, end="" if output.endswith("\n") else "\n")
    print("%d of %d headers compile on their own" % (len(headers) - len(failed), len(headers)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
