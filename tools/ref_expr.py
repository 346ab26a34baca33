#!/usr/bin/env python3
"""Reference evaluator of the formula language, for the engine's differential test.

An independent reading of the language as the program defines it: the text stages
(blanks, case, subscript marks, measurement functions, outer parentheses, bracketed
keywords), one token per character, variables, constants, label runs, numbers, the
measurement hook, implicit products and the syntax check, SLOPE and EQN, the tree by
four precedence passes, and the guarded evaluation with its value kinds. Arithmetic
runs in mpmath with a 64-bit mantissa, the precision of the program's extended reals;
pi and pi/180 are the double values, as the program holds them.

The measurement hook is a stub shared with the C++ test: labels A to E stand at fixed
points; a run of one label is that point (kind 4), of two labels their distance
(kind 1, in the first and second component); a longer run gives 1, a label other than
A..E gives 54 and a label range ("->") gives 6. The variables are at their defaults
except TIME = 1.25 and @ = -0.75.

Formulas are drawn with a fixed seed; those whose value or code would change if any
elementary function were off by a few units in the last place are left out (a libm
result may differ from the correctly rounded one by an ulp). Writes
tests/engine/data/expr_cases.tsv: formula (\\xNN escapes), result, x, y, z.

Usage: python3 tools/ref_expr.py [output-file]
"""

import os
import random
import sys

import mpmath

# The code of an empty formula: its own message, "campo vazio".
EMPTY = 150
from mpmath import mp, mpf

import toolargs

mp.prec = 64

EPS = mpf(1e-16)
FAR_AWAY = mpf(1739274941520500992)
DEG_TO_RAD = mpf(0.017453292519943295)
RAD_TO_DEG = mpf(57.29577951308232)
PI_DOUBLE = mpf(3.141592653589793)
GOLDEN = (mpmath.sqrt(mpf(5)) + 1) * mpf(0.5)
LIMIT = 4000
MAX_DEPTH = 2000

POINTS = {0: (mpf(1), mpf(2)), 1: (mpf(4), mpf(6)), 2: (mpf(-3), mpf(0.5)),
          3: (mpf(0), mpf(-2.25)), 4: (mpf(2.5), mpf(2.5))}
VARIABLES = {ord('#'): mpf(2) / 3, ord('$'): mpf(1) / 3, ord('@'): mpf(-0.75), ord('&'): mpf(0.5),
             ord('%'): mpf(0.5), ord('?'): mpf(0.5), 31: mpf(1.25)}

KEYWORDS = [("SIN", 142), ("COS", 130), ("TAN", 129), ("LN", 138), ("EXP", 131), ("ARCSIN", 140),
            ("ARCCOS", 137), ("ARCTAN", 128), ("ABS", 139), ("SEC", 143), ("CSC", 144), ("COT", 145),
            ("LOG", 150), ("PI", 227), ("SQ", 132), ("SQR", 251), ("SQRT", 251), ("INT", 133),
            ("FRAC", 149), ("SGN", 148), ("SLOPE", 170), ("EQN", 171), ("SLICE", 172), ("PHI", 232),
            ("TIME", 31), ("RAD", 255), ("FCO", 195), ("SCO", 196), ("TCO", 197), ("SINR", 200),
            ("COSR", 201), ("TANR", 202), ("SECR", 203), ("CSCR", 204), ("COTR", 205),
            ("ARCSINR", 206), ("ARCCOSR", 207), ("ARCTANR", 208)]
MEASURE_FUNCTIONS = [("[SVOL](", 188), ("[CVOL](", 189), ("[X](", 195), ("[Y](", 196), ("[Z](", 197),
                     ("[ARC](", 234), ("[PER](", 228), ("[PIE](", 190), ("[CIR](", 191), ("[VOL](", 192),
                     ("[ANGP](", 193), ("[SECTOR](", 190)]

NUM, OPEN, CLOSE, MINUS, NEG = 35, 40, 41, 45, 146
BINARY = {42, 43, 44, 45, 47, 58, 94, 180, 181}


class Failed(Exception):
    def __init__(self, code):
        Exception.__init__(self)
        self.code = code


# Perturbation of elementary function results, for the conditioning filter.
WIGGLE = [mpf(0)]


def fn(f, x):
    return f(x) * (1 + WIGGLE[0])


def is_func(c):
    return 128 <= c <= 251


def precedes(c):
    return c in BINARY or c in (0, OPEN, NEG)


def starts(c):
    return 128 <= c <= 255 or c in (NUM, OPEN)


def label_char(c):
    return chr(c).isdigit() or ord('A') <= c <= ord('Z') or chr(c) in "'\"_"


# --- labels, written from the label grammar ------------------------------------------

def label_codes(run):
    """Codes of a run of label characters, or None when it is no label list."""
    s = run
    out = []
    i = 0
    while i < len(s):
        if not ('A' <= s[i] <= 'Z'):
            return None
        code = ord(s[i]) - 65
        i += 1
        primes = 0
        while i < len(s) and s[i] in "'\"":
            primes += 2 if s[i] == '"' else 1
            i += 1
        if i < len(s) and s[i] == '_':
            i += 1
            j = i
            while j < len(s) and s[j].isdigit():
                j += 1
            if j == i or j - i > 2:
                return None
            code += 26 * (1 + int(s[i:j]))
            i = j
            while i < len(s) and s[i] in "'\"":  # primes may follow the subscript
                primes += 2 if s[i] == '"' else 1
                i += 1
        if primes > 2:
            return None
        out.append(code + 2626 * primes)
    return out[:255]


def subscript_marks(b):
    out = bytearray()
    inside = b[:1] == b'['
    prev = 0
    for c in b:
        if c == ord('['):
            inside = True
        if c == ord(']'):
            inside = False
        if not inside and chr(c).isdigit() and (chr(prev).isalpha() and prev < 128 or chr(prev) in "'\""):
            out.append(ord('_'))
        out.append(c)
        prev = c
    return bytes(out)


# --- the stub measurement hook ----------------------------------------------------------

def stub_hook(toks):
    i = 0
    while i < len(toks):
        if toks[i]['code'] == 249:
            return 6
        if toks[i]['code'] >= 1000:
            j = i
            while j < len(toks) and toks[j]['code'] >= 1000:
                j += 1
            labels = [t['code'] - 1000 for t in toks[i:j]]
            if any(c not in POINTS for c in labels):
                return 54
            if len(labels) == 1:
                x, y = POINTS[labels[0]]
                new = {'code': NUM, 'kind': 4, 'v': [x, y, mpf(0)]}
            elif len(labels) == 2:
                (ax, ay), (bx, by) = POINTS[labels[0]], POINTS[labels[1]]
                dx, dy = bx - ax, by - ay
                d = mpmath.sqrt(dx * dx + dy * dy)
                new = {'code': NUM, 'kind': 1, 'v': [d, d, mpf(0)]}
            else:
                return 1
            toks[i:j] = [new]
        i += 1
    mark_unary(toks)
    return 0


def mark_unary(toks):
    for i, t in enumerate(toks):
        if t['code'] == MINUS and (i == 0 or toks[i - 1]['code'] in (OPEN, 42, 43, 45, 47, 58, NEG)):
            t['code'] = NEG


# --- the text stages --------------------------------------------------------------------

def strip_outer(b):
    if not b.startswith(b'('):
        return None
    depth = 0
    for i, c in enumerate(b):
        depth += (c == OPEN) - (c == CLOSE)
        if depth == 0:
            return b[1:-1] if i == len(b) - 1 else None
    return None


def keywords(b):
    b = b.replace(b'\xfd', b'^2')
    if len(b) > LIMIT:
        raise Failed(17)
    out = bytearray()
    i = 0
    while i < len(b):
        if b[i] != ord('['):
            out.append(b[i])
            i += 1
            continue
        j = b.find(b']', i)
        if j < 0:
            raise Failed(1)
        name = b[i + 1:j].decode('latin-1')
        codes = [c for n, c in KEYWORDS if n == name]
        if not codes:
            raise Failed(1)
        out.append(codes[0])
        i = j + 1
    return bytes(out)


def tokens_of(b, dim):
    allowed = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*+,-/:^\"'_()<.#$%&?@")
    allowed |= {31} | (set(range(128, 256)) - {180, 181})
    if dim == 3:
        allowed.add(ord('|'))
    if not b:
        raise Failed(EMPTY)
    if any(c not in allowed for c in b):
        raise Failed(1)
    return [{'code': c, 'kind': 9, 'v': [mpf(0)] * 3} for c in b]


def syntax(toks):
    if not toks:
        raise Failed(9)
    i = 0
    while i < len(toks):
        t = toks[i]['code']
        p = toks[i - 1]['code'] if i > 0 else 0
        n = toks[i + 1]['code'] if i + 1 < len(toks) else 0
        if t in (NUM, CLOSE) and (n in (NUM, OPEN) or is_func(n)):
            toks.insert(i + 1, {'code': 42, 'kind': 9, 'v': [mpf(0)] * 3})
            n = 42
        ends = n in (0, CLOSE) or n in BINARY
        if t == OPEN:
            ok = starts(n) and (is_func(p) or precedes(p))
        elif t == CLOSE:
            ok = p in (NUM, CLOSE) and ends
        elif t == NUM:
            # The syntax rules would refuse a number right after a function, but
            # "[SIN]30 gives sin 30 degrees" is stated as intended: it is taken.
            ok = (precedes(p) or is_func(p)) and ends
        elif t in BINARY:
            ok = p in (NUM, CLOSE) and starts(n)
        elif is_func(t):
            ok = (p == NUM or precedes(p)) and starts(n)
        else:
            ok = False
        if not ok:
            raise Failed(8)
        i += 1


def two_arg(toks):
    if not toks:
        raise Failed(9)
    last_open = -1
    i = 0
    while i < len(toks):
        c = toks[i]['code']
        if c == OPEN:
            last_open = i
        elif c == 44:
            if last_open < 1 or toks[last_open - 1]['code'] not in (170, 171):
                raise Failed(1)
            toks[i]['code'] = 180 if toks[last_open - 1]['code'] == 170 else 181
            del toks[last_open - 1]
            last_open -= 1
            continue  # the comma now stands at i - 1; i is the next token
        i += 1


# --- the tree ---------------------------------------------------------------------------

class Node:
    __slots__ = ('code', 'v', 'kind', 'left', 'right', 'depth')

    def __init__(self, t):
        self.code, self.v, self.kind = t['code'], list(t['v']), t['kind']
        self.left = self.right = None
        self.depth = 0


def reduce_at(lst, k, lo, state):
    """Reduces the operator at lst[k]; lst[lo:] is the range. Returns the new index of k."""
    node = lst[k]['node']
    if k + 1 < len(lst):
        node.right = lst[k + 1]['node']
        del lst[k + 1]
    if node.code in BINARY and k - 1 >= lo:
        node.left = lst[k - 1]['node']
        del lst[k - 1]
        k -= 1
    node.depth = 1 + max(node.left.depth if node.left else 0, node.right.depth if node.right else 0)
    lst[k]['code'] = NUM
    state['root'] = node
    return k


def reduce_range(rng, state):
    """Four passes over a Python list of tokens (the range)."""
    def first(pred):
        for k, t in enumerate(rng):
            if pred(t['code']):
                return k
        return -1

    def last(pred):
        for k in range(len(rng) - 1, -1, -1):
            if pred(rng[k]['code']):
                return k
        return -1

    passes = [(first, lambda c: is_func(c) and c != NEG), (last, lambda c: c in (NEG, 94)),
              (first, lambda c: c in (42, 47, 58)), (first, lambda c: c in (43, 45))]
    for find, pred in passes:
        while True:
            k = find(pred)
            if k < 0:
                break
            reduce_at(rng, k, 0, state)
    return rng


def build_tree(toks):
    for t in toks:
        t['node'] = Node(t)
    nodes = [t['node'] for t in toks]
    state = {'root': nodes[0]}
    while True:
        close = next((k for k, t in enumerate(toks) if t['code'] == CLOSE), -1)
        if close < 0:
            reduce_range(toks, state)
            break
        open_ = max(k for k in range(close) if toks[k]['code'] == OPEN)
        inner = reduce_range(toks[open_ + 1:close], state)
        toks[open_:close + 1] = inner
    if max(n.depth for n in nodes) > MAX_DEPTH:
        raise Failed(17)
    return state['root']


# --- evaluation ---------------------------------------------------------------------------

def safe_mul(a, b):
    if abs(a) > FAR_AWAY or abs(b) > FAR_AWAY:
        raise Failed(36)
    p = a * b
    if abs(p) > FAR_AWAY:
        raise Failed(36)
    return mpf(0) if abs(p) < EPS else p


def safe_div(a, b):
    if abs(a) > FAR_AWAY or abs(b) < EPS:
        raise Failed(36)
    q = a / b
    if abs(q) > FAR_AWAY:
        raise Failed(36)
    return mpf(0) if abs(q) < EPS else q


# The largest magnitude an extended real holds is just below 2^16384.
OVERFLOW = mpf(2) ** 16384


def finite(x):
    return mpmath.isfinite(x) and abs(x) < OVERFLOW


def need(cond):
    if not cond:
        raise Failed(36)


def tan_(x):
    c = fn(mpmath.cos, x)
    need(abs(c) >= EPS)
    return fn(mpmath.sin, x) / c


def sec_(x):
    c = fn(mpmath.cos, x)
    need(abs(c) >= EPS)
    return 1 / c


def cot_(x):
    s = fn(mpmath.sin, x)
    need(abs(s) >= EPS)
    return fn(mpmath.cos, x) / s


def csc_(x):
    s = fn(mpmath.sin, x)
    need(abs(s) >= EPS)
    return 1 / s


def asin_(x):
    need(abs(x) <= 1)
    return fn(mpmath.asin, x)


def acos_(x):
    need(abs(x) <= 1)
    return fn(mpmath.acos, x)


def pow_(a, b):
    need(a >= 0)
    e = -5000 * b if a < EPS else b * fn(mpmath.log, a)
    need(e <= 5000)
    return fn(mpmath.exp, e) if e > -5000 else mpf(0)


def exp_(x):
    need(x < 5000)
    return fn(mpmath.exp, x) if x > -5000 else mpf(0)


def eval_node(n):
    if n.code == NUM:
        need(all(finite(c) for c in n.v))
        return
    for child in (n.left, n.right):
        if child is not None:
            eval_node(child)
    z = [mpf(0)] * 3
    L, lk = (n.left.v, n.left.kind) if n.left else (z, 0)
    R, rk = (n.right.v, n.right.kind) if n.right else (z, 0)
    r = R[0]
    v = [mpf(0)] * 3
    k = n.kind
    c = n.code
    simple = {
        128: (lambda: fn(mpmath.atan, r) * RAD_TO_DEG, 3),
        129: (lambda: tan_(r * DEG_TO_RAD), 0),
        130: (lambda: fn(mpmath.cos, r * DEG_TO_RAD), 0),
        131: (lambda: exp_(r), 0),
        132: (lambda: r * r, 9),
        133: (lambda: mpmath.floor(r), 0),
        137: (lambda: acos_(r) * RAD_TO_DEG, 3),
        138: (lambda: (need(r >= EPS), fn(mpmath.log, r))[1], 0),
        139: (lambda: abs(r), 0),
        140: (lambda: asin_(r) * RAD_TO_DEG, 3),
        142: (lambda: fn(mpmath.sin, r * DEG_TO_RAD), 0),
        143: (lambda: sec_(r * DEG_TO_RAD), 0),
        144: (lambda: csc_(r * DEG_TO_RAD), 0),
        145: (lambda: cot_(r * DEG_TO_RAD), 0),
        148: (lambda: mpf(1) if r >= 0 else mpf(-1), 0),
        149: (lambda: r - mpmath.floor(r), 0),
        150: (lambda: (need(r >= EPS), fn(mpmath.log10, r))[1], 0),
        200: (lambda: fn(mpmath.sin, r), 0),
        201: (lambda: fn(mpmath.cos, r), 0),
        202: (lambda: tan_(r), 0),
        203: (lambda: sec_(r), 0),
        204: (lambda: csc_(r), 0),
        205: (lambda: cot_(r), 0),
        206: (lambda: asin_(r), 3),
        207: (lambda: acos_(r), 3),
        208: (lambda: fn(mpmath.atan, r), 3),
        251: (lambda: (need(r >= 0), fn(mpmath.sqrt, r))[1], 9),
    }
    if c in (43, 45):
        v = [a + b if c == 43 else a - b for a, b in zip(L, R)]
        k = lk if lk == rk else 9
    elif c == 42:
        if rk == 4:
            need(lk != 4)
            v, k = [x * L[0] for x in R], 4
        elif lk == 4:
            v, k = [x * R[0] for x in L], 4
        else:
            v[0] = safe_mul(L[0], R[0])
            k = rk if lk == 0 else lk if rk == 0 else 9
    elif c in (47, 58):
        need(rk != 4)
        q = safe_div(mpf(1), R[0])
        if lk == 4:
            v, k = [x * q for x in L], 4
        else:
            v[0] = safe_mul(L[0], q)
            k = lk if rk == 0 else 0 if lk == rk else 9
    elif c == 94:
        need(lk != 4 and rk != 4)
        v[0], k = pow_(L[0], R[0]), 0
    elif c == NEG:
        v, k = [-x for x in R], rk
    elif c in (180, 181):
        x1, y1, x2, y2 = L[0], L[1], R[0], R[1]
        if abs(x2 - x1) < EPS:
            v[0] = x1
            k = 10 if c == 180 else 8
        else:
            m = (y2 - y1) / (x2 - x1)
            v[0], v[1] = m, y1 - x1 * m
            k = 0 if c == 180 else 7
        if abs(v[0]) < EPS:
            v[0] = mpf(0)
    elif c in simple:
        f, k = simple[c]
        v[0] = f()
    need(all(finite(x) for x in v))
    n.v, n.kind = v, k


# --- the whole evaluation ---------------------------------------------------------------------

def evaluate(text, dim=2):
    """(result, [x, y, z]) for the formula bytes."""
    try:
        return run(text, dim)
    except Failed as f:
        return f.code, [mpf(0)] * 3


def run(text, dim):
    if not text:
        raise Failed(EMPTY)
    if any(c >= 128 and c not in (227, 232, 251, 253) for c in text):
        raise Failed(1)
    text = text.replace(b' ', b'')
    if dim == 2 and b'|' in text:
        raise Failed(1)
    if len(text) > LIMIT:
        raise Failed(17)
    b = bytes(c - 32 if 97 <= c <= 122 else c for c in text)
    b = subscript_marks(b)
    if len(b) > LIMIT:
        raise Failed(17)
    for kw, code in MEASURE_FUNCTIONS:
        b = b.replace(kw.encode(), b'(' + bytes([code]))
    b = b.replace(b'<<', b'\xfa').replace(b'->', b'\xf9')
    while True:
        s = strip_outer(b)
        if s is None:
            break
        b = s
    b = keywords(b)
    toks = tokens_of(b, dim)
    depth = 0
    for t in toks:
        depth += (t['code'] == OPEN) - (t['code'] == CLOSE)
        if depth < 0:
            raise Failed(123)
    if depth:
        raise Failed(123)
    for t in toks:
        if t['code'] in VARIABLES:
            t['code'], t['kind'], t['v'] = NUM, 0, [VARIABLES[t['code']], mpf(0), mpf(0)]
        elif t['code'] in (227, 232, 255):
            value = {227: PI_DOUBLE, 232: GOLDEN, 255: DEG_TO_RAD}[t['code']]
            t['code'], t['kind'], t['v'] = NUM, 0, [value, mpf(0), mpf(0)]
    # label runs start at a letter
    i = 0
    while i < len(toks):
        if ord('A') <= toks[i]['code'] <= ord('Z'):
            j = i
            while j < len(toks) and toks[j]['code'] < 128 and label_char(toks[j]['code']):
                j += 1
            codes = label_codes(''.join(chr(t['code']) for t in toks[i:j])) or []
            toks[i:j] = [{'code': 1000 + c, 'kind': 9, 'v': [mpf(0)] * 3} for c in codes]
            i += len(codes)
        else:
            i += 1
    # numbers
    i = 0
    while i < len(toks):
        if chr(toks[i]['code']).isdigit() and toks[i]['code'] < 128 or toks[i]['code'] == ord('.'):
            j = i
            while j < len(toks) and toks[j]['code'] < 128 and (chr(toks[j]['code']).isdigit()
                                                               or toks[j]['code'] == ord('.')):
                j += 1
            if j - i > 49:
                raise Failed(1)
            s = ''.join(chr(t['code']) for t in toks[i:j])
            if s.count('.') > 1:
                s = s[:s.index('.', s.index('.') + 1)]
            value = mpf(s) if any(ch.isdigit() for ch in s) else mpf(0)
            toks[i:j] = [{'code': NUM, 'kind': 0, 'v': [value, mpf(0), mpf(0)]}]
        i += 1
    r = stub_hook(toks)
    if r:
        raise Failed(r)
    syntax(toks)
    two_arg(toks)
    root = build_tree(toks)
    eval_node(root)
    return -root.kind, root.v


# --- formulas ------------------------------------------------------------------------------------

FUNCS = ["SIN", "COS", "TAN", "LN", "EXP", "ARCSIN", "ARCCOS", "ARCTAN", "ABS", "SEC", "CSC", "COT", "LOG",
         "SQ", "SQR", "SQRT", "INT", "FRAC", "SGN", "SINR", "COSR", "TANR", "SECR", "CSCR", "COTR",
         "ARCSINR", "ARCCOSR", "ARCTANR", "FCO", "SCO", "TCO", "SLICE"]


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def number(self):
        r = self.r
        form = r.randrange(6)
        if form == 0:
            return str(r.randrange(0, 100))
        if form == 1:
            return "%d.%d" % (r.randrange(0, 20), r.randrange(0, 1000))
        if form == 2:
            return "." + str(r.randrange(1, 100))
        if form == 3:
            return str(r.randrange(1, 400))
        if form == 4:
            return r.choice(["12.", "1.2.3", "0.5", "007", "2.25"])
        return str(r.randrange(0, 10))

    def atom(self):
        r = self.r
        x = r.randrange(12)
        if x < 4:
            return self.number()
        if x == 4:
            return r.choice(["#", "$", "@", "&", "%", "?", "[TIME]", "[time]"])
        if x == 5:
            return r.choice(["[PI]", "[PHI]", "[RAD]", "\xe3", "\xe8", "[pi]"])
        if x == 6:
            return r.choice("ABCDE")
        if x == 7:
            return r.choice("ABCDE") + r.choice("ABCDE")
        return self.number()

    def expr(self, depth):
        r = self.r
        if depth <= 0:
            return self.atom()
        x = r.randrange(14)
        if x < 3:
            return self.atom()
        if x < 6:
            op = r.choice("++--**//:^")
            a, b = self.expr(depth - 1), self.expr(depth - 1)
            if op == "^":
                a, b = self.number(), r.choice([self.number(), "(" + self.expr(depth - 1) + ")"])
            return a + op + b
        if x == 6:
            return "-" + self.expr(depth - 1)
        if x in (7, 8):
            name = r.choice(FUNCS)
            if r.randrange(4) == 0:
                name = name.lower()
            arg = self.expr(depth - 1)
            return "[%s](%s)" % (name, arg) if r.randrange(5) else "[%s]%s" % (name, self.number())
        if x == 9:
            return "(" + self.expr(depth - 1) + ")"
        if x == 10:  # implicit products
            return r.choice([self.number() + self.atom(), "(" + self.expr(depth - 1) + ")(" + self.expr(depth - 1)
                             + ")", self.number() + "(" + self.expr(depth - 1) + ")", self.number() + "[PI]"])
        if x == 11:
            a, b = r.choice("ABCDE"), r.choice("ABCDE")
            return "[%s](%s,%s)" % (r.choice(["SLOPE", "EQN", "slope"]), a, b)
        if x == 12:
            return r.choice(["\xfb", "\xfb("]) + self.number() + ("" if r.randrange(2) else ")")
        return self.atom() + "\xfd"

    def formula(self):
        f = self.expr(self.r.randrange(1, 5))
        if self.r.randrange(6) == 0:
            k = self.r.randrange(len(f) + 1)
            f = f[:k] + " " + f[k:]
        return f


HAND = [
    # empty, blanks, parentheses
    "", " ", "   ", "()", "((2))", "(1)+(2)", "((1)", "(1))", ")(", "2*(3", "(((4)))*2",
    # keywords and implicit products
    "2[PI]", "[SIN]30", "[SIN](30)", "[sin](30)", "2A", "A2", "(1)(2)", "3(2+1)", "[PI]2", "2[SIN](30)",
    "[SQ](-2)", "-2^2", "2^-1", "(-2)^2", "2^3^2", "6/2*3", "6:2:3", "--2", "2--3", "2---3", "[FOO](1)",
    "1,2", "[SLOPE](A,B)", "[EQN](A,B)", "[SLOPE](A,B,C)", "[SLOPE]((A),B)", "[EQN](A,A)", "[SIN", "[X]2",
    # guards
    "[COT](0)", "[CSCR](0)", "[TAN](90)", "[TAN](89.9999999)", "[TAN](270)", "[SEC](90)", "[LN](0)",
    "[LOG](-1)", "[LOG](1E-17)", "[SQRT](0)", "[SQRT](-1)", "[ARCSIN](1)", "[ARCSIN](1.0000001)",
    "[ARCCOS](-1)", "0^0", "0^2", "0^-2", "0^(0-2)", "0^(0-1)", "(-8)^(1/3)", "2^5000", "10^5000",
    "[EXP](5000)", "[EXP](4999)", "[EXP](-5000)", "1/0", "1/(1/100000000000000000)",
    "1000000000000000000000*2", "1800000000000000000*1", "A^2", "2^A", "A*B", "A*2", "2*A", "A/2", "2/A",
    "A/B", "AB/2", "AB/AC", "AB*AC", "AB+2", "AB+AC", "-A", "A+B", "A-AB", "[SQ](AB)", "[SQRT](AB*AB)",
    "[ARCTAN](1)+[ARCTANR](1)", "[INT](-2.5)", "[FRAC](-2.25)", "[SGN](0)", "[SGN](-0.5)", "[ABS](-3)",
    # variables and constants
    "#+$+@+&+%+?+[TIME]", "[TIME]*2", "\xe3", "\xe8", "[RAD]*180", "\xfb2", "\xfb(2)", "3\xfd", "(1+2)\xfd",
    "A\xfd",
    # bad characters and bytes
    "2!", "2|3", "A=B", "2>1", "[", "]", "\x8e30", "\xf830", "\xe1", "\xb4", "\xb5", "\x8e(30)",
    "12345678901234567890123456789012345678901234567890", "1234567890123456789012345678901234567890123456789",
    # labels
    "F", "AF", "ABC", "A_1", "A'", "A\"", "A''", "A'''", "A_123", "A123", "A_", "<ABC", "A->C", "2_3",
    "A1B", "[X](A)", "[PER](ABC)", "ab", "a b",
    # deep and long
    "-" * 2000 + "1", "-" * 2001 + "1", "1+" * 1999 + "10", "1+" * 1999 + "100", "(" * 1999 + "1" + ")" * 1999,
    "A1" * 1333, "A1" * 1500, "1" + "\xfd" * 1999, "1" + "\xfd" * 2000, "[SQ](" * 8 + "100000000" + ")" * 8,
    "[SQ](" * 11 + "2" + ")" * 11, "[SQ](" * 14 + "2" + ")" * 14,
]


def escape(b):
    out = []
    for c in b:
        if c == 92:
            out.append("\\\\")
        elif 32 <= c < 127:
            out.append(chr(c))
        else:
            out.append("\\x%02x" % c)
    return "".join(out)


def digits(x):
    return mpmath.nstr(x, 24) if x != 0 else "0"


def well_conditioned(b, code, value):
    """True when elementary-function results off by a few ulps change nothing that matters."""
    for w in (mpf(2) ** -60, -mpf(2) ** -60):
        WIGGLE[0] = w
        try:
            c2, v2 = evaluate(b)
        finally:
            WIGGLE[0] = mpf(0)
        if c2 != code:
            return False
        for a, e in zip(value, v2):
            if abs(a - e) > mpf(1e-17) * max(abs(a), abs(e)):
                return False
    return True


def main():
    sys.setrecursionlimit(20000)
    gen = Gen(20261214)
    rows = []
    seen = set()
    formulas = [s.encode('latin-1') for s in HAND]
    random_rows = 0
    while random_rows < 420:
        f = gen.formula().encode('latin-1')
        if f in seen:
            continue
        seen.add(f)
        code, value = evaluate(f)
        if not well_conditioned(f, code, value):
            continue
        formulas.append(f)
        random_rows += 1
    for f in formulas:
        code, value = evaluate(f)
        if f in [s.encode('latin-1') for s in HAND] and not well_conditioned(f, code, value):
            print("ill-conditioned fixture:", escape(f)[:60], file=sys.stderr)
            continue
        rows.append("\t".join([escape(f), str(code)] + [digits(x) for x in value]))
    out = toolargs.output_path(__doc__, os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "data", "expr_cases.tsv"))
    with open(out, "w") as fh:
        fh.write("# Generated by tools/ref_expr.py (mpmath, 64-bit mantissa, seed 20261214); do not edit.\n")
        fh.write("# formula (\\xNN escapes)\tresult\tx\ty\tz\n")
        fh.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
