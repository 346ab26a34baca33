// The fill level as a window: the target its fills go to (the printed page read
// back by poppler's pdftoppm, a recorded metafile read by libemf2svg), the hide
// options and their check marks, the print-thickness prompt and the dispatch of
// polygons by point codes.
#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <string>

#include "FillTestWin.h"
#include "PaperCheck.h"
#include "platform/DcRecording.h"
#include "platform/EmfPicture.h"
#include "platform/EmfWriter.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "platform/Printer.h"
#include "platform/Resources.h"
#include "view/Pictex.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TFillTestWin;

namespace {

// A drawing area of side x side pixels for a window that is not shown.
void UseArea(TFillTestWin& w, int side) {
    // The window was never created, so no size arrives by itself. The size has to go in first,
    // then the change notice, then the sync, or the view would still describe the old area when a
    // fill converts world points to pixels.
    w.SetArea(side, side);
    w.AreaChanged();
    w.MutableView().Sync();
}

TEST(FillWinPrinted, FillsOfTheFigureComeOutOnPaper) {
    // The directory removes its contents when it is destroyed, so it has to live until the page
    // has been read back at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("figura.pdf").toStdString();
    TFillTestWin w;
    UseArea(w, 400);
    SetPrintToPdf(pdf);
    w.CmPrint();
    SetPrintToPdf("");
    // Printing must leave no trace in the window: the flag is cleared and later fills go to the
    // screen again.
    EXPECT_FALSE(w.IsPrinting());
    EXPECT_EQ(w.DrawTarget(), TDrawTarget::Screen);

    const TPrintDevice& device = w.PrintState().device;
    const TColorRef white = TFillTestWin::White;
    // The points sit close to the edges they test. The disc has radius 1, so y = 2.85 is 0.15
    // inside its rim. The sector has radius 1.5 and turns clockwise from (3.5, 1.5) to (2, 0):
    // (2.7, 0.8) is about 0.99 from its centre and green, while (3, 0.2) is about 1.64 away and
    // stays yellow. The band runs to x = -9, so white at -5.6 shows that it is cut at the frame.
    const kvtest::TPaperPoint points[] = {
        {{-2.5L, 2}, TFillTestWin::Red, "disc centre"},
        {{-2.5L, 2.85L}, TFillTestWin::Red, "disc near its rim"},
        {{-1.2L, 3.2L}, TFillTestWin::Yellow, "beside the disc"},
        {{2.7L, 0.8L}, TFillTestWin::Green, "the sector's quarter"},
        {{1.3L, 0.8L}, TFillTestWin::Yellow, "the quarter before the sector"},
        {{2.7L, 2.2L}, TFillTestWin::Yellow, "the quarter after the sector"},
        {{3, 0.2L}, TFillTestWin::Yellow, "above the axis"},
        {{3, -0.5L}, white, "below the axis"},
        {{-3, -2}, TFillTestWin::Blue, "band inside the view"},
        {{-4.9L, -2}, TFillTestWin::Blue, "band at the frame"},
        {{-5.6L, -2}, white, "band left of the frame"},
    };
    // The view is the copy that RenderForPrint took just before it drew, so each world point is
    // mapped as it was for the page. The device adds the resolution and the offset of the
    // printable area.
    kvtest::ExpectPaperColours(pdf, w.printedView, {device.ppiX, device.ppiY, device.offsetX, device.offsetY},
                               points);
}

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// While the window records a metafile its fills are polygons a reader draws in
// their colour.
TEST(FillWinMetafile, RecordedFillsKeepTheirColour) {
    TFillTestWin w;
    UseArea(w, 200);
    // The same window draws the same polygon in both passes, so the recording flag is the only
    // thing that differs. The second pass also shows that the flag can be taken back.
    for (bool recording : {true, false}) {
        w.SetRecordingMetafile(recording);
        EXPECT_EQ(w.DrawTarget(), recording ? TDrawTarget::Metafile : TDrawTarget::Screen);
        TScreenDescription screen;
        TEmfDc dc(TEmfDc::FrameForPixels(200, 200, screen), u"korvane\0fill\0\0", screen);
        dc.SelectBrush(TBrush::Solid(Rgb(0x12, 0x80, 0xC0)));
        // The corner at x = 9 lies outside the view, so the polygon has to survive clipping as
        // well as recording.
        const TVec2 poly[] = {{-2, -2}, {9, -2}, {2, 3}};
        EXPECT_TRUE(w.FillPolygon(dc, poly, 3, 5, true));
        std::string svg;
        ASSERT_TRUE(EmfToSvg(dc.Finish(), &svg));
        // The check works both ways: the colour must be there while recording and must be missing
        // when the target is the screen, even though the device is a metafile in both passes.
        EXPECT_EQ(Lower(svg).find("#1280c0") != std::string::npos, recording) << svg;
    }
}

// A PiCTeX export takes the drawing even while printing; printing goes before
// metafile recording.
// The window's exported metafile, as the reader of pasted and embedded pictures
// sees it: every fill region of the figure in its colour.
TEST(FillWinMetafile, ExportedFigureKeepsItsFills) {
    TFillTestWin w;
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.SyncView();
    std::string svg;
    // The test window's DrawToMetafile passes the export's device to DrawFigure, which is where
    // the colours looked for below come from.
    ASSERT_TRUE(EmfToSvg(w.RecordMetafile(), &svg));
    svg = Lower(svg);
    struct {
        const char* colour;
        const char* what;
    } fills[] = {{"#ffff00", "the half-plane"},
                 {"#ff0000", "the disc"},
                 {"#00a000", "the sector"},
                 {"#0000ff", "the band"}};
    // Only the presence of each colour is checked, not its place. The sector's green component 160
    // is a0 in hexadecimal, hence #00a000. A missing fill does not stop the loop, so one run names
    // every region that was lost.
    for (const auto& f : fills)
        EXPECT_NE(svg.find(f.colour), std::string::npos) << f.what << "\n" << svg;
    EXPECT_EQ(w.DrawTarget(), TDrawTarget::Screen) << "recording ends with the export";
}

TEST(FillWinTargets, ExportThenPrinterThenMetafile) {
    TFillTestWin w;
    UseArea(w, 200);
    // Two decimals are fixed here, and the searches in the writer's text depend on them: 90 must
    // appear as 90.00 and 1 as 1.00.
    TPictexWriter writer(w.View(), [](Real v) { return FormatReal(v, 1, 2); });
    struct {
        bool pictex, printing, recording;
        TDrawTarget target;
    } cases[] = {
        {false, false, false, TDrawTarget::Screen}, {false, false, true, TDrawTarget::Metafile},
        {false, true, false, TDrawTarget::Printer}, {false, true, true, TDrawTarget::Printer},
        {true, false, true, TDrawTarget::Pictex},   {true, true, false, TDrawTarget::Pictex},
    };
    // All three switches are set in each round, so no case inherits a state from the one before. A
    // null writer ends the export.
    for (const auto& c : cases) {
        w.AttachPictex(c.pictex ? &writer : nullptr);
        w.SetPrinting(c.printing);
        w.SetRecordingMetafile(c.recording);
        EXPECT_EQ(w.DrawTarget(), c.target) << c.pictex << c.printing << c.recording;
    }
    // The last case leaves printing on. It is switched off so that the rest of the test runs with
    // the export alone.
    w.SetPrinting(false);

    // In an export the window's fills and arcs reach the writer, not the device.
    w.AttachPictex(&writer);
    // This device keeps a record of what is drawn on it, so an empty list proves that nothing went
    // past the writer.
    TRecordingDc dc;
    EXPECT_TRUE(w.FillArcRegion(dc, {0, 0}, {1, 0}, 90, 3));
    w.DrawArcBetween(dc, {0, 0}, {1, 0}, {0, 1});
    // The angle of 45 degrees differs from the quarter circle drawn before, from (1, 0) to (0, 1),
    // so the two commands can be told apart in the text.
    w.PictexArcWithPen({0, 0}, {1, 0}, 45, 3);
    EXPECT_TRUE(dc.Records().empty());
    const std::string& text = writer.Text();
    EXPECT_NE(text.find("vshade"), std::string::npos) << text;
    EXPECT_NE(text.find("circulararc 90.00 degrees from 1.00 0.00"), std::string::npos) << text;
    EXPECT_NE(text.find("tenrm"), std::string::npos) << text;
    EXPECT_NE(text.find("circulararc 45.00 degrees"), std::string::npos) << text;

    // Outside an export the arc command writes nothing.
    w.AttachPictex(nullptr);
    // The detached writer keeps its earlier text, so the test compares lengths instead of
    // expecting an empty result.
    const size_t length = writer.Text().size();
    w.PictexArcWithPen({0, 0}, {1, 0}, 45, 3);
    EXPECT_EQ(writer.Text().size(), length);
}

TEST(FillWinOptions, HideCommandsToggleTheirFlagAndCheckMark) {
    TFillTestWin w;
    ASSERT_TRUE(w.Create());
    for (int id : {CmHideLinesId, CmHideColorsId}) {
        // The lambda asks the window again at each call, so one loop body can follow either option
        // through its changes.
        auto flag = [&] { return id == CmHideLinesId ? w.HideLines() : w.HideColors(); };
        EXPECT_FALSE(flag());
        // The command is sent twice: the first turns the option on, the second turns it off again.
        for (bool expected : {true, false}) {
            EXPECT_TRUE(w.Command(id));
            EXPECT_EQ(flag(), expected) << id;
            ASSERT_NE(w.FindMenuItem(id), nullptr);
            EXPECT_EQ(w.FindMenuItem(id)->checked, expected) << id;
            EXPECT_FALSE(w.IsLayerValid(1)) << "the figure is drawn again";
        }
    }
    EXPECT_FALSE(w.IsModified()) << "display options are not part of the document";
}

TEST(FillWinOptions, PrintThicknessIsAWholeNumberUpToAHundred) {
    struct {
        const char* text; // null: cancelled
        int shownCode;
        int16_t thickness;
    } cases[] = {
        {"-1", 14, 5},          {"3", 0, 3},     {"0", 0, 0},   {"100", 0, 100}, {"101", 17, 5},
        {"99999999999", 17, 5}, {nullptr, 0, 5}, {"abc", 1, 5}, // no number: "não posso entender" in the
                                                                // prompt, which is then left
    };
    // A shown code of 0 means that no message is expected. The limits 0 and 100 are accepted; -1
    // and 101 are refused and leave the 5 set beforehand. The eleven-digit number does not fit in
    // 32 bits and must still give the same code as 101, so the range has to be judged before the
    // value is narrowed to int16_t.
    for (const auto& c : cases) {
        TFillTestWin w;
        ASSERT_TRUE(w.Create());
        w.SetPrintLineThickness(5);
        // The script is shared by all cases, so answers and records of the previous one must go
        // before new ones are queued. The answer is queued ahead of the command because the prompt
        // runs inside it.
        Script().Clear();
        if (c.text)
            Script().AnswerDialog("ONEINPUT").Type(211, c.text).Press(IdOk);
        else
            Script().AnswerDialog("ONEINPUT").Press(IdCancel);
        // The command counts as handled even when the prompt is cancelled or its input refused.
        EXPECT_TRUE(w.Command(CmPrintThicknessId));
        // A message shown from inside the prompt is recorded before it.
        const auto& records = Script().Records();
        auto dialog = std::find_if(records.begin(), records.end(), [](const TInteractionRecord& r) {
            return r.kind == TInteractionRecord::Kind::Dialog;
        });
        ASSERT_NE(dialog, records.end());
        const TInteractionRecord& prompt = *dialog;
        EXPECT_EQ(prompt.caption, "entrada");
        EXPECT_EQ(prompt.Control(231)->text, "espessura extra");
        // Only a cancelled prompt still holds the text it opened with; in the other cases the
        // typed text has replaced it.
        if (!c.text) {
            EXPECT_EQ(prompt.Control(211)->text, "5") << "the current value is offered";
        }
        EXPECT_EQ(w.PrintLineThickness(), c.thickness) << (c.text ? c.text : "cancel");
        // The total rules out a second, unexpected message; the count by code below then shows
        // that the one message is the right one.
        EXPECT_EQ(kvtest::CountMessageBoxes(), c.shownCode ? 1 : 0) << (c.text ? c.text : "cancel");
        if (c.shownCode) {
            EXPECT_EQ(CountMessages(c.shownCode), 1) << c.text;
        }
        EXPECT_EQ(w.MakePenContext().printThickness, c.thickness) << "the printing pens follow";
    }
}

TEST(FillWinCodes, EachGeometryFillsItsOwnWay) {
    // The windows differ only in their geometry flags. The hyperbolic one already has points 0, 1
    // and 2 from its constructor.
    TFillTestWin plane, sphere, disk(true);
    sphere.SetSpherical(true);
    for (TFillTestWin* w : {&plane, &sphere, &disk})
        UseArea(*w, 300);
    // A half-width of 1.2 leaves room for the whole unit disk; a result of 0 means that the view
    // was accepted.
    ASSERT_EQ(disk.MutableView().SetViewByCentre(0, 0, 1.2L), 0);
    disk.MutableView().Sync();
    auto points = plane.PlanePoints();
    points[3] = {-1, -1};
    points[4] = {1, -1};
    points[5] = {0, 1};
    // A point counts only once its flag is set. Point 6 is left without one on purpose.
    for (int i = 3; i <= 5; ++i)
        plane.DefinedMap()[i] = 1;
    TBitmap bitmap(300, 300);
    auto dc = MakeBitmapDc(bitmap);
    // Each list of point codes ends with -1.
    const int16_t triangle[] = {3, 4, 5, -1}, undefinedPoint[] = {3, 4, 6, -1}, hyperbolic[] = {0, 1, 2, -1};
    EXPECT_TRUE(plane.FillPolygonByCodes(*dc, triangle, 2));
    // One undefined point is enough for the whole polygon to be refused.
    EXPECT_FALSE(plane.FillPolygonByCodes(*dc, undefinedPoint, 2));
    EXPECT_TRUE(disk.FillPolygonByCodes(*dc, hyperbolic, 2));
    // Points 3 to 5 are never defined in this window. The true comes from the test window's
    // FillSphericalPolygon, which only counts the call, so this checks the dispatch and not the
    // drawing.
    EXPECT_TRUE(sphere.FillPolygonByCodes(*dc, triangle, 2));
    EXPECT_EQ(sphere.sphericalFills, 1);
    EXPECT_EQ(plane.sphericalFills + disk.sphericalFills, 0);
}

} // namespace
