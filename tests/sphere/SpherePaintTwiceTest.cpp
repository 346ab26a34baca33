// A spherical window painted twice draws the same picture and changes nothing. A point
// on the far side of the sphere is hidden: the window flags it when the points are
// projected, before any paint, and the paints only read the flags.

#include <gtest/gtest.h>

#include <QWidget>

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

// The set-up fits the sphere to the area the window has then; the window fits it
// again when it first shows on the screen, in the area it really has. A paint before
// that draws the view as it stands and changes nothing.
TEST(SpherePaintTwice, TheFirstShowFitsTheSphereAndAPaintDoesNot) {
    kvtest::TSphereTestWin w;
    ASSERT_TRUE(w.Create());
    // The native window not yet shown: its client area takes the size it will show in.
    w.ClientWidget()->resize(700, 400);
    const TWindowRect client = w.ClientRect();
    w.EvSize(client.width, client.height);
    const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
    EXPECT_TRUE(t.drawn);
    EXPECT_TRUE(t.samePicture);
    EXPECT_EQ(t.between, t.before);
    EXPECT_EQ(t.after, t.before);
    w.EvFirstShown();
    const std::string shown = kvtest::PaintStateDigest(w);
    EXPECT_NE(shown, t.before);
    // What it shows is the sphere fitted to that area; a later show fits nothing.
    w.FitViewToScene();
    EXPECT_EQ(kvtest::PaintStateDigest(w), shown);
    w.ClientWidget()->resize(500, 500);
    w.EvSize(500, 500);
    const std::string resized = kvtest::PaintStateDigest(w);
    w.EvFirstShown();
    EXPECT_EQ(kvtest::PaintStateDigest(w), resized);
    w.Destroy();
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
