// The object-table level through a window: reservation, polygons, the dispatch of
// the pending step with the window's own and the kind's rows, library polyhedra
// through the builder, history flags, and the current-style box run by a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LabelCodes.h"
#include "engine/model/StepTypes.h"
#include "engine/support/EngineTestKinds.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;
using kv::test::Code;
using kvtest::AddPointStep;
using kvtest::Probe;

class EngineTables : public ::testing::TestWithParam<kvtest::TEngineWindowKind> {
protected:
    void SetUp() override {
        kvtest::Script().Clear();
        w = GetParam().make();
    }
    std::unique_ptr<TMacWin> w;
};

INSTANTIATE_TEST_SUITE_P(Kinds, EngineTables, ::testing::ValuesIn(kvtest::EngineTestKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EngineTables, ReservationThroughTheWindow) {
    w->ReserveObjects(3, 0, 0, 0, 0);
    const TFigureModel& f = w->Figure();
    ASSERT_EQ(f.LastPoint(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.LabelCodeOf(i), i);
        EXPECT_FALSE(f.IsPointDefined(i));
    }
    w->ReserveObjects(-2, 0, 0, 0, 0);
    w->ReserveObjects(1, 0, 0, 0, 0);
    EXPECT_EQ(f.LabelCodeOf(1), Code("B"));
    w->ReserveObjects(0, 0, 0, 0, -1);
    EXPECT_EQ(f.LastHorocycle(), -1);
}

TEST_P(EngineTables, PolygonWithStrideTwoMakesTwoTriangles) {
    w->ReserveObjects(10, 0, 0, 0, 0);
    ASSERT_EQ(w->AddPolygon(6, 1, 2), 6);
    const TFigureModel& f = w->Figure();
    ASSERT_EQ(f.LastSegment(), 5);
    std::string names;
    for (int s = 0; s <= 5; ++s) {
        names += std::to_string(f.segments[s].points[0]) + "-" +
                 std::to_string(f.segments[s].points[f.segments[s].count - 1]) + " ";
    }
    EXPECT_EQ(names, "10-11 11-12 12-10 13-14 14-15 15-13 ");
    std::string name;
    w->SegmentName(0, name);
    EXPECT_EQ(name, "KL");
}

TEST_P(EngineTables, PendingStepRunsThroughTheWindowsTable) {
    ASSERT_EQ(AddPointStep(*w, 1, 2, Code("A")), 0);
    // Rename and swap are the engine's own rows.
    w->History().BeginStep(StepTypeRename, {Code("A"), 0, Code("K")});
    std::string description;
    EXPECT_EQ(w->ExecuteStep(&description), 0);
    EXPECT_EQ(w->Figure().LabelCodeOf(0), Code("K"));
    EXPECT_NE(description.find("K"), std::string::npos) << description;
    // A type without an executor does nothing.
    for (int16_t type : {int16_t{35}, int16_t{600}}) {
        w->History().BeginStep(type, {0, 0, 0});
        EXPECT_EQ(w->ExecuteStep(nullptr), 0);
    }
    EXPECT_EQ(w->Figure().LastPoint(), 0);
    // The kind's row.
    const TExecutorTable::TRow* row = w->Executors().Find(kv::StepTypeFreePoint);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->suppliedBy, ExecLevelFigrC2Win);
    EXPECT_EQ(w->Executors().Find(StepTypeSwap)->suppliedBy, ExecLevelFigrWin);
}

TEST_P(EngineTables, LibraryPolyhedronReachesTheBuilderWithTheMirrorFlag) {
    TStep& step = w->History().BeginStep(326);
    step.variant = 1;
    EXPECT_EQ(w->ExecuteStep(nullptr), 0);
    ASSERT_EQ(Probe(*w).polyhedra, 1);
    EXPECT_EQ(Probe(*w).lastPolyhedron.nameId, 1009);
    EXPECT_EQ(Probe(*w).lastPolyhedron.mirror, 1);
    TStep& cube = w->History().BeginStep(317);
    cube.variant = 1; // not chiral: no mirror image
    EXPECT_EQ(w->ExecuteStep(nullptr), 0);
    EXPECT_EQ(Probe(*w).lastPolyhedron.nameId, 1001);
    EXPECT_EQ(Probe(*w).lastPolyhedron.mirror, 0);
}

TEST_P(EngineTables, TransformationFlagThroughCommitUndoAndRedo) {
    ASSERT_EQ(AddPointStep(*w, 0, 0), 0);
    w->History().BeginStep(446);
    ASSERT_TRUE(w->BeginSteps().Commit(TCommitPolicy::Redraw)); // committed without its executor
    EXPECT_TRUE(w->History().transformationFlag);
    ASSERT_TRUE(w->UndoRedo(0));
    EXPECT_FALSE(w->History().transformationFlag);
    ASSERT_TRUE(w->UndoRedo(-1));
    EXPECT_FALSE(w->History().transformationFlag);
    // Undo of a given type only.
    EXPECT_FALSE(w->UndoRedo(111));
    EXPECT_EQ(w->History().Count(), 2);
}

TEST_P(EngineTables, ClearingTheDocumentEmptiesHistoryAndTables) {
    ASSERT_EQ(AddPointStep(*w, 0, 0), 0);
    w->AddMeasure("A", -4, true);
    w->ClearDocument();
    EXPECT_TRUE(w->History().Empty());
    EXPECT_EQ(w->Figure().LastPoint(), -1);
    EXPECT_TRUE(w->Measures().empty());
    EXPECT_EQ(w->Figure().FreeLabelCode(), 0);
}

// --- the current-style box ---------------------------------------------------------------------

// Runs the box with the script and returns the style name it showed at the end.
std::string RunStyleBox(TMacWin& w, const std::function<void(kv::TDialogScript&)>& steps) {
    kv::TDialogScript& script = kvtest::Script().AnswerDialog("CTSDLG");
    steps(script);
    w.StyleBox()->Execute();
    const TInteractionRecord& record = kvtest::Script().Records().back();
    for (const auto& control : record.controls)
        if (control.id == TCTSDlg::StyleNameId) return control.text;
    return "?";
}

TEST_P(EngineTables, StyleBoxTurnsWidePensSolidOrInvisible) {
    auto name = [](int style) { return LoadString(173 + style); };
    EXPECT_EQ(RunStyleBox(*w, [](kv::TDialogScript&) {}), name(0));
    EXPECT_EQ(w->StyleBoxPen().width, 1);
    // "estilo" twice: dotted, then dashed ("riscado").
    EXPECT_EQ(
        RunStyleBox(*w, [](kv::TDialogScript& s) { s.Click(TCTSDlg::StyleId).Click(TCTSDlg::StyleId); }),
        name(2));
    // Width 3 while dashed: solid.
    EXPECT_EQ(RunStyleBox(*w, [](kv::TDialogScript& s) { s.Select(TCTSDlg::WidthListId, 3); }), name(0));
    EXPECT_EQ(w->StyleBoxPen().width, 3);
    // A wide pen alternates between solid and invisible.
    EXPECT_EQ(RunStyleBox(*w, [](kv::TDialogScript& s) { s.Click(TCTSDlg::StyleId); }), name(5));
    EXPECT_EQ(RunStyleBox(*w, [](kv::TDialogScript& s) { s.Click(TCTSDlg::StyleId); }), name(0));
    EXPECT_EQ(w->StyleBoxPen().style, 0);
    EXPECT_EQ(kvtest::Script().Records().back().caption, LoadString(232));
}

TEST_P(EngineTables, StyleBoxIsCreatedHiddenAndTheCommandShowsIt) {
    w->MoveWindow({10, 10, 500, 400});
    ASSERT_TRUE(w->Create());
    ASSERT_TRUE(w->StyleBox()->IsCreated());
    EXPECT_TRUE(w->StyleBox()->IsHidden());
    w->Command(CmCurrentStyleId);
    EXPECT_FALSE(w->StyleBox()->IsHidden());
    // "fechar" hides it again; the window keeps it.
    w->StyleBox()->Command(IdCancel);
    EXPECT_TRUE(w->StyleBox()->IsHidden());
    w->Destroy();
}

} // namespace
