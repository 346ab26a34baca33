#include <gtest/gtest.h>

#include "platform/CommandTable.h"
#include "platform/Interaction.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

using namespace kv;

TEST(Interaction, TestsRunScripted) {
    ASSERT_NE(ScriptedInteraction(), nullptr);
}

TEST(Interaction, MessageBoxIsRecordedAndAnswered) {
    TScriptedInteraction& s = *ScriptedInteraction();
    s.AnswerMessage(IdYes);
    int r = MessageBox(nullptr, LoadString(411), "hmm...", TMsgButtons::YesNoCancel, TMsgIcon::Warning);
    EXPECT_EQ(r, IdYes);
    ASSERT_NE(s.Last(), nullptr);
    EXPECT_EQ(s.Last()->kind, TInteractionRecord::Kind::MessageBox);
    EXPECT_EQ(s.Last()->caption, "hmm...");
    EXPECT_EQ(s.Last()->text, "não posso abrir arquivo");
    EXPECT_EQ(s.Last()->buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(s.Last()->icon, TMsgIcon::Warning);
    EXPECT_TRUE(s.Last()->answered);
    // The box used up the queued answer, so none is left for a later one.
    EXPECT_EQ(s.PendingAnswers(), 0u);
}

TEST(Interaction, UnansweredMessageBoxGetsTheClosingAnswer) {
    struct {
        TMsgButtons buttons;
        int result;
    } cases[] = {{TMsgButtons::Ok, IdOk},
                 {TMsgButtons::OkCancel, IdCancel},
                 {TMsgButtons::YesNo, IdNo},
                 {TMsgButtons::YesNoCancel, IdCancel}};
    // With nothing queued, each button set falls back to Cancel if it has one, else to No, else to
    // Ok.
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBox(nullptr, "texto", "título", c.buttons), c.result);
        EXPECT_FALSE(ScriptedInteraction()->Last()->answered);
    }
    EXPECT_EQ(ScriptedInteraction()->Records().size(), 4u);
}

TEST(Interaction, ReplacingTheImplementationReturnsThePreviousOne) {
    auto previous = SetInteraction(std::make_unique<TScriptedInteraction>());
    ASSERT_NE(previous, nullptr);
    ScriptedInteraction()->AnswerMessage(IdOk);
    EXPECT_EQ(MessageBox(nullptr, "a", "b"), IdOk);
    // Hands ownership back; without this, later tests would run on the temporary object and its
    // record.
    SetInteraction(std::move(previous));
    EXPECT_TRUE(ScriptedInteraction()->Records().empty()); // the suite's own is back, untouched
}
