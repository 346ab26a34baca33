/*
 * Drives the edit control both without a native editor and with one, and expects the same answers
 * either way. Text, selection and modified flag set before Create must reappear after it, and
 * edits made while the editor exists must survive Destroy. Positions refer to the plain text,
 * where every line end counts as one character, although Text gives it as two once the editor
 * exists.
 */
#include <gtest/gtest.h>

#include "kernel/Codepage.h"
#include "platform/FrameWindow.h"
#include "platform/TextEditControl.h"

using namespace kv;

namespace {
std::pair<int, int> Selection(const TTextEditControl& c) {
    int s, e;
    c.GetSelection(&s, &e);
    return {s, e};
}
} // namespace

TEST(TextEditControl, StateCarriesAcrossTheNativeEditor) {
    TFrameWindow frame(nullptr, "f");
    auto* edit = new TTextEditControl(&frame, 30);
    edit->SetText("um\r\ndois\rtr\xeas\n\xa0quatro"); // every kind of line end; a no-break space
    // Plain positions: "um" is 0 and 1, its line end 2, so 3 to 7 covers "dois". Position 8 begins
    // the third line, index 2.
    edit->SetSelection(3, 7);
    edit->SetModified(true);
    EXPECT_EQ(edit->PlainText(), "um\ndois\ntr\xeas\n\xa0quatro");
    EXPECT_EQ(edit->LineCount(), 4);
    EXPECT_EQ(edit->LineFromPosition(8), 2);

    ASSERT_TRUE(frame.Create());
    ASSERT_TRUE(edit->IsCreated());
    EXPECT_EQ(edit->Text(), "um\r\ndois\r\ntr\xeas\r\n\xa0quatro");
    EXPECT_EQ(Selection(*edit), (std::pair{3, 7}));
    EXPECT_EQ(edit->SelectedText(), "dois");
    EXPECT_TRUE(edit->IsModified());
    EXPECT_EQ(edit->LineFromPosition(8), 2);

    edit->SetSelection(0, 2);
    // Replaces "um" by two plain characters. The old line end stays, which leaves an empty line,
    // and the caret lands at 2.
    edit->ReplaceSelection("\x80\r\n");
    frame.Destroy();
    EXPECT_FALSE(edit->IsCreated());
    EXPECT_EQ(edit->PlainText(), "\x80\n\ndois\ntr\xeas\n\xa0quatro");
    EXPECT_EQ(Selection(*edit), (std::pair{2, 2}));
}

TEST(TextEditControl, LimitHoldsForSetTextAndTyping) {
    TFrameWindow frame(nullptr, "f");
    auto* edit = new TTextEditControl(&frame, 30);
    edit->SetLimit(10);
    edit->SetText("0123456789abc");
    EXPECT_EQ(edit->PlainText(), "0123456789");
    edit->SetText("01234567");
    edit->SetSelection(8, 8);
    // Eight characters are present and the limit is 10, so only "xy" fits.
    edit->ReplaceSelection("xyz");
    EXPECT_EQ(edit->PlainText(), "01234567xy");
    ASSERT_TRUE(frame.Create());
    edit->SetText("0123");
    edit->SetSelection(4, 4);
    edit->ReplaceSelection("456789ABCD");
    EXPECT_EQ(edit->PlainText(), "0123456789");
    EXPECT_EQ(edit->TextLength(), 10);
}

TEST(TextEditControl, FindIgnoresCaseOfAccentedLetters) {
    TTextEditControl edit(nullptr, 30);
    edit.SetText("\xc1gua \xe1GUA \x8aX");
    EXPECT_EQ(edit.Find("\xe1gua", 0), 0);
    EXPECT_EQ(edit.Find("\xc1GUA", 1), 5);
    EXPECT_EQ(edit.Find("\xc1GUA", 6), -1);
    // Nothing matches from 6 on; with the last argument true the search goes on from the start and
    // finds 0.
    EXPECT_EQ(edit.Find("\xc1GUA", 6, true), 0);
    EXPECT_EQ(edit.Find("\x9ax", 0), 10);
    EXPECT_EQ(edit.Find("", 0), -1);
    EXPECT_EQ(Cp1252ToLower(0xD7), 0xD7); // the multiplication sign has no small form
    EXPECT_EQ(Cp1252ToLower(0x9F), 0xFF);
}
