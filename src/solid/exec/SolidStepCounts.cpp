// The one table of what the solid steps make. A row reads the step's counts and
// bounds them before it multiplies anything.

#include "solid/exec/SolidStepCounts.h"

namespace kv {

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
    // Curved solids and spheres, intersections in space, face and curved-object
    // attributes: their rows go here, in type order.

    // Derived points (the feet and the normal with their edges).
    {401, Fixed<1, 0>},
    {402, Fixed<1, 1>},
    {403, Fixed<1, 1>},
    {422, Fixed<1, 0>},
    {442, Fixed<1, 1>},
};

} // namespace

bool SolidStepCounts(const TStep& step, TSolidStepCounts& out) {
    for (const TCountRow& row : Rows)
        if (row.type == step.type) return row.rule(step, out);
    return false;
}

} // namespace kv
