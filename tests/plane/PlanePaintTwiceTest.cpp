// A plane window painted twice draws the same picture and changes nothing: neither the
// figure, nor the view, nor the data samples. Each case sets up what a paint once
// changed: a data sample a slider left pending while data are collected, and a
// hyperbolic window whose model's default view waited for its first paint.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "plane/support/PlaneTestWin.h"
#include "support/PaintTwice.h"

namespace kv {
namespace {

using kvtest::TPlaneTestWin;

struct TPaintCase {
    const char* name;
    bool hyperbolic;
    std::function<void(TPlaneTestWin&)> setUp;
};

TEST(PlanePaintTwice, PaintingTwiceDrawsTheSamePictureAndChangesNothing) {
    const TPaintCase cases[] = {
        {"a data sample pending while data are collected", false,
         [](TPlaneTestWin& w) {
             const int16_t a = w.Point(-1, 0), b = w.Point(1, 0);
             ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
             w.Circle(a, b);
             w.AddMeasure("2+3", 0, true);
             w.CommandState().dataCollection = true;
             w.AnimSettings().parameterChanged = true;
         }},
        {"a made hyperbolic window with a view of its own", true,
         [](TPlaneTestWin& w) {
             kvtest::Script().Clear();
             ASSERT_TRUE(w.Create());
             ASSERT_EQ(w.SetViewByCentre(0.2L, 0.1L, 0.6L), 0);
             const int16_t a = w.Point(-0.3L, 0), b = w.Point(0.4L, 0.2L), c = w.Point(0, 0.5L);
             ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
             w.Line(b, c, true, true);
             w.Circle(a, c);
         }},
    };
    for (const TPaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPlaneTestWin w(c.hyperbolic);
        c.setUp(w);
        if (HasFatalFailure()) return;
        const TViewState view = w.ViewState();
        const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
        EXPECT_TRUE(t.drawn);
        EXPECT_TRUE(t.samePicture);
        EXPECT_EQ(t.between, t.before);
        EXPECT_EQ(t.after, t.before);
        EXPECT_EQ(w.ViewState().halfWidth, view.halfWidth);
        EXPECT_TRUE(w.DataSamples().empty());
        if (w.IsCreated()) w.Destroy();
    }
}

} // namespace
} // namespace kv
