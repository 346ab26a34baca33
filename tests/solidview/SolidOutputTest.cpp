// The solid window's picture outside the screen: printing (an empty window prints
// nothing and succeeds; a ray-traced view prints ray traced, onto a PDF page too),
// the metafile (a ray-traced view goes in as its dotted hidden lines, which another
// program reads), the colour steps of the faces and curved-objects dialogs (only a
// step its executor carried out is kept), "Convexidade assumida", and the background
// of a new empty window.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "framework/OLMPrint.h"
#include "framework/Palette.h"
#include "kernel/Codepage.h"
#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/EmfPicture.h"
#include "platform/EmfPlayer.h"
#include "platform/PaintDc.h"
#include "platform/Printer.h"
#include "platform/SettingsDirectory.h"
#include "solid/exec/SolidExec.h"
#include "solidview/FigrRWin.h"
#include "solidview/commands/CutCommands.h"
#include "solidview/dialogs/ObjectColourSource.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/PrintedPdfPage.h"
#include "support/ScriptedMessages.h"
#include "support/TestKind.h"

using namespace kv;
using kvtest::CountMessages;

namespace {

constexpr int16_t OutputCubeType = 317; // "cubo" of the library
constexpr int OutputPrintLeft = 40, OutputPrintTop = 30, OutputPrintWidth = 300, OutputPrintHeight = 200;

// A solid window holding two library cubes, looked at from the default observer.
void TwoCubes(TFigrRWin& w) {
    ASSERT_EQ(w.AddLibrarySolidStep(OutputCubeType, "2", -1, false), 0);
    ASSERT_EQ(w.AddLibrarySolidStep(OutputCubeType, "1", 5, false), 0);
}

// The print layout's colour printer option.
void OutputColourPrinter(TFigrRWin& w, bool colour) {
    TPrintLayout layout = w.PrintLayout();
    layout.colorPrinter = colour ? 1 : 0;
    w.SetPrintLayout(layout);
}

// The window drawn for a printer onto a page whose paper is `paper` outside the area.
TBitmap PrintedPage(TFigrRWin& w, TColorRef paper) {
    TBitmap page(OutputPrintLeft + OutputPrintWidth + 20, OutputPrintTop + OutputPrintHeight + 20);
    {
        auto dc = MakeBitmapDc(page);
        dc->FillRect({0, 0, page.Width(), page.Height()}, TBrush::Solid(paper));
        w.Colors().indices[0] = 1; // white paper, as the print command sets it
        w.SetPrinting(true);
        w.SetArea(OutputPrintWidth, OutputPrintHeight, OutputPrintLeft, OutputPrintTop);
        w.CreateAreaRegion();
        w.AreaChanged();
        EXPECT_TRUE(w.RenderForPrint(dc.get()));
        w.SetPrinting(false);
        w.RestoreScreenArea();
    }
    return page;
}

bool InPrintArea(int x, int y) {
    return x >= OutputPrintLeft && x < OutputPrintLeft + OutputPrintWidth && y >= OutputPrintTop &&
           y < OutputPrintTop + OutputPrintHeight;
}

// Prints the window into a PDF file and reads the page back at 100 pixels per inch.
QImage PrintToPdfPage(TFigrRWin& w, const QTemporaryDir& dir, const std::string& name) {
    return kvtest::PrintedPdfPage(w, dir, name);
}

} // namespace

// --- printing -----------------------------------------------------------------------------------

// An empty window puts nothing on the page and reports success, through the whole
// print command as well: no message, a page as white as the paper.
TEST(SolidOutput, AnEmptyWindowPrintsNothingAndSucceeds) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetDisplayMode(SolidModeRayTraced);
    TRecordingDc dc;
    EXPECT_TRUE(w.RenderForPrint(&dc));
    EXPECT_TRUE(dc.Records().empty());

    kvtest::Script().Clear();
    QTemporaryDir dir;
    const QImage page = PrintToPdfPage(w, dir, "vazio");
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    ASSERT_FALSE(page.isNull());
    for (int y = 0; y < page.height(); y += 7)
        for (int x = 0; x < page.width(); x += 7)
            ASSERT_EQ(page.pixel(x, y) & 0xffffff, 0xffffffu) << x << " " << y;
}

// Every display mode prints inside the printed area only; on a colour printer the
// ray-traced view fills the whole area with its picture (paper white where no solid is, lit colours on the
// cubes), the other modes draw lines on the untouched paper. The window's own pixels
// come back afterwards.
TEST(SolidOutput, EveryModePrintsInsideTheAreaAndRayTracingFillsIt) {
    const TColorRef paper = Rgb(1, 2, 3);
    for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown, SolidModeRayTraced}) {
        SCOPED_TRACE(mode);
        TFigrRWin w(nullptr, "sem nome1.kv3");
        TwoCubes(w);
        w.SetDisplayMode(mode);
        OutputColourPrinter(w, true);
        const TFigureModel& f = w.Figure();
        const int32_t screenX = f.screenX[0], screenY = f.screenY[0];
        const TBitmap page = PrintedPage(w, paper);
        int untouched = 0, white = 0, other = 0;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x) {
                const TColorRef p = page.Pixel(x, y);
                if (!InPrintArea(x, y)) {
                    ASSERT_EQ(p, paper) << "outside the area at " << x << " " << y;
                    continue;
                }
                untouched += p == paper;
                white += p == Rgb(255, 255, 255);
                other += p != paper && p != Rgb(255, 255, 255);
            }
        EXPECT_GT(other, mode == SolidModeRayTraced ? 2000 : 100);
        if (mode == SolidModeRayTraced) {
            EXPECT_EQ(untouched, 0);
            EXPECT_GT(white, 2000);
        }
        EXPECT_EQ(f.screenX[0], screenX);
        EXPECT_EQ(f.screenY[0], screenY);
    }
}

// The print command with a PDF file: the ray-traced cubes are on the page in colour.
TEST(SolidOutput, ARayTracedViewPrintsToAPdfPageInColour) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    TwoCubes(w);
    w.SetDisplayMode(SolidModeRayTraced);
    OutputColourPrinter(w, true);
    kvtest::Script().Clear();
    QTemporaryDir dir;
    const QImage page = PrintToPdfPage(w, dir, "raio");
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    ASSERT_FALSE(page.isNull());
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            coloured += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
        }
    EXPECT_GT(coloured, 1000);
    EXPECT_EQ(w.Colors().indices[0], TColorSlots().indices[0]) << "the screen keeps its background";
}

// --- the metafile ---------------------------------------------------------------------------------

// A metafile holds lines: the ray-traced view goes in exactly as its dotted
// hidden-line picture, and another program reads it, dotted lines and all.
TEST(SolidOutput, ARayTracedMetafileHoldsTheDottedDrawingAndIsReadByAnotherProgram) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    TwoCubes(w);
    w.SetDisplayMode(SolidModeDotted);
    const std::vector<uint8_t> dotted = w.RecordMetafile();
    w.SetDisplayMode(SolidModeRayTraced);
    const std::vector<uint8_t> traced = w.RecordMetafile();
    EXPECT_EQ(w.DisplayMode(), SolidModeRayTraced);
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced, dotted);
    w.SetDisplayMode(SolidModePainted);
    EXPECT_NE(w.RecordMetafile(), dotted);

    std::string svg;
    ASSERT_TRUE(EmfToSvg(traced, &svg));
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "the hidden edges dotted";
    size_t lines = 0;
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
        ++lines;
    EXPECT_GE(lines, 12u);
}

// --- hidden edges under visible ones --------------------------------------------------------------

namespace {

// The library cube of edge 2 cut through B, D and E with A's side discarded: the top
// face is the triangle BCD. From the default observer, which lies in the plane x = z,
// B, C, E and H project onto one screen line, and the hidden edge BE lies over the
// visible edge BC.
void CutCube(TFigrRWin& w) {
    ASSERT_EQ(w.AddLibrarySolidStep(OutputCubeType, "2", -1, false), 0);
    TCutRequest cut;
    cut.solids = "A-H";
    cut.vertex = "A";
    cut.discard = true;
    ASSERT_TRUE(w.CutByThreePoints(cut, "BDE"));
}

int OutputPoint(TFigrRWin& w, const char* label) {
    return w.Figure().FindLabel(label);
}

// The pixels a one-pixel line between the two points' pixels sets on an empty bitmap.
std::vector<TPoint> LinePixels(TPoint a, TPoint b, int width, int height) {
    TBitmap line(width, height);
    {
        auto dc = MakeBitmapDc(line);
        dc->FillRect({0, 0, width, height}, TBrush::Solid(Rgb(255, 255, 255)));
        dc->SelectPen({TPenStyle::Solid, 1, Rgb(0, 0, 0)});
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
    }
    std::vector<TPoint> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (line.Pixel(x, y) == Rgb(0, 0, 0)) pixels.push_back({x, y});
    return pixels;
}

// The pixels of the middle half of the segment between the two points' pixels.
std::vector<TPoint> MiddleHalf(const std::vector<TPoint>& pixels, TPoint a, TPoint b) {
    std::vector<TPoint> middle;
    const double lx = b.x - a.x, ly = b.y - a.y, l2 = lx * lx + ly * ly;
    for (const TPoint& p : pixels) {
        const double t = ((p.x - a.x) * lx + (p.y - a.y) * ly) / l2;
        if (t > 0.25 && t < 0.75) middle.push_back(p);
    }
    return middle;
}

} // namespace

// The cube cut through B, D and E in the default view: the visible edge BC keeps
// every pixel of its middle in the visible pen in the dotted and the shown modes,
// on the screen and on a printed page, though the hidden edge BE lies over it; a
// hidden edge elsewhere is still dotted.
TEST(SolidOutput, AVisibleEdgeKeepsItsPixelsUnderAHiddenEdgeSeenAlongIt) {
    for (const bool printed : {false, true})
        for (const int16_t mode : {SolidModeDotted, SolidModeShown}) {
            SCOPED_TRACE(std::string(printed ? "printed" : "screen") + " mode " + std::to_string(mode));
            TFigrRWin w(nullptr, "sem nome1.kv3");
            w.SetWriteSettings(false);
            ASSERT_TRUE(w.Create());
            w.Show();
            w.MoveWindow({40, 40, 640, 520});
            kvtest::Settle(100);
            CutCube(w);
            w.SetDisplayMode(mode);
            const int b = OutputPoint(w, "B"), c = OutputPoint(w, "C"), e = OutputPoint(w, "E");
            ASSERT_GE(b, 0);
            ASSERT_GE(c, 0);
            ASSERT_GE(e, 0);
            const TFigureModel& f = w.Figure();
            ASSERT_TRUE(f.visible[b] && f.visible[c]);
            // The points' pixels in the picture.
            std::vector<TPoint> pixels;
            const auto takePixels = [&] {
                pixels.clear();
                for (int i = 0; i <= f.LastPoint(); ++i)
                    pixels.push_back({f.screenX[i], f.screenY[i]});
            };
            takePixels();
            TBitmap picture(1, 1);
            if (printed) {
                // As PrintedPage prints, the points' pixels taken on the page.
                picture =
                    TBitmap(OutputPrintLeft + OutputPrintWidth + 20, OutputPrintTop + OutputPrintHeight + 20);
                auto dc = MakeBitmapDc(picture);
                dc->FillRect({0, 0, picture.Width(), picture.Height()}, TBrush::Solid(Rgb(255, 255, 255)));
                w.Colors().indices[0] = 1;
                w.SetPrinting(true);
                w.SetArea(OutputPrintWidth, OutputPrintHeight, OutputPrintLeft, OutputPrintTop);
                w.CreateAreaRegion();
                w.AreaChanged();
                EXPECT_TRUE(w.RenderForPrint(dc.get()));
                // The printout projects the points in tables of its own: the same
                // projection onto the page's area, which the view still has.
                pixels.clear();
                for (int i = 0; i <= f.LastPoint(); ++i) {
                    int32_t x = 0, y = 0;
                    w.ProjectToPixel(f.points3[i], x, y);
                    pixels.push_back({x, y});
                }
                w.SetPrinting(false);
                w.RestoreScreenArea();
            } else {
                const TWindowRect client = w.ClientRect();
                picture = TBitmap(client.width, client.height);
                w.Paint(*MakeBitmapDc(picture));
            }
            const auto pixel = [&pixels](int i) { return pixels[static_cast<size_t>(i)]; };
            const TPoint pb = pixel(b), pc = pixel(c), pe = pixel(e);
            // E lies on the line BC, beyond C as seen from B.
            const long cross = long(pc.x - pb.x) * (pe.y - pb.y) - long(pc.y - pb.y) * (pe.x - pb.x);
            EXPECT_LE(std::abs(cross), 2 * (std::abs(pc.x - pb.x) + std::abs(pc.y - pb.y)));
            ASSERT_EQ(w.ItemColor(0), Rgb(0, 0, 0));
            const TColorRef ink = Rgb(0, 0, 0);
            const std::vector<TPoint> bc =
                MiddleHalf(LinePixels(pb, pc, picture.Width(), picture.Height()), pb, pc);
            ASSERT_GT(bc.size(), 20u);
            int wrong = 0;
            for (const TPoint& p : bc)
                wrong += picture.Pixel(p.x, p.y) != ink;
            EXPECT_EQ(wrong, 0) << "of " << bc.size() << " pixels of BC";
            if (mode != SolidModeDotted) continue;
            // The edges from the hidden corner E, but for BE, are still dotted: ink and gaps along them.
            int dotted = 0;
            const TEdgeList& edges = w.SolidViewModel().edges;
            for (int k = 0; k < edges.Count(); ++k) {
                const int i = edges[k].first, j = edges[k].second;
                if ((f.visible[i] && f.visible[j]) || (i == b && j == e) || (i == e && j == b)) continue;
                int inked = 0, gaps = 0;
                for (const TPoint& p :
                     MiddleHalf(LinePixels(pixel(i), pixel(j), picture.Width(), picture.Height()), pixel(i),
                                pixel(j)))
                    (picture.Pixel(p.x, p.y) == ink ? inked : gaps) += 1;
                dotted += inked > 3 && gaps > 3;
            }
            EXPECT_EQ(dotted, 3);
            // A metafile is given the same calls: every dotted piece with clear gaps.
            TRecordingDc calls;
            w.DrawWholePicture(calls);
            int dottedPieces = 0;
            for (const TDcRecord& r : calls.Records())
                if (r.op == TDcOp::Polyline && r.state.pen.style == TPenStyle::Dot) {
                    ++dottedPieces;
                    EXPECT_EQ(r.state.bkMode, TBkMode::Transparent);
                }
            EXPECT_EQ(dottedPieces, 4);
        }
}

namespace {

// A printer of 600 pixels an inch.
class TOutput600DpiDc : public TRecordingDc {
public:
    int GetDeviceCaps(TDeviceCap cap) const override {
        if (cap == TDeviceCap::LogPixelsX || cap == TDeviceCap::LogPixelsY) return 600;
        return TRecordingDc::GetDeviceCaps(cap);
    }
};

// The styled and the solid pens of the lines drawn.
struct TOutputStrokePens {
    std::vector<TPen> dotted, solid;
};

TOutputStrokePens StrokePensOf(const TRecordingDc& dc) {
    TOutputStrokePens pens;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline)
            (r.state.pen.style == TPenStyle::Solid ? pens.solid : pens.dotted).push_back(r.state.pen);
    return pens;
}

} // namespace

// Printed larger than the screen shows it, the hidden edges' dots keep their share of
// the picture, as the texts do: the dotted pen's period (three pixels on, three off on
// the screen) is at least the screen's times the printed picture's scale, and less
// than one more screen period; the screen keeps one-pixel dots.
TEST(SolidOutput, PrintedDotsKeepTheScreensShareOfThePicture) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetWriteSettings(false);
    ASSERT_TRUE(w.Create());
    w.Show();
    w.MoveWindow({40, 40, 640, 520});
    kvtest::Settle(100);
    CutCube(w);
    w.SetDisplayMode(SolidModeDotted);

    TRecordingDc screen;
    w.DrawWholePicture(screen);
    const TOutputStrokePens shown = StrokePensOf(screen);
    ASSERT_EQ(shown.dotted.size(), 4u);
    for (const TPen& p : shown.dotted)
        EXPECT_EQ(p.styleScale, 1);

    TOutput600DpiDc printer;
    const int32_t screenWidth = w.AreaWidth();
    const TPrintArea area = ComputePrintArea(ReadPrintDevice(printer), w.PrintLayout(), w.PrintWidth(),
                                             screenWidth, w.AreaHeight());
    const double scale = double(area.width) / screenWidth;
    ASSERT_GT(scale, 2);
    w.Colors().indices[0] = 1;
    TOLMPrintout printout("folha", &w);
    ASSERT_TRUE(printout.PrintPage(printer));
    w.RestoreScreenArea();
    const TOutputStrokePens printed = StrokePensOf(printer);
    ASSERT_EQ(printed.dotted.size(), 4u);
    constexpr int ScreenPeriod = 6;
    for (const TPen& p : printed.dotted) {
        EXPECT_EQ(p.style, TPenStyle::Dot);
        EXPECT_GE(ScreenPeriod * p.styleScale, ScreenPeriod * scale);
        EXPECT_LT(ScreenPeriod * p.styleScale, ScreenPeriod * (scale + 1));
    }
    ASSERT_FALSE(printed.solid.empty());
    for (const TPen& p : printed.solid)
        EXPECT_EQ(p.styleScale, 1);
    // The screen's pens come back after the printout.
    TRecordingDc again;
    w.DrawWholePicture(again);
    for (const TPen& p : StrokePensOf(again).dotted)
        EXPECT_EQ(p.styleScale, 1);
}

// A high-resolution metafile, drawn nine times the screen's size, holds the hidden
// edges' dots at nine times the screen's length too, as solid pieces a reader scales
// with the picture: played at its own size, no dotted pen is left and the hidden
// edges are pieces of 27 pixels (the screen's 3, nine times).
TEST(SolidOutput, AHighResolutionMetafileKeepsTheScreensDots) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetWriteSettings(false);
    ASSERT_TRUE(w.Create());
    w.Show();
    w.MoveWindow({40, 40, 320, 280});
    kvtest::Settle(100);
    CutCube(w);
    w.SetDisplayMode(SolidModeDotted);
    w.SetHighResolution(true);
    const std::vector<uint8_t> bytes = w.RecordMetafile();
    ASSERT_FALSE(bytes.empty());
    const TWindowRect client = w.ClientRect();
    TRecordingDc played;
    EXPECT_EQ(PlayEmf(bytes, played, {0, 0, 9 * client.width, 9 * client.height}), 0);
    int dotted = 0, dots = 0;
    for (const TDcRecord& r : played.Records()) {
        if (r.op != TDcOp::Polyline || r.points.size() != 2) continue;
        dotted += r.state.pen.style != TPenStyle::Solid;
        const double length = std::hypot(r.points[1].x - r.points[0].x, r.points[1].y - r.points[0].y);
        dots += length > 25 && length < 29;
    }
    EXPECT_EQ(dotted, 0);
    EXPECT_GT(dots, 40);
}

// --- colour steps ----------------------------------------------------------------------------------

namespace {

// A dialog standing for the faces or the curved-objects dialog: its list's choice
// and the colours the picker set.
class TColourSourceDlg : public TDlg, public TObjectColourSource {
public:
    TColourSourceDlg() : TDlg(nullptr, "OKMBOX") {}
    int SelectedObject() const override { return selected; }
    int16_t PickedColour(int32_t code) const override { return code == 6 ? line : colour; }
    int selected = 0;
    int16_t colour = 7, line = 3;
};

int16_t OutputFailingColourStep(TExecContext&, std::string*) {
    return 17;
}

// The solid window whose colour steps fail as an executor may: the step must not stay.
class TFailingColourWin : public TFigrRWin {
public:
    TFailingColourWin() : TFigrRWin(nullptr, "sem nome1.kv3") { SetKind(testKind_); }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const TExecutorRow> TestRows() {
        static const std::vector<TExecutorRow> rows = [] {
            std::vector<TExecutorRow> all(SolidExecutorRows().begin(), SolidExecutorRows().end());
            for (int16_t type : {381, 382, 385})
                all.push_back({type, ExecLevelFigrPSWin, &OutputFailingColourStep});
            return all;
        }();
        return rows;
    }

    TConstructionKind testKind_ = kvtest::TestKindOf(Kind(), TestRows());
};

TColourSourceDlg& OpenColourSource(TFigrRWin& w, const char* key) {
    TDlg* dlg = w.Dialogs().Open(key, [] { return std::make_unique<TColourSourceDlg>(); });
    EXPECT_NE(dlg, nullptr);
    return *static_cast<TColourSourceDlg*>(dlg);
}

} // namespace

// Code 4 colours the chosen face in one step 381 that names the face and the colour;
// with the dialog hidden, no face chosen or a colour off the palette nothing happens.
TEST(SolidOutput, APickedFaceColourBecomesOneStep) {
    kvtest::Script().Clear();
    TFigrRWin w(nullptr, "sem nome1.kv3");
    TwoCubes(w);
    w.ColorChanged(4); // no faces dialog yet
    EXPECT_EQ(w.History().Count(), 2);
    TColourSourceDlg& faces = OpenColourSource(w, "FACES");
    faces.selected = 2;
    faces.colour = 7;
    w.ColorChanged(4);
    ASSERT_EQ(w.History().Count(), 3);
    const TStep& step = w.History()[2];
    EXPECT_EQ(step.type, 381);
    EXPECT_EQ(step.refs[0], 2);
    EXPECT_EQ(step.refs[1], 7);
    std::string labels;
    w.FaceLabelsText(labels, 2, 40);
    EXPECT_EQ(step.FieldText(0), labels);
    EXPECT_EQ(step.FieldText(1), Utf8ToCp1252(PaletteColorName(7)));
    EXPECT_EQ(w.Figure().faces[2].colour, 7);
    EXPECT_TRUE(w.IsModified());

    struct Case {
        const char* what;
        int selected;
        int16_t colour;
        bool hidden;
    };
    const Case nothing[] = {{"no face chosen", -1, 7, false},
                            {"a face past the table", 999, 7, false},
                            {"a colour off the palette", 2, PaletteColorCount, false},
                            {"the dialog hidden", 2, 8, true}};
    for (const Case& c : nothing) {
        faces.selected = c.selected;
        faces.colour = c.colour;
        if (c.hidden) faces.Hide();
        w.ColorChanged(4);
        EXPECT_EQ(w.History().Count(), 3) << c.what;
    }
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

// A colour step its executor refuses is given back whole and its code shown: the
// history, the tables and the modified mark stay as they were (codes 4, 5 and 6).
TEST(SolidOutput, ARefusedColourStepIsGivenBackAndItsCodeShown) {
    for (int32_t code : {4, 5, 6}) {
        SCOPED_TRACE(code);
        kvtest::Script().Clear();
        TFailingColourWin w;
        TwoCubes(w);
        w.Figure().AddSurface(TSurfaceRec(3, 0, 1, -1, -1, 1, -1, 0, 0));
        w.SetModified(false);
        TColourSourceDlg& dlg = OpenColourSource(w, code == 4 ? "FACES" : "CURVS");
        dlg.selected = 0;
        const int faceColour = w.Figure().faces[0].colour;
        w.ColorChanged(code);
        EXPECT_EQ(w.History().Count(), 2);
        EXPECT_FALSE(w.History().HasPending());
        EXPECT_FALSE(w.IsModified());
        EXPECT_EQ(w.Figure().faces[0].colour, faceColour);
        EXPECT_EQ(CountMessages(17), 1);
    }
}

// The curved objects' fill (5) and line (6) colours become steps 382 and 385.
TEST(SolidOutput, PickedCurvedObjectColoursBecomeSteps) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    TwoCubes(w);
    const int16_t sphere = w.Figure().AddSurface(TSurfaceRec(3, 0, 1, -1, -1, 1, -1, 0, 0));
    TColourSourceDlg& curves = OpenColourSource(w, "CURVS");
    curves.selected = sphere;
    curves.colour = 9;
    curves.line = 3;
    w.ColorChanged(5);
    w.ColorChanged(6);
    ASSERT_EQ(w.History().Count(), 4);
    EXPECT_EQ(w.History()[2].type, 382);
    EXPECT_EQ(w.History()[2].refs[1], 9);
    EXPECT_EQ(w.History()[3].type, 385);
    EXPECT_EQ(w.History()[3].refs[1], 3);
}

// --- view options and the background ---------------------------------------------------------------

// "Convexidade assumida" switches the option, its check mark follows; the document
// keeps it (it is saved with the figure).
TEST(SolidOutput, AssumedConvexityToggles) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    ASSERT_TRUE(w.SolidDocModel().options.assumeConvex);
    ASSERT_TRUE(w.HasHandler(CmAssumeConvexId));
    EXPECT_TRUE(w.QueryCommand(CmAssumeConvexId).Enabled());
    const auto checked = [&w] {
        const TMenuItem* item = w.FindMenuItem(CmAssumeConvexId);
        return item && item->checked;
    };
    w.UpdateMenu(0);
    EXPECT_TRUE(checked());
    ASSERT_TRUE(w.Command(CmAssumeConvexId));
    EXPECT_FALSE(w.SolidDocModel().options.assumeConvex);
    EXPECT_FALSE(checked());
    ASSERT_TRUE(w.Command(CmAssumeConvexId));
    EXPECT_TRUE(w.SolidDocModel().options.assumeConvex);
    EXPECT_TRUE(checked());
}

// A new empty window paints its drawing area in the background colour of colour slot
// 0: the settings file's (white in the independent writer's korvane3.ini), or without
// a settings file the construction default every window kind shares (palette 19).
TEST(SolidOutput, ANewEmptyWindowPaintsTheBackgroundOfItsSettings) {
    const std::filesystem::path ini = std::filesystem::path(SettingsDirectory()) / "korvane3.ini";
    std::filesystem::create_directories(ini.parent_path());
    struct Case {
        bool settingsFile;
        TColorRef background;
    };
    const Case cases[] = {{false, PaletteColor(TColorSlots().indices[0])}, {true, PaletteColor(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsFile);
        std::filesystem::remove(ini);
        if (c.settingsFile)
            kvtest::WriteFileBytes(ini.string(),
                                   kvtest::DataFile("document/korvane3.ini", "tools/golden_solid_doc.py"));
        TFigrRWin w(nullptr, "sem nome1.kv3");
        w.SetReadSettings(true);
        w.SetWriteSettings(false);
        ASSERT_TRUE(w.Create());
        EXPECT_EQ(w.SettingsWereRead(), c.settingsFile);
        EXPECT_EQ(w.Colors().indices[0], c.settingsFile ? 1 : 19);
        const TWindowRect client = w.ClientRect();
        ASSERT_GT(client.width, 20);
        ASSERT_GT(client.height, 20);
        TBitmap screen(client.width, client.height);
        w.Paint(*MakeBitmapDc(screen));
        for (int y = 0; y < screen.Height(); y += 3)
            for (int x = 0; x < screen.Width(); x += 3)
                ASSERT_EQ(screen.Pixel(x, y), c.background) << x << " " << y;
        w.Destroy();
    }
    std::filesystem::remove(ini);
}

// No painting at all while the window prints (a paint in the middle of a ray-traced
// printout would prepare the ray caster again with the page's view).
TEST(SolidOutput, TheWindowDoesNotPaintWhilePrinting) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    TwoCubes(w);
    w.SetDisplayMode(SolidModeRayTraced);
    w.SetPrinting(true);
    TRecordingDc printing;
    w.Paint(printing);
    w.SetPrinting(false);
    EXPECT_TRUE(printing.Records().empty());
    TRecordingDc shown;
    w.Paint(shown);
    EXPECT_FALSE(shown.Records().empty());
}

// A printer without colour gets the ray-traced picture dithered: black and white
// pixels only, with black ones on the lit faces; a colour printer gets colours.
TEST(SolidOutput, ARayTracedPrintIsDitheredForAPrinterWithoutColour) {
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour);
        TFigrRWin w(nullptr, "sem nome1.kv3");
        TwoCubes(w);
        w.SetDisplayMode(SolidModeRayTraced);
        w.ViewOptions().highlights = false;
        OutputColourPrinter(w, colour);
        const TBitmap page = PrintedPage(w, Rgb(1, 2, 3));
        int black = 0, grey = 0;
        for (int y = OutputPrintTop; y < OutputPrintTop + OutputPrintHeight; ++y)
            for (int x = OutputPrintLeft; x < OutputPrintLeft + OutputPrintWidth; ++x) {
                const TColorRef p = page.Pixel(x, y);
                black += p == Rgb(0, 0, 0);
                grey += p != Rgb(0, 0, 0) && p != Rgb(255, 255, 255);
            }
        if (colour) {
            EXPECT_GT(grey, 2000);
        } else {
            EXPECT_EQ(grey, 0);
            EXPECT_GT(black, 100);
        }
    }
}
