// The stepped pyramid of cubes. The frame is a corner P0 (the corner of the top cube's
// upper face that its ring walk ends on) and the directions X, Y, -X, -Y and D (one
// edge down); a replay reads them back from the first cube's stored points, so the
// pyramid keeps its place, size and turn after it was moved.
//
// Points come in the order of the layers: per layer the midpoints of the sides of the
// bottom ring above, the top ring, the bottom ring; then the inner points of the
// bottom. Ring walks start one step after their corner C and end on it, so the walk's
// point 4s is C and index 0 stands for it. Every face runs counter-clockwise seen
// from outside, so that its plane's normal points out of the pyramid.

#include "solid/exec/CubePyramid.h"

#include <cmath>
#include <initializer_list>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"

namespace kv {

namespace {

constexpr Real CubeMinEdge = 1e-16L;
constexpr int16_t StringCubePyramidWord = 824; // "pirâmide de cubos"
constexpr int CubeMaxFaces = 5 * CubePyramidMaxLayers * CubePyramidMaxLayers + 1;
constexpr int CubeMaxFaceSize = 6;

// The pyramid while it is made: coordinates go straight into the slots after the last
// point; faces wait in a fixed buffer until the points exist. Nothing allocates.
struct TCubeBuild {
    TFigureModel& m;
    int next;                                              // the slot of the next point
    TVec3 dir[5];                                          // X, Y, -X, -Y, D
    int16_t faces[CubeMaxFaces][CubeMaxFaceSize + 1] = {}; // size, then the vertices
    int faceCount = 0;

    int16_t Point(TVec3 p) {
        m.points3[next] = p;
        return static_cast<int16_t>(next++);
    }
    void Face(std::initializer_list<int> v) {
        int16_t* f = faces[faceCount++];
        f[0] = static_cast<int16_t>(v.size());
        int k = 1;
        for (int i : v)
            f[k++] = static_cast<int16_t>(i);
    }
};

// The first execution's corner and edge on one binary grid, fine enough for every sum of
// the first cube (below 2^63 grid steps, which the 64-bit significand holds): the walk
// adds and takes away the edge exactly there, so the frame a later execution reads back
// from the first cube is the one the first execution built with, and a replay makes the
// same points to the last bit. The grid step is a few units in the last place of the
// largest coordinate; an edge shorter than 2^20 steps, which the grid would change
// visibly, keeps the frame as placed.
constexpr int CubeGridBits = 62;     // grid steps below the reach's own binary order
constexpr int CubeEdgeGridBits = 20; // the shortest edge snapped, in grid-step orders
void CubeSnapToGrid(TVec3& p0, Real& e) {
    const Real reach = std::fmax(std::fmax(std::fabs(p0.x), std::fabs(p0.y)), std::fabs(p0.z)) + 2 * e;
    if (!std::isfinite(reach) || !(reach > 0)) return;
    const int step = std::ilogb(reach) - CubeGridBits;
    if (!(e >= std::ldexp(Real(1), step + CubeEdgeGridBits))) return;
    auto snap = [step](Real v) { return std::ldexp(std::nearbyint(std::ldexp(v, -step)), step); };
    e = snap(e);
    p0 = TVec3(snap(p0.x), snap(p0.y), snap(p0.z));
}

// Index of point i (1..size, cyclic: 0 is size) of a ring whose point 1 has index first.
int CubeRing(int first, int size, int i) {
    return first + ((i - 1) % size + size) % size;
}

} // namespace

int16_t StepPyramidOfCubes(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TSolidStepCounts counts;
    if (const int16_t code = CheckSolidStep(ctx, counts)) return code;
    const int n = ctx.step.refs[0];
    // A point's x serves as the edge; a formula that fails leaves no edge.
    Real e = 0;
    EvalSolidText(ctx, 0, TTextRule::AnyValue, e);
    if (!(e >= CubeMinEdge)) return RefuseSolidStep(m, CodePositiveValue, counts.points);

    const int first = m.LastPoint() + 1;
    TCubeBuild b{m, first, {}};
    TVec3 p0;
    if (ctx.firstExecution) {
        // The box the pyramid fills beside the figure; P0 is the top cube's corner.
        const Real ne = n * e;
        const TVec3 q = hooks->PlaceNewSolid(TVec3(0, 0, 0), TVec3(ne, ne, ne));
        p0 = q + TVec3((n - 1) * e / 2, (n - 1) * e / 2, ne);
        CubeSnapToGrid(p0, e);
        b.dir[0] = TVec3(e, 0, 0);
        b.dir[1] = TVec3(0, e, 0);
        b.dir[4] = TVec3(0, 0, -e);
    } else {
        p0 = m.points3[first + 3];
        b.dir[0] = m.points3[first] - p0;
        b.dir[1] = m.points3[first + 2] - p0;
        b.dir[4] = m.points3[first + 7] - p0;
    }
    b.dir[2] = -b.dir[0];
    b.dir[3] = -b.dir[1];
    const TVec3 down = b.dir[4];

    TVec3 corner = p0;
    int above = -1; // point 1 of the bottom ring of the layer above
    for (int layer = 0; layer < n; ++layer) {
        const int s = layer + 1, ring = 4 * s;
        const int mids = layer == 0 ? 0 : 4 * layer;
        const int midFirst = b.next, topFirst = midFirst + mids, bottomFirst = topFirst + ring;
        auto U = [&](int i) { return CubeRing(topFirst, ring, i); };
        auto B = [&](int i) { return CubeRing(bottomFirst, ring, i); };
        if (layer == 0) {
            b.Face({U(1), U(2), U(3), U(4)});
        } else {
            // The exposed ring of this layer's top about the layer above: a midpoint Mc
            // of each side of the ring above (M0 on the side that ends its walk), then
            // the piece of the ring from the side before it.
            const int sizeAbove = 4 * layer;
            auto A = [&](int i) { return CubeRing(above, sizeAbove, i); };
            auto M = [&](int c) { return midFirst + (c + mids) % mids; };
            for (int c = 0; c < mids; ++c) {
                b.Point(0.5L * (m.points3[A(c)] + m.points3[A(c + 1)]));
                const int q = c / layer;
                if (c % layer == 0)
                    // The L-shaped hexagon about the ring's corner U(c+q); the corner of
                    // the layer above, A(c), is one of its vertices.
                    b.Face({A(c), M(c - 1), U(c + q - 1), U(c + q), U(c + q + 1), M(c)});
                else
                    // A half-edge rectangle; A(c) lies on its side from M(c-1) to Mc.
                    b.Face({M(c), M(c - 1), U(c + q), U(c + q + 1)});
            }
        }
        TVec3 p = corner;
        for (int j = 0; j < ring; ++j)
            b.Point(p = p + b.dir[j / s]);
        p = corner + down;
        for (int j = 1; j <= ring; ++j) {
            b.Point(p = p + b.dir[(j - 1) / s]);
            b.Face({U(j), U(j - 1), B(j - 1), B(j)});
        }
        above = bottomFirst;
        corner = corner + down - 0.5L * (b.dir[0] + b.dir[1]);
    }

    // The bottom: the inner grid G(i, j) = C + i Y + j X (C the last ring's corner),
    // row by row, each square after its lower left point; then the corner squares and
    // the squares along the edges.
    const int last = above, ring = 4 * n;
    auto B = [&](int i) { return CubeRing(last, ring, i); };
    const int gridFirst = b.next;
    auto G = [&](int i, int j) { return gridFirst + (i - 1) * (n - 1) + (j - 1); };
    const TVec3 c = m.points3[B(ring)];
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            b.Point(c + static_cast<Real>(i) * b.dir[1] + static_cast<Real>(j) * b.dir[0]);
            if (i < n - 1 && j < n - 1) b.Face({G(i + 1, j), G(i + 1, j + 1), G(i, j + 1), G(i, j)});
        }
    if (n == 1) {
        b.Face({B(4), B(3), B(2), B(1)});
    } else {
        b.Face({G(n - 1, n - 1), B(2 * n + 1), B(2 * n), B(2 * n - 1)});
        b.Face({G(1, 1), B(1), B(4 * n), B(4 * n - 1)});
        b.Face({B(n - 1), G(1, n - 1), B(n + 1), B(n)});
        b.Face({G(n - 1, 1), B(3 * n + 1), B(3 * n), B(3 * n - 1)});
        for (int i = 2; i < n; ++i) {
            b.Face({B(i), B(i - 1), G(1, i - 1), G(1, i)});
            b.Face({B(n + i), B(n + i - 1), G(i - 1, n - 1), G(i, n - 1)});
            b.Face({B(2 * n + i), B(2 * n + i - 1), G(n - 1, n + 1 - i), G(n - 1, n - i)});
            b.Face({B(3 * n + i), B(3 * n + i - 1), G(n + 1 - i, 1), G(n - i, 1)});
        }
    }

    // The points in a new group, their labels hidden on the first execution; then the
    // faces with their planes.
    m.AddPoints(b.next - first, m.NextGroup(), ctx.firstExecution, 0, 0);
    for (int f = 0; f < b.faceCount; ++f)
        AppendSolidFace(*hooks, b.faces[f] + 1, b.faces[f][0]);

    if (n == 1) {
        const int16_t d[] = {DescLastLabels,
                             8,
                             ' ',
                             '=',
                             ' ',
                             DescString,
                             StringCubePyramidWord,
                             ';',
                             ' ',
                             DescString,
                             StringEdgeLength,
                             ' ',
                             DescText1,
                             DescEnd};
        DescribeStep(ctx, description, d);
    } else {
        const int16_t d[] = {DescLabel,  static_cast<int16_t>(first),
                             DescLabel,  static_cast<int16_t>(first + 1),
                             '.',        '.',
                             '.',        DescLastLabels,
                             2,          ' ',
                             '=',        ' ',
                             DescString, StringCubePyramidWord,
                             ';',        ' ',
                             DescString, StringEdgeLength,
                             ' ',        DescText1,
                             DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

} // namespace kv
