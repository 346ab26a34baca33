#!/usr/bin/env python3
"""Reference values for the chains of circles of the hyperbolic plane.

Computed with mpmath at 40 digits from the right triangle at the common centre:
an outer circle of radius r that touches the inner circle of radius R and its two
neighbours of a ring of n sees half its neighbour's angle 2 pi / n there, so
sinh r = sinh(R + r) sin(pi / n) (findroot on that equation gives r). A ring of
circles as large as the inner one has r = R, hence cosh R = 1 / (2 sin(pi / n)).
Writes tests/engine/data/chains.tsv:

    section <TAB> case name <TAB> inputs ... <TAB> | <TAB> expected ...

    ring       n, R | r       (outer radius of a ring around the inner radius R)
    congruent  n    | R       (inner radius of a ring of congruent circles)

Usage: python3 tools/ref_chains.py [output-file]
"""

from mpmath import acosh, findroot, mp, mpf, pi, sin, sinh

from refcommon import row, write_rows

mp.dps = 40


def ring_outer(n, R):
    s = sin(pi / n)
    return findroot(lambda r: sinh(r) - sinh(R + r) * s, R * s / (1 - s))


for n, R in [(3, "0.1"), (5, "0.4"), (8, "0.75"), (12, "1.2"), (20, "1.5"), (50, "2.5")]:
    R = mpf(R)
    row("ring", "n%d_R%s" % (n, R), [n, R], [ring_outer(n, R)])

for n in [7, 8, 10, 16, 50]:
    row("congruent", "n%d" % n, [n], [acosh(1 / (2 * sin(pi / n)))])

write_rows("ref_chains.py", "chains.tsv", folder="engine")
