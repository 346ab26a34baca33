// Every item of the guessing game's and the colour demo's menus, first with every
// dialog cancelled, then with every dialog accepted as it opens: the history each
// leaves replays step by step without a failure and rebuilds the point table.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "special/FigrGWin.h"
#include "special/RGBWin.h"
#include "special/support/SpecialTestWin.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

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

struct TSweepCase {
    const char* name;
    bool accept;
    std::function<std::unique_ptr<TFigrEWin>()> make;
};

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
        std::unique_ptr<TFigrEWin> probe = c.make();
        ASSERT_GE(probe->Figure().LastPoint(), 5);
        kvtest::Collect(probe->MenuBar(), "", items);
    }
    ASSERT_FALSE(items.empty());
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        std::unique_ptr<TFigrEWin> w = c.make();
        Script().Clear();
        if (c.accept)
            for (int i = 0; i < 4; ++i)
                Script().AnswerDialog().Press(IdOk);
        w->Command(item.id);
        Script().Clear();
        const int16_t last = w->Figure().LastPoint();
        std::vector<uint8_t> defined(w->Figure().defined.begin(), w->Figure().defined.begin() + last + 1);
        w->ResetObjectTables();
        std::span<TStep> steps = w->History().Steps();
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0) << "step " << i << " type " << steps[i].type;
        EXPECT_EQ(w->Figure().LastPoint(), last);
        for (int16_t i = 0; i <= last && i <= w->Figure().LastPoint(); ++i)
            EXPECT_EQ(w->Figure().defined[i], defined[i]) << i;
        w->Dialogs().Clear();
        w->SetModified(false);
    }
}

std::unique_ptr<TFigrEWin> MakeGuessSweepWin() {
    return std::make_unique<TGuessSweepWin>();
}
std::unique_ptr<TFigrEWin> MakeRgbSweepWin() {
    return std::make_unique<TRgbSweepWin>();
}

INSTANTIATE_TEST_SUITE_P(Windows, SpecialMenuSweep,
                         ::testing::Values(TSweepCase{"GuessCancelled", false, MakeGuessSweepWin},
                                           TSweepCase{"GuessAccepted", true, MakeGuessSweepWin},
                                           TSweepCase{"RgbCancelled", false, MakeRgbSweepWin},
                                           TSweepCase{"RgbAccepted", true, MakeRgbSweepWin}),
                         [](const ::testing::TestParamInfo<TSweepCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
