// Replay, undo, redo, rotation and recolouring: everything that rebuilds a tiling
// from its moves.

#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCounter.h"
#include "special/penrose/PenroseTiling.h"
#include "special/support/PenroseAudit.h"

namespace kv {
namespace {

// The deuce pattern's moves.
const TPenroseMove Deuce[] = {{0, 0, 1, 3, 0}, {0, 1, 0, 8, 0}, {1, 0, 0, 3, 0},
                              {2, 1, 1, 3, 0}, {9, 1, 0, 3, 0}, {10, 0, 0, 8, 0}};

TEST(PenroseHistory, ANewTilingHasOneEdgeAndNoClickableSide) {
    TPenroseTiling p(TPenroseKind::Kites);
    p.ResetTiling(30);
    EXPECT_EQ(p.LastVertex(), 1);
    EXPECT_EQ(p.LastEdge(), 0);
    EXPECT_EQ(p.LastTile(), -1);
    EXPECT_NEAR(static_cast<double>(p.Vertex(1).x), std::cos(30 * M_PI / 180), 1e-15);
    EXPECT_EQ(p.AttachAtEdge(0, 0), -1); // both sides free
    EXPECT_EQ(p.LastTile(), -1);
}

struct TBadMove {
    const char* what;
    TPenroseMove move;
};

class MalformedMoveTest : public testing::TestWithParam<TBadMove> {};

// A move from a file is not trusted: nothing is attached and nothing changes.
TEST_P(MalformedMoveTest, AttachesNothing) {
    TPenroseTiling p(TPenroseKind::Kites);
    ASSERT_TRUE(p.LoadMoves(18, Deuce, 6));
    const test::TPenroseState before = test::CaptureState(p);
    const TPenroseMove& m = GetParam().move;
    EXPECT_EQ(p.AttachTile(m.edge, m.side, m.kind, m.colour), -1);
    EXPECT_TRUE(test::CaptureState(p) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MalformedMoveTest,
    testing::Values(TBadMove{"edge_beyond", {200, 0, 0, 8, 0}}, TBadMove{"negative_edge", {-1, 0, 0, 8, 0}},
                    TBadMove{"side_two", {20, 2, 0, 8, 0}}, TBadMove{"side_minus", {20, -1, 0, 8, 0}},
                    TBadMove{"kind_two", {20, 0, 2, 8, 0}}, TBadMove{"colour_25", {20, 0, 0, 25, 0}},
                    TBadMove{"colour_minus", {20, 0, 0, -1, 0}}),
    [](const testing::TestParamInfo<TBadMove>& info) { return std::string(info.param.what); });

// A stored move on a taken side makes no tile but stays in the list; recolouring
// then goes to the move that made the tile, not to the move with the tile's index.
TEST(PenroseHistory, RecolouringFindsTheMoveThatMadeTheTile) {
    const TPenroseMove moves[] = {{0, 0, 1, 3, 0}, {0, 0, 0, 8, 0}, {0, 1, 0, 8, 0}, {1, 0, 0, 3, 0}};
    TPenroseTiling p(TPenroseKind::Kites);
    ASSERT_TRUE(p.LoadMoves(18, moves, 4));
    EXPECT_EQ(p.LastMove(), 3);
    ASSERT_EQ(p.LastTile(), 2);
    ASSERT_TRUE(p.RecolourTile(1, 14));
    EXPECT_EQ(p.Move(2).colour, 14);
    EXPECT_EQ(p.Move(1).colour, 8);
    p.ReplayMoves();
    EXPECT_EQ(p.Tile(1).colour, 14);
    EXPECT_EQ(p.Tile(2).colour, 3);
    EXPECT_FALSE(p.RecolourTile(3, 14));
    EXPECT_FALSE(p.RecolourTile(0, 25));
}

TEST(PenroseHistory, UndoRemovesAWholeForcedActionAndRedoBringsItBackMoveByMove) {
    TPenroseTiling p(TPenroseKind::Kites);
    const TPenroseMove first{0, 0, 0, 8, 0};
    ASSERT_TRUE(p.LoadMoves(0, &first, 1));
    const int16_t e = p.FindEdge(p.Tile(0).v[2], p.Tile(0).v[1], nullptr);
    ASSERT_EQ(p.AttachAtEdge(e, 0), 0);
    p.Rules().forced = true;
    int16_t e2 = p.FindEdge(p.Tile(1).v[2], p.Tile(1).v[1], nullptr);
    if (p.Edge(e2).side[0] >= 0 && p.Edge(e2).side[1] >= 0)
        e2 = p.FindEdge(p.Tile(1).v[2], p.Tile(1).v[3], nullptr);
    ASSERT_EQ(p.AttachAtEdge(e2, 0), 0);
    const int16_t moves = p.LastMove(), tiles = p.LastTile();
    ASSERT_GE(moves - 1, 3); // the click and its forced tiles
    EXPECT_EQ(p.Move(moves).endOfAction, 0);
    EXPECT_EQ(p.Move(moves - 1).endOfAction, 1);
    EXPECT_FALSE(p.CanRedo());

    ASSERT_TRUE(p.Undo());
    EXPECT_EQ(p.LastMove(), 1);
    EXPECT_EQ(p.LastTile(), 1);
    EXPECT_EQ(test::AuditPenrose(p), "");
    for (int16_t m = 2; m <= moves; ++m) {
        ASSERT_TRUE(p.CanRedo());
        ASSERT_TRUE(p.Redo());
        EXPECT_EQ(p.LastMove(), m);
    }
    EXPECT_FALSE(p.CanRedo());
    EXPECT_EQ(p.LastTile(), tiles);
    ASSERT_TRUE(p.Undo());
    ASSERT_TRUE(p.Undo());
    EXPECT_EQ(p.LastTile(), 0);
    EXPECT_FALSE(p.CanUndo()); // a single tile stays
    // A new action drops what redo could bring back.
    ASSERT_EQ(p.AttachAtEdge(e, 0), 0);
    EXPECT_FALSE(p.CanRedo());
}

TEST(PenroseHistory, RotationTurnsTheWholeTilingAboutVertexZero) {
    TPenroseTiling p(TPenroseKind::Kites);
    ASSERT_TRUE(p.LoadMoves(342, Deuce, 6));
    std::vector<TVec2> before(p.Vertices(), p.Vertices() + p.LastVertex() + 1);
    p.Rotate(50);
    EXPECT_EQ(p.Orientation(), 32);
    const Real a = 50 * DegToRad;
    for (int v = 0; v <= p.LastVertex(); ++v) {
        const TVec2 q = before[static_cast<size_t>(v)];
        EXPECT_NEAR(static_cast<double>(p.Vertex(v).x),
                    static_cast<double>(q.x * std::cos(a) - q.y * std::sin(a)), 1e-12);
        EXPECT_NEAR(static_cast<double>(p.Vertex(v).y),
                    static_cast<double>(q.x * std::sin(a) + q.y * std::cos(a)), 1e-12);
    }
    p.Rotate(310);
    EXPECT_EQ(p.Orientation(), 342);
    for (int v = 0; v <= p.LastVertex(); ++v) {
        EXPECT_NEAR(static_cast<double>(p.Vertex(v).x), static_cast<double>(before[static_cast<size_t>(v)].x),
                    1e-12);
        EXPECT_NEAR(static_cast<double>(p.Vertex(v).y), static_cast<double>(before[static_cast<size_t>(v)].y),
                    1e-12);
    }
    // The remainder keeps the sign of the sum.
    p.Rotate(-400);
    EXPECT_EQ(p.Orientation(), -58);
    EXPECT_EQ(p.LastTile(), 5);
}

TEST(PenroseHistory, LoadingRefusesCountsBeyondTheTable) {
    TPenroseTiling p(TPenroseKind::Rhombs);
    ASSERT_TRUE(p.LoadMoves(18, Deuce, 1));
    EXPECT_FALSE(p.LoadMoves(0, Deuce, 0));
    EXPECT_FALSE(p.LoadMoves(0, Deuce, MaxPenrosePoints + 1));
    EXPECT_EQ(p.LastTile(), 0);
    EXPECT_EQ(p.Orientation(), 18);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// Replay (undo, redo, rotation and loading rebuild through it) allocates nothing.
TEST(PenroseHistory, ReplayAllocatesNothing) {
    TPenroseTiling p(TPenroseKind::Kites);
    ASSERT_TRUE(p.LoadMoves(342, Deuce, 6));
    p.Rules().compatibility = true;
    // The counter sees this program's allocations.
    kvtest::StartCountingAllocations();
    delete new int(1);
    ASSERT_EQ(kvtest::StopCountingAllocations(), 1);
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 3; ++i) {
        p.ResetTiling(p.Orientation());
        p.ReplayMoves();
    }
    p.Rotate(36);
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_EQ(p.LastTile(), 5);
}

} // namespace
} // namespace kv
