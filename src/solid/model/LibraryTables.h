#pragma once
// The library solids' compiled tables, one entry per library index 0..115. They are
// generated from tools/polyhedra/solids/*.txt by tools/polyhedra_tables.py; the test
// build checks that the generated file still matches the data.

#include <cstdint>
#include <span>

#include "engine/exec/Dispatch.h"

namespace kv {

// The scale code, then the x, y and z codes (into CoordValueTable) of each vertex.
using TSolidVertexTable = std::span<const int16_t>;
// nv, nf, then per face its vertex count and its 1-based vertex numbers, each face
// counter-clockwise seen from outside.
using TSolidFaceTable = std::span<const int16_t>;
// {face count, palette colour} pairs applied to the faces in order, ended by a pair
// whose count is 0; empty for the solids whose faces keep colour 1.
using TSolidColorRuns = std::span<const int16_t>;

struct TLibrarySolidTables {
    TSolidVertexTable vertices;
    TSolidFaceTable faces;
    TSolidColorRuns colourRuns;
};

// The step type of each library index, in the order of the names (string 1000 + index).
extern const int16_t PolyLibCodes[PolyhedronCount];
extern const TLibrarySolidTables LibrarySolidTables[PolyhedronCount];

} // namespace kv
