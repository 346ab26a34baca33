// A spherical window painted twice draws the same picture and changes nothing. A point
// on the far side of the sphere is hidden: the window flags it when the points are
// projected, before any paint, and the paints only read the flags.

#include <gtest/gtest.h>

#include "kernel/Vec3.h"
#include "sphere/support/SphereTestWin.h"
#include "support/PaintTwice.h"

namespace kv {
namespace {

TEST(SpherePaintTwice, PaintingTwiceDrawsTheSamePictureAndChangesNothing) {
    kvtest::TSphereTestWin w;
    TVec3 toEye = w.Camera().observer;
    ASSERT_TRUE(Vec3Normalize(toEye));
    const int16_t near = w.Point(toEye.x, toEye.y, toEye.z);
    const int16_t far = w.Point(-toEye.x, -toEye.y, -toEye.z);
    w.ProjectPoints(-1);
    EXPECT_EQ(w.Figure().visible[near], 1);
    EXPECT_EQ(w.Figure().visible[far], 0);
    const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
    EXPECT_TRUE(t.drawn);
    EXPECT_TRUE(t.samePicture);
    EXPECT_EQ(t.between, t.before);
    EXPECT_EQ(t.after, t.before);
}

// A slider's change leaves a data sample due; the spherical window takes it once the
// figure follows, while data are collected, as the other kinds do.
TEST(SpherePaintTwice, ASliderStepTakesTheDueDataSampleOnce) {
    kvtest::TSphereTestWin w;
    w.AddMeasure("2+3", 0, true);
    w.CommandState().dataCollection = true;
    w.AnimSettings().parameterChanged = true;
    w.AfterParameterStep();
    EXPECT_EQ(w.DataSamples().size(), 1u);
    EXPECT_FALSE(w.AnimSettings().parameterChanged);
    w.AfterParameterStep();
    EXPECT_EQ(w.DataSamples().size(), 1u);
}

} // namespace
} // namespace kv
