// The engine's blocks inside a whole document, through the window: a figure with
// every part the engine keeps saved and opened again gives the same lists and,
// after the replay, the same tables; a damaged document is refused with 11 and
// leaves the open document as it was.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SameTables.h"
#include "StepMix.h"
#include "engine/support/EngineDocTestWin.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "support/ScriptedMessages.h"
#include "view/Labels.h"
#include "view/Pictures.h"

using namespace kv;
using kvtest::TEngineDocTestWin;
using kvtest::TextStep;
using kvtest::WindowCommand;

namespace {

// Builds a visible label with a fixed colour and size, so that a test varies only text, attachment
// and position. It sets no number; lists that hold more than one label are passed to
// RenumberLabels afterwards.
TTextLabel Label(const char* text, int16_t attachment, Real x, Real y) {
    TTextLabel l;
    l.SetText(text);
    l.attachment = attachment;
    l.xLeft = x;
    l.yTop = y;
    l.colour = 0x00336699;
    l.pointSize = 12;
    l.shown = 1;
    return l;
}

TUserFunc Function(const char* name, const char* body) {
    TUserFunc f;
    f.SetName(name);
    f.SetBody(body);
    return f;
}

std::vector<uint8_t> MinimalMetafile() {
    return kvtest::DataFile("../../view/data/minimal.emf", "tests/view/data (kept in the repository)");
}

// A figure with every part the engine keeps in a document.
void BuildRichFigure(TEngineDocTestWin& w) {
    // Seeded before any step runs, because AddRandomPointStep further down draws a point and the
    // figure should be the same in each run.
    w.SetRandomSeed(5);
    ASSERT_EQ(WindowCommand(w, TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5")), 0);
    ASSERT_EQ(WindowCommand(w, TStep(111, {0, 1, 0, 0, -1})), 0);
    // A reference to the live figure, not a copy: LastSegment and LastCircle are read while each
    // later command is being built, so step 101 names the segment that step 111 has just made and
    // step 102 the circle of step 91.
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(WindowCommand(w, TextStep(101, {0, 1, f.LastSegment()}, "1/3")), 0);
    ASSERT_EQ(WindowCommand(w, TStep(91, {0, 2, -1, 2, 0, 0})), 0);
    ASSERT_EQ(WindowCommand(w, TextStep(102, {0, 2, f.LastCircle()}, "360/7")), 0);
    ASSERT_EQ(w.AddRandomPointStep(), 0);
    ASSERT_EQ(w.AddPointStep(1.25L, -0.5L), 0);

    TEngineModel& m = w.EngineModel();
    m.userFunctions.functions = {Function("DOBRO", "2*X"), Function("CUBO_3", "X*X*X")};
    // The two measures differ in their last argument as well as in their text, so both values of
    // that flag go through the document.
    w.AddMeasure("AB", 1, true);
    w.AddMeasure("BC", 1, false);
    w.Labels() = {Label("título", AttachFigure, 1, 2), Label("canto", AttachViewFrame, -3, 2.5L)};
    // Has to come after the assignment, which replaces the whole list along with any numbers it
    // had.
    RenumberLabels(w.Labels());

    TPictureNode picture;
    picture.metafile = TEmfPicture(MinimalMetafile());
    picture.xLeft = -1, picture.xRight = 2, picture.yBottom = -1, picture.yTop = 1.5L;
    picture.transparent = false;
    w.Pictures() = {picture};

    // One region is bounded by points alone and the other also names a circle. In both, -1 ends
    // the points in use: three for the polygon, two for the disc.
    TFillRegion polygon;
    polygon.points[0] = 0, polygon.points[1] = 1, polygon.points[2] = 2, polygon.points[3] = -1;
    polygon.colour = 4;
    TFillRegion disc;
    disc.number = 1;
    disc.points[0] = 0, disc.points[1] = 2, disc.points[2] = -1;
    disc.circle = f.LastCircle();
    disc.hatch = 3;
    m.figure->fillRegions.regions = {polygon, disc};

    m.traces.Append(TTrace(TraceKindPath, true, 0, 3, 0, 1, 20, 4, 1));
    m.traces.Append(TTrace(TraceKindFigure, false, 5, 0, -1, 1, 12, 2, 2));

    // Marker mode 3 and a positive tick interval come through the read unchanged.
    // GraphValuesThatWouldHangTakeTheirDefaults alters just these two fields to values that the
    // reader replaces.
    m.graph.markerMode = 3;
    m.graph.tickIntervalX = 0.5L;
    m.graph.horizontalChoice = 1, m.graph.verticalChoice = 0;
    m.graph.traceStored = 1;
    m.graph.trace = TTrace(TraceKindPath, true, 1, 4, -2, 2, 40, 6, 1);
    m.graph.measurementsStored = 1;
    m.graph.measurements = {Label("AB", -1, 0.5L, 0.5L), Label("BC", -1, 0.5L, 1)};
    RenumberLabels(m.graph.measurements);

    m.macro.first = 1, m.macro.last = 4;
    // The arrays carry no terminator of their own. In the document a point list ends with -1,
    // which is why the damaged-list cases below attack exactly that value and anything lower.
    const int16_t given[] = {0, 1, 2}, result[] = {3, 5}, traced[] = {3, 4};
    ASSERT_TRUE(SetMacroPointList(m.macro.given, given));
    ASSERT_TRUE(SetMacroPointList(m.macro.result, result));
    ASSERT_TRUE(SetMacroPointList(m.tracedPoints, traced));
}

// Gives each test its own temporary directory, since gtest builds a new fixture object per test
// and QTemporaryDir removes its directory when destroyed. Save and Open take a window through the
// whole file sequence, so the tests deal only in bytes and result codes.
class EngineDocument : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // Writes the window's document; its bytes.
    std::vector<uint8_t> Save(TEngineDocTestWin& w, const std::string& path) {
        // The name must be set before the body is written, and the file closed before its bytes
        // are read back, or the result could lack data not yet written out. The checks are EXPECT
        // because gtest's ASSERT cannot be used in a function that returns a value.
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        EXPECT_TRUE(w.CloseFile());
        return kvtest::ReadFileBytes(path);
    }

    int Open(TEngineDocTestWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        // Called whether the read succeeded or not, after the code has been kept, so that the same
        // window can go on to open another file, as the loops over damaged documents do.
        w.DiscardFile();
        return code;
    }

    QTemporaryDir dir_;
};

TEST_F(EngineDocument, SavedAndOpenedAgainKeepsEveryListAndTheTablesBitForBit) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    const std::vector<uint8_t> saved = Save(writer, Path("a.kv2"));

    TEngineDocTestWin reader;
    ASSERT_EQ(reader.AddPointStep(7, 7), 0); // an open document the new one replaces
    // Read after the point step and right before the open, so the difference of one belongs to the
    // open alone: the history is replayed exactly once.
    const int replays = reader.replays;
    ASSERT_EQ(Open(reader, Path("a.kv2")), 0);
    EXPECT_EQ(reader.replays, replays + 1);
    // The parts are compared as one run of bytes and the figure's tables separately, because the
    // tables are rebuilt by the replay while the lists come from the file.
    EXPECT_EQ(kvtest::EngineParts(reader), kvtest::EngineParts(writer));
    kvtest::ExpectSameTables(writer.Figure(), reader.Figure());
    EXPECT_EQ(reader.History().Count(), writer.History().Count());
    EXPECT_EQ(reader.Measures().size(), 2u);
    EXPECT_EQ(reader.EngineModel().traces.Count(), 2);

    // Saved again, the document is the same file.
    EXPECT_EQ(Save(reader, Path("b.kv2")), saved);
}

TEST_F(EngineDocument, WithoutGraphBlockOrResultPointsTheFlagsDecide) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    writer.writeGraph = false;
    writer.writeResult = false;
    Save(writer, Path("a.kv2"));
    TEngineDocTestWin reader;
    ASSERT_EQ(Open(reader, Path("a.kv2")), 0);
    // The writer's model still holds the result list {3, 5}, so 0 here comes from what the file
    // says it contains. The given list {0, 1, 2} was written as usual and keeps its 3 entries.
    EXPECT_EQ(reader.EngineModel().macro.ResultCount(), 0);
    EXPECT_EQ(reader.EngineModel().macro.GivenCount(), 3);
    EXPECT_TRUE(reader.EngineModel().graph.measurements.empty());
    kvtest::ExpectSameTables(writer.Figure(), reader.Figure());
}

// What the refused reads must not touch.
struct TOpenState {
    // Takes copies, so later changes to the window do not reach the snapshot. The replay counter
    // is part of it because a refused read must not even run the old history again, which the
    // tables alone would not reveal.
    explicit TOpenState(TEngineDocTestWin& w)
        : parts(kvtest::EngineParts(w)), history(w.History().Count()), lastPoint(w.Figure().LastPoint()),
          replays(w.replays) {}
    // Stops at the first difference. A fatal assertion returns from this function only, so the
    // caller's loop still goes on to its next case.
    void ExpectSame(TEngineDocTestWin& w) const {
        ASSERT_EQ(kvtest::EngineParts(w), parts);
        ASSERT_EQ(w.History().Count(), history);
        ASSERT_EQ(w.Figure().LastPoint(), lastPoint);
        ASSERT_EQ(w.replays, replays);
    }
    std::vector<uint8_t> parts;
    int history;
    int lastPoint;
    int replays;
};

TEST_F(EngineDocument, ADocumentCutAtAnyBlockBoundaryIsRefusedAndChangesNothing) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    const std::vector<uint8_t> good = Save(writer, Path("good.kv2"));
    // The body is the last thing in the file, so a cut at or after the first block start takes
    // away body bytes and nothing else.
    ASSERT_EQ(writer.bodyEnd, good.size());

    TEngineDocTestWin reader;
    ASSERT_EQ(reader.AddPointStep(7, 7), 0);
    // Together with the point above, this gives the reader contents of its own, so a read that
    // cleared or filled a list before refusing would show.
    reader.Labels() = {Label("fica", AttachFigure, 0, 0)};
    const TOpenState before(reader);
    std::vector<size_t> cuts;
    // A cut is the length of file that remains. For a block starting at s, length s drops the
    // block whole, s + 1 leaves one byte of it and s + 2 leaves two, which is just the leading
    // 16-bit count where the block has one.
    for (size_t start : writer.blockStarts)
        for (size_t c : {start, start + 1, start + 2})
            if (c < good.size()) cuts.push_back(c);
    // The mildest damage: every block is there and only the final byte is missing.
    cuts.push_back(good.size() - 1);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        kvtest::WriteFileBytes(Path("cut.kv2"), std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        ASSERT_EQ(Open(reader, Path("cut.kv2")), 11);
        before.ExpectSame(reader);
    }
}

TEST_F(EngineDocument, HostileCountsAndListsAreRefused) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    const std::vector<uint8_t> good = Save(writer, Path("good.kv2"));
    // Block starts: 0 range and flags, 1 traced, 2 given, 3 result, 4 points, 5 history,
    // 6 labels, 7 traces, 8 fills, 9 measurement texts, 10 functions, 11 pictures, 12 graph.
    const std::vector<size_t>& at = writer.blockStarts;
    // The indexes used below follow the block list above, so a block added or removed must stop
    // the test here before a case patches the wrong place.
    ASSERT_EQ(at.size(), 13u);
    // Returns a copy of the good document with one 16-bit value replaced, low byte first. For
    // example 7878 is 0x1EC6 and is stored as C6 1E, and -2 is stored as FE FF.
    auto with16 = [&](size_t offset, int16_t value) {
        std::vector<uint8_t> b = good;
        b[offset] = uint8_t(value & 0xff);
        b[offset + 1] = uint8_t((value >> 8) & 0xff);
        return b;
    };
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case changes a single value, so a refusal can be put down to it. The figure has two
    // labels, two traces, two measures and two functions, which makes a count of 3 one too many.
    std::vector<TCase> cases = {
        {"history count beyond the steps", with16(at[5], int16_t(writer.History().Count() + 1))},
        {"history count 32767", with16(at[5], 32767)},
        {"label count beyond the labels", with16(at[6], 3)},
        {"trace count beyond the traces", with16(at[7], 3)},
        {"fill-region count 32767", with16(at[8], 32767)},
        {"measurement-text count beyond", with16(at[9], 3)},
        {"user-function count beyond", with16(at[10], 3)},
        {"picture count beyond", with16(at[11], -2)},
        {"point count beyond the tables", with16(at[4], 7878)},
        {"traced point beyond the tables", with16(at[1], 7878)},
        {"given point below -1", with16(at[2], -2)},
    };
    // Overwrites 21 entries of two bytes each, 42 bytes from the start of the result block, with
    // point 1. Each entry alone is a valid point; what is missing is the -1 that ends the list.
    std::vector<uint8_t> noEnd = good;
    for (size_t i = 0; i < 21; ++i)
        noEnd[at[3] + 2 * i] = 1, noEnd[at[3] + 2 * i + 1] = 0;
    cases.push_back({"result list without -1", noEnd});

    TEngineDocTestWin reader;
    ASSERT_EQ(reader.AddPointStep(7, 7), 0);
    const TOpenState before(reader);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::WriteFileBytes(Path("bad.kv2"), c.bytes);
        ASSERT_EQ(Open(reader, Path("bad.kv2")), 11);
        before.ExpectSame(reader);
    }
}

TEST_F(EngineDocument, MutatedDocumentsAreTakenWholeOrNotAtAll) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    const std::vector<uint8_t> good = Save(writer, Path("good.kv2"));
    // Bytes before the first block stay as written and only the tail is mutated, so the damage
    // always falls in the engine's blocks and not in what precedes them.
    const size_t body = writer.blockStarts.front();
    // A fixed seed gives the same 150 mutations in each run, so a failure can be repeated.
    std::mt19937 rng(23);
    int refused = 0, taken = 0;
    for (int i = 0; i < 150; ++i) {
        std::vector<uint8_t> tail(good.begin() + long(body), good.end());
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(body));
        tail = kvtest::Mutate(tail, rng);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        kvtest::WriteFileBytes(Path("m.kv2"), bytes);
        // A new window each round, unlike in the loops above, because a mutated document that is
        // accepted replaces the contents.
        TEngineDocTestWin reader;
        ASSERT_EQ(reader.AddPointStep(7, 7), 0);
        const TOpenState before(reader);
        if (Open(reader, Path("m.kv2")) == 0) {
            ++taken;
            // Taken whole: the figure is the replay of the history read.
            EXPECT_EQ(reader.replays, before.replays + 1);
            continue;
        }
        // Any code other than 0 counts as a refusal here, while the tests above insist on 11.
        ++refused;
        before.ExpectSame(reader);
    }
    // Guards against a run in which the mutations hardly ever damage anything and the refusal
    // branch goes almost untested.
    EXPECT_GT(refused, 20);
}

TEST_F(EngineDocument, UnusableUserFunctionsAreSkippedAndReportedOnce) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    // Only the first function is usable. The others have, in turn, a space in the name, an empty
    // name and a control character in the body.
    writer.EngineModel().userFunctions.functions = {Function("BOM", "X+1"), Function("MAU NOME", "X"),
                                                    Function("", "X"), Function("OUTRO", "X\x01")};
    Save(writer, Path("f.kv2"));
    TEngineDocTestWin reader;
    kvtest::Script().Clear();
    ASSERT_EQ(Open(reader, Path("f.kv2")), 0);
    // Three functions are skipped but one message is given, and the document still opens with 0.
    EXPECT_EQ(kvtest::CountMessages(CodeCannotUnderstand), 1);
    EXPECT_EQ(reader.SkippedUserFunctions(), 3);
    ASSERT_EQ(reader.EngineModel().userFunctions.Count(), 1);
    EXPECT_EQ(reader.EngineModel().userFunctions[0].Name(), "BOM");

    // A sound document says nothing.
    writer.EngineModel().userFunctions.functions = {Function("BOM", "X+1")};
    Save(writer, Path("g.kv2"));
    // Without this the message from the first open would still be counted below.
    kvtest::Script().Clear();
    ASSERT_EQ(Open(reader, Path("g.kv2")), 0);
    EXPECT_EQ(kvtest::CountMessages(CodeCannotUnderstand), 0);
}

// Graph values that would hang come back as the cleared document's; the figure opens.
TEST_F(EngineDocument, GraphValuesThatWouldHangTakeTheirDefaults) {
    TEngineDocTestWin writer;
    BuildRichFigure(writer);
    writer.EngineModel().graph.tickIntervalX = -4;
    writer.EngineModel().graph.markerMode = 9;
    Save(writer, Path("g.kv2"));
    TEngineDocTestWin reader;
    ASSERT_EQ(Open(reader, Path("g.kv2")), 0);
    // Only the sign is checked, since any positive interval lets the graph advance; the marker
    // mode must return to exactly 0.
    EXPECT_GT(reader.EngineModel().graph.tickIntervalX, 0);
    EXPECT_EQ(reader.EngineModel().graph.markerMode, 0);
    kvtest::ExpectSameTables(writer.Figure(), reader.Figure());
}

// The lists kept beside the history keep their entries up to the figure's last point,
// in their order, and lose every one past it.
TEST(EngineListsFollowTheTable, EntriesPastTheLastPointGo) {
    struct TCase {
        std::vector<int16_t> before, after;
    };
    // The figure built below has points 0 to 2, so entries from 3 up go: {5, 0, 3, 2, 1} becomes
    // {0, 2, 1}. Repeated points are kept, and the 20-entry case loses 7877 twice, 9 and 3,
    // leaving 16.
    const TCase cases[] = {
        {{5, 0, 3, 2, 1}, {0, 2, 1}},
        {{3, 4}, {}},
        {{2, 1, 0}, {2, 1, 0}},
        {{}, {}},
        {{0, 7877, 1, 7877, 2, 9, 3, 2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0, 2},
         {0, 1, 2, 2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0, 2}},
    };
    for (const TCase& c : cases) {
        TEngineModel m;
        for (int i = 0; i < 3; ++i)
            ASSERT_GE(m.figure->AddPoint(i, 0, 0, -1), 0);
        TMacroPointList before, after;
        ASSERT_TRUE(SetMacroPointList(before, c.before));
        ASSERT_TRUE(SetMacroPointList(after, c.after));
        // The same entries go into all three lists, so one call has to trim each of them alike.
        m.tracedPoints = m.macro.given = m.macro.result = before;
        DropPointEntriesPastLastPoint(m);
        EXPECT_EQ(m.tracedPoints, after);
        EXPECT_EQ(m.macro.given, after);
        EXPECT_EQ(m.macro.result, after);
    }
}

} // namespace
