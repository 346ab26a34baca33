// The spherical document's body against golden files of an independent writer
// (tools/golden_sphere_doc.py): read field by field, written back byte for byte,
// values brought into range, and every count and index the file gives checked: a
// damaged body is refused with 11.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/support/ListsFollowTable.h"
#include "kernel/BinaryIO.h"
#include "platform/Clipboard.h"
#include "sphere/io/SphereDocument.h"
#include "sphere/model/SphereModel.h"
#include "sphere/support/SphereRecipes.h"
#include "sphere/support/SphereTestWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

constexpr const char* SphereGoldenScript = "tools/golden_sphere_doc.py";

kvtest::Bytes SphereGolden(const std::string& name) {
    return kvtest::DataFile("document/" + name, SphereGoldenScript);
}

int ReadSphereGolden(const std::string& name, TSphereModel& m) {
    const kvtest::Bytes bytes = SphereGolden(name);
    TBinaryReader r(bytes.data(), bytes.size());
    return ReadSphereDocument(r, m);
}

double SphereDocD(Real x) {
    return static_cast<double>(x);
}

TEST(SphereDocumentBody, GoldenFigureReadFieldByField) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("figure.body", m), 0);
    const TSphereWindowValues& k = m.windowValues;
    EXPECT_EQ(k.decimals, 3);
    EXPECT_EQ(k.mouseMode, 124);
    EXPECT_EQ(k.labelPlacement, 928);
    EXPECT_EQ(k.state.fillMode, 902);
    EXPECT_EQ(k.pictexMode, 1);
    EXPECT_EQ(k.printThickness, 2);
    EXPECT_TRUE(k.showUnits);
    EXPECT_FALSE(k.autoExtend);
    EXPECT_TRUE(k.angleFold);
    EXPECT_TRUE(k.state.monitorTraces);
    EXPECT_FALSE(k.state.allowMouseDelete);
    EXPECT_TRUE(k.state.counterClockwise);
    EXPECT_EQ(k.slidersOpen, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(k.lateSlidersOpen, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(k.symbols, (std::array<int16_t, 8>{178, 227, 232, 251, 167, 246, 244, 112}));
    EXPECT_EQ(SphereDocD(k.anim.speed), 0.2);
    EXPECT_EQ(k.anim.framesPerRange, 200);
    EXPECT_EQ(k.anim.pageSize, 20);
    EXPECT_EQ(SphereDocD(k.timeVar.value), 0.25);
    EXPECT_EQ(SphereDocD(k.timeVar.maximum), 10);
    EXPECT_EQ(k.measureDialogX, 120);
    EXPECT_EQ(k.measureDialogY, 80);
    EXPECT_EQ(k.heading, "Esfera de teste");
    EXPECT_EQ(SphereDocD(k.animVars[2].value), 0.75);
    EXPECT_EQ(SphereDocD(k.animVars[5].minimum), -5);
    EXPECT_FALSE(k.graphStored);
    EXPECT_FALSE(k.notesStored);
    const TViewState& view = static_cast<const TViewModel&>(m).view.State();
    EXPECT_EQ(view.pointSize, 5);
    EXPECT_EQ(SphereDocD(view.zoomFactor), 1.25);
    EXPECT_EQ(SphereDocD(view.centre.x), 0.25);
    EXPECT_EQ(SphereDocD(view.halfWidth), 1.5);
    EXPECT_TRUE(m.axes.opaqueLabels);
    EXPECT_TRUE(m.axes.axesShown);
    EXPECT_TRUE(m.axes.arrows);
    EXPECT_EQ(m.dashed.color, 7);
    EXPECT_TRUE(m.dashed.colorize);
    EXPECT_EQ(m.camera.observer, (TVec3{3, -4, 12}));
    EXPECT_EQ(m.options.axisLengths, (TVec3{1.35L, 1.35L, 1.35L}));
    EXPECT_EQ(m.macro.first, 1);
    EXPECT_EQ(m.macro.last, 2);
    EXPECT_EQ(m.macro.given[1], 2);
    EXPECT_EQ(m.macro.result[0], 2);
    EXPECT_EQ(m.tracedPoints[0], 0);
    EXPECT_TRUE(m.history.saveLabels);
    EXPECT_EQ(m.protection.mask, 0);
    const TFigureModel& f = *m.figure;
    EXPECT_EQ(f.points3[1], (TVec3{0, 0.6L, 0.8L}));
    EXPECT_EQ(f.points3[2], (TVec3{0, 0, -1}));
    EXPECT_EQ(f.attrs[2].labelCode, 2);
    EXPECT_EQ(f.defs[1].group, 0);
}

// What the reader takes, the writer gives back byte for byte (the figure's last
// point index comes from its table, which a replay fills).
TEST(SphereDocumentBody, GoldenFigureWrittenBackUnchanged) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("figure.body", m), 0);
    for (int i = 0; i < 3; ++i) {
        const TVec3 p = m.figure->points3[i];
        const TPointAttr attr = m.figure->attrs[i];
        const TPointDef def = m.figure->defs[i];
        m.figure->AddPoint3D(p.x, p.y, p.z, def.group, attr.labelCode);
        m.figure->attrs[i] = attr;
        m.figure->defs[i] = def;
    }
    TBinaryWriter w;
    ASSERT_TRUE(WriteSphereDocument(w, m));
    const kvtest::Bytes golden = SphereGolden("figure.body");
    ASSERT_EQ(w.Data().size(), golden.size());
    EXPECT_EQ(kvtest::FirstDifference(w.Data(), golden), golden.size());
    // The point tables start at body offset 784.
    EXPECT_EQ(golden.size(), 784u + 3 * (30 + 17 + 20) + 7 * 2);
}

// A definition may name a later point (the file allows any point of its table); once
// an undo gives that point back, the document written must still open.
TEST(SphereDocumentBody, ADefinitionNamingAPointGivenBackIsWrittenSoThatItOpens) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("figure.body", m), 0);
    TFigureModel& f = *m.figure;
    for (int i = 0; i < 3; ++i) {
        const TVec3 p = f.points3[i];
        const TPointAttr attr = f.attrs[i];
        const TPointDef def = f.defs[i];
        f.AddPoint3D(p.x, p.y, p.z, def.group, attr.labelCode);
        f.attrs[i] = attr;
        f.defs[i] = def;
    }
    f.defs[0].spare = 2;
    f.defs[1].spare = 1;
    TFigureModel::TTableEnds ends = f.TableEnds();
    --ends.last[static_cast<size_t>(TFigureModel::TTable::Points)];
    f.GiveBackTo(ends);
    ASSERT_EQ(f.LastPoint(), 1);
    TBinaryWriter w;
    ASSERT_TRUE(WriteSphereDocument(w, m));
    TSphereModel again;
    TBinaryReader r(w.Data());
    ASSERT_EQ(ReadSphereDocument(r, again), 0);
    EXPECT_EQ(again.figure->defs[0].spare, -1);
    EXPECT_EQ(again.figure->defs[1].spare, 1);
}

TEST(SphereDocumentBody, OutOfRangeValuesAreBroughtIntoRange) {
    struct TCase {
        const char* file;
        TVec3 observer;
    } cases[] = {{"corrected.body", {6, 8, 5}}, {"nan_observer.body", {6, 8, 5}}};
    for (const TCase& c : cases) {
        TSphereModel m;
        ASSERT_EQ(ReadSphereGolden(c.file, m), 0) << c.file;
        EXPECT_EQ(m.camera.observer, c.observer) << c.file;
    }
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("corrected.body", m), 0);
    EXPECT_EQ(m.windowValues.state.fillMode, 901);
    EXPECT_EQ(SphereDocD(static_cast<const TViewModel&>(m).view.State().zoomFactor), SphereDocD(1.01L));
    EXPECT_EQ(m.windowValues.anim.framesPerRange, 100);
    EXPECT_EQ(m.windowValues.anim.pageSize, 10);
}

TEST(SphereDocumentBody, FewerAnimationVariablesLeaveTheRest) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("three_variables.body", m), 0);
    EXPECT_EQ(SphereDocD(m.windowValues.animVars[2].value), 0.75);
    EXPECT_EQ(SphereDocD(m.windowValues.animVars[5].minimum), 0);
}

TEST(SphereDocumentBody, DamagedBodiesAreRefused) {
    const char* files[] = {"bad_last_point.body",     "bad_last_point_negative.body",
                           "bad_variables.body",      "bad_variables_negative.body",
                           "bad_definition.body",     "bad_circle_definition.body",
                           "bad_trailing.body",       "bad_truncated.body",
                           "bad_half_width.body",     "bad_short_points.body",
                           "bad_point_not_unit.body", "bad_point_nan.body",
                           "bad_real_nan.body",       "bad_heading.body",
                           "bad_traced_list.body",    "bad_history_count.body"};
    for (const char* file : files) {
        TSphereModel m;
        EXPECT_EQ(ReadSphereGolden(file, m), 11) << file;
    }
}

// The point tables of a read body filled as a replay fills them, so that the writer
// finds the figure's last point index.
void SphereDocFillTables(TSphereModel& m, int count) {
    for (int i = 0; i < count; ++i) {
        const TVec3 p = m.figure->points3[i];
        const TPointAttr attr = m.figure->attrs[i];
        const TPointDef def = m.figure->defs[i];
        m.figure->AddPoint3D(p.x, p.y, p.z, def.group, attr.labelCode);
        m.figure->attrs[i] = attr;
        m.figure->defs[i] = def;
    }
}

// Bodies the reader takes whole: the writer gives each back byte for byte.
TEST(SphereDocumentBody, GoldenBodiesWrittenBackByteForByte) {
    for (const char* file : {"figure.body", "negative_mask.body", "graph_notes.body"}) {
        SCOPED_TRACE(file);
        TSphereModel m;
        ASSERT_EQ(ReadSphereGolden(file, m), 0);
        SphereDocFillTables(m, 3);
        TBinaryWriter w;
        ASSERT_TRUE(WriteSphereDocument(w, m));
        const kvtest::Bytes golden = SphereGolden(file);
        EXPECT_EQ(w.Data().size(), golden.size());
        EXPECT_EQ(kvtest::FirstDifference(w.Data(), golden), golden.size());
    }
}

// Bodies written before the lists followed the point table name points past the last
// one: they are read, and after the replay (the tables filled as it fills them) those
// entries go and the others stay.
TEST(SphereDocumentBody, ListEntriesPastTheLastPointGoAfterTheReplay) {
    struct TCase {
        const char* file;
        std::vector<int16_t> traced, given;
    };
    const TCase cases[] = {{"stale_traced_point.body", {}, {1, 2}}, {"stale_macro_point.body", {0}, {0}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        TSphereModel m;
        ASSERT_EQ(ReadSphereGolden(c.file, m), 0);
        SphereDocFillTables(m, 3);
        DropPointEntriesPastLastPoint(m);
        TMacroPointList traced, given;
        ASSERT_TRUE(SetMacroPointList(traced, c.traced));
        ASSERT_TRUE(SetMacroPointList(given, c.given));
        EXPECT_EQ(m.tracedPoints, traced);
        EXPECT_EQ(m.macro.given, given);
    }
}

// A negative mask is no protection: the file has no protection block, the document
// is unlocked, and a resaved file still parses from the history on.
TEST(SphereDocumentBody, ANegativeMaskIsAnUnprotectedDocument) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("negative_mask.body", m), 0);
    EXPECT_EQ(m.protection.mask, -3);
    EXPECT_EQ(m.protection.unlocked, 1);
}

TEST(SphereDocumentBody, GraphAndNotesBlocksAreRead) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("graph_notes.body", m), 0);
    EXPECT_TRUE(m.windowValues.graphStored);
    EXPECT_TRUE(m.windowValues.notesStored);
    EXPECT_EQ(m.notes, "notas da esfera");
}

// Without the sign codes and the macro result points the rest is found all the same.
TEST(SphereDocumentBody, AbsentBlocksLeaveTheirDefaults) {
    TSphereModel fresh;
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("absent_blocks.body", m), 0);
    EXPECT_EQ(m.windowValues.symbols, fresh.windowValues.symbols);
    EXPECT_EQ(m.macro.result[0], -1);
    EXPECT_EQ(m.windowValues.heading, "Esfera de teste");
    EXPECT_EQ(m.figure->points3[1], (TVec3{0, 0.6L, 0.8L}));
    // Written again, both blocks are there: the file grows by exactly their sizes.
    SphereDocFillTables(m, 3);
    TBinaryWriter w;
    ASSERT_TRUE(WriteSphereDocument(w, m));
    EXPECT_EQ(w.Data().size(), SphereGolden("absent_blocks.body").size() + 60 + 42);
}

TEST(SphereDocumentBody, SettingsKeptAsStoredComeIntoTheirDomains) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("clamped.body", m), 0);
    EXPECT_EQ(m.windowValues.mouseMode, 120);
    EXPECT_EQ(m.windowValues.decimals, 15);
    EXPECT_EQ(static_cast<const TViewModel&>(m).view.State().pointSize, 1);
    EXPECT_EQ(m.dashed.color, 24);
}

TEST(SphereDocumentBody, PointsJustOffTheSphereArePutBackOnIt) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("near_unit.body", m), 0);
    const TVec3 p = m.figure->points3[0];
    EXPECT_NEAR(SphereDocD(Vec3Dot(p, p)), 1, 1e-18);
    EXPECT_EQ(p.y, 0);
    // A slot never placed keeps its zero vector.
    EXPECT_EQ(m.figure->points3[1], TVec3{});
}

// Every prefix of a sound body is refused, never read past its end.
TEST(SphereDocumentBody, EveryTruncationIsRefused) {
    const kvtest::Bytes golden = SphereGolden("figure.body");
    // One model for all: the checks look at the file's bytes alone.
    TSphereModel m;
    for (size_t n = 0; n < golden.size(); ++n) {
        TBinaryReader r(golden.data(), n);
        EXPECT_EQ(ReadSphereDocument(r, m), 11) << n;
    }
}

} // namespace

namespace {

// The window saves its state and a second window opens it again; a damaged file
// leaves the open document as it was.
TEST(SphereDocumentWindow, SavedAndOpenedAgainKeepsTheWindowValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("esfera.kvs").toStdString();
    kvtest::TSphereTestWin writer;
    writer.SetDecimals(4);
    writer.SetFigureDescription("esfera girada");
    writer.Camera().observer = TVec3{3, -4, 12};
    writer.SetupCamera();
    writer.CommandState().fillMode = 903;
    writer.SetFileName(path);
    ASSERT_TRUE(writer.WriteBody());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);

    kvtest::TSphereTestWin reader;
    reader.SetFileName(path);
    ASSERT_EQ(reader.ReadDocument(), 0);
    reader.DiscardFile();
    EXPECT_EQ(reader.Decimals(), 4);
    EXPECT_EQ(reader.FigureDescription(), "esfera girada");
    EXPECT_EQ(reader.Camera().observer, (TVec3{3, -4, 12}));
    EXPECT_EQ(reader.CommandState().fillMode, 903);
    // The limb follows the document's observer.
    EXPECT_NEAR(SphereDocD(Vec3Dot(reader.Limb().point, TVec3{3, -4, 12})), 1, 1e-15);

    // Cut short: refused, and the open document stays.
    const std::string cut = dir.filePath("curto.kvs").toStdString();
    kvtest::WriteFileBytes(cut, kvtest::Bytes(saved.begin(), saved.end() - 5));
    reader.SetFileName(cut);
    EXPECT_EQ(reader.ReadDocument(), 11);
    reader.DiscardFile();
    EXPECT_EQ(reader.FigureDescription(), "esfera girada");
    EXPECT_EQ(reader.Camera().observer, (TVec3{3, -4, 12}));
}

} // namespace

namespace {

// Documents are written as version 14; 13 is read with the same layout, 15 and above
// are refused and leave the open document as it was.
TEST(SphereDocumentWindow, VersionsAboveFourteenAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("versao.kvs").toStdString();
    kvtest::TSphereTestWin writer;
    writer.SetFigureDescription("versao");
    writer.SetFileName(path);
    ASSERT_TRUE(writer.WriteBody());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    ASSERT_GT(saved.size(), 8u);
    // The header's second 32-bit field.
    EXPECT_EQ(saved[4] | saved[5] << 8 | saved[6] << 16 | saved[7] << 24, 14);
    const struct {
        uint8_t version;
        int code;
    } cases[] = {{13, 0}, {14, 0}, {15, 11}, {200, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        kvtest::Bytes patched = saved;
        patched[4] = c.version;
        const std::string file = dir.filePath("v.kvs").toStdString();
        kvtest::WriteFileBytes(file, patched);
        kvtest::TSphereTestWin reader;
        reader.SetFigureDescription("aberto");
        reader.SetFileName(file);
        EXPECT_EQ(reader.ReadDocument(), c.code);
        reader.DiscardFile();
        EXPECT_EQ(reader.FigureDescription(), c.code == 0 ? "versao" : "aberto");
    }
}

} // namespace

namespace {

// The common header and style block a fresh spherical window writes.
kvtest::Bytes SphereWindowHeader(const QTemporaryDir& dir) {
    const std::string path = dir.filePath("cabecalho.kvs").toStdString();
    kvtest::TSphereTestWin writer;
    writer.SetFileName(path);
    EXPECT_TRUE(writer.WriteBody());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    TBinaryWriter body;
    EXPECT_TRUE(WriteSphereDocument(body, writer.SphereModel()));
    return kvtest::Bytes(saved.begin(), saved.end() - static_cast<std::ptrdiff_t>(body.Data().size()));
}

// Every damaged body behind a sound header: refused with 11, and the window's open
// figure, its points and its description, stay as they were.
TEST(SphereDocumentWindow, DamagedFilesLeaveTheOpenFigureUntouched) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const kvtest::Bytes header = SphereWindowHeader(dir);
    ASSERT_FALSE(header.empty());

    {
        // The sound body behind the same header opens.
        kvtest::Bytes bytes = header;
        const kvtest::Bytes sound = SphereGolden("figure.body");
        bytes.insert(bytes.end(), sound.begin(), sound.end());
        const std::string file = dir.filePath("som.kvs").toStdString();
        kvtest::WriteFileBytes(file, bytes);
        kvtest::TSphereTestWin probe;
        probe.SetFileName(file);
        ASSERT_EQ(probe.ReadDocument(), 0);
        probe.DiscardFile();
        EXPECT_EQ(probe.Figure().LastPoint(), -1) << "no history: the replay defines nothing";
    }
    kvtest::TSphereTestWin reader;
    reader.SetFigureDescription("aberto");
    reader.Point(0, 0, 1);
    reader.Point(0, 1, 0);
    const char* files[] = {"bad_last_point.body", "bad_variables.body",     "bad_traced_list.body",
                           "bad_heading.body",    "bad_real_nan.body",      "bad_point_not_unit.body",
                           "bad_point_nan.body",  "bad_history_count.body", "bad_truncated.body",
                           "bad_definition.body", "bad_short_points.body"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        kvtest::Bytes bytes = header;
        const kvtest::Bytes bad = SphereGolden(file);
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        const std::string damaged = dir.filePath("dano.kvs").toStdString();
        kvtest::WriteFileBytes(damaged, bytes);
        reader.SetFileName(damaged);
        EXPECT_EQ(reader.ReadDocument(), 11);
        reader.DiscardFile();
        EXPECT_EQ(reader.FigureDescription(), "aberto");
        ASSERT_EQ(reader.Figure().LastPoint(), 1);
        EXPECT_EQ(reader.Figure().points3[1], (TVec3{0, 1, 0}));
    }
}

} // namespace

namespace {

int OpenSphere(TFigrSWin& w, const std::string& path) {
    w.SetFileName(path);
    const int code = w.ReadDocument();
    w.DiscardFile();
    return code;
}

// The fixture lists a traced point and given points of a figure its empty history
// does not make: the window opens it, writes it, and opens what it wrote.
TEST(SphereDocumentWindow, TheAbsentBlocksFixtureOpensIsWrittenAndOpensAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kvtest::Bytes bytes = SphereWindowHeader(dir);
    const kvtest::Bytes body = SphereGolden("absent_blocks.body");
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::string path = dir.filePath("ausentes.kvs").toStdString();
    kvtest::WriteFileBytes(path, bytes);
    kvtest::TSphereTestWin w;
    ASSERT_EQ(OpenSphere(w, path), 0);
    ASSERT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_EQ(w.EngineModel().tracedPoints[0], -1);
    EXPECT_EQ(w.EngineModel().macro.given[0], -1);
    const std::string again = dir.filePath("de_novo.kvs").toStdString();
    w.SetFileName(again);
    ASSERT_TRUE(w.WriteBody());
    kvtest::TSphereTestWin reader;
    ASSERT_EQ(OpenSphere(reader, again), 0);
    EXPECT_EQ(reader.EngineModel().macro.given[0], -1);
}

// A document written while the window still committed "Ponto > no Triângulo": its
// step makes nothing, the point made after it stays in slot 3, the document opens
// unchanged and is written back to the same bytes.
TEST(SphereDocumentWindow, ADocumentHoldingAPointInTriangleStepOpensAndSavesTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kvtest::Bytes bytes = SphereWindowHeader(dir);
    const kvtest::Bytes body = SphereGolden("point_in_triangle.body");
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::string path = dir.filePath("triangulo.kvs").toStdString();
    kvtest::WriteFileBytes(path, bytes);
    kvtest::TSphereTestWin w;
    ASSERT_EQ(OpenSphere(w, path), 0);
    EXPECT_FALSE(w.IsModified());
    ASSERT_EQ(w.History().Count(), 5);
    EXPECT_EQ(w.History()[3].type, 106);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 3);
    const TVec3 want[] = {{1, 0, 0}, {0, 0.6L, 0.8L}, {0, 0, -1}, {0, -0.8L, 0.6L}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.IsPointDefined(i)) << i;
        EXPECT_EQ(f.points3[i], want[i]) << i;
    }
    const std::string again = dir.filePath("de_novo.kvs").toStdString();
    w.SetFileName(again);
    ASSERT_TRUE(w.WriteBody());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(again);
    ASSERT_EQ(saved.size(), bytes.size());
    EXPECT_EQ(kvtest::FirstDifference(saved, bytes), bytes.size());
}

// Random edits of the small figure on the sphere: free points and segments, steps of
// every type the window makes through its own commands and mouse, undone and redone,
// with entries in the temporary trace and the macro's lists: the lists follow the
// point table, and the saved document opens again with the same history, points and
// lists, and saves to the same bytes.
TEST(SphereDocumentWindow, AfterRandomEditsWithUndoAndRedoTheSavedDocumentOpensTheSame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr size_t recipes = std::size(kvtest::SphRecipes);
    std::set<int16_t> drawn;
    // Every recipe comes in turn, at random moments of the random sequences.
    size_t nextRecipe = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        kvtest::TSphRecipeWin w;
        w.Build();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> coordinate(-1, 1);
        for (int edit = 0; edit < 80; ++edit) {
            TFigureModel& f = w.Figure();
            switch (kvtest::RandomBelow(rng, 8)) {
            case 0: {
                // A free point; its place waits in its slot.
                TVec3 p{coordinate(rng), coordinate(rng), coordinate(rng) + 2};
                Vec3Normalize(p);
                f.points3[f.LastPoint() + 1] = p;
                kvtest::RunAsCommand(w, TStep(121, {w.FreeLabelCode()}));
                break;
            }
            case 1:
                kvtest::RunAsCommand(
                    w, TStep(111, {kvtest::AnyPoint(f, rng), kvtest::AnyPoint(f, rng), 0, 0, 0}));
                break;
            case 2:
            case 3:
                kvtest::UndoOrRedo(w, rng);
                break;
            case 4:
                kvtest::RandomEngineListEntry(w.EngineModel(), rng, true);
                break;
            default: {
                const kvtest::TSphRecipe& r = kvtest::SphRecipes[nextRecipe++ % recipes];
                drawn.insert(r.type);
                kvtest::Script().Clear();
                r.make(w);
                kvtest::Script().Clear();
                Clipboard::Empty();
                break;
            }
            }
            ASSERT_TRUE(kvtest::EngineListsWithinTable(w.EngineModel())) << "edit " << edit;
        }
        const std::string path = dir.filePath("r.kvs").toStdString();
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
        const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
        kvtest::TSphRecipeWin reader;
        ASSERT_EQ(OpenSphere(reader, path), 0);
        kvtest::ExpectSameHistoryAndPoints(w, reader);
        EXPECT_EQ(reader.EngineModel().tracedPoints, w.EngineModel().tracedPoints);
        EXPECT_EQ(reader.EngineModel().macro.given, w.EngineModel().macro.given);
        EXPECT_EQ(reader.EngineModel().macro.result, w.EngineModel().macro.result);
        const std::string again = dir.filePath("again.kvs").toStdString();
        reader.SetFileName(again);
        ASSERT_TRUE(reader.WriteBody());
        EXPECT_EQ(kvtest::ReadFileBytes(again), saved);
    }
    std::set<int16_t> types;
    for (const kvtest::TSphRecipe& r : kvtest::SphRecipes)
        types.insert(r.type);
    EXPECT_EQ(drawn, types);
}

} // namespace

namespace {

// Stored steps naming points, lines or circles that no step before them made (well
// inside the tables), and the angle-side-angle triangle the sphere has no placement
// for: refused with 11, the open figure kept. The same figure naming what exists
// opens.
TEST(SphereDocumentWindow, StepsNamingAbsentObjectsAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TStep onCircle(102, {0, 1, 0});
    onCircle.SetTexts("30", "", "");
    TStep ala(51, {-1, -1, -1, 0, 0, -1});
    ala.SetTexts("30", "0.5", "60");
    const struct {
        const char* what;
        TStep step;
        int code;
    } cases[] = {
        {"segment to point 2", TStep(111, {0, 2, 0, 0, -1}), 11},
        {"point on circle 0", onCircle, 11},
        {"deleted line 0", TStep(142, {0, 1, 0}), 11},
        {"angle-side-angle triangle", ala, 11},
        {"segment of the two points", TStep(111, {0, 1, 0, 0, -1}), 0},
    };
    kvtest::TSphereTestWin reader;
    reader.SetFigureDescription("aberto");
    reader.Point(0, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TSphereTestWin writer;
        writer.Point(1, 0, 0);
        writer.Point(0, 1, 0);
        std::vector<TStep> steps(3);
        steps[0] = TStep(121);
        steps[1] = TStep(121);
        steps[2].CopyFrom(c.step);
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i].number = static_cast<int16_t>(i);
        ASSERT_EQ(writer.SphereModel().history.Assign(std::move(steps)), 0);
        const std::string path = dir.filePath("passo.kvs").toStdString();
        writer.SetFileName(path);
        // A save writes only what opens again: the refused file is what it would write.
        ASSERT_EQ(writer.WriteBody(), c.code == 0);
        if (c.code != 0) kvtest::WriteFileBytes(path, writer.SavedContent());
        reader.SetFileName(path);
        EXPECT_EQ(reader.ReadDocument(), c.code);
        reader.DiscardFile();
        if (c.code == 0) {
            EXPECT_EQ(reader.Figure().LastSegment(), 0);
            EXPECT_EQ(reader.History().Count(), 3);
            return;
        }
        EXPECT_EQ(reader.FigureDescription(), "aberto");
        EXPECT_EQ(reader.Figure().LastPoint(), 0);
    }
}

} // namespace
