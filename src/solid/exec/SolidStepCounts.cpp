// The one table of what the solid steps make. A row reads the step's counts and
// bounds them before it multiplies anything.

#include "solid/exec/SolidStepCounts.h"

#include "engine/exec/Dispatch.h"
#include "solid/model/LibraryTables.h"

namespace kv {

bool CubePyramidCounts(const TStep& step, TSolidStepCounts& out) {
    const int n = step.refs[0];
    if (n < 1 || n > CubePyramidMaxLayers) return false;
    // The stored counts size the reservation: they must be what the layers make.
    if (step.refs[1] != 7 * n * n + 1 || step.refs[2] != 5 * n * n + 1) return false;
    out = TSolidStepCounts{7 * n * n + 1, 5 * n * n + 1, 0};
    return true;
}

bool LibrarySolidCounts(int index, TSolidStepCounts& out) {
    if (index < 0 || index >= PolyhedronCount) return false;
    const TSolidFaceTable faces = LibrarySolidTables[index].faces;
    if (faces.size() < 2) return false;
    out = TSolidStepCounts{faces[0], faces[1], 0};
    return true;
}

namespace {

using TCountRule = bool (*)(const TStep& s, TSolidStepCounts& out);

bool Sides(const TStep& s, int k, int& n) {
    n = s.refs[k];
    return n >= SolidMinSides && n <= SolidMaxSides;
}

template <int Points, int Faces> bool Fixed(const TStep&, TSolidStepCounts& out) {
    out = {Points, Faces, 0};
    return true;
}

// --- polyhedra -------------------------------------------------------------------------

// Solid on a plane figure: the n base points, then n top points (prism) or one apex.
bool OnPlaneBase(const TStep& s, TSolidStepCounts& out) {
    int n = 0;
    if (!Sides(s, 0, n)) return false;
    out = s.variant ? TSolidStepCounts{2 * n, n + 2, 0} : TSolidStepCounts{n + 1, n + 1, 0};
    return true;
}

bool Prism(const TStep& s, TSolidStepCounts& out) {
    int n = 0;
    if (!Sides(s, 0, n)) return false;
    out = {2 * n, n + 2, 0};
    return true;
}

bool Pyramid(const TStep& s, TSolidStepCounts& out) {
    int n = 0;
    if (!Sides(s, 0, n)) return false;
    out = {n + 1, n + 1, 0};
    return true;
}

bool Antiprism(const TStep& s, TSolidStepCounts& out) {
    int n = 0;
    if (!Sides(s, 0, n)) return false;
    out = {2 * n, 2 * n + 2, 0};
    return true;
}

// Variant set: a pyramid.
bool RandomPrismOrPyramid(const TStep& s, TSolidStepCounts& out) {
    return s.variant ? Pyramid(s, out) : Prism(s, out);
}

// k faces of p_1 .. p_k sides about one vertex: 1 + k + sum (p_i - 3) points, which
// reference 10 repeats.
bool VertexType(const TStep& s, TSolidStepCounts& out) {
    const int k = s.refs[0];
    if (k < 3 || k > 5) return false;
    int points = 1 + k;
    for (int i = 1; i <= k; ++i) {
        const int p = s.refs[i];
        if (p < SolidMinSides || p > SolidMaxSides) return false;
        points += p - 3;
    }
    if (s.refs[10] != points) return false;
    out = {points, k, 0};
    return true;
}

bool RegularPolygonFace(const TStep& s, TSolidStepCounts& out) {
    int n = 0;
    if (!Sides(s, 0, n)) return false;
    out = {n, 1, 0};
    return true;
}

// m bands and n sectors: the poles and m - 1 rings of n points (reference 5 repeats
// the count), m n faces. Bounded so that the products stay far inside int.
bool PolarTiling(const TStep& s, TSolidStepCounts& out) {
    const int m = s.refs[1], n = s.refs[2];
    if (m < 2 || n < 3 || m > MaxPoints || n > MaxPoints) return false;
    const int points = m * n - n + 2;
    if (s.refs[5] != points) return false;
    out = {points, m * n, 0};
    return true;
}

// --- curved solids and spheres, intersections, attributes --------------------------------

template <int Points, int Faces, int Surfaces> bool Makes(const TStep&, TSolidStepCounts& out) {
    out = {Points, Faces, Surfaces};
    return true;
}

// Cylinder, frustum or cone (reference 0): a rim point per end disc, and the two axis
// points of a unit solid (no axis named).
bool Cylinder(const TStep& s, TSolidStepCounts& out) {
    const int16_t shape = s.refs[0];
    if (shape < 0 || shape > 2) return false;
    const int ends = shape == 2 ? 1 : 2;
    const bool unit = s.refs[1] < 0 && s.refs[2] < 0;
    out = {ends + (unit ? 2 : 0), 0, 1 + ends};
    return true;
}

// A disc on an axis makes its rim point; a unit disc its centre and pole too.
bool Disc(const TStep& s, TSolidStepCounts& out) {
    out = {s.refs[0] < 0 && s.refs[1] < 0 ? 3 : 1, 0, 1};
    return true;
}

// A sphere by centre: reference 2 says how many of its centre and point it makes.
bool SphereByCentre(const TStep& s, TSolidStepCounts& out) {
    const int16_t mode = s.refs[2];
    if (mode < 0 || mode > 2) return false;
    out = {mode, 0, 1};
    return true;
}

// Stacks of n layers: the spheres' centres and top points; references 1 and 2 repeat
// the counts, which must fit the tables.
bool SphereStack(const TStep& s, TSolidStepCounts& out) {
    const long long n = s.refs[0];
    if (n < 1) return false;
    const long long spheres = s.type == 367   ? n * (n + 1) * (2 * n + 1) / 6
                              : s.type == 368 ? n * (n + 1) * (n + 2) / 6
                                              : n * n * n;
    if (spheres > MaxSurfaces || s.refs[2] != spheres || s.refs[1] != 2 * spheres) return false;
    out = {static_cast<int>(2 * spheres), 0, static_cast<int>(spheres)};
    return true;
}

// Adding a face (variant set) appends one; hiding one makes nothing.
bool AddOrHideFace(const TStep& s, TSolidStepCounts& out) {
    out = {0, s.variant ? 1 : 0, 0};
    return true;
}

// --- attach and hinge -------------------------------------------------------------------

bool HingedPolygon(const TStep& s, TSolidStepCounts& out) {
    int n = 0;
    if (!Sides(s, 3, n)) return false;
    out = {n - 2, 1, 0};
    return true;
}

struct TCountRow {
    int16_t type;
    TCountRule rule;
};

constexpr TCountRow Rows[] = {
    // Free point, vector sum (with its edge).
    {121, Fixed<1, 0>},
    {208, Fixed<1, 1>},
    // Polyhedra.
    {300, OnPlaneBase},
    {301, Fixed<8, 6>},
    {302, Fixed<4, 4>},
    {303, Prism},
    {304, Pyramid},
    {305, VertexType},
    {306, Antiprism},
    {307, RandomPrismOrPyramid},
    {308, RegularPolygonFace},
    {309, PolarTiling},
    {371, CubePyramidCounts},
    // Curved solids and spheres.
    {351, Cylinder},
    {352, Makes<3, 0, 2>},
    {353, Makes<4, 0, 2>},
    {357, Makes<1, 0, 1>},
    // The meridian reserves its equator point when it fails, as every step does.
    {358, Makes<1, 0, 1>},
    {359, Makes<0, 0, 1>},
    {360, Disc},
    {361, SphereByCentre},
    {363, Makes<1, 0, 1>},
    {364, Makes<3, 0, 2>},
    {365, Makes<2, 0, 2>},
    {366, Makes<5, 0, 1>},
    {367, SphereStack},
    {368, SphereStack},
    {369, SphereStack},
    {370, Makes<1, 0, 0>},
    // Intersections in space.
    {373, Makes<1, 0, 0>},
    {374, Makes<2, 0, 0>},
    {375, Makes<2, 0, 1>},
    {376, Makes<1, 0, 1>},
    {377, Makes<1, 0, 0>},
    {378, Makes<2, 0, 0>},
    // Face and curved-object attributes. A subdivision's points and faces follow the
    // face's vertex count, which the figure holds: its executor tests that room.
    {379, Makes<0, 0, 0>},
    {380, AddOrHideFace},
    {381, Makes<0, 0, 0>},
    {382, Makes<0, 0, 0>},
    {383, Makes<0, 0, 0>},
    {384, Makes<0, 0, 0>},
    {385, Makes<0, 0, 0>},
    {386, Makes<0, 0, 0>},
    {387, Makes<0, 0, 0>},
    {388, Makes<3, 0, 1>},
    // The regular polygon hinged on an edge: its vertices but the edge's two.
    {456, HingedPolygon},

    // Derived points (the feet and the normal with their edges).
    {401, Fixed<1, 0>},
    {402, Fixed<1, 1>},
    {403, Fixed<1, 1>},
    {422, Fixed<1, 0>},
    {442, Fixed<1, 1>},
    // A space triangle's centres.
    {107, Fixed<1, 0>},
    {124, Fixed<1, 0>},
    {128, Fixed<1, 0>},

    // Plane cuts: the discarding steps make nothing; a cut's points follow the listed
    // solids' edges and curved objects (CutRoomCount), which the figure holds.
    {449, Makes<0, 0, 0>},
    {451, Makes<0, 0, 0>},
};

} // namespace

bool SolidStepCounts(const TStep& step, TSolidStepCounts& out) {
    for (const TCountRow& row : Rows)
        if (row.type == step.type) return row.rule(step, out);
    // A library solid makes what its tables hold.
    if (const TPolyhedronEntry* e = FindPolyhedron(step.type))
        return LibrarySolidCounts(e->nameId - PolyhedronNameBase, out);
    return false;
}

} // namespace kv
