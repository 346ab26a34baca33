// Finding a point of a spherical figure near a sphere point.

#include <gtest/gtest.h>

#include "sphere/model/SpherePoints.h"

using namespace kv;

namespace {

TEST(SpherePointSearch, FirstDefinedPointStrictlyWithinTheTolerance) {
    TFigureModel m(TFigureCapacities::Spherical());
    m.AddPoint3D(0, 0, 1, -1, -1);     // 0, undefined below
    m.AddPoint3D(0, 0, 1, -1, -1);     // 1
    m.AddPoint3D(0, 0.25L, 1, -1, -1); // 2
    m.AddPoint3D(0, 0.1L, 1, -1, -1);  // 3
    m.defined[0] = 0;
    struct TCase {
        TVec3 p;
        Real tol;
        int16_t found;
    } cases[] = {
        {{0, 0, 1}, 0.05L, 1},         // the undefined point 0 is passed over
        {{0, 0.25L, 1}, 0.05L, 2},     // a later point
        {{0, 0.2L, 1}, 0.2L, 2},       // 0.2 from point 1 is not below 0.2
        {{0, 0.2L, 1}, 0.2000001L, 1}, // the first in index order, not the nearest
        {{1, 0, 0}, 0.5L, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindPointNear(m, c.p, c.tol), c.found) << static_cast<double>(c.tol);
    EXPECT_EQ(FindPointNear(TFigureModel(TFigureCapacities::Spherical()), TVec3{0, 0, 1}, 1), -1);
}

} // namespace
