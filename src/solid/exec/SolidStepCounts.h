#pragma once
// How many points, faces and curved objects each solid step makes, read from the
// step's own fields: what a step reserves when it fails (its points), what its
// executor checks room for before it writes anything, and what the solid window's
// creating commands check before they build the step. One table for all of them.

#include <cstdint>

#include "kernel/Records.h"

namespace kv {

struct TSolidStepCounts {
    int points = 0;
    int faces = 0;
    int surfaces = 0;
};

// Side counts of the regular and random polyhedra (prisms, pyramids, antiprisms,
// regular polygon faces, the faces of a vertex-type solid).
inline constexpr int SolidMinSides = 3, SolidMaxSides = 24;

// The counts of a step whose type has a row, or of a library solid (what its tables
// hold): false (out untouched) for a type without one (a copy, a deletion: their counts
// follow the figure) and for a step whose count fields lie outside their bounds.
bool SolidStepCounts(const TStep& step, TSolidStepCounts& out);

// The stepped pyramid of cubes (CubePyramid.h): points 7n² + 1 and faces 5n² + 1 for
// n = ref 0 in 1..14, when refs 1 and 2 say so; false otherwise.
inline constexpr int CubePyramidMaxLayers = 14; // 7n² + 1 points and 5n² + 1 faces fit the tables
bool CubePyramidCounts(const TStep& step, TSolidStepCounts& out);
// nv points and nf faces of library solid `index` (LibraryPolyhedron.h); false (out
// untouched) outside the library.
bool LibrarySolidCounts(int index, TSolidStepCounts& out);

// At most what cutting a face of n vertices into triangles makes: about its centre
// one point and n triangles, by its edge midpoints n points, the inner polygon and n
// corner triangles. Reused points only make fewer. The faces dialog tests its room
// with the same counts as the executor.
constexpr TSolidStepCounts SubdivisionCounts(int vertices, bool aboutCentre) {
    return aboutCentre ? TSolidStepCounts{1, vertices, 0} : TSolidStepCounts{vertices, vertices + 1, 0};
}

} // namespace kv
