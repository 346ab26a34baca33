// The forcing rules: what three kites at an apex, four darts at a tip, a dart's
// notch and a thin rhomb make unavoidable.

#include <gtest/gtest.h>

#include "special/penrose/PenroseTiling.h"
#include "special/support/PenroseAudit.h"

namespace kv {
namespace {

// Lays one tile of the given kind, with its first side on edge 0, through a single stored move.
// The rules are left alone, so each test turns forcing on itself once this tile is down. The load
// is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
TPenroseTiling StartWith(TPenroseKind kind, int16_t tileKind) {
    TPenroseTiling p(kind);
    const TPenroseMove first{0, 0, tileKind, static_cast<int16_t>(tileKind == 0 ? 8 : 7), 0};
    EXPECT_TRUE(p.LoadMoves(0, &first, 1));
    return p;
}

// The free one of a tile's two edges (corner pairs), or -1.
int16_t FreeEdgeOf(const TPenroseTiling& p, int16_t tile, std::initializer_list<std::pair<int, int>> pairs) {
    // Corner pairs are tried in the order given and the first with an empty side wins, so two free
    // edges still give a repeatable choice.
    for (auto [a, b] : pairs) {
        const int16_t e = p.FindEdge(p.Tile(tile).v[a], p.Tile(tile).v[b], nullptr);
        if (e >= 0 && (p.Edge(e).side[0] < 0 || p.Edge(e).side[1] < 0)) return e;
    }
    return -1;
}

// The corner is part of the test because a tile can touch the same vertex with a different corner,
// which must not count.
int CountAt(const TPenroseTiling& p, int16_t kind, int corner, int16_t vertex) {
    int n = 0;
    for (int t = 0; t <= p.LastTile(); ++t)
        n += p.Tile(t).kind == kind && p.Tile(t).v[corner] == vertex;
    return n;
}

TEST(PenroseForcing, ThreeKitesAtAnApexGrowASun) {
    TPenroseTiling p = StartWith(TPenroseKind::Kites, 0);
    const int16_t apex = p.Tile(0).v[2];
    // Forcing is still off here, so exactly two kites meet at the apex before the deciding click.
    ASSERT_EQ(p.AttachAtEdge(FreeEdgeOf(p, 0, {{2, 1}, {2, 3}}), 0), 0);
    ASSERT_EQ(CountAt(p, 0, 2, apex), 2);
    p.Rules().forced = true;
    // Tile 1 shares one apex edge with tile 0, so the helper finds its outer one. Three apexes of
    // 72 degrees take 216 of 360, and the remaining 144 hold the two forced kites: five in all.
    ASSERT_EQ(p.AttachAtEdge(FreeEdgeOf(p, 1, {{2, 1}, {2, 3}}), 0), 0);
    EXPECT_EQ(CountAt(p, 0, 2, apex), 5);
    EXPECT_EQ(test::AuditPenrose(p), "");
    EXPECT_EQ(test::AuditVertexTypes(p), "");
}

TEST(PenroseForcing, TwoKitesAtAnApexForceNothingThere) {
    TPenroseTiling p = StartWith(TPenroseKind::Kites, 0);
    p.Rules().forced = true;
    const int16_t apex = p.Tile(0).v[2];
    ASSERT_EQ(p.AttachAtEdge(FreeEdgeOf(p, 0, {{2, 1}, {2, 3}}), 0), 0);
    // Two kites leave 216 degrees open. Only this apex is counted, so tiles forced elsewhere would
    // not fail the test.
    EXPECT_EQ(CountAt(p, 0, 2, apex), 2);
}

TEST(PenroseForcing, FourDartsAtATipGrowAStar) {
    TPenroseTiling p = StartWith(TPenroseKind::Kites, 1);
    const int16_t tip = p.Tile(0).v[3];
    for (int i = 0; i < 3; ++i) {
        // Forcing waits for the last of three clicks: the darts go 1, 2, 3 unforced, then the
        // fourth brings the fifth with it.
        p.Rules().forced = i == 2;
        int16_t e = -1;
        // Newest tiles are searched first, falling back to older darts at the tip when both tip
        // edges of the newer ones are taken.
        for (int16_t t = p.LastTile(); t >= 0 && e < 0; --t)
            if (p.Tile(t).kind == 1 && p.Tile(t).v[3] == tip) e = FreeEdgeOf(p, t, {{2, 3}, {0, 3}});
        ASSERT_GE(e, 0);
        ASSERT_LE(p.AttachAtEdge(e, 1), 0) << i;
        if (i < 2) {
            ASSERT_EQ(CountAt(p, 1, 3, tip), i + 2);
        }
    }
    EXPECT_EQ(CountAt(p, 1, 3, tip), 5);
    EXPECT_EQ(test::AuditPenrose(p), "");
    EXPECT_EQ(test::AuditVertexTypes(p), "");
}

TEST(PenroseForcing, EveryDartGetsKitesInItsNotch) {
    TPenroseTiling p = StartWith(TPenroseKind::Kites, 0);
    p.Rules().forced = true;
    ASSERT_LE(p.AttachAtEdge(FreeEdgeOf(p, 0, {{0, 1}}), 1), 0);
    int darts = 0;
    for (int16_t t = 0; t <= p.LastTile(); ++t) {
        if (p.Tile(t).kind != 1) continue;
        ++darts;
        // Corner 1 is the notch, so these are the two edges that enclose it.
        for (auto [a, b] : {std::pair{0, 1}, std::pair{2, 1}}) {
            const int16_t e = p.FindEdge(p.Tile(t).v[a], p.Tile(t).v[b], nullptr);
            ASSERT_GE(e, 0);
            const int16_t other = p.Edge(e).side[0] == t ? p.Edge(e).side[1] : p.Edge(e).side[0];
            ASSERT_GE(other, 0);
            EXPECT_EQ(p.Tile(other).kind, 0);
        }
    }
    // Also proves that the loop above did check a dart.
    EXPECT_EQ(darts, 1);
    EXPECT_EQ(test::AuditPenrose(p), "");
}

TEST(PenroseForcing, AThinRhombGetsThickRhombsOnItsDoubleArrowEdges) {
    TPenroseTiling p = StartWith(TPenroseKind::Rhombs, 0);
    p.Rules().forced = true;
    int16_t thin = -1;
    for (int16_t e = 0; e <= p.LastEdge() && thin < 0; ++e)
        if (p.AttachAtEdge(e, 1) <= 0 && p.LastTile() > 0)
            for (int16_t t = 1; t <= p.LastTile(); ++t)
                if (p.Tile(t).kind == 1) thin = t;
    ASSERT_GE(thin, 0);
    const TPenroseTile x = p.Tile(thin);
    // Both edges must be stored running towards corner 2. They pass the tile in opposite
    // directions, so the neighbour is on side 1 of one and side 0 of the other.
    for (auto [a, b, side] : {std::tuple{1, 2, 1}, std::tuple{3, 2, 0}}) {
        bool fromFirst = false;
        const int16_t e = p.FindEdge(x.v[a], x.v[b], &fromFirst);
        ASSERT_GE(e, 0);
        EXPECT_TRUE(fromFirst);
        const int16_t other = p.Edge(e).side[side];
        ASSERT_GE(other, 0);
        EXPECT_EQ(p.Tile(other).kind, 0);
    }
    EXPECT_EQ(test::AuditPenrose(p), "");
}

TEST(PenroseForcing, AThickRhombBesideAThinOneGetsItsCompanions) {
    // A thick rhomb whose (V0, V1) edge has a thin rhomb on its other side gets a thick
    // rhomb on (V2, V1) and a thin one beyond it: the tiling stays sound either way.
    TPenroseTiling p = StartWith(TPenroseKind::Rhombs, 1);
    p.Rules().forced = true;
    int added = 0;
    // LastEdge is read again on each pass, so edges made by earlier attachments get their turn
    // too.
    for (int16_t e = 0; e <= p.LastEdge(); ++e) {
        const int16_t before = p.LastTile();
        // The difference counts forced tiles along with the clicked one.
        if (p.AttachAtEdge(e, 0) <= 0 && p.LastTile() > before) added += p.LastTile() - before;
        ASSERT_EQ(test::AuditPenrose(p), "");
    }
    EXPECT_GT(added, 4);
    EXPECT_EQ(test::AuditVertexTypes(p), "");
}

} // namespace
} // namespace kv
