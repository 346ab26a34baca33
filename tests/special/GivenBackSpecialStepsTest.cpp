// The special windows that make construction steps (the three tilings windows, the
// guessing game, the colour demo) give back failing steps as the construction
// windows do: each window's own steps, run again as they stand and spoiled, leave the
// whole window (tables, records, history, marks, generator, saved bytes) as it was
// before each failure.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/support/GivenBackSteps.h"
#include "special/FigrGWin.h"
#include "special/RGBWin.h"
#include "special/support/SpecialTestWin.h"
#include "special/support/TilingTestWin.h"
#include "special/tiling/TilingLibrary.h"
#include "sphere/exec/SphereTess.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// The steps of the window's history as templates, run on it many times over.
template <class W>
void GiveBackSpecialSteps(W& w, const std::vector<TStep>& templates, const char* name, int rounds = 2) {
    ASSERT_FALSE(templates.empty()) << name;
    std::set<int> types;
    for (const TStep& t : templates)
        types.insert(t.type);
    const kvtest::TGivenBackTally tally =
        kvtest::GiveBackMany(w, templates, 41, rounds, w.History().Count() + 12);
    kvtest::Script().Clear();
    std::printf("%s: %d steps tried, %d given back, %zu of %zu types given back\n", name, tally.tried,
                tally.givenBack, tally.typesGivenBack.size(), types.size());
    EXPECT_EQ(tally.typesTried, types) << name;
    EXPECT_GT(tally.givenBack, 0) << name;
}

std::vector<TStep> GivenBackHistoryOf(const THistory& h) {
    std::vector<TStep> out;
    for (int i = 0; i < h.Count(); ++i)
        out.push_back(h[i]);
    return out;
}

TEST(GivenBackSpecialSteps, EuclideanTilingsEveryPreset) {
    std::vector<TStep> templates;
    for (int command = FirstPresetCommand; command <= LastPresetCommand; ++command) {
        kvtest::TTilingTestWin made;
        made.LibraryTiling(command);
        for (const TStep& s : GivenBackHistoryOf(made.History()))
            templates.push_back(s);
    }
    kvtest::TTilingTestWin w;
    w.LibraryTiling(FirstPresetCommand);
    // Once over: a tiling's history is long, and each failure replays it.
    GiveBackSpecialSteps(w, kvtest::OneTemplateOfEachType(templates), "Euclidean tilings", 1);
}

TEST(GivenBackSpecialSteps, HyperbolicTilings) {
    kvtest::THypTilingTestWin w;
    ASSERT_EQ(w.BuildHyperbolicTiling(5, 4, 3), 0);
    GiveBackSpecialSteps(w, kvtest::OneTemplateOfEachType(GivenBackHistoryOf(w.History())),
                         "hyperbolic tilings");
}

TEST(GivenBackSpecialSteps, SphericalTilings) {
    kvtest::TSphTilingTestWin w;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind235, 0), 0);
    GiveBackSpecialSteps(w, kvtest::OneTemplateOfEachType(GivenBackHistoryOf(w.History())),
                         "spherical tilings");
}

class TGivenBackGuessWin : public TFigrGWin {
public:
    TGivenBackGuessWin() : TFigrGWin(nullptr, "guess") {
        kvtest::Script().Clear();
        kvtest::PrepareSpecialWin(*this, 17);
        GuessNewExample();
    }
    ~TGivenBackGuessWin() override { kvtest::Script().Clear(); }
};

TEST(GivenBackSpecialSteps, GuessingGame) {
    TGivenBackGuessWin w;
    GiveBackSpecialSteps(w, GivenBackHistoryOf(w.History()), "guessing game");
}

class TGivenBackRgbWin : public TRGBWin {
public:
    TGivenBackRgbWin() : TRGBWin(nullptr, "RVA demo") {
        kvtest::Script().Clear();
        kvtest::PrepareSpecialWin(*this, 3);
        BuildFigure();
    }
    ~TGivenBackRgbWin() override { kvtest::Script().Clear(); }
};

TEST(GivenBackSpecialSteps, ColourDemo) {
    TGivenBackRgbWin w;
    GiveBackSpecialSteps(w, GivenBackHistoryOf(w.History()), "colour demo");
}

} // namespace
