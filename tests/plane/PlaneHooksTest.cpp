// The plane window's placements read its view as it is now: a parallelogram, kite
// or trapezium made by a command starts below and left of the centre of what the
// window shows, however far that lies from the origin.
#include <gtest/gtest.h>

#include "plane/support/PlaneTestWin.h"

namespace kv {
namespace {

TEST(PlaneHooks, AQuadrilateralStartsNearTheCentreOfTheWindowsView) {
    struct Case {
        int16_t type;
        Real cx, cy, hw, hh;
    };
    for (const Case& c : {Case{56, 100, 50, 5, 4}, Case{58, -40, 7, 2, 2}, Case{63, 0.5L, -300, 10, 6}}) {
        SCOPED_TRACE(c.type);
        kvtest::TPlaneTestWin w;
        ASSERT_EQ(w.SetViewBox(c.cx, c.cy, c.hw, c.hh, false), 0);
        const TViewBox view = w.GeometryHooks().ViewBox();
        ASSERT_EQ(view.centre.x, c.cx);
        ASSERT_EQ(view.centre.y, c.cy);
        ASSERT_EQ(w.RunStep(c.type, {-1, -1, -1, 0, 0, -1}, "1", "60", "1"), 0);
        // The first vertex is the centre less reals 3 and 4, each drawn between 0.4
        // of the half size and 1.
        const TVec2 first = w.Figure().points[0];
        const TStep& step = *w.History().Last();
        EXPECT_EQ(first.x, view.centre.x - step.reals[3]);
        EXPECT_EQ(first.y, view.centre.y - step.reals[4]);
        for (auto [offset, half] :
             {std::pair{step.reals[3], view.halfWidth}, {step.reals[4], view.halfHeight}}) {
            EXPECT_GE(offset, std::min<Real>(0.4L * half, 1));
            EXPECT_LE(offset, std::max<Real>(0.4L * half, 1));
        }
    }
}

} // namespace
} // namespace kv
