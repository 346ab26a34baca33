/*
 * Checks a Penrose tiling from the outside by recomputing what its tables should hold and
 * comparing. The audits return an empty string when the tiling passes, otherwise a text describing
 * the first fault met, so a test can print the result directly. AuditPenrose covers indices,
 * shapes, edge records and overlaps; AuditVertexTypes and AuditAmmannGaps then test matching rules
 * that no single tile shows. AuditVertexTypes uses corner indices unchecked, so AuditPenrose
 * should pass first. The linear searches use plain scans of the tables, and CaptureState flattens
 * a tiling into bytes for exact comparison.
 */
#include "special/support/PenroseAudit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace kv::test {

namespace {

const double Phi = (1.0 + std::sqrt(5.0)) / 2.0;

struct TArrow {
    int from, to, side, type; // corner indices of the tile; side the tile lies on
};

// The arrows a tile's edges carry, by window kind and tile kind.
std::array<TArrow, 4> Arrows(TPenroseKind kind, int tileKind) {
    // Corners run counter-clockwise, so an arrow that follows the outline has the tile on its
    // left, side 0, and one that runs against it has the tile on side 1. In the first row {0, 1,
    // 0, 0} follows the outline from V0 to V1, while {2, 1, 1, 1} runs back from V2 to V1.
    if (kind == TPenroseKind::Kites)
        return tileKind == 0
                   ? std::array<TArrow, 4>{{{0, 1, 0, 0}, {2, 1, 1, 1}, {2, 3, 0, 1}, {0, 3, 1, 0}}}
                   : std::array<TArrow, 4>{{{0, 1, 0, 0}, {2, 1, 1, 0}, {2, 3, 0, 1}, {0, 3, 1, 1}}};
    return tileKind == 0 ? std::array<TArrow, 4>{{{0, 1, 0, 0}, {2, 1, 1, 1}, {2, 3, 0, 1}, {0, 3, 1, 0}}}
                         : std::array<TArrow, 4>{{{0, 1, 0, 0}, {1, 2, 0, 1}, {3, 2, 1, 1}, {0, 3, 1, 0}}};
}

// Side lengths V0V1, V1V2, V2V3, V3V0.
std::array<double, 4> Lengths(TPenroseKind kind, int tileKind) {
    if (kind == TPenroseKind::Rhombs) return {1, 1, 1, 1};
    // These agree with the arrow types of the Kites kind: type 0 edges have length 1 and type 1
    // edges have length Phi. Changing one table without the other makes sound tiles fail.
    return tileKind == 0 ? std::array<double, 4>{1, Phi, Phi, 1} : std::array<double, 4>{1, 1, Phi, Phi};
}

struct P {
    double x, y;
};
P At(const TPenroseTiling& p, int v) {
    return {static_cast<double>(p.Vertex(v).x), static_cast<double>(p.Vertex(v).y)};
}
// Positive when b lies to the left of the line from o to a, negative to the right, zero on it.
double Cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

using Tri = std::array<P, 3>;

// Two triangles overlap in their interiors unless an edge direction separates them.
bool Overlap(const Tri& a, const Tri& b) {
    for (const Tri* t : {&a, &b})
        for (int k = 0; k < 3; ++k) {
            const P e1 = (*t)[k], e2 = (*t)[(k + 1) % 3];
            // The normal is not scaled to unit length, so the tolerance below is in units of
            // distance times edge length.
            const double nx = -(e2.y - e1.y), ny = e2.x - e1.x;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (const P& q : a) {
                amin = std::min(amin, nx * q.x + ny * q.y);
                amax = std::max(amax, nx * q.x + ny * q.y);
            }
            for (const P& q : b) {
                bmin = std::min(bmin, nx * q.x + ny * q.y);
                bmax = std::max(bmax, nx * q.x + ny * q.y);
            }
            // Triangles that merely touch along an edge or at a corner count as separate; the 1e-9
            // absorbs rounding where neighbouring tiles share an edge.
            if (amax <= bmin + 1e-9 || bmax <= amin + 1e-9) return false;
        }
    return true;
}

// The two triangles of a tile: kites split on their axis V0V2, darts on V1V3.
std::array<Tri, 2> Triangles(const TPenroseTiling& p, int t) {
    const TPenroseTile& x = p.Tile(t);
    P q[4];
    for (int k = 0; k < 4; ++k)
        q[k] = At(p, x.v[k]);
    // A dart is reflex at V1, so a cut along V0V2 would run outside it. The cut through V1 and V3
    // gives two proper triangles.
    if (p.Kind() == TPenroseKind::Kites && x.kind == 1) return {Tri{q[1], q[2], q[3]}, Tri{q[3], q[0], q[1]}};
    return {Tri{q[0], q[1], q[2]}, Tri{q[2], q[3], q[0]}};
}

} // namespace

// Returns the lowest index within the merge tolerance, in taxicab distance, or -1 if no vertex is
// that close.
int16_t LinearFindVertex(const TPenroseTiling& p, TVec2 q) {
    for (int16_t v = 0; v <= p.LastVertex(); ++v)
        if (Vec2TaxicabDistance(&p.Vertex(v), &q) < PenroseMergeTolerance) return v;
    return -1;
}

// Matches the edge in either direction and returns -1 if there is none. runsFromA may be null, and
// it is written only on a match, so callers should check the index before using it.
int16_t LinearFindEdge(const TPenroseTiling& p, int16_t a, int16_t b, bool* runsFromA) {
    for (int16_t e = 0; e <= p.LastEdge(); ++e) {
        const TPenroseEdge& x = p.Edge(e);
        if ((x.first == a && x.second == b) || (x.first == b && x.second == a)) {
            if (runsFromA) *runsFromA = x.first == a;
            return e;
        }
    }
    return -1;
}

// Works in three passes: the tiles state which tile belongs on each edge side, the edge table is
// compared with that, and finally the tiles are tested for overlap. Each pass relies on the
// earlier ones, so the first fault ends the audit.
std::string AuditPenrose(const TPenroseTiling& p) {
    std::ostringstream out;
    // (edge, side) -> tile, as the tiles say it must be
    std::map<std::pair<int, int>, int> expected;
    for (int t = 0; t <= p.LastTile(); ++t) {
        const TPenroseTile& x = p.Tile(t);
        // This must come before the corners are read, because the indices are used to fetch
        // vertices.
        for (int k = 0; k < 4; ++k)
            if (x.v[k] < 0 || x.v[k] > p.LastVertex()) {
                out << "tile " << t << " has a bad vertex";
                return out.str();
            }
        P q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = At(p, x.v[k]);
        // Twice the signed area by the shoelace sum: a unit square gives 2 counter-clockwise and
        // -2 clockwise. The side numbers in the arrow tables hold only for the counter-clockwise
        // order.
        double area = 0;
        for (int k = 0; k < 4; ++k)
            area += q[k].x * q[(k + 1) % 4].y - q[(k + 1) % 4].x * q[k].y;
        if (area <= 0) {
            out << "tile " << t << " is not counter-clockwise";
            return out.str();
        }
        const auto len = Lengths(p.Kind(), x.kind);
        for (int k = 0; k < 4; ++k) {
            const double l = std::hypot(q[(k + 1) % 4].x - q[k].x, q[(k + 1) % 4].y - q[k].y);
            if (std::fabs(l - len[static_cast<size_t>(k)]) > 1e-9) {
                out << "tile " << t << " side " << k << " has length " << l;
                return out.str();
            }
        }
        for (const TArrow& a : Arrows(p.Kind(), x.kind)) {
            bool fromFirst = false;
            const int e = LinearFindEdge(p, x.v[a.from], x.v[a.to], &fromFirst);
            if (e < 0) {
                out << "tile " << t << " misses its edge " << a.from << a.to;
                return out.str();
            }
            // The stored direction counts, not just the pair of ends: the edge's first vertex must
            // be the tail of the arrow. Two neighbours that want opposite arrows on a common edge
            // therefore cannot both pass.
            if (!fromFirst || p.Edge(e).type != a.type) {
                out << "tile " << t << " disagrees with the arrow of edge " << e;
                return out.str();
            }
            // emplace leaves an existing entry alone, so on failure the map still names the
            // earlier tile for the message.
            if (!expected.emplace(std::make_pair(e, a.side), t).second) {
                out << "tiles " << expected[{e, a.side}] << " and " << t << " share side " << a.side
                    << " of edge " << e;
                return out.str();
            }
        }
    }
    std::set<std::pair<int, int>> pairs;
    for (int e = 0; e <= p.LastEdge(); ++e) {
        const TPenroseEdge& x = p.Edge(e);
        // The ends are put in ascending order so that an edge 3-7 and an edge 7-3 count as the
        // same one.
        if (!pairs.emplace(std::min(x.first, x.second), std::max(x.first, x.second)).second) {
            out << "edge " << e << " doubles another";
            return out.str();
        }
        for (int s = 0; s < 2; ++s) {
            auto it = expected.find({e, s});
            // A side claimed by no tile must hold -1, which also catches an edge that still refers
            // to a tile that is not there.
            const int want = it == expected.end() ? -1 : it->second;
            if (x.side[s] != want) {
                out << "edge " << e << " side " << s << " holds " << x.side[s] << " but tile " << want
                    << " lies there";
                return out.str();
            }
            if (want >= 0) {
                // the tile's centre is on that side
                const TPenroseTile& t = p.Tile(want);
                // The mean of the corners lies inside a dart too, though narrowly: with the tip at
                // 0 and the notch at 1 on its axis, the mean falls at about 0.905.
                P c{0, 0};
                for (int k = 0; k < 4; ++k) {
                    c.x += At(p, t.v[k]).x / 4;
                    c.y += At(p, t.v[k]).y / 4;
                }
                const double cr = Cross(At(p, x.first), At(p, x.second), c);
                if ((s == 0) != (cr > 0)) {
                    out << "tile " << want << " is not on side " << s << " of edge " << e;
                    return out.str();
                }
            }
        }
    }
    // Overlaps, through a coarse grid of the triangles' boxes.
    std::vector<Tri> tris;
    for (int t = 0; t <= p.LastTile(); ++t)
        for (const Tri& tr : Triangles(p, t))
            tris.push_back(tr);
    std::map<std::pair<int, int>, std::vector<int>> cells;
    for (int i = 0; i < static_cast<int>(tris.size()); ++i) {
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const P& q : tris[static_cast<size_t>(i)]) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        // Cells are 2 units wide, and a triangle enters each cell its box touches, so two
        // overlapping triangles share at least one. floor matters left of zero: a box from -1 to 1
        // covers cells -1 and 0, whereas truncation would give only 0.
        for (int cx = static_cast<int>(std::floor(x0 / 2)); cx <= static_cast<int>(std::floor(x1 / 2)); ++cx)
            for (int cy = static_cast<int>(std::floor(y0 / 2)); cy <= static_cast<int>(std::floor(y1 / 2));
                 ++cy)
                cells[{cx, cy}].push_back(i);
    }
    // Triangles were stored two per tile, so index / 2 is the tile, and the halves of one tile are
    // not compared. A pair sharing several cells is simply tested again.
    for (const auto& [cell, list] : cells)
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (list[i] / 2 != list[j] / 2 &&
                    Overlap(tris[static_cast<size_t>(list[i])], tris[static_cast<size_t>(list[j])])) {
                    out << "tiles " << list[i] / 2 << " and " << list[j] / 2 << " overlap";
                    return out.str();
                }
    return {};
}

namespace {

// Corner codes: kites and darts by role, rhombs by angle in units of 36 degrees.
enum Corner { KiteTail, KiteSide, KiteApex, DartSide, DartNotch, DartTip };

int CornerCode(const TPenroseTiling& p, int tileKind, int corner) {
    if (p.Kind() == TPenroseKind::Rhombs) return 0; // by angle, below
    if (tileKind == 0) return corner == 0 ? KiteTail : corner == 2 ? KiteApex : KiteSide;
    return corner == 1 ? DartNotch : corner == 3 ? DartTip : DartSide;
}

} // namespace

// A vertex is interior when it has at least one edge and each of its edges has a tile on both
// sides. Vertices without edges are not counted.
int InteriorVertexCount(const TPenroseTiling& p) {
    std::vector<int> edges(static_cast<size_t>(p.LastVertex() + 1)), full(edges.size());
    for (int e = 0; e <= p.LastEdge(); ++e)
        for (int v : {p.Edge(e).first, p.Edge(e).second}) {
            edges[static_cast<size_t>(v)]++;
            full[static_cast<size_t>(v)] += p.Edge(e).side[0] >= 0 && p.Edge(e).side[1] >= 0;
        }
    int n = 0;
    for (size_t v = 0; v < edges.size(); ++v)
        n += edges[v] > 0 && edges[v] == full[v];
    return n;
}

std::string AuditVertexTypes(const TPenroseTiling& p) {
    std::vector<int> edges(static_cast<size_t>(p.LastVertex() + 1)), full(edges.size());
    for (int e = 0; e <= p.LastEdge(); ++e)
        for (int v : {p.Edge(e).first, p.Edge(e).second}) {
            edges[static_cast<size_t>(v)]++;
            full[static_cast<size_t>(v)] += p.Edge(e).side[0] >= 0 && p.Edge(e).side[1] >= 0;
        }
    std::vector<std::vector<int>> corners(edges.size());
    std::vector<double> sums(edges.size(), 0.0);
    for (int t = 0; t <= p.LastTile(); ++t) {
        const TPenroseTile& x = p.Tile(t);
        for (int k = 0; k < 4; ++k) {
            const P a = At(p, x.v[(k + 3) % 4]), o = At(p, x.v[k]), b = At(p, x.v[(k + 1) % 4]);
            // interior angle of a counter-clockwise polygon: from o->b round to o->a
            double ang = std::atan2(Cross(o, b, a), (b.x - o.x) * (a.x - o.x) + (b.y - o.y) * (a.y - o.y));
            // atan2 gives at most half a turn, so reflex corners come out negative: a dart's notch
            // arrives as -144 degrees and becomes 216.
            if (ang < 0) ang += 2 * M_PI;
            const double deg = ang * 180 / M_PI;
            sums[static_cast<size_t>(x.v[k])] += deg;
            // Rhomb angles are multiples of 36 degrees, so 72 becomes 2 and 144 becomes 4; each
            // rhomb row below adds up to 10, a full turn.
            const int code = p.Kind() == TPenroseKind::Rhombs ? static_cast<int>(std::lround(deg / 36))
                                                              : CornerCode(p, x.kind, k);
            corners[static_cast<size_t>(x.v[k])].push_back(code);
        }
    }
    std::set<std::vector<int>> allowed;
    if (p.Kind() == TPenroseKind::Kites) {
        allowed = {
            {KiteApex, KiteApex, KiteApex, KiteApex, KiteApex}, // sun
            {DartTip, DartTip, DartTip, DartTip, DartTip},      // star
            {KiteSide, KiteSide, DartNotch},                    // ace
            {KiteTail, KiteTail, DartSide, DartSide},           // deuce
            {KiteTail, KiteApex, KiteApex, DartSide, DartSide}, // jack
            {KiteSide, KiteSide, KiteSide, KiteSide, DartTip},  // queen
            {KiteSide, KiteSide, DartTip, DartTip, DartTip},    // king
        };
    } else {
        // From tools/rhomb_vertex_types.py (the two five-star vertices share a row).
        allowed = {{1, 1, 1, 1, 2, 2, 2}, {1, 1, 2, 2, 2, 2}, {1, 1, 2, 3, 3}, {2, 2, 2, 2, 2},
                   {2, 2, 2, 4},          {2, 4, 4},          {3, 3, 4}};
    }
    for (size_t v = 0; v < edges.size(); ++v) {
        if (edges[v] == 0 || edges[v] != full[v]) continue;
        std::ostringstream out;
        // Closed edges alone do not prove a single turn: tiles winding twice round the vertex
        // would sum to 720.
        if (std::fabs(sums[v] - 360) > 1e-6) {
            out << "interior vertex " << v << " sums to " << sums[v];
            return out.str();
        }
        std::vector<int> c = corners[v];
        // The rows above are written in ascending code order, so the corners must be sorted to
        // match. Reordering the Corner enum means reordering the kite and dart rows.
        std::sort(c.begin(), c.end());
        if (!allowed.count(c)) {
            out << "interior vertex " << v << " is of no admissible type:";
            for (int k : c)
                out << ' ' << k;
            return out.str();
        }
    }
    return {};
}

std::string AuditAmmannGaps(const TPenroseTiling& p) {
    // The short gap is about 1.809 and the long one about 2.927, in the ratio Phi. Positions must
    // ascend, since a negative gap matches neither; a family with fewer than two bars passes.
    const double s = (5 + std::sqrt(5.0)) / 4, l = (5 + 3 * std::sqrt(5.0)) / 4;
    for (int f = 0; f < 5; ++f) {
        const auto& x = p.Family(f).Positions();
        bool prevShort = false;
        for (size_t i = 1; i < x.size(); ++i) {
            const double g = static_cast<double>(x[i] - x[i - 1]);
            const bool isShort = std::fabs(g - s) < 1e-6, isLong = std::fabs(g - l) < 1e-6;
            std::ostringstream out;
            if (!isShort && !isLong) {
                out << "family " << f << " has a gap of " << g;
                return out.str();
            }
            if (isShort && prevShort) {
                out << "family " << f << " has two short gaps in a row at " << i;
                return out.str();
            }
            prevShort = isShort;
        }
    }
    return {};
}

} // namespace kv::test

namespace kv::test {

// Holds the last indices, the last move, the edge records and the bar positions. Vertex
// coordinates are not included.
TPenroseState CaptureState(const TPenroseTiling& p) {
    TPenroseState s{p.LastVertex(), p.LastEdge(), p.LastTile(), p.LastMove(), {}, {}};
    for (int e = 0; e <= p.LastEdge(); ++e) {
        const TPenroseEdge& x = p.Edge(e);
        for (int16_t v : {x.first, x.second, x.side[0], x.side[1], x.direction, x.type}) {
            // Low byte first, whatever the machine's own order; an empty side, -1, becomes FF FF.
            s.edges.push_back(static_cast<unsigned char>(v & 0xFF));
            s.edges.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        }
    }
    for (int f = 0; f < 5; ++f)
        for (Real r : p.Family(f).Positions()) {
            const auto* b = reinterpret_cast<const unsigned char*>(&r);
            // The padding after these ten bytes has no defined content, and copying it could make
            // equal positions compare as different.
            s.bars[f].insert(s.bars[f].end(), b, b + 10); // the value bytes of the 80-bit real
        }
    return s;
}

} // namespace kv::test
