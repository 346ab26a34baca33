// Test entry for every suite above the kernel: a headless application, the
// settings directory in a fresh temporary folder, the "C" numeric locale, and the
// scripted interaction, so that no message box or dialog ever waits for a user.
// Each test starts with an empty script, no queued keys and no pending deletions.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Interaction.h"
#include "platform/KeyPoll.h"

namespace {

class TResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (kv::TScriptedInteraction* scripted = kv::ScriptedInteraction()) scripted->Clear();
        kv::ClearPolledKeys();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { kv::FlushDeferredDeletes(); }
};

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir configDir;
    setenv("KORVANE_CONFIG_DIR", configDir.path().toLocal8Bit().constData(), 1);
    kv::TApplication app(argc, argv);
    kv::SetInteraction(std::make_unique<kv::TScriptedInteraction>());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TResetBetweenTests);
    int result = RUN_ALL_TESTS();
    kv::FlushDeferredDeletes();
    kv::SetInteraction(nullptr);
    return result;
}
