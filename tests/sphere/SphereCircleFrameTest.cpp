// A circle of the sphere (step 91, centre and point) gets its frame with the record:
// the frame the painters and hit tests read, against closed forms.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/support/TestEnvironment.h"

using namespace kv;

namespace {

// Both sides are cast to double before the subtraction. Doubles near 0.6 lie about 1e-16 apart, so
// at 1e-18 a nonzero component has to round to the very same double, while an expected zero still
// tolerates a tiny residue.
void ExpectVecNear(TVec3 a, TVec3 b, const char* what) {
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), 1e-18) << what;
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), 1e-18) << what;
    EXPECT_NEAR(static_cast<double>(a.z), static_cast<double>(b.z), 1e-18) << what;
}

// The expected vectors follow from the unit pole and the point. For pole (0, 1, 0) and point (0,
// 0.6, 0.8), the centre is 0.6 along the pole, the radial is the remainder (0, 0, 0.8), and pole x
// radial gives the binormal (0.8, 0, 0).
TEST(SphereCircleFrames, MadeWithTheCircle) {
    struct TCase {
        TVec3 pole, point;
        TVec3 centre, radial, binormal;
        // Negative once the point lies more than a quarter turn from the pole, as in the last
        // case.
        double height; // pi/2 minus the angular radius
    } cases[] = {
        {{0, 0, 1}, {0.6L, 0, 0.8L}, {0, 0, 0.8L}, {0.6L, 0, 0}, {0, 0.6L, 0}, std::asin(0.8)},
        {{0, 1, 0}, {0, 0.6L, 0.8L}, {0, 0.6L, 0}, {0, 0, 0.8L}, {0.8L, 0, 0}, std::asin(0.6)},
        {{0, 0, 2}, {0.6L, 0, 0.8L}, {0, 0, 0.8L}, {0.6L, 0, 0}, {0, 0.6L, 0}, std::asin(0.8)}, // pole scaled
        {{0, 0, 1}, {0, 0.6L, -0.8L}, {0, 0, -0.8L}, {0, 0.6L, 0}, {-0.6L, 0, 0}, std::asin(-0.8)},
    };
    for (const TCase& c : cases) {
        TFigureModel m(TFigureCapacities::Spherical());
        kvtest::TBareEnvironment env(1);
        m.AddPoint3D(c.pole.x, c.pole.y, c.pole.z, -1, -1);
        m.AddPoint3D(c.point.x, c.point.y, c.point.z, -1, -1);
        TStep step(91, {0, 1});
        TExecContext ctx{m, step, true, env.env};
        ASSERT_EQ(StepCircleCentrePoint(ctx, nullptr), 0);
        ASSERT_EQ(m.LastCircle(), 0);
        const TSphCircleFrame& f = m.circleFrames[0];
        ExpectVecNear(f.centre, c.centre, "centre");
        ExpectVecNear(f.radial, c.radial, "radial");
        ExpectVecNear(f.binormal, c.binormal, "binormal");
        // Looser than the vector checks because the expected height comes from std::asin in double
        // precision.
        EXPECT_NEAR(static_cast<double>(f.height), c.height, 1e-15);
    }
}

} // namespace
