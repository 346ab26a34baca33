// The slow replay module on a window-free host: an empty history and a locked one
// replay nothing; otherwise the whole history runs once in slow motion and the
// window's title and option come back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowPartStub.h"
#include "engine/StepMix.h"
#include "engine/commands/ReplayCommands.h"
#include "engine/model/History.h"

using namespace kv;

namespace {

// The replay module runs here against a host double that writes its calls into one ordered log.
// The first test builds a fresh host per case, calls the module directly and compares the whole
// log. The second goes through the command table, to show that the registered handler finds its
// module by way of the target.
class TReplayModuleHost : public kvtest::TWindowPartStub<TReplayCommandsHost> {
public:
    // A history of two steps.
    TReplayModuleHost() { EXPECT_EQ(rig.history.Assign(std::vector<TStep>(2, TStep(35))), 0); }
    TFigureModel& Figure() override { return rig.model; }
    THistory& History() override { return rig.history; }
    TStepSite& StepSite() override { return rig; }
    bool HistoryUnlocked() override {
        // The question is logged before it is answered, so a refusal still leaves "password",
        // while the empty history's blank log shows that it was never asked.
        log.push_back("password");
        return unlocked;
    }
    void SetSlowMotion(bool on) override {
        // The flag is kept as well as logged, because ReplaySlowly reads it to choose its entry.
        slowMotion = on;
        log.push_back(on ? "slow on" : "slow off");
    }
    void BeginReplayTitle() override { log.push_back("title"); }
    void EndReplayTitle() override { log.push_back("title back"); }
    void ReplaySlowly() override {
        // The option is on while the steps are shown.
        log.push_back(slowMotion ? "replay in slow motion" : "replay");
    }
    void RedrawLayer(int layer) override { log.push_back("repaint from layer " + std::to_string(layer)); }

    kvtest::TEngineRig rig;
    // Unlocked by default, so the command test below gets through the whole replay without setting
    // it.
    bool unlocked = true, slowMotion = false;
    std::vector<std::string> log;
};

TEST(ReplayCommandsModule, TheSlowReplayRunsOnlyOverAnUnlockedHistory) {
    using L = std::vector<std::string>;
    struct Case {
        const char* what;
        bool empty, unlocked;
        int16_t code;
        L log;
    } cases[] = {
        {"empty", true, true, 0, L{}},
        {"locked", false, false, CodeNotAuthorized, L{"password"}},
        {"unlocked", false, true, 0,
         L{"password", "slow on", "title", "replay in slow motion", "repaint from layer 0", "title back",
           "slow off"}},
    };
    for (const Case& c : cases) {
        TReplayModuleHost host;
        if (c.empty) {
            // Replaces the two steps laid by the host's constructor. The locked and unlocked cases
            // keep them.
            ASSERT_EQ(host.rig.history.Assign({}), 0);
        }
        host.unlocked = c.unlocked;
        TReplayCommands replay(host);
        EXPECT_EQ(replay.SlowReplay(), c.code) << c.what;
        // Comparing whole logs checks order and absence together: a missing, extra or swapped call
        // fails the case.
        EXPECT_EQ(host.log, c.log) << c.what;
        EXPECT_FALSE(host.slowMotion) << c.what;
    }
}

TEST(ReplayCommandsModule, TheCommandReachesTheTargetsModule) {
    TReplayModuleHost host;
    TReplayCommands replay(host);
    struct TTarget : TCommandTarget {
        TReplayCommands* module = nullptr;
    } target;
    target.module = &replay;
    TCommandTable table;
    // The lambda's downcast holds only because the target passed to the handler below is a TTarget
    // with its module already set.
    TReplayCommands::Register(
        table, [](TCommandTarget& t) -> TReplayCommands& { return *static_cast<TTarget&>(t).module; });
    const TCommandTable::THandler* handler = table.FindHandler(TReplayCommands::CmSlowReplayId);
    ASSERT_NE(handler, nullptr);
    (*handler)(target, TReplayCommands::CmSlowReplayId);
    ASSERT_FALSE(host.log.empty());
    // One entry is enough here: "slow off" comes last only after a complete run, and the table
    // test covers the order before it.
    EXPECT_EQ(host.log.back(), "slow off");
}

} // namespace
