// The axes of the 3-D view: arrowheads and labels only at the ends the observer sees,
// the hidden part dotted in the dotted mode and left out in the painted mode, nothing
// when the origin is out of view or the axes are off.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DcRecording.h"
#include "solidview/paint/Axes.h"
#include "support/SolidViewTestWin.h"

using namespace kv;

namespace {

// Seen from (8, 3, 2), a square in the plane x = 5 (y 1..2, z 0.5..1.5) hides the end of
// the x axis (2, 0, 0) and lets the ends of y and z be seen.
struct TAxesScene {
    kvtest::TSolidViewTestWin w;
    TAxesScene() {
        const int16_t a = w.Point(5, 1, 0.5L), b = w.Point(5, 2, 0.5L), c = w.Point(5, 2, 1.5L),
                      d = w.Point(5, 1, 1.5L);
        w.Face({a, b, c, d});
        w.Look({8, 3, 2}, {0.5L, 0.5L, 0.5L});
        w.MutableView().SetViewCentreHalf(0, 0, 3, 3, false);
        w.ProjectPoints(-1);
        w.SolidModel().sceneTolerance = 1e-4L;
    }
    TAxes3DLook Look() const {
        TAxes3DLook look;
        look.shown = true;
        look.labels = true;
        look.arrows = true;
        look.pointRadius = 0.05L;
        return look;
    }
};

struct TAxesDrawn {
    std::vector<std::string> labels;
    int arrowheads = 0;
    int dotted = 0;
};

TAxesDrawn DrawAxesWith(TAxesScene& s, int16_t mode, const TAxes3DLook& look) {
    TSolidViewContext ctx = s.w.ViewContext();
    ctx.options.mode = mode;
    TRecordingDc dc;
    DrawAxes3D(ctx, dc, look, TVec3(2, 2, 2));
    TAxesDrawn out;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op == TDcOp::TextOut) out.labels.push_back(r.text);
        out.arrowheads += r.op == TDcOp::Polygon;
        out.dotted += r.op == TDcOp::Polyline && r.state.pen.style == TPenStyle::Dot;
    }
    std::sort(out.labels.begin(), out.labels.end());
    return out;
}

TEST(SolidAxes, ArrowsAndLabelsOnlyAtVisibleEnds) {
    TAxesScene s;
    const TAxesDrawn dotted = DrawAxesWith(s, SolidModeDotted, s.Look());
    EXPECT_EQ(dotted.labels, (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(dotted.arrowheads, 2);
    EXPECT_GE(dotted.dotted, 1); // the hidden end of x
    const TAxesDrawn painted = DrawAxesWith(s, SolidModePainted, s.Look());
    EXPECT_EQ(painted.labels, (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(painted.dotted, 0);
    // With hidden lines shown every end is seen.
    const TAxesDrawn shown = DrawAxesWith(s, SolidModeShown, s.Look());
    EXPECT_EQ(shown.labels, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(shown.arrowheads, 3);
}

TEST(SolidAxes, NothingWhenOffOrTheOriginIsOutOfView) {
    TAxesScene s;
    TAxes3DLook off = s.Look();
    off.shown = false;
    const TAxesDrawn none = DrawAxesWith(s, SolidModeShown, off);
    EXPECT_TRUE(none.labels.empty());
    EXPECT_EQ(none.arrowheads, 0);
    s.w.MutableView().SetViewCentreHalf(50, 50, 1, 1, false);
    const TAxesDrawn away = DrawAxesWith(s, SolidModeShown, s.Look());
    EXPECT_TRUE(away.labels.empty());
    EXPECT_EQ(away.arrowheads, 0);
}

TEST(SolidAxes, FixedLengthsStayAndFreeOnesFollowTheView) {
    kvtest::TSolidViewTestWin w;
    w.Look(DefaultObserver, DefaultViewCentre);
    w.MutableView().SetViewCentreHalf(0, 0, 3, 3, false);
    w.SolidModel().options.fixedAxisLengths = true;
    w.SolidModel().options.axisLengths = TVec3(100, 0.5L, 7);
    w.ComputeAxisLengths();
    EXPECT_EQ(w.SolidModel().options.axisLengths.x, 100);
    w.SolidModel().options.fixedAxisLengths = false;
    w.ComputeAxisLengths();
    const TVec3 l = w.SolidModel().options.axisLengths;
    for (Real a : {l.x, l.y, l.z}) {
        EXPECT_GT(a, 0.45L);
        EXPECT_LT(a, 200);
    }
    // Each end lies in the view, and a tenth more would still lie within the bisection's
    // last step of its border.
    EXPECT_TRUE(w.IsInView(ProjectPoint(w.Camera(), TVec3(l.x, 0, 0))));
}

} // namespace
