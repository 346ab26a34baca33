// The spherical window from the launcher: "&Janela > Esférica" opens numbered windows
// that start from the defaults whatever the settings file holds, and writes that file
// when it closes; its macro window is a spherical window of its own that reads the
// file only while the target's macro-defaults option is off and never writes it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "framework/CommandIds.h"
#include "framework/OLMWin.h"
#include "platform/SettingsDirectory.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKinds.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

std::string SphereSettingsPath() {
    return SettingsDirectory() + "rodezodu.ini";
}

std::string SphereFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame whose spherical kind is the real one, each window noted as it opens.
struct TSphereLauncher {
    TFigrFrame frame{nullptr, "Korvane"};
    std::vector<TFigrSMWin*> opened;

    TSphereLauncher() {
        TWindowFactory real;
        RegisterSphereWindowKinds(real);
        frame.Kinds().Register(TWindowKind::Sphere,
                               [this, real](TWindow* parent, const std::string& title,
                                            const TKindWindowSetup& setup) -> TWindow* {
                                   TWindow* w = real.Build(TWindowKind::Sphere, parent, title, setup);
                                   opened.push_back(dynamic_cast<TFigrSMWin*>(w));
                                   return w;
                               });
        if (frame.UseDefaults()) frame.ChooseMenuItem(CmUseDefaultsId);
    }
    TFigrSMWin* Open() {
        const size_t before = opened.size();
        if (!frame.ChooseMenuItem(CmIdSphere) || opened.size() != before + 1) return nullptr;
        return opened.back();
    }
};

void CloseSphereWindow(TFigrSWin* w) {
    w->Destroy();
    delete w;
}

TEST(SphereKinds, TheLauncherOpensNumberedWindowsThatStartFromTheDefaults) {
    kvtest::Script().Clear();
    // A settings file from an independent writer: mouse mode 126, observer (0, 3, 4).
    std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/rodezodu.ini", SphereSettingsPath(),
                               std::filesystem::copy_options::overwrite_existing);
    TSphereLauncher launcher;
    ASSERT_FALSE(launcher.frame.UseDefaults());
    EXPECT_TRUE(launcher.frame.QueryCommand(CmIdSphere).Enabled());
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        TFigrSMWin* w = launcher.Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Caption().rfind("sem nome" + std::to_string(n) + ".kvs", 0), 0u) << w->Caption();
        EXPECT_TRUE(w->IsCreated());
        EXPECT_FALSE(w->IsMacroWindow());
        EXPECT_FALSE(w->SettingsWereRead());
        EXPECT_EQ(w->MouseMode(), MouseModeSegments);
        EXPECT_EQ(w->Camera().observer, (TVec3{6, 8, 5}));
        EXPECT_EQ(w->DocumentKind(), 14641);
        EXPECT_EQ(w->MainHelpName(), "KVSHELP");
        CloseSphereWindow(w);
    }
}

// The file a closing window wrote is what its macro windows read, unless the target
// asks them to start from the defaults; a macro window leaves the file as it was.
TEST(SphereKinds, AMacroWindowIsASphericalWindowThatReadsButNeverWritesTheSettings) {
    kvtest::Script().Clear();
    std::remove(SphereSettingsPath().c_str());
    TSphereLauncher launcher;
    TFigrSMWin* first = launcher.Open();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->ChooseMenuItem(121)); // "&Circunferências (BE)"
    CloseSphereWindow(first);
    const std::string written = SphereFileBytes(SphereSettingsPath());
    ASSERT_FALSE(written.empty());

    const struct {
        const char* what;
        bool macroDefaults;
        bool reads;
    } cases[] = {{"defaults off", false, true}, {"defaults on", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFigrSMWin* target = launcher.Open();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->MouseMode(), MouseModeSegments);
        if (target->MacroWindowsUseDefaults() != c.macroDefaults) target->Command(CmUseDefaultsId);
        ASSERT_EQ(target->MacroWindowsUseDefaults(), c.macroDefaults);

        TFigrSWin* macro = target->MakeMacroWindow();
        EXPECT_EQ(macro->Caption(), "macro");
        EXPECT_TRUE(macro->IsMacroWindow());
        EXPECT_EQ(macro->Target(), target);
        ASSERT_EQ(target->MacroWindows().size(), 1u);
        ASSERT_TRUE(macro->Create());
        EXPECT_EQ(macro->SettingsWereRead(), c.reads);
        EXPECT_EQ(macro->MouseMode(), c.reads ? 121 : MouseModeSegments);
        // Its own document kind and files, and the sphere's macro help.
        EXPECT_EQ(macro->DocumentKind(), 14641);
        EXPECT_EQ(macro->FileData()->defaultExt, "kvs");
        EXPECT_EQ(macro->MainHelpName(), "KVSMACRH");
        EXPECT_EQ(macro->Caption(), "macro indefinido"); // the macro level's caption once set up

        macro->ChooseMenuItem(128); // "&Retas (BE)": a change it must not write
        CloseSphereWindow(macro);
        EXPECT_TRUE(target->MacroWindows().empty());
        EXPECT_EQ(SphereFileBytes(SphereSettingsPath()), written);
        target->SetWriteSettings(false);
        CloseSphereWindow(target);
    }
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

} // namespace
