#!/usr/bin/env python3
"""Writes the hand-made fuzz seeds under fuzz/corpus/ (the other seeds are the
tests' fixtures). Metafiles and PNG pictures are laid out here from the public
formats with struct and zlib, not by the program's writers."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import golden_framework as framework  # noqa: E402
import golden_plane_doc as plane  # noqa: E402
import golden_sphere_doc as sphere  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "fuzz", "corpus")


def put(folder, name, data):
    os.makedirs(os.path.join(CORPUS, folder), exist_ok=True)
    with open(os.path.join(CORPUS, folder, name), "wb") as f:
        f.write(data)


def rec(kind, *words):
    return struct.pack("<II", kind, 8 + 4 * len(words)) + struct.pack("<%dI" % len(words), *[w & 0xFFFFFFFF for w in words])


def metafile(records, handles=3):
    body = b"".join(records) + rec(14, 0, 16, 20)
    total = 88 + len(body)
    header = struct.pack("<22I", 1, 88, 0, 0, 99, 99, 0, 0, 2000, 2000, 0x464D4520, 0x10000, total,
                         len(records) + 2, handles, 0, 0, 0, 640, 480, 320, 240)
    return header + body


def stretch_dib(w, h):
    row = (w * 24 + 31) // 32 * 4
    bits = row * h
    head = struct.pack("<10I", 0, 0, 10, 10, 0, 0, 0, 0, w, h) + struct.pack("<8I", 80, 40, 120, bits, 0, 0x00CC0020, 10, 10)
    bmi = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, bits, 0, 0, 0, 0)
    data = head + bmi + bytes([0x80]) * bits
    return struct.pack("<II", 81, 8 + len(data)) + data


def text_out(chars, options=0):
    text = chars.encode("utf-16-le", "surrogatepass")
    n = len(text) // 2
    text += b"\0" * (-len(text) % 4)
    dx_at = 76 + len(text)
    words = [0, 0, 40, 20, 1, 0, 0, 5, 15, n, 76, options, 0, 0, 40, 20, dx_at]
    data = struct.pack("<17I", *words) + text + struct.pack("<%dI" % n, *([8] * n))
    return struct.pack("<II", 84, 8 + len(data)) + data


def font(handle, face, height=-16):
    """EXTCREATEFONTINDIRECTW: the handle and a LOGFONTW with the face name."""
    name = face.encode("utf-16-le").ljust(64, b"\0")
    return rec(82, handle, height, 0, 0, 0, 400, 0, 0, *struct.unpack("<16I", name))


def glyphs(indices, options=0x10):
    """EXTTEXTOUTW whose string holds glyph indices."""
    return text_out("".join(chr(i) for i in indices), options)


def plane_block(block, data, last_point=4):
    """A seed of fuzz_plane_blocks: the block and the last point index in one byte."""
    return bytes([block + 6 * (last_point + 1)]) + data


def mark(refs, code, count):
    return plane.shorts(*refs, code, count) + bytes(4)


def png(w, h):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + b"".join(bytes([x * 40 % 256, y * 90 % 256, 128]) for x in range(w)) for y in range(h))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main():
    put("emf", "shapes.emf", metafile([
        rec(38, 1, 0, 2, 0, 0x0000FF),           # pen 1
        rec(37, 1),
        rec(39, 2, 0, 0x00FF00, 0),              # brush 2
        rec(37, 2),
        rec(43, 2, 2, 50, 40),                   # rectangle
        rec(42, 10, 10, 30, 30),                 # ellipse
        rec(45, 0, 0, 60, 60, 60, 30, 0, 30),    # arc
        rec(4, 0, 0, 90, 90, 3, 0, 0, 90, 10, 40, 90),
        rec(8, 0, 0, 90, 90, 2, 6, 3, 3, 0, 0, 9, 0, 0, 9, 20, 20, 29, 20, 20, 29),
        rec(70, 8, 0x12345678, 0),               # a plain comment
        text_out("Ab"),
        stretch_dib(3, 2),
        rec(40, 1),
    ]))
    put("emf", "empty.emf", metafile([]))
    # Cyrillic and Greek text, a character outside the basic plane and an unpaired
    # surrogate; glyph indices in an installed face and in one the machine lacks.
    put("emf", "wide_text.emf", metafile([
        font(1, "Liberation Sans"), rec(37, 1),
        text_out("Привет, Ελλάδα"), text_out("\U0001F600x"), text_out("a\udc00b"),
    ]))
    put("emf", "glyph_indices.emf", metafile([
        font(1, "DejaVu Sans"), rec(37, 1), glyphs([36, 68, 1000, 0, 65535]),
        font(2, "Fonte Que Nao Existe"), rec(37, 2), glyphs([36, 68]),
    ]))
    # The plane document's own blocks (golden values of tools/golden_plane_doc.py).
    put("plane_blocks", "head.bin", plane_block(0, plane.head()))
    put("plane_blocks", "texts.bin", plane_block(1, plane.fixed(plane.HEADING, 60) + plane.fixed("fundo.bmp", 256)))
    put("plane_blocks", "marks.bin", plane_block(2, plane.shorts(2) + mark((0, 1, 2), 12, 1) + mark((2, 3, -1), 5, 0)))
    conics = plane.conic((0, 1, 2), 4, 2) + plane.conic((2, 3, 4), 5, 1, "0.5", plane.Fraction(1, 2))
    put("plane_blocks", "conics.bin", plane_block(3, plane.shorts(2) + conics))
    legacy = plane.conic((0, 1, 2), 4, 2, legacy=True) + plane.conic((2, 3, 4), 5, 1, legacy=True)
    put("plane_blocks", "legacy_conics.bin", plane_block(4, plane.shorts(2) + legacy))
    node = plane.shorts(0, 1, 2, 3, 4, 3, 7) + bytes(270 - 14)
    put("plane_blocks", "conics5.bin", plane_block(5, plane.shorts(1) + node))
    put("bitmap", "small.png", png(3, 2))
    for i, t in enumerate([b"A B C", b"ABC", b"P_1-P_9", b"A'_3/B_12", b"Y-B_0", b"A''B\"C", b"[A1] B2, c3",
                           b"Z\"_99-A", b"A-", b"_1"]):
        put("labels", "list%d.txt" % i, t)
    for i, t in enumerate([b"12.5abc", b"-3e2", b"1e99999", b"1e4000", b".5", b"  +7", b"inf", b"0x10",
                           b"2147483648", b"caf\xe9 \x80\x81\x9f", b"\xc3\xa7\xe2\x82\xac"]):
        put("numbers", "number%d.txt" % i, t)
    for i, t in enumerate([b"", b"/tmp/a.kv2", b"/tmp/a\xe7\xe3o \xff.kv2"]):
        put("hand_over", "message%d.bin" % i, struct.pack("<I", len(t)) + t)
    put("hand_over", "too_long.bin", struct.pack("<I", 65537) + b"x")
    # Voronoi document bodies (the plane layout): a few sites, every slot, one too many.
    for name, n in [("five_sites", 5), ("full", 24), ("one_too_many", 25)]:
        points, steps = plane.free_points([(-4 + 0.3 * i, (i % 2) * 2 - 1) for i in range(n)])
        put("voronoi_doc", name + ".body", plane.body(plane.with_setting(6, n - 1), points=points, history=steps))
    # Text files for the notepad: Windows-1252, UTF-8, UTF-16 with its mark, zero bytes,
    # and our own closing zero.
    for name, t in [("cp1252", b"Ol\xe1, cora\xe7\xe3o!\r\nS\xe3o Paulo"), ("utf8", "ação ≠ €".encode()),
                    ("utf16", "\ufeffOlá".encode("utf-16-le")), ("zeros", b"abc\0def"), ("own", b"linha\r\n\0"),
                    ("cut_utf8", b"\xc3\xa7\xc3")]:
        put("text_file", name + ".txt", t)
    # Whole spherical documents: header and style block (with palette bytes once) before
    # the golden bodies; one with free points and an arc in its history.
    head = framework.header(14641, 14, 0) + framework.style_block()
    put("sphere_window", "figure.kvs", head + sphere.body())
    put("sphere_window", "palette.kvs",
        framework.header(14641, 13, 3) + framework.style_block(framework.PALETTE3) + sphere.body())
    put("sphere_window", "absent_blocks.kvs", head + sphere.body(flags=sphere.with_flags(f17=1, f21=1)))
    put("sphere_window", "graph_notes.kvs", head + sphere.body(
        flags=sphere.with_flags(f7=0, f24=0), tail=sphere.graph(sphere.GRAPH) + sphere.notes("notas")))
    steps = [plane.step(i, 121, [i]) for i in range(3)] + [plane.step(3, 111, [0, 1, 0, 0, 0])]
    put("sphere_window", "arc.kvs", head + sphere.body(
        traced=(), given=(), result=(), lists=plane.shorts(len(steps)) + b"".join(steps) + plane.shorts(0) * 6))
    # Plane document bodies whose first step lays down a starting patch of the Euclidean
    # tilings (types 11..22, a tilt in degrees, one mirrored), one with a translation
    # step after it.
    for kind in range(11, 23):
        put("tiling_doc", "patch%d.body" % kind, plane.body(history=[plane.step(0, kind, text="0")]))
    put("tiling_doc", "mirrored.body", plane.body(history=[plane.step(0, 13, text="0.3", variant=1)]))
    put("tiling_doc", "translated.body", plane.body(history=[plane.step(0, 11, text="0"),
                                                             plane.step(1, 81, [0, 1, 1, 0, 0, 0], "1")]))
    # Settings files of every kind: the framework's array A and nothing else set, and the
    # golden plane, spherical and hyperbolic ones.
    for kind in (625, 441, 676, 14641, 1936, 1945, 1947):
        ints = struct.pack("<21i", *([50, 10, 24, 6, 7, 0, 10, 8, 13, 2, 14, 17] + [0] * 9)) + bytes(2 * 84)
        put("window_settings", "kind%d.ini" % kind,
            framework.header(kind, 3, 0) + framework.style_block() + ints + bytes(3 * 210 + 3 * 21 + 256))
    put("window_settings", "plane.ini", framework.plane_settings())
    put("window_settings", "sphere.ini", framework.sphere_settings())
    put("window_settings", "hyperbolic.ini", framework.settings())


if __name__ == "__main__":
    main()
