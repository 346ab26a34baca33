// The small dialogs of the construction windows against scripted users and fake
// windows: the mouse-mode toolbar, the shared do/undo dialog, the macro range and
// the label style.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/LabDlg.h"
#include "engine/dialogs/MacDlg.h"
#include "engine/dialogs/NumberList.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Codepage.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Script;

// Registers the test dialogs on the first call; later calls return at once, so the same resource
// text is not added twice. A failed assertion leaves only this function, before the flag is set,
// so the next test tries to load again.
void LoadFixtures() {
    static bool loaded = false;
    if (loaded) return;
    auto errors = AddResourceText("construction-dialogs-fixture.kvr", R"(
DIALOG TESTDOUNDO "fazer"
    STATIC 231 "um"
    EDIT 211 ""
    STATIC 232 "dois"
    EDIT 212 ""
    STATIC 233 "três"
    EDIT 213 ""
    STATIC 234 "quatro"
    EDIT 214 ""
    STATIC 235 "cinco"
    EDIT 215 ""
    RADIO 251 "a" GROUP
    RADIO 252 "b"
    RADIO 253 "c"
    BUTTON 91 "marcar" DEFAULT
    BUTTON 98 "desfazer"
    BUTTON 2 "fechar"
END
DIALOG TESTNUMBERS "números"
    COMBOBOX 295 "" DROPLIST
    BUTTON 1 "ok"
END
)");
    ASSERT_TRUE(errors.empty()) << errors[0];
    loaded = true;
}

// --- the shared do/undo dialog ---------------------------------------------------------------

// A window whose dialog command commits one step of its type, or fails.
struct TDoUndoWindow : TDoUndoHost, TUndoRedoHost {
    // The tests hand this same type to the dialog. The two must agree, because undo looks for a
    // last step of the type the dialog was given.
    static constexpr int16_t StepType = 114;
    THistory history;
    TFigureModel model;
    std::vector<TDoUndoTexts> done;
    std::vector<int> options;
    std::vector<int16_t> errors;
    // When set, the command reports code 2 and returns before it records texts or commits a step,
    // so a failed run leaves `done` and the history untouched.
    bool fail = false;

    // Step 0 is never undone: the figure starts from a first step.
    TDoUndoWindow() {
        // This step makes Count() 1 before the dialog has done anything, so one executed command
        // gives 2 and undoing it gives 1 again.
        history.BeginStep(11);
        EXPECT_EQ(history.CommitStep(), 0);
    }
    bool ExecDialogCommand(int16_t commandType, const TDoUndoTexts& texts, int option) override {
        EXPECT_EQ(commandType, 1);
        if (fail) {
            errors.push_back(2);
            return false;
        }
        done.push_back(texts);
        options.push_back(option);
        history.BeginStep(StepType);
        // CommitStep gives 0 on success, so the result is turned round into the true that tells
        // the dialog its command ran.
        return history.CommitStep() == 0;
    }
    void UndoStep(int16_t stepType) override { history.UndoRedo(stepType, model, *this); }
    void ShowError(int16_t code) override { errors.push_back(code); }
    void RebuildAfterUndoRedo() override {}
};

struct DoUndoDialog : ::testing::Test {
    void SetUp() override { LoadFixtures(); }
    TDoUndoWindow window;
};

// Unchanged input is executed once, and again only after an undo. The step count runs 1, 2 after
// the first do, still 2 after the repeated one, 1 after the undo and 2 after the next do.
TEST_F(DoUndoDialog, RepeatedDoIsNothingToDoUntilUndone) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "a", "30.0");
    ASSERT_TRUE(dlg.Create());
    dlg.UserClick(DoUndoDoId);
    ASSERT_EQ(window.done.size(), 1u);
    // The initial text was given as "a": initial texts are upper-cased on the way to the command
    // just like typed ones.
    EXPECT_EQ(window.done[0][0], "A");
    EXPECT_EQ(window.done[0][1], "30.0");
    // No radio button was clicked, so the option is the first one. Options count from 1: 251 gives
    // 1 and 253 gives 3.
    EXPECT_EQ(window.options[0], 1);

    dlg.UserClick(DoUndoDoId);
    EXPECT_EQ(window.done.size(), 1u);
    EXPECT_EQ(window.errors, std::vector<int16_t>{CodeNothingToDo});
    EXPECT_EQ(window.history.Count(), 2);

    dlg.UserClick(DoUndoUndoId);
    EXPECT_EQ(window.history.Count(), 1);
    dlg.UserClick(DoUndoDoId);
    EXPECT_EQ(window.done.size(), 2u);
    EXPECT_EQ(window.done[1], window.done[0]);
    EXPECT_EQ(window.errors.size(), 1u);

    // A changed text is new input; only the edits' texts count, not the option.
    dlg.UserTypeText(211, "b");
    dlg.UserClick(DoUndoDoId);
    EXPECT_EQ(window.done.size(), 3u);
    // The option goes from 1 to 2 while the texts stay the same, so the do is refused: three
    // commands in all and a second error.
    dlg.UserClick(252);
    dlg.UserClick(DoUndoDoId);
    EXPECT_EQ(window.done.size(), 3u);
    EXPECT_EQ(window.errors.size(), 2u);
    dlg.UserClick(IdCancel);
    EXPECT_TRUE(dlg.IsHidden());
}

// With a step of type 115 on top of the dialog's 114, undo must not reach past it. All three steps
// stay: the first one, 114 and 115.
TEST_F(DoUndoDialog, UndoTakesBackOnlyItsOwnStepType) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "A");
    ASSERT_TRUE(dlg.Create());
    dlg.UserClick(DoUndoDoId);
    window.history.BeginStep(115);
    ASSERT_EQ(window.history.CommitStep(), 0);
    dlg.UserClick(DoUndoUndoId);
    EXPECT_EQ(window.history.Count(), 3);
    EXPECT_EQ(window.history.Last()->type, 115);
}

// An empty initial text takes its edit and label out of use but keeps its place: "4" stays the
// fourth text and does not move up to the third. The fifth text is not passed at all and counts as
// empty too.
TEST_F(DoUndoDialog, EmptyInitialTextsHaveNoEditAndStayEmpty) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "A", "B", "", "4");
    ASSERT_TRUE(dlg.Create());
    for (int i = 0; i < DoUndoTextCount; ++i) {
        const bool present = i != 2 && i != 4;
        EXPECT_EQ(dlg.HasEdit(i), present) << i;
        EXPECT_EQ(dlg.IsItemVisible(DoUndoFirstEditId + i), present) << i;
        EXPECT_EQ(dlg.IsItemVisible(DoUndoFirstLabelId + i), present) << i;
    }
    // A text in a hidden edit does not reach the command.
    dlg.SetItemText(213, "X");
    dlg.UserClick(DoUndoDoId);
    ASSERT_EQ(window.done.size(), 1u);
    EXPECT_EQ(window.done[0], (TDoUndoTexts{"A", "B", "", "4", ""}));
}

// Input counts as used only once its command has succeeded. The second click therefore runs the
// same "A" instead of reporting that there is nothing to do, and the only error is the 2 of the
// failed run.
TEST_F(DoUndoDialog, FailedDoKeepsTheInputNew) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "A");
    ASSERT_TRUE(dlg.Create());
    window.fail = true;
    dlg.UserClick(DoUndoDoId);
    window.fail = false;
    dlg.UserClick(DoUndoDoId);
    EXPECT_EQ(window.done.size(), 1u);
    EXPECT_EQ(window.errors, std::vector<int16_t>{2});
}

TEST_F(DoUndoDialog, RepeatModeRunsUnchangedInputAgain) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "A");
    // Repeat mode switches off the check for unchanged input, so two clicks give two commands and
    // no error.
    dlg.SetRepeat(true);
    ASSERT_TRUE(dlg.Create());
    dlg.UserClick(DoUndoDoId);
    dlg.UserClick(DoUndoDoId);
    EXPECT_EQ(window.done.size(), 2u);
    EXPECT_TRUE(window.errors.empty());
}

TEST_F(DoUndoDialog, TextsAreReadUpperCasedAndCut) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "A", "B", "C");
    ASSERT_TRUE(dlg.Create());
    dlg.UserTypeText(211, "çé, ÿ, œ, ß");
    // Texts are cut to 39 characters: of these 45 the command receives 39, already in capitals.
    dlg.UserTypeText(212, std::string(45, 'x'));
    dlg.UserClick(253);
    dlg.UserClick(DoUndoDoId);
    ASSERT_EQ(window.done.size(), 1u);
    // The command gets codepage 1252 bytes, converted here for comparison. The capitals of ÿ and œ
    // do not lie at the usual distance of 32 from the small letters in that codepage, and ß has no
    // capital there, so it stays.
    EXPECT_EQ(Cp1252ToUtf8(window.done[0][0]), "ÇÉ, Ÿ, Œ, ß");
    EXPECT_EQ(window.done[0][1], std::string(39, 'X'));
    EXPECT_EQ(window.options[0], 3);
}

// Formulas keep their symbols as codes: typed π, √, ² and φ are stored as the
// formula bytes (not upper-cased into other letters) and shown again as typed.
TEST_F(DoUndoDialog, FormulaSymbolsAreKeptAsTheirCodes) {
    TDoUndoDlg dlg(nullptr, window, "TESTDOUNDO", 1, TDoUndoWindow::StepType, "2*\xE3", "B", "C");
    ASSERT_TRUE(dlg.Create());
    // The initial text holds the formula byte E3, which in codepage 1252 would be ã; the edit must
    // show π instead.
    EXPECT_EQ(dlg.GetItemText(211), "2*\u03C0");
    dlg.UserTypeText(212, "\u221A(2)+x\u00B2+\u03C6");
    dlg.UserClick(DoUndoDoId);
    ASSERT_EQ(window.done.size(), 1u);
    EXPECT_EQ(window.done[0][0], "2*\xE3");
    // Upper-casing has to tell letters from symbols: x becomes X, while FB, FD and E8, which are
    // û, ý and è in codepage 1252, must not turn into their capitals.
    EXPECT_EQ(window.done[0][1], "\xFB(2)+X\xFD+\xE8");
}

// --- the toolbar -------------------------------------------------------------------------------

struct TToolWindow : TToolHost {
    int16_t mode = 120;
    std::vector<int> hidden;
    int menuUpdates = 0;
    int16_t MouseMode() const override { return mode; }
    void SetMouseMode(int16_t m) override { mode = m; }
    // The span points into `hidden`, so the vector is filled before the dialog is built and left
    // alone while the dialog lives.
    std::span<const int> HiddenToolButtons() const override { return hidden; }
    void UpdateMenuChecks() override { ++menuUpdates; }
};

// Each row runs through a whole session: open in the start mode, click a button, try the hidden
// ones, change the mode from outside, close.
TEST(ToolDialog, ClickSetsTheModeAndKindsKeepTheirButtonsHidden) {
    struct TCase {
        const char* resource;
        TFigureGeometry geometry;
        std::vector<int> hidden; // what must never show
        int16_t startMode;
        int16_t click;
    } cases[] = {
        {"TOOLS2", TFigureGeometry::Euclidean, {}, 120, 128},
        {"TOOLS2", TFigureGeometry::Hyperbolic, {125}, 121, 126},
        {"TOOLS2", TFigureGeometry::Spherical, {127}, 123, 125},
        {"TOOLS3", TFigureGeometry::Space, {120, 121, 126, 127, 128}, 124, 122},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.resource + std::to_string(static_cast<int>(c.geometry)));
        TToolWindow window;
        window.mode = c.startMode;
        auto hidden = HiddenToolButtonsOf(c.geometry);
        // The window gets its list from the engine, while the row spells out the expected ids
        // itself. The visibility loops thus check both the engine's list and the dialog's use of
        // it.
        window.hidden.assign(hidden.begin(), hidden.end());
        TToolDlg dlg(nullptr, window, c.resource);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.CheckedMode(), c.startMode);
        for (int id = FirstMouseMode; id <= LastMouseMode; ++id) {
            const bool hide = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
            EXPECT_EQ(dlg.IsItemVisible(id), !hide) << id;
        }

        dlg.UserClick(c.click);
        EXPECT_EQ(window.mode, c.click);
        // Exactly one update: creating the dialog asks for none, the click for one.
        EXPECT_EQ(window.menuUpdates, 1);
        // A hidden button takes no click.
        for (int id : c.hidden) {
            dlg.UserClick(id);
            EXPECT_EQ(window.mode, c.click) << id;
        }
        // The window changed its mode from the menu.
        window.mode = c.startMode;
        // The dialog does not follow the window's mode by itself here; ShowMode moves the check
        // mark. The loop below makes sure that this does not bring a hidden button back.
        dlg.ShowMode();
        EXPECT_EQ(dlg.CheckedMode(), c.startMode);
        for (int id = FirstMouseMode; id <= LastMouseMode; ++id) {
            const bool hide = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
            EXPECT_EQ(dlg.IsItemVisible(id), !hide) << id;
        }
        // Closing must ask for one update more, counted from here so that the steps before do not
        // matter.
        const int updates = window.menuUpdates;
        dlg.UserClick(IdCancel);
        EXPECT_TRUE(dlg.IsHidden());
        EXPECT_EQ(window.menuUpdates, updates + 1);
    }
}

TEST(ToolDialog, ModeOutsideTheToolbarChecksNoButton) {
    TToolWindow window;
    TToolDlg dlg(nullptr, window, "TOOLS2");
    ASSERT_TRUE(dlg.Create());
    // A button is checked first, so that mode 0 has a check mark to clear. CheckedMode gives 0
    // when no button is checked.
    dlg.UserClick(122);
    window.mode = 0;
    dlg.ShowMode();
    EXPECT_EQ(dlg.CheckedMode(), 0);
}

// --- the macro range ---------------------------------------------------------------------------

struct TMacroWindow : TMacroHost {
    THistory history;
    // The range the dialog opens with; the tests count on it where only one end is moved or the
    // dialog is cancelled.
    TMacroRange range{2, 3};
    // Counts the stores, since storing an unchanged range could not be told from not storing at
    // all by looking at `range`.
    int rangeStores = 0;
    std::vector<int16_t> errors;
    const THistory& MacroHistory() const override { return history; }
    TMacroRange MacroRange() const override { return range; }
    void SetMacroRange(TMacroRange r) override {
        range = r;
        ++rangeStores;
    }
    void ShowError(int16_t code) override { errors.push_back(code); }
};

// A history of the given types and its listing: a heading, the steps "00: ...",
// and a value line after them.
struct TMacroFixture {
    TMacroWindow window;
    std::string listing;
    explicit TMacroFixture(std::vector<int16_t> types) {
        // The heading and the blank line take list indexes 0 and 1, so step 0 stands at 2 and step
        // 5 at 7.
        listing = "figura\r\n\r\n";
        for (int16_t t : types) {
            window.history.BeginStep(t);
            EXPECT_EQ(window.history.CommitStep(), 0);
            const int n = window.history.Count() - 1;
            // Numbers below ten get a leading zero: step 7 is listed as "07: passo", step 12 as
            // "12: passo".
            listing += (n < 10 ? "0" : "") + std::to_string(n) + ": passo\r\n";
        }
        listing += "\r\nA = 1.0\r\n";
    }
    // The list index of step n.
    static int Line(int n) { return n + 2; }
};

// A stop higher up in the list than the start cannot give a backward range. From 2 ... 3, start 5
// pushes the end to 5; stop 2 lies before the start, so the range remains 5 ... 5.
TEST(MacroDialog, StopAboveStartGivesOneStep) {
    TMacroFixture f({200, 201, 202, 203, 204, 205, 206});
    std::string given = "A,B", result = "C";
    // The script is shared by the tests, so what an earlier one left is cleared. The answers must
    // be queued before Execute, which uses them while it runs the dialog.
    Script().Clear();
    Script()
        .AnswerDialog("MACDEF")
        .Select(MacroListId, TMacroFixture::Line(5))
        .Press(MacroStartId)
        .Select(MacroListId, TMacroFixture::Line(2))
        .Press(MacroStopId)
        .Type(MacroGivenId, "a, b")
        .Type(MacroResultId, "D")
        .Press(IdOk);
    TMacDlg dlg(nullptr, f.window, f.listing, &given, &result);
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(f.window.range.first, 5);
    EXPECT_EQ(f.window.range.last, 5);
    // The text comes back as typed, small letters and blank included, unlike the texts of the
    // do/undo dialog.
    EXPECT_EQ(given, "a, b");
    EXPECT_EQ(result, "D");
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->caption, "macro = passos 5 ... 5");
    EXPECT_TRUE(f.window.errors.empty());
}

// The end is never chosen here: start 6 lies after the old end 3, so the end moves along and the
// range becomes 6 ... 6.
TEST(MacroDialog, StartBelowTheLastStepMovesIt) {
    TMacroFixture f({200, 201, 202, 203, 204, 205, 206});
    std::string given, result;
    Script().Clear();
    Script()
        .AnswerDialog("MACDEF")
        .Select(MacroListId, TMacroFixture::Line(6))
        .Press(MacroStartId)
        .Press(IdOk);
    TMacDlg dlg(nullptr, f.window, f.listing, &given, &result);
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(f.window.range.first, 6);
    EXPECT_EQ(f.window.range.last, 6);
}

TEST(MacroDialog, LinesThatListNoStepAreNoChoice) {
    TMacroFixture f({200, 201, 202, 203});
    std::string given = "A", result = "B";
    // Counted from the listing to find its last line. Four steps give 8 lines: heading, blank,
    // steps 0 to 3, blank and the value, which thus has index 7.
    const int lines = static_cast<int>(SplitListingLines(f.listing).size());
    Script().Clear();
    Script()
        .AnswerDialog("MACDEF")
        .Press(MacroStartId)    // nothing selected
        .Select(MacroListId, 0) // the heading
        .Press(MacroStopId)
        .Select(MacroListId, lines - 1) // the value after the steps
        .Press(MacroStartId)
        .Press(IdCancel);
    TMacDlg dlg(nullptr, f.window, f.listing, &given, &result);
    EXPECT_EQ(dlg.Execute(), IdCancel);
    // Each of the three presses is refused with the same code: no selection, a heading and a value
    // line are treated alike, and the range in the caption does not move.
    EXPECT_EQ(f.window.errors, (std::vector<int16_t>{15, 15, 15}));
    EXPECT_EQ(Script().Last()->caption, "macro = passos 2 ... 3");
    EXPECT_EQ(f.window.rangeStores, 0);
    EXPECT_EQ(given, "A");
    EXPECT_EQ(result, "B");
}

// Types that cannot be repeated are looked for only between the two ends of the range, both
// included. Where several lie inside, the later step gives the code: 144 followed by 121 yields
// 111, not 112.
TEST(MacroDialog, RangesHoldingUnrepeatableStepsAreRefused) {
    struct TCase {
        std::vector<int16_t> types; // steps 0, 1, ...; the range is 1 .. 3
        int16_t code;
    } cases[] = {
        {{200, 120, 200, 200}, 110},  {{200, 200, 121, 200}, 111}, {{200, 200, 200, 144}, 112},
        {{200, 80, 200, 200}, 113},   {{200, 11, 200, 200}, 113},  {{200, 90, 200, 200}, 113},
        {{200, 81, 91, 145, 120}, 0}, // the refused type lies after the range
        {{120, 200, 200, 200}, 0},    // and before it
        {{200, 120, 200, 144}, 112},  // the last refused step decides
        {{200, 144, 121, 200}, 111},
    };
    for (const TCase& c : cases) {
        TMacroFixture f(c.types);
        f.window.range = {1, 3};
        // The check is called directly first and then through the OK button, so that the function
        // and the dialog are held to the same codes.
        EXPECT_EQ(MacroRangeRefusal(f.window.history, f.window.range), c.code);
        std::string given = "A", result = "B";
        Script().Clear();
        // No cancel is scripted. When OK is refused the dialog stays open with no answers left,
        // and the run then ends as IdCancel.
        Script().AnswerDialog("MACDEF").Type(MacroGivenId, "C").Press(IdOk);
        TMacDlg dlg(nullptr, f.window, f.listing, &given, &result);
        const int end = dlg.Execute();
        if (c.code) {
            EXPECT_EQ(end, IdCancel);
            EXPECT_EQ(f.window.errors, std::vector<int16_t>{c.code});
            EXPECT_EQ(Script().Last()->refusedCloses, 1);
            EXPECT_EQ(f.window.rangeStores, 0);
            // The typed "C" must not reach the caller after a refusal; the caller's strings change
            // only when OK is accepted.
            EXPECT_EQ(given, "A");
        } else {
            EXPECT_EQ(end, IdOk);
            EXPECT_TRUE(f.window.errors.empty());
            // An accepted OK stores the range once, even though it is still the 1 ... 3 the dialog
            // started with.
            EXPECT_EQ(f.window.rangeStores, 1);
            EXPECT_EQ(given, "C");
        }
    }
}

TEST(MacroDialog, MessagesHaveTheirTexts) {
    // The message for an error code is the string resource numbered 400 plus that code.
    EXPECT_EQ(LoadString(400 + CodeMacroRenamesLabels), "macro mudar as legendas");
    EXPECT_EQ(LoadString(400 + CodeMacroTakesMouseData), "macro incluir dados do mouse");
    EXPECT_EQ(LoadString(400 + CodeMacroDeletesLines), "macro apagar todas as retas");
    EXPECT_EQ(LoadString(400 + CodeMacroRandom), "macro criar elementos aleatórios");
    EXPECT_EQ(LoadString(400 + CodeMakeSelection), "faça uma seleção");
    EXPECT_EQ(MacroCaption({0, 12}), "macro = passos 0 ... 12");
}

// A line end closes its line and does not open another, so a final one adds no empty entry. Blank
// lines inside are kept, as list indexes are counted over them.
TEST(MacroDialog, ListingLines) {
    EXPECT_EQ(SplitListingLines("00: a\r\n01: b\r\n"), (std::vector<std::string>{"00: a", "01: b"}));
    EXPECT_EQ(SplitListingLines("x\r\n\r\ny"), (std::vector<std::string>{"x", "", "y"}));
    EXPECT_TRUE(SplitListingLines("").empty());
    // A step line is digits followed directly by a colon; everything else gives -1. The largest
    // number taken is 32766, and an overlong run of digits must be rejected rather than wrap round
    // to a valid step.
    struct TCase {
        const char* line;
        int step;
    } cases[] = {
        {"07: reta", 7}, {"0119: x", 119}, {"32766: x", 32766}, {"32767: x", -1}, {"99999999999: x", -1},
        {"A = 1.0", -1}, {"12 ab", -1},    {": x", -1},         {"", -1},         {"7", -1}};
    for (const TCase& c : cases)
        EXPECT_EQ(StepNumberOfLine(c.line), c.step) << c.line;
}

// --- the label style ---------------------------------------------------------------------------

struct TLabelWindow : TLabelHost {
    TFigureModel model;
    int modified = 0, redraws = 0;
    TFigureModel& LabelFigure() override { return model; }
    void SetModified() override { ++modified; }
    void RedrawFigure() override { ++redraws; }
};

// Points A .. E; C and D undefined.
void FivePoints(TFigureModel& m) {
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(m.AddPoint(i, 0, 0, -1), i);
    // Cleared only after the points are added; C and D keep their places and attributes but count
    // as undefined.
    m.defined[2] = 0;
    m.defined[3] = 0;
    for (int i = 0; i < 5; ++i) {
        // Every point starts with its label shown and a filled dot, so that hiding labels or
        // setting another mark leaves a visible difference.
        m.attrs[i].labelShown = 1;
        m.attrs[i].mark = PointMarkFilledDot;
    }
}

// The small letters "c,d" are taken as points C and D. Both get the new attributes, but since
// neither is defined, nothing is reported as modified and nothing is redrawn.
TEST(LabelDialog, UndefinedPointsChangeWithoutModifyingTheDocument) {
    TLabelWindow window;
    FivePoints(window.model);
    Script().Clear();
    Script()
        .AnswerDialog("LABHIDE")
        .Type(LabelStyleListId, "c,d")
        .Click(254)
        .Click(LabelStyleShownId)
        .Press(LabelStyleApplyId)
        .Press(IdCancel);
    TLabDlg dlg(nullptr, window);
    dlg.Execute();
    for (int i : {2, 3}) {
        EXPECT_EQ(window.model.attrs[i].labelShown, 0) << i;
        EXPECT_EQ(window.model.attrs[i].mark, PointMarkDiagonalCross) << i;
    }
    for (int i : {0, 1, 4}) {
        EXPECT_EQ(window.model.attrs[i].labelShown, 1) << i;
        EXPECT_EQ(window.model.attrs[i].mark, PointMarkFilledDot) << i;
    }
    EXPECT_EQ(window.modified, 0);
    EXPECT_EQ(window.redraws, 0);
}

TEST(LabelDialog, StartsWithEveryPointAndAppliesToDefinedOnes) {
    TLabelWindow window;
    FivePoints(window.model);
    Script().Clear();
    // As set up: all points, label shown, no mark.
    Script().AnswerDialog("LABHIDE").Press(LabelStyleApplyId).Press(IdCancel);
    TLabDlg dlg(nullptr, window);
    dlg.Execute();
    const TInteractionRecord* r = Script().Last();
    ASSERT_NE(r, nullptr);
    // The dialog fills in the range of all points itself, undefined ones included, so applying it
    // at once reaches C and D as well.
    EXPECT_EQ(r->Control(LabelStyleListId)->text, "A-E");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window.model.attrs[i].labelShown, 1) << i;
        EXPECT_EQ(window.model.attrs[i].mark, PointMarkNone) << i;
    }
    // One notice for the whole apply, not one for each of the points it changed.
    EXPECT_EQ(window.modified, 1);
    EXPECT_EQ(window.redraws, 1);
}

TEST(LabelDialog, MarksFollowTheRadioButtons) {
    for (int k = 0; k < LabelStyleMarkCount; ++k) {
        TLabelWindow window;
        FivePoints(window.model);
        Script().Clear();
        Script()
            .AnswerDialog("LABHIDE")
            .Type(LabelStyleListId, "B")
            .Click(LabelStyleFirstMarkId + k)
            .Press(LabelStyleApplyId)
            .Press(IdCancel);
        TLabDlg dlg(nullptr, window);
        dlg.Execute();
        // The radio buttons are numbered in the order of the mark values, so the offset k from the
        // first button is itself the mark that B must get.
        EXPECT_EQ(window.model.attrs[1].mark, k);
        EXPECT_EQ(window.modified, 1);
    }
}

TEST(LabelDialog, EmptyFigureAndUnknownLabels) {
    TLabelWindow window;
    // Applied before any point exists: a range over an empty figure matches nothing and gives 0.
    EXPECT_EQ(ApplyLabelStyle(window.model, "A-Z", true, 2), 0);
    FivePoints(window.model);
    EXPECT_EQ(ApplyLabelStyle(window.model, "Q, R9", true, 2), 0);
    // Q names no point and is passed over without stopping the rest, so A and E are still changed
    // and the result is 2.
    EXPECT_EQ(ApplyLabelStyle(window.model, "A, Q, E", false, 4), 2);
    EXPECT_EQ(window.model.attrs[4].mark, 4);
    EXPECT_EQ(window.model.attrs[4].labelShown, 0);
}

// --- number lists ------------------------------------------------------------------------------

TEST(NumberList, FillsAndSelects) {
    LoadFixtures();
    TDialog dlg(nullptr, "TESTNUMBERS");
    // The fill must replace what the list held: with "old" still there the count would be 51. The
    // dialog is not created here; its lists can be filled and read before that.
    dlg.AddString(295, "old");
    FillNumberList(dlg, 295, 1, 50, 5);
    ASSERT_EQ(dlg.ItemCount(295), 50);
    EXPECT_EQ(dlg.ItemString(295, 0), "1");
    EXPECT_EQ(dlg.ItemString(295, 49), "50");
    // The last argument is an index, not a number from the list: 5 selects the sixth entry, "6".
    EXPECT_EQ(dlg.GetSelIndex(295), 5);
    // The arguments are first number, count and selection: -2 and 3 list -2, -1 and 0. Index 7
    // lies past the end, which leaves nothing selected.
    FillNumberList(dlg, 295, -2, 3, 7);
    EXPECT_EQ(dlg.ItemString(295, 0), "-2");
    EXPECT_EQ(dlg.ItemCount(295), 3);
    EXPECT_EQ(dlg.GetSelIndex(295), -1);
}

} // namespace
} // namespace kv
