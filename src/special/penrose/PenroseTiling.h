#pragma once
// A Penrose tiling (kites and darts, or rhombs) as a value: the vertex, edge, tile
// and move tables, the Ammann bars, and the operations that grow, replay, undo and
// redo it. No window here; the window binds its point table to Vertices().

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/Vec2.h"
#include "special/penrose/AmmannBars.h"
#include "special/penrose/PenroseLookup.h"
#include "special/penrose/PenroseRecords.h"

namespace kv {

// Corners closer than this (taxicab, in tile units) are one vertex. Fixed, so that
// merging (hence edge numbering and replay) does not depend on the zoom.
inline constexpr Real PenroseMergeTolerance = 2e-8L;

// What a new tile needs beyond its edge and side.
struct TPenroseRules {
    bool forced = false;       // add the tiles the vertex rules force
    bool compatibility = true; // refuse tiles whose Ammann bars break the gap rule
    int16_t kiteColour = 8;    // palette index of new kites / 72-degree rhombs
    int16_t dartColour = 7;    // palette index of new darts / 36-degree rhombs
};

class TPenroseTiling {
public:
    explicit TPenroseTiling(TPenroseKind kind, int capacity = MaxPenrosePoints);

    TPenroseKind Kind() const { return kind_; }
    int Capacity() const { return capacity_; }
    TPenroseRules& Rules() { return rules_; }
    const TPenroseRules& Rules() const { return rules_; }

    // Empties the tiling down to its first edge, vertex 0 -> vertex 1 = u0.
    void ResetTiling(int16_t orientation);
    int16_t Orientation() const { return orientation_; }
    TVec2 Unit(int k) const { return unit_[static_cast<std::size_t>(((k % 10) + 10) % 10)]; }

    // --- tables ---------------------------------------------------------------------
    const TVec2* Vertices() const { return vertices_.data(); }
    TVec2* MutableVertices() { return vertices_.data(); }
    int16_t LastVertex() const { return lastVertex_; }
    int16_t LastEdge() const { return lastEdge_; }
    int16_t LastTile() const { return lastTile_; }
    int16_t LastMove() const { return lastMove_; }
    int16_t RedoLimit() const { return redoLimit_; }
    const TVec2& Vertex(int i) const { return vertices_[static_cast<std::size_t>(i)]; }
    const TPenroseEdge& Edge(int i) const { return edges_[static_cast<std::size_t>(i)]; }
    const TPenroseTile& Tile(int i) const { return tiles_[static_cast<std::size_t>(i)]; }
    const TPenroseMove& Move(int i) const { return moves_[static_cast<std::size_t>(i)]; }
    const TAmmannFamily& Family(int f) const { return bars_[static_cast<std::size_t>(f)]; }
    int TileCount(int16_t kind) const;

    // --- look-ups -------------------------------------------------------------------
    int16_t FindVertex(TVec2 p) const;
    // The edge joining a and b; runsFromA tells whether it runs a -> b.
    int16_t FindEdge(int16_t a, int16_t b, bool* runsFromA) const;

    // --- growing ----------------------------------------------------------------------
    // 0 success, -1 the side is taken or the move is malformed (nothing changed),
    // 4 a table is full, 124 an edge of the new tile runs the other way, carries the
    // other arrow or already holds a tile on the new tile's side (nothing changed),
    // 145 the new tile would overlap a tile (nothing changed) or one of its bars
    // breaks the gap rule (the tile stays; a user action restores).
    int16_t AttachTile(int16_t edge, int16_t side, int16_t kind, int16_t colour);
    // The new tile in its slot colour, then the forcing rules when they are on.
    int16_t AttachKiteOrThick(int16_t edge, int16_t side);
    int16_t AttachDartOrThin(int16_t edge, int16_t side);

    // The first edge (index order) whose perpendicular foot from w lies strictly
    // inside it and within tolX, tolY of w in each axis; -1 for none.
    int16_t EdgeNear(TVec2 w, Real tolX, Real tolY) const;
    // One user action: a tile of the kind on the single free side of the edge, with
    // the forced tiles. A positive result is an error and leaves the tiling exactly
    // as before; -1 means the edge does not have exactly one free side.
    int16_t AttachAtEdge(int16_t edge, int16_t kind);

    // --- history ----------------------------------------------------------------------
    // Replaces the moves and rebuilds; false (nothing changed) for a count outside
    // 1..capacity. Every move keeps its end-of-action byte.
    bool LoadMoves(int16_t orientation, const TPenroseMove* moves, int count);
    // No moves at all: the first edge alone.
    void ClearMoves(int16_t orientation);
    void ReplayMoves();
    bool CanUndo() const { return lastTile_ >= 1 && lastMove_ >= 1; }
    bool Undo();
    bool CanRedo() const { return lastMove_ < redoLimit_; }
    bool Redo();
    void Rotate(int64_t degrees);

    // --- picking ----------------------------------------------------------------------
    // The lowest-index tile whose closed quadrilateral holds p; -1 for none.
    int16_t TileAtPoint(TVec2 p) const;
    // Gives the tile and the move that made it the colour; false for no such tile.
    bool RecolourTile(int16_t tile, int16_t colour);

private:
    struct TSnapshot {
        int16_t lastVertex, lastEdge, lastTile, lastMove;
        std::vector<TPenroseEdge> edges;
        std::vector<TAmmannFamily> bars;
    };
    struct TForceFrame {
        int16_t tile = -1, edge = -1; // the new tile and the edge it was attached on
        int16_t pc = 0;
        int16_t list[5] = {-1, -1, -1, -1, -1};
        int16_t count = 0, i = 0;
        int16_t e[4] = {-1, -1, -1, -1};
        int16_t a = -1, b = -1, s = -1, t = -1, u = -1, k = -1, d = -1, m = 1;
        int16_t lastEdge = -1;
    };
    struct TForceRequest {
        enum What { Attach, Done, Fail } what = Done;
        int16_t edge = -1, side = 0, kind = 0, code = 0;
    };

    int16_t AppendVertex(TVec2 p);
    void AppendEdge(int16_t a, int16_t b, int16_t tileSide, int16_t tile, int16_t direction, int16_t type);
    bool AddTileBars(int16_t tile);
    bool AddAmmannBar(int k, TVec2 q);
    void RebuildLookups();
    void AddToTileGrid(int16_t tile);
    // Whether a tile of the kind on these corners would overlap an existing tile.
    bool OverlapsTiles(const TVec2 corners[4], int16_t kind) const;
    void TakeSnapshot();
    void RestoreSnapshot();

    int16_t AttachOfKind(int16_t edge, int16_t side, int16_t kind);
    int16_t RunForcing(int16_t tile, int16_t edge);
    TForceRequest Resume(TForceFrame& f);
    TForceRequest AttachOn(TForceFrame& f, int16_t x, int16_t y, int16_t side, int16_t kind, bool directed);
    TForceRequest AttachOnEdge(TForceFrame& f, int16_t edge, int16_t side, int16_t kind);
    int16_t OtherTile(int16_t edge, int16_t tile) const;
    bool IsKind(int16_t tile, int16_t kind) const;
    void Collect(TForceFrame& f, int corner, int16_t vertex, int16_t kind, int most) const;

    TPenroseKind kind_;
    int capacity_;
    TPenroseRules rules_;
    int16_t orientation_ = 0;
    std::array<TVec2, 10> unit_{};
    std::vector<TVec2> vertices_;
    std::vector<TPenroseEdge> edges_;
    std::vector<TPenroseTile> tiles_;
    std::vector<TPenroseMove> moves_;
    int16_t lastVertex_ = -1, lastEdge_ = -1, lastTile_ = -1, lastMove_ = -1, redoLimit_ = -1;
    std::vector<TAmmannFamily> bars_;
    TVertexGrid grid_;
    TEdgeHash edgeHash_;
    TTileGrid tileGrid_;
    bool replaying_ = false;
    int16_t replayMove_ = -1;
    TSnapshot saved_;
    std::vector<TForceFrame> stack_;
    // Per tile, the overlap query that last looked at it.
    mutable std::vector<uint32_t> visited_;
    mutable uint32_t visitStamp_ = 0;
};

} // namespace kv
