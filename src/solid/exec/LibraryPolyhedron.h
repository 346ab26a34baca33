#pragma once
// The library solids built from their compiled tables (LibraryTables.h): the builder
// behind every library polyhedron step, on the conventions of the steps that build a
// solid (SolidExec.h).

#include <cstdint>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "solid/exec/SolidStepCounts.h"

namespace kv {

// Palette colours a library solid's faces may be given (the palette has 25).
inline constexpr int LibraryPaletteColours = 25;

class TSolidHooks;

// Appends the faces of a face table's face part (the face count, then per face its
// vertex count and its 1-based vertex numbers) after the last face: face k gets the
// vertices lastPoint + its numbers in table order, closed (shown, colour 1, opaque),
// with its plane. Stops at a face of fewer than 3 or more than 24 vertices, one that
// runs past the table, or when the face table is full. Returns how many it appended.
int AddFacesFromTable(TSolidHooks& hooks, std::span<const int16_t> table, int lastPoint);

// Colours faces first, first + 1, ... by the runs {face count m, colour c}, in order,
// until a run whose count is not positive; the next m faces take colour c. The
// colouring stops at the last face. Returns how many faces it coloured.
int ApplyFaceColorRuns(TFigureModel& model, int first, std::span<const int16_t> runs);

// Builds library solid call.index with the edge length of the step's text 1: the
// points in slots L+1.. in a new group, the faces with their planes, the colours (the
// step's sixth real minus 1 when it names a palette colour, else the solid's colour
// runs) and the description. The mirror flag reflects the solid through its frame's
// origin. Codes: 6 without solid hooks or for an index outside the library; 4 without
// room, 1 for an edge formula that fails or gives a point, 17 for an edge below 1e-16,
// each with the nv points reserved.
int16_t BuildLibraryPolyhedron(TExecContext& ctx, const TPolyhedronCall& call, std::string* description);

} // namespace kv
