// Several plane documents printed on one sheet: each is drawn from the model read
// from its file, exactly as the same document prints when it is opened in a window
// of its own, and the printing window's own document stays as it was.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "framework/OLMPrint.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "support/Files.h"
#include "support/SameRecords.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::ExpectSameRecords;
using kvtest::SameRecords;
using kvtest::TPlaneTestWin;

namespace {

// A triangle by its sides, a segment, a point on it and a circle, a mark on the
// triangle's angle and a conic through its vertices; `scale` sets the sides, the
// view and the axes apart from document to document.
void BuildScaledFigure(TPlaneTestWin& w, int scale) {
    const bool hyperbolic = w.IsHyperbolic();
    const std::string a = std::to_string(hyperbolic ? 0.3L * scale : 1.0L * scale);
    const std::string b = std::to_string(hyperbolic ? 0.4L * scale : 1.3L * scale);
    const std::string c = std::to_string(hyperbolic ? 0.5L * scale : 1.6L * scale);
    w.SetRandomSeed(5 + scale);
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, a, b, c), 0);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    ASSERT_EQ(w.RunStep(101, {0, 1, w.Figure().LastSegment()}, "1/3"), 0);
    ASSERT_EQ(w.RunStep(91, {0, 2, -1, 2, 0, 0}), 0);
    TPlaneModel& m = w.PlaneModel();
    m.marks = {TPlaneMark{{0, 1, 2}, int16_t(10 + scale), 1}};
    TPlaneConic conic;
    conic.points = {0, 1, 2};
    conic.colour = int16_t(3 + scale);
    conic.kind = 2;
    conic.expression = "0.5";
    conic.value = 0.5L;
    m.conics = {conic};
    w.MutableAxesSettings().axesShown = scale % 2 == 1;
    const Real half = hyperbolic ? 1.0L + 0.1L * scale : 2.0L * scale;
    ASSERT_EQ(w.SetViewByCentre(0.05L * scale, -0.03L * scale, half), 0);
}

std::vector<TDcRecord> PrintSheet(TPlaneTestWin& w, std::vector<std::string> names = {}) {
    // As the print command does: white paper for the window's own document.
    const int16_t paper = w.Colors().indices[0];
    w.Colors().indices[0] = 1;
    w.SetSimultaneousDocuments(std::move(names));
    TOLMPrintout printout("folha", &w);
    TRecordingDc dc;
    EXPECT_TRUE(printout.PrintPage(dc));
    EXPECT_EQ(printout.UnreadDocuments(), 0);
    w.SetSimultaneousDocuments({});
    w.RestoreScreenArea();
    w.Colors().indices[0] = paper;
    return dc.Records();
}

struct TSheetCase {
    const char* name;
    bool hyperbolic;
    const char* extension;
};
constexpr TSheetCase SheetCases[] = {{"euclidean", false, ".kv2"}, {"hyperbolic", true, ".kvh"}};

class PlanePrintDocuments : public ::testing::TestWithParam<TSheetCase> {
protected:
    std::string Path(const char* name) const {
        return dir_.filePath(QString(name) + GetParam().extension).toStdString();
    }
    // A document of the figure with this scale, saved; its path.
    std::string Saved(const char* name, int scale) {
        TPlaneTestWin w(GetParam().hyperbolic);
        BuildScaledFigure(w, scale);
        const std::string path = Path(name);
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        return path;
    }
    QTemporaryDir dir_;
};

TEST_P(PlanePrintDocuments, EachDocumentOnTheSheetPrintsAsInItsOwnWindow) {
    const bool hyperbolic = GetParam().hyperbolic;
    const std::string a = Saved("a", 1), b = Saved("b", 2), own = Saved("proprio", 3);

    // Each document printed alone in a window that opened it.
    std::vector<std::vector<TDcRecord>> alone;
    for (const std::string& path : {a, b}) {
        TPlaneTestWin w(hyperbolic);
        w.SetFileName(path);
        ASSERT_EQ(w.ReadDocument(), 0);
        ASSERT_GT(w.Figure().LastSegment(), 0) << "the figure is rebuilt";
        alone.push_back(PrintSheet(w));
        ASSERT_FALSE(alone.back().empty());
    }
    // Both hold their figures: neither prints as an empty window does, nor as the other.
    TPlaneTestWin empty(hyperbolic);
    const std::vector<TDcRecord> nothing = PrintSheet(empty);
    EXPECT_FALSE(SameRecords(alone[0], nothing));
    EXPECT_FALSE(SameRecords(alone[1], nothing));
    EXPECT_FALSE(SameRecords(alone[0], alone[1]));

    // Both on one sheet, from a window with a document of its own.
    TPlaneTestWin w(hyperbolic);
    w.SetFileName(own);
    ASSERT_EQ(w.ReadDocument(), 0);
    const std::vector<uint8_t> ownBytes = kvtest::ReadFileBytes(own);
    const TViewState view = w.ViewState();
    const size_t segments = static_cast<size_t>(w.Figure().LastSegment() + 1);
    const std::vector<TDcRecord> sheet = PrintSheet(w, {a, b});
    EXPECT_EQ(sheet.size(), alone[0].size() + alone[1].size());
    ExpectSameRecords(sheet, 0, alone[0], "first document");
    ExpectSameRecords(sheet, alone[0].size(), alone[1], "second document");

    // The window's own document is untouched and unmodified, and prints as before.
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(static_cast<size_t>(w.Figure().LastSegment() + 1), segments);
    EXPECT_EQ(w.ViewState().centre.x, view.centre.x);
    EXPECT_EQ(w.ViewState().halfWidth, view.halfWidth);
    EXPECT_EQ(w.PlaneModel().marks[0].code, 13);
    const std::string again = Path("de_novo");
    w.SetFileName(again);
    ASSERT_TRUE(w.WriteBody());
    EXPECT_EQ(kvtest::ReadFileBytes(again), ownBytes);
}

INSTANTIATE_TEST_SUITE_P(Geometries, PlanePrintDocuments, ::testing::ValuesIn(SheetCases),
                         [](const ::testing::TestParamInfo<TSheetCase>& info) { return info.param.name; });

} // namespace
