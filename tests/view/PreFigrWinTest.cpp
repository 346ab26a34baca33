// The point-table level: table sizes, the defined map, the geometry flags, the
// model switch of the whole table and the kernel members in the window's model.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "HyperbolicSupport.h"
#include "view/PreFigrWin.h"

using namespace kv;

namespace {

TEST(PreFigrWinTables, SizesAndAZeroFilledDefinedMap) {
    struct {
        int32_t asked, size;
    } cases[] = {{PlaneTableSize, 7878}, {PenroseTableSize, 6000}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        TPreFigrWin w(nullptr, "pontos", nullptr, c.asked);
        EXPECT_EQ(w.TableSize(), c.size);
        EXPECT_EQ(static_cast<int32_t>(w.PlanePoints().size()), c.size);
        ASSERT_EQ(static_cast<int32_t>(w.DefinedMap().size()), c.size);
        for (uint8_t b : w.DefinedMap())
            ASSERT_EQ(b, 0);
        EXPECT_FALSE(w.HasSpaceTable()) << "only the solid levels keep space points";
        EXPECT_FALSE(w.IsHyperbolic());
        EXPECT_FALSE(w.IsHalfPlane());
        EXPECT_FALSE(w.IsSpherical());
        EXPECT_FALSE(w.IsDefined(-1));
        EXPECT_FALSE(w.IsDefined(c.size));
        EXPECT_EQ(w.PointTable().count, c.size);
    }
    TPreFigrWin w(nullptr, "pontos");
    w.AllocateSpaceTable();
    EXPECT_EQ(w.SpacePoints().size(), size_t{7878});
    w.DefinedMap()[7877] = 1;
    EXPECT_TRUE(w.IsDefined(7877));
}

// The model command's conversion: table and flag agree, points round-trip, and
// the hyperbolic distances of the table are unchanged.
TEST(PreFigrWinTables, ModelSwitchConvertsTheTableAndRoundTrips) {
    TPreFigrWin w(nullptr, "pontos");
    w.SetHyperbolic(true);
    kvtest::TRandomDisk rnd(7);
    auto pts = w.PlanePoints();
    for (TVec2& p : pts)
        p = rnd.Next();
    pts[0] = {0.3L, 0.4L};
    pts[1] = {0, 0};
    pts[2] = {0.5L, 0};
    const std::vector<TVec2> before(pts.begin(), pts.end());
    const Real ln3 = std::log(3.0L);
    EXPECT_NEAR(w.Distance(pts[1], pts[2]), ln3, 1e-17L);

    w.SetHalfPlane(true);
    EXPECT_EQ(w.HypModel(), THypModel::HalfPlane);
    // The Cayley map's known values: (0.3, 0.4) -> (4/3, 5/3), the centre -> i.
    EXPECT_NEAR(pts[0].x, 4.0L / 3, 1e-17L);
    EXPECT_NEAR(pts[0].y, 5.0L / 3, 1e-17L);
    EXPECT_NEAR(pts[1].x, 0, 1e-18L);
    EXPECT_NEAR(pts[1].y, 1, 1e-18L);
    for (TVec2 p : pts)
        ASSERT_GT(p.y, 0) << "every point is in the upper half-plane";
    EXPECT_NEAR(w.Distance(pts[1], pts[2]), ln3, 1e-16L) << "distances read in the new model";
    w.SetHalfPlane(true);
    EXPECT_NEAR(pts[1].y, 1, 1e-18L) << "setting the flag it already has converts nothing";

    w.SetHalfPlane(false);
    Real worst = 0;
    for (size_t i = 0; i < before.size(); ++i)
        worst = std::max(worst, std::hypot(pts[i].x - before[i].x, pts[i].y - before[i].y));
    EXPECT_LT(worst, 1e-15L);
}

TEST(PreFigrWinTables, SwitchConvertsOnlyTheCountGiven) {
    TPreFigrWin w(nullptr, "pontos", nullptr, 10);
    w.SetHyperbolic(true);
    auto pts = w.PlanePoints();
    w.SetHalfPlane(true, 3);
    EXPECT_NEAR(pts[2].y, 1, 1e-18L);
    EXPECT_EQ(pts[3], TVec2(0, 0)) << "beyond the count";
    w.SetHalfPlane(false, 1000); // more than the table: the whole table
    EXPECT_NEAR(pts[2].y, 0, 1e-18L);
}

// The members answer in the window's model: the half-plane window's members
// on the converted points agree with the disk window's on the originals.
TEST(PreFigrWinKernel, MembersUseTheWindowsModel) {
    TPreFigrWin disk(nullptr, "disco", nullptr, 0), half(nullptr, "semiplano", nullptr, 0);
    disk.SetHyperbolic(true);
    half.SetHyperbolic(true);
    half.SetHalfPlane(true);
    auto up = [](TVec2 p) {
        TPreFigrWin::DiskToHalfPlane(p);
        return p;
    };
    const TVec2 A{0.1L, 0.2L}, B{-0.4L, 0.3L}, C{0.2L, -0.5L};
    EXPECT_NEAR(disk.HypDistance(A, B), half.HypDistance(up(A), up(B)), 1e-15L);
    EXPECT_NEAR(disk.HypAngle(A, B, C), half.HypAngle(up(A), up(B), up(C)), 1e-15L);
    TVec2 m1, m2;
    disk.HypPointOnSegment(A, B, 0.5L, m1);
    half.HypPointOnSegment(up(A), up(B), 0.5L, m2);
    EXPECT_TRUE(kvtest::Near(up(m1), m2, 1e-15L));
    TVec2 x1, x2;
    ASSERT_EQ(disk.HypCircumcenter(A, B, C, x1), 1);
    ASSERT_EQ(half.HypCircumcenter(up(A), up(B), up(C), x2), 1);
    EXPECT_TRUE(kvtest::Near(up(x1), x2, 1e-14L));

    // A plane window measures Euclidean distances.
    TPreFigrWin plane(nullptr, "plano", nullptr, 0);
    EXPECT_NEAR(plane.Distance({0, 0}, {3, 4}), 5, 1e-18L);
    EXPECT_NEAR(disk.Distance({0, 0}, {0.5L, 0}), std::log(3.0L), 1e-17L);
}

} // namespace
