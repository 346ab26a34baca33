/*
 * Checks dialogs at two levels. The placement functions are plain arithmetic on rectangles, fed
 * with fixed draws in place of a random generator, so exact coordinates can be expected. The
 * dialogs themselves run against a script: a test queues the typing and button presses first, then
 * calls Execute or PromptInt, and afterwards reads the caller's variables and the recorded
 * controls. The variables are shared by pointer or reference, so what matters throughout is when
 * they are written: text and choices on OK, and not on cancel.
 */
#include <gtest/gtest.h>

#include <optional>

#include <climits>
#include <deque>

#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "platform/FrameWindow.h"
#include "platform/Interaction.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

// A fixed sequence of "random" numbers; fails the test when it runs out.
struct TRandomSequence {
    std::deque<int32_t> values;
    int drawn = 0;
    // An exhausted sequence reports a failure but still returns 0, so the placement can finish and
    // the other checks run.
    int32_t operator()() {
        ++drawn;
        if (values.empty()) {
            ADD_FAILURE() << "more random numbers drawn than expected";
            return 0;
        }
        int32_t v = values.front();
        values.pop_front();
        return v;
    }
};

// Resources stay registered for the whole run, so several tests may call this and the first
// success serves them all. If the text has errors the flag stays false and the next caller loads
// it again.
void LoadFixture() {
    static bool loaded = false;
    if (loaded) return;
    // TESTGEN serves both the text dialog (edits 211 and 212) and the one with booleans (check
    // boxes 271 and 272). TESTRAD numbers its radio buttons from 251, which the dialog turns into
    // choices 1 to 3.
    auto errors = AddResourceText("generic-dialog-fixture.kvr", R"(
DIALOG TESTGEN "vários"
    STATIC -1 "a"
    EDIT 211 ""
    STATIC -1 "b"
    EDIT 212 ""
    CHECKBOX 271 "um"
    CHECKBOX 272 "dois"
    BUTTON 1 "ok" DEFAULT
    BUTTON 2 "cancelar"
END
DIALOG TESTRAD "escolha"
    EDIT 211 ""
    RADIO 251 "primeiro"
    RADIO 252 "segundo"
    RADIO 253 "terceiro"
    BUTTON 1 "ok" DEFAULT
    BUTTON 2 "cancelar"
END
)");
    ASSERT_TRUE(errors.empty()) << errors[0];
    loaded = true;
}

} // namespace

// --- automatic placement ------------------------------------------------------------------

TEST(DialogPlacement, AutomaticPositionTable) {
    // Screen 1024 x 768, dialog 200 x 100, caption + menu bar 50 pixels.
    struct Case {
        const char* what;
        TWindowRect parent;
        // The first draw shifts x and the second y, each by 10 minus the draw: 5 moves right by 5,
        // 19 moves left by 9, and 10 leaves the position as computed.
        std::deque<int32_t> random;
        // Before the shift, a dialog left of a parent at 500 stands at 500 - 200 - 8 = 292; one
        // centred over a parent at 150 of width 874 stands at 150 + (874 - 200) / 2 = 487.
        int x, y;
    } cases[] = {
        // Room right of the parent: 8 pixels right of it, level with its client area.
        {"right of the parent", {0, 0, 400, 300}, {5, 3}, 408 - 5 + 10, 50 - 3 + 10},
        // A parent in the middle: still right beside it, not centred in the free room.
        {"beside a middle parent", {300, 200, 300, 200}, {10, 10}, 608, 250},
        // No room right, room left: 8 pixels left of it.
        {"left of the parent", {500, 100, 524, 400}, {7, 0}, 292 - 7 + 10, 150 + 10},
        // Room on neither side: over the parent, centred, under its menu bar.
        {"over the parent", {150, 100, 874, 400}, {0, 19}, 487 + 10, 150 - 19 + 10},
        {"over a maximised parent", {0, 0, 1024, 768}, {5, 15}, 412 - 5 + 10, 50 - 15 + 10},
        // A parent at the bottom: the dialog beside it is kept on the screen.
        {"clamped bottom", {900, 700, 400, 300}, {10, 10}, 692, 668},
        // A parent partly off the screen: the dialog still lands on it.
        {"clamped left", {-60, 0, 1084, 768}, {19, 0}, 373, 60},
    };
    for (const Case& c : cases) {
        TDlgPlacementInput in{200, 100, c.parent, true, 1024, 768, 50};
        TRandomSequence random{c.random};
        // Passed by reference so that the draws are taken from this very sequence; a copy would
        // leave the values below untouched and the check for leftovers would fail.
        auto pos = AutoDialogPosition(in, std::ref(random));
        EXPECT_EQ(pos[0], c.x) << c.what;
        EXPECT_EQ(pos[1], c.y) << c.what;
        EXPECT_TRUE(random.values.empty()) << c.what << ": fewer random numbers drawn than expected";
    }
}

TEST(DialogPlacement, TallDialogBesideTheParentStaysOnTheScreen) {
    // Level with the parent's client area as far as the screen allows.
    TDlgPlacementInput in{200, 688, {0, 0, 300, 300}, true, 1024, 768, 50};
    // Draws of 10 cancel the shift. A height of 688 leaves 768 - 688 = 80 as the lowest possible
    // top, so the wanted 50 fits here, while the parent at 200 asks for 250 and gets 80.
    TRandomSequence random{{10, 10}};
    auto pos = AutoDialogPosition(in, std::ref(random));
    EXPECT_EQ(pos[0], 308);
    EXPECT_EQ(pos[1], 50);
    in.parent = {0, 200, 300, 300};
    TRandomSequence lower{{10, 10}};
    EXPECT_EQ(AutoDialogPosition(in, std::ref(lower))[1], 768 - 688);
}

// A second dialog beside the first: to its right, level with it, when the screen has
// room; else under it; on the screen either way.
TEST(DialogPlacement, SecondDialogBesideTheFirst) {
    // The gap is 8 pixels and no random shift is applied. A first dialog at 516 gives 516 + 300 +
    // 8 = 824, and 824 + 200 is exactly 1024, which still fits; at 517 it is one pixel too many,
    // so the second goes to 90 + 120 + 8 = 218 below.
    struct Case {
        const char* what;
        TWindowRect first;
        int x, y;
    } cases[] = {
        {"right of it", {300, 90, 300, 120}, 608, 90},
        {"right up to the screen's edge", {516, 90, 300, 120}, 824, 90},
        {"no room right: under it", {517, 90, 300, 120}, 517, 218},
        {"under it, kept on the screen", {900, 700, 300, 120}, 824, 668},
    };
    for (const Case& c : cases) {
        auto pos = BesideDialogPosition(c.first, 200, 100, 1024, 768);
        EXPECT_EQ(pos[0], c.x) << c.what;
        EXPECT_EQ(pos[1], c.y) << c.what;
    }
}

TEST(DialogPlacement, NeverOffTheScreen) {
    // 0 and 19 are the ends of the shift used in the table above; the huge value shows that the
    // limits hold even for a draw far outside that range. The parents include one wholly off the
    // screen and one of no size.
    for (int32_t r : {0, 7, 19, 1 << 30}) {
        for (TWindowRect parent : {TWindowRect{0, 0, 1024, 768}, TWindowRect{900, 700, 400, 300},
                                   TWindowRect{-500, -300, 200, 100}, TWindowRect{0, 0, 0, 0}}) {
            TDlgPlacementInput in{300, 500, parent, true, 1024, 768, 50};
            TRandomSequence random{{r, r, r}};
            auto pos = AutoDialogPosition(in, std::ref(random));
            EXPECT_GE(pos[0], 0);
            EXPECT_GE(pos[1], 0);
            EXPECT_LE(pos[0] + 300, 1024);
            EXPECT_LE(pos[1] + 500, 768);
        }
    }
    // Larger than the screen: its top-left corner stays visible.
    EXPECT_EQ(ClampToScreen(50, 60, 2000, 1000, 1024, 768), (std::array<int, 2>{0, 0}));
}

// --- TDlg on native dialogs ---------------------------------------------------------------

TEST(TDlg, RememberedPositionIsUsedAndStoredBack) {
    // Declared before the dialog, which keeps a pointer to it and writes the final position back
    // through it.
    TDlgPos pos{30, 40};
    TMsgDlg dlg(nullptr, "OKMBOX", "título", "texto");
    dlg.SetRememberedPos(&pos);
    Script().AnswerDialog("OKMBOX").Press(IdOk);
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(pos.x, 30);
    EXPECT_EQ(pos.y, 40);
}

TEST(TDlg, HalfRememberedPositionIsIgnored) {
    TFrameWindow owner(nullptr, "dono");
    owner.MoveWindow({0, 0, 200, 150});
    owner.Show();
    // The shift is really random here, so several showings are sampled. The position is set up
    // anew each time because Execute overwrites it, and a complete one would then be used instead
    // of ignored.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TDlgPos pos{-1, 5};
        TMsgDlg dlg(&owner, "OKMBOX", "título", "texto");
        dlg.SetRememberedPos(&pos);
        Script().AnswerDialog("OKMBOX").Press(IdOk);
        dlg.Execute();
        // The automatic placement: right beside the owner, jittered by at most 10 pixels.
        EXPECT_NEAR(pos.x, 200 + DialogGap, 10);
        EXPECT_GE(pos.y, 0);
    }
}

TEST(TDlg, RememberedPositionOffTheScreenIsBroughtBack) {
    TDlgPos pos{50000, 40000};
    TMsgDlg dlg(nullptr, "OKMBOX", "título", "texto");
    dlg.SetRememberedPos(&pos);
    Script().AnswerDialog("OKMBOX").Press(IdOk);
    dlg.Execute();
    TWindowRect r = dlg.WindowRect();
    // The stored position is pulled back until the dialog's far edges meet the screen's; the zero
    // covers a dialog larger than the screen.
    EXPECT_EQ(pos.x, std::max(0, ScreenWidth() - r.width));
    EXPECT_EQ(pos.y, std::max(0, ScreenHeight() - r.height));
}

TEST(TDlg, HideSetsTheHiddenFlag) {
    TDlg dlg(nullptr, "OKMBOX");
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    EXPECT_FALSE(dlg.IsHidden());
    dlg.Hide();
    EXPECT_TRUE(dlg.IsHidden());
    EXPECT_FALSE(dlg.IsVisible());
}

// --- TMsgDlg ------------------------------------------------------------------------------

TEST(TMsgDlg, ButtonsEndWithTheirCodes) {
    // The yes and no buttons carry control ids 88 and 89 in the resources, and the dialog
    // translates them into IdYes and IdNo, so callers test the result and not the button's id.
    struct Case {
        const char* resource;
        int button, result;
    } cases[] = {{"OKMBOX", IdOk, IdOk}, {"YNMBOX", 88, IdYes}, {"YNMBOX", 89, IdNo},
                 {"YNCMBOX", 88, IdYes}, {"YNCMBOX", 89, IdNo}, {"YNCMBOX", IdCancel, IdCancel}};
    for (const Case& c : cases) {
        TMsgDlg dlg(nullptr, c.resource, "cuidado!", "sobrescrever arquivo existente?");
        Script().AnswerDialog(c.resource).Press(c.button);
        EXPECT_EQ(dlg.Execute(), c.result) << c.resource << " " << c.button;
        const TInteractionRecord* r = Script().Last();
        EXPECT_EQ(r->caption, "cuidado!");
        EXPECT_EQ(r->Control(231)->text, "sobrescrever arquivo existente?");
    }
}

// --- text dialogs -------------------------------------------------------------------------

TEST(TGenDlg, EditsReadBackOnOkOnly) {
    LoadFixture();
    // The caller's strings are Windows-1252 while the script types and reads UTF-8, so the dialog
    // converts in both directions.
    std::string a = "x", b = Utf8ToCp1252("ângulo");
    {
        TGenDlg dlg(nullptr, "TESTGEN", 6, &a, &b);
        Script().AnswerDialog("TESTGEN").Type(211, "primeiro").Press(IdCancel);
        EXPECT_EQ(dlg.Execute(), IdCancel);
        EXPECT_EQ(Script().Last()->Control(212)->text, "ângul"); // shown as UTF-8, cut to 5 characters
    }
    EXPECT_EQ(a, "x");
    // The edit showed only five of the six characters, but cancelling leaves the caller's string
    // whole.
    EXPECT_EQ(b, Utf8ToCp1252("ângulo"));
    {
        TGenDlg dlg(nullptr, "TESTGEN", 6, &a, &b);
        Script().AnswerDialog("TESTGEN").Type(211, "primeiro").Type(212, "é").Press(IdOk);
        EXPECT_EQ(dlg.Execute(), IdOk);
    }
    EXPECT_EQ(a, "prime"); // at most maxLength - 1 characters
    EXPECT_EQ(b, "\xE9");  // Windows-1252
}

TEST(TGenBoolDlg, CheckBoxesFollowTheBooleans) {
    LoadFixture();
    // Opposite starting values, so clicking both boxes must swap them; a dialog that mixed up the
    // two pointers or ignored the initial state would be caught.
    bool one = true, two = false;
    std::string a = "1";
    {
        TGenBoolDlg dlg(nullptr, "TESTGEN", &one, &two, 10, &a);
        Script().AnswerDialog("TESTGEN").Click(271).Click(272).Press(IdCancel);
        dlg.Execute();
        // The click did reach the box, so the unchanged booleans below come from the cancel.
        EXPECT_TRUE(Script().Last()->Control(272)->checked);
    }
    EXPECT_TRUE(one);
    EXPECT_FALSE(two);
    {
        TGenBoolDlg dlg(nullptr, "TESTGEN", &one, &two, 10, &a);
        Script().AnswerDialog("TESTGEN").Click(271).Click(272).Type(211, "2").Press(IdOk);
        dlg.Execute();
    }
    EXPECT_FALSE(one);
    EXPECT_TRUE(two);
    EXPECT_EQ(a, "2");
    // The second boolean may be absent.
    TGenBoolDlg dlg(nullptr, "TESTGEN", &one, nullptr, 10, &a);
    Script().AnswerDialog("TESTGEN").Click(272).Press(IdOk);
    EXPECT_EQ(dlg.Execute(), IdOk);
}

TEST(TRadBtDlg, ChoiceIsTheCheckedButton) {
    LoadFixture();
    // The entry value does not preselect a button: the first one is checked at set-up, so pressing
    // OK straight away turns 3 into 1.
    int choice = 3;
    std::string text = "t";
    {
        TRadBtDlg dlg(nullptr, "TESTRAD", &choice, 20, &text);
        Script().AnswerDialog("TESTRAD").Press(IdOk); // the first button is checked at set-up
        dlg.Execute();
    }
    EXPECT_EQ(choice, 1);
    choice = 3;
    {
        TRadBtDlg dlg(nullptr, "TESTRAD", &choice, 20, &text);
        Script().AnswerDialog("TESTRAD").Click(253).Type(211, "novo").Press(IdOk);
        dlg.Execute();
    }
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(text, "novo");
    choice = 3;
    {
        TRadBtDlg dlg(nullptr, "TESTRAD", &choice, 20, &text);
        Script().AnswerDialog("TESTRAD").Click(252).Press(IdCancel);
        dlg.Execute();
    }
    EXPECT_EQ(choice, 3); // cancelled: the entry value stays
}

TEST(TInpDlg, PromptCaptionAndLimit) {
    std::string text = "AB";
    // Ten characters longer than the prompt label takes, to show that it is cut at 50.
    std::string longPrompt(60, 'p');
    TInpDlg dlg(nullptr, "segmento novo", longPrompt, &text, 6);
    Script().AnswerDialog("ONEINPUT").Type(211, "ABCDEFG").Press(IdOk);
    EXPECT_EQ(dlg.Execute(), IdOk);
    // The limit is one tighter than in TGenDlg: a size of 6 lets 4 characters through here, but 5
    // there.
    EXPECT_EQ(text, "ABCD"); // size - 2 characters
    const TInteractionRecord* r = Script().Last();
    EXPECT_EQ(r->caption, "segmento novo");
    EXPECT_EQ(r->Control(231)->text, std::string(50, 'p'));
}

TEST(TInp2Dlg, TwoAndThreeLines) {
    std::string a = "1", b = "2", c = "3";
    {
        TInp2Dlg dlg(nullptr, "ponto", "TWOINPUT", "x", "y", &a, &b, 10);
        Script().AnswerDialog("TWOINPUT").Type(211, "4").Type(212, "5").Press(IdOk);
        EXPECT_EQ(dlg.Execute(), IdOk);
        EXPECT_EQ(Script().Last()->Control(232)->text, "y");
    }
    EXPECT_EQ(a, "4");
    EXPECT_EQ(b, "5");
    {
        // The extra prompt and string fill label 233 and edit 213. The first two edits are not
        // typed into, so OK writes back the 4 and 5 they started with.
        TInp2Dlg dlg(nullptr, "ponto", "THREEINPUT", "x", "y", &a, &b, 10, "z", &c);
        Script().AnswerDialog("THREEINPUT").Type(213, "6").Press(IdOk);
        EXPECT_EQ(dlg.Execute(), IdOk);
        EXPECT_EQ(Script().Last()->Control(233)->text, "z");
    }
    EXPECT_EQ(c, "6");
    {
        TInp2Dlg dlg(nullptr, "ponto", "THREEINPUT", "x", "y", &a, &b, 10, "z", &c);
        Script().AnswerDialog("THREEINPUT").Type(211, "7").Type(213, "8").Press(IdCancel);
        dlg.Execute();
    }
    EXPECT_EQ(a, "4");
    EXPECT_EQ(c, "6");
}

// --- PromptInt ------------------------------------------------------------------------------

TEST(PromptInt, Table) {
    struct Case {
        const char* typed; // nullptr: cancelled
        int32_t lowest, highest;
        // 0 is an accepted number, 12 a cancel and 17 a number outside the limits. With 17 the
        // value is still stored, so 60 against a highest of 50 returns 17 and leaves 60; callers
        // must look at the code before using it.
        int code;
        int32_t value;
    } cases[] = {
        {"60", 1, 50, 17, 60},
        // Text that is no number keeps the dialog open (message 401); the
        // script then cancels it, and the value stays.
        {"  7x", 1, 50, 12, 33},
        {" 7 ", 1, 50, 0, 7},
        {nullptr, 1, 50, 12, 33},
        {"9999999999", 1, 50, 17, INT32_MAX},
        {"9999999999", 0, INT32_MAX, 0, INT32_MAX},
        {"-9999999999", INT32_MIN, 0, 0, INT32_MIN},
        {"abc", 1, 50, 12, 33},
        {"abc", 0, 50, 12, 33},
        {"3,5", 0, 50, 12, 33},
        {"50", 1, 50, 0, 50},
        {"0", 1, 50, 17, 0},
        {"-3", -5, 5, 0, -3},
    };
    for (const Case& c : cases) {
        // 33 is typed in none of the cases, so finding it afterwards proves that the value was not
        // written. Numbers too big for 32 bits are first cut to the nearest limit and then
        // compared, which is why 9999999999 passes when the highest is INT32_MAX.
        int32_t value = 33;
        if (c.typed)
            Script().AnswerDialog("ONEINPUT").Type(211, c.typed).Press(IdOk);
        else
            Script().AnswerDialog("ONEINPUT").Type(211, "5").Press(IdCancel);
        int code = PromptInt(nullptr, "número", "quantos?", c.lowest, c.highest, value);
        EXPECT_EQ(code, c.code) << (c.typed ? c.typed : "cancel");
        EXPECT_EQ(value, c.value) << (c.typed ? c.typed : "cancel");
    }
}

TEST(NumberFields, WholeTextMustBeANumber) {
    // Blanks around the number are allowed, but nothing else may be left over. The integer parser
    // also refuses "7." and "-1e2", though both are whole numbers, and cuts 99999999999 to
    // INT32_MAX where the real parser keeps it. Forms such as "inf" and "0x10", which the C
    // library's strtod takes, are refused.
    const struct {
        const char* text;
        std::optional<Real> real;
        std::optional<int32_t> integer;
    } cases[] = {
        {"3.5", 3.5L, std::nullopt},
        {" 2 ", 2.0L, 2},
        {"-1e2", -100.0L, std::nullopt},
        {"+.5", 0.5L, std::nullopt},
        {"7.", 7.0L, std::nullopt},
        {"-12", -12.0L, -12},
        {"99999999999", 99999999999.0L, INT32_MAX},
        {"3,5", 3.5L, std::nullopt}, // a Brazilian decimal comma
        {"3,5,1", std::nullopt, std::nullopt},
        {"3.5cm", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRealField(c.text), c.real);
        EXPECT_EQ(ParseIntegerField(c.text), c.integer);
    }
}

TEST(PromptInt, TextThatIsNoNumberIsRefusedInTheDialog) {
    int32_t value = 4;
    // Both answers go to one dialog: the first OK is refused and leaves it open, so the second
    // text is typed into the same field.
    Script().AnswerDialog("ONEINPUT").Type(211, "3,5").Press(IdOk).Type(211, "35").Press(IdOk);
    EXPECT_EQ(PromptInt(nullptr, "n", "n", 0, 100, value), 0);
    EXPECT_EQ(value, 35);
    const TInteractionRecord* dialog = nullptr;
    int refusals = 0;
    for (const TInteractionRecord& r : Script().Records()) {
        // The message box raised by the refusal is recorded too, so the dialog's record is picked
        // by kind and not by its place in the list.
        if (r.kind == TInteractionRecord::Kind::Dialog) dialog = &r;
        refusals += r.kind == TInteractionRecord::Kind::MessageBox && r.text == "não posso entender";
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->refusedCloses, 1);
    EXPECT_EQ(refusals, 1);
}

// An empty number field is told as an empty field, as every formula field tells it.
TEST(PromptInt, AnEmptyFieldIsSaidAsSuch) {
    for (const char* typed : {"", "  "}) {
        SCOPED_TRACE(std::string("[") + typed + "]");
        // Records pile up over the passes, so without clearing them the second pass would count
        // the first one's message box as well.
        Script().Clear();
        int32_t value = 4;
        Script().AnswerDialog("ONEINPUT").Type(211, typed).Press(IdOk).Type(211, "35").Press(IdOk);
        EXPECT_EQ(PromptInt(nullptr, "n", "n", 0, 100, value), 0);
        EXPECT_EQ(value, 35);
        int empty = 0, boxes = 0;
        for (const TInteractionRecord& r : Script().Records()) {
            boxes += r.kind == TInteractionRecord::Kind::MessageBox;
            empty += r.kind == TInteractionRecord::Kind::MessageBox && r.text == "campo vazio";
        }
        // Counting every box as well as the matching ones shows that the empty field does not also
        // bring up the message for text that is no number.
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(empty, 1);
    }
}

TEST(PromptInt, StartsFromTheValue) {
    int32_t value = -42;
    // Nothing is typed, so the result depends on the field being filled from the value, sign
    // included.
    Script().AnswerDialog("ONEINPUT").Press(IdOk);
    EXPECT_EQ(PromptInt(nullptr, "n", "n", -100, 100, value), 0);
    EXPECT_EQ(Script().Last()->Control(211)->text, "-42");
    EXPECT_EQ(value, -42);
}
