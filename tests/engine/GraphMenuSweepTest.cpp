// Every item of the graph window's menu, on a graph of #*# against # with its trace,
// opened from a source window on the screen: first with every dialog cancelled, then with every
// dialog accepted as it opens. An item enabled on the graph does something a user can
// notice (support/ItemEffect.h), unless it is listed below with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/Traces.h"
#include "engine/support/GraphTestWin.h"
#include "engine/win/GraphWin.h"
#include "platform/Clipboard.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Script;
using kvtest::TGraphSourceWin;

// Enabled items that rightly change nothing a user sees on the graph, each with the
// reason.
const std::map<int, const char*> GraphIdleItems = {
    {799, "the texts stand at their first places already"},
};

class GraphMenuSweep : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }
    // A source on the screen with its graph window open.
    static std::unique_ptr<TGraphSourceWin> Source() {
        auto source = std::make_unique<TGraphSourceWin>();
        source->MoveWindow({20, 20, 500, 400});
        EXPECT_TRUE(source->Create());
        source->AddFormulas({"#", "#*#"});
        EXPECT_EQ(source->OpenGraphWindow(), 0);
        source->Graph()->EngineModel().traces.Append(TTrace(TraceKindFigure, true, 0, 0, 0, 1, 10, 4, 0));
        source->SetModified(false);
        return source;
    }
};

TEST_P(GraphMenuSweep, EveryEnabledItemDoesSomething) {
    const bool accept = GetParam();
    std::vector<kvtest::TItem> items;
    {
        auto probe = Source();
        ASSERT_NE(probe->Graph(), nullptr);
        kvtest::Collect(probe->Graph()->MenuBar(), "", items);
        probe->Destroy();
    }
    ASSERT_FALSE(items.empty());
    int checked = 0;
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        auto source = Source();
        TGraphWin& g = *source->Graph();
        kvtest::ChooseNoticed(g, item.id, accept, true, GraphIdleItems, checked, [&] { g.Command(item.id); });
        source->SetModified(false);
        source->Destroy();
    }
    std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked, items.size());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, GraphMenuSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Accepted" : "Cancelled");
                         });

} // namespace
} // namespace kv
