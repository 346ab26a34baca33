// A step given back leaves every older object of a solid figure as it was: a copy
// attached with "remover" once hid its target face and then ran out of face records,
// and the face stayed hidden; and many failing steps of every type the solid commands
// make leave the whole window (tables, every record's fields, history, marks,
// generator, saved bytes) as it was before each of them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "engine/support/GivenBackSteps.h"
#include "kernel/MessageCodes.h"
#include "solidview/support/SolidStepRecipes.h"
#include "solidview/support/SolidWinRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// The library's solid of most faces, then cubes, then segments (faces of two
// vertices) between the free points until one face record is left.
void SolidFacesNearlyFull(kvtest::TSolidRigWin& w) {
    const TFigureModel& f = w.Figure();
    int most = 0;
    for (int i = 1; i < PolyhedronCount; ++i)
        if (LibrarySolidTables[i].faces[1] > LibrarySolidTables[most].faces[1]) most = i;
    while (f.FaceCap() - f.LastFace() > LibrarySolidTables[most].faces[1] + 6)
        ASSERT_EQ(w.AddLibrarySolidStep(PolyLibCodes[most], "1", -1, false), 0);
    while (f.FaceCap() - f.LastFace() > 6)
        ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "1", -1, false), 0);
    for (const char* pair : {"AB", "AC", "AD", "BC", "BD", "CD"})
        if (f.FaceCap() - f.LastFace() > 1) kvtest::SolidModal(w, 771, {{{211, pair}}});
    ASSERT_EQ(f.FaceCap() - f.LastFace(), 1);
    kvtest::Script().Clear();
    w.SetModified(false);
}

// A tetrahedron's copy attached to its own face ABC turned over (A onto A, B onto C,
// C onto B) with "remover": the step makes one of the copy's three other faces, hides
// the target, and fails with "sem mais espaço".
TEST(GivenBackSolidSteps, AnAttachedCopyWithoutRoomLeavesItsTargetFaceShown) {
    constexpr int16_t tetrahedron = 316;
    kvtest::TSolidRigWin w;
    w.Cleared();
    kvtest::SolidSampleFigure(w);
    TFigureModel& f = w.Figure();
    const int firstPoint = f.LastPoint() + 1, firstFace = f.LastFace() + 1;
    ASSERT_EQ(w.AddLibrarySolidStep(tetrahedron, "2", -1, false), 0);
    ASSERT_EQ(f.LastPoint() - firstPoint, 3);
    ASSERT_EQ(f.LastFace() - firstFace, 3);
    std::string labels[4];
    for (int k = 0; k < 4; ++k)
        f.LabelOf(firstPoint + k, labels[k]);
    const std::string all = labels[0] + labels[1] + labels[2] + labels[3];
    const int16_t corners[3] = {static_cast<int16_t>(firstPoint), static_cast<int16_t>(firstPoint + 1),
                                static_cast<int16_t>(firstPoint + 2)};
    const int target = FindFaceByVertices(f, corners, 3);
    ASSERT_GE(target, firstFace);
    SolidFacesNearlyFull(w);
    ASSERT_TRUE(f.faces[target].shown);

    // The step the dialog's "anexar" makes with "remover".
    TStep attach(StepTypeAttachCopy,
                 {corners[0], corners[1], corners[2], corners[0], corners[2], corners[1]});
    attach.refs[6] = static_cast<int16_t>(target);
    attach.SetTexts(all, "", "");
    {
        // Run alone and cut back to the tables' ends, the step leaves its target hidden.
        const TFigureModel::TTableEnds ends = f.TableEnds();
        w.History().BeginStep(attach);
        EXPECT_EQ(w.RunPendingStep(true), CodeNoRoom);
        w.History().DropPending();
        f.GiveBackTo(ends);
        EXPECT_FALSE(f.faces[target].shown);
        w.ReplayHistory(nullptr, 0);
        ASSERT_TRUE(f.faces[target].shown);
    }
    const std::vector<std::string> before = kvtest::GivenBackState(w);
    const int steps = w.History().Count();
    {
        TStepTransaction txn = w.BeginSteps();
        w.History().BeginStep(attach);
        EXPECT_EQ(txn.RunAndCommit(TCommitPolicy::Quiet), CodeNoRoom);
    }
    EXPECT_EQ(w.History().Count(), steps);
    EXPECT_TRUE(f.faces[target].shown);
    EXPECT_TRUE(kvtest::SameLines(before, kvtest::GivenBackState(w)));
}

// Every step type the solid commands make, taken from the recipes (not the two that
// replace the history): each recipe's steps of its type, made on the sample figure.
const std::vector<TStep>& SolidGivenBackTemplates() {
    static const std::vector<TStep> templates = [] {
        std::vector<TStep> out;
        for (const kvtest::TSolidRecipe& r : kvtest::SolidStepRecipes()) {
            if (r.type == 300 || r.type == 423) continue;
            kvtest::TSolidRigWin made;
            made.Cleared();
            kvtest::SolidSampleFigure(made);
            const int from = made.History().Count();
            r.make(made);
            kvtest::Script().Clear();
            for (int i = from; i < made.History().Count(); ++i)
                if (made.History()[i].type == r.type) out.push_back(made.History()[i]);
        }
        return out;
    }();
    return templates;
}

// Each template run again as it stands and spoiled, on a figure the kept ones grow.
TEST(GivenBackSolidSteps, EveryFailingStepOfEveryTypeLeavesTheWholeWindowAsItWas) {
    const std::vector<TStep>& templates = SolidGivenBackTemplates();
    std::set<int> recipeTypes;
    for (const kvtest::TSolidRecipe& r : kvtest::SolidStepRecipes())
        if (r.type != 300 && r.type != 423) recipeTypes.insert(r.type);
    kvtest::TSolidRigWin w;
    w.Cleared();
    kvtest::SolidSampleFigure(w);
    const kvtest::TGivenBackTally tally = kvtest::GiveBackMany(w, templates, 17, 1, 40);
    kvtest::Script().Clear();
    std::string never;
    for (int type : recipeTypes)
        if (!tally.typesGivenBack.count(type)) never += std::to_string(type) + " ";
    std::printf("solid: %d steps tried, %d given back, %d kept, %zu of %zu types given back; never: %s\n",
                tally.tried, tally.givenBack, tally.kept, tally.typesGivenBack.size(), recipeTypes.size(),
                never.c_str());
    EXPECT_EQ(tally.typesTried, recipeTypes);
    EXPECT_GT(tally.givenBack, tally.tried / 4);
}

// One template of each type as it stands on a figure with one face record left: what
// fails there fails for want of room, often after it began.
TEST(GivenBackSolidSteps, EveryStepFailingForWantOfFacesLeavesTheWholeWindowAsItWas) {
    kvtest::TSolidRigWin full;
    full.Cleared();
    kvtest::SolidSampleFigure(full);
    SolidFacesNearlyFull(full);
    const kvtest::TGivenBackTally tally =
        kvtest::GiveBackMany(full, kvtest::OneTemplateOfEachType(SolidGivenBackTemplates()), 23, 1, 1000, 1);
    kvtest::Script().Clear();
    std::printf("solid, faces nearly full: %d steps tried, %d given back\n", tally.tried, tally.givenBack);
    EXPECT_GT(tally.givenBack, 0);
}

// Steps that seldom fail on the sample figure (the circumcentre, the spheres, the
// edits of colours, transparency and subdivision, the altitudes) run, change what they
// change (an edit recolours older faces) and are refused by a full history: the whole
// window is as it was after each.
TEST(GivenBackSolidSteps, StepsThatSeldomFailLeaveTheWholeWindowAsItWasWithAFullHistory) {
    const std::set<int> seldom = {121, 123, 124, 141, 357, 363, 366, 374,
                                  381, 382, 383, 384, 385, 386, 387, 402};
    std::vector<TStep> templates;
    for (const TStep& t : SolidGivenBackTemplates())
        if (seldom.count(t.type)) templates.push_back(t);
    kvtest::TSolidRigWin w;
    w.Cleared();
    kvtest::SolidSampleFigure(w);
    // A full history: every step runs and is refused only when committed.
    const kvtest::TGivenBackTally tally =
        kvtest::GiveBackManyOnAFullHistory(w, templates, 29, MaxHistorySteps);
    EXPECT_EQ(tally.givenBack, tally.tried);
    EXPECT_EQ(tally.typesGivenBack, seldom);
}

} // namespace
