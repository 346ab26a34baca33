#pragma once
// What the tests of the sphere's construction steps share: a spherical test window
// with a step runner and the engine's lines and circles, points by latitude and
// longitude, comparisons of sphere points, and the check that a failing step left
// exactly its placeholders.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/exec/ExecContext.h"
#include "kernel/Vec3.h"
#include "sphere/support/SphereTestWin.h"

namespace kvtest {

using kv::Real;
using kv::TFigureModel;
using kv::TStep;
using kv::TVec3;

// A spherical test window with the step runner the tests share.
struct TSphStepsFigure {
    kvtest::TSphereTestWin w;
    TFigureModel& m = w.Figure();

    int16_t P(Real x, Real y, Real z) { return w.Point(x, y, z); }
    int16_t P(TVec3 v) { return w.Point(v.x, v.y, v.z); }
    TVec3 At(int i) const { return m.points3[i]; }
    int16_t Run(TStep& step, std::string* text = nullptr) {
        kv::TExecContext ctx{m, step, true, w.Environment()};
        return w.Executors().Execute(step.type, ctx, text);
    }
    // A line record a-b (whole great circle with `whole`) made by the engine's steps.
    int16_t Line(int16_t a, int16_t b, bool whole) {
        TStep s(whole ? 116 : 111, {a, b});
        EXPECT_EQ(Run(s), 0);
        return m.LastSegment();
    }
    // A full circle about c through p.
    int16_t Circle(int16_t c, int16_t p) {
        TStep s(91, {c, p});
        EXPECT_EQ(Run(s), 0);
        return m.LastCircle();
    }
};

inline TVec3 SphStepsLatLon(Real lat, Real lon) {
    return {cosl(lat) * cosl(lon), cosl(lat) * sinl(lon), sinl(lat)};
}

inline ::testing::AssertionResult SphStepsSame(TVec3 got, TVec3 want, long double tol = 1e-15L) {
    if (kv::Vec3TaxicabDistance(got, want) <= 3 * tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << static_cast<double>(got.x) << ", " << static_cast<double>(got.y) << ", "
           << static_cast<double>(got.z) << ") vs (" << static_cast<double>(want.x) << ", "
           << static_cast<double>(want.y) << ", " << static_cast<double>(want.z) << ")";
}

// The ends of the tables, to see what a step left.
struct TSphStepsEnds {
    int points, segments, circles;
};
inline TSphStepsEnds SphStepsEndsOf(const TFigureModel& m) {
    return {m.LastPoint(), m.LastSegment(), m.LastCircle()};
}
// Exactly the placeholders: undefined points, lines and circles not shown.
inline void ExpectSphStepsPlaceholders(const TFigureModel& m, TSphStepsEnds before, int points, int segments,
                                       int circles) {
    ASSERT_EQ(m.LastPoint(), before.points + points);
    ASSERT_EQ(m.LastSegment(), before.segments + segments);
    ASSERT_EQ(m.LastCircle(), before.circles + circles);
    for (int i = before.points + 1; i <= m.LastPoint(); ++i)
        EXPECT_FALSE(m.IsPointDefined(i)) << i;
    for (int i = before.segments + 1; i <= m.LastSegment(); ++i)
        EXPECT_FALSE(m.segments[i].shown) << i;
    for (int i = before.circles + 1; i <= m.LastCircle(); ++i)
        EXPECT_FALSE(m.circles[i].shown) << i;
}

} // namespace kvtest
