// Patches of true Penrose tilings, built outside the program by deflating Robinson
// half-tiles in exact arithmetic (tools/penrose_patterns.py writes them with each
// patch's whole tiles as a move list in a growth order): the half-tile counts follow
// the deflation's Fibonacci numbers, the program's replay of each move list makes
// exactly the generator's tiles, and their areas add up with no overlap and no gap.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "special/penrose/PenroseTiling.h"
#include "special/support/PenroseAudit.h"

using namespace kv;

namespace {

struct TOracleTile {
    TPenroseMove move;
    double corners[4][2];
};

struct TPatch {
    std::string name;
    int level = 0;
    long halves0 = 0, halves1 = 0;
    int orientation = 0;
    double area = 0;
    std::vector<TOracleTile> tiles;
};

std::vector<TPatch> ReadPatches() {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/penrose_oracle.txt");
    EXPECT_TRUE(in.good()) << "missing: run tools/penrose_patterns.py";
    std::vector<TPatch> patches;
    std::string line;
    int remaining = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        if (remaining == 0) {
            std::string word;
            TPatch p;
            s >> word >> p.name >> p.level >> p.halves0 >> p.halves1 >> p.orientation >> remaining >> p.area;
            EXPECT_EQ(word, "patch");
            patches.push_back(p);
            continue;
        }
        TOracleTile t{};
        s >> t.move.edge >> t.move.side >> t.move.kind >> t.move.colour;
        for (auto& c : t.corners)
            s >> c[0] >> c[1];
        EXPECT_TRUE(static_cast<bool>(s)) << line;
        patches.back().tiles.push_back(t);
        --remaining;
    }
    return patches;
}

long Fibonacci(int n) {
    long a = 0, b = 1;
    for (int i = 0; i < n; ++i) {
        const long c = a + b;
        a = b;
        b = c;
    }
    return a;
}

double Area(const TPenroseTiling& t, int tile) {
    double a = 0;
    for (int k = 0; k < 4; ++k) {
        const TVec2 p = t.Vertex(t.Tile(tile).v[k]), q = t.Vertex(t.Tile(tile).v[(k + 1) % 4]);
        a += static_cast<double>(p.x * q.y - p.y * q.x);
    }
    return a / 2;
}

TEST(PenroseOracle, DeflatedPatchesReplayToTheGeneratorsTiles) {
    const std::vector<TPatch> patches = ReadPatches();
    ASSERT_EQ(patches.size(), 15u);
    const double phi = (1 + std::sqrt(5.0)) / 2;
    const double pi = std::acos(-1.0);
    for (const TPatch& p : patches) {
        SCOPED_TRACE(p.name + " level " + std::to_string(p.level));
        // From a sun of five kites (or a star of thick rhombs): 10 F(2n+1) halves of
        // kind 0 and 10 F(2n) of kind 1; from a star of darts one step behind.
        const int n = p.level;
        if (p.name == "star") {
            EXPECT_EQ(p.halves0, 10 * Fibonacci(2 * n));
            EXPECT_EQ(p.halves1, 10 * Fibonacci(2 * n - 1));
        } else {
            EXPECT_EQ(p.halves0, 10 * Fibonacci(2 * n + 1));
            EXPECT_EQ(p.halves1, 10 * Fibonacci(2 * n));
        }
        const TPenroseKind kind = p.name == "rhombstar" ? TPenroseKind::Rhombs : TPenroseKind::Kites;
        std::vector<TPenroseMove> moves;
        for (const TOracleTile& t : p.tiles)
            moves.push_back(t.move);
        TPenroseTiling t(kind);
        t.Rules().compatibility = true;
        ASSERT_TRUE(
            t.LoadMoves(static_cast<int16_t>(p.orientation), moves.data(), static_cast<int>(moves.size())));
        ASSERT_EQ(t.LastTile() + 1, static_cast<int>(p.tiles.size()));
        for (size_t i = 0; i < p.tiles.size(); ++i) {
            const TPenroseTile& x = t.Tile(static_cast<int>(i));
            ASSERT_EQ(x.kind, p.tiles[i].move.kind) << "tile " << i;
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(static_cast<double>(t.Vertex(x.v[k]).x), p.tiles[i].corners[k][0], 1e-9) << i;
                EXPECT_NEAR(static_cast<double>(t.Vertex(x.v[k]).y), p.tiles[i].corners[k][1], 1e-9) << i;
            }
        }
        EXPECT_EQ(test::AuditPenrose(t), "");
        EXPECT_EQ(test::AuditVertexTypes(t), "");
        EXPECT_EQ(test::AuditAmmannGaps(t), "");
        // Areas: the kite (thick rhomb) is phi times the dart (thin rhomb).
        const double a1 = kind == TPenroseKind::Kites ? std::sin(0.4 * pi) : std::sin(0.2 * pi);
        const double a0 = phi * a1;
        int k0 = 0, k1 = 0;
        double sum = 0;
        for (int i = 0; i <= t.LastTile(); ++i) {
            const double a = Area(t, i);
            EXPECT_NEAR(a, t.Tile(i).kind == 0 ? a0 : a1, 1e-12) << i;
            (t.Tile(i).kind == 0 ? k0 : k1) += 1;
            sum += a;
        }
        EXPECT_NEAR(sum, k0 * a0 + k1 * a1, 1e-9);
        EXPECT_NEAR(sum, p.area, 1e-9);
    }
}

} // namespace
