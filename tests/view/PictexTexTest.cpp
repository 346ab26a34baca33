// Exported pictures compiled by real TeX and LaTeX in every mode: a log line
// starting with "!" is an error TeX stopped at. Without TeX the test skips,
// except in CI, where the set-up installs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "TexCheck.h"
#include "ViewTestWin.h"
#include "kernel/NumberText.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"
#include "view/Arc.h"
#include "view/Fill.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

using kvtest::HaveProgram;
using kvtest::TexAvailable;

// A picture that calls every writer: polylines, arcs on both sides of the
// arc command's limit, thick plot symbols, markers of every size, texts in the
// three orientations, line styles, shading and a π tick label.
std::string Picture(int mode) {
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 600, 400, false});
    view.Sync();
    TPictexWriter w(view, [](Real v) { return FormatReal(v, 1, 4); });
    EXPECT_EQ(w.WriteHeader(mode, 8, 1), 0);
    w.SetEndGap(TPictexWriter::EndGapFor(9, 11, 0.5L, view.State().unitsPerPixelX));
    w.ShadeSymbol();
    const TVec2 square[] = {{-4, -3}, {-2, -3}, {-2, -1}, {-4, -1}};
    const TVec2 saw[] = {{0, -3}, {3, -3}, {3, -1}, {2, -2}, {1, -0.5L}, {0, -2}};
    EXPECT_TRUE(w.Shade(square, 4, true, 0));
    EXPECT_TRUE(w.Shade(saw, 6, true, 7));
    EXPECT_TRUE(w.Shade(square, 4, false, 23));
    for (int style = 0; style <= 5; ++style) {
        w.LineStyle(style, false);
        w.Segment({-4, 1 + style * 0.3L}, {4, 1.2L + style * 0.3L}, 0);
    }
    w.LineStyle(1, true);
    w.Segment({-4, 0}, {4, 0.5L}, 2);
    w.Rule({0, -3}, {0, 3});
    w.SegmentInset({-6, -6}, {6, 6});
    w.BeginPlot();
    for (int i = 0; i <= 40; ++i)
        w.PlotPoint({-4 + i * 0.2L, 2 * std::sin(static_cast<double>(i) * 0.3)});
    w.EndPlot();
    // Pen widths 2 and 3 draw arcs with bigger plot symbols.
    w.Line(R"(setplotsymbol ({\sevenrm .}))");
    w.Arc({2, 0}, {0, 0}, 120); // small: the arc command
    w.Line(R"(setplotsymbol ({\tenrm .}))");
    w.Arc({30, 0}, {0, 0}, 10); // large: a polyline
    w.Line(R"(setplotsymbol ({\fiverm .}))");
    // Filled discs, sectors and polygons and arcs of pen widths 1 to 3 as the fill
    // level draws them, one circle leaving the view.
    TFillContext fill(&view, nullptr, TDrawTarget::Pictex);
    fill.pictex = &w;
    EXPECT_TRUE(FillArcRegion(fill, {4, 2}, {4.5L, 2}, 360, 5));
    EXPECT_TRUE(FillArcRegion(fill, {-3, 2}, {-2, 2}, -90, 12));
    const TVec2 band[] = {{-9, 2.6L}, {-1, 2.6L}, {-1, 3}, {-9, 3}};
    EXPECT_TRUE(FillPolygon(fill, band, 4, 3, true));
    for (int width = 1; width <= 3; ++width)
        DrawArcClipped(fill, {0, 0}, {0.5L + width, 0}, -2, width);
    DrawArcClipped(fill, {0, -20}, {0, -41}, 2 * PiDouble, 2);
    for (int size = 0; size <= 6; ++size) {
        w.Point({-4.0L + size, 2.5L}, size, false);
        w.Point({-4.0L + size, 3}, size, true);
    }
    w.Put("A_1", "[t]", {1, 1}, true);
    w.Put("x", "[r]", {2, 1}, true);
    w.Put(R"(\pi/2)", "", {3, 1}, true);
    w.Put(R"(-3\pi/4)", "[t]", {3, 1.5L}, true);
    w.WriteTrailer();
    return w.Text();
}

using TRun = kvtest::TTexRun;

std::vector<TRun> Runs(int mode) {
    return kvtest::TexRuns(mode);
}

void ExpectCompiles(const std::string& tag, const TRun& run, const std::string& source) {
    kvtest::ExpectTexCompiles(tag, run, source);
}

TEST(PictexTex, EveryModeCompiles) {
    if (!TexAvailable()) {
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    for (int mode = 0; mode <= 3; ++mode)
        for (const TRun& run : Runs(mode))
            ExpectCompiles("mode" + std::to_string(mode), run, Picture(mode));
}

// A whole export of a window: its file with the header, the axes with arrows, pi
// labels and names, a dotted grid with grid points, and the figure.
TEST(PictexTex, WindowExportWithAxesCompiles) {
    if (!TexAvailable()) {
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int mode = 0; mode <= 3; ++mode) {
        kvtest::TViewTestWin w;
        w.MoveWindow({10, 10, 600, 400}); // arrowheads and ticks are pixels long
        ASSERT_TRUE(w.Create());
        w.SyncView();
        TAxesGridSettings& s = w.MutableAxesSettings();
        s.axesShown = s.arrows = s.solidArrows = s.axisNamesShown = s.gridPoints = true;
        s.tickLabelFlags = TickLabelsX | TickLabelsY;
        s.piMultiplesX = true;
        s.labelFrequencyX = 2;
        s.gridFlags = GridQuadrantI | GridQuadrantII | GridQuadrantIII | GridRectangular | GridDotted;
        w.MutableView().SetTickIntervals(PiDouble / 4, 1);
        const std::string path = dir.filePath("export" + QString::number(mode) + ".tex").toStdString();
        kvtest::Script().Clear();
        kvtest::Script().AnswerFile(path);
        kvtest::Script().AnswerDialog("PICTEX").Click(TeXModeFirstId + mode).Press(IdOk);
        w.CmExportPictex();
        const kvtest::Bytes bytes = kvtest::ReadFileBytes(path);
        const std::string text(bytes.begin(), bytes.end());
        ASSERT_NE(text.find("\\pi"), std::string::npos) << "mode " << mode;
        for (const TRun& run : Runs(mode))
            ExpectCompiles("window" + std::to_string(mode), run, text);
    }
}

} // namespace
