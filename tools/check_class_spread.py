#!/usr/bin/env python3
"""List the classes whose member functions are defined in the most .cpp files.

A class's member functions are found where they are defined: a line that starts at
the first column (the project's format puts every definition there) and names
`Class::Function(` or `Outer::Inner::Function(`, a constructor, destructor or
operator included (a defaulted one too), and does not end as a declaration. A nested class counts as a
class of its own. The classes are listed by the number of .cpp files that define
their members, most first. Exit status 1 when a class spans more than --limit files
(3 unless told), else 0; --self-test first proves the check on a small fixture.
"""

import argparse
import os
import re
import sys
import tempfile

# The qualifier (one or more capitalised class names) and the member's name.
DEFINITION = re.compile(
    r"^(?!\s)(?:[^(;=]*?[\s*&>])?((?:[A-Z]\w*(?:<[^<>()]*>)?::)+)(~?\w+|operator\s*[^\s(]+)\s*\(")


def member_classes(text):
    """The classes whose members the source text defines."""
    classes = set()
    for line in text.splitlines():
        if line.startswith(("#", "//", "namespace", "using", "}", "template")):
            continue
        match = DEFINITION.match(line)
        if not match:
            continue
        # A declaration ends the line; a defaulted member is defined there.
        if line.rstrip().endswith(";") and not re.search(r"=\s*default\s*;$", line.rstrip()):
            continue
        qualifier = re.sub(r"<[^<>()]*>", "", match.group(1)).rstrip(":")
        if qualifier.startswith("kv::"):
            qualifier = qualifier[len("kv::"):]
        classes.add(qualifier)
    return classes


def class_files(root):
    """Each class and the sorted .cpp files (relative to root) defining its members."""
    spread = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for cls in member_classes(source.read()):
                    spread.setdefault(cls, set()).add(os.path.relpath(path, root))
    return {cls: sorted(files) for cls, files in spread.items()}


def ranked(spread):
    return sorted(spread.items(), key=lambda item: (-len(item[1]), item[0]))


def self_test():
    """The check on a fixture: one class over four files, one over three, a nested
    class, a declaration and a call that are no definitions."""
    files = {
        "a.cpp": "void TWide::A() {\n}\nint16_t TNarrow::A(int x) {\n    TWide::B();\n}\n",
        "b.cpp": "TWide::TWide(int x) : y(x) {}\nTNarrow::~TNarrow() = default;\n",
        "c.cpp": "std::unique_ptr<TFoo> TWide::Make(int a,\n                                  int b) {\n}\n"
        "bool TNarrow::operator==(const TNarrow&) const = default;\n",
        "d/e.cpp": "void TWide::THost::Call() {}\nvoid TWide::C() const {\n}\nvoid TOther::D();\n",
    }
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        spread = class_files(root)
    expected = {
        "TWide": ["a.cpp", "b.cpp", "c.cpp", os.path.join("d", "e.cpp")],
        "TNarrow": ["a.cpp", "b.cpp", "c.cpp"],
        "TWide::THost": [os.path.join("d", "e.cpp")],
    }
    if spread != expected:
        print(f"self-test failed: found {spread}, expected {expected}")
        return False
    return True


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", help="the source folder")
    parser.add_argument("--limit", type=int, default=3, help="most .cpp files a class may span")
    parser.add_argument("--top", type=int, default=5, help="how many classes to list")
    parser.add_argument("--self-test", action="store_true", help="prove the check on a fixture first")
    args = parser.parse_args(argv)
    if args.self_test and not self_test():
        return 1
    ranking = ranked(class_files(args.src))
    for cls, files in ranking[: args.top]:
        print(f"{len(files)}  {cls}: {', '.join(files)}")
    over = [(cls, files) for cls, files in ranking if len(files) > args.limit]
    for cls, files in over:
        print(f"{cls} spans {len(files)} .cpp files (at most {args.limit})")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
