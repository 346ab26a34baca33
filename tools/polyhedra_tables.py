#!/usr/bin/env python3
"""Writes the library solids' compiled tables from their source text.

  polyhedra_tables.py          -> writes src/solid/model/LibraryTables.cpp
  polyhedra_tables.py --check  -> exits 1 when that file differs from what the data gives

Input: tools/polyhedra/solids/*.txt (one file per library index 0..115; format in
tools/polyhedra/README.md). Per index the output holds the vertex table (scale code, then
the x, y and z codes of each vertex), the face table (nv, nf, then per face its size and
its 1-based vertex numbers), the colour runs ({count, palette colour} pairs ended by
{0, 0}, or none) and the step type (PolyLibCodes); equal tables are written once and
shared. Standard library only.

Colour runs, on the data's face order:
  - one colour per face size across the library: triangles "amarelo", squares "azul
    claro", pentagons "rubro", hexagons "branco", octagons "kiwi", decagons "roxo";
  - the star solids and the stella octangula: one run per star face (the data keeps the
    triangles of one star face together), parallel star faces sharing a colour;
  - none where the data says colour_runs 0 (the regular solids, the rhombic dodecahedron).
"""
import glob
import os
import sys

import toolargs

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, 'tools', 'polyhedra', 'solids')
OUT = os.path.join(ROOT, 'src', 'solid', 'model', 'LibraryTables.cpp')

COUNT = 116
MAX_POINTS = 7878
MAX_FACES = 1001
MAX_FACE_VERTICES = 24
COORD_VALUES = 469

# Palette indices (the palette's names are strings 30 + index).
SIZE_COLOUR = {3: 3, 4: 11, 5: 4, 6: 1, 8: 5, 10: 13}
# Colours of the star faces, one per direction of a star face plane.
STAR_COLOURS = [4, 3, 11, 5, 8, 13, 2, 6, 14, 9]
# Triangles per star face: great dodecahedron, great icosahedron, great stellated and
# small stellated dodecahedron, stella octangula.
STAR_GROUP = {18: 5, 19: 9, 20: 5, 21: 5, 114: 3}


class DataError(Exception):
    pass


def poly_lib_code(i):
    """The step type of library index i by the library's numbering rule."""
    first_range = {33: 342, 34: 343, 38: 344, 72: 341, 84: 345, 105: 340}
    if i <= 5:
        return 316 + i
    if i <= 21:
        return 317 + i
    if i in first_range:
        return first_range[i]
    if i <= 113:
        return 479 + i
    return 339 if i == 114 else 322


def read_solid(path):
    head, verts, faces, codes, scale, ended = {}, [], [], [], None, False
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            tok = line.split()
            where = '%s:%d' % (os.path.basename(path), number)
            try:
                if tok[0] == 'v':
                    if len(tok) != 4:
                        raise DataError(where + ': v needs three coordinates')
                    verts.append(tuple(float(t) for t in tok[1:]))
                elif tok[0] == 'f':
                    n = int(tok[1])
                    if not 3 <= n <= MAX_FACE_VERTICES or len(tok) != n + 2:
                        raise DataError(where + ': bad face size')
                    faces.append([int(t) for t in tok[2:]])
                elif tok[0] == 'scale_code':
                    if scale is not None or len(tok) != 2:
                        raise DataError(where + ': scale_code')
                    scale = int(tok[1])
                elif tok[0] == 'c':
                    if len(tok) != 4:
                        raise DataError(where + ': c needs three codes')
                    codes.append([int(t) for t in tok[1:]])
                elif tok[0] == 'end':
                    ended = True
                    break
                elif tok[0] not in head:
                    head[tok[0]] = line[len(tok[0]):].strip()
            except ValueError:
                raise DataError(where + ': not a number')
    name = os.path.basename(path)
    if not ended or scale is None:
        raise DataError(name + ': no end mark or scale code')
    try:
        index, nv, nf, ne = (int(head[k]) for k in ('index', 'nv', 'nf', 'ne'))
        typ, string = int(head['type']), int(head['string'])
        runs = int(head.get('colour_runs', '1'))
    except (KeyError, ValueError):
        raise DataError(name + ': header incomplete')
    if not 0 <= index < COUNT or not 4 <= nv <= MAX_POINTS or not 4 <= nf <= MAX_FACES:
        raise DataError(name + ': counts out of range')
    if len(verts) != nv or len(codes) != nv or len(faces) != nf:
        raise DataError(name + ': line counts differ from nv/nf')
    if sum(len(f) for f in faces) != 2 * ne:
        raise DataError(name + ': not a closed surface')
    for face in faces:
        if any(not 1 <= k <= nv for k in face) or len(set(face)) != len(face):
            raise DataError(name + ': bad vertex number in a face')
    if not 1 <= scale < COORD_VALUES or any(abs(c) >= COORD_VALUES for row in codes for c in row):
        raise DataError(name + ': code out of the value table')
    if typ != poly_lib_code(index) or string != 1000 + index:
        raise DataError(name + ': step type or name string off the library numbering')
    return {'index': index, 'type': typ, 'nv': nv, 'nf': nf, 'verts': verts, 'faces': faces,
            'scale': scale, 'codes': codes, 'runs': runs != 0}


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit_normal(s, face):
    p = [s['verts'][k - 1] for k in face]
    n = cross(sub(p[1], p[0]), sub(p[2], p[0]))
    length = sum(c * c for c in n) ** 0.5
    if length < 1e-12:
        raise DataError('degenerate face in solid %d' % s['index'])
    return tuple(c / length for c in n)


def star_runs(s):
    group = STAR_GROUP[s['index']]
    if s['nf'] % group:
        raise DataError('solid %d: faces do not split into star faces' % s['index'])
    directions, runs = [], []
    for first in range(0, s['nf'], group):
        normals = [unit_normal(s, f) for f in s['faces'][first:first + group]]
        n0 = normals[0]
        if any(abs(sum(a * b for a, b in zip(n0, n)) - 1) > 1e-9 for n in normals):
            raise DataError('solid %d: a star face is not planar' % s['index'])
        for k, d in enumerate(directions):
            if abs(abs(sum(a * b for a, b in zip(d, n0))) - 1) < 1e-9:
                colour = STAR_COLOURS[k]
                break
        else:
            if len(directions) == len(STAR_COLOURS):
                raise DataError('solid %d: more star face directions than colours' % s['index'])
            directions.append(n0)
            colour = STAR_COLOURS[len(directions) - 1]
        runs.append((group, colour))
    return runs


def size_runs(s):
    runs = []
    for face in s['faces']:
        if len(face) not in SIZE_COLOUR:
            raise DataError('solid %d: no colour for faces of %d sides' % (s['index'], len(face)))
        colour = SIZE_COLOUR[len(face)]
        if runs and runs[-1][1] == colour:
            runs[-1] = (runs[-1][0] + 1, colour)
        else:
            runs.append((1, colour))
    return runs


def colour_runs(s):
    if not s['runs']:
        return None
    return star_runs(s) if s['index'] in STAR_GROUP else size_runs(s)


def numbers(values, indent='    ', width=100):
    lines, line = [], indent
    for v in values:
        item = '%d,' % v
        if len(line) + len(item) + 1 > width:
            lines.append(line.rstrip())
            line = indent
        line += item + ' '
    lines.append(line.rstrip())
    return '\n'.join(lines)


def generate():
    paths = sorted(glob.glob(os.path.join(DATA, '*.txt')))
    solids = [read_solid(p) for p in paths]
    if [s['index'] for s in solids] != list(range(COUNT)):
        raise DataError('the files do not give indices 0..%d once each' % (COUNT - 1))
    out = ['// Generated by tools/polyhedra_tables.py from tools/polyhedra/solids/*.txt: do not edit.',
           '// Regenerate with python3 tools/polyhedra_tables.py; the build checks it with --check.',
           '// clang-format off',
           '',
           '#include "solid/model/LibraryTables.h"',
           '',
           'namespace kv {',
           '',
           'namespace {',
           '']
    rows = []
    written = {}

    def table(kind, i, values):
        """The array's name; a table equal to one already written is shared, not repeated."""
        key = (kind, tuple(values))
        if key not in written:
            written[key] = '%s%d' % (kind, i)
            out.append('constexpr int16_t %s[] = {\n%s\n};' % (written[key], numbers(values)))
        return written[key]

    for s in solids:
        i = s['index']
        vt = [s['scale']] + [c for row in s['codes'] for c in row]
        ft = [s['nv'], s['nf']]
        for face in s['faces']:
            ft += [len(face)] + face
        vertices = table('LibVertices', i, vt)
        faces = table('LibFaces', i, ft)
        runs = colour_runs(s)
        colours = 'TSolidColorRuns()'
        if runs:
            colours = 'TSolidColorRuns(%s)' % table('LibColours', i, [x for r in runs for x in r] + [0, 0])
        rows.append('    {TSolidVertexTable(%s), TSolidFaceTable(%s), %s},' % (vertices, faces, colours))
    out += ['', '} // namespace', '',
            'const int16_t PolyLibCodes[PolyhedronCount] = {',
            numbers([s['type'] for s in solids]),
            '};', '',
            'const TLibrarySolidTables LibrarySolidTables[PolyhedronCount] = {']
    out += rows
    out += ['};', '', '} // namespace kv', '']
    return '\n'.join(out)


def main():
    parser = toolargs.parser(__doc__)
    parser.add_argument("--check", action="store_true", help="compare %s with the data instead of writing it" % OUT)
    check = parser.parse_args().check
    try:
        text = generate()
    except DataError as e:
        print('polyhedra_tables.py: %s' % e, file=sys.stderr)
        return 2
    if check:
        try:
            with open(OUT, encoding='utf-8') as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print('polyhedra_tables.py: %s is not what the data gives; regenerate it' % OUT, file=sys.stderr)
            return 1
        return 0
    with open(OUT, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
