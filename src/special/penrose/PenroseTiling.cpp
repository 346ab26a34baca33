/*
 * Grows a Penrose tiling tile by tile on the sides of its edges, refusing tiles that break the
 * matching, overlap others or upset the Ammann bars. AttachAtEdge is the interactive path: it
 * takes a snapshot, attaches through AttachOfKind and AttachTile, and rolls back on a positive
 * code. The move list and the orientation determine the rest; loading, undo, redo and rotation
 * reset to the starting edge and replay the moves. Moves name edges by number, so replay depends
 * on numbering edges in the same order each time.
 */
#include "special/penrose/PenroseTiling.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Indexed by 8 x window kind + 4 x tile kind + 2 x edge type + side: direction
// offsets of the new corners at B and at A, the tile's direction offset and where
// V0 stands in the cyclic list A, B, N1, N0, A, B, N1.
struct TAttachRow {
    int16_t atB, atA, tileDirection, firstPosition;
};
// For a kite on the left of a short edge the index is 0, row {3, 4, 0, 0}: the new side at B turns
// 3 x 36 = 108 degrees from the edge, the one at A 144 degrees, and V0 is A.
constexpr TAttachRow PenroseTileTable[16] = {
    {3, 4, 0, 0}, {7, 6, 6, 4}, {3, 2, 4, 2}, {7, 8, 2, 6}, // kites
    {9, 1, 0, 0}, {1, 9, 6, 6}, {3, 1, 7, 2}, {7, 9, 9, 4}, // darts
    {2, 2, 0, 0}, {8, 8, 8, 4}, {2, 2, 5, 2}, {8, 8, 3, 6}, // 72-degree rhombs
    {4, 4, 0, 0}, {6, 6, 6, 4}, {1, 1, 6, 3}, {9, 9, 0, 3}, // 36-degree rhombs
};

constexpr int16_t MaxPaletteIndex = 24;

} // namespace

// The tables get their full size here and AttachTile checks against it. The lower bound of 4
// leaves room for the starting edge and one tile.
TPenroseTiling::TPenroseTiling(TPenroseKind kind, int capacity)
    : kind_(kind), capacity_(std::clamp(capacity, 4, static_cast<int>(MaxPenrosePoints))),
      vertices_(static_cast<size_t>(capacity_)), edges_(static_cast<size_t>(capacity_)),
      tiles_(static_cast<size_t>(capacity_)), moves_(static_cast<size_t>(capacity_)), grid_(capacity_),
      edgeHash_(capacity_), tileGrid_(capacity_) {
    // Each tile brings at most three bars.
    bars_.reserve(5);
    for (int f = 0; f < 5; ++f)
        bars_.emplace_back(3 * capacity_);
    saved_.edges.resize(static_cast<size_t>(capacity_));
    saved_.bars.reserve(5);
    for (int f = 0; f < 5; ++f)
        saved_.bars.emplace_back(3 * capacity_);
    stack_.reserve(static_cast<size_t>(capacity_) + 1);
    visited_.assign(static_cast<size_t>(capacity_), 0);
    ResetTiling(0);
}

// Leaves the move list and the bars alone, so a caller with moves must follow with ReplayMoves,
// which clears the bars. What remains is edge 0 from vertex 0 to vertex 1, short and free on both
// sides; a first move can name no other edge.
void TPenroseTiling::ResetTiling(int16_t orientation) {
    orientation_ = orientation;
    const Real o = static_cast<Real>(orientation) * DegToRad;
    unit_[0] = TVec2(std::cos(o), std::sin(o));
    const Real c = std::cos(36.0L * DegToRad), s = std::sin(36.0L * DegToRad);
    // Each unit vector is the previous one turned by 36 degrees. Edges and tiles store just the
    // index 0..9, so the orientation enters through this table alone.
    for (size_t k = 1; k < 10; ++k) {
        const TVec2 p = unit_[k - 1];
        unit_[k] = TVec2(p.x * c - p.y * s, p.x * s + p.y * c);
    }
    grid_.Clear();
    edgeHash_.Clear();
    tileGrid_.Clear();
    lastVertex_ = -1;
    lastEdge_ = -1;
    lastTile_ = -1;
    AppendVertex(TVec2(0, 0));
    AppendVertex(unit_[0]);
    edges_[0] = TPenroseEdge{0, 1, {-1, -1}, 0, 0};
    lastEdge_ = 0;
    edgeHash_.Add(0, 0, 1);
}

int TPenroseTiling::TileCount(int16_t kind) const {
    int n = 0;
    for (int t = 0; t <= lastTile_; ++t)
        n += tiles_[static_cast<size_t>(t)].kind == kind;
    return n;
}

// Does not check for room; AttachTile has done so before it appends anything.
int16_t TPenroseTiling::AppendVertex(TVec2 p) {
    const int16_t i = ++lastVertex_;
    vertices_[static_cast<size_t>(i)] = p;
    grid_.Add(i, p);
    return i;
}

void TPenroseTiling::AppendEdge(int16_t a, int16_t b, int16_t tileSide, int16_t tile, int16_t direction,
                                int16_t type) {
    const int16_t i = ++lastEdge_;
    TPenroseEdge& e = edges_[static_cast<size_t>(i)];
    e = TPenroseEdge{a, b, {-1, -1}, direction, type};
    e.side[tileSide] = tile;
    edgeHash_.Add(i, a, b);
}

int16_t TPenroseTiling::FindVertex(TVec2 p) const {
    return grid_.Find(vertices_.data(), p, PenroseMergeTolerance);
}

// The hash ignores direction, so the stored edge tells which way it runs. The flag is left
// untouched when there is no such edge.
int16_t TPenroseTiling::FindEdge(int16_t a, int16_t b, bool* runsFromA) const {
    const int16_t e = edgeHash_.Find(a, b);
    if (e >= 0 && runsFromA) *runsFromA = edges_[static_cast<size_t>(e)].first == a;
    return e;
}

// The look-ups cannot forget single entries, so after the tables shrink they are filled again from
// what is left.
void TPenroseTiling::RebuildLookups() {
    grid_.Clear();
    edgeHash_.Clear();
    for (int16_t v = 0; v <= lastVertex_; ++v)
        grid_.Add(v, vertices_[static_cast<size_t>(v)]);
    for (int16_t e = 0; e <= lastEdge_; ++e)
        edgeHash_.Add(e, edges_[static_cast<size_t>(e)].first, edges_[static_cast<size_t>(e)].second);
    tileGrid_.Clear();
    for (int16_t t = 0; t <= lastTile_; ++t)
        AddToTileGrid(t);
}

namespace {

void Box(const TVec2 q[4], TVec2& lo, TVec2& hi) {
    lo = hi = q[0];
    for (int k = 1; k < 4; ++k) {
        lo = TVec2(std::min(lo.x, q[k].x), std::min(lo.y, q[k].y));
        hi = TVec2(std::max(hi.x, q[k].x), std::max(hi.y, q[k].y));
    }
}

// The two triangles of a tile: darts split on their axis V1V3 (V1 is the notch),
// kites and rhombs on V0V2.
void Triangles(const TVec2 q[4], bool splitOnV1V3, TVec2 t[2][3]) {
    // With a = 1 the triangles are q1 q2 q3 and q3 q0 q1, with a = 0 they are q0 q1 q2 and q2 q3
    // q0. A dart cut on the other diagonal would cover area outside itself.
    const int a = splitOnV1V3 ? 1 : 0;
    t[0][0] = q[a];
    t[0][1] = q[a + 1];
    t[0][2] = q[(a + 2) % 4];
    t[1][0] = q[(a + 2) % 4];
    t[1][1] = q[(a + 3) % 4];
    t[1][2] = q[a];
}

// Interiors of two triangles meet unless one of their edge normals separates them;
// touching along an edge or at a corner is no overlap.
bool TrianglesOverlap(const TVec2 a[3], const TVec2 b[3]) {
    constexpr Real slack = 1e-9L;
    // The separating test holds for convex shapes only, which is why tiles are cut into triangles
    // first. All six edge normals are tried; one that separates is enough.
    for (const TVec2* t : {a, b})
        for (int k = 0; k < 3; ++k) {
            // An unnormalised normal; the slack scales with it.
            const TVec2 d = t[(k + 1) % 3] - t[k];
            const Real tol = slack * (std::fabs(d.x) + std::fabs(d.y));
            Real amin = FarAway, amax = -FarAway, bmin = FarAway, bmax = -FarAway;
            for (int i = 0; i < 3; ++i) {
                const Real pa = d.x * a[i].y - d.y * a[i].x, pb = d.x * b[i].y - d.y * b[i].x;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            // Projections that merely touch count as separated: with d = (1, 0), heights 0..1 and
            // 1..2 meet at 1 and pass. The slack absorbs rounding, so neighbours sharing an edge
            // are not reported.
            if (amax <= bmin + tol || bmax <= amin + tol) return false;
        }
    return true;
}

} // namespace

// Reads the corner positions from the vertex table, so new vertices must be appended before this
// call.
void TPenroseTiling::AddToTileGrid(int16_t tile) {
    const TPenroseTile& t = tiles_[static_cast<size_t>(tile)];
    TVec2 q[4], lo, hi;
    for (int k = 0; k < 4; ++k)
        q[k] = vertices_[static_cast<size_t>(t.v[k])];
    Box(q, lo, hi);
    tileGrid_.Add(tile, lo, hi);
}

bool TPenroseTiling::OverlapsTiles(const TVec2 corners[4], int16_t kind) const {
    const bool kites = kind_ == TPenroseKind::Kites;
    TVec2 lo, hi, mine[2][3];
    Box(corners, lo, hi);
    Triangles(corners, kites && kind == 1, mine);
    // A tile listed in several cells is tested once.
    if (++visitStamp_ == 0) {
        // When the stamp counter wraps to 0, old marks could equal a stamp used again, and those
        // tiles would be skipped untested. Clearing the marks and starting at 1 prevents that.
        std::fill(visited_.begin(), visited_.end(), 0u);
        visitStamp_ = 1;
    }
    bool overlap = false;
    tileGrid_.Visit(lo, hi, [&](int16_t other) {
        // Visit cannot be stopped early, so once an overlap is found the remaining calls return at
        // once.
        if (overlap || visited_[static_cast<size_t>(other)] == visitStamp_) return;
        visited_[static_cast<size_t>(other)] = visitStamp_;
        const TPenroseTile& t = tiles_[static_cast<size_t>(other)];
        TVec2 q[4], theirs[2][3], olo, ohi;
        for (int k = 0; k < 4; ++k)
            q[k] = vertices_[static_cast<size_t>(t.v[k])];
        Box(q, olo, ohi);
        if (olo.x >= hi.x || ohi.x <= lo.x || olo.y >= hi.y || ohi.y <= lo.y) return;
        Triangles(q, kites && t.kind == 1, theirs);
        for (const auto& x : mine)
            for (const auto& y : theirs)
                overlap = overlap || TrianglesOverlap(x, y);
    });
    return overlap;
}

// Computes the two missing corners, matches them to existing vertices, checks the four edges and
// the overlap, and only then writes. The bars are the exception: their check comes after the tile
// is stored, and AttachAtEdge relies on its snapshot to take such a tile back.
int16_t TPenroseTiling::AttachTile(int16_t edge, int16_t side, int16_t kind, int16_t colour) {
    // A move from a file or a pattern is not trusted.
    if (edge < 0 || edge > lastEdge_ || (side != 0 && side != 1) || (kind != 0 && kind != 1) || colour < 0 ||
        colour > MaxPaletteIndex)
        return PenroseSideTaken;
    const TPenroseEdge& base = edges_[static_cast<size_t>(edge)];
    if (base.side[side] != -1) return PenroseSideTaken;
    // Counts the worst case: two new vertices, three new edges and one tile. The move needs room
    // only outside replay, where it is not yet in the table. With capacity 4 a fresh tiling, last
    // vertex 1 and last edge 0, takes one tile and refuses the second.
    if (lastVertex_ + 2 > capacity_ - 1 || lastEdge_ + 3 > capacity_ - 1 || lastTile_ + 1 > capacity_ - 1 ||
        (!replaying_ && lastMove_ + 1 > capacity_ - 1))
        return CodeNoRoom;

    const bool rhombs = kind_ == TPenroseKind::Rhombs;
    const int16_t d = base.direction, t = base.type;
    const TAttachRow& row = PenroseTileTable[8 * (rhombs ? 1 : 0) + 4 * kind + 2 * t + side];
    Real lengthAtB = 1, lengthAtA = 1;
    if (!rhombs) {
        // In a kite window one new side at the edge is long and the other short. A kite on a short
        // edge (0 == 0) has the long one at B: from A = (0, 0), B = (1, 0) the corners are about
        // (0.5, 1.539) and (-0.809, 0.588).
        if (kind == t)
            lengthAtB = GoldenRatio;
        else
            lengthAtA = GoldenRatio;
    }
    const int16_t a = base.first, b = base.second;
    const TVec2 p1 = vertices_[static_cast<size_t>(b)] + lengthAtB * Unit(d + row.atB);
    const TVec2 p0 = vertices_[static_cast<size_t>(a)] + lengthAtA * Unit(d + row.atA);

    // Decide everything before changing anything, so a refusal leaves no trace.
    int16_t n1 = FindVertex(p1);
    int16_t n0 = FindVertex(p0);
    const bool newN1 = n1 < 0;
    // Provisional numbers that must agree with the order of the AppendVertex calls below, N1
    // before N0. With last vertex 1 and both corners new, N1 is 2 and N0 is 3.
    if (newN1) n1 = static_cast<int16_t>(lastVertex_ + 1);
    bool newN0 = false;
    if (n0 < 0) {
        if (newN1 && Vec2TaxicabDistance(&p0, &p1) < PenroseMergeTolerance) {
            n0 = n1;
        } else {
            newN0 = true;
            n0 = static_cast<int16_t>(lastVertex_ + (newN1 ? 2 : 1));
        }
    }
    // The list repeats so that four steps fit without a modulo: side 0 counts up from at most 3,
    // side 1 down from at least 3. Reversing for side 1 keeps the corners counter-clockwise on
    // either side of the edge.
    const int16_t cycle[7] = {a, b, n1, n0, a, b, n1};
    int16_t v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = cycle[side == 0 ? row.firstPosition + k : row.firstPosition - k];

    const int16_t tileDirection = static_cast<int16_t>((d + row.tileDirection) % 10);
    const bool thin = rhombs && kind == 1;
    const int16_t h = rhombs && kind == 0 ? 1 : 0;
    const int16_t c = kind, D = tileDirection;
    struct TPair {
        int16_t from, to, tileSide, direction, type;
    };
    // Each tile edge in the direction its arrow demands, with the side the tile lies on. A kite
    // with D = 0 gives V0V1 direction 0, V2V1 direction 8, V2V3 direction 6 and V0V3 direction 4;
    // the first and last are short, the others long. The added 14, 16 or 18 keeps the remainder
    // from going negative.
    const TPair pairs[4] = {
        {v[0], v[1], 0, D, 0},
        thin ? TPair{v[1], v[2], 0, static_cast<int16_t>((D + 18 - 4 * c - h) % 10), 1}
             : TPair{v[2], v[1], 1, static_cast<int16_t>((D + 18 - 4 * c - h) % 10),
                     static_cast<int16_t>(1 - c)},
        thin ? TPair{v[3], v[2], 1, static_cast<int16_t>((D + 10) % 10), 1}
             : TPair{v[2], v[3], 0, static_cast<int16_t>((D + 16 - 3 * c - h) % 10), 1},
        {v[0], v[3], 1, static_cast<int16_t>(thin ? (D + 14) % 10 : (D + 14 - 3 * c - 2 * h) % 10),
         static_cast<int16_t>(rhombs ? 0 : c)},
    };
    int16_t found[4];
    // The base edge is among the four pairs and is found again here, so at most three edges are
    // ever new.
    for (int k = 0; k < 4; ++k) {
        bool fromFirst = false;
        found[k] = -1;
        if (pairs[k].from > lastVertex_ || pairs[k].to > lastVertex_)
            continue; // a new corner has no edges yet
        found[k] = FindEdge(pairs[k].from, pairs[k].to, &fromFirst);
        if (found[k] < 0) continue;
        const TPenroseEdge& x = edges_[static_cast<size_t>(found[k])];
        // Another arrow on the shared edge breaks the matching; a tile already on the
        // new tile's side would overlap it.
        if (!fromFirst || x.type != pairs[k].type || x.side[pairs[k].tileSide] != -1)
            return CodeSegmentsDisagree;
    }

    // Tiles never overlap: a corner that meets no vertex may still lie inside a tile.
    TVec2 corners[4];
    // New corners are not in the vertex table yet, so their computed positions are used.
    for (int k = 0; k < 4; ++k)
        corners[k] = v[k] == n1 && newN1   ? p1
                     : v[k] == n0 && newN0 ? p0
                                           : vertices_[static_cast<size_t>(v[k])];
    if (OverlapsTiles(corners, kind)) return CodeIncompatibleTile;

    if (newN1) AppendVertex(p1);
    if (newN0) AppendVertex(p0);
    const int16_t T = ++lastTile_;
    TPenroseTile& tile = tiles_[static_cast<size_t>(T)];
    tile = TPenroseTile{{v[0], v[1], v[2], v[3]}, -1, tileDirection, kind, colour, -1};
    edges_[static_cast<size_t>(edge)].side[side] = T;
    for (int k = 0; k < 4; ++k) {
        if (found[k] < 0)
            AppendEdge(pairs[k].from, pairs[k].to, pairs[k].tileSide, T, pairs[k].direction, pairs[k].type);
        else
            edges_[static_cast<size_t>(found[k])].side[pairs[k].tileSide] = T;
    }
    AddToTileGrid(T);
    // A replayed move is already in the table, so only its number is noted. Tile and move numbers
    // may differ, because a move refused during replay makes no tile but keeps its place.
    if (replaying_) {
        tile.move = replayMove_;
    } else {
        const int16_t m = ++lastMove_;
        // Recorded as not ending an action; AttachAtEdge clears the flag on the last move of a
        // successful action.
        moves_[static_cast<size_t>(m)] = TPenroseMove{edge, side, kind, colour, 1};
        tile.move = m;
    }
    return AddTileBars(T) ? 0 : CodeIncompatibleTile;
}

// Rhombs get two bars, kites and darts three, through points a quarter of the way along an edge
// or, for the third, 0.191 of the way from V2. A kite with D = 0 uses directions 0, 4 and 7. The
// first bar that fails ends the work, and the later ones are not added.
bool TPenroseTiling::AddTileBars(int16_t index) {
    const TPenroseTile& t = tiles_[static_cast<size_t>(index)];
    TVec2 p[4];
    for (int k = 0; k < 4; ++k)
        p[k] = vertices_[static_cast<size_t>(t.v[k])];
    const int D = t.direction;
    const bool rhombs = kind_ == TPenroseKind::Rhombs;
    if (!AddAmmannBar(D, 0.25L * p[1] + 0.75L * p[0])) return false;
    bool ok;
    if (!rhombs && t.kind == 1)
        ok = AddAmmannBar(D + 4, 0.25L * p[1] + 0.75L * p[2]);
    else
        ok = AddAmmannBar(D + (rhombs && t.kind == 0 ? 2 : 4), 0.25L * p[3] + 0.75L * p[0]);
    if (!ok) return false;
    if (rhombs) return true;
    const Real g = (2 - GoldenRatio) / 2;
    return AddAmmannBar(D + 7, g * p[t.kind == 0 ? 1 : 3] + (1 - g) * p[2]);
}

bool TPenroseTiling::AddAmmannBar(int k, TVec2 q) {
    int odd = k % 10;
    // Directions k and k + 5 are opposite and describe parallel bars, so even ones are turned
    // round to get five families. Direction 4 becomes 9 and lands in family 9 / 2 = 4. Without
    // this, one family would mix offsets of both signs.
    if (odd % 2 == 0) odd = (odd + 5) % 10;
    TAmmannFamily& family = bars_[static_cast<size_t>(odd / 2)];
    const TVec2 u = Unit(odd);
    // Inserted even when the compatibility rule is off; the rule only decides whether the result
    // counts.
    family.Insert(Vec2Dot(&q, &u));
    return !rules_.compatibility || family.Compatible();
}

int16_t TPenroseTiling::AttachOfKind(int16_t edge, int16_t side, int16_t kind) {
    if (lastTile_ + 1 > capacity_ - 1) return CodeNoRoom;
    const int16_t r = AttachTile(edge, side, kind, kind == 0 ? rules_.kiteColour : rules_.dartColour);
    if (r != 0) return r;
    // Forcing follows a live attachment only. In a replay the forced tiles are moves of their own
    // and would otherwise be placed twice.
    if (!rules_.forced || replaying_) return 0;
    return RunForcing(lastTile_, edge);
}

int16_t TPenroseTiling::AttachKiteOrThick(int16_t edge, int16_t side) {
    return AttachOfKind(edge, side, 0);
}

int16_t TPenroseTiling::AttachDartOrThin(int16_t edge, int16_t side) {
    return AttachOfKind(edge, side, 1);
}

// Returns the first edge in index order whose foot point is within both tolerances, which need not
// be the nearest. The foot must lie strictly between the ends, and edges of almost no length are
// skipped because dd is the divisor.
int16_t TPenroseTiling::EdgeNear(TVec2 w, Real tolX, Real tolY) const {
    for (int16_t i = 0; i <= lastEdge_; ++i) {
        const TPenroseEdge& e = edges_[static_cast<size_t>(i)];
        const TVec2 a = vertices_[static_cast<size_t>(e.first)], b = vertices_[static_cast<size_t>(e.second)];
        const TVec2 d = b - a;
        const Real dd = d.x * d.x + d.y * d.y;
        if (dd < Eps) continue;
        const Real t = ((w.x - a.x) * d.x + (w.y - a.y) * d.y) / dd;
        if (!(t > 0 && t < 1)) continue;
        const TVec2 x = a + t * d;
        if (std::fabs(x.x - w.x) < tolX && std::fabs(x.y - w.y) < tolY) return i;
    }
    return -1;
}

// AttachTile only appends vertices, tiles and moves, so their last indices suffice. Edges are
// copied whole because attaching fills in the sides of existing ones.
void TPenroseTiling::TakeSnapshot() {
    saved_.lastVertex = lastVertex_;
    saved_.lastEdge = lastEdge_;
    saved_.lastTile = lastTile_;
    saved_.lastMove = lastMove_;
    std::copy(edges_.begin(), edges_.begin() + (lastEdge_ + 1), saved_.edges.begin());
    for (size_t f = 0; f < 5; ++f)
        saved_.bars[f].CopyFrom(bars_[f]);
}

void TPenroseTiling::RestoreSnapshot() {
    lastVertex_ = saved_.lastVertex;
    lastEdge_ = saved_.lastEdge;
    lastTile_ = saved_.lastTile;
    lastMove_ = saved_.lastMove;
    std::copy(saved_.edges.begin(), saved_.edges.begin() + (lastEdge_ + 1), edges_.begin());
    for (size_t f = 0; f < 5; ++f)
        bars_[f].CopyFrom(saved_.bars[f]);
    RebuildLookups();
}

int16_t TPenroseTiling::AttachAtEdge(int16_t edge, int16_t kind) {
    if (edge < 0 || edge > lastEdge_ || (kind != 0 && kind != 1)) return PenroseSideTaken;
    const TPenroseEdge& e = edges_[static_cast<size_t>(edge)];
    // Exactly one side must be free, since the side is chosen from that. The starting edge of a
    // fresh tiling has both free and is refused, so the first tile cannot come through here.
    if ((e.side[0] == -1) == (e.side[1] == -1)) return PenroseSideTaken;
    const int16_t side = e.side[0] == -1 ? 0 : 1;
    TakeSnapshot();
    // The snapshot precedes both the tile and any forcing it sets off, so a positive code from
    // either takes back the whole action.
    const int16_t r = AttachOfKind(edge, side, kind);
    if (r > 0)
        RestoreSnapshot();
    else if (lastMove_ >= 0)
        moves_[static_cast<size_t>(lastMove_)].endOfAction = 0;
    // A new action, failed or not, ends what redo could bring back.
    redoLimit_ = lastMove_;
    return r;
}

// A refused list leaves the tiling as it was. True means that the list was accepted, not that each
// move placed a tile.
bool TPenroseTiling::LoadMoves(int16_t orientation, const TPenroseMove* moves, int count) {
    if (count < 1 || count > capacity_ || !moves) return false;
    std::copy(moves, moves + count, moves_.begin());
    lastMove_ = static_cast<int16_t>(count - 1);
    redoLimit_ = lastMove_;
    ResetTiling(orientation);
    ReplayMoves();
    return true;
}

void TPenroseTiling::ClearMoves(int16_t orientation) {
    lastMove_ = -1;
    redoLimit_ = -1;
    ResetTiling(orientation);
    // With no moves left, this call serves to clear the bars, which ResetTiling does not do.
    ReplayMoves();
}

// Expects a tiling just reset. The flag keeps AttachTile from recording the moves a second time;
// refused moves are passed over and stay in the list.
void TPenroseTiling::ReplayMoves() {
    for (auto& f : bars_)
        f.Clear();
    replaying_ = true;
    for (int16_t i = 0; i <= lastMove_; ++i) {
        replayMove_ = i;
        const TPenroseMove& m = moves_[static_cast<size_t>(i)];
        AttachTile(m.edge, m.side, m.kind, m.colour);
    }
    replaying_ = false;
    replayMove_ = -1;
}

bool TPenroseTiling::Undo() {
    if (!CanUndo()) return false;
    // Drops the last move, then further ones until an action end is reached. With flags 0, 1, 1, 0
    // and last move 3 it goes to 2, 1 and stops at 0. The dropped moves stay in the table and
    // redoLimit_ is unchanged, which leaves them for Redo.
    --lastMove_;
    while (lastMove_ > 0 && moves_[static_cast<size_t>(lastMove_)].endOfAction == 1)
        --lastMove_;
    ResetTiling(orientation_);
    ReplayMoves();
    return true;
}

bool TPenroseTiling::Redo() {
    if (!CanRedo()) return false;
    // Steps forward by a single move, while Undo steps back over a whole action.
    ++lastMove_;
    ResetTiling(orientation_);
    ReplayMoves();
    return true;
}

void TPenroseTiling::Rotate(int64_t degrees) {
    // The remainder keeps the sign of the sum.
    const int64_t o = (static_cast<int64_t>(orientation_) + degrees) % 360;
    // Positions are not turned in place but computed anew from the unit vectors. 350 + 20 gives
    // 10, and 0 - 30 stays -30, which sine and cosine take as well.
    ResetTiling(static_cast<int16_t>(o));
    ReplayMoves();
}

int16_t TPenroseTiling::TileAtPoint(TVec2 p) const {
    for (int16_t i = 0; i <= lastTile_; ++i) {
        const TPenroseTile& t = tiles_[static_cast<size_t>(i)];
        TVec2 q[4];
        Real x0 = FarAway, x1 = -FarAway, y0 = FarAway, y1 = -FarAway;
        for (int k = 0; k < 4; ++k) {
            q[k] = vertices_[static_cast<size_t>(t.v[k])];
            x0 = std::min(x0, q[k].x);
            x1 = std::max(x1, q[k].x);
            y0 = std::min(y0, q[k].y);
            y1 = std::max(y1, q[k].y);
        }
        constexpr Real slack = 1e-12L;
        // Cheap rejection by bounding box before the edge tests.
        if (p.x < x0 - slack || p.x > x1 + slack || p.y < y0 - slack || p.y > y1 + slack) continue;
        // Closed polygon: a point on an edge counts, so the lower index wins a shared edge.
        bool inside = false, onEdge = false;
        for (int k = 0; k < 4; ++k) {
            const TVec2 a = q[k], b = q[(k + 1) % 4];
            const TVec2 ab = b - a, ap = p - a;
            const Real cross = ab.x * ap.y - ab.y * ap.x;
            const Real len = std::sqrt(ab.x * ab.x + ab.y * ab.y);
            const Real dot = ab.x * ap.x + ab.y * ap.y;
            // The cross product divided by the length is the distance from the edge's line, and
            // the dot product places the point between the ends. Comparing with slack * len avoids
            // the division.
            if (std::fabs(cross) <= slack * len && dot >= -slack &&
                dot <= ab.x * ab.x + ab.y * ab.y + slack) {
                onEdge = true;
                break;
            }
            // Counts crossings of a ray to the right, which also works for the notch of a dart.
            // One strict comparison for both ends counts a corner at the ray's height
            // consistently, and it excludes horizontal edges, so ab.y is not zero in the division.
            if ((a.y > p.y) != (b.y > p.y)) {
                const Real xc = a.x + (p.y - a.y) * ab.x / ab.y;
                if (p.x < xc) inside = !inside;
            }
        }
        if (onEdge || inside) return i;
    }
    return -1;
}

bool TPenroseTiling::RecolourTile(int16_t tile, int16_t colour) {
    // The colour range is the one AttachTile accepts; a colour outside it, once written to the
    // move, would make the next replay refuse the tile.
    if (tile < 0 || tile > lastTile_ || colour < 0 || colour > MaxPaletteIndex) return false;
    TPenroseTile& t = tiles_[static_cast<size_t>(tile)];
    t.colour = colour;
    if (t.move >= 0 && t.move <= lastMove_) moves_[static_cast<size_t>(t.move)].colour = colour;
    return true;
}

} // namespace kv
