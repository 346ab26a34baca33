// Switching the hyperbolic window between the disk and the upper half-plane: the
// points keep their hyperbolic distances, the figure is rebuilt in the new model and
// the way back returns the coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "plane/support/PlaneTestWin.h"
#include "support/TestKind.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

// Free points as the document keeps them: the step takes the coordinates the table
// already holds at the next slot, so a replay puts them back where they are.
class TFreePointWin : public TPlaneTestWin {
public:
    explicit TFreePointWin(bool hyperbolic) : TPlaneTestWin(hyperbolic) { SetKind(testKind_); }
    int16_t FreePoint(Real x, Real y) {
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        return RunStep(121, {-1});
    }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const TExecutorRow> TestRows() {
        static constexpr TExecutorRow Rows[] = {{121, ExecLevelFigrC2Win, &FreePointStep}};
        return Rows;
    }

    static int16_t FreePointStep(TExecContext& ctx, std::string*) {
        const TVec2 at = ctx.model.points[ctx.model.LastPoint() + 1];
        return ctx.model.AddPoint(at.x, at.y, 0, ctx.Ref(0)) < 0 ? 4 : 0;
    }

    TConstructionKind testKind_ = kvtest::TestKindOf(Kind(), TestRows());
};

Real DiskDistance(TVec2 p, TVec2 q) {
    const Real d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    const Real p2 = p.x * p.x + p.y * p.y, q2 = q.x * q.x + q.y * q.y;
    return acoshl(1 + 2 * d2 / ((1 - p2) * (1 - q2)));
}

Real HalfPlaneDistance(TVec2 p, TVec2 q) {
    const Real d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    return acoshl(1 + d2 / (2 * p.y * q.y));
}

} // namespace

TEST(PlaneModelSwitch, PointsKeepTheirDistancesAndTheFigureFollows) {
    TFreePointWin w(true);
    TFigureModel& f = w.Figure();
    const TVec2 given[3] = {{0, 0}, {0, 0.5L}, {-0.3L, -0.4L}};
    for (TVec2 p : given)
        ASSERT_EQ(w.FreePoint(p.x, p.y), 0);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    ASSERT_EQ(w.RunStep(111, {1, 2, 0, 0, 0}), 0);
    ASSERT_FALSE(w.IsHalfPlane());
    const Real ab = DiskDistance(given[0], given[1]), bc = DiskDistance(given[1], given[2]);
    ASSERT_NEAR(ab, std::log(3.0L), 1e-15L);

    w.CmHalfPlane();
    ASSERT_TRUE(w.IsHalfPlane());
    EXPECT_EQ(f.hypModel, THypModel::HalfPlane);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(f.points[i].y, 0) << i;
    EXPECT_NEAR(HalfPlaneDistance(f.points[0], f.points[1]), ab, 1e-14L);
    EXPECT_NEAR(HalfPlaneDistance(f.points[1], f.points[2]), bc, 1e-14L);
    // The replay rebuilt both segments with half-plane geodesics: an arc's centre lies
    // on the real axis, as far from both ends.
    ASSERT_EQ(f.LastSegment(), 1);
    for (int s = 0; s <= 1; ++s) {
        const TModelCurve& c = f.segmentCurves[s];
        const TVec2 a = f.points[f.segments[s].points[0]], b = f.points[f.segments[s].LastPoint()];
        if (c.kind == 0) {
            EXPECT_NEAR(c.points[2].y, 0, 1e-14L) << s;
            EXPECT_NEAR(Vec2Distance(&c.points[2], &a), Vec2Distance(&c.points[2], &b), 1e-13L) << s;
        } else {
            EXPECT_NEAR(a.x, b.x, 1e-14L) << "a straight geodesic of the half-plane is vertical";
        }
    }
    // The half-plane's default view.
    EXPECT_NEAR(w.ViewState().centre.x, 0, 1e-12L);
    EXPECT_NEAR(w.ViewState().centre.y, 2, 1e-12L);

    w.CmHalfPlane();
    ASSERT_FALSE(w.IsHalfPlane());
    EXPECT_EQ(f.hypModel, THypModel::Disk);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(f.points[i].x, given[i].x, 1e-15L) << i;
        EXPECT_NEAR(f.points[i].y, given[i].y, 1e-15L) << i;
    }
    EXPECT_NEAR(w.ViewState().centre.y, 0, 1e-12L);
}

TEST(PlaneModelSwitch, AEuclideanWindowIgnoresTheSwitch) {
    TPlaneTestWin w;
    w.Point(0.25L, 3);
    w.CmHalfPlane();
    EXPECT_FALSE(w.IsHalfPlane());
    EXPECT_EQ(w.Figure().points[0].y, 3);
}
