// The "Biblioteca": every start pattern loads with its counts per kind and colour,
// keeps every rule of the tilings, and puts its colour-3 tiles around one vertex in
// the configuration the pattern is named after. The move lists come from
// tools/penrose_patterns.py; the counts here are the patterns' own description.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "special/PenrWin.h"
#include "special/penrose/PenrosePatterns.h"
#include "special/support/PenroseAudit.h"
#include "special/support/PenroseTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kv::test::TPenroseTestWin;

namespace {

// Tiles per (kind, colour).
using TCounts = std::map<std::pair<int, int>, int>;

struct TPatternCase {
    TPenroseKind window;
    int number;
    TCounts counts;
    // The corners of the colour-3 tiles at their common vertex, as "k<corner>" or
    // "d<corner>", sorted; empty for none to check.
    std::multiset<std::string> vertex;
};

std::string Name(const TPatternCase& c) {
    return std::string(c.window == TPenroseKind::Kites ? "Kites" : "Rhombs") + std::to_string(c.number);
}

const TPatternCase Cases[] = {
    {TPenroseKind::Kites, 0, {{{0, 3}, 5}, {{0, 8}, 55}, {{1, 7}, 40}}, {"k2", "k2", "k2", "k2", "k2"}},
    {TPenroseKind::Kites, 1, {{{1, 3}, 5}, {{0, 8}, 90}, {{1, 7}, 60}}, {"d3", "d3", "d3", "d3", "d3"}},
    {TPenroseKind::Kites, 2, {{{0, 3}, 2}, {{1, 3}, 1}}, {"k1|3", "k1|3", "d1"}},
    {TPenroseKind::Kites, 3, {{{0, 3}, 2}, {{1, 3}, 2}, {{0, 8}, 2}}, {"d0|2", "d0|2", "k0", "k0"}},
    {TPenroseKind::Kites,
     4,
     {{{0, 3}, 3}, {{1, 3}, 2}, {{0, 8}, 8}, {{1, 7}, 3}},
     {"k2", "k2", "d0|2", "d0|2", "k0"}},
    {TPenroseKind::Kites,
     5,
     {{{0, 3}, 4}, {{1, 3}, 1}, {{0, 8}, 14}, {{1, 7}, 8}},
     {"k1|3", "k1|3", "k1|3", "k1|3", "d3"}},
    {TPenroseKind::Kites,
     6,
     {{{0, 3}, 2}, {{1, 3}, 3}, {{0, 8}, 62}, {{1, 7}, 35}},
     {"d3", "d3", "d3", "k1|3", "k1|3"}},
    {TPenroseKind::Kites, 7, {{{0, 8}, 3}, {{1, 7}, 2}}, {}},
    {TPenroseKind::Kites, 8, {{{0, 8}, 4}, {{1, 7}, 3}}, {}},
    {TPenroseKind::Kites,
     9,
     {{{0, 3}, 5},
      {{1, 3}, 5},
      {{0, 12}, 20},
      {{1, 12}, 10},
      {{0, 8}, 110},
      {{1, 7}, 60},
      {{0, 20}, 70},
      {{1, 20}, 50}},
     {}},
    {TPenroseKind::Kites, 10, {{{0, 8}, 1}}, {}},
    {TPenroseKind::Kites, 11, {{{1, 7}, 1}}, {}},
    {TPenroseKind::Rhombs, 1, {{{0, 3}, 5}, {{0, 8}, 95}, {{1, 7}, 70}}, {"k0", "k0", "k0", "k0", "k0"}},
    {TPenroseKind::Rhombs, 10, {{{0, 8}, 1}}, {}},
    {TPenroseKind::Rhombs, 11, {{{1, 7}, 1}}, {}},
};

// The corners of the colour-3 tiles at the vertex they all share.
std::multiset<std::string> CentralCorners(const TPenroseTiling& t) {
    std::vector<int> tiles;
    for (int i = 0; i <= t.LastTile(); ++i)
        if (t.Tile(i).colour == 3) tiles.push_back(i);
    std::multiset<std::string> corners;
    if (tiles.empty()) return corners;
    for (int c = 0; c < 4; ++c) {
        const int16_t v = t.Tile(tiles[0]).v[c];
        bool shared = true;
        for (int i : tiles) {
            const auto& x = t.Tile(i).v;
            shared = shared && (x[0] == v || x[1] == v || x[2] == v || x[3] == v);
        }
        if (!shared) continue;
        for (int i : tiles) {
            const TPenroseTile& x = t.Tile(i);
            for (int k = 0; k < 4; ++k) {
                if (x.v[k] != v) continue;
                // Side corners of one tile are alike: V1 and V3 of a kite, V0 and V2 of a dart.
                std::string name = x.kind == 0 ? "k" : "d";
                if (x.kind == 0 && (k == 1 || k == 3))
                    name += "1|3";
                else if (x.kind == 1 && (k == 0 || k == 2))
                    name += "0|2";
                else
                    name += std::to_string(k);
                corners.insert(name);
            }
        }
        return corners;
    }
    return corners;
}

class PenrosePatterns : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(PenrosePatterns, LoadsWithItsCountsAndKeepsEveryRule) {
    const TPatternCase& c = GetParam();
    TPenroseTiling t(c.window);
    ASSERT_TRUE(LoadPenrosePattern(t, c.number));
    const TPenrosePattern p = PenrosePattern(c.window, c.number);
    // Every move makes its tile.
    EXPECT_EQ(t.LastMove() + 1, static_cast<int>(p.moves.size()));
    EXPECT_EQ(t.LastTile(), t.LastMove());
    TCounts counts;
    for (int i = 0; i <= t.LastTile(); ++i)
        ++counts[{t.Tile(i).kind, t.Tile(i).colour}];
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(test::AuditPenrose(t), "");
    EXPECT_EQ(test::AuditVertexTypes(t), "");
    EXPECT_EQ(test::AuditAmmannGaps(t), "");
    if (!c.vertex.empty()) {
        EXPECT_EQ(CentralCorners(t), c.vertex);
    }
    // Each move is its own action: undo steps back one at a time, down to one tile.
    for (int m = t.LastMove(); m >= 1; --m) {
        ASSERT_TRUE(t.CanUndo());
        ASSERT_TRUE(t.Undo());
        ASSERT_EQ(t.LastMove(), m - 1);
    }
    EXPECT_FALSE(t.CanUndo());
    EXPECT_EQ(t.LastTile(), 0);
}

INSTANTIATE_TEST_SUITE_P(Library, PenrosePatterns, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TPatternCase>& info) { return Name(info.param); });

TEST(PenrosePatterns, OnlyTheWindowsOwnPatternsExist) {
    TPenroseTiling t(TPenroseKind::Rhombs);
    for (int n : {-1, 0, 2, 5, 9, 12}) {
        EXPECT_TRUE(PenrosePattern(TPenroseKind::Rhombs, n).moves.empty()) << n;
        EXPECT_FALSE(LoadPenrosePattern(t, n)) << n;
    }
    EXPECT_TRUE(PenrosePattern(TPenroseKind::Kites, 12).moves.empty());
}

// Through the menu: the sun's data box, the star's 170 rhombs, the save question.
TEST(PenroseLibraryCommands, SunThenDataReportsItsCounts) {
    TPenroseTestWin f(TPenroseKind::Kites);
    kvtest::Script().Clear();
    f.w.Command(CmPenrosePatternFirstId);
    EXPECT_FALSE(f.w.IsModified());
    EXPECT_EQ(f.w.DataText(),
              "pipas: 60\r\nflechas: 40\r\n\r\nladrilhos: 100\r\narestas: 215\r\nvértices: 116");
    for (int v = 0; v <= f.w.Tiling().LastVertex(); ++v)
        EXPECT_TRUE(f.w.IsInView(f.w.Tiling().Vertex(v)));
    f.w.CmUndo();
    EXPECT_EQ(f.w.Tiling().LastTile(), 98);
    EXPECT_TRUE(f.w.IsModified());
    // A modified tiling asks first; cancelling keeps it.
    kvtest::Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    f.w.Command(CmPenrosePatternFirstId + 9);
    EXPECT_EQ(f.w.Tiling().LastTile(), 98);
    kvtest::Script().Clear();

    TPenroseTestWin r(TPenroseKind::Rhombs);
    r.w.Command(CmPenrosePatternFirstId + 1);
    EXPECT_EQ(r.w.Tiling().LastTile() + 1, 170);
    EXPECT_NE(r.w.DataText().find("ladrilhos: 170\r\n"), std::string::npos);
    kvtest::Script().Clear();
}

} // namespace

namespace {

// A click whose forced tiles number ten or more is undone whole; redo brings its
// moves back one per command; with one tile undo is greyed.
TEST(PenroseLibraryCommands, UndoTakesBackAWholeForcedClickAndRedoOneMoveAtATime) {
    TPenroseTestWin f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(10));
    EXPECT_FALSE(f.w.QueryCommand(CmUndoId).Enabled());
    ASSERT_TRUE(f.w.LoadPattern(4));
    f.w.CmForcedTiles();
    TPenroseTiling& t = f.w.Tiling();
    const int16_t before = t.LastMove();
    // The first free edge and kind, in index order, whose click forces ten tiles or more.
    bool found = false;
    for (int16_t e = 0; e <= t.LastEdge() && !found; ++e) {
        for (int16_t kind = 0; kind < 2 && !found; ++kind) {
            if ((t.Edge(e).side[0] < 0) == (t.Edge(e).side[1] < 0)) continue;
            if (t.AttachAtEdge(e, kind) != 0) continue;
            if (t.LastMove() - before >= 11) {
                found = true;
            } else {
                ASSERT_TRUE(t.Undo());
                ASSERT_EQ(t.LastMove(), before);
            }
        }
    }
    ASSERT_TRUE(found);
    const int16_t after = t.LastMove();
    const test::TPenroseState whole = test::CaptureState(t);
    EXPECT_TRUE(f.w.QueryCommand(CmUndoId).Enabled());
    f.w.Command(CmUndoId);
    EXPECT_EQ(t.LastMove(), before);
    for (int16_t m = static_cast<int16_t>(before + 1); m <= after; ++m) {
        ASSERT_TRUE(f.w.QueryCommand(CmRedoId).Enabled());
        f.w.Command(CmRedoId);
        EXPECT_EQ(t.LastMove(), m);
    }
    EXPECT_FALSE(f.w.QueryCommand(CmRedoId).Enabled());
    EXPECT_TRUE(test::CaptureState(t) == whole);
    EXPECT_EQ(test::AuditPenrose(t), "");
}

// Rotating by 50 and then by 310 gives the orientation and the tiles from before.
TEST(PenroseLibraryCommands, RotatingBy50Then310RestoresTheTiling) {
    TPenroseTestWin f(TPenroseKind::Rhombs);
    ASSERT_TRUE(f.w.LoadPattern(1));
    const test::TPenroseState before = test::CaptureState(f.w.Tiling());
    const int16_t orientation = f.w.Tiling().Orientation();
    kvtest::Script().Clear();
    kvtest::AnswerPrompt("50");
    f.w.Command(CmRotateId);
    EXPECT_EQ(f.w.Tiling().Orientation(), orientation + 50);
    kvtest::AnswerPrompt("310");
    f.w.Command(CmRotateId);
    EXPECT_EQ(f.w.Tiling().Orientation(), (orientation + 360) % 360);
    const test::TPenroseState after = test::CaptureState(f.w.Tiling());
    EXPECT_EQ(after.lastVertex, before.lastVertex);
    EXPECT_EQ(after.lastEdge, before.lastEdge);
    EXPECT_EQ(after.edges, before.edges);
    for (int v = 0; v <= f.w.Tiling().LastVertex(); ++v)
        EXPECT_TRUE(f.w.IsInView(f.w.Tiling().Vertex(v)));
    kvtest::Script().Clear();
}

} // namespace
