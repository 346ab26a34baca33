#!/usr/bin/env python3
"""Reference cases for calls of user-defined functions.

A call must evaluate exactly like the formula substituted by hand: "[F](1+2)" with F
defined as X*X is the formula ((1+2)*(1+2)). The hand-written cases below give that
formula literally; the random ones substitute with the rule written out here (X is
the argument, in its parentheses, everywhere outside square brackets; functions are
taken from the last to the first, and for each the first "[NAME]" followed by "(" is
replaced until none is left). Either way the value comes from tools/ref_expr.py's
evaluator, so the program's own code never supplies an expected value.

Writes tests/engine/data/userfunc_cases.tsv: functions ("NAME=BODY" joined by ';',
\\xNN escapes), formula, result, x, y, z.

Usage: python3 tools/ref_userfunc.py [output-file]
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ref_expr  # noqa: E402
from ref_expr import Gen, digits, escape, evaluate, well_conditioned  # noqa: E402

import toolargs

LIMIT = 4000

# functions, formula, the same formula substituted by hand
HAND = [
    ("F=X*X+1", "[F](2)", "((2)*(2)+1)"),
    ("F=X*X", "[F](1+2)", "((1+2)*(1+2))"),
    ("F=X*X", "[f](1+2)", "((1+2)*(1+2))"),
    ("F=-X^2", "[F](3)", "(-(3)^2)"),
    ("F=2^X", "[F](-1)", "(2^(-1))"),
    ("F=X*2", "[F](1)+[F](2)*[F](3)", "((1)*2)+((2)*2)*((3)*2)"),
    ("F=X^2", "[F]([F](2))+[F](3)", "((((2)^2))^2)+((3)^2)"),
    ("F=[X](A)*X", "[F](3)", "([X](A)*(3))"),
    ("F=[Y](X)+[X](X)", "[F](B)", "([Y]((B))+[X]((B)))"),
    ("MAX=X^2;G=[MAX](X)+1", "[G](3)", "((((3))^2)+1)"),
    ("AX=X*10;F=[AX](X)+AX", "[F](2)", "((((2))*10)+A(2))"),
    ("F=AX+1", "[F](2)", "(A(2)+1)"),
    ("F=AB*X", "[F](2)", "(AB*(2))"),
    ("F=X+1;G=[F](X)*2", "[G](3)", "((((3))+1)*2)"),
    ("F=X+1;G=[F](X)*2", "[F]([G](1))", "((((((1))+1)*2))+1)"),
    ("F=X*#+$", "[F](2)", "((2)*#+$)"),
    ("F=X * X", "[F](3)", "((3)*(3))"),
    ("F=X\xfd", "[F](3)", "((3)\xfd)"),
    ("F=\xfbX", "[F](16)", "(\xfb(16))"),
    ("F=[SIN](X)", "[F](30)", "([SIN]((30)))"),
    ("F=[SLOPE](A,X)", "[F](B)", "([SLOPE](A,(B)))"),
    ("F=7", "[F](1)", "(7)"),
    ("F=X", "[F]((1))", "(((1)))"),
    ("F=X", "2[F](3)", "2((3))"),
    ("F=X/0", "[F](1)", "((1)/0)"),
    ("F=X*X", "[F]()", "(()*())"),
]

FORMS = ["({e})*X", "X+{e}", "[SIN](X)*{e}", "X^2-({e})", "{e}/X", "[SQ](X)+X*{e}", "-X", "({e})X",
         "[ABS](X-{e})", "X*X*X", "{e}+[COS](X)", "2X+{e}"]


def upper(text):
    """Upper case of the ASCII letters only: the symbols above 127 are no letters."""
    return "".join(c.upper() if "a" <= c <= "z" else c for c in text)


def expand(functions, text):
    """The calls in text expanded, or None when the text would grow too long."""
    text = upper(text)
    for name, body in reversed(functions):
        while len(text) < LIMIT:
            at = text.find("[" + name + "]")
            open_ = at + len(name) + 2
            if at < 0 or open_ >= len(text) or text[open_] != "(":
                break
            depth, close = 0, -1
            for i in range(open_, len(text)):
                depth += (text[i] == "(") - (text[i] == ")")
                if depth == 0:
                    close = i
                    break
            if close < 0:
                break
            argument = text[open_:close + 1]
            out, brackets = [], False
            for c in upper(body).replace(" ", ""):
                if c == "X" and not brackets:
                    out.append(argument)
                    continue
                brackets = (brackets or c == "[") and c != "]"
                out.append(c)
            replacement = "(" + "".join(out) + ")"
            if len(text) + len(replacement) > LIMIT:
                return None
            text = text[:at] + replacement + text[close + 1:]
    return text


def parse_functions(definitions):
    return [tuple(item.split("=", 1)) for item in definitions.split(";")] if definitions else []


def main():
    sys.setrecursionlimit(20000)
    rows = []
    for definitions, formula, hand in HAND:
        functions = parse_functions(definitions)
        auto = expand(functions, formula)
        # The written-out rule must agree with the hand, or one of them is wrong.
        assert auto is not None and auto.replace(" ", "") == upper(hand).replace(" ", ""), (formula, auto, hand)
        b = hand.encode("latin-1")
        code, value = evaluate(b)
        if not well_conditioned(b, code, value):
            print("ill-conditioned fixture:", hand, file=sys.stderr)
            continue
        rows.append((definitions, formula, code, value))

    gen = Gen(20261215)
    r = random.Random(20261215)
    names = ["F", "G", "H", "MAX", "AX", "FX"]
    made = 0
    while made < 200:
        count = r.randrange(1, 4)
        functions = []
        chosen = r.sample(names, count)
        for k in range(count):
            form = r.choice(FORMS)
            body = form.format(e=gen.expr(r.randrange(0, 3)))
            if k > 0 and r.randrange(2):
                body = "[%s](%s)" % (functions[r.randrange(k)][0], body)
            if len(body) > 60:
                break
            functions.append((chosen[k], body))
        if len(functions) != count:
            continue
        callee = r.randrange(count)
        formula = "[%s](%s)" % (functions[callee][0], gen.expr(r.randrange(0, 3)))
        if r.randrange(3) == 0:
            formula += "+" + gen.expr(1)
        hand = expand(functions, formula)
        if hand is None:
            continue
        b = hand.encode("latin-1")
        code, value = evaluate(b)
        if not well_conditioned(b, code, value):
            continue
        rows.append((";".join("%s=%s" % f for f in functions), formula, code, value))
        made += 1

    out = toolargs.output_path(__doc__, os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "data", "userfunc_cases.tsv"))
    with open(out, "w") as fh:
        fh.write("# Generated by tools/ref_userfunc.py (tools/ref_expr.py's evaluator); do not edit.\n")
        fh.write("# functions (NAME=BODY;...)\tformula\tresult\tx\ty\tz\n")
        for definitions, formula, code, value in rows:
            fields = [escape(definitions.encode("latin-1")), escape(formula.encode("latin-1")), str(code)]
            fh.write("\t".join(fields + [digits(x) for x in value]) + "\n")


if __name__ == "__main__":
    main()
