"""Fields the golden document writers share, packed with Python's struct module from
their documented layouts (little-endian, packed), never with the program's writer:
16-bit words, fixed-width Windows-1252 texts, the 21-entry point lists, a point's
display record, a history step and the notes block. Extended reals come from
tools/refcommon.py."""

import struct

from refcommon import ext80

# A quiet NaN and +infinity as 10-byte extended reals.
NAN = struct.pack("<QH", 0xC000000000000000, 0x7FFF)
INF = struct.pack("<QH", 0x8000000000000000, 0x7FFF)


def shorts(*values):
    return struct.pack("<%dh" % len(values), *values)


def fixed(text, width):
    raw = text.encode("cp1252")
    assert len(raw) < width
    return raw + bytes(width - len(raw))


def point_list(points):
    """A point list of 21 entries, the unused ones -1."""
    return shorts(*(list(points) + [-1] * (21 - len(points))))


def attr(code, mark=1):
    """A point's display record: label code, label shown, mark, box and offset (zeros)."""
    return struct.pack("<hBh6h", code, 1, mark, 0, 0, 0, 0, 0, 0)


def step(number, kind, refs=(), text="", last=(-1, -1, -1), variant=0):
    """A committed step: number, type, 40 references, six reals, last indices, variant, texts, link."""
    r = list(refs) + [-1] * (40 - len(refs))
    raw = text.encode("cp1252")
    assert len(raw) <= 120
    texts = b"".join(fixed(raw[i:i + 40].decode("cp1252"), 41) for i in (0, 40, 80))
    data = struct.pack("<hh40h", number, kind, *r) + ext80(0) * 6 + struct.pack("<hhhB", *last, variant)
    data += texts + bytes(4)
    assert len(data) == 278
    return data


def notes(text):
    """The notes block: a 16-bit length counting the terminating zero, then the text."""
    raw = text.encode("cp1252") + b"\0"
    return shorts(len(raw)) + raw
