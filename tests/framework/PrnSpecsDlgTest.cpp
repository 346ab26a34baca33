/*
 * Runs the print layout dialog against scripted user input and checks what it shows, what it
 * refuses and what it writes back. A test queues its answers in Script(), opens TPrnSpecsDlg on a
 * TPrintLayout and a letter sheet, then compares the returned button, the recorded controls and
 * message boxes, and the layout itself. The dialog speaks centimetres while the layout holds
 * inches, so typed and expected values differ by the factor 2.54. Answers must be queued before
 * the dialog opens, and records pile up in the shared script until Script().Clear(). One test
 * opens the dialog through a window command instead, to see when the document counts as modified.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/FileMsgWin.h"
#include "framework/PrnSpecsDlg.h"
#include "platform/Interaction.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

// A letter sheet: 8.5 x 11 inches.
const TPaperSize Letter{8.5, 11.0};

// Returns the first dialog on record, not the latest, so a loop that opens several dialogs has to
// clear the script between them. Null means that no dialog was opened.
const TInteractionRecord* DialogRecord() {
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::Dialog) return &r;
    return nullptr;
}

// Counts exact matches of the whole text since the last Clear(), so callers can tell one refusal
// from a repeated one.
int MessagesShown(const std::string& text) {
    int n = 0;
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::MessageBox && r.text == text) ++n;
    return n;
}

// Gives a test window a chosen form of the dialog. The second argument decides whether the layout
// is part of the document, and so whether accepting the dialog marks the document as modified.
class TLayoutWin : public TFileMsgWin {
public:
    explicit TLayoutWin(int variant, bool inDocument = true) : TFileMsgWin(nullptr, "w") {
        SetPrintFormat(static_cast<int16_t>(variant), inDocument);
    }
};

} // namespace

TEST(PrnSpecsDlg, ShowsTheLayoutInCentimetres) {
    TPrintLayout layout; // width 3, margins 1, scale 1/2.54 not used
    layout.frame = 1;
    Script().AnswerDialog("PRNSPX2"); // no steps: cancelled, controls recorded
    TPrnSpecsDlg dialog(nullptr, 2, &layout, Letter);
    EXPECT_EQ(dialog.Execute(), IdCancel);
    const TInteractionRecord* r = DialogRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->caption, "imprimir janela");
    // The width of 3 inches is shown as 3 * 2.54 = 7.62 and the margins of 1 inch as 2.54. The
    // scale of 1/2.54 inch per unit comes out as 1.00 centimetre per unit.
    EXPECT_EQ(r->Control(211)->text, "7.62");
    EXPECT_EQ(r->Control(212)->text, "1.00");
    EXPECT_EQ(r->Control(213)->text, "2.54");
    EXPECT_EQ(r->Control(214)->text, "2.54");
    // Controls 251 and 252 choose between printing by width and by scale; the width is in use
    // here. 271 is the frame, switched on above, and 272 the colour printer.
    EXPECT_TRUE(r->Control(251)->checked);
    EXPECT_FALSE(r->Control(252)->checked);
    EXPECT_TRUE(r->Control(271)->checked);
    EXPECT_FALSE(r->Control(272)->checked);
}

TEST(PrnSpecsDlg, ResourcesOfTheThreeForms) {
    struct Case {
        int variant;
        const char* name;
        const char* caption;
        std::vector<int> ids;
    } cases[] = {
        {0, "PRNSPX0", "margens", {213, 214}},
        {1, "PRNSPX1", "imprimir janela", {211, 213, 214, 271, 272}},
        {2, "PRNSPX2", "imprimir janela", {211, 212, 213, 214, 251, 252, 271, 272}},
    };
    for (const Case& c : cases) {
        TPrintLayout layout;
        TPrnSpecsDlg dialog(nullptr, c.variant, &layout, Letter);
        EXPECT_EQ(dialog.ResourceName(), c.name);
        ASSERT_TRUE(dialog.HasTemplate()) << c.name;
        // Goes through the ids of the largest form for each variant, so a control that a smaller
        // form should lack is noticed as well as a missing one.
        for (int id : {211, 212, 213, 214, 251, 252, 271, 272}) {
            bool expected = std::find(c.ids.begin(), c.ids.end(), id) != c.ids.end();
            EXPECT_EQ(dialog.HasControl(id), expected) << c.name << " control " << id;
        }
        // Without this, DialogRecord() would keep returning the dialog of the first case.
        Script().Clear();
        Script().AnswerDialog(c.name);
        dialog.Execute();
        EXPECT_EQ(DialogRecord()->caption, c.caption);
    }
}

TEST(PrnSpecsDlg, OkAcceptsOnlyValuesOnTheSheet) {
    struct Case {
        const char* what;
        const char* width;
        const char* scale;
        const char* left;
        const char* top;
        bool byScale;
        bool accepted;
        // Rows that leave this out expect the out-of-range message. Only the text that is no
        // number names another one; the infinite margin still counts as a number and fails on its
        // range.
        const char* refusal = "fora dos limites";
    } cases[] = {
        {"the defaults", "7.62", "1.00", "2.54", "2.54", false, true},
        {"just above a quarter inch everywhere", "0.64", "0.64", "0.64", "0.64", false, true},
        {"left margin just below a quarter inch", "7.62", "1", "0.63", "2.54", false, false},
        {"left margin 0.5 cm", "7.62", "1", "0.5", "2.54", false, false},
        {"top margin 0.5 cm", "7.62", "1", "2.54", "0.5", false, false},
        {"width 0.5 cm", "0.5", "1", "2.54", "2.54", false, false},
        {"width 0.5 cm, printing by scale", "0.5", "1", "2.54", "2.54", true, false},
        {"scale 0", "7.62", "0", "2.54", "2.54", true, false},
        {"not a number", "abc", "1", "2.54", "2.54", false, false, "não posso entender"},
        {"right edge past the sheet", "7.62", "1", "15", "2.54", false, false},
        {"right edge on the sheet's edge", "7.62", "1", "13.97", "2.54", false, true},
        {"wide picture printed by scale", "30", "1", "15", "2.54", true, true},
        {"corner past the sheet's right edge", "7.62", "1", "21.0", "2.54", true, false},
        {"corner past the sheet's bottom", "7.62", "1", "2.54", "27.5", false, false},
        {"an infinite margin", "7.62", "1", "1e99999", "2.54", true, false},
        {"a negative width", "-7.62", "1", "2.54", "2.54", false, false},
    };
    for (const Case& c : cases) {
        // Drops the records of the previous case, since the message counts and the dialog record
        // below must belong to this one.
        Script().Clear();
        TPrintLayout before;
        TPrintLayout layout = before;
        TDialogScript& s = Script().AnswerDialog("PRNSPX2");
        s.Type(211, c.width).Type(212, c.scale).Type(213, c.left).Type(214, c.top);
        // The choice is clicked before OK because it decides which limits apply to the typed
        // width.
        s.Click(c.byScale ? 252 : 251).Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, 2, &layout, Letter);
        int result = dialog.Execute();
        const TInteractionRecord* r = DialogRecord();
        if (c.accepted) {
            EXPECT_EQ(result, IdOk) << c.what;
            EXPECT_EQ(MessagesShown("fora dos limites"), 0) << c.what;
        } else {
            // Message 417, the dialog stayed open, then the script ran out: cancelled.
            EXPECT_EQ(result, IdCancel) << c.what;
            // One refused close together with one message shows that OK was turned down once, with
            // a single complaint even where several fields could be judged.
            EXPECT_EQ(r->refusedCloses, 1) << c.what;
            EXPECT_EQ(MessagesShown(c.refusal), 1) << c.what;
            EXPECT_EQ(layout.left, before.left) << c.what;
            EXPECT_EQ(layout.width, before.width) << c.what;
            EXPECT_EQ(layout.scale, before.scale) << c.what;
        }
    }
}

TEST(PrnSpecsDlg, OkStoresInchesAndMarksTheUnusedValue) {
    // Values are compared within a tolerance because decimals such as 10.16 and 2.54 have no exact
    // binary form, so their quotient may miss 4 in the last digits.
    constexpr Real tolerance = 1e-15L;
    {
        TPrintLayout layout;
        Script()
            .AnswerDialog("PRNSPX2")
            .Type(211, "10.16")
            .Type(212, "2")
            .Type(213, "5.08")
            .Type(214, "1.27")
            .Click(271)
            .Click(272)
            .Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, 2, &layout, Letter);
        ASSERT_EQ(dialog.Execute(), IdOk);
        EXPECT_NEAR(layout.width, 4.0L, tolerance); // by width: the scale is marked unused
        // A negative sign marks the value not in use while its size is kept: the typed 2 becomes 2
        // / 2.54 inches and is stored negated.
        EXPECT_NEAR(layout.scale, -2.0L / 2.54L, tolerance);
        EXPECT_NEAR(layout.left, 2.0L, tolerance);
        EXPECT_NEAR(layout.top, 0.5L, tolerance);
        EXPECT_EQ(layout.frame, 1);
        EXPECT_EQ(layout.colorPrinter, 1);
    }
    {
        TPrintLayout layout;
        // The typed scale of 2.54 cm is 1 inch per unit. The untouched width of 3 inches only
        // changes its sign.
        Script().AnswerDialog("PRNSPX2").Type(212, "2.54").Click(252).Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, 2, &layout, Letter);
        ASSERT_EQ(dialog.Execute(), IdOk);
        EXPECT_NEAR(layout.scale, 1.0L, tolerance); // by scale: the width is marked unused
        EXPECT_NEAR(layout.width, -3.0L, tolerance);
    }
}

TEST(PrnSpecsDlg, EachFormReadsOnlyItsOwnControls) {
    TPrintLayout start;
    start.width = -2.0L; // printing by a scale of 0.5 inch per unit
    start.scale = 0.5L;
    start.frame = 1;
    {
        // The margins form leaves width, scale, frame and colour printer alone.
        TPrintLayout layout = start;
        // 5.08 / 2.54 = 2 and 7.62 / 2.54 = 3 inches.
        Script().AnswerDialog("PRNSPX0").Type(213, "5.08").Type(214, "7.62").Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, 0, &layout, Letter);
        ASSERT_EQ(dialog.Execute(), IdOk);
        EXPECT_NEAR(layout.left, 2.0L, 1e-15L);
        EXPECT_NEAR(layout.top, 3.0L, 1e-15L);
        // Compared exactly, because this form has no width or scale control and the values must
        // not take a detour through rounded text.
        EXPECT_EQ(layout.width, start.width);
        EXPECT_EQ(layout.scale, start.scale);
        EXPECT_EQ(layout.frame, 1);
    }
    {
        // The form without the choice prints by the width it shows; the scale keeps its size.
        TPrintLayout layout = start;
        // The new width is 12.7 / 2.54 = 5 inches. The click on 271 toggles the frame, which
        // starts at 1 and so ends at 0.
        Script().AnswerDialog("PRNSPX1").Type(211, "12.7").Click(271).Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, 1, &layout, Letter);
        ASSERT_EQ(dialog.Execute(), IdOk);
        EXPECT_NEAR(layout.width, 5.0L, 1e-15L);
        EXPECT_EQ(layout.scale, -0.5L);
        EXPECT_EQ(layout.frame, 0);
    }
    {
        // A margin off the sheet is refused in the margins form too.
        TPrintLayout layout = start;
        // 30 cm lies beyond the sheet's 21.59 cm.
        Script().AnswerDialog("PRNSPX0").Type(213, "30").Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, 0, &layout, Letter);
        EXPECT_EQ(dialog.Execute(), IdCancel);
        EXPECT_EQ(layout.left, start.left);
    }
}

TEST(PrnSpecsDlg, CancelLeavesTheLayout) {
    TPrintLayout layout;
    layout.frame = 1;
    const TPrintLayout before = layout;
    // Changes two texts, the choice and the frame before cancelling. The dialog holds a pointer to
    // the layout itself, so a control written through before OK would show up below.
    Script().AnswerDialog("PRNSPX2").Type(211, "12").Type(213, "3").Click(252).Click(271).Press(IdCancel);
    TPrnSpecsDlg dialog(nullptr, 2, &layout, Letter);
    EXPECT_EQ(dialog.Execute(), IdCancel);
    EXPECT_EQ(layout.width, before.width);
    EXPECT_EQ(layout.left, before.left);
    EXPECT_EQ(layout.scale, before.scale);
    EXPECT_EQ(layout.frame, before.frame);
}

TEST(PrnSpecsDlg, FormatCommandMarksTheDocumentWhenTheLayoutBelongsToIt) {
    {
        TLayoutWin win(2);
        EXPECT_TRUE(win.QueryCommand(CmPrintFormatId).Enabled());
        Script().AnswerDialog("PRNSPX2").Press(IdOk); // nothing changed, still a new layout for the document
        win.Command(CmPrintFormatId);
        EXPECT_TRUE(win.IsModified());
    }
    {
        TLayoutWin win(2);
        Script().AnswerDialog("PRNSPX2").Type(213, "5.08").Press(IdCancel);
        win.Command(CmPrintFormatId);
        EXPECT_FALSE(win.IsModified());
        EXPECT_EQ(win.PrintLayout().left, 1.0L);
    }
    {
        // A text window's margins are not part of a document.
        TLayoutWin win(0, false);
        Script().AnswerDialog("PRNSPX0").Type(213, "5.08").Press(IdOk);
        win.Command(CmPrintFormatId);
        // The new margin does take effect in the window; only the modified mark stays off.
        EXPECT_FALSE(win.IsModified());
        EXPECT_NEAR(win.PrintLayout().left, 2.0L, 1e-15L);
    }
}

// "3,5" must not be read as 3: every field is a number as a whole or refused,
// with the field focused and the layout untouched.
TEST(PrnSpecsDlg, FieldThatIsNoNumberIsRefusedAndKeepsTheFocus) {
    // The typed texts cover a number cut by a stray character, a number with a unit behind it, a
    // word and an empty field, spread over the three forms.
    const struct {
        int variant;
        int field;
        const char* typed;
    } cases[] = {
        {0, PrnLeftEditId, "3;5"},
        {0, PrnTopEditId, "2.54 cm"},
        {1, PrnWidthEditId, "abc"},
        {2, PrnScaleEditId, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Script().Clear();
        TPrintLayout layout;
        const TPrintLayout before = layout;
        // The resource name is derived from the variant, so the queued answer matches the form
        // that opens.
        Script().AnswerDialog(TPrnSpecsDlg::ResourceFor(c.variant)).Type(c.field, c.typed).Press(IdOk);
        TPrnSpecsDlg dialog(nullptr, c.variant, &layout, Letter);
        EXPECT_EQ(dialog.Execute(), IdCancel); // left open, then the script ran out
        // An empty field is said as such.
        EXPECT_EQ(MessagesShown(*c.typed ? "não posso entender" : "campo vazio"), 1);
        EXPECT_EQ(DialogRecord()->refusedCloses, 1);
        // The field in fault keeps the focus, which lets the user correct it at once.
        EXPECT_EQ(dialog.FocusItem(), c.field);
        EXPECT_EQ(layout.left, before.left);
        EXPECT_EQ(layout.top, before.top);
        EXPECT_EQ(layout.width, before.width);
    }
    TPrintLayout layout;
    Script()
        .AnswerDialog("PRNSPX0")
        .Type(PrnLeftEditId, "3,5")
        .Press(IdOk)
        .Type(PrnLeftEditId, "3.5")
        .Press(IdOk);
    TPrnSpecsDlg dialog(nullptr, 0, &layout, Letter);
    EXPECT_EQ(dialog.Execute(), IdOk);
    // This pins the value that ends up in the layout. 3.5 / 2.54 is about 1.378 inches, whereas a
    // reading that stopped at the comma would give 3 / 2.54, about 1.181.
    EXPECT_NEAR(static_cast<double>(layout.left), 3.5 / 2.54, 1e-9);
}
