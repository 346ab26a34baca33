// The plane document body through the window: a figure saved and opened again gives
// the same tables after the replay and the same lists; golden bodies written by an
// independent script (tools/golden_plane_doc.py) are read field by field and
// written back byte for byte; damaged bodies are refused with 11 and leave the open
// document as it was.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/SameTables.h"
#include "engine/commands/AnimationCommands.h"
#include "engine/commands/OptionIds.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/Dispatch.h"
#include "engine/io/EngineBlocks.h"
#include "engine/win/GraphWin.h"
#include "plane/model/Conics.h"
#include "plane/support/PlaneDocumentParts.h"
#include "plane/support/PlaneListsEdit.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "support/NamedPipe.h"
#include "support/PaintTwice.h"
#include "support/ScriptedMessages.h"
#include "view/Labels.h"
#include "view/Pictures.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

constexpr const char* GoldenScript = "tools/golden_plane_doc.py";
// The "Não" button of the yes/no/cancel box.
constexpr int IdDontSave = 89;

// A shown figure label with only its top-left corner placed; the right and bottom edges keep the
// defaults of TTextLabel.
TTextLabel Label(const char* text, Real x, Real y) {
    TTextLabel l;
    l.SetText(text);
    l.attachment = AttachFigure;
    l.xLeft = x;
    l.yTop = y;
    l.colour = 0x00336699;
    l.pointSize = 12;
    l.shown = 1;
    return l;
}

// Every list of the document and the kind's own values, through the block writers.
std::vector<uint8_t> DocumentParts(TPlaneTestWin& w) {
    // Two windows hold the same document when these bytes are equal, so the tests can compare them
    // without going through a file.
    return kvtest::PlaneDocumentParts(w);
}

// A figure with points, a segment, a circle, a point on the segment, and an entry
// in every list the plane kind keeps.
void BuildFigure(TPlaneTestWin& w) {
    // The steps build on one another: step 53 leaves points 0 to 2, step 111 the segment, and step
    // 101 puts point 3 on that segment. The lists below name points 0 to 3 and no others, so a
    // test that adds a step here also moves the first stale index the later tests count on. The
    // ASSERTs leave this function only, not the test that called it.
    w.SetRandomSeed(5);
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5"), 0);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    const TFigureModel& f = w.Figure();
    // The reference f follows the live figure, so LastSegment() gives the segment the step above
    // has just made; this step cannot come before it.
    ASSERT_EQ(w.RunStep(101, {0, 1, f.LastSegment()}, "1/3"), 0);
    ASSERT_EQ(w.RunStep(91, {0, 2, -1, 2, 0, 0}), 0);
    w.Labels() = {Label("título", 1, 2)};
    RenumberLabels(w.Labels());
    w.SetFigureDescription("triângulo");
    TPlaneModel& v = w.PlaneModel();
    v.marks = {TPlaneMark{{0, 1, 2}, 12, 1}};
    TPlaneConic conic;
    conic.points = {0, 1, 2};
    conic.colour = 4;
    conic.kind = 2;
    conic.expression = "0.5";
    // The stored value agrees with its expression "0.5", so a replay that evaluates the expression
    // again gives the same number and the comparison of parts still holds.
    conic.value = 0.5L;
    v.conics = {conic};
    TConic5Node five;
    // The node is initialised first because the lines below fill in just its points and colour.
    InitConic5Node(&five);
    // There are four points for five places, so the last one wraps round: 0, 1, 2, 3, 0.
    for (int i = 0; i < 5; ++i)
        five.points[i] = int16_t(i % 4);
    five.colour = 3;
    v.conics5 = {five};
    w.EngineModel().macro.first = 1, w.EngineModel().macro.last = 2;
    w.EngineModel().protection.mask = 3;
    // The traced point 3 is the one on the segment. A point list must name points the figure has
    // by now, which is why the lists come after the steps.
    const int16_t given[] = {0, 1}, traced[] = {3};
    ASSERT_TRUE(SetMacroPointList(w.EngineModel().macro.given, given));
    ASSERT_TRUE(SetMacroPointList(w.EngineModel().tracedPoints, traced));
}

// What a refused read must not touch.
struct TOpenState {
    // Takes copies, so it must be built before the read it is meant to check. The members are
    // initialised in the order they are declared below.
    explicit TOpenState(TPlaneTestWin& w)
        : parts(DocumentParts(w)), history(w.History().Count()), lastPoint(w.Figure().LastPoint()),
          centre(w.ViewState().centre.x) {}
    // The ASSERTs stop at the first difference and return from this function only: the failure is
    // recorded, but a calling loop goes on to its next file.
    void ExpectSame(TPlaneTestWin& w) const {
        ASSERT_EQ(DocumentParts(w), parts);
        ASSERT_EQ(w.History().Count(), history);
        ASSERT_EQ(w.Figure().LastPoint(), lastPoint);
        ASSERT_EQ(w.ViewState().centre.x, centre);
    }
    std::vector<uint8_t> parts;
    int history;
    int lastPoint;
    Real centre;
};

// Googletest builds a new fixture for each test, so each has its own temporary folder and two
// tests may use the same file name. The folder goes when the fixture is destroyed.
class PlaneDocument : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Renames the window to the path, writes, and gives back what is then on the disk. A failed
    // write is recorded but does not stop the test, and the bytes returned are then whatever the
    // path holds.
    std::vector<uint8_t> Save(TPlaneTestWin& w, const std::string& path) {
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        return kvtest::ReadFileBytes(path);
    }
    // Gives the reader's code, 0 for a document taken and 11 for one refused. It is kept before
    // DiscardFile lets go of the file, so the clean-up has no part in the result; without that
    // call a refused file could stay with the window into the next round of a loop.
    int Open(TPlaneTestWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }
    // The common header and style block of a fresh plane window.
    std::vector<uint8_t> Header(bool hyperbolic = false) {
        // The file is opened for writing and closed again with no body between, so it holds just
        // what opening puts there. Its size is the offset at which a body starts, which the cut,
        // mutation and picture tests count from.
        TPlaneTestWin w(hyperbolic);
        const std::string path = Path(hyperbolic ? "header.kvh" : "header.kv2");
        EXPECT_TRUE(w.OpenDocumentForWrite(path));
        EXPECT_TRUE(w.CloseFile());
        return kvtest::ReadFileBytes(path);
    }
    // What a save writes after the common header and style block.
    std::vector<uint8_t> SavedBody(TPlaneTestWin& w) {
        // Measured against the Euclidean header, so it is for Euclidean windows. Header() writes
        // to header.kv2 and not to saved.kv2, and the saved bytes are already in memory by then.
        const std::vector<uint8_t> bytes = Save(w, Path("saved.kv2"));
        const size_t header = Header().size();
        // A file shorter than the header is given back whole: the comparison in the test then
        // fails with the bytes in view, where the subtraction would have made an invalid range.
        return bytes.size() < header ? bytes
                                     : std::vector<uint8_t>(bytes.begin() + long(header), bytes.end());
    }
    // A golden body behind the header, as a file; its path.
    std::string Golden(const char* name, bool hyperbolic = false) {
        // The body does not depend on the geometry, just the header and the extension do. The same
        // golden body can so be put before a Euclidean and a hyperbolic window.
        std::vector<uint8_t> bytes = Header(hyperbolic);
        const std::vector<uint8_t> body = kvtest::DataFile(std::string("document/") + name, GoldenScript);
        EXPECT_FALSE(body.empty()) << name;
        bytes.insert(bytes.end(), body.begin(), body.end());
        // The whole golden name stays in the file name, as in empty.body.kv2, so the files of
        // different goldens do not overwrite each other.
        const std::string file = std::string(name) + (hyperbolic ? ".kvh" : ".kv2");
        kvtest::WriteFileBytes(Path(file.c_str()), bytes);
        return Path(file.c_str());
    }

    QTemporaryDir dir_;
};

TEST_F(PlaneDocument, SavedAndOpenedAgainKeepsTheTablesAndEveryList) {
    TPlaneTestWin writer;
    BuildFigure(writer);
    // Kept to the end of the test, where the reader's own save is compared with it.
    const std::vector<uint8_t> saved = Save(writer, Path("a.kv2"));

    TPlaneTestWin reader;
    // The reader starts with a point and a segment of its own. Anything the read failed to replace
    // would then show up in the comparisons below.
    reader.Point(7, 7);
    ASSERT_EQ(reader.RunStep(111, {0, 0, 0, 0, 0}), 0) << "an open document the new one replaces";
    ASSERT_EQ(Open(reader, Path("a.kv2")), 0);
    kvtest::ExpectSameTables(writer.Figure(), reader.Figure());
    EXPECT_EQ(DocumentParts(reader), DocumentParts(writer));
    EXPECT_EQ(reader.PlaneValues().heading, "triângulo");
    EXPECT_EQ(reader.FigureDescription(), "triângulo");
    ASSERT_EQ(reader.PlaneModel().conics.size(), 1u);
    EXPECT_EQ(reader.PlaneModel().conics[0].expression, "0.5");
    // A protected document keeps its mask and opens locked.
    EXPECT_EQ(reader.EngineModel().protection.mask, 3);
    EXPECT_EQ(reader.EngineModel().protection.unlocked, 0);
    // Saved again, the document is the same file.
    EXPECT_EQ(Save(reader, Path("b.kv2")), saved);
}

TEST_F(PlaneDocument, GoldenBodyIsReadFieldByFieldAndWrittenBackByteForByte) {
    // The file is read, looked at field by field and then saved under another name, so that the
    // original is still there for the last comparison.
    const std::string path = Golden("empty.body");
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, path), 0);
    const TPlaneDocValues& v = w.PlaneValues();
    EXPECT_EQ(w.Decimals(), 3);
    EXPECT_EQ(w.MouseMode(), 124);
    EXPECT_EQ(w.ReservedWord(), 9);
    EXPECT_EQ(w.PrintLineThickness(), 2);
    EXPECT_EQ(w.MarkSizes(), (std::array<int16_t, 4>{12, 31, 9, 10}));
    // The reals of this body are binary fractions such as 1.5, 0.75 and 0.125, which a Real holds
    // exactly, so == needs no tolerance here or further down.
    EXPECT_EQ(w.ViewState().centre.x, 1.5L);
    EXPECT_EQ(w.ViewState().centre.y, -2.0L);
    EXPECT_EQ(w.ViewState().halfWidth, 4.0L);
    EXPECT_EQ(w.ViewState().zoomFactor, 1.25L);
    EXPECT_EQ(w.Expr().AnimVar(2).value, 0.75L);
    EXPECT_EQ(w.Expr().AnimVar(5).minimum, -5.0L);
    EXPECT_EQ(w.ViewState().pointSize, 5);
    // The same stored number is looked at twice, here in the state the commands use and below in
    // the settings array: a value read but not handed on to the window would fail just one of the
    // two.
    EXPECT_EQ(w.CommandState().fillMode, 902);
    EXPECT_TRUE(w.CommandState().counterClockwise);
    EXPECT_FALSE(w.CommandState().positiveAngles);
    EXPECT_FALSE(w.CommandState().fillCopy);
    EXPECT_EQ(v.settings[PsFillMode], 902);
    EXPECT_EQ(v.reals[3], 0.125L);
    EXPECT_EQ(v.reals[PrTimeMax], 9.0L);
    EXPECT_EQ(v.symbols[7], 112);
    EXPECT_EQ(v.dialogX, 120);
    EXPECT_EQ(w.DocumentValues().measureDialogX, 120); // the measurements dialog opens there
    EXPECT_EQ(w.DocumentValues().measureDialogY, v.dialogY);
    EXPECT_EQ(v.heading, "Figura de teste");
    EXPECT_EQ(w.FigureDescription(), "Figura de teste");
    // The index of the last point is -1 when there are none, so this says that the figure is
    // empty.
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    // The values the window uses itself.
    const TAxesGridSettings& axes = w.AxesSettings();
    EXPECT_FALSE(axes.opaqueLabels);
    EXPECT_EQ(w.DashedLines().color, 7);
    EXPECT_TRUE(w.DashedLines().colorize);
    EXPECT_EQ(axes.axesKind, 2);
    EXPECT_EQ(axes.majorTickLength, 12);
    EXPECT_EQ(axes.gridFlags, 0x1F);
    EXPECT_EQ(axes.decimalsX, 2);
    EXPECT_EQ(axes.decimalsY, 1);
    EXPECT_TRUE(axes.gridPoints);
    EXPECT_TRUE(axes.axesShown);
    EXPECT_FALSE(axes.tickMarks);
    EXPECT_TRUE(axes.arrows);
    EXPECT_EQ(axes.piChar, 112);
    EXPECT_EQ(w.CurrentPlaneSettings().labelPlacement, 928);
    EXPECT_EQ(w.CurrentPlaneSettings().axisScaleWord, 3);
    EXPECT_EQ(w.CurrentPlaneSettings().squareChar, 178);
    EXPECT_EQ(w.Expr().DisplayCharCode(TExprEngine::SquareChar), 178);
    EXPECT_EQ(w.Expr().DisplayCharCode(TExprEngine::DegreeChar), 167);
    EXPECT_TRUE(w.Expr().ShowUnits());
    EXPECT_FALSE(w.History().saveLabels);
    EXPECT_FALSE(w.MouseDeleteAllowed());
    EXPECT_EQ(w.AnimSettings().speed, 0.125L);
    EXPECT_EQ(w.AnimSettings().framesPerRange, 200);
    EXPECT_EQ(w.AnimSettings().pageSize, 20);
    EXPECT_EQ(w.ViewState().tickIntervalX, 1.0L);
    EXPECT_EQ(w.ViewState().tickIntervalY, 0.5L);
    EXPECT_EQ(w.Expr().AnimVar(TExprEngine::TimeVar).value, 0.25L);
    EXPECT_EQ(w.Expr().AnimVar(TExprEngine::TimeVar).maximum, 10.0L);
    // The asserts above show that each value is in the right field, and this one that nothing
    // between the fields is lost. Neither would do alone: a reader and a writer that swap the same
    // two fields still give equal bytes.
    EXPECT_EQ(Save(w, Path("again.kv2")), kvtest::ReadFileBytes(path));
}

TEST_F(PlaneDocument, SettingsKeptAsStoredAreBroughtIntoTheirDomains) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("clamped.body")), 0);
    // A reference into the window's values, taken after the read so that it shows the settings as
    // the read left them.
    const std::array<int16_t, PlaneSettingCount>& s = w.PlaneValues().settings;
    struct TCase {
        int index, expected;
    };
    // These are the values after the read, not those in the golden body. They are named by index
    // so that a failure tells which setting is wrong.
    const TCase cases[] = {{PsDecimals, 15},      {PsMouseMode, 120},   {PsPointSize, 1},
                           {PsLabelsOpaque, 1},   {PsDashedColor, 24},  {PsLabelPlacement, 927},
                           {PsAxesKind, 4},       {PsTickSize, 1},      {PsGridWord, 0x7F},
                           {PsAxisScale, 7},      {PsTickDecimalsX, 9}, {PsTickDecimalsY, 0},
                           {PsPrintThickness, 0}, {PsMacroFirst, 0},    {PsNumberWidth, 17}};
    for (const TCase& c : cases)
        EXPECT_EQ(s[size_t(c.index)], c.expected) << "setting " << c.index;
    // The window's own state must hold the corrected numbers as well, since that is what the
    // drawing and the commands use.
    EXPECT_EQ(w.Decimals(), 15);
    EXPECT_EQ(w.MouseMode(), 120);
    EXPECT_EQ(w.ViewState().pointSize, 1);
    EXPECT_EQ(w.AxesSettings().axesKind, 4);
    EXPECT_EQ(w.PlaneValues().flags[PfShowUnits], 1);
    // The first two sizes come out as 1 and 1000, while the last two, 9 and 10, are the same as
    // those read from empty.body.
    EXPECT_EQ(w.MarkSizes(), (std::array<int16_t, 4>{1, 1000, 9, 10}));
    // Control codes give the default characters.
    EXPECT_EQ(w.PlaneValues().symbols[0], 253);
    EXPECT_EQ(w.PlaneValues().symbols[4], 248);
    // A zero speed and grid intervals that are not positive numbers of a sane size.
    EXPECT_EQ(w.AnimSettings().speed, 0.1L);
    EXPECT_EQ(w.ViewState().tickIntervalX, 1.0L);
    EXPECT_EQ(w.ViewState().tickIntervalY, 1.0L);
    // Slider numbers beyond an int are checked before they become integers.
    EXPECT_EQ(w.AnimSettings().framesPerRange, 100);
    EXPECT_EQ(w.AnimSettings().pageSize, 10);
}

TEST_F(PlaneDocument, ReadingRepairsTheSettingsThatAreNotKeptAsStored) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("repaired.body")), 0);
    // This reference is into w, which is saved below but not opened again, so it stays good for
    // the whole test.
    const TPlaneDocValues& v = w.PlaneValues();
    EXPECT_EQ(w.ViewState().zoomFactor, 1.01L);
    EXPECT_EQ(v.reals[PrSliderSteps], 100.0L);
    EXPECT_EQ(v.reals[PrSliderPage], 10.0L);
    EXPECT_EQ(v.settings[PsFillMode], 901);
    EXPECT_EQ(v.settings[PsFrequencyX], 1);
    EXPECT_EQ(v.settings[PsFrequencyY], 1);
    EXPECT_EQ(v.settings[PsNumberWidth], 5);
    // Written back, the repaired values stay repaired.
    Save(w, Path("again.kv2"));
    // A second window reads the repaired file. If a repair gave a value that is itself repaired on
    // the next read, the parts of the two windows would differ.
    TPlaneTestWin again;
    ASSERT_EQ(Open(again, Path("again.kv2")), 0);
    EXPECT_EQ(DocumentParts(again), DocumentParts(w));
}

TEST(PlaneDocumentValues, TheMeasureDialogKeepsItsPlaceOnlyOnTheScreen) {
    struct TCase {
        int32_t x, y, expectedX;
    };
    // On a screen of 1024 x 768 the corner must lie in 0 to 824 across and 0 to 668 down, that is
    // 1024 - 200 and 768 - 100. Each limit is tried with the last value kept and the first one
    // dropped, so 824 stays and 825 becomes -1. INT32_MAX is there because a check written as x +
    // 200 > width would overflow on it.
    const TCase cases[] = {{1000, 10, -1}, {824, 10, 824}, {825, 10, -1}, {-5, 10, -1},
                           {10, -1, -1},   {10, 668, 10},  {10, 669, -1}, {INT32_MAX, 0, -1}};
    for (const TCase& c : cases) {
        TPlaneDocValues v;
        v.dialogX = c.x;
        v.dialogY = c.y;
        PlaceMeasureDialog(&v, 1024, 768);
        // A place that is dropped for its y alone also loses its x: {10, 669} gives -1, and a
        // negative x is what stands for the default place.
        EXPECT_EQ(v.dialogX, c.expectedX) << c.x << "," << c.y;
    }
}

TEST_F(PlaneDocument, AHyperbolicFigureComesBackTheSame) {
    TPlaneTestWin writer(true);
    BuildFigure(writer);
    const std::vector<uint8_t> saved = Save(writer, Path("h.kvh"));
    TPlaneTestWin reader(true);
    ASSERT_EQ(Open(reader, Path("h.kvh")), 0);
    kvtest::ExpectSameTables(writer.Figure(), reader.Figure());
    EXPECT_EQ(DocumentParts(reader), DocumentParts(writer));
    EXPECT_EQ(Save(reader, Path("h2.kvh")), saved);
    // A Euclidean window does not take a hyperbolic document.
    TPlaneTestWin euclidean;
    // The window only has to check the file here. The refusal comes from CheckDocumentFile,
    // without a call to ReadDocument.
    euclidean.SetFileName(Path("h.kvh"));
    EXPECT_EQ(euclidean.CheckDocumentFile(), 11);
}

TEST_F(PlaneDocument, AbsentBlocksKeepTheCurrentSymbolsAndNoResultPoints) {
    TPlaneTestWin w;
    // The window is given a square character and a result point first, since the test is about
    // what a document without those blocks does to them. The symbols are the window's own and
    // stay; the result points belong to the figure before and go.
    TPlaneSettings symbols = w.CurrentPlaneSettings();
    symbols.squareChar = 178;
    w.ApplyPlaneSettings(symbols);
    const int16_t result[] = {0};
    // The result list names point 0, so the point has to exist before SetMacroPointList is called.
    w.Point(0, 0);
    ASSERT_TRUE(SetMacroPointList(w.EngineModel().macro.result, result));
    ASSERT_EQ(Open(w, Golden("absent.body")), 0);
    EXPECT_EQ(w.PlaneValues().symbols[0], 178);
    EXPECT_EQ(w.EngineModel().macro.ResultCount(), 0);
    EXPECT_EQ(w.PlaneValues().heading, "Figura de teste");
}

TEST_F(PlaneDocument, HostileGoldenBodiesAreRefusedAndChangeNothing) {
    TPlaneTestWin w;
    BuildFigure(w);
    // Taken once for the whole list of files. Each refused file must leave the window as this
    // describes, so a file that changes something also fails the rounds after it.
    const TOpenState before(w);
    for (const char* name : {"last_point_7878.body",
                             "last_point_-2.body",
                             "animation_8.body",
                             "animation_2.body",
                             "protection_negative.body",
                             "bounce_count_negative.body",
                             "half_width_zero.body",
                             "real_nan.body",
                             "heading_unterminated.body",
                             "trailing_byte.body",
                             "short.body",
                             "marks_beyond.body",
                             "conics5_negative.body",
                             "list_unterminated.body",
                             "bitmap_unterminated.body",
                             "real_unnormal.body",
                             "real_infinite.body",
                             "half_width_negative.body",
                             "def_parent_beyond.body",
                             "def_hypercycle_beyond.body",
                             "def_circle_beyond.body",
                             "def_circle_negative.body",
                             "def_spare_beyond.body",
                             "def_polygon_beyond.body"}) {
        SCOPED_TRACE(name);
        const std::string path = Golden(name);
        // ASSERT rather than EXPECT: a file that was taken has replaced the figure, and the
        // remaining names would then be compared with the wrong state.
        ASSERT_EQ(Open(w, path), 11);
        before.ExpectSame(w);
    }
}

// History steps no plane document can hold, in either geometry (beyond the tables, or
// naming an object that does not exist before the step): the open command shows
// message 11 and the window keeps its figure, history, lists, title and
// modified mark.
TEST_F(PlaneDocument, StoredStepsThePlaneCannotTakeRefuseTheWholeFile) {
    const char* const names[] = {
        "step_type_9999.body",
        "step_type_negative.body",
        "step_type_without_executor.body",
        "step_type_of_solids.body",
        "step_segment_point_30000.body",
        "step_segment_point_7878.body",
        "step_segment_point_-2.body",
        "step_point_on_line_9001.body",
        "step_point_on_circle_1001.body",
        "step_point_on_hypercycle_26.body",
        "step_point_on_horocycle_26.body",
        "step_free_point_label_7878.body",
        "step_rename_label_7878.body",
        "step_intersection_circle_1001.body",
        "step_last_point_7878.body",
        "step_last_point_-2.body",
        "step_last_line_9001.body",
        "step_last_circle_1001.body",
        "step_deleted_point_7878.body",
        "step_deleted_line_9001.body",
        "step_deleted_circle_1001.body",
        "step_pen_count_37.body",
        "step_pen_count_negative.body",
        "step_pen_line_9001.body",
        "step_grid_51_columns.body",
        "step_random_polygon_361_sides.body",
        "step_chain_51_circles.body",
        "step_vector_sum_20_pairs.body",
        "step_vector_sum_point_7878.body",
        "step_polygon_vertex_7878.body",
        "step_regular_polygon_negative.body",
        "step_circle_array_columns_7879.body",
        // Objects no step before makes, well inside the tables.
        "step_segment_point_2.body",
        "step_point_on_line_0.body",
        "step_point_on_circle_0.body",
        "step_intersection_line_0.body",
        "step_deleted_circle_0.body",
        "step_pen_line_0.body",
        "step_segment_point_made_later.body",
    };
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic ? "kvh" : "kv2");
        TPlaneTestWin w(hyperbolic);
        ASSERT_TRUE(w.Create());
        BuildFigure(w);
        // Saving and opening its own figure gives the window a file name and a title, which the
        // refused files below must not replace.
        const std::string mine = Path(hyperbolic ? "mine.kvh" : "mine.kv2");
        Save(w, mine);
        ASSERT_EQ(Open(w, mine), 0);
        // An unsaved change: the modified mark is on.
        ASSERT_EQ(w.RunStep(111, {0, 2, 0, 0, 0}), 0);
        w.SetModified(true);
        // Taken after the unsaved step, so the step itself is part of what a refusal has to keep.
        const TOpenState before(w);
        const std::string title = w.Caption(), file = w.FileName();
        for (const char* name : names) {
            SCOPED_TRACE(name);
            const std::string path = Golden(name, hyperbolic);
            // Clearing drops the messages of the round before, so the count of message 11 is that
            // of this file alone. The answers are then queued in the order the command asks for
            // them: first whether to save, then which file.
            kvtest::Script().Clear();
            kvtest::Script().AnswerDialog("YNCMBOX").Press(IdDontSave); // do not save the changes
            kvtest::Script().AnswerFile(path);
            // This is the window's Open command with its questions and messages, not the fixture's
            // Open, which just reads and returns a code.
            w.Open();
            EXPECT_EQ(kvtest::CountMessages(11), 1);
            before.ExpectSame(w);
            EXPECT_EQ(w.Caption(), title);
            EXPECT_EQ(w.FileName(), file);
            EXPECT_TRUE(w.IsModified());
        }
        // Declining to save, then cancelling the choice of a file, keeps the mark too.
        kvtest::Script().Clear();
        // The answer not to save must not clear the mark by itself: after the cancelled file
        // choice the window still holds the unsaved figure.
        kvtest::Script().AnswerDialog("YNCMBOX").Press(IdDontSave);
        kvtest::Script().AnswerFileCancel();
        w.Open();
        EXPECT_TRUE(w.IsModified());
        before.ExpectSame(w);
    }
}

// A step whose text is no number is no fault of the file: it is taken and its step
// fails on replay with the code a typed one gets.
TEST_F(PlaneDocument, AStepThatMerelyFailsIsTakenAndFailsOnReplay) {
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic ? "kvh" : "kv2");
        TPlaneTestWin w(hyperbolic);
        ASSERT_EQ(Open(w, Golden("step_text_no_number.body", hyperbolic)), 0);
        // The fourth step, index 3, is the one that fails. It stays in the history and keeps its
        // point slot 2, left undefined, so the numbers of objects made after such a step would not
        // shift.
        ASSERT_EQ(w.History().Count(), 4);
        const TFigureModel& f = w.Figure();
        EXPECT_EQ(f.LastSegment(), 0);
        EXPECT_EQ(f.LastPoint(), 2) << "the failing step keeps its slot";
        EXPECT_FALSE(f.IsPointDefined(2));
        // The step is copied out of the history before another one is run, so the comparison below
        // does not depend on what RunStep does to the list.
        TStep stored;
        stored.CopyFrom(w.History()[3]);
        // The same kind of step typed by hand with a division by zero, on segment 0 between points
        // 0 and 1. The code itself is not fixed here, only that it is an error and that the stored
        // step gives the same one.
        const int16_t typed = w.RunStep(101, {0, 1, 0}, "1/0");
        EXPECT_NE(typed, 0);
        EXPECT_EQ(w.ExecuteStepOf(stored, nullptr), typed);
    }
}

TEST_F(PlaneDocument, ListsNamingPointsBeyondTheTablesAreRefused) {
    struct TCase {
        const char* what;
        void (*spoil)(TPlaneModel&);
    };
    // Each case takes the good figure of BuildFigure and spoils one place, so the refusal can have
    // no other cause. The limits depend on the place: 7878 is beyond the table for a point, while
    // the mark's third reference is tried with 9001, the first number beyond the segments.
    const TCase cases[] = {
        {"mark below 0", [](TPlaneModel& v) { v.marks[0].refs[0] = -1; }},
        {"mark segment beyond the table", [](TPlaneModel& v) { v.marks[0].refs[2] = 9001; }},
        {"mark point beyond the table", [](TPlaneModel& v) { v.marks[0].refs[1] = 7878; }},
        {"conic point beyond the table", [](TPlaneModel& v) { v.conics[0].points[2] = 7878; }},
        {"five-point conic point beyond the table", [](TPlaneModel& v) { v.conics5[0].points[4] = 7878; }},
        {"conic expression without its zero",
         [](TPlaneModel& v) { v.conics[0].expression = std::string(40, '1') + "2"; }},
    };
    // One reader serves all the cases, and its own point must still be there after each refusal.
    TPlaneTestWin reader;
    reader.Point(1, 1);
    const TOpenState before(reader);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPlaneTestWin writer;
        BuildFigure(writer);
        c.spoil(writer.PlaneModel());
        // What a save would write; the save itself refuses what the reader refuses.
        std::vector<uint8_t> bytes = writer.SavedContent();
        writer.SetFileName(Path("bad.kv2"));
        // The case is chosen by its text: the word "zero" marks the conic expression, which the
        // writer cuts and so accepts. A new case with that word in its description would take the
        // wrong path.
        if (std::string(c.what).find("zero") == std::string::npos) {
            // Three bytes stand for the user's older file: a write that is refused must not have
            // emptied or replaced it.
            const std::vector<uint8_t> old{1, 2, 3};
            kvtest::WriteFileBytes(Path("bad.kv2"), old);
            EXPECT_FALSE(writer.WriteBody());
            EXPECT_EQ(kvtest::ReadFileBytes(Path("bad.kv2")), old);
        }
        kvtest::WriteFileBytes(Path("bad.kv2"), bytes);
        if (std::string(c.what).find("zero") != std::string::npos) {
            // The writer cuts the text; put the 41 bytes back without the zero.
            const std::string field = "0.5";
            ASSERT_FALSE(bytes.empty());
            bool patched = false;
            // The text of 40 times '1' and a '2' is stored as 40 characters and a zero. The search
            // finds that run and puts the '2' back over the zero, which leaves a field of 41 bytes
            // with no end. Writing the limit as i + 41 <= size also keeps a short file from
            // wrapping round below zero.
            for (size_t i = 0; i + 41 <= bytes.size() && !patched; ++i)
                if (std::equal(bytes.begin() + long(i), bytes.begin() + long(i) + 40,
                               std::string(40, '1').begin()) &&
                    bytes[i + 40] == 0) {
                    bytes[i + 40] = '2';
                    patched = true;
                }
            // Without a patch the file would be a good one, and the refusal below would be
            // expected for no reason.
            ASSERT_TRUE(patched);
            kvtest::WriteFileBytes(Path("bad.kv2"), bytes);
        }
        // Both paths end here: the bytes on the disk are now the spoiled ones, whatever WriteBody
        // did before.
        ASSERT_EQ(Open(reader, Path("bad.kv2")), 11);
        before.ExpectSame(reader);
    }
}

// Files written before the lists followed the point table may name points past the
// last one. Such a document opens, those entries are gone after the replay, and the
// rest is written back as it was.
TEST_F(PlaneDocument, ListEntriesPastTheLastPointGoWhenTheDocumentIsOpened) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("stale_lists.body")), 0);
    ASSERT_EQ(w.Figure().LastPoint(), 2);
    EXPECT_TRUE(kvtest::PlaneListsWithinTable(w.PlaneModel()));
    // Compared with a second golden and not with the one that was read, since the entries past
    // point 2 are no longer there to be written.
    EXPECT_EQ(SavedBody(w), kvtest::DataFile("document/stale_lists_written.body", GoldenScript));
    // Files whose only fault was such an entry: an empty figure.
    for (const char* name : {"traced_beyond.body", "bounce_beyond.body", "bounce_second_beyond.body"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Open(w, Golden(name)), 0);
        // With its one stale entry gone, each of these is the empty document again to the last
        // byte.
        EXPECT_EQ(SavedBody(w), kvtest::DataFile("document/empty.body", GoldenScript));
    }
    // The same through the plane's own lists, each written with an entry past the
    // figure's four points: only that entry goes.
    struct TCase {
        const char* what;
        void (*spoil)(TPlaneModel&);
        size_t marks, conics, conics5;
    };
    // BuildFigure leaves points 0 to 3, so 4, 5 and 9 are past the last point but well inside the
    // table. That is the difference from the test before: an index beyond the table refuses the
    // file, one past the last point only costs its entry. The counts of 1 are the good entries
    // BuildFigure made.
    const TCase cases[] = {
        {"mark point",
         [](TPlaneModel& v) {
             // The mark fails by its second reference, 4. The -1 in the third place is not a fault
             // there, though the same value in the first place refuses the file.
             v.marks.push_back(TPlaneMark{{0, 4, -1}, 1, 1});
         },
         1, 1, 1},
        {"angle mark's third point",
         [](TPlaneModel& v) {
             v.marks.push_back(TPlaneMark{{0, 1, 5}, 3, 1});
         },
         1, 1, 1},
        {"conic point",
         [](TPlaneModel& v) {
             v.conics.push_back(TPlaneConic{{0, 1, 4}, 2, 1});
         },
         1, 1, 1},
        {"five-point conic point",
         [](TPlaneModel& v) {
             // A copy of the good node, so that the 9 put into its last place is the one thing
             // wrong with it.
             v.conics5.push_back(v.conics5[0]);
             v.conics5.back().points[4] = 9;
         },
         1, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPlaneTestWin writer;
        BuildFigure(writer);
        c.spoil(writer.PlaneModel());
        // The writer takes these entries as they are. They go when the file is opened, so the
        // reader is the one to look at.
        Save(writer, Path("stale.kv2"));
        TPlaneTestWin reader;
        ASSERT_EQ(Open(reader, Path("stale.kv2")), 0);
        const TPlaneModel& m = reader.PlaneModel();
        EXPECT_EQ(m.marks.size(), c.marks);
        EXPECT_EQ(m.conics.size(), c.conics);
        EXPECT_EQ(m.conics5.size(), c.conics5);
        EXPECT_TRUE(kvtest::PlaneListsWithinTable(m));
    }
}

// The fault as a user met it: a point E, a temporary trace of E, E undone, saved.
// The trace goes with E, and the document opens again.
TEST_F(PlaneDocument, ATracedPointUndoneBeforeTheSaveLeavesADocumentThatOpens) {
    TPlaneTestWin w;
    for (int i = 0; i < 5; ++i) {
        // The free point step takes its place from the slot after the last point, so the
        // coordinates go in before the step runs. The five points are (0, 0), (1, 1), (2, 0), (3,
        // 1) and (4, 0).
        w.Figure().points[i] = {Real(i), Real(i % 2)};
        ASSERT_EQ(w.RunStep(121, {w.FreeLabelCode()}), 0);
    }
    // The answer is queued before the command that asks for it. E is the fifth label and so the
    // point with index 4.
    kvtest::AnswerPrompt("E");
    ASSERT_TRUE(w.Command(TAnimationCommands::CmTracedPointsId));
    ASSERT_EQ(w.TracedPoints()[0], 4);
    ASSERT_TRUE(w.Command(CmUndoId));
    ASSERT_EQ(w.Figure().LastPoint(), 3);
    // The undo took the point away, and the list with it: -1 in the first place says that nothing
    // is traced.
    EXPECT_EQ(w.TracedPoints()[0], -1);
    Save(w, Path("e.kv2"));
    TPlaneTestWin reader;
    ASSERT_EQ(Open(reader, Path("e.kv2")), 0);
    kvtest::ExpectSameHistoryAndPoints(w, reader);
}

// Random figures made, undone and redone, with entries in every list the plane keeps,
// in either geometry: the lists follow the point table, and the saved document opens
// again with the same history, points and lists.
TEST_F(PlaneDocument, AfterRandomEditsWithUndoAndRedoTheSavedDocumentOpensTheSame) {
    for (const bool hyperbolic : {false, true}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(testing::Message() << (hyperbolic ? "kvh" : "kv2") << " seed " << seed);
            TPlaneTestWin w(hyperbolic);
            // The random figures and placements too are the same at every run.
            w.SetRandomSeed(seed);
            kvtest::RecipeFigure(w);
            // This generator picks the edits, while the window's own seed above covers what the
            // steps draw at random. Both come from the loop's seed, so the seed in a failure
            // message is enough to repeat the round.
            std::mt19937 rng(seed);
            for (int edit = 0; edit < 60; ++edit) {
                kvtest::RandomPlaneEdit(w, rng, 40);
                // Looked at after each edit and not just at the end, so a failure names the first
                // edit that leaves a list behind the point table. A later undo or redo could hide
                // it.
                ASSERT_TRUE(kvtest::PlaneListsWithinTable(w.PlaneModel())) << "edit " << edit;
            }
            const std::string path = Path(hyperbolic ? "r.kvh" : "r.kv2");
            const std::vector<uint8_t> saved = Save(w, path);
            TPlaneTestWin reader(hyperbolic);
            ASSERT_EQ(Open(reader, path), 0);
            kvtest::ExpectSameHistoryAndPoints(w, reader);
            EXPECT_EQ(DocumentParts(reader), DocumentParts(w));
            EXPECT_EQ(Save(reader, Path(hyperbolic ? "again.kvh" : "again.kv2")), saved);
        }
    }
}

// The view's half-width is kept to the bit: a window that asked for the half-height
// its own shape gives as well widened some widths by a rounding, and the document saved
// again differed in its last bit.
TEST_F(PlaneDocument, TheViewsHalfWidthIsSavedAgainToTheSameBits) {
    int rounded = 0;
    for (int i = 0; i < 40; ++i) {
        // The cast makes this a division of reals; with two integers i / 997 would be 0 for all 40
        // rounds. The widths run from 3.7 to about 3.739.
        const Real halfWidth = 3.7L + static_cast<Real>(i) / 997;
        // The half-height a 500 x 500 area gives: not always the width back.
        rounded += (500 * halfWidth) / 500 != halfWidth;
        SCOPED_TRACE(testing::Message() << "half-width " << static_cast<double>(halfWidth));
        TPlaneTestWin writer;
        ASSERT_EQ(writer.RunStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5"), 0);
        ASSERT_EQ(writer.SetViewByCentre(0.25L, -0.5L, halfWidth), 0);
        const std::vector<uint8_t> saved = Save(writer, Path("view.kv2"));
        TPlaneTestWin reader;
        ASSERT_EQ(Open(reader, Path("view.kv2")), 0);
        // Compared with == on purpose, as a tolerance would hide the one bit this test is about.
        EXPECT_EQ(reader.ViewState().halfWidth, halfWidth);
        EXPECT_EQ(Save(reader, Path("again.kv2")), saved);
    }
    EXPECT_GT(rounded, 0) << "no width the shape rounds";
}

TEST_F(PlaneDocument, ADocumentCutAtAnyBlockBoundaryIsRefused) {
    TPlaneTestWin writer;
    BuildFigure(writer);
    const std::vector<uint8_t> good = Save(writer, Path("good.kv2"));
    const size_t body = Header().size();
    TPlaneTestWin reader;
    reader.Point(1, 1);
    const TOpenState before(reader);
    // Every boundary of the kind's blocks before the history (and a byte either
    // side), then a stride through the engine's blocks, and the last byte.
    const size_t points = size_t(writer.Figure().LastPoint() + 1);
    // The sizes of the blocks in the order they are written, and they must follow the format. The
    // last three depend on the figure: its four points give 80, 68 and 80 bytes, after 996 bytes
    // of fixed size.
    const size_t sizes[] = {60, 30, 200, 60, 8,   8,           8,           180,
                            42, 42, 42,  60, 256, points * 20, points * 17, points * 20};
    std::vector<size_t> cuts;
    size_t at = body;
    for (size_t size : sizes) {
        // For the first block this also cuts one byte before the end of the header. The end of the
        // last block is not added here, as the stride below starts on it.
        for (size_t c : {at - 1, at, at + 1})
            cuts.push_back(c);
        at += size;
    }
    for (size_t cut = at; cut < good.size(); cut += 37)
        cuts.push_back(cut);
    cuts.push_back(good.size() - 1);
    for (size_t cut : cuts) {
        kvtest::WriteFileBytes(Path("cut.kv2"), std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        ASSERT_EQ(Open(reader, Path("cut.kv2")), 11) << cut;
    }
    // Once is enough after the loop: a change made by any one of the cuts would still be there.
    before.ExpectSame(reader);
}

TEST_F(PlaneDocument, MutatedDocumentsAreTakenWholeOrNotAtAll) {
    TPlaneTestWin writer;
    BuildFigure(writer);
    const std::vector<uint8_t> good = Save(writer, Path("good.kv2"));
    const size_t body = Header().size();
    // A fixed seed, so the same 120 files are tried at every run and a failure can be repeated.
    std::mt19937 rng(31);
    int refused = 0;
    TPlaneTestWin reader;
    reader.Point(1, 1);
    for (int i = 0; i < 120; ++i) {
        // Only the part after the header is changed. A spoiled header would be refused before the
        // body is looked at, and such rounds would say nothing about the body.
        std::vector<uint8_t> tail(good.begin() + long(body), good.end());
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(body));
        tail = kvtest::Mutate(tail, rng);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        kvtest::WriteFileBytes(Path("m.kv2"), bytes);
        // Taken again in each round, since a mutated file that is still a good document is taken
        // and replaces what the reader held.
        const TOpenState before(reader);
        const int code = Open(reader, Path("m.kv2"));
        if (code != 0) {
            ASSERT_EQ(code, 11);
            before.ExpectSame(reader);
            ++refused;
        }
    }
    // Mutations that were all harmless would make the loop pass without one refusal having been
    // tried.
    EXPECT_GT(refused, 0);
}

// --- background picture ----------------------------------------------------------------

TEST(PlaneDocumentValues, AStoredPictureNameIsFollowedOnlyBesideTheDocument) {
    struct TCase {
        const char* stored;
        const char* expected;
    };
    // A bare name is looked for in the document's folder. A name with a path is followed when its
    // last part is the document's name with a number, fig1.bmp for fig.kv2, and then still beside
    // the document: /elsewhere/fig1.bmp gives /d/fig1.bmp. Other paths give an empty name, and so
    // do "..", "." and a path with ".." in it, even when it ends in fig1.bmp.
    const TCase cases[] = {
        {"fig1.bmp", "/d/fig1.bmp"},
        {"/elsewhere/fig1.bmp", "/d/fig1.bmp"},   // the document's own picture, wherever it was saved
        {"C:\\figuras\\fig1.bmp", "/d/fig1.bmp"}, // written on another system
        {"fundo.bmp", "/d/fundo.bmp"},
        {"/etc/fundo.bmp", ""},
        {"/dev/zero", ""},
        {"sub/fundo.bmp", ""},
        {"../fundo.bmp", ""},
        {"..", ""},
        {".", ""},
        {"/d/../fig1.bmp", ""},
        {"", ""},
        {"/d/", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BackgroundFileFor("/d/fig.kv2", c.stored), c.expected) << c.stored;
    // A picture beside the document is stored by its bare name.
    EXPECT_EQ(StoredBackgroundName("/d/fig.kv2", "/d/fundo.bmp"), "fundo.bmp");
    // A picture from another folder keeps its full path in the file, although by the rule above
    // such a path is not followed when the document is opened again.
    EXPECT_EQ(StoredBackgroundName("/d/fig.kv2", "/e/fundo.bmp"), "/e/fundo.bmp");
}

// Puts a document in the subfolder sub, so the tests can place pictures beside it, above it and
// below it and see which of them are loaded.
class PlaneDocumentPicture : public PlaneDocument {
protected:
    // The golden document with a picture to load, named `stored`, at sub/fig.kv2.
    std::string Document(const std::string& stored) {
        // The blocks before the picture's name, in the order of the sizes in the cut test: 740
        // bytes. A change of those blocks has to be made in both places.
        constexpr size_t BitmapNameAt = 60 + 30 + 200 + 60 + 8 + 8 + 8 + 180 + 3 * 42 + 60;
        std::vector<uint8_t> bytes = Header();
        const size_t body = bytes.size();
        const std::vector<uint8_t> golden = kvtest::DataFile("document/picture.body", GoldenScript);
        bytes.insert(bytes.end(), golden.begin(), golden.end());
        // The field has 256 bytes and needs a zero at its end, so a name may have 255 at most; a
        // longer one would run over the blocks after it.
        EXPECT_LT(stored.size(), 256u);
        // The whole field is cleared first. A name shorter than the golden one would otherwise end
        // in the rest of the old name.
        std::fill_n(bytes.begin() + long(body + BitmapNameAt), 256, uint8_t{0});
        std::copy(stored.begin(), stored.end(), bytes.begin() + long(body + BitmapNameAt));
        std::filesystem::create_directories(Path("sub"));
        kvtest::WriteFileBytes(Path("sub/fig.kv2"), bytes);
        return Path("sub/fig.kv2");
    }
    void Picture(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Three pixels wide and two high, so the width of 3 checked after loading shows that this
        // picture was really read.
        ASSERT_EQ(TBitmap(3, 2, Rgb(10, 20, 30)).SaveBmp(path), 0);
    }
};

TEST_F(PlaneDocumentPicture, IsLoadedFromBesideTheDocumentOnly) {
    // The pictures that must not be loaded exist as well, above and below the document's folder. A
    // refusal is then the work of the name rule and not of a missing file; only ausente.bmp is
    // really absent.
    Picture(Path("sub/fig1.bmp"));
    Picture(Path("sub/fundo.bmp"));
    Picture(Path("outro.bmp"));
    Picture(Path("sub/deeper/outro.bmp"));
    struct TCase {
        std::string stored;
        bool loaded;
    };
    const TCase cases[] = {
        {"fig1.bmp", true},
        {"/somewhere/else/fig1.bmp", true},
        {"C:\\figuras\\fig1.bmp", true},
        {"fundo.bmp", true},
        {Path("outro.bmp"), false},
        {"../outro.bmp", false},
        {"deeper/outro.bmp", false},
        {"ausente.bmp", false},
        {"", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.stored);
        TPlaneTestWin w;
        // A picture that is not followed is no fault of the document: it opens with 0 in each
        // case, just without a background.
        ASSERT_EQ(Open(w, Document(c.stored)), 0);
        EXPECT_EQ(w.BackgroundPicture() != nullptr, c.loaded);
        if (!c.loaded) continue;
        EXPECT_EQ(w.PictureWidth(), 3);
        EXPECT_TRUE(w.PictureFromFile());
        // Saved again, the picture keeps its bare name and its flag.
        Save(w, Path("sub/again.kv2"));
        TPlaneTestWin again;
        again.SetFileName(Path("sub/again.kv2"));
        ASSERT_EQ(again.ReadDocument(), 0);
        EXPECT_EQ(again.PlaneValues().flags[PfNoBitmap], 0);
        EXPECT_EQ(again.PlaneValues().bitmapName.find('/'), std::string::npos);
        EXPECT_NE(again.BackgroundPicture(), nullptr);
    }
}

TEST_F(PlaneDocumentPicture, APipeADeviceOrAFolderIsNeverOpened) {
    std::filesystem::create_directories(Path("sub/pasta.bmp"));
    ASSERT_TRUE(kvtest::MakeNamedPipe(Path("sub/cano.bmp")));
    // All three names are bare ones beside the document, so the name rule lets them through and
    // the kind of the file has to stop them. The link leads to a device whose data never ends, and
    // a pipe with no writer holds up whoever opens it for reading.
    std::filesystem::create_symlink("/dev/zero", Path("sub/zero.bmp"));
    for (const char* stored : {"cano.bmp", "zero.bmp", "pasta.bmp"}) {
        SCOPED_TRACE(stored);
        const std::string path = Document(stored);
        TPlaneTestWin w;
        // Starts at -1, which is neither taken nor refused, so the check below fails if the read
        // never got to its end.
        int code = -1;
        EXPECT_TRUE(kvtest::ReturnsWithoutWaiting(Path("sub/cano.bmp"), [&] { code = Open(w, path); }));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(w.BackgroundPicture(), nullptr);
    }
}

// --- hyperbolic models ------------------------------------------------------------------

Real HypDistanceInDisk(TVec2 p, TVec2 q) {
    // cosh d = 1 + 2|p - q|² / ((1 - |p|²)(1 - |q|²)), for two points inside the unit circle; on
    // the circle the divisor is 0. For (0, 0) and (0.5, 0.25) the squared distance is 0.3125,
    // which gives 1 + 0.625 / 0.6875 = 1.909 and a distance of about 1.263.
    const Real d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    return acoshl(1 + 2 * d2 / ((1 - p.x * p.x - p.y * p.y) * (1 - q.x * q.x - q.y * q.y)));
}

Real HypDistanceInHalfPlane(TVec2 p, TVec2 q) {
    // cosh d = 1 + |p - q|² / (2 p.y q.y), for two points above the axis. For (0, 1) and (1, 2) it
    // is 1 + 2 / 4 = 1.5, a distance of about 0.962.
    const Real d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    return acoshl(1 + d2 / (2 * p.y * q.y));
}

TEST_F(PlaneDocument, HyperbolicDocumentsOpenInEitherModelWithTheSameDistances) {
    // The places must be points of their model: inside the unit circle here, with (0.1, 0.9) near
    // its edge at 0.82, and above the axis in the list below.
    const std::vector<TVec2> disk{{0, 0}, {0.5L, 0.25L}, {-0.3L, -0.6L}, {0.1L, 0.9L}};
    const std::vector<TVec2> half{{0, 1}, {1, 2}, {-0.5L, 0.25L}, {3, 0.5L}};
    for (bool writerHalf : {false, true})
        for (bool readerHalf : {false, true}) {
            SCOPED_TRACE(std::to_string(writerHalf) + std::to_string(readerHalf));
            TPlaneTestWin writer(true, writerHalf);
            const std::vector<TVec2>& points = writerHalf ? half : disk;
            for (TVec2 p : points)
                writer.Point(p.x, p.y);
            const std::vector<uint8_t> saved = Save(writer, Path("model.kvh"));
            if (writerHalf) {
                // The file keeps a half-width for the disk even when the writer shows the
                // half-plane, so a reader showing either model finds a view it can use.
                EXPECT_EQ(writer.PlaneValues().reals[PrHalfWidth], DiskViewHalf);
            }
            TPlaneTestWin reader(true, readerHalf);
            ASSERT_EQ(Open(reader, Path("model.kvh")), 0);
            // A document saved in the half-plane opens there; one saved in the disk
            // opens in the model the window shows.
            const bool shownHalf = writerHalf || readerHalf;
            EXPECT_EQ(reader.IsHalfPlane(), shownHalf);
            // The half-plane shows its own view whatever the disk's view was.
            if (shownHalf) {
                EXPECT_EQ(reader.ViewState().centre.y, HalfPlaneViewCentre.y);
            }
            const TFigureModel& f = reader.Figure();
            for (size_t i = 0; i < points.size(); ++i) {
                const TVec2 p = f.points[i];
                EXPECT_TRUE(shownHalf ? p.y > 0 : p.x * p.x + p.y * p.y < 1) << i;
                for (size_t j = i + 1; j < points.size(); ++j) {
                    // The expected distance comes from the writer's points with the writer's
                    // formula, the other from the reader's points with the formula of the model it
                    // shows. Coordinates change from one model to the other, but distances do not,
                    // so they can be compared where the points cannot.
                    const Real expected = writerHalf ? HypDistanceInHalfPlane(points[i], points[j])
                                                     : HypDistanceInDisk(points[i], points[j]);
                    const Real got = shownHalf ? HypDistanceInHalfPlane(p, f.points[j])
                                               : HypDistanceInDisk(p, f.points[j]);
                    // The tolerance grows with the distance above 1 and stays at 1e-12 below it,
                    // so that short distances are not held to less than rounding allows.
                    EXPECT_NEAR(double(got), double(expected), 1e-12 * std::max(1.0, double(expected)))
                        << i << "-" << j;
                }
            }
            // The same figure saved from either model opens in the writer's model to
            // the points it saved.
            if (writerHalf == readerHalf) continue;
            TPlaneTestWin same(true, writerHalf);
            ASSERT_EQ(Open(same, Path("model.kvh")), 0);
            for (size_t i = 0; i < points.size(); ++i) {
                EXPECT_NEAR(double(same.Figure().points[i].x), double(points[i].x), 1e-15);
                EXPECT_NEAR(double(same.Figure().points[i].y), double(points[i].y), 1e-15);
            }
        }
}

// --- writing ----------------------------------------------------------------------------

TEST_F(PlaneDocument, AListTooLongForItsCountLeavesTheOldFileAsItWas) {
    TPlaneTestWin w;
    BuildFigure(w);
    const std::vector<uint8_t> old = Save(w, Path("keep.kv2"));
    ASSERT_EQ(Open(w, Path("keep.kv2")), 0); // named: Save writes without asking
    // A copy and not a reference, as the lists in the window are made too long below and are put
    // back from here.
    const TPlaneDocValues kept = w.PlaneValues();
    const auto restore = [&] {
        w.PlaneModel().marks = kept.marks;
        w.PlaneModel().conics = kept.conics;
        w.PlaneModel().conics5 = kept.conics5;
    };
    struct TCase {
        const char* what;
        void (*grow)(TPlaneModel&, size_t);
    };
    const TCase cases[] = {
        {"marks", [](TPlaneModel& v, size_t n) { v.marks.assign(n, v.marks[0]); }},
        {"conics", [](TPlaneModel& v, size_t n) { v.conics.assign(n, v.conics[0]); }},
        {"five-point conics", [](TPlaneModel& v, size_t n) { v.conics5.assign(n, v.conics5[0]); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the list of the case before, so that just one list is too long at a time.
        restore();
        // One more than the largest count a signed 16-bit number holds, 32767. Written into such a
        // count, 32768 would come back negative.
        c.grow(w.PlaneModel(), 32768);
        w.SetFileName(Path("keep.kv2"));
        EXPECT_FALSE(w.WriteBody());
        EXPECT_EQ(kvtest::ReadFileBytes(Path("keep.kv2")), old);
        kvtest::Script().Clear();
        // The command goes the same way but also has to tell the user: one message, and the old
        // file still there.
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(kvtest::CountMessages(CodeCannotSave), 1);
        EXPECT_EQ(kvtest::ReadFileBytes(Path("keep.kv2")), old);
    }
    // The longest list a count holds is written and read back.
    restore();
    // The neighbour of the refused length. Together the two fix the limit exactly, so neither a
    // lower one nor a wrapped count would pass.
    w.PlaneModel().marks.assign(32767, kept.marks[0]);
    w.SetFileName(Path("long.kv2"));
    ASSERT_TRUE(w.WriteBody());
    TPlaneTestWin reader;
    ASSERT_EQ(Open(reader, Path("long.kv2")), 0);
    EXPECT_EQ(reader.PlaneModel().marks.size(), 32767u);
}

TEST_F(PlaneDocument, AnOlderVersionOpensAndIsSavedInTheCurrentOne) {
    auto withVersion = [&](int32_t version) {
        std::vector<uint8_t> bytes = kvtest::ReadFileBytes(Golden("empty.body"));
        // The version is four bytes from offset 4, lowest byte first: 15 is written as 0F 00 00
        // 00. The rest of the file stays as it was, so the version is the one thing the reader can
        // object to.
        for (int i = 0; i < 4; ++i)
            bytes[size_t(4 + i)] = uint8_t(version >> (8 * i));
        kvtest::WriteFileBytes(Path("version.kv2"), bytes);
        return Path("version.kv2");
    };
    auto savedVersion = [&](TPlaneTestWin& w) {
        const std::vector<uint8_t> bytes = Save(w, Path("saved.kv2"));
        // Puts the four bytes together again in the same order, from a fresh save of the window.
        return int32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24);
    };
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, withVersion(15)), 11);
    // The refused version must not stay in the window, or the next save would be marked with a
    // number that does not fit its contents.
    EXPECT_EQ(w.FormatVersion(), PlaneFormatVersion);
    EXPECT_EQ(savedVersion(w), PlaneFormatVersion);
    ASSERT_EQ(Open(w, withVersion(0)), 11);
    EXPECT_EQ(savedVersion(w), PlaneFormatVersion);
    ASSERT_EQ(Open(w, withVersion(PlaneFormatVersion - 1)), 0);
    // The older number goes on reading too. What is saved afterwards has the current form, so it
    // must also have the current number.
    EXPECT_EQ(w.FormatVersion(), PlaneFormatVersion);
    EXPECT_EQ(savedVersion(w), PlaneFormatVersion);
}

// --- dialogs of the document ------------------------------------------------------------

TEST_F(PlaneDocument, TheMeasurementsDialogsPlaceGoesWithTheDocument) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("empty.body")), 0);
    // The place is changed in the window's values, where the dialog keeps it, and not in the
    // plane's dialogX. The save has to fetch it from there.
    w.DocumentValues().measureDialogX = 200; // where the user left the dialog
    w.DocumentValues().measureDialogY = 90;
    Save(w, Path("moved.kv2"));
    TPlaneTestWin reader;
    ASSERT_EQ(Open(reader, Path("moved.kv2")), 0);
    EXPECT_EQ(reader.DocumentValues().measureDialogX, 200);
    EXPECT_EQ(reader.DocumentValues().measureDialogY, 90);
    // A new document puts it back to its default place.
    reader.ClearDocument();
    EXPECT_LT(reader.DocumentValues().measureDialogX, 0);
}

TEST_F(PlaneDocument, TheSlidersAndTheToolbarTheDocumentNamesOpenAgain) {
    const std::string path = Golden("dialogs.body");
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, path), 0);
    for (int i = 0; i < 6; ++i) {
        // There may be no slider object for a variable, so the pointer is tested before it is
        // asked whether it is visible.
        const TSlideDlg* slider = w.VariableSlider(i);
        const bool shown = slider && slider->IsVisible();
        // The document names the sliders 0 and 4. The other four are checked as well, so opening
        // too many fails just as opening too few.
        EXPECT_EQ(shown, i == 0 || i == 4) << "slider " << i;
    }
    ASSERT_NE(w.Toolbar(), nullptr);
    EXPECT_TRUE(w.Toolbar()->IsVisible());
    // Written back, they are still named open.
    EXPECT_EQ(Save(w, Path("again.kv2")), kvtest::ReadFileBytes(path));
}

// A directrix conic's eccentricity and a five-point conic through a point placed by
// coordinates both follow a slider's variable: what the slider leaves is what a save
// right after it stores, with no paint between, and a paint changes nothing of it.
// (Both were once computed by the paint alone, so such a save stored the values of
// the drawing before.)
TEST_F(PlaneDocument, AConicEccentricityASliderMovedIsSavedWithoutAPaint) {
    TPlaneTestWin w;
    // Free points made by steps, as the user makes them: the slider's replay keeps them.
    for (const TVec2 at : {TVec2(-3, -1), TVec2(3, -1), TVec2(0, 1), TVec2(2, 0), TVec2(0, 1.5L),
                           TVec2(-2, 0), TVec2(0, -1.5L)}) {
        w.Figure().points[w.Figure().LastPoint() + 1] = at;
        // Each step takes the coordinates the line above put into the next slot, which makes
        // points 0 to 6 in the order of the list.
        ASSERT_EQ(w.RunStep(121, {w.FreeLabelCode()}), 0);
    }
    const int16_t a = 0, b = 1, f = 2;
    ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
    // '#' is the slider's variable, so this point is at (variable, 1.2) and moves along when the
    // slider does.
    ASSERT_EQ(w.Attachments().PointByXY("#", "1.2"), 0);
    // Read straight after the step, while the moved point is still the last one; here it is point
    // 7.
    const int16_t moved = w.Figure().LastPoint();
    TPlaneConic conic;
    conic.points = {a, b, f};
    conic.kind = ConicDirectrix;
    conic.colour = 4;
    // Follows variable 0: a value of 0.5 gives 2 * 0.5 + 0.25 = 1.25. The value member is left
    // alone here, since the scroll has to compute it.
    conic.expression = "2*#+0.25";
    w.PlaneModel().conics = {conic};
    TConic5Node node;
    InitConic5Node(&node);
    // Four points that stay and the one that moves, so that a change of the variable must change
    // the conic.
    const int16_t through[5] = {3, 4, 5, 6, moved};
    std::copy(through, through + 5, node.points);
    node.colour = 5;
    w.PlaneModel().conics5 = {node};
    w.ShowVariableSlider(0);
    TSlideDlg* slider = w.VariableSlider(0);
    ASSERT_NE(slider, nullptr);
    // Carries the shape from one position to the next, so the conic at 70 is compared with the one
    // at 30.
    TVec2 shapeBefore;
    for (const int position : {30, 70}) {
        SCOPED_TRACE(position);
        slider->UserScroll(SlideScrollId, position);
        // Taken from the engine after the scroll, so the test does not depend on how a slider
        // position is turned into a value.
        const Real variable = w.Expr().AnimVar(0).value;
        EXPECT_EQ(w.PlaneModel().conics[0].value, 2 * variable + 0.25L);
        EXPECT_EQ(w.Figure().points[moved].x, variable);
        // The five-point conic follows the moved point.
        const TConic5Node& five = w.PlaneModel().conics5[0];
        EXPECT_NE(five.kind, Conic5KindNone);
        EXPECT_NE(five.shape[1], shapeBefore);
        shapeBefore = five.shape[1];
        // The save has to come before the paint; the other way round, the paint could fill in
        // values the scroll had left out.
        const std::vector<uint8_t> unpainted = Save(w, Path("slider.kv2"));
        const kvtest::TTwoPaints paints = kvtest::PaintTwice(w);
        EXPECT_TRUE(paints.drawn);
        EXPECT_EQ(Save(w, Path("painted.kv2")), unpainted);
    }
}

TEST_F(PlaneDocument, TheGraphWindowClosesWhenADocumentIsTakenOnly) {
    TPlaneTestWin w;
    ASSERT_TRUE(w.Create());
    // Two measurements of the same variable for the graph window to open with.
    w.AddMeasure("#", 0, true);
    w.AddMeasure("2*#", 0, true);
    ASSERT_EQ(w.OpenGraphWindow(), 0);
    ASSERT_NE(w.GraphWindow(), nullptr);
    ASSERT_TRUE(w.GraphWindow()->IsVisible());
    // A refused file must not close the graph window, since the document it belongs to is still
    // the open one.
    ASSERT_EQ(Open(w, Golden("short.body")), 11);
    EXPECT_TRUE(w.GraphWindow()->IsVisible());
    // Its settings go with the document, and stay with it in a window that never
    // opened its graph window.
    const std::vector<uint8_t> saved = Save(w, Path("graph.kv2"));
    EXPECT_EQ(w.PlaneValues().flags[PfNoGraph], 0);
    // The same window takes a document this time, and the graph of the one before goes with it.
    ASSERT_EQ(Open(w, Golden("empty.body")), 0);
    EXPECT_FALSE(w.GraphWindow()->IsVisible());
    w.Destroy();
    TPlaneTestWin reader;
    ASSERT_EQ(Open(reader, Path("graph.kv2")), 0);
    // The reader never opened a graph window, so the graph settings it writes are those it read
    // from the file.
    EXPECT_EQ(Save(reader, Path("graph2.kv2")), saved);
}

TEST_F(PlaneDocument, ANewDocumentKeepsNothingOfTheListsBefore) {
    TPlaneTestWin w;
    BuildFigure(w);
    Save(w, Path("a.kv2"));
    TPlaneTestWin reader;
    ASSERT_EQ(Open(reader, Path("a.kv2")), 0);
    // Shows that there was something to clear; with empty lists the checks at the end would prove
    // nothing.
    ASSERT_FALSE(reader.PlaneModel().conics.empty());
    reader.ClearDocument();
    // Goes through a file and a fresh window, so entries that are hidden in the reader but still
    // written would be found too.
    Save(reader, Path("new.kv2"));
    TPlaneTestWin fresh;
    ASSERT_EQ(Open(fresh, Path("new.kv2")), 0);
    EXPECT_TRUE(fresh.PlaneModel().marks.empty());
    EXPECT_TRUE(fresh.PlaneModel().conics.empty());
    EXPECT_TRUE(fresh.PlaneModel().conics5.empty());
    EXPECT_EQ(fresh.Figure().LastPoint(), -1);
}

// --- golden figures ---------------------------------------------------------------------

bool HasPlaneExecutor(TPlaneTestWin& w, int type) {
    // False for a type with no row at all and for one whose row comes from the base level. The
    // golden figure tests use it to skip, not fail, where the plane supplies no executor.
    const TExecutorTable::TRow* row = w.Executors().Find(type);
    return row && row->suppliedBy != ExecLevelBase;
}

TEST_F(PlaneDocument, AbsentBlocksAreWrittenBackInFull) {
    struct TCase {
        const char* read;
        const char* written;
    };
    for (const TCase& c :
         {TCase{"absent.body", "absent_written.body"}, TCase{"no_conic5.body", "no_conic5_written.body"}}) {
        SCOPED_TRACE(c.read);
        TPlaneTestWin w;
        ASSERT_EQ(Open(w, Golden(c.read)), 0);
        // The blocks missing from the file that was read are there in the one written, so the
        // result is compared with a golden of its own.
        EXPECT_EQ(SavedBody(w), kvtest::DataFile(std::string("document/") + c.written, GoldenScript));
    }
}

TEST_F(PlaneDocument, APointDefinitionWithinTheTablesIsTaken) {
    TPlaneTestWin w;
    // The counterpart of the refused def_ bodies above: it keeps the checks on definitions from
    // refusing a good one.
    EXPECT_EQ(Open(w, Golden("def_within.body")), 0);
}

TEST_F(PlaneDocument, GoldenFigureOfFreePointsSegmentsAndACircleComesBackByteForByte) {
    TPlaneTestWin w;
    if (!HasPlaneExecutor(w, 121)) GTEST_SKIP() << "needs the free point executor";
    const std::string path = Golden("figure.body");
    ASSERT_EQ(Open(w, path), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 4);
    // Small whole numbers, which come through the file and the replay unchanged, so the comparison
    // is exact.
    const TVec2 expected[] = {{-6, 0}, {6, 0}, {0, -5}, {0, 5}, {6, 5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.points[i].x, expected[i].x) << i;
        EXPECT_EQ(f.points[i].y, expected[i].y) << i;
        EXPECT_EQ(f.attrs[i].labelCode, i);
    }
    ASSERT_EQ(f.LastSegment(), 1);
    EXPECT_EQ(f.segments[0].points[0], 0);
    EXPECT_EQ(f.segments[1].points[1], 3);
    ASSERT_EQ(f.LastCircle(), 0);
    EXPECT_EQ(f.circles[0].centre, 0);
    EXPECT_EQ(Save(w, Path("again.kv2")), kvtest::ReadFileBytes(path));
}

TEST_F(PlaneDocument, GoldenFigureOfIntersectionsComesBackByteForByte) {
    TPlaneTestWin w;
    if (!HasPlaneExecutor(w, 121) || !HasPlaneExecutor(w, 103) || !HasPlaneExecutor(w, 104) ||
        !HasPlaneExecutor(w, 105))
        GTEST_SKIP() << "needs the intersection executors";
    const std::string path = Golden("intersections.body");
    ASSERT_EQ(Open(w, path), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 9);
    // Points 5 to 9, which the replay computes from the points before them: the origin and four
    // places at distance 5 from it, as 3² + 4² = 5². Being computed, they are compared with a
    // tolerance of 1e-15.
    const TVec2 expected[] = {{0, 0}, {5, 0}, {-5, 0}, {3, 4}, {3, -4}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(double(f.points[5 + i].x), double(expected[i].x), 1e-15) << i;
        EXPECT_NEAR(double(f.points[5 + i].y), double(expected[i].y), 1e-15) << i;
    }
    // The file still comes back to the byte, although the computed points are checked above only
    // to within that tolerance.
    EXPECT_EQ(Save(w, Path("again.kv2")), kvtest::ReadFileBytes(path));
}

// A document whose tangent circles keep the circles they make in their own references
// opens: those are the step's results, not circles it needs before it runs.
TEST_F(PlaneDocument, GoldenTangentCirclesOpenWithTheCirclesTheyMake) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("tangent_circles.body")), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 5);
    ASSERT_EQ(f.LastCircle(), 2);
    const Real radii[] = {1, 3, 2};
    for (int i = 0; i < 3; ++i) {
        // Circle i has its centre at point i, so the references the step keeps still name the
        // right circles after the replay.
        EXPECT_EQ(f.circles[i].centre, i);
        EXPECT_NEAR(double(f.circleSizes[i].radius), double(radii[i]), 1e-15) << i;
    }
    const std::vector<uint8_t> saved = Save(w, Path("again.kv2"));
    TPlaneTestWin reader;
    ASSERT_EQ(Open(reader, Path("again.kv2")), 0);
    kvtest::ExpectSameHistoryAndPoints(w, reader);
    // The first save is the measure here and not the golden body: from then on, reading and
    // writing must change nothing.
    EXPECT_EQ(Save(reader, Path("third.kv2")), saved);
}

TEST_F(PlaneDocument, GoldenLegacyConicsAreReadAsUnitEccentricityAndWrittenInTheCurrentForm) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("legacy_conics.body")), 0);
    const std::vector<TPlaneConic>& conics = w.PlaneModel().conics;
    ASSERT_EQ(conics.size(), 2u);
    EXPECT_EQ(conics[1].points, (std::array<int16_t, 3>{2, 3, 4}));
    EXPECT_EQ(conics[1].colour, 5);
    EXPECT_EQ(conics[1].kind, 1);
    // The older form is read as the text "1.0" and the value 1, so that a later evaluation of the
    // expression agrees with the value.
    EXPECT_EQ(conics[1].expression, "1.0");
    EXPECT_EQ(conics[1].value, 1.0L);
    // The points the conics name come back through the replay.
    if (!HasPlaneExecutor(w, 121)) GTEST_SKIP() << "needs the free point executor";
    // Only this comparison needs the replay. The fields above are checked before the test can be
    // skipped.
    EXPECT_EQ(SavedBody(w), kvtest::DataFile("document/legacy_conics_written.body", GoldenScript));
}

} // namespace
