// The index the plane's image steps find their reused points in: it must give the
// point the scan of the whole table gives, the lowest defined index within the
// tolerance, also where several points are within it, across cell borders, far out,
// and after points were appended or given back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel/Random.h"
#include "plane/exec/PlaneHooks.h"
#include "plane/exec/PlanePointGrid.h"

namespace kv {
namespace {

constexpr Real GridTol = 0.0009765625L; // 2^-10: the sums below are exact

struct TGridFixture {
    TFigureModel m{TFigureCapacities::Plane(false)};
    int16_t Add(Real x, Real y, bool defined = true) {
        const int16_t i = m.AddPoint(x, y, -1, -1);
        m.defined[i] = defined ? 1 : 0;
        return i;
    }
};

TEST(PlanePointGrid, FindsTheLowestDefinedPointWithinTheTolerance) {
    TGridFixture f;
    const Real inf = std::numeric_limits<Real>::infinity(), nan = std::numeric_limits<Real>::quiet_NaN();
    f.Add(0.25L, 0.25L, false);              // 0: undefined, nearest to the first query
    f.Add(0.25L + 0.0009L, 0.25L);           // 1: within the tolerance, farther than 2
    f.Add(0.25L + 0.0001L, 0.25L + 0.0001L); // 2: the nearest defined point
    f.Add(0.5L - GridTol / 2, 0);            // 3: just left of a cell border (cells 2^-9 wide)
    f.Add(0.5L + GridTol / 2, 0);            // 4: just right of it
    f.Add(-GridTol / 4, -GridTol / 4);       // 5: across zero from the query (0.0002, 0.0002)
    f.Add(0.75L, 0.75L);                     // 6: exactly one tolerance from a query
    f.Add(1e30L, -1e30L);                    // 7: beyond the cells
    f.Add(1e30L, -1e30L);                    // 8: its double
    f.Add(nan, 0);                           // 9: no place
    f.Add(inf, inf);                         // 10: no place either
    f.Add(0.25L + 0.0002L, 0.25L);           // 11: within, but later than 1
    struct TCase {
        Real x, y;
        int16_t expected;
    };
    const TCase cases[] = {
        {0.25L, 0.25L, 1},            // 0 is undefined; 1 is the lowest defined, not the nearest
        {0.5L, 0, 3},                 // both 3 and 4 are within: the lower
        {0.5L + GridTol, 0, 4},       // 3 is a tolerance and a half away
        {0.0002L, 0.0002L, 5},        // across the axes
        {0.75L + GridTol, 0.75L, -1}, // exactly the tolerance is not within
        {0.75L, 0.75L - GridTol / 2, 6},
        {1e30L, -1e30L, 7},
        {nan, 0, -1},
        {inf, inf, -1},
        {3, 3, -1},
    };
    TPlanePointGrid grid;
    grid.Build(f.m, GridTol);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.x) << ", " << static_cast<double>(c.y));
        EXPECT_EQ(grid.Find(f.m, TVec2(c.x, c.y)), c.expected);
        EXPECT_EQ(f.m.PointNear(c.x, c.y, GridTol), c.expected);
    }
    // A point appended after the build is found, and below the tolerance of a later
    // one the earlier still wins.
    const int16_t late = f.Add(2, 2);
    f.Add(2, 2);
    EXPECT_EQ(grid.Find(f.m, TVec2(2, 2)), late);
    // Points given back and others appended in their slots: the answer follows the table.
    f.m.ReserveObjects(-2, 0, 0, 0, 0);
    f.Add(-3, -3);
    EXPECT_EQ(grid.Find(f.m, TVec2(2, 2)), -1);
    EXPECT_EQ(grid.Find(f.m, TVec2(-3, -3)), late);
}

// Clusters of points closer than the tolerance, some undefined, against the scan at
// random places around them; and tolerances that are no length fall back to the scan.
TEST(PlanePointGrid, AgreesWithTheScanAmongClusters) {
    TGridFixture f;
    TRandom random;
    random.Seed(11);
    for (int c = 0; c < 40; ++c) {
        const Real cx = random.Uniform(0, 1) * 0.05L - 0.025L, cy = random.Uniform(0, 1) * 0.05L - 0.025L;
        for (int k = 0; k < 20; ++k)
            f.Add(cx + (random.Uniform(0, 1) - 0.5L) * 3 * GridTol,
                  cy + (random.Uniform(0, 1) - 0.5L) * 3 * GridTol, random.Uniform(0, 1) > 0.2L);
    }
    for (const Real tol : {GridTol, GridTol / 7, static_cast<Real>(0), static_cast<Real>(-1)}) {
        TPlanePointGrid grid;
        grid.Build(f.m, tol);
        int found = 0;
        for (int q = 0; q < 3000; ++q) {
            const int16_t i = static_cast<int16_t>(q % (f.m.LastPoint() + 1));
            const TVec2 p(f.m.points[i].x + (random.Uniform(0, 1) - 0.5L) * 2.5L * GridTol,
                          f.m.points[i].y + (random.Uniform(0, 1) - 0.5L) * 2.5L * GridTol);
            const int16_t expected = f.m.PointNear(p.x, p.y, tol);
            found += expected >= 0;
            ASSERT_EQ(grid.Find(f.m, p), expected) << q << " tolerance " << static_cast<double>(tol);
        }
        if (tol == GridTol) {
            EXPECT_GT(found, 1000);
        }
    }
}

} // namespace
} // namespace kv
