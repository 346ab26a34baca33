#!/usr/bin/env python3
"""Check that each number of a named family has one definition, in its own header.

A family is a header of `constexpr` integers (message codes, the codes of step descriptions,
mouse modes, step types). Any
other source file that defines a constant of the same name, or gives one of the
family's values another name the family's rule recognises, fails the check with its
file and line. Exit status 0 when every family has one name per number, 1 otherwise.
"""

import argparse
import os
import re
import sys

# A constexpr definition; the declarators (`A = 1, B = 2`) are read up to the ';'.
DEFINITION = re.compile(r"\bconstexpr\s+(?:const\s+)?[\w:]+\s+([^;{}()]*?);")
DECLARATOR = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*$")
QUOTED = re.compile(r'"([^"]+)"')


class Family:
    """One header's names; `copy_rule(name, value, line)` says whether a constant of
    another name is one of the family's numbers under that name."""

    def __init__(self, title, header, copy_rule):
        self.title = title
        self.header = header
        self.copy_rule = copy_rule
        self.values = {}  # name -> value
        self.texts = {}   # value -> the quoted text of its comment

    def read(self, root):
        path = os.path.join(root, self.header)
        with open(path, encoding="utf-8") as f:
            for line in f:
                for name, value in definitions_in(line):
                    self.values[name] = value
                    quoted = QUOTED.search(line.split("//", 1)[1]) if "//" in line else None
                    if quoted:
                        self.texts[value] = quoted.group(1)
        if not self.values:
            raise SystemExit("%s: no constexpr names found" % path)


def definitions_in(text):
    for match in DEFINITION.finditer(text):
        for declarator in match.group(1).split(","):
            d = DECLARATOR.match(declarator)
            if d:
                yield d.group(1), int(d.group(2))


def quotes_its_message(family, name, value, line):
    """A message code is recognised by the message text its comment quotes."""
    text = family.texts.get(value)
    return text is not None and "//" in line and '"%s"' % text in line.split("//", 1)[1]


def by_name_only(family, name, value, line):
    """A family whose numbers are too common to recognise under another name."""
    return False


FAMILIES = [
    Family("message code", "src/kernel/MessageCodes.h", quotes_its_message),
    Family("description code", "src/engine/model/DescriptionCodes.h", by_name_only),
    Family("mouse mode", "src/view/MouseModes.h", by_name_only),
    Family("step type", "src/engine/model/StepTypes.h", by_name_only),
]


def sources_under(root, folders):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    yield os.path.join(base, f)


def check(root, folders):
    for family in FAMILIES:
        family.read(root)
    faults = []
    for path in sources_under(root, folders):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            if "constexpr" not in line:
                continue
            # A definition may go on over the next lines (a long declarator list).
            joined = line
            for more in lines[number:number + 12]:
                if ";" in joined:
                    break
                joined += " " + more
            for name, value in definitions_in(joined):
                for family in FAMILIES:
                    if rel == family.header:
                        continue
                    if name in family.values:
                        faults.append("%s:%d: %s %s defined again (its header is %s)"
                                      % (rel, number, family.title, name, family.header))
                    elif family.copy_rule(family, name, value, line):
                        faults.append("%s:%d: %s %d named %s again (its header is %s)"
                                      % (rel, number, family.title, value, name, family.header))
    return faults


# What the check must find in a copy of the family headers beside this source (line:
# fault), and what it must leave alone.
SELF_TEST_SOURCE = """\
constexpr int16_t CodeNoRoom = 4;
inline constexpr int16_t TableFull = 4; // "sem mais espaço"
static constexpr int16_t Other = 3, DescString = 5;
constexpr int16_t First = 1,
                  CodeNotFound = 2;
constexpr int16_t ColourSlot = 4;
constexpr int16_t NoRoom = 4; // what a full table gives
    static constexpr int16_t MouseModeText = 123, Kept = 122;
constexpr int16_t ModeDrag = 122;
constexpr int16_t StepTypeSegment = 111;
inline constexpr int16_t StepSegment = 111;
constexpr int16_t StepBox = 301, StepTetrahedron = 302,
                  StepDisc = 360,
                  StepSphere = 361,
                  StepTypeSphere = 361;
"""
SELF_TEST_EXPECTED = ["1: message code CodeNoRoom", "2: message code 4 named TableFull",
                      "3: description code DescString", "4: message code CodeNotFound",
                      "8: mouse mode MouseModeText", "10: step type StepTypeSegment",
                      "12: step type StepTypeSphere"]


def self_test(root):
    import shutil
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        for family in FAMILIES:
            os.makedirs(os.path.dirname(os.path.join(tmp, family.header)), exist_ok=True)
            shutil.copy(os.path.join(root, family.header), os.path.join(tmp, family.header))
        os.makedirs(os.path.join(tmp, "src", "copies"))
        with open(os.path.join(tmp, "src", "copies", "Copies.cpp"), "w", encoding="utf-8") as f:
            f.write(SELF_TEST_SOURCE)
        faults = check(tmp, ["src"])
    found = [fault.split(":", 1)[1].split(" again")[0].split(" defined")[0].strip() for fault in faults]
    if found != SELF_TEST_EXPECTED:
        print("self-test: expected %s, found %s" % (SELF_TEST_EXPECTED, found))
        return 1
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the repository's top folder")
    parser.add_argument("folders", nargs="*", default=["src", "tests", "bench", "fuzz"],
                        help="folders searched, relative to root (default: src tests bench fuzz)")
    parser.add_argument("--self-test", action="store_true",
                        help="first check that the check finds copies in a small fixture")
    args = parser.parse_args(argv)
    if args.self_test and self_test(args.root):
        return 1
    for family in FAMILIES:
        family.values.clear()
        family.texts.clear()
    faults = check(args.root, args.folders)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
