#!/usr/bin/env python3
"""Check that each number of a named family has one definition, in its own header.

A family is a header of `constexpr` integers (message codes, the codes of step descriptions,
mouse modes, step types). Any
other source file that defines a constant of the same name, or gives one of the
family's values another name the family's rule recognises, fails the check with its
file and line.

String and command ids are families spread over the program: an id that one file alone
uses may be defined there, beside its window or routine, but each number has one
definition under one name, and a number several files use is named in the family's
shared header. Pi has its names in the kernel; no other source spells it out again.
Exit status 0 when every family has one name per number, 1 otherwise.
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
    """A message code is recognised by the message text its comment quotes, or, without
    a comment, by a name that ends in its own name without the prefix `Code`
    (`DocCannotOpen = 11` beside `CodeCannotOpen = 11`)."""
    text = family.texts.get(value)
    if text is not None and "//" in line and '"%s"' % text in line.split("//", 1)[1]:
        return True
    return any(value == v and own.startswith("Code") and len(own) > 4 and name.endswith(own[4:])
               for own, v in family.values.items())


def by_name_only(family, name, value, line):
    """A family whose numbers are too common to recognise under another name."""
    return False


FAMILIES = [
    Family("message code", "src/kernel/MessageCodes.h", quotes_its_message),
    Family("description code", "src/engine/model/DescriptionCodes.h", by_name_only),
    Family("mouse mode", "src/view/MouseModes.h", by_name_only),
    Family("step type", "src/engine/model/StepTypes.h", by_name_only),
]


class SpreadFamily:
    """Ids defined where they are used; `recognise(family, name, value, line)` says
    whether a constant is one of them."""

    def __init__(self, title, header, recognise):
        self.title = title
        self.header = header
        self.recognise = recognise
        self.texts = {}  # the string table, id -> text, for the string ids

    def read(self, root):
        self.texts = string_table(root) if self.recognise is quotes_its_string else {}


STRING_ENTRY = re.compile(r'^\s*(\d+)\s+"((?:[^"\\]|\\.)*)"\s*(?:#.*)?$')


def string_table(root):
    """The STRINGTABLE entries of every resource file below root/resources."""
    texts = {}
    for base, _, files in os.walk(os.path.join(root, "resources")):
        for f in sorted(files):
            if not f.endswith(".kvr"):
                continue
            inside = False
            with open(os.path.join(base, f), encoding="utf-8") as lines:
                for line in lines:
                    word = line.split("#", 1)[0].strip()
                    if word == "STRINGTABLE":
                        inside = True
                    elif word == "END":
                        inside = False
                    elif inside:
                        entry = STRING_ENTRY.match(line)
                        if entry:
                            texts[int(entry.group(1))] = entry.group(2)
    return texts


def camel_words(name):
    return re.findall(r"[A-Z][a-z0-9]*|[a-z0-9]+", name)


def quotes_its_string(family, name, value, line):
    """A string id is recognised by the text its comment quotes (the first quoted text
    is its string's text), or, without one, by the word `String` in its name."""
    text = family.texts.get(value)
    if text is None:
        return False
    quoted = QUOTED.findall(line.split("//", 1)[1]) if "//" in line else []
    if quoted:
        return quoted[0] == text
    return "String" in camel_words(name)


def named_as_command(family, name, value, line):
    """A command id is a constant named `Cm...`."""
    return name.startswith("Cm") and name[2:3].isupper()


SPREAD_FAMILIES = [
    SpreadFamily("string id", "src/kernel/StringIds.h", quotes_its_string),
    SpreadFamily("command id", "src/framework/CommandIds.h", named_as_command),
]

# Pi and its multiples live in the kernel's vector header; elsewhere a literal pi, the
# standard library's, or a constant that only renames one of the kernel's is a copy.
PI_HEADER = "src/kernel/Vec2.h"
PI_LITERAL = re.compile(r"\b(?:3\.14159\d*|6\.28318\d*|1\.570796\d*)|numbers::(?:inv_)?pi(?:_v)?\b")
PI_ALIAS = re.compile(r"\bconstexpr\s+[\w:]+(?:\s+double)?\s+(\w+)\s*=\s*\(?\s*"
                      r"(?:Pi80|PiDouble|TwoPi|TwoPi80|HalfPi|HalfPiDouble)\s*\)?\s*;")


def pi_copies(rel, lines):
    for number, line in enumerate(lines, 1):
        code = line.split("//", 1)[0]
        if PI_LITERAL.search(code):
            yield "%s:%d: pi spelt out again (its names are in %s)" % (rel, number, PI_HEADER)
        alias = PI_ALIAS.search(code)
        if alias:
            yield "%s:%d: pi named %s again (its names are in %s)" % (rel, number, alias.group(1),
                                                                       PI_HEADER)


def sources_under(root, folders):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    yield os.path.join(base, f)


def check(root, folders):
    for family in FAMILIES + SPREAD_FAMILIES:
        family.read(root)
    faults = []
    spread = {family.title: [] for family in SPREAD_FAMILIES}  # (value, name, file, line)
    family_headers = {family.header for family in FAMILIES}
    for path in sources_under(root, folders):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        # The spread families and pi are the program's own: the tests may spell their
        # expected values out.
        in_program = rel.startswith("src" + os.sep)
        if in_program and rel != PI_HEADER:
            faults.extend(pi_copies(rel, lines))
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
                if not in_program or rel in family_headers:
                    continue
                for family in SPREAD_FAMILIES:
                    if family.recognise(family, name, value, line):
                        spread[family.title].append((value, name, rel, number))
    for family in SPREAD_FAMILIES:
        faults.extend(spread_faults(family, spread[family.title]))
    return faults


def spread_faults(family, found):
    """One definition per number and one number per name; the shared header's
    definitions count first."""
    found.sort(key=lambda d: (d[2] != family.header, d[2], d[3]))
    first_of_value, first_of_name, faults = {}, {}, []
    for value, name, rel, number in found:
        if value in first_of_value:
            _, first_rel, first_line = first_of_value[value]
            faults.append("%s:%d: %s %d named %s again (first at %s:%d; an id several files use "
                          "goes in %s)" % (rel, number, family.title, value, name, first_rel,
                                           first_line, family.header))
        else:
            first_of_value[value] = (name, rel, number)
        if name in first_of_name and first_of_name[name][0] != value:
            other, first_rel, first_line = first_of_name[name]
            faults.append("%s:%d: %s name %s stands for %d here and for %d at %s:%d"
                          % (rel, number, family.title, name, value, other, first_rel, first_line))
        first_of_name.setdefault(name, (value, rel, number))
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
constexpr int16_t NoRoom = 4; // what a full table gives, named after the code's own name
    static constexpr int16_t MouseModeText = 123, Kept = 122;
constexpr int16_t ModeDrag = 122;
constexpr int16_t StepTypeSegment = 111;
inline constexpr int16_t StepSegment = 111;
constexpr int16_t StepBox = 301, StepTetrahedron = 302,
                  StepDisc = 360,
                  StepSphere = 361,
                  StepTypeSphere = 361;
constexpr int16_t DocCannotOpen = 11;
constexpr int WordCentre = 171; // "centro"
constexpr int CentreString = 171;
constexpr int StringOnlyHere = 900; // "só aqui"
constexpr int OnlyHere = 901; // "só aqui também", a text of another id
constexpr int CmOnlyHereId = 9001;
constexpr int CmUndoHereId = 98;
constexpr int CmOnlyHereId = 9002;
constexpr Real LocalPi = 3.14159265358979323846L;
constexpr Real HalfTurn = Pi80;
    const Real a = x * std::numbers::pi_v<Real>; // a literal in code
constexpr Real InverseOfPi = 1 / Pi80;
constexpr int16_t CodeWords = 11; // "não posso abrir arquivo" is quoted but it is a code
"""
# Each shared header's id, and a string table, beside the fixture.
SELF_TEST_STRINGS = """\
STRINGTABLE
    171 "centro"
    900 "só aqui"
    901 "outro texto"
END
"""
SELF_TEST_EXPECTED = ["1: message code CodeNoRoom", "2: message code 4 named TableFull",
                      "3: description code DescString", "4: message code CodeNotFound",
                      "7: message code 4 named NoRoom", "8: mouse mode MouseModeText", "10: step type StepTypeSegment",
                      "12: step type StepTypeSphere", "16: message code 11 named DocCannotOpen",
                      "17: string id 171 named WordCentre", "18: string id 171 named CentreString",
                      "22: command id 98 named CmUndoHereId", "23: command id name CmOnlyHereId",
                      "24: pi spelt out", "25: pi named HalfTurn", "26: pi spelt out",
                      "28: message code 11 named CodeWords"]


def self_test(root):
    import shutil
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        for family in FAMILIES + SPREAD_FAMILIES:
            os.makedirs(os.path.dirname(os.path.join(tmp, family.header)), exist_ok=True)
            shutil.copy(os.path.join(root, family.header), os.path.join(tmp, family.header))
        os.makedirs(os.path.join(tmp, "src", "copies"))
        with open(os.path.join(tmp, "src", "copies", "Copies.cpp"), "w", encoding="utf-8") as f:
            f.write(SELF_TEST_SOURCE)
        os.makedirs(os.path.join(tmp, "resources"))
        with open(os.path.join(tmp, "resources", "strings.kvr"), "w", encoding="utf-8") as f:
            f.write(SELF_TEST_STRINGS)
        faults = check(tmp, ["src"])
    found = sorted((re.split(r" again| defined| stands for", fault.split(":", 1)[1])[0].strip()
                    for fault in faults), key=lambda f: int(f.split(":")[0]))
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
