// Every item of the tilings windows' menus, the Euclidean one on its 4-4-4-4 tiling, the
// hyperbolic one on its (5, 4, 3) tiling and the spherical one on its first tiling:
// first with every dialog cancelled, then with every dialog accepted as it opens.
// Whatever an item does, every committed step succeeds again when the figure is
// rebuilt, and the rebuilt tables end where the item left them: no failed step was
// committed and no reserved object was left. An item enabled on the tiling does
// something a user can notice (support/ItemEffect.h), unless it is listed below with
// the reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/model/History.h"
#include "engine/win/Figr10Win.h"
#include "platform/Clipboard.h"
#include "special/support/TilingTestWin.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

enum class TTilingSweepKind { Euclidean, Hyperbolic, Spherical };

// Enabled items that rightly change nothing a user sees on the tiling, each with the
// reason.
using TTilingIdleItems = std::map<int, const char*>;
const TTilingIdleItems& TilingIdleItems(TTilingSweepKind kind) {
    static const TTilingIdleItems none;
    static const TTilingIdleItems spherical = {
        {764, "building the tiling restored the view already"},
    };
    return kind == TTilingSweepKind::Spherical ? spherical : none;
}

struct TTilingSweepCase {
    TTilingSweepKind kind;
    bool accept;
};

std::unique_ptr<TFigr10Win> MakeTilingSweepWindow(TTilingSweepKind kind) {
    if (kind == TTilingSweepKind::Euclidean) {
        auto w = std::make_unique<kvtest::TTilingTestWin>();
        EXPECT_EQ(w->LibraryTiling(SquarePresetCommand), 0);
        w->SetModified(false);
        return w;
    }
    if (kind == TTilingSweepKind::Hyperbolic) {
        auto w = std::make_unique<kvtest::THypTilingTestWin>();
        EXPECT_EQ(w->BuildHyperbolicTiling(5, 4, 3), 0);
        w->SetModified(false);
        return w;
    }
    auto w = std::make_unique<kvtest::TSphTilingTestWin>();
    EXPECT_EQ(w->BuildSphericalTiling(1, 0), 0);
    w->SetModified(false);
    return w;
}

class TilingMenuSweep : public ::testing::TestWithParam<TTilingSweepCase> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }
};

} // namespace

TEST_P(TilingMenuSweep, EveryItemLeavesAHistoryThatReplays) {
    const TTilingSweepCase c = GetParam();
    std::vector<kvtest::TItem> items;
    {
        auto probe = MakeTilingSweepWindow(c.kind);
        kvtest::Collect(probe->MenuBar(), "", items);
    }
    ASSERT_GT(items.size(), 40u);
    int checked = 0;
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        auto w = MakeTilingSweepWindow(c.kind);
        kvtest::ChooseNoticed(*w, item.id, c.accept, true, TilingIdleItems(c.kind), checked,
                              [&] { w->Command(item.id); });
        const TFigureModel::TTableEnds ends = w->Figure().TableEnds();
        EXPECT_FALSE(w->History().HasPending());
        w->ResetObjectTables();
        std::span<TStep> steps = w->History().Steps();
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0) << "step " << i << " type " << steps[i].type;
        EXPECT_TRUE(w->Figure().TableEnds() == ends) << "the rebuilt tables end elsewhere";
        w->SetModified(false);
    }
    std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked, items.size());
}

INSTANTIATE_TEST_SUITE_P(Menus, TilingMenuSweep,
                         ::testing::Values(TTilingSweepCase{TTilingSweepKind::Euclidean, false},
                                           TTilingSweepCase{TTilingSweepKind::Euclidean, true},
                                           TTilingSweepCase{TTilingSweepKind::Hyperbolic, false},
                                           TTilingSweepCase{TTilingSweepKind::Hyperbolic, true},
                                           TTilingSweepCase{TTilingSweepKind::Spherical, false},
                                           TTilingSweepCase{TTilingSweepKind::Spherical, true}),
                         [](const ::testing::TestParamInfo<TTilingSweepCase>& info) {
                             const char* kind = info.param.kind == TTilingSweepKind::Euclidean ? "Classicos"
                                                : info.param.kind == TTilingSweepKind::Hyperbolic
                                                    ? "Hiperbolica"
                                                    : "Esferica";
                             return std::string(kind) + (info.param.accept ? "Accepted" : "Cancelled");
                         });
