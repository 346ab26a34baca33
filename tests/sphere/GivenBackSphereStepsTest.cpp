// Many failing steps of every type the spherical window's commands make leave the
// whole window as it was before each of them: every table and record, the history,
// the marks, the generator and the bytes a save writes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "engine/support/GivenBackSteps.h"
#include "platform/Clipboard.h"
#include "sphere/support/SphereRecipes.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// The steps of every type the recipes make, with the types.
void GivenBackSphereTemplates(std::vector<TStep>& templates, std::set<int>& recipeTypes) {
    for (const kvtest::TSphRecipe& r : kvtest::SphRecipes) {
        kvtest::TSphRecipeWin made;
        made.Build();
        const int from = made.History().Count();
        kvtest::Script().Clear();
        r.make(made);
        kvtest::Script().Clear();
        Clipboard::Empty();
        for (int i = from; i < made.History().Count(); ++i)
            if (made.History()[i].type == r.type) {
                templates.push_back(made.History()[i]);
                recipeTypes.insert(r.type);
            }
    }
}

TEST(GivenBackSphereSteps, EveryFailingStepOfEveryTypeLeavesTheWholeWindowAsItWas) {
    std::vector<TStep> templates;
    std::set<int> recipeTypes;
    GivenBackSphereTemplates(templates, recipeTypes);
    ASSERT_FALSE(templates.empty());

    kvtest::TSphRecipeWin w;
    w.Build();
    const kvtest::TGivenBackTally tally = kvtest::GiveBackMany(w, templates, 31, 2, 40);
    kvtest::Script().Clear();
    std::string never;
    for (int type : recipeTypes)
        if (!tally.typesGivenBack.count(type)) never += std::to_string(type) + " ";
    std::printf("sphere: %d steps tried, %d given back, %d kept, %zu of %zu types given back; never: %s\n",
                tally.tried, tally.givenBack, tally.kept, tally.typesGivenBack.size(), recipeTypes.size(),
                never.c_str());
    EXPECT_EQ(tally.typesTried.size(), recipeTypes.size());
    EXPECT_GT(tally.givenBack, tally.tried / 4);
}

// Steps that seldom fail on the sample figure (the random figures, free points,
// deletions, reflections, polar triangles, label swaps) run, change what they change
// (a deletion hides older lines) and are refused by a full history: the whole window
// is as it was after each.
TEST(GivenBackSphereSteps, StepsThatSeldomFailLeaveTheWholeWindowAsItWasWithAFullHistory) {
    std::vector<TStep> all;
    std::set<int> recipeTypes;
    GivenBackSphereTemplates(all, recipeTypes);
    const std::set<int> seldom = {54, 60, 61, 62, 65, 73, 75, 120, 121, 123, 141, 142, 143, 144, 147, 170};
    std::vector<TStep> templates;
    for (const TStep& t : kvtest::OneTemplateOfEachType(all))
        if (seldom.count(t.type)) templates.push_back(t);
    ASSERT_GT(templates.size(), 10u);
    kvtest::TSphRecipeWin w;
    w.Build();
    // A full history: every step runs and is refused only when committed.
    const kvtest::TGivenBackTally tally =
        kvtest::GiveBackManyOnAFullHistory(w, templates, 37, MaxHistorySteps);
    EXPECT_EQ(tally.givenBack, tally.tried);
    EXPECT_EQ(tally.typesGivenBack.size(), templates.size());
}

} // namespace
