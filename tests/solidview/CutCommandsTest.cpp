// The solid window's plane cuts and its cut dialog, on a unit cube made by the box
// step: Euler's count and the volume of what a discarding cut leaves (closed forms),
// the stored plane text and its limit, the room check one point beyond the table,
// and the dialog's "desfazer", which takes back the discarding step before the cut.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "solid/exec/PlaneCut.h"
#include "solid/model/Edges.h"
#include "solidview/commands/SolidDialogCommands.h"
#include "solidview/dialogs/SliceDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

// The window with a unit cube A..H from (0, 0, 0) made by the box step.
struct TCutCubeWin : kvtest::TSolidRigWin {
    TCutCubeWin() {
        Cleared();
        Script().Clear();
        TStep box(StepTypeBox);
        box.SetTexts("1", "1", "1");
        EXPECT_EQ(RunStep(box), 0);
    }
    // "V E F" over the shown faces and their vertices.
    std::string EulerCounts() {
        TFigureModel& m = Figure();
        std::set<int> v;
        int f = 0;
        for (int i = 0; i <= m.LastFace(); ++i) {
            if (!m.faces[i].shown) continue;
            ++f;
            for (int k = 0; k < m.faces[i].count; ++k)
                v.insert(m.faces[i].vertices[k]);
        }
        const int e = kv::BuildEdgeList(m, SolidViewModel().edges) + 1;
        return std::to_string(v.size()) + " " + std::to_string(e) + " " + std::to_string(f);
    }
    std::string Volume() {
        std::string list;
        DefinedLabelRange(list);
        EXPECT_TRUE(VolumeText(list));
        return list;
    }
};

// "1" followed by n times "+0": a formula of 2n + 1 characters worth 1.
std::string PlaneCutSum(int n) {
    std::string s = "1";
    for (int k = 0; k < n; ++k)
        s += "+0";
    return s;
}

TCutRequest CutTestRequest(bool discard, std::string vertex = "B") {
    TCutRequest r;
    r.solids = "a-h";
    r.vertex = std::move(vertex);
    r.discard = discard;
    return r;
}

} // namespace

TEST(SolidCuts, ACubeCutByAnEquationLeavesHalfItsVolume) {
    TCutCubeWin w;
    ASSERT_EQ(w.Figure().points3[1], TVec3(1, 0, 0)); // B, on the side that goes
    ASSERT_TRUE(w.CutByEquation(CutTestRequest(true), "1", "0", "0", "0.5"));
    const THistory& h = w.History();
    ASSERT_EQ(h.Count(), 3);
    EXPECT_EQ(h[1].type, StepTypePlaneCut);
    EXPECT_EQ(h[1].GetText().substr(0, 10), "1,0,0,0.5,");
    EXPECT_EQ(h[1].FieldText(2), "A-H");
    EXPECT_EQ(h[2].type, StepTypePlaneCutDiscard);
    EXPECT_EQ(h[2].refs[3], 1);
    // What stays is the half box x <= 0.5, closed by its section: V - E + F = 2.
    EXPECT_EQ(w.EulerCounts(), "8 12 6");
    EXPECT_EQ(h[2].refs[CutCapKeptSideRef], 1);
    EXPECT_EQ(w.Volume(), "volume = " + w.FormatNumber(0.5L));
    for (int i = 0; i <= w.Figure().LastPoint(); ++i) {
        if (w.Figure().defined[i]) {
            EXPECT_LE(w.Figure().points3[i].x, 0.5L + 1e-15L) << i;
        }
    }
}

// A teacher cuts the cube a hair (d) beside an edge or beside vertices and
// keeps one side; the volume command hulls the kept points, some of whose
// corners lie d apart. Closed forms:
// - by x + y = 1 + d, away from (1, 1, 0): a prism over a pentagon with a side
//   of length d sqrt 2, 1/2 + d - d^2/2;
// - by x + y + z = 3 - d, away from (1, 1, 1): the cube less a corner of legs d,
//   1 - d^3/6;
// - by x + y + z = 1 + d, away from (0, 0, 0): the cube less the corner of legs
//   1 + d, whose three tips beyond the cube (legs d) are not taken, so
//   1 - (1 + d)^3/6 + d^3/2;
// - by x + y + z = 2 - d, away from (0, 0, 0): the corner at (1, 1, 1) of legs
//   1 + d less its three tips, (1 + d)^3/6 - d^3/2 (this one gave 0).
// (Below the figure's same-point tolerance, 1e-10, the cut makes no new corner.)
TEST(SolidCuts, TheVolumeOfWhatACutAHairBesideCornersKeeps) {
    const struct {
        const char *a, *b, *c, *side;
        TVec3 far; // the vertex whose side goes
        long double d;
        int form;
    } cases[] = {
        {"1", "1", "0", "1.000000001", {1, 1, 0}, 1e-9L, 0},
        {"1", "1", "0", "1.00000001", {1, 1, 0}, 1e-8L, 0},
        {"1", "1", "0", "1.000001", {1, 1, 0}, 1e-6L, 0},
        {"1", "1", "1", "2.999999999", {1, 1, 1}, 1e-9L, 1},
        {"1", "1", "1", "1.000000001", {0, 0, 0}, 1e-9L, 2},
        {"1", "1", "1", "1.000001", {0, 0, 0}, 1e-6L, 2},
        {"1", "1", "1", "1.999999999", {0, 0, 0}, 1e-9L, 3},
        {"1", "1", "1", "1.999999", {0, 0, 0}, 1e-6L, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "," + c.b + "," + c.c + "," + c.side);
        TCutCubeWin w;
        std::string far;
        for (int i = 0; i <= w.Figure().LastPoint(); ++i)
            if (w.Figure().points3[i] == c.far) w.Figure().LabelOf(i, far);
        ASSERT_FALSE(far.empty());
        ASSERT_TRUE(w.CutByEquation(CutTestRequest(true, far), c.a, c.b, c.c, c.side));
        std::string list;
        w.Figure().DefinedLabelRange(list);
        Real volume = 0;
        ASSERT_TRUE(SelectionHullVolume(w.Figure(), list, volume));
        const long double d = c.d, d3 = d * d * d;
        const long double corner = (1 + d) * (1 + d) * (1 + d) / 6 - d3 / 2;
        const long double want = c.form == 0   ? 0.5L + d - d * d / 2
                                 : c.form == 1 ? 1 - d3 / 6
                                 : c.form == 2 ? 1 - corner
                                               : corner;
        EXPECT_NEAR(volume, want, 1e-12L * want);
    }
}

TEST(SolidCuts, PlaneTextLimitMissingVertexAndRoom) {
    TCutCubeWin w;
    const THistory& h = w.History();
    // Texts of 77 characters, 81 with their commas: 139, nothing made.
    const std::string a(74, '1');
    EXPECT_FALSE(w.CutByEquation(CutTestRequest(false), a, "0", "0", "0"));
    EXPECT_EQ(CountMessages(139), 1);
    EXPECT_EQ(h.Count(), 1);
    // 80 characters fit.
    EXPECT_TRUE(w.CutByEquation(CutTestRequest(false), PlaneCutSum(35), "0", "0", "0.5"));
    EXPECT_EQ(h.Count(), 2);
    // Discarding by a label without a point: 2.
    EXPECT_FALSE(w.CutByEquation(CutTestRequest(true, "Z"), "0", "1", "0", "0.5"));
    EXPECT_EQ(CountMessages(2), 1);
    EXPECT_EQ(h.Count(), 2);
}

TEST(SolidCuts, ACutOnePointBeyondTheRoomIsRefusedWithTheFigureUnchanged) {
    for (const int spare : {0, -1}) {
        SCOPED_TRACE(spare);
        TCutCubeWin w;
        TFigureModel& f = w.Figure();
        const int k = CutRoomCount(w.SolidViewModel(), "A-H");
        ASSERT_GT(k, 0);
        // Free points up to where the cut's points fill the table exactly (spare 0) or
        // need one more (-1).
        const int fill = MaxPoints - 1 - k + (spare < 0 ? 1 : 0) - f.LastPoint();
        ASSERT_TRUE(f.ReserveObjects(fill, 0, 0, 0, 0));
        const int last = f.LastPoint(), steps = w.History().Count();
        const bool made = w.CutByEquation(CutTestRequest(false), "1", "0", "0", "0.5");
        if (spare < 0) {
            EXPECT_FALSE(made);
            EXPECT_EQ(CountMessages(4), 1);
            EXPECT_EQ(f.LastPoint(), last);
            EXPECT_EQ(w.History().Count(), steps);
        } else {
            EXPECT_TRUE(made);
            EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
        }
    }
}

// The cut dialog: the defaults, each plane choice, and "desfazer" taking back the
// discarding step, then the cut.
TEST(SolidCuts, SliceDialogCutsAndUndoesTheDiscardBeforeTheCut) {
    struct TCase {
        int radio;
        int16_t cut, discard;
    } cases[] = {
        {SliceByEquationId, StepTypePlaneCut, StepTypePlaneCutDiscard},
        {SliceByThreePointsId, StepTypePlaneCut, StepTypePlaneCutDiscard},
        {SlicePerpendicularId, StepTypeOrientedPlaneCut, StepTypeOrientedPlaneCutDiscard},
        {SliceParallelId, StepTypeOrientedPlaneCut, StepTypeOrientedPlaneCutDiscard},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.radio);
        TCutCubeWin w;
        // I, J, K on x = 0.5: the plane for the three-point choice and the others.
        for (const char* y : {"0.25", "0.5", "0.75"})
            w.FreePoint("0.5", y, y[3] == '5' ? "0.5" : "0.25");
        ASSERT_TRUE(w.Command(851));
        TSliceDlg* dlg = w.SliceDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Caption(), "cortar");
        EXPECT_EQ(dlg->GetItemText(SliceSolidsId), "A-K");
        EXPECT_EQ(dlg->GetItemText(SliceThreePointsId), "ABC");
        EXPECT_EQ(dlg->GetItemText(SliceVertexId), "K");
        EXPECT_TRUE(dlg->IsChecked(SliceByThreePointsId));
        EXPECT_FALSE(dlg->IsChecked(SliceDiscardId));
        dlg->UserTypeText(SliceSolidsId, "A-H");
        dlg->UserTypeText(SliceThreePointsId, "IJK");
        for (const int id :
             {SliceFirstCoefficientId, SliceFirstCoefficientId + 1, SliceFirstCoefficientId + 2})
            dlg->UserTypeText(id, id == SliceFirstCoefficientId ? "1" : "0");
        dlg->UserTypeText(SliceFirstCoefficientId + 3, "0.5");
        // Through I perpendicular to AB, or parallel to AD and AE: x = 0.5.
        dlg->UserTypeText(SlicePointId, "I");
        dlg->UserTypeText(SliceLineId, "AB");
        dlg->UserTypeText(SliceFirstParallelId, "AD");
        dlg->UserTypeText(SliceFirstParallelId + 1, "AE");
        dlg->UserClick(c.radio);
        dlg->UserClick(SliceDiscardId);
        dlg->UserTypeText(SliceVertexId, "B");
        const int steps = w.History().Count();
        dlg->UserClick(SliceCutId);
        ASSERT_EQ(w.History().Count(), steps + 2);
        EXPECT_EQ(w.History()[steps].type, c.cut);
        EXPECT_EQ(w.History()[steps + 1].type, c.discard);
        EXPECT_EQ(w.History()[steps + 1].refs[c.discard == StepTypePlaneCutDiscard ? 3 : 5], 1);
        EXPECT_EQ(w.EulerCounts(), "8 12 6");
        EXPECT_FALSE(w.Figure().defined[1]);
        dlg->UserClick(SliceUndoId);
        ASSERT_EQ(w.History().Count(), steps + 1);
        EXPECT_EQ(w.History()[steps].type, c.cut);
        EXPECT_TRUE(w.Figure().defined[1]);
        dlg->UserClick(SliceUndoId);
        EXPECT_EQ(w.History().Count(), steps);
        dlg->UserClick(SliceUndoId); // the last step is no cut: nothing
        EXPECT_EQ(w.History().Count(), steps);
    }
}
