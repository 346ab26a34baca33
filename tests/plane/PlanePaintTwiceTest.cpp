// A plane window painted twice draws the same picture and changes nothing: neither the
// figure, nor the view, nor the data samples. Each case sets up what a paint once
// changed: a data sample a slider left pending while data are collected, a
// hyperbolic window whose model's default view waited for its first paint, and the
// conics, whose eccentricity and shape a paint once computed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kernel/BinaryIO.h"
#include "kernel/Records.h"
#include "plane/model/Conics.h"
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

// What the conics are drawn from: each conic's value and its flag, each five-point
// conic's stored form with its computed and circle bytes.
std::string ConicDigest(TPlaneTestWin& w) {
    TBinaryWriter out;
    for (const TPlaneConic& c : w.PlaneModel().conics) {
        out.Real10(c.value);
        out.U8(c.valueCurrent ? 1 : 0);
    }
    for (const TConic5Node& n : w.PlaneModel().conics5) {
        WriteRecord(out, n);
        out.U8(n.computed);
        out.U8(n.circle);
    }
    return std::string(out.Data().begin(), out.Data().end());
}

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
        {"a directrix conic with a formula and a five-point conic, after a replay", false,
         [](TPlaneTestWin& w) {
             // Free points made by steps, as the user makes them: the replay keeps them.
             const TVec2 at[8] = {{-2, -1}, {2, -1},    {0, 0.5L}, {1.5L, 0},
                                  {0, 1},   {-1.5L, 0}, {0, -1},   {0.9L, 0.8L}};
             for (const TVec2 p : at) {
                 w.Figure().points[w.Figure().LastPoint() + 1] = p;
                 ASSERT_EQ(w.RunStep(121, {w.FreeLabelCode()}), 0);
             }
             const int16_t a = 0, b = 1, f = 2;
             ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
             TPlaneConic conic;
             conic.points = {a, b, f};
             conic.kind = ConicDirectrix;
             conic.colour = 4;
             conic.expression = "#/2";
             w.PlaneModel().conics = {conic};
             TConic5Node node;
             InitConic5Node(&node);
             for (int i = 0; i < 5; ++i)
                 node.points[i] = int16_t(3 + i);
             node.colour = 5;
             w.PlaneModel().conics5 = {node};
             w.Expr().AnimVar(0).value = 1.2L;
             // A slider's change: the figure is rebuilt.
             w.ReplayHistory(nullptr, 0);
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
        const std::string conics = ConicDigest(w);
        const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
        EXPECT_EQ(ConicDigest(w), conics);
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
