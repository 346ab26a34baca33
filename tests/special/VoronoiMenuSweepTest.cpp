// Every item of the Voronoi menu on a window of five sites, first with every dialog
// cancelled, then with every dialog accepted as it opens: the history it leaves
// replays step by step without a failure and rebuilds exactly the point table; an item
// enabled on the sites does something a user can notice (support/ItemEffect.h), unless
// it is listed below with the reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "special/FigrVWin.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

class TVoronoiSweepWin : public TFigrVWin {
public:
    TVoronoiSweepWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        const TVec2 at[] = {{-3, -2}, {2, -1}, {0, 3}, {-1, 1}, {3, 2}};
        for (TVec2 p : at) {
            TMouseInfo m;
            TPoint q;
            WorldToPixel(p, &q);
            m.x = q.x;
            m.y = q.y;
            m.button = TMouseButton::Right;
            m.rightDown = true;
            EvRButtonDown(m);
        }
        SetModified(false);
    }
};

// Enabled items that rightly change nothing a user sees on the five sites, each with
// the reason.
const std::map<int, const char*> VoronoiIdleItems = {};

class VoronoiMenuSweep : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }
};

TEST_P(VoronoiMenuSweep, EveryItemLeavesAHistoryThatReplays) {
    const bool accept = GetParam();
    std::vector<kvtest::TItem> items;
    {
        TVoronoiSweepWin probe;
        ASSERT_EQ(probe.Figure().LastPoint(), 4);
        kvtest::Collect(probe.MenuBar(), "", items);
    }
    ASSERT_FALSE(items.empty());
    int checked = 0;
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        auto w = std::make_unique<TVoronoiSweepWin>();
        kvtest::ChooseNoticed(*w, item.id, accept, true, VoronoiIdleItems, checked,
                              [&] { w->Command(item.id); });
        const int16_t last = w->Figure().LastPoint();
        std::vector<uint8_t> defined(w->Figure().defined.begin(), w->Figure().defined.begin() + last + 1);
        w->ResetObjectTables();
        std::span<TStep> steps = w->History().Steps();
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0) << "step " << i << " type " << steps[i].type;
        EXPECT_EQ(w->Figure().LastPoint(), last);
        for (int16_t i = 0; i <= last && i <= w->Figure().LastPoint(); ++i)
            EXPECT_EQ(w->Figure().defined[i], defined[i]) << i;
        w->SetModified(false);
    }
    std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked, items.size());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, VoronoiMenuSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Accepted" : "Cancelled");
                         });

} // namespace
