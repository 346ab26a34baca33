// The graph window resized as the display resizes it: the size event first, then a
// paint. Its text labels held in the view frame keep their place relative to the
// frame (their offsets follow the half sizes of the view), the axis texts sit by the
// axes of the new picture, and painting again changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/support/GraphTestWin.h"
#include "engine/win/GraphWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "support/NativeDialog.h"
#include "support/PaintTwice.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::TGraphSourceWin;

// The graph's client area brought to `width` × `height` as the display does it: the
// window moves, the size event reaches the window, then it paints.
void ResizeGraphAsTheDisplayDoes(TGraphWin& g, int width, int height) {
    // The frame around the client (its menu bar) keeps its size.
    const TWindowRect r = g.WindowRect(), client = g.ClientRect();
    g.MoveWindow({r.x, r.y, width + r.width - client.width, height + r.height - client.height});
    for (int i = 0; i < 50 && (g.ClientRect().width != width || g.ClientRect().height != height); ++i)
        kvtest::Settle(20);
    ASSERT_EQ(g.ClientRect().width, width);
    ASSERT_EQ(g.ClientRect().height, height);
    g.EvSize(width, height);
    TBitmap picture(width, height);
    g.Paint(*MakeBitmapDc(picture));
}

struct TResizeCase {
    int width, height;
};

TEST(GraphResize, FrameLabelsFollowTheHalfSizesAndAxisTextsTheAxes) {
    // Wider, taller, both, neither; centre mode keeps the half-width, so only the
    // half-height follows the area: h/w × the same aspect and half-width.
    const TResizeCase cases[] = {{600, 300}, {400, 500}, {300, 300}, {420, 360}};
    for (const TResizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        kvtest::Script().Clear();
        TGraphSourceWin source;
        source.MoveWindow({20, 20, 500, 400});
        ASSERT_TRUE(source.Create());
        source.EngineModel().graph.placement = {40, 40, 420, 360, 0};
        source.AddFormulas({"#*2", "#*#"});
        ASSERT_EQ(source.OpenGraphWindow(), 0);
        TGraphWin& g = *source.Graph();
        ASSERT_FALSE(g.ViewState().cornerMode);
        kvtest::Settle(100);
        const TWindowRect before = g.ClientRect();
        ASSERT_GT(before.width, 0);
        // A first paint at the size it shows in.
        ResizeGraphAsTheDisplayDoes(g, before.width, before.height);
        TTextLabel label;
        label.SetText("rotulo");
        label.attachment = AttachViewFrame;
        label.shown = 1;
        label.xLeft = 1.5L;
        label.yTop = 2.5L;
        g.Labels().push_back(label);
        const Real halfWidth = g.ViewState().halfWidth;

        ResizeGraphAsTheDisplayDoes(g, c.width, c.height);
        const Real heightRatio = (Real(c.height) / c.width) / (Real(before.height) / before.width);
        EXPECT_NEAR(g.ViewState().halfWidth, halfWidth, 1e-15L);
        EXPECT_NEAR(g.Labels()[0].xLeft, 1.5L, 1e-15L);
        EXPECT_NEAR(g.Labels()[0].yTop, 2.5L * heightRatio, 1e-15L);
        // The horizontal axis text ends 4 pixels from the right edge; the vertical one
        // starts 4 rows below the top, as a new layout places them.
        const TViewState& v = g.ViewState();
        const TTextLabel& h = g.Measures()[0];
        const TTextLabel& vert = g.Measures()[1];
        EXPECT_NEAR(g.PixelOfX(v.centre.x + h.xRight), c.width - GraphLabelEdgeGap, 1);
        EXPECT_NEAR(g.PixelOfY(v.centre.y + vert.yTop), GraphLabelEdgeGap, 1);
        // Painting again changes nothing of the labels, the view or the picture.
        const TTextLabel labelAfter = g.Labels()[0], hAfter = h, vertAfter = vert;
        const kvtest::TTwoPaints t = kvtest::PaintTwice(g);
        EXPECT_TRUE(t.samePicture);
        EXPECT_EQ(t.between, t.before);
        EXPECT_EQ(t.after, t.before);
        EXPECT_EQ(g.Labels()[0].yTop, labelAfter.yTop);
        EXPECT_EQ(g.Measures()[0].yTop, hAfter.yTop);
        EXPECT_EQ(g.Measures()[1].xLeft, vertAfter.xLeft);
        source.Destroy();
    }
}

// The current point is placed when the source asks the graph to follow it, and when
// the view moves; a paint draws it where it is.
TEST(GraphResize, APaintDrawsTheCurrentPointWhereTheLastRedrawPutIt) {
    kvtest::Script().Clear();
    TGraphSourceWin source;
    source.MoveWindow({20, 20, 500, 400});
    ASSERT_TRUE(source.Create());
    source.AddFormulas({"#", "#*#"});
    source.Var(0).value = 0.25L;
    ASSERT_EQ(source.OpenGraphWindow(), 0);
    TGraphWin& g = *source.Graph();
    EXPECT_EQ(g.CurrentPoint(), TVec2(0.25L, 0.0625L));
    // The source moves without a word to the graph: a repaint shows the old place.
    source.Var(0).value = 0.5L;
    const TWindowRect client = g.ClientRect();
    TBitmap picture(client.width, client.height);
    g.InvalidateBuffer(0);
    g.Paint(*MakeBitmapDc(picture));
    EXPECT_EQ(g.CurrentPoint(), TVec2(0.25L, 0.0625L));
    source.RedrawGraph();
    EXPECT_EQ(g.CurrentPoint(), TVec2(0.5L, 0.25L));
    // Another pair of texts: the next redraw places the point by them.
    ASSERT_TRUE(g.SetChoices(1, 0));
    source.Var(0).value = 0.75L;
    source.RedrawGraph();
    EXPECT_EQ(g.CurrentPoint(), TVec2(0.5625L, 0.75L));
    source.Destroy();
}

} // namespace
} // namespace kv
