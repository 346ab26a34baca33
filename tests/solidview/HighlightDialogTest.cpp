// The highlighted-segments dialog of the solid window: new segments at the head of the
// list, the listed text of a width-0 arrow, the deletion of chosen entries, "apagar
// tudo" only after a yes, and the list and its order through a save and a reopen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/model/FigureModel.h"
#include "framework/Palette.h"
#include "solidview/dialogs/HLDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

// "sim" and "não" of the yes/no box.
constexpr int HLTestYes = 88, HLTestNo = 89;

// Six free points A..F and the dialog open.
struct THLTestWin : kvtest::TSolidRigWin {
    // The points lie on the x axis at 0 to 5, so the labels A..F stand for the point indices 0..5;
    // the save test relies on this when it compares indices.
    THLTestWin() {
        Cleared();
        Script().Clear();
        for (int k = 0; k < 6; ++k)
            FreePoint(std::to_string(k).c_str(), "0", "0");
        EXPECT_TRUE(Command(860));
        dlg = HighlightDialog();
    }
    // Adds the segment with the width and arrow flag.
    void Add(const char* segment, const char* width, bool arrow) {
        dlg->UserTypeText(HLSegmentId, segment);
        dlg->UserTypeText(HLWidthId, width);
        // A click flips the box, and its state stays from one call to the next, so it is clicked
        // only when it differs from the flag asked for.
        if (dlg->IsChecked(HLArrowId) != arrow) dlg->UserClick(HLArrowId);
        dlg->UserClick(HLAddId);
    }
    // Writes the window's own list, not the dialog's texts, from the head on: labels, a slash and
    // the raw width word. An arrow shows as 1000 added to the width, so "CD/1003" is an arrow of
    // width 3.
    std::string Segments() {
        std::string s;
        for (const THighlightNode& n : Highlights()) {
            std::string a, b;
            Figure().LabelOf(n.a, a);
            Figure().LabelOf(n.b, b);
            s += a + b + "/" + std::to_string(n.widthWord) + " ";
        }
        return s;
    }
    THLDlg* dlg = nullptr;
};

} // namespace

TEST(HighlightDialog, NewSegmentsGoToTheHeadAndBadInputAddsNothing) {
    THLTestWin w;
    ASSERT_NE(w.dlg, nullptr);
    EXPECT_EQ(w.dlg->Caption(), "realces");
    EXPECT_EQ(w.dlg->GetItemText(HLSegmentId), "AB");
    EXPECT_EQ(w.dlg->GetItemText(HLWidthId), "2");
    EXPECT_FALSE(w.dlg->IsChecked(HLArrowId));
    EXPECT_EQ(w.dlg->Colour(), 4);
    // Cleared here so that the modified mark checked below can come only from the two additions.
    w.SetModified(false);
    w.Add("AB", "2", false);
    w.Add("cd", "3", true);
    // The lower-case "cd" finds the points C and D, and being the later one it stands before AB.
    EXPECT_EQ(w.Segments(), "CD/1003 AB/2 ");
    EXPECT_TRUE(w.IsModified());
    // Silently refused: widths outside 0..100, an undefined label, one point twice.
    for (const auto& bad : {std::pair{"AB", "101"}, {"AB", "-1"}, {"AB", "x"}, {"AZ", "2"}, {"AA", "2"}})
        w.Add(bad.first, bad.second, false);
    EXPECT_EQ(w.Segments(), "CD/1003 AB/2 ");
    EXPECT_EQ(w.dlg->ItemCount(HLListId), 2);
}

TEST(HighlightDialog, AWidthZeroArrowIsListedWithItsColourVectorAndWidth) {
    THLTestWin w;
    w.Add("BE", "0", true);
    ASSERT_EQ(w.dlg->ItemCount(HLListId), 1);
    EXPECT_EQ(w.dlg->ItemString(HLListId, 0), "BE: " + PaletteColorName(4) + " vetor, espessura 0");
    // The new entry takes index 0 and pushes BE down; Add also unticks the arrow box left ticked
    // by BE, so "vetor" is missing from its text.
    w.Add("AC", "7", false);
    EXPECT_EQ(w.dlg->ItemString(HLListId, 0), "AC: " + PaletteColorName(4) + ", espessura 7");
}

TEST(HighlightDialog, DeletingTheSecondAndFourthOfFiveRemovesExactlyThose) {
    THLTestWin w;
    for (const char* s : {"AB", "BC", "CD", "DE", "EF"})
        w.Add(s, "1", false);
    ASSERT_EQ(w.Segments(), "EF/1 DE/1 CD/1 BC/1 AB/1 ");
    // Without a selection: 15.
    w.dlg->UserClick(HLDeleteId);
    EXPECT_EQ(CountMessages(15), 1);
    // Both selections hold at once: index 1 is DE and index 3 is BC. Both count in the list as it
    // stood before the click; were DE removed first and index 3 then used unshifted, AB would go
    // instead of BC.
    w.dlg->UserSelect(HLListId, 1);
    w.dlg->UserSelect(HLListId, 3);
    w.dlg->UserClick(HLDeleteId);
    EXPECT_EQ(w.Segments(), "EF/1 CD/1 AB/1 ");
    EXPECT_EQ(w.dlg->ItemCount(HLListId), 3);
}

TEST(HighlightDialog, ClearAllOnlyAfterYes) {
    THLTestWin w;
    w.Add("AB", "1", false);
    w.Add("BC", "1", false);
    // The answer is queued before the click, since the box is answered while the click is being
    // handled.
    Script().AnswerDialog("YNMBOX").Press(HLTestNo);
    w.dlg->UserClick(HLClearId);
    EXPECT_EQ(w.Highlights().size(), 2u);
    Script().AnswerDialog("YNMBOX").Press(HLTestYes);
    w.dlg->UserClick(HLClearId);
    EXPECT_TRUE(w.Highlights().empty());
    EXPECT_EQ(w.dlg->ItemCount(HLListId), 0);
}

TEST(HighlightDialog, SaveAndReopenKeepTheListAndItsOrder) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hl_dialog_save";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "realces.kv3").string();
    {
        // The writing window lives only in this block, so the reopened one has nothing but the
        // file to take its list from. The widths 0 and 100 are the two ends of the accepted range.
        THLTestWin w;
        w.Add("AB", "2", false);
        w.Add("CD", "0", true);
        w.Add("EF", "100", false);
        ASSERT_EQ(w.Segments(), "EF/100 CD/1000 AB/2 ");
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
    }
    kvtest::TSolidRigWin reopened;
    reopened.SetFileName(path);
    ASSERT_EQ(reopened.ReadDocument(), 0);
    reopened.DiscardFile();
    std::string s;
    for (const THighlightNode& n : reopened.Highlights())
        s += std::to_string(n.a) + "-" + std::to_string(n.b) + "/" + std::to_string(n.widthWord) + " ";
    // Compared by point index, head first: E-F is 4-5, and the width-0 arrow C-D comes back as
    // 1000.
    EXPECT_EQ(s, "4-5/100 2-3/1000 0-1/2 ");
    ASSERT_TRUE(reopened.Command(860));
    EXPECT_EQ(reopened.HighlightDialog()->ItemCount(HLListId), 3);
    std::filesystem::remove_all(dir);
}
