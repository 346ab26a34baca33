// The starting patches of the tiling windows: a few tiles of a uniform tiling laid
// down by one step, which the tiling window then extends with ordinary
// transformation steps.
//
// A patch owns the absolute point slots 0..n-1 and line records 0..L, so it must be
// the first step of its figure. Its exact coordinates are a + b*s with small whole a, b
// and s = sqrt 3 (sqrt 2 for the 4.8.8 patch); they are written, turned by the step's
// angle, only at the first execution and stay in the point table for the replays.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/FillRegions.h"
#include "engine/model/Lookups.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/RandomDraws.h"
#include "plane/exec/TilingLines.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

constexpr int StringBeginner = 3390;

// One vertex: x = xa + xb*s, y = ya + yb*s.
struct TPatchVertex {
    int8_t xa, xb, ya, yb;
};

// An extra line record joining two vertices of the patch.
struct TPatchEdge {
    int8_t a, b;
};

struct TPatch {
    int16_t type;
    int16_t word; // description word
    int8_t boundary;
    Real root; // s of the coordinates
    std::span<const TPatchVertex> vertices;
    std::span<const TPatchEdge> edges; // the records after the boundary cycle, in order
};

constexpr Real Sqrt3 = 1.732050807568877293527446341505872367L;
constexpr Real Sqrt2 = 1.414213562373095048801688724209698079L;

// 3.3.3.4.4
constexpr TPatchVertex V11[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 2, 1}, {2, 0, 2, 2},  {2, 0, 4, 2},
                                {1, 0, 4, 3}, {0, 0, 4, 2}, {0, 0, 2, 2}, {-1, 0, 2, 1}, {-1, 0, 0, 1}};
constexpr TPatchEdge E11[] = {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {2, 7}};
// 3.6.3.6
constexpr TPatchVertex V12[] = {{0, 0, 0, 0}, {2, 0, 0, 0},  {4, 0, 0, 0}, {3, 0, 0, 1}, {4, 0, 0, 2},
                                {5, 0, 0, 3}, {4, 0, 0, 4},  {2, 0, 0, 4}, {0, 0, 0, 4}, {1, 0, 0, 3},
                                {0, 0, 0, 2}, {-1, 0, 0, 1}, {2, 0, 0, 2}};
constexpr TPatchEdge E12[] = {{1, 3}, {7, 9}, {9, 12}, {10, 12}, {3, 12}, {4, 12}};
// 3.3.3.3.3.3
constexpr TPatchVertex V13[] = {{0, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 1},
                                {2, 0, 0, 2}, {0, 0, 0, 2}, {1, 0, 0, 1}};
constexpr TPatchEdge E13[] = {{1, 5}, {2, 5}, {3, 5}};
// 6.6.6
constexpr TPatchVertex V14[] = {{0, 0, 0, 0},  {2, 0, 0, 0}, {3, 0, 0, 1},  {5, 0, 0, 1},  {6, 0, 0, 2},
                                {5, 0, 0, 3},  {6, 0, 0, 4}, {5, 0, 0, 5},  {6, 0, 0, 6},  {5, 0, 0, 7},
                                {3, 0, 0, 7},  {2, 0, 0, 6}, {0, 0, 0, 6},  {-1, 0, 0, 5}, {0, 0, 0, 4},
                                {-1, 0, 0, 3}, {0, 0, 0, 2}, {-1, 0, 0, 1}, {3, 0, 0, 5},  {2, 0, 0, 4},
                                {3, 0, 0, 3},  {2, 0, 0, 2}};
constexpr TPatchEdge E14[] = {{16, 21}, {2, 21},  {21, 20}, {20, 5}, {20, 19},
                              {14, 19}, {19, 18}, {18, 7},  {18, 11}};
// 4.8.8 (s = sqrt 2)
constexpr TPatchVertex V15[] = {{0, 0, 0, 0}, {2, 0, 0, 0},  {2, 1, 0, 1},  {2, 1, 2, 1},  {2, 0, 2, 2},
                                {0, 0, 2, 2}, {0, -1, 2, 1}, {0, -1, 0, 1}, {0, -1, 2, 3}, {0, -2, 2, 2}};
constexpr TPatchEdge E15[] = {{5, 8}, {8, 9}, {9, 6}};
// 4.4.4.4 (unit edges)
constexpr TPatchVertex V16[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 1, 0}, {2, 0, 2, 0},
                                {1, 0, 2, 0}, {0, 0, 2, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}};
constexpr TPatchEdge E16[] = {{1, 8}, {3, 8}, {5, 8}, {7, 8}};
// 4.6.12
constexpr TPatchVertex V17[] = {
    {0, 0, 0, 0},   {2, 0, 0, 0},   {2, 1, 1, 0},   {3, 1, 1, 1},    {3, 1, 3, 1},    {2, 1, 3, 2},
    {2, 0, 4, 2},   {3, 0, 4, 3},   {2, 0, 4, 4},   {2, 0, 6, 4},    {3, 0, 6, 5},    {2, 0, 6, 6},
    {0, 0, 6, 6},   {0, -1, 7, 6},  {-1, -1, 7, 5}, {-3, -1, 7, 5},  {-4, -1, 7, 6},  {-4, -2, 6, 6},
    {-3, -2, 6, 5}, {-4, -2, 6, 4}, {-4, -2, 4, 4}, {-3, -2, 4, 3},  {-4, -2, 4, 2},  {-4, -1, 3, 2},
    {-3, -1, 3, 1}, {-3, -1, 1, 1}, {-4, -1, 1, 0}, {-3, -1, 1, -1}, {-1, -1, 1, -1}, {0, -1, 1, 0},
    {0, 0, 4, 2},   {0, -1, 3, 2},  {-1, -1, 3, 1}, {-1, -1, 1, 1},  {-3, -1, 3, 3},  {-1, -1, 3, 3},
    {-1, 0, 4, 3},  {0, 0, 4, 4},   {0, 0, 6, 4},   {-1, 0, 6, 5}};
constexpr TPatchEdge E17[] = {{39, 14}, {38, 39}, {37, 38}, {36, 37}, {35, 36}, {34, 35}, {21, 34},
                              {39, 12}, {38, 9},  {37, 8},  {36, 30}, {35, 31}, {34, 23}, {24, 32},
                              {25, 33}, {6, 30},  {30, 31}, {31, 32}, {32, 33}, {33, 29}, {15, 18}};
// 3.4.6.4
constexpr TPatchVertex V18[] = {{0, 0, 0, 0},   {2, 0, 0, 0}, {2, 1, -1, 0}, {3, 1, -1, 1},  {5, 1, -1, 1},
                                {5, 1, 1, 1},   {6, 1, 1, 2}, {5, 1, 1, 3},  {3, 1, 1, 3},   {2, 1, 1, 2},
                                {2, 0, 2, 2},   {0, 0, 2, 2}, {0, -1, 1, 2}, {-1, -1, 1, 1}, {-1, -1, -1, 1},
                                {0, -1, -1, 0}, {3, 0, 0, 1}, {2, 0, 0, 2},  {0, 0, 0, 2},   {-1, 0, 0, 1},
                                {3, 1, 1, 1}};
constexpr TPatchEdge E18[] = {{0, 19}, {14, 19}, {13, 19}, {18, 19}, {12, 18}, {11, 18}, {17, 18}, {10, 17},
                              {9, 17}, {16, 17}, {16, 20}, {3, 16},  {3, 20},  {5, 20},  {9, 20},  {1, 16}};
// 3.12.12
constexpr TPatchVertex V19[] = {{0, 0, 0, 0},   {2, 0, 0, 0},  {2, 1, 1, 0},  {3, 1, 1, 1},  {3, 2, 2, 1},
                                {5, 2, 2, 1},   {5, 3, 1, 1},  {5, 3, 3, 1},  {6, 3, 3, 2},  {6, 3, 5, 2},
                                {5, 3, 5, 3},   {5, 2, 6, 3},  {3, 2, 6, 3},  {3, 1, 5, 3},  {2, 1, 5, 2},
                                {2, 0, 4, 2},   {0, 0, 4, 2},  {0, -1, 5, 2}, {0, -1, 3, 2}, {-1, -1, 3, 1},
                                {-1, -1, 1, 1}, {0, -1, 1, 0}, {2, 1, 3, 2},  {3, 1, 3, 1}};
constexpr TPatchEdge E19[] = {{16, 18}, {15, 22}, {14, 22}, {22, 23}, {3, 23}, {4, 23}, {5, 7}};
// 3.3.4.3.4
constexpr TPatchVertex V20[] = {{0, 0, 0, 0},  {0, 1, 1, 0}, {2, 1, 1, 0}, {2, 2, 0, 0}, {2, 2, 2, 0},
                                {1, 2, 2, 1},  {2, 2, 2, 2}, {2, 1, 3, 2}, {0, 1, 3, 2}, {0, 0, 2, 2},
                                {-1, 0, 2, 1}, {0, 0, 2, 0}, {1, 1, 3, 1}, {1, 0, 2, 1}, {1, 1, 1, 1}};
constexpr TPatchEdge E20[] = {{1, 11}, {1, 14},  {2, 14},  {2, 4},  {5, 14},  {5, 12},  {7, 12},
                              {8, 12}, {13, 12}, {14, 12}, {13, 9}, {13, 10}, {13, 11}, {13, 14}};
// 3.3.3.3.6; record 22 joins 16 and 13, the only edge of the patch otherwise missing.
constexpr TPatchVertex V21[] = {{0, 0, 0, 0}, {2, 0, 0, 0},  {3, 0, 0, 1},  {4, 0, 0, 2},  {5, 0, 0, 3},
                                {6, 0, 0, 4}, {5, 0, 0, 5},  {4, 0, 0, 6},  {2, 0, 0, 6},  {1, 0, 0, 5},
                                {0, 0, 0, 4}, {-1, 0, 0, 3}, {-2, 0, 0, 2}, {-1, 0, 0, 1}, {2, 0, 0, 4},
                                {1, 0, 0, 3}, {0, 0, 0, 2},  {1, 0, 0, 1},  {3, 0, 0, 3},  {4, 0, 0, 4}};
constexpr TPatchEdge E21[] = {{14, 9},  {14, 10}, {14, 15}, {15, 10}, {15, 11}, {15, 16}, {16, 11}, {16, 12},
                              {16, 13}, {16, 17}, {17, 13}, {17, 0},  {17, 1},  {17, 2},  {18, 3},  {18, 4},
                              {18, 19}, {18, 14}, {18, 15}, {19, 4},  {19, 5},  {19, 6},  {19, 14}};

constexpr TPatch Patches[] = {
    {11, 3391, 10, Sqrt3, V11, E11}, {12, 3392, 12, Sqrt3, V12, E12}, {13, 3393, 6, Sqrt3, V13, E13},
    {14, 3394, 18, Sqrt3, V14, E14}, {15, 3395, 8, Sqrt2, V15, E15},  {16, 3396, 8, Sqrt3, V16, E16},
    {17, 3397, 30, Sqrt3, V17, E17}, {18, 3398, 16, Sqrt3, V18, E18}, {19, 3399, 22, Sqrt3, V19, E19},
    {20, 3400, 12, Sqrt3, V20, E20}, {21, 3401, 14, Sqrt3, V21, E21},
};
constexpr int16_t MirrorWord = 3402;
constexpr int16_t QuadrilateralWord = 3403;

// Every table is consistent: each edge names vertices of its patch, the boundary is
// part of the vertices, and the tables match the counts of their tiling.
constexpr bool PatchTablesSound() {
    for (const TPatch& p : Patches) {
        if (p.boundary < 3 || p.boundary > static_cast<int>(p.vertices.size())) return false;
        for (const TPatchEdge& e : p.edges)
            if (e.a < 0 || e.b < 0 || e.a >= static_cast<int>(p.vertices.size()) ||
                e.b >= static_cast<int>(p.vertices.size()) || e.a == e.b)
                return false;
    }
    return true;
}
static_assert(PatchTablesSound());
static_assert(std::size(V11) == 10 && std::size(E11) == 5 && std::size(V12) == 13 && std::size(E12) == 6);
static_assert(std::size(V13) == 6 && std::size(E13) == 3 && std::size(V14) == 22 && std::size(E14) == 9);
static_assert(std::size(V15) == 10 && std::size(E15) == 3 && std::size(V16) == 9 && std::size(E16) == 4);
static_assert(std::size(V17) == 40 && std::size(E17) == 21 && std::size(V18) == 21 && std::size(E18) == 16);
static_assert(std::size(V19) == 24 && std::size(E19) == 7 && std::size(V20) == 15 && std::size(E20) == 14);
static_assert(std::size(V21) == 20 && std::size(E21) == 23);

const TPatch* FindPatch(int16_t type) {
    for (const TPatch& p : Patches)
        if (p.type == type) return &p;
    return nullptr;
}

// The patch must start its figure: its slots are absolute.
int16_t PatchRoom(const TFigureModel& m, int points, int lines) {
    if (m.LastPoint() >= 0 || m.LastSegment() >= 0) return CodeInconsistent;
    if (points > MaxPoints || lines - 1 > m.SegmentCap()) return CodeNoRoom;
    return 0;
}

// Text 1 as an angle in radians; an empty text is 0.
int16_t PatchAngle(TExecContext& ctx, Real& angle) {
    angle = 0;
    const std::string_view t = ctx.step.FieldText(0);
    if (t.find_first_not_of(' ') == std::string_view::npos) return 0;
    return EvalStepNumber(ctx, 0, angle);
}

// "<label range> principiante <word>".
void DescribePatch(const TExecContext& ctx, std::string* out, int16_t word) {
    if (!out) return;
    const int16_t codes[] = {DescLabelRange, ' ', DescString, StringBeginner, ' ', DescString, word, DescEnd};
    DescribeStep(ctx, out, codes);
}

// A line record joining two patch points, in the patch's plain style.
void AddPatchEdge(TFigureModel& m, int16_t a, int16_t b) {
    const TPenAttr kept = m.currentStyle;
    m.currentStyle = TPenAttr{0, 0, 0};
    m.AddSegment(a, b);
    m.currentStyle = kept;
}

int16_t StepPatch(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TPatch* patch = FindPatch(ctx.step.type);
    if (!patch) return CodeInconsistent;
    const int n = static_cast<int>(patch->vertices.size());
    const int lines = patch->boundary + static_cast<int>(patch->edges.size());
    if (const int16_t code = PatchRoom(m, n, lines)) return ReserveAndFail(m, code, n, lines);
    const bool mirror = patch->type == 21 && ctx.step.variant != 0;
    if (ctx.firstExecution) {
        Real angle = 0;
        if (const int16_t code = PatchAngle(ctx, angle)) return ReserveAndFail(m, code, n, lines);
        // The 3.3.3.3.6 patch is stored with an edge along the x axis; turned so its
        // lattice sits upright.
        if (patch->type == 21) angle += atanl(Sqrt3 / 2);
        for (int i = 0; i < n; ++i) {
            const TPatchVertex& v = patch->vertices[i];
            TVec2 p(v.xa + v.xb * patch->root, v.ya + v.yb * patch->root);
            Vec2Rotate(&p, angle);
            if (mirror) p.x = -p.x;
            m.points[i] = p;
        }
    }
    const int16_t group = m.NextGroup();
    if (m.AddPolygon(patch->boundary, group, 1) != patch->boundary)
        return ReserveAndFail(m, CodeOutOfLabels, n, lines);
    const int inner = n - patch->boundary;
    if (m.AddPoints(inner, group, ctx.firstExecution, 2, PointMarkNone) != inner) {
        m.ReserveObjects(inner, lines - patch->boundary, 0, 0, 0);
        return CodeOutOfLabels;
    }
    for (const TPatchEdge& e : patch->edges)
        AddPatchEdge(m, e.a, e.b);
    DescribePatch(ctx, description, mirror ? MirrorWord : patch->word);
    return 0;
}

// The general quadrilateral and its half-turn about the midpoint of its side P2P3,
// which tile the plane together.
int16_t StepTessQuadrilateral(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    constexpr int n = 6, lines = 7;
    if (const int16_t code = PatchRoom(m, n, lines)) return ReserveAndFail(m, code, n, lines);
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        const Real ranges[4][4] = {{2.8L, 3.2L, 0.8L, 1.2L},
                                   {8.8L, 9.2L, 7.0L, 7.4L},
                                   {10.8L, 11.2L, 12.8L, 13.2L},
                                   {0.8L, 1.2L, 7.8L, 8.2L}};
        for (int i = 0; i < 4; ++i) {
            const Real y = d.Between(ranges[i][2], ranges[i][3]);
            m.points[i] = TVec2(d.Between(ranges[i][0], ranges[i][1]), y);
        }
    }
    if (m.AddPolygon(4, 0, 1) != 4) return ReserveAndFail(m, CodeOutOfLabels, n, lines);
    const TVec2 mid = (m.points[2] + m.points[3]) * static_cast<Real>(0.5);
    m.points[4] = mid * 2 - m.points[0];
    m.points[5] = mid * 2 - m.points[1];
    if (m.AddPoints(2, -1, false, 0, PointMarkNone) != 2) {
        m.ReserveObjects(2, 3, 0, 0, 0);
        return CodeOutOfLabels;
    }
    AddPatchEdge(m, 2, 4);
    AddPatchEdge(m, 4, 5);
    AddPatchEdge(m, 5, 3);
    DescribePatch(ctx, description, QuadrilateralWord);
    return 0;
}

// --- the hyperbolic tiling of a (p, q, r) triangle group ---------------------------------

// Even the slowest-growing group, (7, 3, 2), fills the line table within ten
// generations; a larger count only asks for the refusal later.
constexpr int16_t MaxGenerations = 12;
// The side opposite the angle a of the triangle with angles a, b, c, as the radius in
// the disk of a point that far from the centre: from the side's cosh x, (e - 1)/(e + 1)
// with e = x + sqrt(x^2 - 1).
Real SideRadius(Real a, Real b, Real c) {
    const Real x = (cosl(b) * cosl(c) + cosl(a)) / (sinl(b) * sinl(c));
    const Real e = x + sqrtl(x * x - 1);
    return (e - 1) / (e + 1);
}

// The keys of the filled triangles (never 0), open-addressed in a table that doubles
// when half full: its slots are kept from one tiling to the next.
class TTriangleKeySet {
public:
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), uint64_t{0});
        count_ = 0;
    }
    // False when the key was in already.
    bool Insert(uint64_t key) {
        if (key == 0) return true;
        if (2 * (count_ + 1) > slots_.size()) Grow();
        size_t i = Slot(key);
        for (; slots_[i] != 0; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i] == key) return false;
        slots_[i] = key;
        ++count_;
        return true;
    }

private:
    size_t Slot(uint64_t key) const {
        const uint64_t h = key * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 31)) & (slots_.size() - 1);
    }
    void Grow() {
        std::vector<uint64_t> old(std::max<size_t>(4096, 2 * slots_.size()), 0);
        old.swap(slots_);
        count_ = 0;
        for (uint64_t key : old)
            if (key != 0) Insert(key);
    }
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

// What the first execution keeps while the generations run: each point's vertex type,
// the edges at each point (the other end and the line record), and the point sets of
// the filled triangles; and the generations' scratch lists. One of them per thread is
// cleared and reused, so that a tiling after the first allocates (almost) nothing and
// takes the same time every time.
struct TTilingWork {
    struct TLink {
        int16_t other, line;
    };
    struct TEdge {
        int16_t a, b, line;
    };
    std::vector<uint8_t> kind = std::vector<uint8_t>(MaxPoints, 0); // 0 p, 1 q, 2 r vertex
    std::vector<std::vector<TLink>> joined = std::vector<std::vector<TLink>>(MaxPoints);
    TTriangleKeySet filled;
    TGeometryHooks::TFillTarget fills;
    // The fill regions for their copies, regions 0..listedFills - 1 listed: a polygon
    // is copied only when all its points turned, so it is listed under its first point
    // (none when that is no point: it is never copied); a disc's region is looked at on
    // every turn.
    std::vector<std::vector<int>> fillsAt;
    std::vector<int> fillsOfDiscs, fillsToCopy;
    int listedFills = 0;
    std::vector<TEdge> star;
    std::vector<int16_t> turned, made;
    std::vector<TVec2> atOrigin = std::vector<TVec2>(MaxPoints);

    bool Joined(int16_t a, int16_t b) const {
        return std::any_of(joined[a].begin(), joined[a].end(), [b](const TLink& l) { return l.other == b; });
    }

    // This thread's work, cleared.
    static TTilingWork& Reused() {
        thread_local TTilingWork work;
        work.Clear();
        return work;
    }

private:
    void Clear() {
        std::fill(kind.begin(), kind.end(), uint8_t{0});
        for (std::vector<TLink>& j : joined)
            j.clear();
        filled.Clear();
        fills = {};
        for (std::vector<int>& f : fillsAt)
            f.clear();
        fillsOfDiscs.clear();
        fillsToCopy.clear();
        listedFills = 0;
    }
};

// A tiling edge a-b; false when the line table is full. It gets no model curve: the
// edges are merged into lines, and the merge gives each line its curve.
bool AddTilingEdge(TFigureModel& m, TTilingWork& w, int16_t a, int16_t b, const TPenAttr* pen) {
    if (m.LastSegment() + 1 >= ImageLineLimit) return false;
    const int16_t s = m.AddSegment(a, b);
    if (s < 0) return false;
    if (pen) m.segments[s].pen = *pen;
    w.joined[a].push_back({b, s});
    w.joined[b].push_back({a, s});
    return true;
}

// The point set of a filled triangle as one key; 0 for a region that is not one.
uint64_t TriangleKey(const TFillRegion& region) {
    if (region.circle >= 0 || region.PointCount() != 3) return 0;
    int16_t p[3] = {region.points[0], region.points[1], region.points[2]};
    std::sort(p, p + 3);
    return (static_cast<uint64_t>(p[0]) << 32 | static_cast<uint64_t>(p[1]) << 16 | p[2]) + 1;
}

// A filled region on the triangle a, b, c in the fill colour, solid.
void AddTilingFill(TTilingWork& w, int16_t a, int16_t b, int16_t c) {
    if (!w.fills.regions) return;
    TFillRegion region;
    region.points[0] = a;
    region.points[1] = b;
    region.points[2] = c;
    region.colour = w.fills.colour;
    region.hatch = 0;
    w.fills.regions->InsertAt(region, w.fills.regions->Count());
    w.filled.Insert(TriangleKey(region));
}

// Lists the regions added since the last call under their first point.
void ListFills(const TFillRegionList& list, TTilingWork& w) {
    if (w.fillsAt.empty()) w.fillsAt.resize(MaxPoints);
    for (; w.listedFills < list.Count(); ++w.listedFills) {
        const TFillRegion& region = list.regions[static_cast<size_t>(w.listedFills)];
        if (region.circle >= 0)
            w.fillsOfDiscs.push_back(w.listedFills);
        else if (region.PointCount() > 0 && region.points[0] >= 0 && region.points[0] < MaxPoints)
            w.fillsAt[static_cast<size_t>(region.points[0])].push_back(w.listedFills);
    }
}

// The fills of the regions whose points were all turned (`turned`, the selected
// points), each triangle filled once. Only the regions listed under a turned point are
// looked at, so a turn costs what it copies, not the whole list.
void CopyTilingFills(const TFigureModel& m, const TImageWork& images, TTilingWork& w,
                     std::span<const int16_t> turned) {
    if (!w.fills.regions || !w.fills.fillCopies) return;
    TFillRegionList& list = *w.fills.regions;
    ListFills(list, w);
    std::vector<int>& which = w.fillsToCopy;
    which.assign(w.fillsOfDiscs.begin(), w.fillsOfDiscs.end());
    for (int16_t s : turned)
        which.insert(which.end(), w.fillsAt[static_cast<size_t>(s)].begin(),
                     w.fillsAt[static_cast<size_t>(s)].end());
    // In list order, as the whole list is copied.
    std::sort(which.begin(), which.end());
    const int before = list.Count();
    if (CopyFillToImages(m, images, list, true, which) == 0) return;
    std::vector<TFillRegion>& r = list.regions;
    size_t kept = static_cast<size_t>(before);
    for (size_t i = kept; i < r.size(); ++i) {
        const uint64_t key = TriangleKey(r[i]);
        if (key != 0 && !w.filled.Insert(key)) continue;
        r[kept++] = r[i];
    }
    r.resize(kept);
    // The regions before stand numbered in order since the patch's fills went in (each
    // insertion renumbers the list): only the new ones take their numbers.
    for (size_t i = static_cast<size_t>(before); i < kept; ++i)
        r[i].number = static_cast<int16_t>(i);
}

// The images of the turned points (`sources`, ascending) at their copies, as the
// rotation step makes them with reuse: each the lowest defined point already standing
// there, else a new point with the image label. The map and the image flags are set
// for these points alone; a room code, or 0.
int16_t TurnedImages(TExecContext& ctx, std::span<const int16_t> sources) {
    TFigureModel& m = ctx.model;
    TGeometryHooks& geometry = ctx.Geometry();
    TImageWork& images = geometry.Images();
    for (int16_t s : sources) {
        if (m.LastPoint() >= ImagePointLimit) return CodeOutOfLabels;
        const int16_t label = ImageLabelCode(m, m.LabelCodeOf(s), images.alwaysNextLabel);
        if (label < 0) return CodeOutOfLabels;
        const bool defined = m.defined[s] != 0;
        const int16_t image = geometry.AddImagePoint(ctx, s, -1, label, 146, defined);
        if (image < 0) {
            if (m.LastPoint() >= ImagePointLimit) return CodeOutOfLabels;
            continue;
        }
        if (!defined && image == m.LastPoint()) m.defined[image] = 0;
        m.imageFlags[image] = 1;
    }
    return 0;
}

// Completes the triangles about every point of the last generation: the point, with
// the points of earlier generations joined to it, is turned about itself by each
// multiple of the full turn over its vertex order; the images of those points that are
// new form the next generation, and the images of the edges among the turned points
// (and of their filled triangles) are added where missing.
// Each turn touches only the turned points and their edges, and the images are found
// among the standing points through the geometry's index of them, built once here: the
// generations cost in proportion to the points they make.
// A positive `untilLastPoint` ends the generations once the point table reaches it.
int16_t RunGenerations(TExecContext& ctx, TTilingWork& w, const int16_t orders[3], int generations,
                       int untilLastPoint = -1) {
    TFigureModel& m = ctx.model;
    TGeometryHooks& geometry = ctx.Geometry();
    TImageWork& images = geometry.Images();
    using TEdge = TTilingWork::TEdge;
    struct TIndexScope {
        TGeometryHooks& geometry;
        TIndexScope(TGeometryHooks& g, const TFigureModel& model) : geometry(g) {
            geometry.BeginImagePoints(model);
        }
        ~TIndexScope() { geometry.EndImagePoints(); }
    } scope(geometry, m);
    // Every map entry and image flag starts cleared; each turn clears those it set.
    std::fill(images.imageOf.begin(), images.imageOf.end(), int16_t{-1});
    std::fill(m.imageFlags.begin(), m.imageFlags.end(), uint8_t{0});
    std::fill(m.selected.begin(), m.selected.end(), uint8_t{0});
    std::vector<TEdge>& star = w.star;
    std::vector<int16_t>&turned = w.turned, &made = w.made;
    std::vector<TVec2>& atOrigin = w.atOrigin;
    // The cosine and sine of each turn about each kind of vertex, taken once.
    struct TTurn {
        Real cosA, sinA;
    };
    std::vector<TTurn> turns[3];
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < orders[k]; ++c) {
            const Real angle = c * 2 * Pi80 / orders[k];
            turns[k].push_back({cosl(angle), sinl(angle)});
        }
    int first = 1;
    for (int g = 0; g < generations; ++g) {
        const int last = m.LastPoint();
        for (int i = first; i <= last; ++i) {
            const int order = orders[w.kind[i]];
            const int16_t centre = static_cast<int16_t>(i);
            turned.assign(1, centre);
            for (const TTilingWork::TLink& j : w.joined[i])
                if (j.other <= last) turned.push_back(j.other);
            // In index order, as the images of a selection are made.
            std::sort(turned.begin(), turned.end());
            for (int16_t j : turned)
                m.selected[j] = 1;
            // The edges among the turned points, in the order of their records: from
            // the centre and between its neighbours. An edge with one end left behind
            // is no edge of the turned star, so it has no image.
            star.clear();
            for (int16_t u : turned)
                for (const TTilingWork::TLink& l : w.joined[u])
                    if (u < l.other && m.selected[l.other]) {
                        const TSegmentRec& s = m.segments[l.line];
                        star.push_back({s.points[0], s.points[1], l.line});
                    }
            std::sort(star.begin(), star.end(),
                      [](const TEdge& a, const TEdge& b) { return a.line < b.line; });
            // The turned points seen from the centre moved to the origin, once for all
            // the turns about it.
            const TVec2 about = m.points[centre];
            for (int16_t s : turned) {
                TVec2 p = m.points[s];
                MoveToOrigin(m.hypModel, about, p);
                atOrigin[static_cast<size_t>(s)] = p;
            }
            for (int c = 1; c < order; ++c) {
                const int before = m.LastPoint();
                // The hyperbolic rotation (HypRotateDilate with factor 1).
                const Real cosA = turns[w.kind[i]][static_cast<size_t>(c)].cosA,
                           sinA = turns[w.kind[i]][static_cast<size_t>(c)].sinA;
                for (int16_t s : turned) {
                    const TVec2 p = atOrigin[static_cast<size_t>(s)];
                    TVec2 x(p.x * cosA - p.y * sinA, p.x * sinA + p.y * cosA);
                    MoveFromOrigin(m.hypModel, about, x);
                    images.copy[s] = x;
                }
                for (int16_t s : turned)
                    images.imageOf[s] = -1;
                for (int16_t p : made)
                    m.imageFlags[p] = 0;
                const int16_t code = TurnedImages(ctx, turned);
                made.clear();
                for (int16_t s : turned) {
                    const int16_t image = images.imageOf[s];
                    if (image >= 0) made.push_back(image);
                    if (image > before) w.kind[image] = w.kind[s];
                }
                if (code) return IsRoomRefusal(code) ? CodeNoRoom : code;
                for (const TEdge& e : star) {
                    const int16_t a = images.imageOf[e.a], b = images.imageOf[e.b];
                    if (a < 0 || b < 0 || a == b || w.Joined(a, b)) continue;
                    const TPenAttr plain{0, 1, 0};
                    if (!AddTilingEdge(m, w, a, b, images.keepPens ? &m.segments[e.line].pen : &plain))
                        return CodeNoRoom;
                }
                CopyTilingFills(m, images, w, turned);
            }
            for (int16_t j : turned)
                m.selected[j] = 0;
        }
        first = last + 1;
        if (untilLastPoint >= 0 && m.LastPoint() >= untilLastPoint) break;
    }
    return 0;
}

// Label code = index for every point, as a replay registers them, and no label shown.
void NumberTilingPoints(TFigureModel& m) {
    const int16_t last = m.LastPoint();
    for (int16_t i = 0; i <= last; ++i)
        if (m.LabelCodeOf(i) != i) m.ReleaseLabel(i);
    for (int16_t i = 0; i <= last; ++i) {
        m.RelabelPoint(i, i);
        m.attrs[i].labelShown = 0;
    }
}

// Lays down the triangles about the centre, then the generations (all `generations`,
// or until the point table reaches `untilLastPoint`), the lines merged.
int16_t LayTiling(TExecContext& ctx, TTilingWork& w, const int16_t orders[3], int generations,
                  int untilLastPoint) {
    TFigureModel& m = ctx.model;
    const int p = orders[0], q = orders[1], r = orders[2];
    const Real A = Pi80 / p, B = Pi80 / q, C = Pi80 / r;
    TVec2 Q(SideRadius(C, A, B), 0);
    TVec2 R(SideRadius(B, C, A) * cosl(A), SideRadius(B, C, A) * sinl(A));
    const bool halfPlane = m.hypModel == THypModel::HalfPlane;
    auto put = [&](TVec2 v, int16_t code) {
        if (halfPlane) DiskToHalfPlane(v);
        return m.AddPoint(v.x, v.y, -1, code);
    };
    put(TVec2(0, 0), 0);
    for (int k = 0; k < p; ++k) {
        put(Q, static_cast<int16_t>(2 * k + 1));
        put(R, static_cast<int16_t>(2 * k + 2));
        w.kind[2 * k + 1] = 1;
        w.kind[2 * k + 2] = 2;
        Vec2Rotate(&Q, 2 * A);
        Vec2Rotate(&R, 2 * A);
    }
    const int16_t rim = static_cast<int16_t>(2 * p);
    for (int16_t k = 1; k <= rim; ++k)
        AddTilingEdge(m, w, 0, k, nullptr);
    for (int16_t k = 1; k <= rim; ++k)
        AddTilingEdge(m, w, k, static_cast<int16_t>(k == rim ? 1 : k + 1), nullptr);
    // Every second triangle about the centre, those turned like the fundamental one.
    for (int16_t k = 0; k < p; ++k)
        AddTilingFill(w, 0, static_cast<int16_t>(2 * k + 1), static_cast<int16_t>(2 * k + 2));
    const int16_t code = RunGenerations(ctx, w, orders, generations, untilLastPoint);
    std::fill(m.selected.begin(), m.selected.end(), uint8_t{0});
    return code;
}

// The group's orders: each 2..MaxTriangleOrder, and 1/p + 1/q + 1/r < 1 in whole numbers.
bool HyperbolicOrders(const int16_t orders[3]) {
    for (int i = 0; i < 3; ++i)
        if (orders[i] < 2 || orders[i] > MaxTriangleOrder) return false;
    const long p = orders[0], q = orders[1], r = orders[2];
    return q * r + p * r + p * q < p * q * r;
}

// Whether the line records 0..lastLine still hold their points, as they do between the
// replays of one window.
bool TilingLinesStand(const TFigureModel& m, int lastPoint, int lastLine) {
    for (int s = 0; s <= lastLine; ++s) {
        const TSegmentRec& l = m.segments[s];
        if (l.count < 2 || l.count > MaxPointsOnSegment) return false;
        for (int k = 0; k < l.count; ++k)
            if (l.points[k] < 0 || l.points[k] > lastPoint) return false;
    }
    return true;
}

// A model read from a file holds the tiling's points where they were saved but no line
// records: the tiling is laid down again from the group until it has as many points,
// its lines checked against the stored count, and the stored places, marks and labels
// put back, each line's curve through them. The object tables are left empty for the
// replay proper.
int16_t RebuildTilingLines(TExecContext& ctx, int16_t lastPoint, int16_t lastLine) {
    TFigureModel& m = ctx.model;
    const int16_t orders[3] = {ctx.Ref(0), ctx.Ref(1), ctx.Ref(2)};
    if (!HyperbolicOrders(orders)) return CodeInconsistent;
    const size_t count = static_cast<size_t>(lastPoint) + 1;
    const std::vector<TVec2> places(&m.points[0], &m.points[0] + count);
    const std::vector<TPointAttr> attrs(&m.attrs[0], &m.attrs[0] + count);
    const std::vector<TPointDef> defs(&m.defs[0], &m.defs[0] + count);
    TTilingWork& w = TTilingWork::Reused(); // no fill target: the regions were read with the document
    int16_t code = LayTiling(ctx, w, orders, MaxGenerations, lastPoint);
    if (code == 0) {
        MergeTilingLines(m);
        if (m.LastPoint() != lastPoint || m.LastSegment() != lastLine) code = CodeInconsistent;
    }
    std::copy(places.begin(), places.end(), &m.points[0]);
    std::copy(attrs.begin(), attrs.end(), &m.attrs[0]);
    std::copy(defs.begin(), defs.end(), &m.defs[0]);
    for (int s = 0; s <= m.LastSegment(); ++s) {
        const TSegmentRec& l = m.segments[s];
        if (code == 0) m.HyperbolicSegmentCurve(s, l.points[0], l.LastPoint());
    }
    m.ResetObjectTables();
    return code;
}

int16_t StepHyperbolicTess(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (!m.IsHyperbolic()) return ReserveAndFail(m, CodeInconsistent, 0, 0);
    if (!ctx.firstExecution) {
        // The tiling stands in the tables; the step keeps its last indices.
        const int16_t lastPoint = ctx.Ref(3), lastLine = ctx.Ref(4);
        if (lastPoint < 0 || lastPoint >= MaxPoints || lastLine < -1 || lastLine > m.SegmentCap())
            return CodeInconsistent;
        if (m.LastPoint() >= 0 || m.LastSegment() >= 0)
            return ReserveAndFail(m, CodeInconsistent, lastPoint + 1, lastLine + 1);
        if (!TilingLinesStand(m, lastPoint, lastLine))
            if (const int16_t code = RebuildTilingLines(ctx, lastPoint, lastLine))
                return ReserveAndFail(m, code, lastPoint + 1, lastLine + 1);
        for (int16_t i = 0; i <= lastPoint; ++i)
            if (m.AddPoint(m.points[i].x, m.points[i].y, -1, i) != i) {
                m.ReserveObjects(lastPoint - m.LastPoint(), lastLine + 1, 0, 0, 0);
                return CodeNoRoom;
            }
        // The line records stand where the tiling (or its rebuilding) put them.
        m.ClaimStandingSegments(lastLine + 1);
        for (int s = 0; s <= lastLine; ++s)
            m.segments[s].shown = 1;
    } else {
        const int16_t orders[3] = {ctx.Ref(0), ctx.Ref(1), ctx.Ref(2)};
        const int16_t generations = ctx.Ref(3);
        if (!HyperbolicOrders(orders)) return CodeInconsistent;
        const long p = orders[0];
        if (generations < 0 || generations > MaxGenerations) return CodeOutOfRange;
        if (m.LastPoint() >= 0 || m.LastSegment() >= 0) return CodeInconsistent;
        if (2 * p + 1 > MaxPoints || 4 * p - 1 > m.SegmentCap()) return CodeNoRoom;
        // A tiling that cannot fit the tables is refused before anything is laid down:
        // its points and edges are counted on the pattern first.
        const int edgeRoom = std::min(ImageLineLimit, m.SegmentCap() + 1);
        TTilingCount count;
        if (CountHyperbolicTiling(orders, generations, MaxPoints, edgeRoom, count) &&
            (count.points > MaxPoints || count.edges > edgeRoom))
            return CodeNoRoom;

        TTilingWork& w = TTilingWork::Reused();
        w.fills = ctx.Geometry().FillTarget();
        const int fillsBefore = w.fills.regions ? w.fills.regions->Count() : 0;
        if (w.fills.regions)
            for (const TFillRegion& region : w.fills.regions->regions)
                w.filled.Insert(TriangleKey(region));
        const int16_t code = LayTiling(ctx, w, orders, generations, -1);
        if (code) {
            // The command gives the objects back; the regions on them go too.
            if (w.fills.regions) w.fills.regions->regions.resize(static_cast<size_t>(fillsBefore));
            return code;
        }
        MergeTilingLines(m);
        NumberTilingPoints(m);
        ctx.step.reals[0] = m.points[1].x;
        ctx.step.refs[3] = m.LastPoint();
        ctx.step.refs[4] = m.LastSegment();
        if (w.fills.regions && w.fills.regions->Count() != fillsBefore) ctx.Geometry().FillRegionsChanged();
    }
    if (!description) return 0;
    const int16_t codes[] = {65, 66, 67, 46, 46, 46, 25, 3, 3, 61, 1, 0};
    DescribeStep(ctx, description, codes);
    return 0;
}

constexpr TExecutorRow TilingRows[] = {
    {11, ExecLevelFigrC1Win, &StepPatch},          {12, ExecLevelFigrC1Win, &StepPatch},
    {13, ExecLevelFigrC1Win, &StepPatch},          {14, ExecLevelFigrC1Win, &StepPatch},
    {15, ExecLevelFigrC1Win, &StepPatch},          {16, ExecLevelFigrC1Win, &StepPatch},
    {17, ExecLevelFigrC1Win, &StepPatch},          {18, ExecLevelFigrC1Win, &StepPatch},
    {19, ExecLevelFigrC1Win, &StepPatch},          {20, ExecLevelFigrC1Win, &StepPatch},
    {21, ExecLevelFigrC1Win, &StepPatch},          {22, ExecLevelFigrC1Win, &StepTessQuadrilateral},
    {30, ExecLevelFigrC1Win, &StepHyperbolicTess},
};

} // namespace

std::span<const TExecutorRow> TilingPatchRows() {
    return TilingRows;
}

} // namespace kv
