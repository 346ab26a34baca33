/*
 * Runs a font window against scripted dialog answers and checks which fonts it stores, whether it
 * counts as modified and which slots it reports. Each answer is queued through Script before the
 * call that opens the dialog, and Script().Last() afterwards shows what the window asked for.
 */
#include <gtest/gtest.h>

#include "framework/FontWin.h"
#include "platform/DcTypes.h"
#include "platform/FontDialog.h"
#include "platform/Interaction.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {
// Keeps the slots passed to FontChanged in call order, so a test can tell one notification from
// none or several.
class TRecordingFontWin : public TFontWin {
public:
    TRecordingFontWin() : TFontWin(nullptr, "fontes") {}
    void FontChanged(int slot) override { changed.push_back(slot); }
    std::vector<int> changed;
};

} // namespace

TEST(FontWin, DefaultFontsFollowTheScreen) {
    TScreenDescription screen;
    screen.logPixelsY = 96;
    // The description must be in force while win is constructed, since that is when the default
    // fonts are made; clearing it straight afterwards keeps the 96 from reaching later tests.
    SetScreenDescription(screen);
    TRecordingFontWin win;
    ClearScreenDescription();
    const TFontSlots& f = win.Fonts();
    EXPECT_EQ(f.logFonts[0].Face(), "Courier New");
    // 12 * 96 / 72 gives 16; the minus sign marks a character height, not a cell height.
    EXPECT_EQ(f.logFonts[0].height, -16); // 12 points at 96 pixels per inch
    EXPECT_EQ(f.logFonts[1].Face(), "Symbol");
    EXPECT_EQ(f.logFonts[1].charSet, SymbolCharset);
    EXPECT_EQ(f.logFonts[4].Face(), "Times New Roman");
    EXPECT_EQ(f.pointSizes[3], 8);
    EXPECT_EQ(f.defaultTextSlot, 4);
}

TEST(FontWin, ChosenFontIsStoredAndMarksTheDocument) {
    TRecordingFontWin win;
    win.SetFontSlotTitle(2, "fonte das medidas");
    TFontChoice answer;
    answer.font = MakeLogFont("Arial", 14, 96);
    // The dialog counts in tenths of a point, the slots in whole points: 140 is stored as 14.
    answer.pointSizeTenths = 140;
    answer.color = 0x0000ff;
    Script().AnswerFont(answer);
    EXPECT_TRUE(win.Command(62)); // command 60 + slot
    EXPECT_EQ(Script().Last()->caption, "fonte das medidas");
    EXPECT_EQ(win.Fonts().logFonts[2].Face(), "Arial");
    EXPECT_EQ(win.Fonts().pointSizes[2], 14);
    EXPECT_TRUE(win.IsModified());
    EXPECT_EQ(win.changed, std::vector<int>{2});
}

TEST(FontWin, CancelChangesNothing) {
    TRecordingFontWin win;
    TLogFont before = win.Fonts().logFonts[5];
    int size = win.Fonts().pointSizes[5];
    Script().AnswerFontCancel();
    EXPECT_FALSE(win.ChooseFontSlot(5));
    EXPECT_EQ(win.Fonts().logFonts[5], before);
    EXPECT_EQ(win.Fonts().pointSizes[5], size);
    EXPECT_FALSE(win.IsModified());
    EXPECT_TRUE(win.changed.empty());
    EXPECT_FALSE(win.ChooseFontSlot(10)); // not a slot
}

TEST(FontWin, FontsOutsideTheDocumentLeaveItUnmodified) {
    TRecordingFontWin win;
    win.Fonts().fontsBelongToDocument = 0;
    TFontChoice answer;
    answer.font = MakeLogFont("Arial", 10, 96);
    answer.pointSizeTenths = 100;
    Script().AnswerFont(answer);
    EXPECT_TRUE(win.ChooseFontSlot(0));
    EXPECT_FALSE(win.IsModified());
}

// A size from a document that no dialog can show (ten times it overflows) is offered as none.
TEST(FontWin, StoredSizeBeyondTheDialogIsNotOffered) {
    // 214748365 is the smallest size whose tenfold, 2147483650, passes the int32_t maximum of
    // 2147483647.
    for (int32_t stored : {INT32_MAX, 214748365, -5, 0}) {
        SCOPED_TRACE(stored);
        TRecordingFontWin win;
        win.Fonts().pointSizes[3] = stored;
        TFontChoice answer;
        answer.font = MakeLogFont("Arial", 10, 96);
        answer.pointSizeTenths = 100;
        Script().AnswerFont(answer);
        EXPECT_TRUE(win.ChooseFontSlot(3));
        // Stops here if no font was recorded, before the next line dereferences it.
        ASSERT_TRUE(Script().Last()->font);
        EXPECT_EQ(Script().Last()->font->pointSizeTenths, 0);
        EXPECT_EQ(win.Fonts().pointSizes[3], 10);
    }
}
