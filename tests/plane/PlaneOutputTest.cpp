// The whole figure drawn straight into one context: printing, the metafile picture,
// PiCTeX export and the window's paint handler, on the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/Palette.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "platform/EmfPicture.h"
#include "view/Pictex.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

bool IsFill(const TDcRecord& r) {
    return r.op == TDcOp::Polygon || r.op == TDcOp::FillRegion || r.op == TDcOp::Pie ||
           r.op == TDcOp::Ellipse || r.op == TDcOp::Rectangle || r.op == TDcOp::FillRect ||
           r.op == TDcOp::Chord;
}

int Count(const TRecordingDc& dc, TDcOp op) {
    int n = 0;
    for (const TDcRecord& r : dc.Records())
        n += r.op == op;
    return n;
}

// A measurement text at (1, 1) that shows "7".
void AddMeasure(TPlaneTestWin& w) {
    TTextLabel m;
    m.SetText("7");
    m.shown = 1;
    m.xLeft = 1;
    m.yTop = 1;
    w.Figure().measures.push_back(m);
}

std::vector<TColorRef> TextColours(const TRecordingDc& dc) {
    std::vector<TColorRef> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::TextOut) out.push_back(r.state.textColor);
    return out;
}

} // namespace

// The one-context figure keeps the measurement texts in their own colour while data
// collection turns them another colour on screen; lines come before the points.
TEST(PlaneOutput, TheWholeFigureKeepsTheMeasureColourAndDrawsLinesBeforePoints) {
    TPlaneTestWin w;
    w.Line(w.Point(-1, 0), w.Point(1, 0));
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    AddMeasure(w);
    w.CommandState().dataCollection = true;
    const TColorRef own = PaletteColor(w.Colors().indices[MeasureColorSlot]);
    ASSERT_NE(own, PaletteColor(4)) << "the fixture must tell the colours apart";

    TRecordingDc top;
    w.DrawTopLayer(top, -1);
    const std::vector<TColorRef> onScreen = TextColours(top);
    ASSERT_FALSE(onScreen.empty());
    EXPECT_EQ(onScreen.front(), PaletteColor(4)) << "data collection on screen";

    TRecordingDc dc;
    w.DrawFigure(dc);
    const std::vector<TColorRef> texts = TextColours(dc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), own), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), PaletteColor(4)), texts.end());
    // The segments first, then the points' labels and the texts over them.
    int lastLine = -1, firstText = -1;
    for (int i = 0; i < static_cast<int>(dc.Records().size()); ++i) {
        const TDcRecord& r = dc.Records()[static_cast<size_t>(i)];
        if (r.op == TDcOp::Polyline) lastLine = i;
        if (r.op == TDcOp::TextOut && firstText < 0) firstText = i;
    }
    ASSERT_GE(lastLine, 0);
    ASSERT_GE(firstText, 0);
    EXPECT_LT(lastLine, firstText);
    EXPECT_EQ(dc.State().pen, TPen{});
}

// While PiCTeX export runs each object stands between its line style and the
// return to solid lines.
TEST(PlaneOutput, PictexBracketsEachObjectByItsLineStyle) {
    for (bool hyperbolic : {false, true}) {
        TPlaneTestWin w(hyperbolic);
        const int16_t a = w.Point(-0.5L, 0.1L), b = w.Point(0.5L, 0.1L), c = w.Point(0, 0.4L);
        w.Line(a, b);
        w.Figure().segments[0].pen.style = 2;
        w.Circle(c, a);
        w.Figure().circles[0].pen.style = 1;
        ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
        TPictexWriter writer(w.View(), [&w](Real v) { return w.FormatNumber(v); });
        w.AttachPictex(&writer);
        TRecordingDc dc;
        w.DrawFigure(dc);
        w.AttachPictex(nullptr);
        const std::string& t = writer.Text();
        const size_t dashes = t.find("setdashes"), dots = t.find("setdots");
        ASSERT_NE(dashes, std::string::npos) << hyperbolic;
        ASSERT_NE(dots, std::string::npos) << hyperbolic;
        EXPECT_LT(dashes, dots) << "lines before circles";
        // Back to solid after each of the two objects.
        const size_t solid1 = t.find("setsolid", dashes);
        ASSERT_NE(solid1, std::string::npos);
        EXPECT_LT(solid1, dots);
        EXPECT_NE(t.find("setsolid", dots), std::string::npos) << hyperbolic;
    }
}

// A printed document: everything inside the printed area, the hyperbolic model first,
// the paper not filled, fonts and clipping as they were afterwards.
TEST(PlaneOutput, PrintingClipsToTheAreaAndGivesTheFontsBack) {
    for (bool hyperbolic : {false, true}) {
        TPlaneTestWin w(hyperbolic);
        w.Colors().indices[0] = 7; // a background the paper must not get
        w.Colors().indices[ModelSlot] = WhitePaletteIndex;
        w.Line(w.Point(-0.5L, 0), w.Point(0.5L, 0));
        ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
        const auto fonts = w.Fonts().logFonts;
        w.SetPrinting(true);
        w.SetArea(300, 200, 40, 30);
        w.CreateAreaRegion();
        w.AreaChanged();
        TRecordingDc dc;
        EXPECT_TRUE(w.RenderForPrint(&dc));
        w.SetPrinting(false);
        ASSERT_FALSE(dc.Records().empty());
        for (const TDcRecord& r : dc.Records()) {
            if (r.op == TDcOp::Clip) continue;
            ASSERT_TRUE(r.state.clip.has_value()) << hyperbolic;
            const TRect box = r.state.clip->Bounds();
            EXPECT_GE(box.left, 40);
            EXPECT_GE(box.top, 30);
            EXPECT_LE(box.right, 340);
            EXPECT_LE(box.bottom, 230);
            if (IsFill(r)) {
                EXPECT_NE(r.state.brush.color, PaletteColor(7)) << "the paper keeps its colour";
            }
        }
        if (hyperbolic) {
            const TDcRecord* first = nullptr;
            for (const TDcRecord& r : dc.Records())
                if (IsFill(r)) {
                    first = &r;
                    break;
                }
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->state.brush.color, Rgb(255, 255, 255)) << "the model under the figure";
        }
        EXPECT_FALSE(dc.State().clip.has_value());
        EXPECT_EQ(w.Fonts().logFonts, fonts);
        EXPECT_EQ(Count(dc, TDcOp::Polyline) > 0, true);
    }
}

// The metafile picture gets the background (and the model) only with the colour
// option; an empty hyperbolic figure draws nothing at all without it.
TEST(PlaneOutput, TheMetafileBackgroundFollowsTheColourOption) {
    for (bool colours : {false, true}) {
        TPlaneTestWin w(true);
        w.Colors().indices[ModelSlot] = WhitePaletteIndex;
        if (w.DrawInBlack() != colours) w.CmDrawInBlack();
        TRecordingDc dc;
        w.DrawToMetafile(dc);
        bool white = false;
        for (const TDcRecord& r : dc.Records())
            white = white || (IsFill(r) && r.state.brush.color == Rgb(255, 255, 255));
        EXPECT_EQ(white, colours);
        if (!colours) {
            EXPECT_TRUE(dc.Records().empty());
        }
    }
}

// No painting at all while the window prints.
TEST(PlaneOutput, TheWindowDoesNotPaintWhilePrinting) {
    TPlaneTestWin w;
    w.Line(w.Point(-1, 0), w.Point(1, 0));
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    w.SetPrinting(true);
    TRecordingDc printing;
    w.Paint(printing);
    w.SetPrinting(false);
    EXPECT_TRUE(printing.Records().empty());
    TRecordingDc shown;
    w.Paint(shown);
    EXPECT_FALSE(shown.Records().empty());
}

// The metafile copy as another program reads it: the segment and the circle, each in
// its own colour.
TEST(PlaneOutput, AnotherProgramReadsTheLinesAndTheCircleOfTheMetafile) {
    TPlaneTestWin w;
    const int16_t a = w.Point(-2, 1), b = w.Point(2, 1), c = w.Point(0, -1), p = w.Point(1.5L, -1);
    ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
    w.Circle(c, p);
    TFigureModel& f = w.Figure();
    f.segments[0].pen = {12, 2, 0};
    f.circles[0].pen = {9, 2, 0};
    const std::vector<uint8_t> bytes = w.RecordMetafile();
    std::string svg;
    ASSERT_TRUE(EmfToSvg(bytes, &svg));
    std::transform(svg.begin(), svg.end(), svg.begin(), [](unsigned char ch) { return std::tolower(ch); });
    auto hex = [](TColorRef colour) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", RgbRed(colour), RgbGreen(colour), RgbBlue(colour));
        return std::string(text);
    };
    const std::string line = hex(w.CreateItemPen(f.segments[0].pen).color);
    const std::string circle = hex(w.CreateItemPen(f.circles[0].pen).color);
    ASSERT_NE(line, circle);
    EXPECT_NE(svg.find(line), std::string::npos) << line;
    EXPECT_NE(svg.find(circle), std::string::npos) << circle;
    // The screen area comes back afterwards.
    EXPECT_EQ(w.AreaWidth(), 500);
}

// A slider that moved a parameter leaves one data sample, which the window takes once
// the figure follows the parameter while data collection is on; with collection off
// the request waits. A paint takes none.
TEST(PlaneOutput, AParameterStepTakesThePendingDataSampleOnce) {
    TPlaneTestWin w;
    w.Line(w.Point(-1, 0), w.Point(1, 0));
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    w.AddMeasure("2+3", 0, true);
    w.AnimSettings().parameterChanged = true;
    TRecordingDc dc;
    w.AfterParameterStep();
    EXPECT_TRUE(w.DataSamples().empty());
    EXPECT_TRUE(w.AnimSettings().parameterChanged);

    w.CommandState().dataCollection = true;
    w.Paint(dc);
    EXPECT_TRUE(w.DataSamples().empty());
    EXPECT_TRUE(w.AnimSettings().parameterChanged);
    w.AfterParameterStep();
    EXPECT_EQ(w.DataSamples().size(), 1u);
    EXPECT_FALSE(w.AnimSettings().parameterChanged);
    w.AfterParameterStep();
    w.Paint(dc);
    EXPECT_EQ(w.DataSamples().size(), 1u);
}

// A printout takes the printer's pens whatever the screen drew last: on a printer
// without colour the red segment prints black, on a colour printer red, and on both
// every line is the print thickness wider than on the screen.
TEST(PlaneOutput, APrintoutTakesThePrintersPens) {
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour);
        TPlaneTestWin w;
        const int16_t s = w.Line(w.Point(-1, 0), w.Point(1, 0));
        ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0); // a figure with a history draws
        w.Figure().segments[s].pen = TPenAttr{4, 1, 0};
        auto lines = [](const TRecordingDc& dc) {
            std::vector<TPen> pens;
            for (const TDcRecord& r : dc.Records())
                if (r.op == TDcOp::Polyline) pens.push_back(r.state.pen);
            return pens;
        };
        TRecordingDc painted, shown;
        w.Paint(painted); // the screen's pens, as a paint leaves them
        w.DrawFigure(shown);
        const std::vector<TPen> screen = lines(shown);
        ASSERT_FALSE(screen.empty());
        EXPECT_NE(screen[0].color, Rgb(0, 0, 0));
        TPrintLayout layout = w.PrintLayout();
        layout.colorPrinter = colour ? 1 : 0;
        w.SetPrintLayout(layout);
        w.SetPrintLineThickness(3);
        w.SetPrinting(true);
        w.SetArea(300, 200, 40, 30);
        w.CreateAreaRegion();
        w.AreaChanged();
        TRecordingDc printed;
        EXPECT_TRUE(w.RenderForPrint(&printed));
        w.SetPrinting(false);
        w.RestoreScreenArea();
        const std::vector<TPen> paper = lines(printed);
        ASSERT_EQ(paper.size(), screen.size());
        for (size_t i = 0; i < paper.size(); ++i) {
            EXPECT_EQ(paper[i].width, screen[i].width + 3) << i;
            EXPECT_EQ(paper[i].color, colour ? screen[i].color : Rgb(0, 0, 0)) << i;
        }
        // The screen gets its own pens back.
        TRecordingDc again;
        w.DrawFigure(again);
        const std::vector<TPen> after = lines(again);
        ASSERT_EQ(after.size(), screen.size());
        EXPECT_EQ(after[0].width, screen[0].width);
        EXPECT_EQ(after[0].color, screen[0].color);
    }
}
