// Every item of the guessing game's and the colour demo's menus, first with every
// dialog cancelled, then with every dialog accepted as it opens: the history each
// leaves replays step by step without a failure and rebuilds the point table; an item
// enabled on the window does something a user can notice (support/ItemEffect.h),
// unless it is listed below with the reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "special/FigrGWin.h"
#include "special/RGBWin.h"
#include "special/support/SpecialTestWin.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

// The constructor does all the set-up, so each new object already holds an example for the items
// to act on.
class TGuessSweepWin : public TFigrGWin {
public:
    TGuessSweepWin() : TFigrGWin(nullptr, "guess") {
        kvtest::PrepareSpecialWin(*this, 5);
        GuessNewExample();
    }
};

class TRgbSweepWin : public TRGBWin {
public:
    TRgbSweepWin() : TRGBWin(nullptr, "RVA demo") {
        kvtest::PrepareSpecialWin(*this, 5);
        BuildFigure();
    }
};

// Enabled items that rightly change nothing a user sees, each with the reason.
using TIdleItems = std::map<int, const char*>;
// Keyed by menu item id. An entry excuses an item in both runs over this window, dialogs cancelled
// and dialogs accepted.
const TIdleItems GuessIdleItems = {
    {98, "the example's own steps cannot be undone, and that refusal is silent"},
    {120, "the mouse mode the window starts in: choosing it again keeps it"},
    {901, "the mixed fill mode the window starts in"},
    {1163, "the slow replay shows each step until a key and ends on the figure it began with"},
};
const TIdleItems RgbIdleItems = {
    {122, "the mouse mode the window starts in: choosing it again keeps it"},
    {111, "the last view saved while the figure was built is the view shown"},
    {892, "shows the values dialog the window makes when it is set up on the screen; the test "
          "window is not"},
};

// One run of the sweep. The maker is called again for every item and must return a fresh window
// each time; idle points at one of the constant maps above, which outlive the tests.
struct TSweepCase {
    const char* name;
    bool accept;
    std::function<std::unique_ptr<TFigrEWin>()> make;
    const TIdleItems* idle;
};

// The message script and the clipboard are shared by the whole process, so they are emptied after
// each case; otherwise leftovers could decide what the next window does.
class SpecialMenuSweep : public ::testing::TestWithParam<TSweepCase> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }
};

TEST_P(SpecialMenuSweep, EveryItemLeavesAHistoryThatReplays) {
    const TSweepCase& c = GetParam();
    std::vector<kvtest::TItem> items;
    {
        // This window only supplies the list of items and is gone before the first swept one is
        // made. A last point of 5 or more means at least six points, 0 to 5.
        std::unique_ptr<TFigrEWin> probe = c.make();
        ASSERT_GE(probe->Figure().LastPoint(), 5);
        kvtest::Collect(probe->MenuBar(), "", items);
    }
    ASSERT_FALSE(items.empty());
    int checked = 0;
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        // A new window for each item keeps the effect of one choice from reaching the next.
        std::unique_ptr<TFigrEWin> w = c.make();
        kvtest::ChooseNoticed(*w, item.id, c.accept, true, *c.idle, checked, [&] { w->Command(item.id); });
        const int16_t last = w->Figure().LastPoint();
        // The copy is taken before the tables are reset, because the replay overwrites them. A
        // last point of 5 copies six entries, 0 to 5.
        std::vector<uint8_t> defined(w->Figure().defined.begin(), w->Figure().defined.begin() + last + 1);
        // With the tables reset, whatever the comparison below finds was put there by the replayed
        // steps.
        w->ResetObjectTables();
        std::span<TStep> steps = w->History().Steps();
        // Only a positive result counts as a failed step; zero and negative results pass.
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0) << "step " << i << " type " << steps[i].type;
        EXPECT_EQ(w->Figure().LastPoint(), last);
        // The second bound matters when the replay makes fewer points: the mismatch is already
        // reported above, and the loop stays within the points that exist.
        for (int16_t i = 0; i <= last && i <= w->Figure().LastPoint(); ++i)
            EXPECT_EQ(w->Figure().defined[i], defined[i]) << i;
        w->Dialogs().Clear();
        w->SetModified(false);
    }
    // Printed for information only; no expectation depends on the count.
    std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked, items.size());
}

// Returns the base type, so that both makers fit the same field of the sweep case.
std::unique_ptr<TFigrEWin> MakeGuessSweepWin() {
    return std::make_unique<TGuessSweepWin>();
}
std::unique_ptr<TFigrEWin> MakeRgbSweepWin() {
    return std::make_unique<TRgbSweepWin>();
}

// The last argument turns the case name into the test's suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, SpecialMenuSweep,
    ::testing::Values(TSweepCase{"GuessCancelled", false, MakeGuessSweepWin, &GuessIdleItems},
                      TSweepCase{"GuessAccepted", true, MakeGuessSweepWin, &GuessIdleItems},
                      TSweepCase{"RgbCancelled", false, MakeRgbSweepWin, &RgbIdleItems},
                      TSweepCase{"RgbAccepted", true, MakeRgbSweepWin, &RgbIdleItems}),
    [](const ::testing::TestParamInfo<TSweepCase>& info) { return std::string(info.param.name); });

} // namespace
