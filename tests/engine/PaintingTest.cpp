// Painting of a construction window through its three layers, the fill regions with
// their brushes and raster operations, the temporary-trace marks, and the life cycle
// (clearing a document, New).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "AllocationCounter.h"
#include "NullDc.h"
#include "engine/support/PaintTestWin.h"
#include "engine/win/Figr11Win.h"
#include "framework/Palette.h"
#include "framework/TextWin.h"
#include "platform/DcRecording.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::TPaintTestWin;

// 600 x 400 over [-6, 6] x [-4, 4], the origin at (300, 200).
void Frame(TPaintTestWin& w) {
    // These numbers make 50 pixels to the unit with y pointing up, so (1, 2) falls on pixel (350,
    // 100). The pixel checks below are worked out from this.
    kvtest::FrameView(w);
}

int Blits(const TRecordingDc& dc) {
    int n = 0;
    // A comparison adds 1 for a block copy and 0 for any other record.
    for (const TDcRecord& r : dc.Records())
        n += r.op == TDcOp::BitBlt;
    return n;
}

// The defaulted comparison lets a whole paint be checked in one expectation, and the stream
// operator below makes Google Test print the three counts by name when it fails.
struct TLayerCounts {
    int backgrounds, figures, tops;
    friend bool operator==(const TLayerCounts&, const TLayerCounts&) = default;
};
std::ostream& operator<<(std::ostream& os, const TLayerCounts& c) {
    return os << "{background " << c.backgrounds << ", figure " << c.figures << ", top " << c.tops << "}";
}

// What one more paint redraws.
TLayerCounts PaintAgain(TPaintTestWin& w) {
    // The counters add up over paints, so they are cleared first and the result speaks of this
    // paint alone. Since it really paints, a call also leaves the layers up to date, and several
    // tests use it just for that.
    w.ResetCounts();
    TRecordingDc dc;
    w.Paint(dc);
    EXPECT_EQ(Blits(dc), 1) << "the composed picture is copied once";
    return {w.backgrounds, w.figureLayers, w.topLayers};
}

class PaintingLayers : public ::testing::Test {
protected:
    // The script is shared between tests; a leftover answer or record would leak into this one.
    void SetUp() override { kvtest::Script().Clear(); }
};

TEST_F(PaintingLayers, PlaneWindowWithAnUnchangedViewRedrawsNothingOnASecondPaint) {
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    const TLayerCounts first = PaintAgain(w);
    // The first paint may draw the background more than once, so only a lower bound is checked;
    // the later paints are checked exactly.
    EXPECT_GE(first.backgrounds, 1);
    EXPECT_EQ(first.tops, 1);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 0, 0}));
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 0, 0}));
}

TEST_F(PaintingLayers, HyperbolicWindowRedrawsItsBackgroundOnEveryPaint) {
    TPaintTestWin w(true);
    Frame(w);
    // The point lies inside the unit disc of the hyperbolic model, at a distance of about 0.22
    // from its centre.
    w.Fixed(0.1L, 0.2L);
    // The result of the first paint is dropped: every layer is new then, and the counts would say
    // nothing about repeated paints.
    PaintAgain(w);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{1, 1, 1}));
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{1, 1, 1}));
}

TEST_F(PaintingLayers, AFigureChangeRebuildsTheFigureAndTopLayersOnly) {
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    PaintAgain(w);
    // A new point leaves the view alone, so the background stays. The top layer lies over the
    // figure layer and is drawn again along with it; undoing the point has the same effect.
    w.Fixed(2, -1);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 1, 1}));
    ASSERT_TRUE(w.UndoRedo(0));
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 1, 1}));
}

TEST_F(PaintingLayers, AViewChangeRedrawsTheBackgroundOnce) {
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    PaintAgain(w);
    ASSERT_EQ(w.Zoom(true), 0);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{1, 1, 1}));
    // The second paint shows that the first one left the layers valid and did not keep redrawing
    // because of the zoom.
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 0, 0}));
}

TEST_F(PaintingLayers, AnAxesChangeRebuildsTheFigureLayer) {
    TPaintTestWin w;
    Frame(w);
    PaintAgain(w);
    // The flag is a request to the next paint, which rebuilds the figure layer and clears the
    // flag; the paint after that finds nothing to do.
    w.MutableView().SetAxesChanged(true);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 1, 1}));
    EXPECT_FALSE(w.ViewState().axesChanged);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 0, 0}));
}

TEST_F(PaintingLayers, TheDraggedPointReachesTheTopLayer) {
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    PaintAgain(w);
    TRecordingDc dc;
    w.ResetCounts();
    // All layers are valid after the paint above, and still the top layer is drawn, since it has
    // to show the dragged point. Index 0 must not be taken for no point at all; that is what -1
    // below stands for.
    w.PaintFigure(dc, 0); // index 0 is a point too
    EXPECT_EQ((TLayerCounts{w.backgrounds, w.figureLayers, w.topLayers}), (TLayerCounts{0, 0, 1}));
    EXPECT_EQ(w.lastTopPoint, 0);
    w.ResetCounts();
    w.PaintFigure(dc, -1);
    EXPECT_EQ(w.topLayers, 1);
    EXPECT_EQ(w.lastTopPoint, -1);
}

TEST_F(PaintingLayers, AFrameDrawsEveryLayerAndTheNextPaintOnlyCopiesIt) {
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    PaintAgain(w);
    w.ResetCounts();
    // Unlike a paint, this draws all three layers although they are valid, and leaves them valid,
    // so the paint that follows has only the copy to make.
    w.RenderFrame();
    EXPECT_EQ((TLayerCounts{w.backgrounds, w.figureLayers, w.topLayers}), (TLayerCounts{1, 1, 1}));
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 0, 0}));
}

TEST_F(PaintingLayers, ANewClientSizeRebuildsTheLayersAndClearsTheViewStack) {
    TPaintTestWin w;
    Frame(w);
    PaintAgain(w);
    ASSERT_EQ(w.Zoom(true), 0);
    // The zoom must have put a view on the stack, or the check for an empty stack after the resize
    // would prove nothing.
    ASSERT_GT(w.View().StackSize(), 0u);
    PaintAgain(w);
    w.MoveWindow({0, 0, 300, 200});
    const TLayerCounts resized = PaintAgain(w);
    EXPECT_GE(resized.backgrounds, 1);
    EXPECT_EQ(resized.figures, 1);
    EXPECT_EQ(w.View().StackSize(), 0u);
    ASSERT_NE(w.Layer(TFigr10Win::LayerTop), nullptr);
    // The layer's bitmap has to follow the client area, from 600 pixels wide to 300.
    EXPECT_EQ(w.Layer(TFigr10Win::LayerTop)->Width(), 300);
}

// The names the pieces disagree on: the figure layer's drawer is DrawFigureLayer (the
// background is the base layer), PaintFigure takes the dragged point, and the view
// reset of command 764 is RestoreFigureView.
static_assert(std::is_same_v<decltype(&TFigr10Win::DrawFigureLayer), void (TFigr10Win::*)(TDeviceContext&)>);
// Checked when compiling: a change of name, parameters or result stops the build here.
static_assert(std::is_same_v<decltype(&TFigr10Win::PaintFigure), void (TFigr10Win::*)(TDeviceContext&, int)>);
static_assert(std::is_same_v<decltype(&TFigr11Win::RestoreFigureView), void (TFigr11Win::*)()>);

TEST_F(PaintingLayers, RenderToBitmapCopiesThePictureAndDrawsTheTopLayerAgain) {
    TPaintTestWin w;
    Frame(w);
    TRecordingDc dc;
    // This has to come before the first paint, while there is no composed picture to copy. A null
    // target below is refused as well, even though a picture exists by then.
    EXPECT_FALSE(w.RenderToBitmap(&dc)) << "nothing painted yet";
    PaintAgain(w);
    w.ResetCounts();
    EXPECT_TRUE(w.RenderToBitmap(&dc));
    EXPECT_EQ(Blits(dc), 1);
    // The background and the figure come with the copied picture; just the top layer is drawn
    // anew.
    EXPECT_EQ((TLayerCounts{w.backgrounds, w.figureLayers, w.topLayers}), (TLayerCounts{0, 0, 1}));
    EXPECT_FALSE(w.RenderToBitmap(nullptr));
}

TEST_F(PaintingLayers, TheFigureLayerIsDrawnByDrawFigureLayerOverTheBackground) {
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    PaintAgain(w);
    // The figure layer alone: the background stays, DrawFigureLayer draws again.
    w.InvalidateBuffer(TFigr10Win::LayerFigure);
    EXPECT_EQ(PaintAgain(w), (TLayerCounts{0, 1, 1}));
}

// --- fill regions ---------------------------------------------------------------------------

TEST(FillRegions, HatchCodesGiveTheirBrushes) {
    const TColorRef c = Rgb(10, 20, 30);
    struct {
        // Codes 1 to 6 select a hatch. Anything else, such as 0, 7 or -1, falls back to a solid
        // brush of the same colour.
        int hatch;
        TBrush brush;
    } cases[] = {
        {0, TBrush::Solid(c)},
        {1, TBrush::Hatched(THatch::BDiagonal, c)},
        {2, TBrush::Hatched(THatch::Cross, c)},
        {3, TBrush::Hatched(THatch::DiagCross, c)},
        {4, TBrush::Hatched(THatch::FDiagonal, c)},
        {5, TBrush::Hatched(THatch::Horizontal, c)},
        {6, TBrush::Hatched(THatch::Vertical, c)},
        {7, TBrush::Solid(c)},
        {-1, TBrush::Solid(c)},
    };
    for (const auto& k : cases)
        EXPECT_EQ(TFigr10Win::FillBrush(k.hatch, c), k.brush) << "hatch " << k.hatch;
}

TEST(FillRegions, FillModesGiveTheirRasterOperations) {
    struct {
        // 901 to 903 are also the ids of the menu commands that set the mode. Values outside them,
        // such as 0 and 904, draw by plain copying.
        int16_t mode;
        TRop2 rop;
    } cases[] = {
        {901, TRop2::Copy}, {902, TRop2::NotXor}, {903, TRop2::Xor}, {0, TRop2::Copy}, {904, TRop2::Copy}};
    for (const auto& k : cases)
        EXPECT_EQ(TFigr10Win::FillRasterOp(k.mode), k.rop) << k.mode;
}

// Two squares overlapping in [0, 1] x [-1, 1]: A = [-2, 1] x [-1, 2] (palette colour a)
// drawn first, then B = [0, 3] x [-2, 1] (colour b).
class FillPixels : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::Script().Clear();
        Frame(w);
        // Only the index of each square's first corner is kept. AddSquare counts on from it, so
        // the four corners must be added one after another and in order round the square.
        const int a0 = w.Fixed(-2, -1);
        w.Fixed(1, -1), w.Fixed(1, 2), w.Fixed(-2, 2);
        const int b0 = w.Fixed(0, -2);
        w.Fixed(3, -2), w.Fixed(3, 1), w.Fixed(0, 1);
        AddSquare(a0, a, 0);
        AddSquare(b0, b, 0);
    }
    void AddSquare(int first, int16_t colour, int16_t hatch) {
        TFillRegion r;
        for (int i = 0; i < 4; ++i)
            r.points[i] = static_cast<int16_t>(first + i);
        // -1 ends the list of corners.
        r.points[4] = -1;
        r.colour = colour;
        r.hatch = hatch;
        // Regions are drawn in the order of this list, so with plain copying the square added last
        // covers the other.
        w.Figure().fillRegions.regions.push_back(r);
    }
    // The regions drawn over white; the colours at a point of A only, of B only, of
    // both and of neither.
    std::array<uint32_t, 4> Draw() {
        // A new white bitmap for each call keeps one fill mode from combining with what the mode
        // before it drew.
        TBitmap bitmap(600, 400, Rgb(255, 255, 255));
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap);
        w.DrawFillRegions(*dc);
        EXPECT_EQ(dc->State().rop2, TRop2::Copy) << "the raster operation goes back to copy";
        // The context is given up before the pixels are read, so no drawing on the bitmap is still
        // going on.
        dc.reset();
        // World to pixel by the frame's scale, with y turned over: (0.5, 0) is pixel (325, 200).
        // The mask keeps the 24 colour bits, so the rest of the pixel's value does not take part
        // in the comparison.
        auto at = [&](Real x, Real y) {
            return static_cast<uint32_t>(
                       bitmap.Pixel(static_cast<int>(300 + 50 * x), static_cast<int>(200 - 50 * y))) &
                   0xFFFFFFu;
        };
        return {at(-1, 1.5L), at(2, -1.5L), at(0.5L, 0), at(-4, -3)};
    }
    TPaintTestWin w;
    const int16_t a = 12, b = 9;
};

TEST_F(FillPixels, OverlappingRegionsFollowTheFillMode) {
    const uint32_t white = static_cast<uint32_t>(Rgb(255, 255, 255)) & 0xFFFFFFu;
    const uint32_t ca = static_cast<uint32_t>(PaletteColor(a)) & 0xFFFFFFu;
    const uint32_t cb = static_cast<uint32_t>(PaletteColor(b)) & 0xFFFFFFu;
    // With equal colours the overlap would look the same whichever square was drawn last.
    ASSERT_NE(ca, cb);
    // Xor over white gives the complement of a colour, and a third operand where the squares
    // overlap. NotXor inverts the result of each drawing, so a single square over white shows its
    // own colour: for a channel of 200, 255 xor 200 is 55, and 255 - 55 is 200 again. Where
    // neither square lies the white stays in all modes.
    struct {
        int mode;
        std::array<uint32_t, 4> pixels; // A only, B only, both, neither
    } cases[] = {
        {901, {ca, cb, cb, white}},
        {903, {white ^ ca, white ^ cb, white ^ ca ^ cb, white}},
        {902, {~(white ^ ca) & 0xFFFFFFu, ~(white ^ cb) & 0xFFFFFFu, ~(ca ^ cb) & 0xFFFFFFu, white}},
    };
    for (const auto& k : cases) {
        w.SetFillMode(k.mode);
        EXPECT_EQ(Draw(), k.pixels) << "mode " << k.mode;
    }
}

TEST_F(FillPixels, HiddenColoursDrawNoRegion) {
    w.SetHideColors(true);
    const uint32_t white = static_cast<uint32_t>(Rgb(255, 255, 255)) & 0xFFFFFFu;
    EXPECT_EQ(Draw(), (std::array<uint32_t, 4>{white, white, white, white}));
}

TEST_F(FillPixels, BlackAndWhitePrintingFillsInGrey) {
    // Both settings are needed for grey: a printer without colour, and the printing state that
    // makes the drawing look at it.
    w.Model().printLayout.colorPrinter = 0;
    w.SetPrinting(true);
    TRecordingDc dc;
    w.DrawFillRegion(dc, w.Figure().fillRegions.regions[0]);
    // Printing is switched off before the checks; the records keep the brush and pen they were
    // made with.
    w.SetPrinting(false);
    bool filled = false;
    for (const TDcRecord& r : dc.Records()) {
        // A region may reach the device as a filled region or as a polygon, and both are accepted.
        // The flag makes sure that at least one such record was seen, since a loop that matches
        // nothing would pass.
        if (r.op != TDcOp::FillRegion && r.op != TDcOp::Polygon) continue;
        filled = true;
        EXPECT_EQ(r.brush.color, PaletteGrey(a));
        EXPECT_EQ(r.state.pen.color, PaletteGrey(a));
    }
    EXPECT_TRUE(filled);
}

TEST_F(FillPixels, TheCurrentFillModeAgainChangesNothing) {
    TRecordingDc dc;
    // The paint makes the figure layer valid, without which the checks on its validity could not
    // tell the commands apart. 901 is the mode already set, so it must leave both the layer and
    // the modified mark alone.
    w.Paint(dc);
    w.SetModified(false);
    ASSERT_TRUE(w.Command(901));
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(w.IsLayerValid(TFigr10Win::LayerFigure));
    ASSERT_TRUE(w.Command(903));
    EXPECT_EQ(w.CommandState().fillMode, FillModeXor);
    EXPECT_TRUE(w.IsModified());
    EXPECT_FALSE(w.IsLayerValid(TFigr10Win::LayerFigure)) << "the regions are drawn again";
    // Without regions the figure layer stands.
    w.Figure().fillRegions.Clear();
    // The layer was invalidated by the change to 903, so it is painted again before the last
    // command is tried.
    w.Paint(dc);
    ASSERT_TRUE(w.Command(902));
    EXPECT_TRUE(w.IsLayerValid(TFigr10Win::LayerFigure));
}

TEST_F(FillPixels, DrawingFromTheModelAllocatesNothingAfterWarmUp) {
    // What a background, figure and top layer draw of ours: the regions, the cached
    // traces, the marks, and the check of the traces' cache before each paint.
    const int moving = w.OnCircle({0.5L, 0.5L}, 1);
    w.Traces().Append(TTrace(TraceKindPath, true, 0, static_cast<int16_t>(moving), 0, 1, 16, 4, 0));
    w.TracedPoints()[0] = static_cast<int16_t>(moving);
    w.RecordTraceMarks();
    w.UpdateTraces();
    w.SetFillMode(FillModeXor);
    kvtest::TNullDc dc;
    auto draw = [&] {
        EXPECT_FALSE(w.TracesStale());
        w.DrawTraces(dc);
        w.DrawTraceMarks(dc);
    };
    // One uncounted round first, so that whatever is set up on first use is in place before the
    // counting starts.
    draw();
    w.DrawFillRegions(dc);
    kvtest::StartCountingAllocations();
    draw();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    // The screen's polygon fill makes device regions; the regions' drawing adds nothing
    // to what the fills themselves take.
    kvtest::StartCountingAllocations();
    // The fills may allocate, so the count is not compared with 0 but with that of the same fills
    // called directly, region by region. Any difference would come from the loop in
    // DrawFillRegions.
    w.DrawFillRegions(dc);
    const long regions = kvtest::StopCountingAllocations();
    kvtest::StartCountingAllocations();
    for (const TFillRegion& r : w.Figure().fillRegions.regions)
        w.FillPolygonByCodes(dc, std::span<const int16_t>(r.points, FillRegionSlots), r.colour);
    EXPECT_EQ(regions, kvtest::StopCountingAllocations());
}

// Circle 0 about the fixed point (0, 0) through (px, 0) with the given degrees, as the
// region of palette colour 12 drawn over white; the window's pixel colour at a point.
class FillCircle : public ::testing::Test {
protected:
    void Make(bool hyperbolic, Real px, Real degrees) {
        w = std::make_unique<TPaintTestWin>(hyperbolic);
        Frame(*w);
        const int c = w->Fixed(0, 0), p = w->Fixed(px, 0);
        // Room for the circle has to exist before it is written by index. The circle goes straight
        // into the figure and not through the history, so a replay would not bring it back.
        w->Figure().ReserveObjects(0, 0, 1, 0, 0);
        w->Figure().circles[0] =
            TCircleRec(static_cast<int16_t>(c), static_cast<int16_t>(p), -1, -1, degrees);
    }
    void Draw() {
        TFillRegion r;
        // An empty list of corners together with a circle index makes the region that circle.
        r.points[0] = -1;
        r.circle = 0;
        r.colour = 12;
        bitmap = TBitmap(600, 400, Rgb(255, 255, 255));
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap);
        w->DrawFillRegion(*dc, r);
    }
    // Goes through the window's own conversion, so the coordinates stay right when a test changes
    // the view.
    TColorRef At(Real x, Real y) const {
        TPoint q;
        w->WorldToPixel({x, y}, &q);
        return bitmap.Pixel(q.x, q.y);
    }
    std::unique_ptr<TPaintTestWin> w;
    TBitmap bitmap;
    const TColorRef white = Rgb(255, 255, 255);
};

TEST_F(FillCircle, AnArcRegionFillsItsSectorOnly) {
    // Centre (0, 0), radius 3 and a quarter turn starting at (3, 0). (1.5, 1.5) lies at 45 degrees
    // and about 2.1 from the centre, hence inside; the other two points are as far out but at 135
    // and 315 degrees.
    Make(false, 3, 90);
    Draw();
    EXPECT_EQ(At(1.5L, 1.5L), PaletteColor(12)) << "inside the quarter";
    EXPECT_EQ(At(-1.5L, 1.5L), white) << "beyond the arc";
    EXPECT_EQ(At(1.5L, -1.5L), white) << "the other side of the start";
}

TEST_F(FillCircle, HyperbolicArcRegionsTakeTheirSweepFromTheModel) {
    // A circle about the disc's centre is a Euclidean circle about it as well; its
    // sweep is the extent of a quarter turn, whatever the degrees field says.
    Make(true, 0.5L, 10);
    ASSERT_EQ(w->SetViewByCentre(0, 0, 1.2L), 0);
    // A quarter turn, against the 10 degrees given above. The point checked first lies at about 72
    // degrees, so it is filled only if the sweep comes from this extent.
    w->Figure().circleSizes[0].extent = TwoPi / 4;
    Draw();
    EXPECT_EQ(At(0.1L, 0.3L), PaletteColor(12)) << "at 72 degrees";
    EXPECT_EQ(At(-0.3L, 0.1L), white) << "beyond the quarter";
    // The full circle is the whole disc of radius 0.5.
    w->Figure().circles[0].full = 1;
    Draw();
    // (-0.3, -0.3) is about 0.42 from the centre and inside the radius of 0.5, while (-0.45, -0.3)
    // is about 0.54 away and outside.
    EXPECT_EQ(At(-0.3L, -0.3L), PaletteColor(12));
    EXPECT_EQ(At(-0.45L, -0.3L), white);
}

// --- the temporary trace ---------------------------------------------------------------------

TEST(TraceMarks, DefinedPointsInViewLeaveMarksDrawnAtTheirPixels) {
    TPaintTestWin w;
    Frame(w);
    // At 50 pixels to the unit, x = 50 falls on pixel 2800, far beyond the width of 600.
    const int in = w.Fixed(1, 2), out = w.Fixed(50, 0), gone = w.Fixed(2, 2);
    w.Figure().defined[gone] = 0;
    w.TracedPoints() = EmptyMacroPointList();
    // The two points that leave no mark stand before the one that does, so the recording has to
    // pass over them and not stop there.
    w.TracedPoints()[0] = static_cast<int16_t>(out);
    w.TracedPoints()[1] = static_cast<int16_t>(gone);
    w.TracedPoints()[2] = static_cast<int16_t>(in);
    w.RecordTraceMarks();
    ASSERT_EQ(w.TraceMarks().size(), 1u);
    EXPECT_EQ(w.TraceMarks()[0].x, 350);
    EXPECT_EQ(w.TraceMarks()[0].y, 100);

    TRecordingDc dc;
    w.DrawTraceMarks(dc);
    const int half =
        static_cast<int>((dc.GetDeviceCaps(TDeviceCap::HorzRes) + 150) * 0.0008L * w.ViewState().pointSize);
    ASSERT_EQ(dc.Records().size(), 1u);
    const TDcRecord& e = dc.Records()[0];
    EXPECT_EQ(e.op, TDcOp::Ellipse);
    EXPECT_EQ(e.points[0], (TPoint{350 - half, 100 - half}));
    EXPECT_EQ(e.points[1], (TPoint{350 + half, 100 + half}));
    EXPECT_EQ(e.brush.color, w.DeviceColor(w.Colors().indices[6], true));

    // Monitored traces place the mark in the view drawn now.
    ASSERT_EQ(w.SetViewByCentre(1, 2, 6), 0);
    w.CommandState().monitorTraces = true;
    dc.Clear();
    w.DrawTraceMarks(dc);
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].points[0], (TPoint{300 - half, 200 - half}));
    w.ClearTraceMarks();
    EXPECT_TRUE(w.TraceMarks().empty());
}

// --- life cycle ---------------------------------------------------------------------------------

int SaveQuestions() {
    int n = 0;
    for (const TInteractionRecord& r : kvtest::Script().Records())
        n += r.kind == TInteractionRecord::Kind::Dialog && r.name == "YNCMBOX";
    return n;
}

TEST(LifeCycle, SetUpMakesTheHiddenListWindowsAndTheGraphDefaults) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    // Set before the window is created, so the 0 checked below must have been written by the
    // set-up.
    w.EngineModel().graph.markerMode = 4;
    w.MoveWindow({10, 10, 500, 400});
    ASSERT_TRUE(w.Create());
    const std::string history = LoadString(115) + ".txt", data = LoadString(102) + ".txt";
    // The texts are pinned because the expected file names are built from the same resource; an
    // empty string there would otherwise match unnoticed.
    ASSERT_EQ(LoadString(115), "hist\xc3\xb3ria");
    ASSERT_EQ(LoadString(102), "dados");
    for (TListWindow which : {TListWindow::Data, TListWindow::History, TListWindow::Points,
                              TListWindow::Lines, TListWindow::Circles}) {
        TTextWin* list = w.ListWindow(which);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->IsCreated());
        EXPECT_TRUE(list->IsHidden());
        // The history has a file name of its own; the other four lists share the one for data.
        EXPECT_EQ(list->FileName(), which == TListWindow::History ? history : data);
    }
    EXPECT_EQ(w.EngineModel().graph.markerMode, 0);
    EXPECT_EQ(w.EngineModel().graph.halfWidth, 5);
    EXPECT_TRUE(w.StyleBox()->IsHidden());
    w.Destroy();
    // Destroying the window takes the list's native window away, while the object itself can still
    // be asked.
    EXPECT_FALSE(w.ListWindow(TListWindow::History)->IsCreated());
}

TEST(LifeCycle, ClearDocumentResetsEveryListedItem) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    w.Fixed(2, 2);
    ASSERT_TRUE(w.UndoRedo(0)); // a redo entry
    w.Fixed(3, 3);
    w.Protection().mask = 7;
    TTrace t;
    t.kind = 1;
    t.controlIsVariable = 1;
    t.steps = 2;
    w.Traces().Append(t);
    w.Labels().emplace_back();
    w.Figure().measures.emplace_back();
    w.EngineModel().userFunctions.Append("F", "X+1");
    w.DataSamples().push_back({{1, 2}});
    w.TraceMarks().push_back({});
    TFillRegion region;
    region.points[0] = 0;
    region.points[1] = -1;
    w.Figure().fillRegions.regions.push_back(region);
    w.TracedPoints()[0] = 0;
    w.Figure().randomFigureFlag = true;
    w.History().transformationFlag = true;
    // Slot 5 lies beyond the points in use. Filling it shows whether the clearing covers the whole
    // arrays or just the slots up to the last point.
    w.Figure().defs[5] = TPointDef(3, 4, 5, 6, 7);
    w.Figure().attrs[5].labelShown = 0;
    w.Figure().attrs[5].mark = 4;
    w.EngineModel().graph.markerMode = 3;
    w.SetFigureDescription("uma figura");
    // The centre and the half width both differ from the values expected after the clearing, 0 and
    // 5.
    ASSERT_EQ(w.SetViewByCentre(3, 3, 2), 0);
    w.SetModified(true);

    w.ClearDocument();

    EXPECT_EQ(w.Protection().mask, 0);
    EXPECT_TRUE(w.History().Empty());
    EXPECT_TRUE(w.History().RedoSteps().empty());
    EXPECT_TRUE(w.Traces().Empty());
    EXPECT_TRUE(w.Labels().empty());
    EXPECT_TRUE(w.Figure().measures.empty());
    EXPECT_TRUE(w.EngineModel().userFunctions.functions.empty());
    EXPECT_TRUE(w.DataSamples().empty());
    EXPECT_TRUE(w.TraceMarks().empty());
    EXPECT_TRUE(w.Figure().fillRegions.Empty());
    EXPECT_EQ(w.TracedPoints()[0], -1);
    // -1 stands for none: these are indices of the last object, not counts.
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_EQ(w.Figure().LastSegment(), -1);
    EXPECT_EQ(w.Figure().LastCircle(), -1);
    EXPECT_EQ(w.Figure().GroupCounter(), 0);
    EXPECT_FALSE(w.Figure().randomFigureFlag);
    EXPECT_FALSE(w.History().transformationFlag);
    EXPECT_EQ(w.ViewState().centre.x, 0);
    EXPECT_EQ(w.ViewState().centre.y, 0);
    EXPECT_EQ(w.ViewState().halfWidth, 5);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.FigureDescription(), "sem t\xEDtulo"); // string 110 in Windows-1252
    EXPECT_EQ(w.EngineModel().graph.markerMode, 0);
    EXPECT_EQ(w.FormatVersion(), CurrentFormatVersion);
    // A slot that held a point, the one filled by hand above, and one far up that this test did
    // not touch must all read the same.
    for (int i : {0, 5, 7877}) {
        const TPointAttr& a = w.Figure().attrs[i];
        EXPECT_EQ(a.labelCode, -1) << i;
        EXPECT_EQ(a.labelShown, 1) << i;
        EXPECT_EQ(a.mark, 2) << i;
        EXPECT_FALSE(w.Figure().IsPointDefined(i)) << i;
        const TPointDef& d = w.Figure().defs[i];
        EXPECT_EQ(d.group, -1) << i;
        EXPECT_EQ(d.parent, -1) << i;
        EXPECT_EQ(d.secondParent, -1) << i;
        EXPECT_EQ(d.polygon, -1) << i;
        EXPECT_EQ(d.spare, -1) << i;
    }
    EXPECT_EQ(w.FindLabel("A"), -1) << "no point keeps a label";
}

TEST(LifeCycle, NewAsksTheSaveQuestionAndClearsTheWindow) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    Frame(w);
    w.SetUntitledName("sem nome1.kv2");
    w.Fixed(1, 1);
    // Adding the point is what marks the window as modified, and without that mark New would have
    // nothing to ask.
    ASSERT_TRUE(w.IsModified());
    kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "não"
    w.NewDocument();
    EXPECT_EQ(SaveQuestions(), 1);
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_TRUE(w.History().Empty());
    EXPECT_FALSE(w.IsModified());
}

TEST(LifeCycle, CancellingTheSaveQuestionKeepsTheFigure) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    // Cancelling stops New altogether: the point stays, and so does the modified mark, so the
    // question will come again.
    kvtest::Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    w.NewDocument();
    EXPECT_EQ(SaveQuestions(), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_TRUE(w.IsModified());
}

TEST(LifeCycle, AModifiedOpenGraphWindowCountsAsAChangeOfTheWindow) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    Frame(w);
    w.Fixed(1, 1);
    // The window's own mark is cleared, so the question can only be due to the graph window. That
    // one has to be shown for its changes to count, hence the hidden flag below.
    w.SetModified(false);
    TGraphWin& graph = w.MakeGraphWindow();
    graph.SetHiddenFlag(false);
    graph.SetModified(true);
    kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "não"
    w.NewDocument();
    EXPECT_EQ(SaveQuestions(), 1);
    EXPECT_FALSE(graph.IsModified());
    EXPECT_TRUE(graph.IsHidden()) << "New closes the graph window";
    EXPECT_TRUE(w.GraphReseed());
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    // A hidden graph window's changes do not count.
    kvtest::Script().Clear();
    // The graph window is still hidden from New. No answer is queued, because no question is
    // expected.
    w.Fixed(1, 1);
    w.SetModified(false);
    graph.SetModified(true);
    EXPECT_TRUE(w.QuerySave());
    EXPECT_EQ(SaveQuestions(), 0);
}

// Without points the modified mark still counts: notes, texts and pictures are work.
TEST(LifeCycle, AWindowWithoutPointsAsksOnlyWhenModified) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    // True means that the caller may go on. A new, unmodified window gives it without asking,
    // while the cancelled question below gives false.
    EXPECT_TRUE(w.QuerySave());
    EXPECT_EQ(SaveQuestions(), 0);
    w.SetModified(true);
    kvtest::Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    EXPECT_FALSE(w.QuerySave());
    EXPECT_EQ(SaveQuestions(), 1);
}

} // namespace
} // namespace kv
