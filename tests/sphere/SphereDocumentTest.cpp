// The spherical document's body against golden files of an independent writer
// (tools/golden_sphere_doc.py): read field by field, written back byte for byte,
// values brought into range, and every count and index the file gives checked: a
// damaged body is refused with 11.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/BinaryIO.h"
#include "sphere/io/SphereDocument.h"
#include "sphere/model/SphereModel.h"
#include "sphere/support/SphereTestWin.h"
#include "support/Files.h"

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
    EXPECT_EQ(k.fillMode, 902);
    EXPECT_EQ(k.pictexMode, 1);
    EXPECT_EQ(k.printThickness, 2);
    EXPECT_TRUE(k.showUnits);
    EXPECT_FALSE(k.autoExtend);
    EXPECT_TRUE(k.angleFold);
    EXPECT_TRUE(k.tracesShown);
    EXPECT_FALSE(k.rightButtonDeletes);
    EXPECT_TRUE(k.counterClockwise);
    EXPECT_EQ(k.slidersOpen, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(k.lateSlidersOpen, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(k.symbols, (std::array<int16_t, 8>{178, 227, 232, 251, 167, 246, 244, 112}));
    EXPECT_EQ(SphereDocD(k.speed), 0.2);
    EXPECT_EQ(k.framesPerRange, 200);
    EXPECT_EQ(k.pageSize, 20);
    EXPECT_EQ(SphereDocD(k.time), 0.25);
    EXPECT_EQ(SphereDocD(k.timeMax), 10);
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
    EXPECT_EQ(m.windowValues.fillMode, 901);
    EXPECT_EQ(SphereDocD(static_cast<const TViewModel&>(m).view.State().zoomFactor), SphereDocD(1.01L));
    EXPECT_EQ(m.windowValues.framesPerRange, 100);
    EXPECT_EQ(m.windowValues.pageSize, 10);
}

TEST(SphereDocumentBody, FewerAnimationVariablesLeaveTheRest) {
    TSphereModel m;
    ASSERT_EQ(ReadSphereGolden("three_variables.body", m), 0);
    EXPECT_EQ(SphereDocD(m.windowValues.animVars[2].value), 0.75);
    EXPECT_EQ(SphereDocD(m.windowValues.animVars[5].minimum), 0);
}

TEST(SphereDocumentBody, DamagedBodiesAreRefused) {
    const char* files[] = {
        "bad_last_point.body",         "bad_last_point_negative.body", "bad_variables.body",
        "bad_variables_negative.body", "bad_protection.body",          "bad_traced_point.body",
        "bad_macro_point.body",        "bad_definition.body",          "bad_circle_definition.body",
        "bad_trailing.body",           "bad_truncated.body",           "bad_half_width.body",
        "bad_short_points.body"};
    for (const char* file : files) {
        TSphereModel m;
        EXPECT_EQ(ReadSphereGolden(file, m), 11) << file;
    }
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
