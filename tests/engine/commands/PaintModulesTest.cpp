// The fill and temporary-trace modules on window-free hosts: the fill modes and
// how a region is drawn (brush, outline, raster operation), and the marks of the
// temporary trace (which points, where, how large).

#include <gtest/gtest.h>

#include <vector>

#include "WindowPartStub.h"
#include "engine/StepMix.h"
#include "engine/commands/FillCommands.h"
#include "engine/commands/TemporaryTrace.h"
#include "engine/model/CommandState.h"
#include "engine/model/FigureModel.h"
#include "platform/DcRecording.h"

using namespace kv;

namespace {

// A polygon region over the first points, a circle region over circle 0.
TFillRegion PaintModulesRegion(bool circle, int16_t colour, int16_t hatch) {
    TFillRegion r;
    r.points[0] = 0;
    r.points[1] = 1;
    r.points[2] = 2;
    // The -1 ends the list of points.
    r.points[3] = -1;
    // Circle index 0 is valid, so a region without a circle needs -1. The points are filled in
    // either way; the circle index is what makes the region a circle.
    r.circle = circle ? 0 : -1;
    r.colour = colour;
    r.hatch = hatch;
    return r;
}

class TFillModuleHost : public kvtest::TWindowPartStub<TFillCommandsHost> {
public:
    TFigureModel& Figure() override { return figure; }
    THistory& History() override { return rig.history; }
    TStepSite& StepSite() override { return rig; }
    TCommandState& CommandState() override { return state; }
    bool ColorsHidden() const override { return hidden; }
    // The palette index becomes the red part, so a recorded colour reveals which index was asked
    // for: 3 gives Rgb(3, 0, 0).
    TColorRef RegionColor(int16_t paletteIndex) const override { return Rgb(paletteIndex, 0, 0); }
    int OutlineWidth() const override { return outline; }
    void FillPolygon(TDeviceContext& dc, std::span<const int16_t> codes, int16_t) override {
        // The corners depend on the codes passed in: 0, 1, 2 give (0, 0), (10, 0) and (0, 20).
        const TPoint triangle[] = {{0, 0}, {codes[1] * 10, 0}, {0, codes[2] * 10}};
        dc.Polygon(triangle, 3);
    }
    void FillCircleRegion(TDeviceContext& dc, const TFillRegion&) override { dc.Ellipse(0, 0, 8, 8); }
    void UpdateMenu(int) override { ++menus; }
    void MarkModified() override { ++modified; }
    void RedrawLayer(int layer) override {
        // Checked inside the override, so a redraw of another layer fails in whichever test causes
        // it.
        EXPECT_EQ(layer, TCommandHost::FigureLayer);
        ++repaints;
    }

    kvtest::TEngineRig rig;
    // Bound to the rig's model, so it must be declared after rig.
    TFigureModel& figure = rig.model;
    TCommandState state;
    bool hidden = false;
    int outline = 1;
    int menus = 0, modified = 0, repaints = 0;
};

TEST(FillModule, HatchesAndModesMapToBrushesAndRasterOperations) {
    const TColorRef c = Rgb(1, 2, 3);
    EXPECT_EQ(TFillCommands::Brush(0, c), TBrush::Solid(c));
    EXPECT_EQ(TFillCommands::Brush(1, c), TBrush::Hatched(THatch::BDiagonal, c));
    EXPECT_EQ(TFillCommands::Brush(2, c), TBrush::Hatched(THatch::Cross, c));
    EXPECT_EQ(TFillCommands::Brush(3, c), TBrush::Hatched(THatch::DiagCross, c));
    EXPECT_EQ(TFillCommands::Brush(4, c), TBrush::Hatched(THatch::FDiagonal, c));
    EXPECT_EQ(TFillCommands::Brush(5, c), TBrush::Hatched(THatch::Horizontal, c));
    EXPECT_EQ(TFillCommands::Brush(6, c), TBrush::Hatched(THatch::Vertical, c));
    // Codes outside 0 to 6 fall back to a solid brush instead of failing; an unknown mode below
    // likewise falls back to Copy.
    for (int unknown : {-1, 7, 255})
        EXPECT_EQ(TFillCommands::Brush(unknown, c), TBrush::Solid(c)) << unknown;
    EXPECT_EQ(TFillCommands::RasterOp(FillModeOpaque), TRop2::Copy);
    EXPECT_EQ(TFillCommands::RasterOp(FillModeNotXor), TRop2::NotXor);
    EXPECT_EQ(TFillCommands::RasterOp(FillModeXor), TRop2::Xor);
    EXPECT_EQ(TFillCommands::RasterOp(0), TRop2::Copy);
}

TEST(FillModule, ANewModeMarksTheDocumentAndRedrawsOnlyWhenThereAreRegions) {
    struct Case {
        int mode;
        bool regions;
        int16_t after;
        // changes is compared with both the modified marks and the menu updates, since the two go
        // together. Choosing the mode already set, or a number that is no fill mode, counts as no
        // change, so even a figure with regions is not redrawn.
        int changes, repaints;
    } cases[] = {
        {FillModeXor, false, FillModeXor, 1, 0},
        {FillModeXor, true, FillModeXor, 1, 1},
        {FillModeOpaque, true, FillModeOpaque, 0, 0},
        {900, true, FillModeOpaque, 0, 0},
        {904, true, FillModeOpaque, 0, 0},
    };
    for (const Case& c : cases) {
        TFillModuleHost host;
        // With no region a new mode changes nothing on screen, which is why the first row expects
        // a modified document but no repaint.
        if (c.regions) host.figure.fillRegions.InsertAt(PaintModulesRegion(false, 3, 0), 0);
        TFillCommands fills(host);
        fills.SetFillMode(c.mode);
        EXPECT_EQ(host.state.fillMode, c.after) << c.mode;
        EXPECT_EQ(host.modified, c.changes) << c.mode;
        EXPECT_EQ(host.menus, c.changes) << c.mode;
        EXPECT_EQ(host.repaints, c.repaints) << c.mode;
    }
}

TEST(FillModule, RegionsAreDrawnInOrderWithTheirBrushesAndTheModesOperation) {
    TFillModuleHost host;
    // The regions differ in shape, colour and hatch, so each record can be traced back to its
    // region and the order of drawing is visible.
    host.figure.fillRegions.InsertAt(PaintModulesRegion(false, 3, 2), 0);
    host.figure.fillRegions.InsertAt(PaintModulesRegion(true, 5, 0), 1);
    host.state.fillMode = FillModeNotXor;
    host.outline = 4;
    TFillCommands fills(host);
    TRecordingDc dc;
    fills.DrawRegions(dc);
    // The records are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(dc.Records().size(), 2u);
    const TDcRecord& polygon = dc.Records()[0];
    EXPECT_EQ(polygon.op, TDcOp::Polygon);
    // Hatch 2 maps to Cross, and colour 3 passes through RegionColor.
    EXPECT_EQ(polygon.state.brush, TBrush::Hatched(THatch::Cross, Rgb(3, 0, 0)));
    // The outline takes its width from the host and shares the region's colour.
    EXPECT_EQ(polygon.state.pen.width, 4);
    EXPECT_EQ(polygon.state.pen.color, Rgb(3, 0, 0));
    EXPECT_EQ(polygon.state.rop2, TRop2::NotXor);
    const TDcRecord& circle = dc.Records()[1];
    EXPECT_EQ(circle.op, TDcOp::Ellipse);
    EXPECT_EQ(circle.state.brush, TBrush::Solid(Rgb(5, 0, 0)));
    // The device is given back as it was.
    EXPECT_EQ(dc.State().rop2, TRop2::Copy);
    // A default TDcState is the state the device had before drawing.
    EXPECT_EQ(dc.State().brush, TDcState{}.brush);

    // Hidden colours draw nothing.
    host.hidden = true;
    // A new recorder is needed because the first still holds two records.
    TRecordingDc hidden;
    fills.DrawRegions(hidden);
    EXPECT_TRUE(hidden.Records().empty());
}

class TTraceMarkHost : public kvtest::TWindowPartStub<TTemporaryTraceHost> {
public:
    TFigureModel& Figure() override { return figure; }
    THistory& History() override { return rig.history; }
    TStepSite& StepSite() override { return rig; }
    const TMacroPointList& TracedPoints() const override { return traced; }
    // Only x is tested, with both ends of 0 to 10 counted as in view.
    bool IsInView(TVec2 at) const override { return at.x >= 0 && at.x <= 10; }
    TPoint PixelOf(TVec2 at) const override {
        // Ten pixels to a unit, with shift moving x alone: (1, 1) lands on (10, 10), or on (110,
        // 10) when shift is 100.
        return {static_cast<int32_t>(at.x * 10 + shift), static_cast<int32_t>(at.y * 10)};
    }
    TColorRef MarkColor() const override { return Rgb(9, 9, 9); }
    int PointSize() const override { return 4; }
    bool PlaceMarksAnew() const override { return anew; }

    kvtest::TEngineRig rig;
    TFigureModel& figure = rig.model;
    TMacroPointList traced = EmptyMacroPointList();
    int shift = 0;
    bool anew = false;
};

TEST(TemporaryTraceModule, MarksAreRecordedForDefinedTracedPointsInView) {
    TTraceMarkHost host;
    TFigureModel& f = host.figure;
    const int first = f.AddPoints(4, 0, true, 1, 0);
    ASSERT_GE(first, 0);
    f.points[0] = TVec2(1, 2);
    f.points[1] = TVec2(20, 2); // out of view
    f.points[2] = TVec2(3, 4);
    f.points[3] = TVec2(5, 6);
    // Point 3 is in view but not listed, and point 1 is listed but lies at x = 20. That leaves
    // points 2 and 0, in the order of the list and not of the figure.
    const int16_t list[] = {2, 1, 0};
    SetMacroPointList(host.traced, std::span<const int16_t>(list));
    TTemporaryTrace trace(host);
    trace.Record();
    ASSERT_EQ(trace.Marks().size(), 2u);
    // Point 2 at (3, 4) becomes pixel (30, 40).
    EXPECT_EQ(trace.Marks()[0].x, 30);
    EXPECT_EQ(trace.Marks()[0].y, 40);
    // A mark keeps the world position beside its pixels; without it the mark could not be placed
    // again after the view moves.
    EXPECT_EQ(trace.Marks()[1].world.x, 1);
    trace.Record();
    // Recording appends: the same two points are added again although they have not moved.
    EXPECT_EQ(trace.Marks().size(), 4u);
    trace.Clear();
    EXPECT_TRUE(trace.Marks().empty());
}

TEST(TemporaryTraceModule, MarksStayWhereRecordedUnlessPlacedAnew) {
    TTraceMarkHost host;
    TFigureModel& f = host.figure;
    ASSERT_GE(f.AddPoints(1, 0, true, 1, 0), 0);
    f.points[0] = TVec2(1, 1);
    const int16_t list[] = {0};
    SetMacroPointList(host.traced, std::span<const int16_t>(list));
    TTemporaryTrace trace(host);
    // Drawing before anything is recorded must leave the device untouched.
    TRecordingDc none;
    trace.Draw(none);
    EXPECT_TRUE(none.Records().empty());
    trace.Record();
    // Has to follow Record, so that the stored pixel and the current one differ.
    host.shift = 100; // the view moved since
    for (bool anew : {false, true}) {
        host.anew = anew;
        // A recorder for each pass keeps the count at one mark.
        TRecordingDc dc;
        trace.Draw(dc);
        ASSERT_EQ(dc.Records().size(), 1u);
        const TDcRecord& mark = dc.Records()[0];
        EXPECT_EQ(mark.op, TDcOp::Ellipse);
        // Repeats the expected half size from the device's width, with 4 being the host's
        // PointSize, and cuts it to whole pixels. A width of 850 would give 1000 * 0.0008 * 4 =
        // 3.2, so 3.
        const int half = static_cast<int>((dc.GetDeviceCaps(TDeviceCap::HorzRes) + 150) * 0.0008L * 4);
        // Placed anew, the mark uses the current view, 1 * 10 + 100 = 110; otherwise it stays at
        // the recorded 10.
        const int x = anew ? 110 : 10;
        // The first recorded point is the ellipse's upper left corner, half a mark away from the
        // centre. y is 10 in both passes because shift does not affect it.
        EXPECT_EQ(mark.points.front(), (TPoint{x - half, 10 - half})) << anew;
        EXPECT_EQ(mark.state.brush, TBrush::Solid(Rgb(9, 9, 9)));
        EXPECT_EQ(dc.State().brush, TDcState{}.brush);
    }
}

} // namespace
