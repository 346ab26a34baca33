#include "special/voronoi/VoronoiCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kv;

namespace {

using VorPolygon = std::vector<TVec2>;

VorPolygon VorVertices(const TVoronoiCell& cell) {
    return VorPolygon(cell.vertex, cell.vertex + cell.count);
}

// Drops vertices that repeat their predecessor within `tol`, then sorts by angle
// about the mean, starting from the smallest angle: two descriptions of one convex
// polygon become comparable vertex by vertex.
VorPolygon VorCanonical(VorPolygon v, long double tol) {
    VorPolygon u;
    for (const TVec2& p : v)
        if (std::none_of(u.begin(), u.end(),
                         [&](TVec2 q) { return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol; }))
            u.push_back(p);
    if (u.empty()) return u;
    TVec2 c{0, 0};
    for (const TVec2& p : u)
        c = c + p;
    c = (1.0L / u.size()) * c;
    std::sort(u.begin(), u.end(), [&](TVec2 a, TVec2 b) {
        return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x);
    });
    return u;
}

long double VorArea(const VorPolygon& v) {
    long double twice = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const TVec2 a = v[i], b = v[(i + 1) % v.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

// Inside or on the border (within tol) of a counter-clockwise convex polygon.
bool VorContains(const VorPolygon& v, TVec2 x, long double tol) {
    if (v.size() < 3) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        const TVec2 a = v[i], b = v[(i + 1) % v.size()];
        const long double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) continue;
        if (((b.x - a.x) * (x.y - a.y) - (b.y - a.y) * (x.x - a.x)) / len < -tol) return false;
    }
    return true;
}

void VorExpectSamePolygon(const VorPolygon& got, const VorPolygon& want, long double tol,
                          const std::string& what) {
    const VorPolygon g = VorCanonical(got, tol), w = VorCanonical(want, tol);
    ASSERT_EQ(g.size(), w.size()) << what;
    // The angular order may start at different vertices only when two share an angle,
    // which a convex polygon about its mean does not allow.
    for (size_t i = 0; i < g.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(g[i].x), static_cast<double>(w[i].x), static_cast<double>(tol))
            << what << " vertex " << i;
        EXPECT_NEAR(static_cast<double>(g[i].y), static_cast<double>(w[i].y), static_cast<double>(tol))
            << what << " vertex " << i;
    }
}

// --- closed forms -------------------------------------------------------------

struct VorCase {
    const char* name;
    TVoronoiRect view;
    std::vector<TVec2> sites;
    std::vector<VorPolygon> cells; // per site; empty = no cell
};

class VoronoiClosedForm : public ::testing::TestWithParam<VorCase> {};

TEST_P(VoronoiClosedForm, CellsAreTheExpectedPolygons) {
    const VorCase& c = GetParam();
    std::vector<TVoronoiCell> cells(c.sites.size());
    VoronoiCellsOf(c.sites.data(), static_cast<int32_t>(c.sites.size()), c.view, cells.data());
    for (size_t i = 0; i < c.sites.size(); ++i) {
        const std::string what = std::string(c.name) + " site " + std::to_string(i);
        if (c.cells[i].empty()) {
            EXPECT_EQ(cells[i].count, 0) << what;
            continue;
        }
        EXPECT_GT(VoronoiCellArea(cells[i]), 0) << what << " is counter-clockwise";
        VorExpectSamePolygon(VorVertices(cells[i]), c.cells[i], 1e-15L, what);
    }
}

const TVoronoiRect VorSquare{0, 4, 0, 4};
const TVoronoiRect VorWide{-5, 5, -2, 3};

INSTANTIATE_TEST_SUITE_P(
    Table, VoronoiClosedForm,
    ::testing::Values(
        // One site: the whole view.
        VorCase{"one", VorWide, {{1, 1}}, {{{-5, -2}, {5, -2}, {5, 3}, {-5, 3}}}},
        // Symmetric about the centre: two halves split by the vertical through it,
        // the left site holding both left corners.
        VorCase{"halves",
                VorWide,
                {{-2, 0.5L}, {2, 0.5L}},
                {{{-5, -2}, {0, -2}, {0, 3}, {-5, 3}}, {{0, -2}, {5, -2}, {5, 3}, {0, 3}}}},
        // The bisector runs through two corners: each corner belongs to both cells.
        VorCase{"through corners",
                VorSquare,
                {{1, 3}, {3, 1}},
                {{{0, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}}}},
        // A far site whose bisector misses the view, the view nearer the other.
        VorCase{"far site", VorSquare, {{2, 2}, {100, 2}}, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}}},
        // Both far, on either side, the view nearer the first.
        VorCase{"far on both sides", VorSquare, {{-10, 2}, {30, 2}}, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}}},
        // Coincident sites: the lower index keeps the cell.
        VorCase{"coincident",
                VorSquare,
                {{1, 1}, {3, 1}, {1, 1}},
                {{{0, 0}, {2, 0}, {2, 4}, {0, 4}}, {{2, 0}, {4, 0}, {4, 4}, {2, 4}}, {}}},
        // Three in a row: the middle one a band.
        VorCase{"band",
                VorSquare,
                {{0.5L, 2}, {2, 2}, {3.5L, 2}},
                {{{0, 0}, {1.25L, 0}, {1.25L, 4}, {0, 4}},
                 {{1.25L, 0}, {2.75L, 0}, {2.75L, 4}, {1.25L, 4}},
                 {{2.75L, 0}, {4, 0}, {4, 4}, {2.75L, 4}}}},
        // Four sites at the centres of the quarters: four squares meeting at the centre.
        VorCase{"quarters",
                VorSquare,
                {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
                {{{0, 0}, {2, 0}, {2, 2}, {0, 2}},
                 {{2, 0}, {4, 0}, {4, 2}, {2, 2}},
                 {{2, 2}, {4, 2}, {4, 4}, {2, 4}},
                 {{0, 2}, {2, 2}, {2, 4}, {0, 4}}}}),
    [](const auto& info) {
        std::string s = info.param.name;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

TEST(VoronoiCells, TwentyFourSitesOnALineUseEveryCut) {
    // The middle sites are bands: every neighbour cuts; the routine never runs out of
    // vertex room with all 24.
    std::vector<TVec2> sites;
    for (int i = 0; i < VoronoiMaxSites; ++i)
        sites.push_back({static_cast<long double>(i) + 0.5L, 1});
    const TVoronoiRect view{0, 24, 0, 2};
    std::vector<TVoronoiCell> cells(sites.size());
    VoronoiCellsOf(sites.data(), VoronoiMaxSites, view, cells.data());
    for (int i = 0; i < VoronoiMaxSites; ++i)
        VorExpectSamePolygon(VorVertices(cells[i]),
                             {{static_cast<long double>(i), 0},
                              {static_cast<long double>(i + 1), 0},
                              {static_cast<long double>(i + 1), 2},
                              {static_cast<long double>(i), 2}},
                             1e-15L, "band " + std::to_string(i));
}

TEST(VoronoiCells, OutOfRangeRequestsGiveEmptyCells) {
    const TVec2 sites[2] = {{1, 1}, {2, 2}};
    TVoronoiCell cell;
    cell.count = 5;
    VoronoiCell(sites, 2, 2, VorSquare, cell);
    EXPECT_EQ(cell.count, 0);
    VoronoiCell(sites, 2, -1, VorSquare, cell);
    EXPECT_EQ(cell.count, 0);
    std::vector<TVec2> many(VoronoiMaxSites + 1, TVec2{1, 1});
    VoronoiCell(many.data(), VoronoiMaxSites + 1, 0, VorSquare, cell);
    EXPECT_EQ(cell.count, 0);
}

// --- against qvoronoi ------------------------------------------------------------

bool VorHaveQVoronoi() {
    return std::system("command -v qvoronoi >/dev/null 2>&1") == 0;
}

// Runs `qvoronoi o` on the points; regions[i] is the region of point i (empty when
// unbounded).
bool VorQVoronoi(const std::vector<TVec2>& points, std::vector<VorPolygon>& regions) {
    char name[] = "/tmp/korvane_qvoronoiXXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "w");
    std::fprintf(out, "2\n%zu\n", points.size());
    for (const TVec2& p : points)
        std::fprintf(out, "%.21Lg %.21Lg\n", p.x, p.y);
    std::fclose(out);
    const std::string cmd = std::string("qvoronoi o < ") + name;
    FILE* in = popen(cmd.c_str(), "r");
    bool ok = false;
    if (in) {
        int dim = 0, nv = 0, nr = 0, one = 0;
        ok = std::fscanf(in, "%d %d %d %d", &dim, &nv, &nr, &one) == 4 && dim == 2 &&
             nr == static_cast<int>(points.size());
        std::vector<TVec2> vertices;
        for (int i = 0; i < nv && ok; ++i) {
            double x = 0, y = 0;
            ok = std::fscanf(in, "%lf %lf", &x, &y) == 2;
            vertices.push_back({x, y});
        }
        regions.assign(points.size(), {});
        for (int r = 0; r < nr && ok; ++r) {
            int k = 0;
            ok = std::fscanf(in, "%d", &k) == 1;
            bool bounded = true;
            for (int i = 0; i < k && ok; ++i) {
                int v = 0;
                ok = std::fscanf(in, "%d", &v) == 1 && v >= 0 && v < nv;
                if (ok && v == 0) bounded = false; // vertex 0 stands for infinity
                if (ok) regions[r].push_back(vertices[v]);
            }
            if (!bounded) regions[r].clear();
        }
        ok = pclose(in) == 0 && ok;
    }
    std::remove(name);
    return ok;
}

class VoronoiAgainstQhull : public ::testing::TestWithParam<int> {};

TEST_P(VoronoiAgainstQhull, CellsAreTheRegionsOfTheSitesAndTheirMirrorImages) {
    if (!VorHaveQVoronoi()) GTEST_SKIP() << "qvoronoi (qhull-bin) is not installed";
    const int n = GetParam();
    std::mt19937 rng(1000 + n);
    std::uniform_real_distribution<double> ux(-7.25, 5.5), uy(-2.5, 4.75);
    const TVoronoiRect view{-7.25L, 5.5L, -2.5L, 4.75L};
    const long double size = std::max(view.xmax - view.xmin, view.ymax - view.ymin);
    const long double tol = 1e-9L * size;
    for (int round = 0; round < 3; ++round) {
        std::vector<TVec2> sites;
        for (int i = 0; i < n; ++i)
            sites.push_back({ux(rng), uy(rng)});
        // The sites' regions among the sites and their mirror images across the four
        // edges are the cells clipped to the view.
        std::vector<TVec2> all = sites;
        for (const TVec2& s : sites) {
            all.push_back({2 * view.xmin - s.x, s.y});
            all.push_back({2 * view.xmax - s.x, s.y});
            all.push_back({s.x, 2 * view.ymin - s.y});
            all.push_back({s.x, 2 * view.ymax - s.y});
        }
        std::vector<VorPolygon> regions;
        ASSERT_TRUE(VorQVoronoi(all, regions));

        std::vector<TVoronoiCell> cells(n);
        VoronoiCellsOf(sites.data(), n, view, cells.data());
        long double total = 0;
        for (int i = 0; i < n; ++i) {
            const std::string what =
                "n " + std::to_string(n) + " round " + std::to_string(round) + " site " + std::to_string(i);
            ASSERT_FALSE(regions[i].empty()) << what;
            const VorPolygon mine = VorVertices(cells[i]);
            VorExpectSamePolygon(mine, regions[i], tol, what);
            EXPECT_NEAR(static_cast<double>(VoronoiCellArea(cells[i])),
                        static_cast<double>(std::fabs(VorArea(VorCanonical(regions[i], tol)))),
                        static_cast<double>(tol * size))
                << what;
            // Convex and counter-clockwise: every turn is to the left.
            for (int k = 0; k < cells[i].count; ++k) {
                const TVec2 a = cells[i].vertex[k], b = cells[i].vertex[(k + 1) % cells[i].count],
                            c = cells[i].vertex[(k + 2) % cells[i].count];
                EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -tol * size) << what;
            }
            total += VoronoiCellArea(cells[i]);
        }
        const long double viewArea = (view.xmax - view.xmin) * (view.ymax - view.ymin);
        EXPECT_NEAR(static_cast<double>(total), static_cast<double>(viewArea),
                    static_cast<double>(tol * size));

        // Disjoint and nearest: a sample point lies in its nearest site's cell and
        // strictly inside no other.
        for (int gx = 0; gx < 40; ++gx)
            for (int gy = 0; gy < 40; ++gy) {
                const TVec2 x{view.xmin + (gx + 0.5L) * (view.xmax - view.xmin) / 40,
                              view.ymin + (gy + 0.5L) * (view.ymax - view.ymin) / 40};
                int nearest = 0;
                for (int i = 1; i < n; ++i)
                    if (std::hypot(x.x - sites[i].x, x.y - sites[i].y) <
                        std::hypot(x.x - sites[nearest].x, x.y - sites[nearest].y))
                        nearest = i;
                EXPECT_TRUE(VorContains(VorVertices(cells[nearest]), x, tol));
                for (int i = 0; i < n; ++i) {
                    if (i != nearest) {
                        EXPECT_FALSE(VorContains(VorVertices(cells[i]), x, -tol)) << i;
                    }
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, VoronoiAgainstQhull, ::testing::Range(1, VoronoiMaxSites + 1));

} // namespace

namespace {

TEST(VoronoiSites, DefinedPointsInIndexOrderTakeTheColoursOneByOne) {
    const struct {
        const char* name;
        std::vector<uint8_t> defined;
        std::vector<int32_t> points; // site k (colour k + 1) is this point
    } rows[] = {
        {"none", {}, {}},
        {"three", {1, 1, 1}, {0, 1, 2}},
        // Deleting the first of three: the others take colours 1 and 2.
        {"first deleted", {0, 1, 1}, {1, 2}},
        {"gaps", {1, 0, 0, 1, 0, 1}, {0, 3, 5}},
        {"all deleted", {0, 0, 0, 0}, {}},
    };
    for (const auto& row : rows) {
        std::vector<TVec2> at;
        for (size_t i = 0; i < row.defined.size(); ++i)
            at.push_back({static_cast<long double>(i), -static_cast<long double>(i)});
        TVoronoiSites sites;
        sites.count = 99;
        VoronoiSitesOf(at.data(), row.defined.data(), static_cast<int32_t>(row.defined.size()) - 1, sites);
        ASSERT_EQ(sites.count, static_cast<int32_t>(row.points.size())) << row.name;
        for (int32_t k = 0; k < sites.count; ++k) {
            EXPECT_EQ(sites.point[k], row.points[k]) << row.name;
            EXPECT_EQ(sites.at[k].x, static_cast<long double>(row.points[k])) << row.name;
        }
    }
}

TEST(VoronoiSites, AFigureWithMorePointsGivesTheFirstTwentyFour) {
    // A document made elsewhere may hold more defined points than the window adds.
    std::vector<TVec2> at(30);
    std::vector<uint8_t> defined(30, 1);
    defined[2] = 0;
    TVoronoiSites sites;
    VoronoiSitesOf(at.data(), defined.data(), 29, sites);
    ASSERT_EQ(sites.count, VoronoiMaxSites);
    EXPECT_EQ(sites.point[0], 0);
    EXPECT_EQ(sites.point[2], 3);
    EXPECT_EQ(sites.point[VoronoiMaxSites - 1], 24);
}

} // namespace
