// The graph window: its axes from the animation variables, the graph trace, the
// marker modes, the axis dialog, its settings file, and the document's graph
// settings through store, save, read and seed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AllocationCounter.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/io/EngineBlocks.h"
#include "engine/model/Traces.h"
#include "engine/support/GraphTestWin.h"
#include "engine/win/GraphWin.h"
#include "framework/CommandIds.h"
#include "framework/KindSettings.h"
#include "kernel/BinaryIO.h"
#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"
#include "view/Pictex.h"

namespace kv {
namespace {

using kvtest::Script;
using kvtest::TGraphSourceWin;

// The tolerance is absolute, so the check of a range that reaches 12 uses the looser 1e-14
// instead.
constexpr Real Tight = 1e-15L;

// A source window on the screen with two measurement texts and its graph window open.
class GraphWindow : public ::testing::Test {
protected:
    // The script is cleared first, so dialogs and messages recorded by an earlier test are not
    // counted here. If creating the window fails, the fatal assertion keeps the test body from
    // running, but TearDown still runs.
    void SetUp() override {
        Script().Clear();
        source = std::make_unique<TGraphSourceWin>();
        source->MoveWindow({20, 20, 500, 400});
        ASSERT_TRUE(source->Create());
    }
    // The pointer is null when a test has already destroyed and released the source itself, as the
    // settings file test does.
    void TearDown() override {
        if (source) source->Destroy();
    }

    // The order of the formulas matters: with the default settings the first text goes on the
    // horizontal axis and the second on the vertical one. Settings a test writes into the source's
    // model before this call are used by the opening. A failure is reported with EXPECT because
    // ASSERT needs a function that returns void.
    TGraphWin& Open(std::initializer_list<std::string_view> formulas) {
        source->AddFormulas(formulas);
        EXPECT_EQ(source->OpenGraphWindow(), 0);
        return *source->Graph();
    }

    // A trace of the graph over # with `steps` steps from `start` to `end`.
    static TTrace VariableTrace(Real start, Real end, int16_t steps) {
        // A trace of n steps visits n + 1 positions, both ends included; with 0 steps it visits
        // `start` alone.
        return TTrace(TraceKindFigure, true, 0, 0, start, end, steps, 4, 0);
    }

    static int Count(const TRecordingDc& dc, TDcOp op) {
        int n = 0;
        for (const TDcRecord& r : dc.Records())
            n += r.op == op;
        // The comparison adds 1 for a record of the wanted operation and 0 for another.
        return n;
    }

    std::unique_ptr<TGraphSourceWin> source;
};

// The bare name # on the horizontal axis ties that axis to the range of #. The range here is 0 to
// 1, so 4% of its length is 0.04 and the axis runs from -0.04 to 1.04.
TEST_F(GraphWindow, HorizontalAxisTakesTheVariablesRangeWithFourPercentEachSide) {
    TGraphWin& g = Open({"#", "#*#"});
    EXPECT_NEAR(g.ViewState().xmin, -0.04L, Tight);
    EXPECT_NEAR(g.ViewState().xmax, 1.04L, Tight);
    // The vertical formula names no variable: its range stays.
    EXPECT_NEAR(g.ViewState().ymin, -5, Tight);
    EXPECT_NEAR(g.ViewState().ymax, 5, Tight);
    EXPECT_TRUE(g.ViewState().cornerMode);

    // A new range of # reaches the axis through the hook; another variable does not.
    source->Var(0) = {2, 3, 12};
    // The argument is the index of the variable that changed. Index 1 is on neither axis, so the
    // new range of # does not show yet, though it is already set.
    source->UpdateGraphRange(1);
    EXPECT_NEAR(g.ViewState().xmax, 1.04L, Tight);
    source->UpdateGraphRange(0);
    // The first and third numbers of the variable are its ends, the middle one its value. From 2
    // to 12 the length is 10, so each side gets 0.4.
    EXPECT_NEAR(g.ViewState().xmin, 2 - 0.4L, 1e-14);
    EXPECT_NEAR(g.ViewState().xmax, 12 + 0.4L, 1e-14);
}

// The text #*2 contains # but is not the bare name, so neither axis is tied to a variable and the
// view opens in centre mode.
TEST_F(GraphWindow, WithoutVariablesTheAxesKeepTheBoxTheUserChose) {
    TGraphWin& g = Open({"#*2", "#*#"});
    EXPECT_FALSE(g.ViewState().cornerMode);
    // The numbers are a centre and two half sizes: centre (0, 0) with 3 and 2 gives x from -3 to 3
    // and y from -2 to 2. A box chosen this way switches to corner mode.
    ASSERT_EQ(g.SetViewBox(0, 0, 3, 2, true), 0);
    // The end of an animation and a slider's new limits leave the box alone.
    source->UpdateGraphRange(-1);
    source->UpdateGraphRange(0);
    EXPECT_TRUE(g.ViewState().cornerMode);
    EXPECT_NEAR(g.ViewState().xmin, -3, Tight);
    EXPECT_NEAR(g.ViewState().ymax, 2, Tight);
    // New choices go back to a centre and equal scales.
    g.TakeAxisRanges(GraphAllVariables);
    EXPECT_FALSE(g.ViewState().cornerMode);
}

TEST_F(GraphWindow, CaptionIsVerticalVersusHorizontalAndOnlyTheChosenTextsShow) {
    TGraphWin& g = Open({"#", "#*#", "$+1"});
    EXPECT_EQ(g.Caption(), "#*# vs #");
    EXPECT_TRUE(g.Measures()[0].shown);
    EXPECT_TRUE(g.Measures()[1].shown);
    EXPECT_FALSE(g.Measures()[2].shown);
    EXPECT_EQ(g.Measures()[0].attachment, AttachViewFrame);
    // Three texts have the indices 0 to 2, so 3 is refused, and a refused pair must leave both the
    // choices and the caption as they were.
    EXPECT_FALSE(g.SetChoices(0, 3));
    EXPECT_EQ(g.Caption(), "#*# vs #");
    // The horizontal index comes first, while the caption names the vertical text first: (2, 0)
    // reads "# vs $+1". Text 1 is then on no axis and is hidden.
    ASSERT_TRUE(g.SetChoices(2, 0));
    EXPECT_EQ(g.Caption(), "# vs $+1");
    EXPECT_FALSE(g.Measures()[1].shown);
}

TEST_F(GraphWindow, AxisLabelsSitByTheAxesInsideTheFrame) {
    // No variable on the axes: the default view, the origin in the middle.
    TGraphWin& g = Open({"#*2", "#*#"});
    EXPECT_FALSE(g.ViewState().cornerMode);
    // The labels are attached to the view frame, so their coordinates are offsets from the centre
    // of the view. The centre has to be added before they are converted to pixels.
    auto pixels = [&g](const TTextLabel& t) {
        const TViewState& v = g.ViewState();
        return TRect{g.PixelOfX(v.centre.x + t.xLeft), g.PixelOfY(v.centre.y + t.yTop),
                     g.PixelOfX(v.centre.x + t.xRight), g.PixelOfY(v.centre.y + t.yBottom)};
    };
    g.LayoutAxisLabels();
    TRect h = pixels(g.Measures()[0]);
    TRect vert = pixels(g.Measures()[1]);
    // Horizontal: right end 4 pixels from the right edge, above the x axis.
    EXPECT_NEAR(h.right, g.AreaWidth() - GraphLabelEdgeGap, 1);
    // Pixel rows grow downwards, so a smaller row is higher on the screen. The next check keeps
    // the gap to the axis below the height of the text itself.
    EXPECT_LT(h.bottom, g.PixelOfY(0));
    EXPECT_GT(h.bottom, g.PixelOfY(0) - (h.bottom - h.top));
    // Vertical: centred on the y axis, 4 rows below the top.
    EXPECT_NEAR(vert.top, GraphLabelEdgeGap, 1);
    // Left and right are rounded to pixels separately before they are averaged, hence the wider
    // tolerance.
    EXPECT_NEAR((vert.left + vert.right) / 2.0, g.PixelOfX(0), 1.5);

    // Axes off the picture: the labels stay inside the frame.
    g.MutableView().SetViewCentreHalf(20, 20, 10, 10, true);
    g.SyncView();
    g.LayoutAxisLabels();
    h = pixels(g.Measures()[0]);
    vert = pixels(g.Measures()[1]);
    EXPECT_GE(h.top, 2);
    EXPECT_LE(h.bottom, g.AreaHeight() - 2);
    // The y axis lies to the left of the picture, so its text is held 2 pixels inside the left
    // edge.
    EXPECT_NEAR(vert.left, 2, 1);
}

TEST_F(GraphWindow, GraphTraceOfASquarePutsItsVerticesOnTheParabola) {
    TGraphWin& g = Open({"#", "#*#"});
    g.EngineModel().traces.Append(VariableTrace(0, 1, 10));
    // The value 0.3 is not one of the positions 0, 0.1 and so on that the trace ends on, so the
    // last check shows that drawing puts the user's value back.
    source->Var(0).value = 0.3L;
    // The counter is read after the set-up, so only the rebuilds caused by the drawing are
    // counted.
    const int replays = source->replays;
    TRecordingDc dc;
    g.DrawTrace(dc, 0);
    ASSERT_EQ(g.TraceVertices().size(), 11u);
    for (size_t i = 0; i < g.TraceVertices().size(); ++i) {
        const TVec2 p = g.TraceVertices()[i];
        EXPECT_NEAR(p.x, static_cast<Real>(i) / 10, Tight);
        EXPECT_NEAR(p.y, p.x * p.x, Tight);
        EXPECT_EQ(g.TraceBreaks()[i], 0);
    }
    // Each pair of neighbouring vertices is drawn as a polyline of its own, so 11 vertices make
    // 10.
    EXPECT_EQ(Count(dc, TDcOp::Polyline), 10);
    // The source rebuilt once per position and once more with its value back.
    EXPECT_EQ(source->replays - replays, 12);
    // The comparison is exact: the value has to be put back as it was, not calculated again.
    EXPECT_EQ(source->Var(0).value, 0.3L);
}

TEST_F(GraphWindow, GraphTraceAllocatesNothingAfterWarmUp) {
    TGraphWin& g = Open({"#", "#*#"});
    // The step gives the source's figure something to rebuild, so the rebuilding at each position
    // is held to the same rule as the drawing.
    ASSERT_EQ(source->AddPointStep(1, 2), 0);
    g.EngineModel().traces.Append(VariableTrace(0, 1, 50));
    TBitmap bitmap(200, 200);
    // A bitmap context is used because a recording one stores what is drawn, and that storage
    // would be counted too.
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap);
    ASSERT_NE(dc, nullptr);
    // The first drawing lets the buffers grow to their size. The second, with the same 51
    // positions, must manage with that capacity.
    g.DrawTrace(*dc, 0);
    kvtest::StartCountingAllocations();
    g.DrawTrace(*dc, 0);
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_EQ(g.TraceVertices().size(), 51u);
}

// The positions are 0, 0.25, 0.5, 0.75 and 1. The middle one has no value and adds no vertex,
// leaving y = -2, -4, 4 and 2.
TEST_F(GraphWindow, AFailingFormulaBreaksTheCurve) {
    TGraphWin& g = Open({"#", "1/(#-0.5)"});
    g.EngineModel().traces.Append(VariableTrace(0, 1, 4));
    TRecordingDc dc;
    g.DrawTrace(dc, 0);
    // # = 0.5 divides by zero: four vertices, the curve broken before the fourth.
    ASSERT_EQ(g.TraceVertices().size(), 4u);
    // The break is marked on the first vertex after the gap, index 2, and means that no segment
    // leads to it from the vertex before.
    EXPECT_EQ(g.TraceBreaks(), (std::vector<uint8_t>{0, 0, 1, 0}));
    EXPECT_NEAR(g.TraceVertices()[2].y, 4, Tight);
    // Only the segments from vertex 0 to 1 and from 2 to 3 remain.
    EXPECT_EQ(Count(dc, TDcOp::Polyline), 2);
}

TEST_F(GraphWindow, ATraceWithoutStepsDrawsOnePosition) {
    TGraphWin& g = Open({"#", "#*#"});
    g.EngineModel().traces.Append(VariableTrace(0.5L, 1, 0));
    TRecordingDc dc;
    g.DrawTrace(dc, 0);
    ASSERT_EQ(g.TraceVertices().size(), 1u);
    // The one position is the start, 0.5; the end value 1 plays no part.
    EXPECT_NEAR(g.TraceVertices()[0].x, 0.5L, Tight);
    EXPECT_EQ(Count(dc, TDcOp::Polyline), 0);
}

TEST_F(GraphWindow, CurrentPointFollowsTheSourceAndLeavesThePictureOnFailure) {
    TGraphWin& g = Open({"#", "#*#", "1/(#-0.5)"});
    source->Var(0).value = 0.25L;
    source->RedrawGraph();
    EXPECT_NEAR(g.CurrentPoint().x, 0.25L, Tight);
    EXPECT_NEAR(g.CurrentPoint().y, 0.0625L, Tight);
    ASSERT_TRUE(g.SetChoices(0, 2));
    source->Var(0).value = 0.5L;
    g.UpdateCurrentPoint();
    // A point without a value is placed at twice the upper bounds of the view. With xmax at 1.04
    // that is x = 2.08, outside the picture, so it cannot be taken for a point of the curve.
    EXPECT_EQ(g.CurrentPoint().x, 2 * g.ViewState().xmax);
    EXPECT_EQ(g.CurrentPoint().y, 2 * g.ViewState().ymax);
    EXPECT_FALSE(g.IsInView(g.CurrentPoint()));
}

// The current point follows the source's redraw, the chosen formulas and the view;
// a drawing of the top layer only reads it. A point not found draws no marker, whatever
// view comes after.
TEST_F(GraphWindow, TheCurrentPointFollowsItsEventsAndADrawingOnlyReadsIt) {
    TGraphWin& g = Open({"#", "#*#", "1/(#-0.5)"});
    // Mode 0 draws the cross, so a marker drawn for the missing point would show up in the counts
    // at the end.
    source->EngineModel().graph.markerMode = 0;
    source->Var(0).value = 0.25L;
    source->RedrawGraph();
    source->Var(0).value = 0.75L; // no redraw asked yet
    TRecordingDc drawn;
    g.DrawTopLayer(drawn, -1);
    EXPECT_NEAR(g.CurrentPoint().x, 0.25L, Tight) << "a drawing only reads";
    source->RedrawGraph();
    EXPECT_NEAR(g.CurrentPoint().x, 0.75L, Tight);
    EXPECT_NEAR(g.CurrentPoint().y, 0.5625L, Tight);
    // New choices place the point at once, without a redraw from the source. At # = 0.75 the
    // swapped pair gives (0.5625, 0.75).
    ASSERT_TRUE(g.SetChoices(1, 0));
    EXPECT_NEAR(g.CurrentPoint().x, 0.5625L, Tight) << "new formulas";
    EXPECT_NEAR(g.CurrentPoint().y, 0.75L, Tight);
    // 1/(#-0.5) at # = 0.5 has no value: no marker, also in a view around its stand-in.
    ASSERT_TRUE(g.SetChoices(0, 2));
    source->Var(0).value = 0.5L;
    source->RedrawGraph();
    const TVec2 away = g.CurrentPoint();
    ASSERT_EQ(g.SetViewByCentre(away.x, away.y, 1), 0);
    EXPECT_EQ(g.CurrentPoint().x, 2 * g.ViewState().xmax) << "placed for the new view";
    TRecordingDc marker;
    g.DrawMarker(marker);
    // Polylines and segment batches are both counted, so the result does not depend on which call
    // would draw the lines.
    EXPECT_EQ(Count(marker, TDcOp::Polyline) + Count(marker, TDcOp::PolySegments), 0);
}

// One row holds a marker mode and the number of parts it must draw. Mode 0 is a solid cross and
// mode 1 a dot; mode 2 draws two dashed lines, to which 3 adds the dot, 4 two texts and 5 both.
struct TMarkerCase {
    int16_t mode;
    int solidLines, dashedLines, dots, texts;
};

TEST_F(GraphWindow, MarkerModesDrawTheirParts) {
    TGraphWin& g = Open({"#", "#*#"});
    source->Var(0).value = 0.5L;
    // The variable was set directly, which the graph does not notice, so the point has to be
    // placed before the marker is drawn.
    g.UpdateCurrentPoint();
    const TMarkerCase cases[] = {
        {-1, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {1, 0, 0, 1, 0}, {2, 0, 2, 0, 0},
        {3, 0, 2, 1, 0},  {4, 0, 2, 0, 2}, {5, 0, 2, 1, 2},
    };
    for (const TMarkerCase& c : cases) {
        SCOPED_TRACE(c.mode);
        source->EngineModel().graph.markerMode = c.mode;
        TRecordingDc dc;
        g.DrawMarker(dc);
        int solid = 0, dashed = 0;
        // The cross and the guide lines are both polylines; only the pen style recorded with each
        // tells them apart.
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polyline) (r.state.pen.style == TPenStyle::Dash ? dashed : solid)++;
        EXPECT_EQ(solid, c.solidLines);
        EXPECT_EQ(dashed, c.dashedLines);
        EXPECT_EQ(Count(dc, TDcOp::Ellipse), c.dots);
        EXPECT_EQ(Count(dc, TDcOp::TextOut), c.texts);
    }
}

// Occurrences of `what` in the text.
int Occurrences(const std::string& text, const std::string& what) {
    // The search goes on after the end of each match, so overlapping matches count once, and
    // `what` must not be empty or the search would not advance.
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST_F(GraphWindow, MarkerModesInPictex) {
    TGraphWin& g = Open({"#", "#*#"});
    source->Var(0).value = 0.5L;
    g.UpdateCurrentPoint();
    struct TCase {
        int16_t mode;
        int rules, puts;
    };
    // Lines become rules, while the dot and the texts become puts. Mode 5 therefore has 2 rules
    // and 3 puts: one dot and two texts.
    for (const TCase& c : {TCase{-1, 0, 0}, TCase{0, 2, 0}, TCase{1, 0, 1}, TCase{2, 2, 0}, TCase{5, 2, 3}}) {
        SCOPED_TRACE(c.mode);
        source->EngineModel().graph.markerMode = c.mode;
        TPictexWriter writer(g.View(), [&g](Real v) { return g.FormatNumber(v); });
        // While a writer is attached, the marker goes to its text and nothing reaches the device
        // context, which is why the records must be empty.
        g.AttachPictex(&writer);
        TRecordingDc dc;
        g.DrawMarker(dc);
        // The writer lives only for this round of the loop, so the window must let go of its
        // address before the round ends.
        g.AttachPictex(nullptr);
        EXPECT_TRUE(dc.Records().empty());
        EXPECT_EQ(Occurrences(writer.Text(), "putrule"), c.rules);
        EXPECT_EQ(Occurrences(writer.Text(), "put {"), c.puts);
    }
}

// The positions are those of the failing formula test: # = 0.5 has no value, so 0 and 0.25 form
// one run and 0.75 and 1 the other.
TEST_F(GraphWindow, GraphTraceInPictexIsOnePlotPerUnbrokenRun) {
    TGraphWin& g = Open({"#", "1/(#-0.5)"});
    g.EngineModel().traces.Append(VariableTrace(0, 1, 4));
    TPictexWriter writer(g.View(), [&g](Real v) { return g.FormatNumber(v); });
    g.AttachPictex(&writer);
    TRecordingDc dc;
    g.DrawTrace(dc, 0);
    g.AttachPictex(nullptr);
    EXPECT_EQ(Occurrences(writer.Text(), "plot"), 2);
    EXPECT_EQ(Count(dc, TDcOp::Polyline), 0);
}

TEST_F(GraphWindow, MarkerCrossIsSevenPixelsEachWay) {
    TGraphWin& g = Open({"#", "#*#"});
    source->Var(0).value = 0.5L;
    g.UpdateCurrentPoint();
    source->EngineModel().graph.markerMode = 0;
    TRecordingDc dc;
    g.DrawMarker(dc);
    TPoint centre;
    // The centre is converted by the window itself, so the check holds for any size of the client
    // area.
    g.WorldToPixel(g.CurrentPoint(), &centre);
    ASSERT_EQ(dc.Records().size(), 2u);
    // The horizontal line comes first and starts at its left end; the vertical one follows and
    // starts at its top.
    EXPECT_EQ(dc.Records()[0].points[0], (TPoint{centre.x - 7, centre.y}));
    EXPECT_EQ(dc.Records()[1].points[0], (TPoint{centre.x, centre.y - 7}));
    EXPECT_EQ(dc.Records()[0].state.pen.color, g.DeviceColor(g.Colors().indices[GraphMarkerColorSlot], true));
}

// The mode starts at 0 and goes up by one; after 5 it wraps to -1, not to 0. Eight presses
// therefore pass the wrap and reach 1 a second time.
TEST_F(GraphWindow, MarkerCommandStepsThroughTheModes) {
    TGraphWin& g = Open({"#", "#*#"});
    std::vector<int16_t> seen;
    for (int i = 0; i < 8; ++i) {
        g.Command(CmGraphMarkerId);
        // The mode is kept in the source's model, so it is read there and not from the graph
        // window.
        seen.push_back(source->EngineModel().graph.markerMode);
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 3, 4, 5, -1, 0, 1}));
}

// The window's own keys, pressed in it: Ctrl+M steps the marker, Home puts the axis
// labels back where they start, Ctrl+D asks for the graph trace.
TEST_F(GraphWindow, ItsKeysRunItsCommands) {
    TGraphWin& g = Open({"#", "#*#"});
    ASSERT_NE(g.Widget(), nullptr);
    // The event is handled before sendEvent returns, and sendEvent does not take ownership, so it
    // can live on the stack.
    auto press = [&g](int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(g.Widget(), &e);
    };
    press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(source->EngineModel().graph.markerMode, 1);

    std::vector<TTextLabel>& texts = g.Measures();
    ASSERT_EQ(texts.size(), 2u);
    // The reset gives known starting places to compare with. The key must then restore them
    // exactly, so the comparisons below have no tolerance.
    g.ResetMeasurePositions();
    const Real left = texts[0].xLeft, top = texts[0].yTop;
    texts[0].xLeft += 0.5L; // the user moved the label
    texts[0].yTop -= 0.5L;
    press(Qt::Key_Home, Qt::NoModifier);
    EXPECT_EQ(texts[0].xLeft, left);
    EXPECT_EQ(texts[0].yTop, top);

    // Clearing the script makes sure that the last record is the dialog opened by the next key.
    Script().Clear();
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->name, "GRTRACE");
}

// A mark stores the current pair of values when the source asks for one. In the default mode 0 the
// request is ignored.
TEST_F(GraphWindow, MarksAreRecordedOnlyInMarkerModeMinusOne) {
    TGraphWin& g = Open({"#", "#*#"});
    source->RecordGraphMark();
    EXPECT_TRUE(g.TraceMarks().empty());
    source->EngineModel().graph.markerMode = -1;
    source->Var(0).value = 0.2L;
    source->RecordGraphMark();
    source->Var(0).value = 0.4L;
    source->RecordGraphMark();
    ASSERT_EQ(g.TraceMarks().size(), 2u);
    // The second mark was taken at # = 0.4, so its height is 0.4 × 0.4 = 0.16.
    EXPECT_NEAR(g.TraceMarks()[1].world.y, 0.16L, Tight);
    source->ClearGraphMarks();
    EXPECT_TRUE(g.TraceMarks().empty());
}

TEST_F(GraphWindow, SameChoicesInTheAxisDialogLeaveTheGraphUntouched) {
    TGraphWin& g = Open({"#", "#*#", "$"});
    g.EngineModel().traces.Append(VariableTrace(0, 1, 10));
    // Marks are only taken in this mode; without it there would be no mark whose survival could be
    // checked.
    source->EngineModel().graph.markerMode = -1;
    source->RecordGraphMark();
    // The set-up may mark the document as changed, so the flag is cleared for the dialog alone to
    // be judged.
    source->SetModified(false);
    // Text 1 is already on the vertical axis, so pressing OK confirms the same pair and must not
    // erase anything.
    Script().AnswerDialog("GRVBLS").Select(TVblDlg::ListId, 1).Click(TVblDlg::VerticalId).Press(IdOk);
    g.Command(CmGraphVariablesId);
    EXPECT_EQ(g.EngineModel().traces.Count(), 1);
    EXPECT_EQ(g.TraceMarks().size(), 1u);
    EXPECT_FALSE(source->IsModified());

    // New choices erase the graph and take the ranges of the new variable.
    source->Var(1) = {-1, 0, 1};
    // Text 2 is the bare name $, whose range is now -1 to 1. The length 2 gives 0.08 on each side,
    // so the axis starts at -1.08.
    Script().AnswerDialog("GRVBLS").Select(TVblDlg::ListId, 2).Click(TVblDlg::VerticalId).Press(IdOk);
    g.Command(CmGraphVariablesId);
    EXPECT_EQ(g.VerticalChoice(), 2);
    EXPECT_EQ(g.Caption(), "$ vs #");
    EXPECT_TRUE(g.EngineModel().traces.Empty());
    EXPECT_TRUE(g.TraceMarks().empty());
    EXPECT_NEAR(g.ViewState().ymin, -1.08L, Tight);
    EXPECT_TRUE(source->IsModified());
    const TInteractionRecord& rec = *Script().Last();
    ASSERT_NE(rec.Control(TVblDlg::VerticalTextId), nullptr);
    EXPECT_EQ(rec.Control(TVblDlg::VerticalTextId)->text, "$");
}

TEST_F(GraphWindow, AxisDialogAsksForASelection) {
    TGraphWin& g = Open({"#", "#*#"});
    // The axis button is clicked with nothing selected in the list, which brings up the message
    // and leaves the choice alone.
    Script().AnswerDialog("GRVBLS").Click(TVblDlg::HorizontalId).Press(IdOk);
    g.Command(CmGraphVariablesId);
    EXPECT_EQ(kvtest::CountMessages(CodeMakeSelection), 1);
    EXPECT_EQ(g.HorizontalChoice(), 0);
}

TEST_F(GraphWindow, DrawCommandMakesOneTraceAndEraseDropsIt) {
    TGraphWin& g = Open({"#", "#*#"});
    source->SetModified(false);
    Script().AnswerDialog("GRTRACE").Press(IdCancel);
    g.Command(CmTracesId);
    EXPECT_TRUE(g.EngineModel().traces.Empty());
    // Cancelling makes no trace, yet the command still marks the document as changed.
    EXPECT_TRUE(source->IsModified());

    Script().AnswerDialog("GRTRACE").Type(TraceStepsId, "20").Press(IdOk);
    g.Command(CmTracesId);
    ASSERT_EQ(g.EngineModel().traces.Count(), 1);
    const TTrace& t = g.EngineModel().traces[0];
    EXPECT_EQ(t.kind, TraceKindFigure);
    EXPECT_TRUE(t.controlIsVariable);
    EXPECT_EQ(t.control, 0);
    EXPECT_EQ(t.steps, 20);
    EXPECT_EQ(t.Colour(), 4);
    // A second run edits the same trace.
    Script().AnswerDialog("GRTRACE").Type(TraceStepsId, "30").Press(IdOk);
    // The count stays at 1 because the command edits the existing trace; only the steps go from 20
    // to 30.
    g.Command(CmTracesId);
    ASSERT_EQ(g.EngineModel().traces.Count(), 1);
    EXPECT_EQ(g.EngineModel().traces[0].steps, 30);

    // The flag is cleared again so that the change reported below comes from the erasing.
    source->SetModified(false);
    g.Command(CmGraphEraseId);
    EXPECT_TRUE(g.EngineModel().traces.Empty());
    EXPECT_TRUE(source->IsModified());
}

TEST_F(GraphWindow, MouseMovesAnAxisTextAndTheRightButtonWritesALabel) {
    TGraphWin& g = Open({"#*2", "#*#"});
    EXPECT_EQ(g.MouseMode(), MouseModeText);
    // The click is aimed by the label's box, so the box has to be laid out first.
    g.LayoutAxisLabels();
    const TTextLabel& h = g.Measures()[0];
    const TVec2 anchor = g.ViewState().centre;
    TMouseInfo mouse;
    // The press lands in the middle of the text, where a rounding of one pixel cannot miss it.
    mouse.x = g.PixelOfX(anchor.x + (h.xLeft + h.xRight) / 2);
    mouse.y = g.PixelOfY(anchor.y + (h.yTop + h.yBottom) / 2);
    mouse.button = TMouseButton::Left;
    mouse.leftDown = true;
    g.EvLButtonDown(mouse);
    EXPECT_EQ(g.DraggedMeasure(), 0);
    mouse.x = 40;
    mouse.y = 50;
    g.EvMouseMove(mouse);
    mouse.leftDown = false;
    g.EvLButtonUp(mouse);
    // The text was grabbed in its middle, yet its left edge ends at the pointer's column 40: a
    // drag places the edge and does not keep the distance to the grab point.
    EXPECT_EQ(g.PixelOfX(g.MeasureAnchor(h.attachment).x + h.xLeft), 40);

    // The answer has to be queued before the right click, because the dialog opens and closes
    // inside that call.
    Script().AnswerDialog("NEWTEXT").Type(211, "pico").Press(IdOk);
    TMouseInfo right;
    right.x = 100;
    right.y = 120;
    right.button = TMouseButton::Right;
    right.rightDown = true;
    g.EvRButtonDown(right);
    ASSERT_EQ(g.Labels().size(), 1u);
    EXPECT_EQ(g.Labels()[0].Text(), "pico");
}

TEST_F(GraphWindow, OpeningNeedsTwoMeasurementTexts) {
    source->AddFormulas({"#"});
    // The failure is reported twice, as the returned code 141 and as one message with the same
    // number, and no graph window is left behind.
    EXPECT_EQ(source->OpenGraphWindow(), 141);
    EXPECT_EQ(source->Graph(), nullptr);
    EXPECT_EQ(kvtest::CountMessages(141), 1);
}

TEST_F(GraphWindow, ClosingHidesAndTheNextOpeningReseeds) {
    TGraphWin& g = Open({"#", "#*#", "$"});
    EXPECT_FALSE(source->ReseedFlag());
    EXPECT_FALSE(g.IsHidden());
    // Changed in the window, not stored: the reseed brings the document's choice back.
    ASSERT_TRUE(g.SetChoices(2, 1));
    source->CloseGraphWindow();
    EXPECT_TRUE(source->ReseedFlag());
    EXPECT_TRUE(g.IsHidden());
    EXPECT_EQ(source->Graph(), &g); // hidden, not closed
    // Hidden: the hooks leave it alone.
    source->EngineModel().graph.markerMode = -1;
    source->RecordGraphMark();
    EXPECT_TRUE(g.TraceMarks().empty());

    // The document's choice changes while the window is hidden. Opening shows the same window
    // object again, seeds it with the pair (1, 0) and clears the flag.
    source->EngineModel().graph.horizontalChoice = 1;
    source->EngineModel().graph.verticalChoice = 0;
    ASSERT_EQ(source->OpenGraphWindow(), 0);
    EXPECT_EQ(source->Graph(), &g);
    EXPECT_FALSE(g.IsHidden());
    EXPECT_FALSE(source->ReseedFlag());
    EXPECT_EQ(g.HorizontalChoice(), 1);
    EXPECT_EQ(g.VerticalChoice(), 0);
    EXPECT_EQ(g.Caption(), "# vs #*#");
}

TEST_F(GraphWindow, ADocumentReadIntoTheWindowIsSeededAtTheNextOpening) {
    TGraphWin& g = Open({"#", "#*#", "$"});
    std::unique_ptr<TEngineModel> model = std::make_unique<TEngineModel>(TFigureCapacities::Plane());
    // The texts and settings are copied from the present document, so the horizontal choice is the
    // only difference the seeding has to bring in.
    model->figure->measures = source->Measures();
    model->graph = source->EngineModel().graph;
    model->graph.horizontalChoice = 2;
    // Ownership of the model passes to the source, so `model` must not be used after this line.
    source->CommitModel(std::move(model));
    EXPECT_TRUE(source->ReseedFlag());
    ASSERT_EQ(source->OpenGraphWindow(), 0);
    EXPECT_EQ(g.HorizontalChoice(), 2);
}

TEST_F(GraphWindow, ClosedFromItsTitleBarItOpensAgain) {
    TGraphWin& g = Open({"#", "#*#", "$"});
    ASSERT_TRUE(g.SetChoices(2, 1));
    // Unlike hiding, this ends the native window. The object itself stays with the source, so `g`
    // can still be used and is created again by the next opening.
    g.CloseWindow(); // what the title bar's close does
    EXPECT_FALSE(g.IsCreated());
    ASSERT_EQ(source->OpenGraphWindow(), 0);
    EXPECT_TRUE(g.IsCreated());
    EXPECT_TRUE(g.IsVisible());
    // The pair (2, 1) was never stored, so the new opening starts from the document's own choice.
    EXPECT_EQ(g.HorizontalChoice(), 0);
    EXPECT_EQ(g.Caption(), "#*# vs #");
}

TEST_F(GraphWindow, APlottedPairOutsideTheTextsBecomesTheFirstTwo) {
    // The settings are written before the window opens because the opening reads them. Index 7 is
    // outside the three texts; index 2 would be valid, but the two are replaced together by 0 and
    // 1.
    source->EngineModel().graph.horizontalChoice = 7;
    source->EngineModel().graph.verticalChoice = 2;
    TGraphWin& g = Open({"#", "#*#", "$"});
    EXPECT_EQ(g.HorizontalChoice(), 0);
    EXPECT_EQ(g.VerticalChoice(), 1);
}

TEST_F(GraphWindow, SeedingTakesTheTitleFromTheDocument) {
    TGraphWin& g = Open({"#", "#*#"});
    // A reverse search limited to position 0 can only match at the start, so this checks the
    // beginning of the name and leaves the rest open.
    EXPECT_EQ(g.DocumentName().rfind(LoadString(119) + " " + LoadString(94) + " ", 0), 0u);
}

TEST_F(GraphWindow, StoreSaveReadAndSeedRoundTripTheSettings) {
    TGraphWin& g = Open({"#", "#*#", "$*3"});
    // A window state unlike the defaults: # on the vertical axis, the horizontal
    // range the window's own.
    ASSERT_TRUE(g.SetChoices(2, 0));
    // Centre (1, 2) with half sizes 3 and 4 gives x from -2 to 4 and y from -2 to 6.
    g.MutableView().SetViewCentreHalf(1, 2, 3, 4, true);
    g.MutableView().SetTickIntervals(0.5L, 0.25L);
    // Only the vertical text is a bare variable name, so y is replaced by -0.04 to 1.04 while x
    // keeps -2 to 4. The saved view thus holds one range of each origin.
    g.TakeAxisRanges(GraphAllVariables);
    g.EngineModel().traces.Append(VariableTrace(0, 2, 40));
    TTextLabel note;
    note.SetText("nota");
    note.shown = 1;
    g.Labels().push_back(note);
    g.Colors().indices[0] = 3;
    g.Colors().indices[GridColorSlot] = 7;
    TAxesGridSettings axes = g.AxesSettings();
    axes.gridFlags = 5;
    axes.tickLabelFlags = 2;
    g.SetAxesSettings(axes);
    // The block is written from the source's model, so the window's state must be stored there
    // first or the old settings would be saved.
    source->StoreGraphWindowSettings();

    TBinaryWriter w;
    WriteGraphSettingsBlock(w, source->EngineModel().graph);
    TBinaryReader r(w.Data());
    TGraphSettings read;
    ASSERT_EQ(ReadGraphSettingsBlock(r, TGraphSettings(), &read), 0);
    // Nothing may be left over: a field written but not read would show here as remaining bytes.
    EXPECT_EQ(r.Remaining(), 0u);

    // A second window seeded from what was read shows the same graph.
    auto other = std::make_unique<TGraphSourceWin>();
    other->MoveWindow({20, 20, 500, 400});
    ASSERT_TRUE(other->Create());
    other->AddFormulas({"#", "#*#", "$*3"});
    // The settings go in before the opening, which seeds the new window from them.
    other->EngineModel().graph = read;
    ASSERT_EQ(other->OpenGraphWindow(), 0);
    TGraphWin& h = *other->Graph();
    EXPECT_EQ(h.HorizontalChoice(), 2);
    EXPECT_EQ(h.VerticalChoice(), 0);
    EXPECT_EQ(h.ViewState().cornerMode, g.ViewState().cornerMode);
    EXPECT_NEAR(h.ViewState().xmin, -2, Tight);
    EXPECT_NEAR(h.ViewState().xmax, 4, Tight);
    EXPECT_NEAR(h.ViewState().ymin, -0.04L, Tight);
    EXPECT_NEAR(h.ViewState().ymax, 1.04L, Tight);
    EXPECT_EQ(h.ViewState().tickIntervalX, 0.5L);
    EXPECT_EQ(h.ViewState().tickIntervalY, 0.25L);
    ASSERT_EQ(h.EngineModel().traces.Count(), 1);
    EXPECT_EQ(h.EngineModel().traces[0].steps, 40);
    EXPECT_EQ(h.EngineModel().traces[0].end, 2);
    ASSERT_EQ(h.Labels().size(), 1u);
    EXPECT_EQ(h.Labels()[0].Text(), "nota");
    EXPECT_EQ(h.Colors().indices[0], 3);
    EXPECT_EQ(h.Colors().indices[GridColorSlot], 7);
    EXPECT_EQ(h.AxesSettings().gridFlags, 5);
    EXPECT_EQ(h.AxesSettings().tickLabelFlags, 2);
    // Storing again gives the same block.
    other->StoreGraphWindowSettings();
    TGraphSettings fromFirst = source->EngineModel().graph, fromSecond = other->EngineModel().graph;
    // The placement is made equal so that it cannot cause a difference; the byte comparison then
    // also covers fields not checked one by one above.
    fromSecond.placement = fromFirst.placement; // each window has its own place on the screen
    TBinaryWriter a, b;
    WriteGraphSettingsBlock(a, fromFirst);
    WriteGraphSettingsBlock(b, fromSecond);
    EXPECT_EQ(a.Data(), b.Data());
    other->Destroy();
}

TEST_F(GraphWindow, DefaultsComeFromTheScreenAndTheWindow) {
    // This is a reference to the live settings, not a copy, so the checks after the clearing see
    // the reset values.
    const TGraphSettings& s = source->EngineModel().graph;
    const int32_t half = source->Screen().width / 2;
    EXPECT_EQ(s.placement.x, half);
    EXPECT_EQ(s.placement.y, source->Screen().captionMenuHeight + 160);
    // The division is done in whole numbers: a screen 1920 wide has a half of 960, which gives 720
    // for both width and height.
    EXPECT_EQ(s.placement.width, 3 * half / 4);
    EXPECT_EQ(s.placement.height, 3 * half / 4);
    EXPECT_EQ(s.markerMode, 0);
    EXPECT_EQ(s.gridColour, source->Colors().indices[GridColorSlot]);
    // Clearing the document resets all but the placement.
    source->EngineModel().graph.markerMode = 3;
    // The value 1 differs from the default half screen, so finding it after the clearing shows
    // that the placement was kept.
    source->EngineModel().graph.placement.x = 1;
    source->ClearDocument();
    EXPECT_EQ(s.markerMode, 0);
    EXPECT_EQ(s.placement.x, 1);
}

TEST_F(GraphWindow, SettingsFileIsWrittenOnClosingAndNeverRead) {
    const std::string path = KindSettingsPath(GraphSettingsFileName);
    // A file left by an earlier run would satisfy the last check. The result is ignored because
    // there may be no file to remove.
    std::remove(path.c_str());
    TGraphWin& g = Open({"#", "#*#"});
    EXPECT_FALSE(g.ReadSettingsOn());
    EXPECT_FALSE(g.SettingsWereRead());
    EXPECT_EQ(g.DocumentKind(), DocKindGraph);
    EXPECT_TRUE(g.CanClose());
    // Destroying the source closes its graph window as well, which writes the file. `g` must not
    // be used from here on.
    source->Destroy();
    source.reset();
    TKindSettings s;
    EXPECT_EQ(LoadKindSettings(GraphSettingsFileName, DocKindGraph, &s), 0);
}

TEST(GraphWindowMenu, EveryItemAndAcceleratorHasAHandler) {
    TGraphSourceWin source;
    // The window is only constructed, never opened, which is enough to ask it for its handlers.
    TGraphWin g(source);
    const TMenuTemplate* menu = FindMenuTemplate("GRAFMENU");
    ASSERT_NE(menu, nullptr);
    // The lambda calls itself for nested popups, so it needs a std::function that it can capture
    // by name.
    std::function<void(const std::vector<TMenuItem>&)> walk = [&](const std::vector<TMenuItem>& items) {
        for (const TMenuItem& item : items) {
            if (item.kind == TMenuItem::Kind::Popup) walk(item.items);
            if (item.kind == TMenuItem::Kind::Command) {
                EXPECT_TRUE(g.HasHandler(item.id)) << item.id;
            }
        }
    };
    walk(menu->items);
    const TAccelTemplate* accel = FindAccelTemplate("GRAFMENU");
    ASSERT_NE(accel, nullptr);
    for (const TAccelEntry& e : accel->entries) {
        EXPECT_TRUE(g.HasHandler(e.id)) << e.id;
    }
}

TEST(GraphWindowFormulas, VariableNamesAndCaption) {
    // Only a text that is exactly one variable name counts, and the result is that variable's
    // index. #+0 has the same value as # but still gives -1, as do an empty text and a letter.
    EXPECT_EQ(GraphVariableOf("#"), 0);
    EXPECT_EQ(GraphVariableOf("?"), 5);
    EXPECT_EQ(GraphVariableOf("#+0"), -1);
    EXPECT_EQ(GraphVariableOf(""), -1);
    EXPECT_EQ(GraphVariableOf("A"), -1);
    // The horizontal text is the first argument but comes last in the caption.
    EXPECT_EQ(GraphCaption("#", "AB"), "AB vs #");
}

} // namespace
} // namespace kv
