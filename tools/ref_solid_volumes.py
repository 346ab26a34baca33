#!/usr/bin/env python3
"""Reference volumes for the solid window's volume text (mpmath, 30 digits).

The unit cube has volume 1; a regular tetrahedron of edge a has a^3 / (6 sqrt 2).
The tests build the tetrahedron on the corners (0,0,0), (2,2,0), (2,0,2), (0,2,2) of a
cube of edge 2, whose edge is 2 sqrt 2.
"""
import mpmath

mpmath.mp.dps = 30


def tetrahedron(a):
    return a ** 3 / (6 * mpmath.sqrt(2))


if __name__ == "__main__":
    print("unit cube", mpmath.mpf(1))
    print("regular tetrahedron, edge 2 sqrt 2", tetrahedron(2 * mpmath.sqrt(2)))
    print("regular tetrahedron, edge 1", tetrahedron(mpmath.mpf(1)))
