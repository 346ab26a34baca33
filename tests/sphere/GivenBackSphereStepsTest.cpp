// Many failing steps of every type the spherical window's commands make leave the
// whole window as it was before each of them: every table and record, the history,
// the marks, the generator and the bytes a save writes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/support/GivenBackSteps.h"
#include "platform/Clipboard.h"
#include "sphere/support/SphereRecipes.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

TEST(GivenBackSphereSteps, EveryFailingStepOfEveryTypeLeavesTheWholeWindowAsItWas) {
    std::vector<TStep> templates;
    std::set<int> recipeTypes;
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

} // namespace
