#pragma once
// The tessellation of the sphere by a reflection triangle group (step 31): the
// dihedral groups (2,2,n) and the groups (2,3,3), (2,3,4), (2,3,5) of the regular
// solids, as points, whole great circles (the mirrors) and filled triangles of one
// colour class. The step runs on any context: a window supplies the fill list and
// colour through its geometry hooks (FillTarget), a window-free run fills the model's
// own list.

#include <cstdint>
#include <string>

#include "engine/exec/ExecContext.h"

namespace kv {

// The group kinds of reference 0.
inline constexpr int16_t TessKindDihedral = 0;
inline constexpr int16_t TessKind233 = 1;
inline constexpr int16_t TessKind234 = 2;
inline constexpr int16_t TessKind235 = 3;
// The dihedral groups the tiling window offers: (2,2,n) for these n.
inline constexpr int TessDihedralLeast = 3;
inline constexpr int TessDihedralMost = 50;

// What a tessellation makes: points, lines and filled triangles.
struct TTessCounts {
    int points = 0, lines = 0, fills = 0;
};
// The counts of the group of references 0..3 (kind, p, q, r), false for a group that
// is not one of the five kinds (or a dihedral n outside 3..50).
bool TessCountsOf(const TStep& step, TTessCounts& counts);

// Step 31. References 0..3: kind, p, q, r; 4 and 5 the last point and line index,
// written by the first execution, which builds the figure in an empty figure; a
// replay registers the points again where they stand (label i on point i) and lays
// the mirrors over them; the fills stay in their list. 0, or 6 for a group that is
// none of the five, a figure that is not empty, or stored counts that are not the
// group's.
int16_t StepSphericalTess(TExecContext& ctx, std::string* description);

// The two builders, for a figure that has room: the dihedral tessellation (2,2,n), and
// one of the table groups from its three tables. With `fresh` they add the points
// and the fills; without they take the points as they stand. The lines always.
void BuildDihedralTess(TExecContext& ctx, int n, bool fresh);
void BuildTableTess(TExecContext& ctx, const int16_t* vertices, const int16_t* head, const int16_t* lines,
                    bool fresh);

} // namespace kv
