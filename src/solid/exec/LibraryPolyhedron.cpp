// The library polyhedra: the compiled vertex table decoded through the coordinate
// value table, scaled by the edge length, placed by its first vertex, and the faces
// appended from the face table with their colours.

#include "solid/exec/LibraryPolyhedron.h"

#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/CoordValueTable.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/LibraryTables.h"

namespace kv {

namespace {

constexpr Real LibraryMinEdge = 1e-16L;
// The step's real that holds the colour option: a palette index + 1, 0 for the runs.
constexpr int LibraryColourReal = 5;

// Whether a compiled face table holds nf faces of 3..24 vertices numbered 1..nv and
// nothing else; the builder writes nothing for a table that does not.
bool LibraryFacesSound(TSolidFaceTable faces, int nv, int nf) {
    size_t k = 2;
    for (int f = 0; f < nf; ++f) {
        if (k >= faces.size()) return false;
        const int n = faces[k];
        if (n < 3 || n > MaxFaceVertices || k + n >= faces.size()) return false;
        for (int j = 1; j <= n; ++j)
            if (faces[k + j] < 1 || faces[k + j] > nv) return false;
        k += n + 1;
    }
    return k == faces.size();
}

// The palette colour the step asks every face to take, or -1 for the solid's runs.
int LibraryColourOption(const TStep& step) {
    const Real option = step.reals[LibraryColourReal] - 1;
    if (!std::isfinite(option) || option < 0 || option >= LibraryPaletteColours) return -1;
    return static_cast<int>(option);
}

} // namespace

int AddFacesFromTable(TSolidHooks& hooks, std::span<const int16_t> table, int lastPoint) {
    if (table.empty()) return 0;
    const int nf = table[0];
    size_t k = 1;
    int16_t face[MaxFaceVertices];
    int added = 0;
    for (; added < nf; ++added) {
        if (k >= table.size()) break;
        const int n = table[k];
        if (n < 3 || n > MaxFaceVertices || k + n >= table.size()) break;
        for (int i = 0; i < n; ++i)
            face[i] = static_cast<int16_t>(lastPoint + table[k + 1 + i]);
        if (AppendSolidFace(hooks, face, n) < 0) break;
        k += n + 1;
    }
    return added;
}

int ApplyFaceColorRuns(TFigureModel& model, int first, std::span<const int16_t> runs) {
    int face = first;
    for (size_t k = 0; k + 1 < runs.size() && runs[k] > 0; k += 2)
        for (int j = 0; j < runs[k] && face <= model.LastFace(); ++j, ++face)
            model.faces[face].colour = runs[k + 1];
    return face - first;
}

int16_t BuildLibraryPolyhedron(TExecContext& ctx, const TPolyhedronCall& call, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    TSolidStepCounts counts;
    if (!hooks || !LibrarySolidCounts(call.index, counts)) return CodeInconsistent;
    const TLibrarySolidTables& tables = LibrarySolidTables[call.index];
    const int nv = counts.points, nf = counts.faces;
    if (static_cast<int>(tables.vertices.size()) != 1 + 3 * nv || !LibraryFacesSound(tables.faces, nv, nf))
        return RefuseSolidStep(m, CodeInconsistent, 0);
    if (!SolidRoomFor(m, counts)) return RefuseSolidStep(m, CodeNoRoom, nv);
    Real edge = 0;
    if (const int16_t fault = EvalSolidText(ctx, 0, TTextRule::Number, edge))
        return RefuseSolidStep(m, fault, nv);
    if (!(edge >= LibraryMinEdge)) return RefuseSolidStep(m, CodeOutOfRange, nv);

    const Real s = edge * CoordValue(tables.vertices[0]);
    // The mirror image of a chiral solid is its point reflection through the frame's origin.
    const Real f = call.mirror ? -edge : edge;
    auto vertex = [&](int i) {
        return TVec3(CoordValue(tables.vertices[1 + 3 * i]), CoordValue(tables.vertices[2 + 3 * i]),
                     CoordValue(tables.vertices[3 + 3 * i]));
    };
    // The first vertex stays where slot L+1 keeps it, so a replay after it was moved
    // rebuilds the solid about it.
    const TVec3 v1 = f * vertex(0);
    const TVec3 origin = PlaceSolidAnchor(ctx, *hooks, TVec3(-s, -s, -s), TVec3(s, s, s), v1) - v1;
    const int first = m.LastPoint() + 1;
    for (int i = 1; i < nv; ++i)
        m.points3[first + i] = origin + f * vertex(i);
    AddSolidPoints(ctx, nv);

    const int firstFace = m.LastFace() + 1;
    AddFacesFromTable(*hooks, tables.faces.subspan(1), first - 1);
    const int colour = LibraryColourOption(ctx.step);
    if (colour >= 0) {
        const int16_t all[] = {static_cast<int16_t>(nf), static_cast<int16_t>(colour), 0, 0};
        ApplyFaceColorRuns(m, firstFace, all);
    } else {
        ApplyFaceColorRuns(m, firstFace, tables.colourRuns);
    }

    const int16_t id = call.nameId;
    if (ctx.step.variant) {
        const int16_t d[] = {DescLastLabelsUpTo,
                             static_cast<int16_t>(nv),
                             12,
                             ' ',
                             '=',
                             ' ',
                             '-',
                             '[',
                             DescString,
                             id,
                             ']',
                             ';',
                             ' ',
                             DescString,
                             StringEdgeLength,
                             ' ',
                             DescText1,
                             DescEnd};
        DescribeStep(ctx, description, d);
    } else {
        const int16_t d[] = {DescLastLabelsUpTo,
                             static_cast<int16_t>(nv),
                             12,
                             ' ',
                             '=',
                             ' ',
                             DescString,
                             id,
                             ';',
                             ' ',
                             DescString,
                             StringEdgeLength,
                             ' ',
                             DescText1,
                             DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

} // namespace kv
