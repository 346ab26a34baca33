// The launcher's hidden framework window: the about box and the program help.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/FigrFrame.h"
#include "framework/CommandIds.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "platform/Interaction.h"
#include "platform/Resources.h"

using namespace kv;

namespace {

TEST(FrameworkWindow, AboutAndHelpWorkOnceTheFrameIsSetUp) {
    TFigrFrame frame(nullptr, "Korvane");
    ASSERT_TRUE(frame.Create());
    TOLMWin* fw = frame.FrameworkWindow();
    ASSERT_NE(fw, nullptr);
    EXPECT_TRUE(fw->IsCreated());
    EXPECT_FALSE(fw->IsVisible());
    EXPECT_EQ(fw->Caption(), "name.ext");
    EXPECT_TRUE(fw->SettingsName().empty()); // no settings file of its own
    EXPECT_TRUE(frame.QueryCommand(CmIdAbout).Enabled());
    EXPECT_TRUE(frame.QueryCommand(CmHelpId).Enabled());

    TScriptedInteraction& script = *ScriptedInteraction();
    script.AnswerMessage(IdOk);
    EXPECT_TRUE(frame.ChooseMenuItem(CmIdAbout));
    ASSERT_NE(script.Last(), nullptr);
    EXPECT_EQ(script.Last()->kind, TInteractionRecord::Kind::MessageBox);
    EXPECT_EQ(script.Last()->caption, LoadString(298));
    // One sentence naming the program and its version, not broken across lines.
    const std::string about = script.Last()->text;
    EXPECT_TRUE(
        QRegularExpression("^Korvane \\d+\\.\\d+[^\n]*\\.$").match(QString::fromStdString(about)).hasMatch())
        << about;

    EXPECT_TRUE(frame.ChooseMenuItem(CmHelpId));
    TTextWin* help = fw->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsVisible());
    std::string text = Cp1252ToUtf8(help->Buffer());
    std::string raw = *FindHelpText("PROGHELP");
    EXPECT_EQ(text.rfind("KORVANE — AJUDA GERAL", 0), 0u);
    // Everything of the resource up to its "???" and nothing after it.
    ASSERT_NE(raw.find("???"), std::string::npos);
    std::erase(text, '\r');
    EXPECT_EQ(text, raw.substr(0, raw.find("???")));
    EXPECT_FALSE(fw->IsVisible());                  // the framework window itself stays hidden
    EXPECT_EQ(help->Caption(), "ajuda do Korvane"); // the program's name with its capital
    frame.Destroy();
    EXPECT_FALSE(help->IsCreated());
}

// The program help speaks of the number-format dialog's fields with the
// dialog's own words, and tells how decimals are written in fields.
TEST(FrameworkWindow, ProgramHelpUsesTheDialogsWords) {
    const std::string help = *FindHelpText("PROGHELP");
    const TDialogTemplate* format = FindDialogTemplate("FWDP");
    ASSERT_NE(format, nullptr);
    // The label in front of the field-width edit (212).
    std::string widthLabel;
    for (size_t i = 1; i < format->controls.size(); ++i)
        if (format->controls[i].id == 212) widthLabel = format->controls[i - 1].text;
    ASSERT_FALSE(widthLabel.empty());
    EXPECT_NE(help.find(widthLabel), std::string::npos) << widthLabel;
    EXPECT_EQ(help.find("largura do campo"), std::string::npos);
    EXPECT_NE(help.find("3.5, e não 3,5"), std::string::npos);
}

} // namespace
