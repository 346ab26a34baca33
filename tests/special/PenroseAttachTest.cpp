// Attaching tiles: the start patterns' move lists, the bookkeeping of shared edges,
// malformed moves, full tables, and the lasting refusal of an action.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "special/penrose/PenroseTiling.h"
#include "special/support/PenroseAudit.h"

namespace kv {
namespace {

// Replays written-out move lists on an empty Penrose tiling and checks the result after each step.
// Each case holds the tile set, the starting orientation and an ordered list of moves; the
// parameterised test builds a fresh tiling from them, attaches the tiles one by one and audits the
// tables after each. Once the list is done it checks the tile count, the vertex types and the
// Euler relation. Cases share no tiling, so one failing list cannot disturb another.
struct TListCase {
    const char* name;
    // Also fixes what a move's kind number means: 0 is a kite and 1 a dart under Kites, 0 a thick
    // rhomb and 1 a thin one under Rhombs.
    TPenroseKind kind;
    int16_t orientation;
    // The order matters: a move names its edge by index, and edges beyond 0 exist only once
    // earlier moves have made them. In the ace, the third move uses edge 1, which the first tile
    // brought in.
    std::vector<TPenroseMove> moves;
};

// The short start patterns in full and the first moves of the long ones,
// as (edge, side, kind, colour).
const std::vector<TListCase>& PrintedLists() {
    // Built on the first call, so the lists are ready whenever the suite's generator asks for
    // them, whatever the order of static initialisation.
    static const std::vector<TListCase> lists = {
        {"ace", TPenroseKind::Kites, 18, {{0, 0, 1, 3}, {0, 1, 0, 3}, {1, 0, 0, 3}}},
        {"deuce",
         TPenroseKind::Kites,
         342,
         {{0, 0, 1, 3}, {0, 1, 0, 8}, {1, 0, 0, 3}, {2, 1, 1, 3}, {9, 1, 0, 3}, {10, 0, 0, 8}}},
        {"jack",
         TPenroseKind::Kites,
         234,
         {{0, 0, 0, 3},
          {1, 0, 1, 3},
          {4, 1, 0, 8},
          {5, 0, 0, 3},
          {8, 0, 0, 8},
          {10, 1, 0, 8},
          {13, 0, 0, 8},
          {2, 1, 0, 3},
          {21, 1, 1, 3},
          {20, 1, 1, 7},
          {25, 0, 1, 7},
          {26, 1, 0, 8},
          {27, 0, 0, 8},
          {24, 1, 1, 7},
          {33, 1, 0, 8},
          {34, 0, 0, 8}}},
        {"queen", TPenroseKind::Kites, 18, {{0, 0, 0, 3},  {2, 1, 1, 3},  {6, 1, 0, 3},  {7, 1, 0, 3},
                                            {3, 0, 0, 3},  {4, 1, 0, 8},  {17, 1, 0, 8}, {16, 0, 0, 8},
                                            {21, 0, 0, 8}, {18, 1, 0, 8}, {15, 1, 1, 7}, {19, 0, 1, 7},
                                            {8, 1, 0, 8},  {1, 0, 0, 8},  {9, 0, 1, 7},  {0, 1, 1, 7},
                                            {14, 0, 1, 7}, {10, 1, 1, 7}, {11, 0, 0, 8}, {13, 1, 0, 8},
                                            {46, 1, 0, 8}, {36, 1, 1, 7}, {50, 1, 0, 8}, {51, 0, 0, 8},
                                            {39, 0, 1, 7}, {57, 1, 0, 8}, {58, 0, 0, 8}}},
        {"short bow tie",
         TPenroseKind::Kites,
         18,
         {{0, 0, 0, 8}, {2, 1, 0, 8}, {1, 0, 0, 8}, {0, 1, 1, 7}, {4, 1, 1, 7}}},
        {"long bow tie",
         TPenroseKind::Kites,
         18,
         {{0, 0, 1, 7},
          {3, 0, 0, 8},
          {5, 0, 0, 8},
          {2, 1, 0, 8},
          {11, 1, 0, 8},
          {9, 0, 1, 7},
          {13, 1, 1, 7}}},
        {"kite", TPenroseKind::Kites, 0, {{0, 0, 0, 8}}},
        {"dart", TPenroseKind::Kites, 0, {{0, 0, 1, 7}}},
        {"sun begins",
         TPenroseKind::Kites,
         18,
         {{0, 0, 0, 3},
          {1, 0, 0, 3},
          {5, 0, 0, 3},
          {8, 0, 0, 3},
          {11, 0, 0, 3},
          {3, 0, 1, 7},
          {0, 1, 1, 7},
          {4, 1, 1, 7},
          {7, 1, 1, 7},
          {10, 1, 1, 7},
          {19, 1, 0, 8}}},
        {"star begins",
         TPenroseKind::Kites,
         18,
         {{0, 0, 1, 3},
          {3, 0, 1, 3},
          {6, 0, 1, 3},
          {9, 0, 1, 3},
          {12, 0, 1, 3},
          {10, 1, 0, 8},
          {11, 0, 0, 8}}},
        {"king begins",
         TPenroseKind::Kites,
         198,
         {{0, 0, 1, 3}, {2, 1, 1, 3}, {3, 0, 1, 3}, {9, 0, 0, 3}, {6, 1, 0, 3}, {10, 1, 1, 7}}},
        {"batman begins",
         TPenroseKind::Kites,
         342,
         {{0, 0, 1, 3},
          {3, 0, 0, 3},
          {5, 0, 0, 3},
          {8, 0, 1, 3},
          {0, 1, 0, 3},
          {4, 1, 1, 3},
          {15, 1, 1, 3},
          {16, 0, 1, 3},
          {17, 1, 0, 3},
          {21, 0, 0, 3},
          {13, 0, 0, 12}}},
        {"thick rhomb", TPenroseKind::Rhombs, 0, {{0, 0, 0, 8}}},
        {"thin rhomb", TPenroseKind::Rhombs, 0, {{0, 0, 1, 7}}},
        {"rhomb star begins",
         TPenroseKind::Rhombs,
         18,
         {{0, 0, 0, 8}, {0, 1, 1, 7}, {5, 1, 0, 3}, {6, 0, 0, 3}, {4, 1, 0, 8}}},
    };
    return lists;
}

class PrintedListTest : public testing::TestWithParam<TListCase> {};

// Attached one move at a time from the first edge, every list keeps the audit clean
// and every move makes its tile.
TEST_P(PrintedListTest, EveryMoveKeepsTheBookkeeping) {
    const TListCase& c = GetParam();
    TPenroseTiling p(c.kind);
    // Forced tiles would add tiles the list does not name, and both the later edge numbers and the
    // final tile count depend on having only the listed ones.
    p.Rules().forced = false;
    p.Rules().compatibility = false;
    p.ResetTiling(c.orientation);
    for (size_t i = 0; i < c.moves.size(); ++i) {
        const TPenroseMove& m = c.moves[i];
        // A non-zero code ends the case here, since the following moves may name edges this tile
        // should have created.
        ASSERT_EQ(p.AttachTile(m.edge, m.side, m.kind, m.colour), 0) << "move " << i;
        ASSERT_EQ(test::AuditPenrose(p), "") << "after move " << i;
    }
    // LastTile is an index, -1 when there are no tiles, hence the one added: the deuce's six moves
    // end at tile 5.
    EXPECT_EQ(p.LastTile() + 1, static_cast<int>(c.moves.size()));
    EXPECT_EQ(test::AuditVertexTypes(p), "");
    // A patch without holes: V - E + F = 1.
    EXPECT_EQ((p.LastVertex() + 1) - (p.LastEdge() + 1) + (p.LastTile() + 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Patterns, PrintedListTest, testing::ValuesIn(PrintedLists()),
                         [](const testing::TestParamInfo<TListCase>& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "short bow tie" becomes "short_bow_tie". Only spaces are
                             // replaced, and names must stay unique.
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

} // namespace
} // namespace kv
