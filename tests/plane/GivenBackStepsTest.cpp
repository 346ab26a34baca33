// A step given back leaves every older object of a plane figure as it was, in the
// Euclidean plane and in both hyperbolic models: the tangent circles about two equal
// corners once failed after putting a point into an older side line, and the whole
// figure, the history, the marks, the generator and the saved bytes are compared
// before and after many failing steps of every type the plane commands make.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/model/StepTypes.h"
#include "engine/support/GivenBackSteps.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"
#include "plane/support/PlaneStepRecipes.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

struct TGivenBackPlane {
    const char* name;
    bool hyperbolic;
    bool halfPlane;
};

constexpr TGivenBackPlane GivenBackPlanes[] = {
    {"Euclidean", false, false},
    {"Disk", true, false},
    {"HalfPlane", true, true},
};

// The recipes' fixed figure; in the half-plane raised by one, as that model holds
// only points above the axis.
void GivenBackPlaneFigure(TPlaneTestWin& w, bool halfPlane) {
    if (!halfPlane) {
        kvtest::RecipeFigure(w);
        return;
    }
    const Real s = 0.3L;
    const TVec2 at[] = {{-s, -s}, {s, -s}, {0, s}, {s, s}, {s * 1.4L, s * 1.2L}, {-s, s * 0.5L}};
    for (const TVec2& p : at)
        kvtest::RecipeFreePoint(w, p.x, p.y + 1);
    for (const TStep& step : {TStep(111, {0, 1, 0, 0, 0, 0}), TStep(111, {1, 2, 0, 0, 0, 0}),
                              TStep(111, {2, 0, 0, 0, 0, 0}), TStep(91, {3, 4})}) {
        TStepTransaction txn = w.BeginSteps();
        w.History().BeginStep(step);
        txn.Run(true);
        txn.Commit(TCommitPolicy::Redraw);
    }
    w.SetModified(false);
}

class GivenBackPlaneSteps : public ::testing::TestWithParam<TGivenBackPlane> {
protected:
    void SetUp() override { Script().Clear(); }
    void TearDown() override { Script().Clear(); }
};

// The tangent circles about A, A and B with their Soddy circles, made as a first
// execution: the label list lets the repeated corner through, the three circles and
// their touch points are made and put into the side lines, then the Soddy part fails
// with "pontos coincidentes".
TEST_P(GivenBackPlaneSteps, TangentCirclesAboutTwoEqualCornersLeaveTheSidesAsTheyWere) {
    const TGivenBackPlane& kind = GetParam();
    const TStep tangent(133, {0, 0, 1, 1});
    TPlaneTestWin w(kind.hyperbolic, kind.halfPlane);
    GivenBackPlaneFigure(w, kind.halfPlane);
    const std::vector<std::string> before = kvtest::GivenBackState(w);
    const int steps = w.History().Count();
    {
        // Run alone and cut back to the tables' ends, the step leaves a trace: what it
        // changed lies inside the ends.
        TPlaneTestWin bare(kind.hyperbolic, kind.halfPlane);
        GivenBackPlaneFigure(bare, kind.halfPlane);
        const std::vector<std::string> figure = kvtest::GivenBackFigureLines(bare.Figure());
        const TFigureModel::TTableEnds ends = bare.Figure().TableEnds();
        bare.History().BeginStep(tangent);
        EXPECT_EQ(bare.RunPendingStep(true), CodeCoincident);
        bare.History().DropPending();
        bare.Figure().GiveBackTo(ends);
        EXPECT_FALSE(kvtest::SameLines(figure, kvtest::GivenBackFigureLines(bare.Figure())));
    }
    {
        TStepTransaction txn = w.BeginSteps();
        w.History().BeginStep(tangent);
        EXPECT_EQ(txn.RunAndCommit(TCommitPolicy::Quiet), CodeCoincident);
    }
    EXPECT_EQ(w.History().Count(), steps);
    EXPECT_TRUE(kvtest::SameLines(before, kvtest::GivenBackState(w)));
}

// Every step type the kind's commands make, taken from the recipes, run again and
// again as it stands and spoiled, on a figure the kept ones grow; then once more on
// a figure whose hyperbolic curves' tables are nearly full.
// The steps of every type the kind's commands make, from the recipes on their fixed
// figure, with the types.
void GivenBackPlaneTemplates(bool hyperbolic, std::vector<TStep>& templates, std::set<int>& recipeTypes) {
    for (const kvtest::TPlaneRecipe* r : kvtest::PlaneRecipesFor(hyperbolic)) {
        TPlaneTestWin made(hyperbolic);
        kvtest::RecipeFigure(made);
        const int from = made.History().Count();
        r->make(made);
        Script().Clear();
        for (int i = from; i < made.History().Count(); ++i)
            if (made.History()[i].type == r->type) {
                templates.push_back(made.History()[i]);
                recipeTypes.insert(r->type);
            }
    }
}

TEST_P(GivenBackPlaneSteps, EveryFailingStepOfEveryTypeLeavesTheWholeWindowAsItWas) {
    const TGivenBackPlane& kind = GetParam();
    std::vector<TStep> templates;
    std::set<int> recipeTypes;
    GivenBackPlaneTemplates(kind.hyperbolic, templates, recipeTypes);
    ASSERT_FALSE(templates.empty());

    TPlaneTestWin w(kind.hyperbolic, kind.halfPlane);
    GivenBackPlaneFigure(w, kind.halfPlane);
    w.SetRandomSeed(7);
    const kvtest::TGivenBackTally tally = kvtest::GiveBackMany(w, templates, 99, 2, 40);
    Script().Clear();
    std::set<int> neverGivenBack;
    for (int type : recipeTypes)
        if (!tally.typesGivenBack.count(type)) neverGivenBack.insert(type);
    std::string never;
    for (int type : neverGivenBack)
        never += std::to_string(type) + " ";
    std::printf("%s: %d steps tried, %d given back, %d kept, %zu of %zu types given back; never: %s\n",
                kind.name, tally.tried, tally.givenBack, tally.kept, tally.typesGivenBack.size(),
                recipeTypes.size(), never.c_str());
    EXPECT_EQ(tally.typesTried.size(), recipeTypes.size());
    EXPECT_GT(tally.givenBack, tally.tried / 4);

    if (!kind.hyperbolic) return;
    // On the fixed figure again, hypercycles and horocycles up to one short of their
    // tables' ends.
    TPlaneTestWin full(kind.hyperbolic, kind.halfPlane);
    GivenBackPlaneFigure(full, kind.halfPlane);
    for (int16_t type : {int16_t{130}, int16_t{138}})
        for (const TStep& t : templates)
            if (t.type == type) {
                const auto room = [&] {
                    const TFigureModel& f = full.Figure();
                    return type == 130 ? f.HypercycleCap() - f.LastHypercycle()
                                       : f.HorocycleCap() - f.LastHorocycle();
                };
                for (int tries = 0; tries < 60 && room() > 1; ++tries) {
                    TStepTransaction txn = full.BeginSteps();
                    full.History().BeginStep(t);
                    txn.Run(true);
                    txn.Commit(TCommitPolicy::Quiet);
                }
                EXPECT_EQ(room(), 1) << type;
                break;
            }
    const kvtest::TGivenBackTally nearlyFull =
        kvtest::GiveBackMany(full, kvtest::OneTemplateOfEachType(templates), 5, 1, 1000, 2);
    Script().Clear();
    EXPECT_TRUE(nearlyFull.typesGivenBack.count(130) && nearlyFull.typesGivenBack.count(138));
}

// Steps that seldom fail on a small figure: the random figures, free points, label
// swaps and renames, deletions, pen changes, copies. On a point table one point short
// of full those that make several points fail for want of room (the random ones after
// drawing); with a full history every one of them runs, changes what it changes (a
// deletion hides older lines) and is refused by the history.
TEST_P(GivenBackPlaneSteps, StepsThatSeldomFailLeaveTheWindowAsItWasOnFullTablesAndAFullHistory) {
    const TGivenBackPlane& kind = GetParam();
    std::vector<TStep> all;
    std::set<int> recipeTypes;
    GivenBackPlaneTemplates(kind.hyperbolic, all, recipeTypes);
    const std::set<int> seldom = {54,  57,  59,  60,  61,  62,  65,  71,  72,  73,  75,  90, 111,
                                  120, 121, 122, 123, 126, 141, 142, 143, 144, 147, 149, 160};
    std::vector<TStep> templates;
    TStep pad;
    for (const TStep& t : kvtest::OneTemplateOfEachType(all)) {
        if (seldom.count(t.type)) templates.push_back(t);
        if (t.type == 55 && !t.variant) pad = t;
    }
    ASSERT_GT(templates.size(), 15u);
    ASSERT_EQ(pad.type, 55);

    {
        // One regular polygon of tiny sides claims all the points but one.
        TPlaneTestWin w(kind.hyperbolic, kind.halfPlane);
        GivenBackPlaneFigure(w, kind.halfPlane);
        pad.refs[0] = static_cast<int16_t>(MaxPoints - 2 - w.Figure().LastPoint());
        const std::string second(pad.FieldText(1)), third(pad.FieldText(2));
        pad.SetTexts("0.0001", second, third);
        {
            TStepTransaction txn = w.BeginSteps();
            w.History().BeginStep(pad);
            ASSERT_EQ(txn.RunAndCommit(TCommitPolicy::Quiet), 0);
        }
        ASSERT_EQ(w.Figure().LastPoint(), MaxPoints - 2);
        w.SetModified(false);
        // The steps that make points (a kept one, one point, is undone at once).
        std::vector<TStep> makers;
        for (const TStep& t : templates)
            if (t.type < 90 || t.type == 121 || t.type == 122) makers.push_back(t);
        const kvtest::TGivenBackTally tally = kvtest::GiveBackMany(w, makers, 13, 1, w.History().Count(), 1);
        Script().Clear();
        std::printf("%s, one point left: %d steps tried, %d given back\n", kind.name, tally.tried,
                    tally.givenBack);
        for (int type : {54, 60, 61, 62, 65, 73, 75})
            EXPECT_TRUE(tally.typesGivenBack.count(type)) << type;
    }
    {
        // A full history: every step runs and is refused only when committed.
        TPlaneTestWin w(kind.hyperbolic, kind.halfPlane);
        GivenBackPlaneFigure(w, kind.halfPlane);
        const kvtest::TGivenBackTally tally =
            kvtest::GiveBackManyOnAFullHistory(w, templates, 19, MaxHistorySteps);
        EXPECT_EQ(tally.givenBack, tally.tried);
        EXPECT_EQ(tally.typesGivenBack.size(), templates.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GivenBackPlaneSteps, ::testing::ValuesIn(GivenBackPlanes),
                         [](const ::testing::TestParamInfo<TGivenBackPlane>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
