// The plane document body through the window: a figure saved and opened again gives
// the same tables after the replay and the same lists; golden bodies written by an
// independent script (tools/golden_plane_doc.py) are read field by field and
// written back byte for byte; damaged bodies are refused with 11 and leave the open
// document as it was.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/SameTables.h"
#include "engine/io/EngineBlocks.h"
#include "plane/support/PlaneTestWin.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "view/Labels.h"
#include "view/Pictures.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

constexpr const char* Script = "tools/golden_plane_doc.py";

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
    TEngineModel& m = w.EngineModel();
    TBinaryWriter out;
    WritePlaneHead(out, w.PlaneValues());
    WritePlaneTexts(out, w.PlaneValues());
    WritePlaneMarks(out, w.PlaneValues());
    WritePlaneConics(out, w.PlaneValues());
    WritePlaneConics5(out, w.PlaneValues());
    out.I16(m.macro.first);
    out.I16(m.macro.last);
    WriteMacroPointList(out, m.macro.given);
    WriteMacroPointList(out, m.macro.result);
    WriteMacroPointList(out, m.tracedPoints);
    WriteHistoryBlock(out, std::as_const(m.history).Steps());
    WriteUserFunctionBlock(out, m.userFunctions.functions);
    WriteLabelBlock(out, w.Labels());
    WriteLabelBlock(out, w.Measures());
    WritePictureBlock(out, w.Pictures());
    WriteFillRegions(out, m.fillRegions);
    m.traces.Write(out);
    return out.Data();
}

// A figure with points, a segment, a circle, a point on the segment, and an entry
// in every list the plane kind keeps.
void BuildFigure(TPlaneTestWin& w) {
    w.SetRandomSeed(5);
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5"), 0);
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(w.RunStep(101, {0, 1, f.LastSegment()}, "1/3"), 0);
    ASSERT_EQ(w.RunStep(91, {0, 2, -1, 2, 0, 0}), 0);
    w.Labels() = {Label("título", 1, 2)};
    RenumberLabels(w.Labels());
    TPlaneDocValues& v = w.PlaneValues();
    v.heading = "triângulo";
    v.marks = {TPlaneMark{{0, 1, 2}, 12, 1}};
    TPlaneConic conic;
    conic.points = {0, 1, 2};
    conic.colour = 4;
    conic.kind = 2;
    conic.expression = "0.5";
    conic.value = 0.5L;
    v.conics = {conic};
    TConic5Node five;
    InitConic5Node(&five);
    for (int i = 0; i < 5; ++i)
        five.points[i] = int16_t(i % 4);
    five.colour = 3;
    v.conics5 = {five};
    w.EngineModel().macro.first = 1, w.EngineModel().macro.last = 2;
    w.EngineModel().protection.mask = 3;
    const int16_t given[] = {0, 1}, traced[] = {3};
    ASSERT_TRUE(SetMacroPointList(w.EngineModel().macro.given, given));
    ASSERT_TRUE(SetMacroPointList(w.EngineModel().tracedPoints, traced));
}

// What a refused read must not touch.
struct TOpenState {
    explicit TOpenState(TPlaneTestWin& w)
        : parts(DocumentParts(w)), history(w.History().Count()), lastPoint(w.Figure().LastPoint()),
          centre(w.ViewState().centre.x) {}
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

class PlaneDocument : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    std::vector<uint8_t> Save(TPlaneTestWin& w, const std::string& path) {
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        return kvtest::ReadFileBytes(path);
    }
    int Open(TPlaneTestWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }
    // The common header and style block of a fresh plane window.
    std::vector<uint8_t> Header() {
        TPlaneTestWin w;
        EXPECT_TRUE(w.OpenDocumentForWrite(Path("header.kv2")));
        EXPECT_TRUE(w.CloseFile());
        return kvtest::ReadFileBytes(Path("header.kv2"));
    }
    // A golden body behind the header, as a file; its path.
    std::string Golden(const char* name) {
        std::vector<uint8_t> bytes = Header();
        const std::vector<uint8_t> body = kvtest::DataFile(std::string("document/") + name, Script);
        EXPECT_FALSE(body.empty()) << name;
        bytes.insert(bytes.end(), body.begin(), body.end());
        kvtest::WriteFileBytes(Path(name), bytes);
        return Path(name);
    }

    QTemporaryDir dir_;
};

TEST_F(PlaneDocument, SavedAndOpenedAgainKeepsTheTablesAndEveryList) {
    TPlaneTestWin writer;
    BuildFigure(writer);
    const std::vector<uint8_t> saved = Save(writer, Path("a.kv2"));

    TPlaneTestWin reader;
    reader.Point(7, 7);
    ASSERT_EQ(reader.RunStep(111, {0, 0, 0, 0, 0}), 0) << "an open document the new one replaces";
    ASSERT_EQ(Open(reader, Path("a.kv2")), 0);
    kvtest::ExpectSameTables(writer.Figure(), reader.Figure());
    EXPECT_EQ(DocumentParts(reader), DocumentParts(writer));
    EXPECT_EQ(reader.PlaneValues().heading, "triângulo");
    ASSERT_EQ(reader.PlaneValues().conics.size(), 1u);
    EXPECT_EQ(reader.PlaneValues().conics[0].expression, "0.5");
    // A protected document keeps its mask and opens locked.
    EXPECT_EQ(reader.EngineModel().protection.mask, 3);
    EXPECT_EQ(reader.EngineModel().protection.unlocked, 0);
    // Saved again, the document is the same file.
    EXPECT_EQ(Save(reader, Path("b.kv2")), saved);
}

TEST_F(PlaneDocument, GoldenBodyIsReadFieldByFieldAndWrittenBackByteForByte) {
    const std::string path = Golden("empty.body");
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, path), 0);
    const TPlaneDocValues& v = w.PlaneValues();
    EXPECT_EQ(w.Decimals(), 3);
    EXPECT_EQ(w.MouseMode(), 124);
    EXPECT_EQ(w.ReservedWord(), 9);
    EXPECT_EQ(w.PrintLineThickness(), 2);
    EXPECT_EQ(w.MarkSizes(), (std::array<int16_t, 4>{12, 31, 9, 10}));
    EXPECT_EQ(w.ViewState().centre.x, 1.5L);
    EXPECT_EQ(w.ViewState().centre.y, -2.0L);
    EXPECT_EQ(w.ViewState().halfWidth, 4.0L);
    EXPECT_EQ(w.ViewState().zoomFactor, 1.25L);
    EXPECT_EQ(w.Expr().AnimVar(2).value, 0.75L);
    EXPECT_EQ(w.Expr().AnimVar(5).minimum, -5.0L);
    EXPECT_EQ(w.ViewState().pointSize, 5);
    EXPECT_EQ(w.CommandState().fillMode, 902);
    EXPECT_TRUE(w.CommandState().counterClockwise);
    EXPECT_FALSE(w.CommandState().positiveAngles);
    EXPECT_FALSE(w.CommandState().fillCopy);
    EXPECT_EQ(v.settings[PsFillMode], 902);
    EXPECT_EQ(v.reals[3], 0.125L);
    EXPECT_EQ(v.reals[PrTimeMax], 9.0L);
    EXPECT_EQ(v.symbols[7], 112);
    EXPECT_EQ(v.dialogX, 120);
    EXPECT_EQ(v.heading, "Figura de teste");
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_EQ(Save(w, Path("again.kv2")), kvtest::ReadFileBytes(path));
}

TEST_F(PlaneDocument, ReadingRepairsTheSettingsThatAreNotKeptAsStored) {
    TPlaneTestWin w;
    ASSERT_EQ(Open(w, Golden("repaired.body")), 0);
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
    TPlaneTestWin again;
    ASSERT_EQ(Open(again, Path("again.kv2")), 0);
    EXPECT_EQ(DocumentParts(again), DocumentParts(w));
}

TEST(PlaneDocumentValues, TheMeasureDialogKeepsItsPlaceOnlyOnTheScreen) {
    struct TCase {
        int32_t x, y, expectedX;
    };
    const TCase cases[] = {{1000, 10, -1}, {824, 10, 824}, {825, 10, -1}, {-5, 10, -1},
                           {10, -1, -1},   {10, 668, 10},  {10, 669, -1}, {INT32_MAX, 0, -1}};
    for (const TCase& c : cases) {
        TPlaneDocValues v;
        v.dialogX = c.x;
        v.dialogY = c.y;
        PlaceMeasureDialog(&v, 1024, 768);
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
    euclidean.SetFileName(Path("h.kvh"));
    EXPECT_EQ(euclidean.CheckDocumentFile(), 11);
}

TEST_F(PlaneDocument, AbsentBlocksKeepTheCurrentSymbolsAndNoResultPoints) {
    TPlaneTestWin w;
    w.PlaneValues().symbols[0] = 178;
    const int16_t result[] = {0};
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
    const TOpenState before(w);
    for (const char* name :
         {"last_point_7878.body", "last_point_-2.body", "animation_8.body", "animation_2.body",
          "protection_negative.body", "bounce_beyond.body", "half_width_zero.body", "real_nan.body",
          "heading_unterminated.body", "trailing_byte.body", "short.body", "traced_beyond.body",
          "marks_beyond.body", "conics5_negative.body"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Open(w, Golden(name)), 11);
        before.ExpectSame(w);
    }
}

TEST_F(PlaneDocument, ListsNamingPointsBeyondTheFigureAreRefused) {
    struct TCase {
        const char* what;
        void (*spoil)(TPlaneDocValues&);
    };
    const TCase cases[] = {
        {"mark point beyond N", [](TPlaneDocValues& v) { v.marks[0].refs[1] = 4; }},
        {"mark below 0", [](TPlaneDocValues& v) { v.marks[0].refs[0] = -1; }},
        {"mark segment beyond the table", [](TPlaneDocValues& v) { v.marks[0].refs[2] = 9001; }},
        {"conic point beyond N", [](TPlaneDocValues& v) { v.conics[0].points[2] = 4; }},
        {"five-point conic point beyond N", [](TPlaneDocValues& v) { v.conics5[0].points[4] = 4; }},
        {"conic expression without its zero",
         [](TPlaneDocValues& v) { v.conics[0].expression = std::string(40, '1') + "2"; }},
    };
    TPlaneTestWin reader;
    reader.Point(1, 1);
    const TOpenState before(reader);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPlaneTestWin writer;
        BuildFigure(writer);
        c.spoil(writer.PlaneValues());
        std::vector<uint8_t> bytes = Save(writer, Path("bad.kv2"));
        if (std::string(c.what).find("zero") != std::string::npos) {
            // The writer cuts the text; put the 41 bytes back without the zero.
            const std::string field = "0.5";
            ASSERT_FALSE(bytes.empty());
            bool patched = false;
            for (size_t i = 0; i + 41 <= bytes.size() && !patched; ++i)
                if (std::equal(bytes.begin() + long(i), bytes.begin() + long(i) + 40,
                               std::string(40, '1').begin()) &&
                    bytes[i + 40] == 0) {
                    bytes[i + 40] = '2';
                    patched = true;
                }
            ASSERT_TRUE(patched);
            kvtest::WriteFileBytes(Path("bad.kv2"), bytes);
        }
        ASSERT_EQ(Open(reader, Path("bad.kv2")), 11);
        before.ExpectSame(reader);
    }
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
    const size_t sizes[] = {60, 30, 200, 60, 8,   8,           8,           180,
                            42, 42, 42,  60, 256, points * 20, points * 17, points * 20};
    std::vector<size_t> cuts;
    size_t at = body;
    for (size_t size : sizes) {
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
    before.ExpectSame(reader);
}

TEST_F(PlaneDocument, MutatedDocumentsAreTakenWholeOrNotAtAll) {
    TPlaneTestWin writer;
    BuildFigure(writer);
    const std::vector<uint8_t> good = Save(writer, Path("good.kv2"));
    const size_t body = Header().size();
    std::mt19937 rng(31);
    int refused = 0;
    TPlaneTestWin reader;
    reader.Point(1, 1);
    for (int i = 0; i < 120; ++i) {
        std::vector<uint8_t> tail(good.begin() + long(body), good.end());
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(body));
        tail = kvtest::Mutate(tail, rng);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        kvtest::WriteFileBytes(Path("m.kv2"), bytes);
        const TOpenState before(reader);
        const int code = Open(reader, Path("m.kv2"));
        if (code != 0) {
            ASSERT_EQ(code, 11);
            before.ExpectSame(reader);
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
