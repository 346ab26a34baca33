// A dialog's "ajuda" button shows the dialog's own help, in every window kind that
// opens the dialog: the measurement dialog shows the kind's help on measurements,
// not its main help. The dialogs with a help button are read from the resource
// files here, and each must be one the test opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherSupport.h"
#include "app/FigrFrame.h"
#include "framework/OLMWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "platform/Application.h"
#include "platform/Interaction.h"

using namespace kv;

namespace {

TScriptedInteraction& HelpScript() {
    return *ScriptedInteraction();
}

// The dialogs of the .kvr files under resources/ with a help button the user sees.
std::set<std::string> DialogsWithHelpButton() {
    std::set<std::string> dialogs;
    const std::filesystem::path root = std::filesystem::path(KORVANE_SOURCE_DIR) / "resources";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".kvr") continue;
        std::ifstream in(entry.path());
        std::string line, dialog;
        int depth = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, id;
            words >> kind >> id;
            if (kind == "DIALOG") {
                dialog = id;
                depth = 1;
            } else if (depth > 0 && (kind == "GROUPBOX" || kind == "ROW")) {
                ++depth;
            } else if (depth > 0 && kind == "END") {
                if (--depth == 0) dialog.clear();
            } else if (depth > 0 && kind == "BUTTON") {
                const size_t open = line.find('"'), close = line.find('"', open + 1);
                const std::string text = line.substr(open + 1, close - open - 1);
                const std::string flags = line.substr(close + 1);
                if ((id == "354" || text == "ajuda") && flags.find("HIDDEN") == std::string::npos)
                    dialogs.insert(dialog);
            }
        }
    }
    return dialogs;
}

// The first line of a help text as the help window shows it.
std::string FirstLineOfHelp(const std::string& name) {
    std::ifstream in(std::filesystem::path(KORVANE_SOURCE_DIR) / "resources" / "help" / (name + ".txt"));
    std::string line;
    std::getline(in, line);
    return Utf8ToCp1252(line);
}

std::string FirstLineOf(const std::string& buffer) {
    return buffer.substr(0, buffer.find_first_of("\r\n"));
}

constexpr int MeasurementsCommand = 760; // "&Medidas" / "&Outros > &Medidas"
constexpr int HelpButton = 354;

} // namespace

TEST(DialogHelp, TheMeasurementDialogShowsEachKindsMeasurementHelp) {
    // The dialogs with a help button, and the command that opens each.
    const std::map<std::string, int> opened = {{"MEAS", MeasurementsCommand}};
    const std::set<std::string> withHelp = DialogsWithHelpButton();
    for (const std::string& d : withHelp)
        EXPECT_TRUE(opened.count(d)) << d << ": a help button the test does not press";

    // The measurement help of each kind whose menu offers the measurements.
    const struct {
        TWindowKind kind;
        const char* help;
    } kinds[] = {
        {TWindowKind::Plane, "KV2MEASH"},     {TWindowKind::Hyperbolic, "KV2MEASH"},
        {TWindowKind::Solid, "KV3MEASH"},     {TWindowKind::Sphere, "KVSMEASH"},
        {TWindowKind::Tiling, "KV2MEASH"},    {TWindowKind::HypTiling, "KV2MEASH"},
        {TWindowKind::SphTiling, "KVSMEASH"}, {TWindowKind::Guess, "KV2MEASH"},
        {TWindowKind::RgbDemo, "KV2MEASH"},
    };
    kvtest::TMainLauncherFrame frame;
    for (int k = 0; k < WindowKindCount; ++k) {
        const auto kind = static_cast<TWindowKind>(k);
        SCOPED_TRACE(k);
        auto* w = dynamic_cast<TOLMWin*>((*frame).OpenKindWindow(kind, ""));
        ASSERT_NE(w, nullptr);
        const char* expected = nullptr;
        for (const auto& c : kinds)
            if (c.kind == kind) expected = c.help;
        if (!w->FindMenuItem(MeasurementsCommand)) {
            EXPECT_EQ(expected, nullptr) << "the kind offers no measurements";
            w->ShutDownWindow();
            continue;
        }
        ASSERT_NE(expected, nullptr) << "a kind with measurements the test does not know";
        ASSERT_NE(w->HelpWindow(), nullptr);
        ASSERT_FALSE(w->HelpWindow()->IsVisible());
        for (const auto& [dialog, command] : opened) {
            HelpScript().Clear();
            HelpScript().AnswerDialog(dialog).Click(HelpButton);
            ASSERT_TRUE(w->Command(command));
            ASSERT_NE(HelpScript().Last(), nullptr);
            EXPECT_EQ(HelpScript().Last()->name, dialog);
            EXPECT_TRUE(w->HelpWindow()->IsVisible());
            EXPECT_EQ(FirstLineOf(w->HelpWindow()->Buffer()), FirstLineOfHelp(expected));
            // The help starts at its top, not at a word found further down.
            int start = -1, end = -1;
            w->HelpWindow()->Control().GetSelection(&start, &end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(w->HelpWindow()->Control().FirstVisibleLine(), 0);
        }
        w->ShutDownWindow();
    }
}
