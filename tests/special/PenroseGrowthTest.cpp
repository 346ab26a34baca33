// Growing tilings as a user would, click after click: the audit after every
// action, the forced tiles, the Ammann gap rule and the lasting refusals.

#include <gtest/gtest.h>

#include <vector>

#include "kernel/Random.h"
#include "special/penrose/PenroseTiling.h"
#include "special/support/PenroseAudit.h"

namespace kv {
namespace {

std::vector<int16_t> FreeEdges(const TPenroseTiling& p) {
    std::vector<int16_t> free;
    for (int16_t e = 0; e <= p.LastEdge(); ++e)
        if ((p.Edge(e).side[0] < 0) != (p.Edge(e).side[1] < 0)) free.push_back(e);
    return free;
}

// A click on a random free edge with a random kind; when refused, the other kind.
// Every refused click must leave the tiling byte for byte as it was.
int16_t RandomClick(TPenroseTiling& p, TRandom& rng, int refusals[200]) {
    const std::vector<int16_t> free = FreeEdges(p);
    if (free.empty()) return -1;
    const int16_t e = free[static_cast<size_t>(rng.Next31()) % free.size()];
    const int16_t kind = static_cast<int16_t>(rng.Next31() % 2);
    int16_t r = 0;
    for (int16_t k : {kind, static_cast<int16_t>(1 - kind)}) {
        const test::TPenroseState before = test::CaptureState(p);
        r = p.AttachAtEdge(e, k);
        if (r <= 0) return r;
        ++refusals[r];
        EXPECT_TRUE(test::CaptureState(p) == before) << "refusal " << r << " left a trace";
    }
    return r;
}

// Every dart but the first tile has kites in its notch; every thin rhomb but the first
// has thick rhombs on its two double-arrow edges.
std::string CheckForcedNeighbours(const TPenroseTiling& p) {
    for (int16_t t = 1; t <= p.LastTile(); ++t) {
        const TPenroseTile& x = p.Tile(t);
        if (x.kind != 1) continue;
        const bool kites = p.Kind() == TPenroseKind::Kites;
        const int16_t pairs[2][2] = {{x.v[kites ? 0 : 1], x.v[kites ? 1 : 2]},
                                     {x.v[kites ? 2 : 3], x.v[kites ? 1 : 2]}};
        for (const auto& pr : pairs) {
            const int16_t e = p.FindEdge(pr[0], pr[1], nullptr);
            const int16_t other = e < 0 ? -1 : p.Edge(e).side[0] == t ? p.Edge(e).side[1] : p.Edge(e).side[0];
            if (other < 0 || p.Tile(other).kind != 0)
                return "tile " + std::to_string(t) + " lacks its forced neighbour";
        }
    }
    return {};
}

struct TGrowthCase {
    TPenroseKind kind;
    uint64_t seed;
};

class GrowthTest : public testing::TestWithParam<TGrowthCase> {};

// Local rules do not keep every patch extendable: some seeds close themselves in.
// These reach 600 tiles.
TEST_P(GrowthTest, ForcedGrowthKeepsEveryRule) {
    TPenroseTiling p(GetParam().kind);
    TRandom rng(GetParam().seed);
    p.Rules().forced = true;
    p.Rules().compatibility = true;
    const TPenroseMove first{0, 0, static_cast<int16_t>(GetParam().seed % 2), 8, 0};
    ASSERT_TRUE(p.LoadMoves(0, &first, 1));
    int refusals[200] = {};
    int clicks = 0;
    while (p.LastTile() + 1 < 600 && clicks < 3000) {
        ++clicks;
        if (RandomClick(p, rng, refusals) <= 0) {
            ASSERT_EQ(test::AuditPenrose(p), "") << "click " << clicks;
        }
    }
    EXPECT_GE(p.LastTile() + 1, 600);
    EXPECT_EQ(test::AuditVertexTypes(p), "");
    EXPECT_EQ(test::AuditAmmannGaps(p), "");
    EXPECT_EQ(CheckForcedNeighbours(p), "");
    // both kinds of refusal met on the way
    EXPECT_GT(refusals[124], 0);
    EXPECT_GT(refusals[145], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, GrowthTest,
    testing::Values(TGrowthCase{TPenroseKind::Kites, 1}, TGrowthCase{TPenroseKind::Kites, 2},
                    TGrowthCase{TPenroseKind::Kites, 3}, TGrowthCase{TPenroseKind::Rhombs, 3},
                    TGrowthCase{TPenroseKind::Rhombs, 4}, TGrowthCase{TPenroseKind::Rhombs, 9}),
    [](const testing::TestParamInfo<TGrowthCase>& info) {
        return std::string(info.param.kind == TPenroseKind::Kites ? "kites" : "rhombs") +
               std::to_string(info.param.seed);
    });

// A table that fills refuses the whole action with 4 and leaves no trace.
TEST(PenroseRefusal, FullTablesRefuseTheWholeAction) {
    for (TPenroseKind kind : {TPenroseKind::Kites, TPenroseKind::Rhombs}) {
        TPenroseTiling p(kind, 40);
        p.Rules().forced = true;
        const TPenroseMove first{0, 0, 0, 8, 0};
        ASSERT_TRUE(p.LoadMoves(0, &first, 1));
        TRandom rng(7);
        int refusals[200] = {};
        for (int i = 0; i < 400 && refusals[4] == 0; ++i)
            RandomClick(p, rng, refusals);
        EXPECT_GT(refusals[4], 0);
        EXPECT_LE(p.LastVertex(), 39);
        EXPECT_LE(p.LastEdge(), 39);
        EXPECT_EQ(test::AuditPenrose(p), "");
    }
}

// Hashed look-ups answer what scans in index order answer.
TEST(PenroseLookup, HashedLookupsAgreeWithScans) {
    TPenroseTiling p(TPenroseKind::Kites);
    p.Rules().forced = true;
    const TPenroseMove first{0, 0, 1, 7, 0};
    ASSERT_TRUE(p.LoadMoves(0, &first, 1));
    TRandom rng(11);
    int refusals[200] = {};
    while (p.LastTile() < 300)
        RandomClick(p, rng, refusals);
    for (int16_t v = 0; v <= p.LastVertex(); ++v) {
        const TVec2 q = p.Vertex(v);
        for (TVec2 d : {TVec2(0, 0), TVec2(1e-8L, -0.9e-8L), TVec2(2.1e-8L, 0), TVec2(0.5L, 0.25L)})
            ASSERT_EQ(p.FindVertex(q + d), test::LinearFindVertex(p, q + d)) << v;
    }
    for (int i = 0; i < 2000; ++i) {
        const auto a = static_cast<int16_t>(rng.Next31() % (p.LastVertex() + 1));
        const auto b = static_cast<int16_t>(rng.Next31() % (p.LastVertex() + 1));
        bool r1 = false, r2 = false;
        const int16_t e1 = p.FindEdge(a, b, &r1), e2 = test::LinearFindEdge(p, a, b, &r2);
        ASSERT_EQ(e1, e2);
        if (e1 >= 0) {
            ASSERT_EQ(r1, r2);
        }
    }
    for (int16_t e = 0; e <= p.LastEdge(); ++e) {
        bool fromFirst = false;
        ASSERT_EQ(p.FindEdge(p.Edge(e).second, p.Edge(e).first, &fromFirst), e);
        EXPECT_FALSE(fromFirst);
    }
}

} // namespace
} // namespace kv
