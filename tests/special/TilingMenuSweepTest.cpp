// Every item of the tilings windows' menus, the Euclidean one on its 4-4-4-4 tiling and
// the hyperbolic one on its (5, 4, 3) tiling: first with every dialog cancelled, then
// with every dialog accepted as it opens. Whatever an item does, every committed step
// succeeds again when the figure is rebuilt, and the rebuilt tables end where the
// item left them: no failed step was committed and no reserved object was left.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/model/History.h"
#include "platform/Clipboard.h"
#include "special/support/TilingTestWin.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

enum class TTilingSweepKind { Euclidean, Hyperbolic };

struct TTilingSweepCase {
    TTilingSweepKind kind;
    bool accept;
};

std::unique_ptr<TFigrEWin> MakeTilingSweepWindow(TTilingSweepKind kind) {
    if (kind == TTilingSweepKind::Euclidean) {
        auto w = std::make_unique<kvtest::TTilingTestWin>();
        EXPECT_EQ(w->LibraryTiling(SquarePresetCommand), 0);
        w->SetModified(false);
        return w;
    }
    auto w = std::make_unique<kvtest::THypTilingTestWin>();
    EXPECT_EQ(w->BuildHyperbolicTiling(5, 4, 3), 0);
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
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        auto w = MakeTilingSweepWindow(c.kind);
        Script().Clear();
        if (c.accept)
            for (int i = 0; i < 4; ++i)
                Script().AnswerDialog().Press(IdOk);
        w->Command(item.id);
        Script().Clear();
        const TFigureModel::TTableEnds ends = w->Figure().TableEnds();
        EXPECT_FALSE(w->History().HasPending());
        w->ResetObjectTables();
        std::span<TStep> steps = w->History().Steps();
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0) << "step " << i << " type " << steps[i].type;
        EXPECT_TRUE(w->Figure().TableEnds() == ends) << "the rebuilt tables end elsewhere";
        w->SetModified(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, TilingMenuSweep,
                         ::testing::Values(TTilingSweepCase{TTilingSweepKind::Euclidean, false},
                                           TTilingSweepCase{TTilingSweepKind::Euclidean, true},
                                           TTilingSweepCase{TTilingSweepKind::Hyperbolic, false},
                                           TTilingSweepCase{TTilingSweepKind::Hyperbolic, true}),
                         [](const ::testing::TestParamInfo<TTilingSweepCase>& info) {
                             return std::string(info.param.kind == TTilingSweepKind::Euclidean
                                                    ? "Classicos"
                                                    : "Hiperbolica") +
                                    (info.param.accept ? "Accepted" : "Cancelled");
                         });
