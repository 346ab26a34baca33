// The mouse modes, option toggles, label commands, the small dialogs, data
// collection and the PiCTeX export of a construction window.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/commands/OptionIds.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/support/OptionsTestWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "platform/FontDialog.h"
#include "platform/Resources.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"
#include "view/TeXDlg.h"
#include "view/TexCheck.h"

using namespace kv;
using kvtest::AnswerPrompt;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TOptionsTestWin;

namespace {

// --- toggles --------------------------------------------------------------------------------

TEST(OptionCommands, NegativeAnglesTurnCounterClockwiseOnAndItsEndTurnsThemOff) {
    TOptionsTestWin w;
    // The state is held by reference, so each check below reads what the latest command left
    // behind; a copy would freeze the starting values.
    const TCommandState& s = w.CommandState();
    ASSERT_TRUE(s.positiveAngles);
    ASSERT_FALSE(s.counterClockwise);
    // The rows run in order on one window, and each starts from the state the row before left, so
    // they cannot be reordered or dropped singly. The second row, for example, turns both options
    // off only because the first turned both on.
    struct TCase {
        int command;
        bool negative, counterClockwise; // after the command
    } steps[] = {
        {CmNegativeAnglesId, true, true},     // on: also counter-clockwise
        {CmCounterClockwiseId, false, false}, // off: negative angles go too
        {CmCounterClockwiseId, false, true},  // on alone
        {CmNegativeAnglesId, true, true},     {CmNegativeAnglesId, false, true}, // off alone
    };
    for (const TCase& c : steps) {
        ASSERT_TRUE(w.Command(c.command));
        // The state stores positive angles while the table speaks of negative ones, hence the
        // negation.
        EXPECT_EQ(!s.positiveAngles, c.negative) << c.command;
        EXPECT_EQ(s.counterClockwise, c.counterClockwise) << c.command;
        // The menu's check marks follow.
        EXPECT_EQ(w.QueryCommand(CmNegativeAnglesId).Checked(), std::optional<bool>(c.negative));
        EXPECT_EQ(w.QueryCommand(CmCounterClockwiseId).Checked(), std::optional<bool>(c.counterClockwise));
    }
}

TEST(OptionCommands, EachToggleFlipsItsOptionAndBack) {
    TOptionsTestWin w;
    struct TCase {
        int command;
        // Takes the window and not the command state, because the options live in different
        // places: the command state, the history and the expression engine.
        std::function<bool(TOptionsTestWin&)> option;
    } cases[] = {
        {CmAllowMouseDeleteId, [](TOptionsTestWin& x) { return x.CommandState().allowMouseDelete; }},
        {CmCopyAttributesId, [](TOptionsTestWin& x) { return x.CommandState().copyAttributes; }},
        {CmFillCopyId, [](TOptionsTestWin& x) { return x.CommandState().fillCopy; }},
        {CmMonitorTracesId, [](TOptionsTestWin& x) { return x.CommandState().monitorTraces; }},
        {CmCollectDataId, [](TOptionsTestWin& x) { return x.CommandState().dataCollection; }},
        {CmSaveLabelsId, [](TOptionsTestWin& x) { return x.History().saveLabels; }},
        {CmShowUnitsId, [](TOptionsTestWin& x) { return x.Expr().ShowUnits(); }},
    };
    for (const TCase& c : cases) {
        // The starting value is read and not assumed, so the test holds whatever an option's
        // default is: one command must invert it and a second must bring it back.
        const bool before = c.option(w);
        ASSERT_TRUE(w.Command(c.command)) << c.command;
        EXPECT_EQ(c.option(w), !before) << c.command;
        EXPECT_EQ(w.QueryCommand(c.command).Checked(), std::optional<bool>(!before)) << c.command;
        ASSERT_TRUE(w.Command(c.command));
        EXPECT_EQ(c.option(w), before) << c.command;
    }
}

TEST(OptionCommands, MonitoringTracesReachesTheOpenGraphWindow) {
    TOptionsTestWin w;
    // The graph window is open before the command runs, so the option has to be carried over to
    // that window's own command state, both when it goes on and when it goes off.
    w.OpenGraph();
    ASSERT_TRUE(w.Command(CmMonitorTracesId));
    EXPECT_TRUE(w.GraphWindow()->CommandState().monitorTraces);
    ASSERT_TRUE(w.Command(CmMonitorTracesId));
    EXPECT_FALSE(w.GraphWindow()->CommandState().monitorTraces);
}

// --- mouse modes, the toolbar and the menu --------------------------------------------------

TEST(OptionCommands, MouseModesFollowTheCommandsAndTheToolbarShowsThem) {
    TOptionsTestWin w;
    // The modes are consecutive command ids and the current mode is the id itself. The loop leaves
    // LastMouseMode current, which the checks after it rely on.
    for (int id = FirstMouseMode; id <= LastMouseMode; ++id) {
        ASSERT_TRUE(w.Command(id));
        EXPECT_EQ(w.MouseMode(), id);
    }
    EXPECT_EQ(w.QueryCommand(LastMouseMode).Checked(), std::optional<bool>(true));
    EXPECT_EQ(w.QueryCommand(FirstMouseMode).Checked(), std::optional<bool>(false));
    EXPECT_EQ(w.QueryCommand(CmToolbarId).Checked(), std::optional<bool>(false));
    // The toolbar is first requested after the mode was set, so it has to take up the current mode
    // when it opens; later changes reach it while it is open.
    ASSERT_TRUE(w.Command(CmToolbarId));
    EXPECT_EQ(w.QueryCommand(CmToolbarId).Checked(), std::optional<bool>(true));
    TToolDlg* toolbar = w.Toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->IsVisible());
    EXPECT_EQ(toolbar->CheckedMode(), LastMouseMode);
    ASSERT_TRUE(w.Command(MouseModeCoordinates));
    EXPECT_EQ(toolbar->CheckedMode(), MouseModeCoordinates);
    // A second request shows the same toolbar.
    ASSERT_TRUE(w.Command(CmToolbarId));
    EXPECT_EQ(w.Toolbar(), toolbar);
}

TEST(OptionCommands, SolidWindowsTakeTheToolbarOfSpace) {
    struct TCase {
        TFigureCapacities capacities;
        const char* resource;
    } cases[] = {{TFigureCapacities::Plane(), "TOOLS2"},
                 {TFigureCapacities::Spherical(), "TOOLS2"},
                 {TFigureCapacities::Solid(), "TOOLS3"}};
    for (const TCase& c : cases) {
        // The capacities are a constructor argument, so each row needs its own window. Spherical
        // windows share the toolbar of the plane.
        TMacWin w(nullptr, "janela", c.capacities);
        ASSERT_TRUE(w.Command(CmToolbarId));
        ASSERT_NE(w.Toolbar(), nullptr);
        EXPECT_EQ(w.Toolbar()->ResourceName(), c.resource);
    }
}

TEST(OptionCommands, ButtonMenusCarryTheRightButtonsPartAndReachHandlers) {
    TOptionsTestWin w;
    for (const char* name : {"MOUSEMODES2", "MOUSEMODES3"}) {
        const TMenuTemplate* menu = FindMenuTemplate(name);
        ASSERT_NE(menu, nullptr) << name;
        // Everything below reads items[0], so the template must hold exactly one top-level popup.
        ASSERT_EQ(menu->items.size(), 1u);
        int withRightPart = 0;
        for (const TMenuItem& item : menu->items[0].items) {
            if (item.kind != TMenuItem::Kind::Command) continue;
            EXPECT_TRUE(w.HasHandler(item.id)) << name << " " << item.id;
            // The right button's part of an item follows a tab in its text. The comparison adds 1
            // when a tab is found and 0 otherwise.
            withRightPart += item.text.find('\t') != std::string::npos;
        }
        // Segments, rays, lines, circles, dragging and coordinates.
        EXPECT_EQ(withRightPart, 6) << name;
    }
    // Index 4 counts every entry of the popup, whatever its kind, so an entry inserted above this
    // one moves it and the index has to follow.
    EXPECT_NE(FindMenuTemplate("MOUSEMODES3")->items[0].items[4].text.find("Editar coords (BD)"),
              std::string::npos);
}

TEST(OptionCommands, RecentringPushesTheViewAndCentresTheClickedPoint) {
    TOptionsTestWin w;
    w.MoveWindow({10, 10, 400, 300});
    ASSERT_TRUE(w.Create());
    w.SyncView();
    ASSERT_EQ(w.SetViewBox(0, 0, 4, 3, false), 0);
    const size_t stack = w.View().StackSize();
    const Real halfWidth = w.ViewState().halfWidth;
    // Setting the view may have marked the window as modified; the mark is cleared so that the
    // check at the end speaks of the recentring alone.
    w.SetModified(false);
    // The world point under the pixel is taken before the recentring. Afterwards the same pixel
    // stands for another point, and the comparison with the centre would mean nothing.
    TVec2 target;
    w.PixelToWorld({300, 60}, &target);
    w.RecentreViewAt({300, 60});
    EXPECT_NEAR(static_cast<double>(w.ViewState().centre.x), static_cast<double>(target.x), 1e-12);
    EXPECT_NEAR(static_cast<double>(w.ViewState().centre.y), static_cast<double>(target.y), 1e-12);
    EXPECT_NEAR(static_cast<double>(w.ViewState().halfWidth), static_cast<double>(halfWidth), 1e-12);
    EXPECT_EQ(w.View().StackSize(), stack + 1);
    EXPECT_TRUE(w.IsModified());
    w.Destroy();
}

// --- labels -----------------------------------------------------------------------------------

TEST(OptionCommands, PointMarksAllTakeTheLastPointsMarkPlusOne) {
    struct TCase {
        // Marks cycle through 0 to 4: a last mark of 3 gives 4, and 4 wraps round to 0. A last
        // mark outside that range, such as 9 or -7, gives 0 as well.
        int16_t last, expected;
    } cases[] = {{0, 1}, {1, 2}, {3, 4}, {4, 0}, {9, 0}, {-7, 0}};
    for (const TCase& c : cases) {
        TOptionsTestWin w;
        TFigureModel& f = w.Figure();
        for (int i = 0; i < 3; ++i)
            ASSERT_GE(f.AddPoint(i, i, 1, -1), 0);
        // The first point gets a mark of its own. If each point advanced its own mark, this one
        // would end at 3, a value that no row expects.
        f.attrs[0].mark = 2;
        f.attrs[2].mark = c.last;
        ASSERT_TRUE(w.Command(CmPointMarksId));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.attrs[i].mark, c.expected) << "last mark " << c.last;
        EXPECT_TRUE(w.IsModified());
    }
}

TEST(OptionCommands, LabelOffsetsGoOnTopOrBesideForEveryPoint) {
    TOptionsTestWin w;
    TFigureModel& f = w.Figure();
    ASSERT_GE(f.AddPoint(1, 1, 1, -1), 0);
    // The offsets start away from both 0 and 10, so the values checked below must have been
    // written by the commands.
    f.attrs[0].offsetX = -30;
    f.attrs[0].offsetY = 7;
    ASSERT_TRUE(w.Command(CmLabelsOnTopId));
    EXPECT_EQ(w.OptionCommands().DefaultLabelOffset(), 0);
    EXPECT_EQ(f.attrs[0].offsetX, 0);
    EXPECT_EQ(f.attrs[0].offsetY, 0);
    // Slots of points still to come too.
    EXPECT_EQ(f.attrs[MaxPoints - 1].offsetX, 0);
    ASSERT_TRUE(w.Command(CmLabelsBesideId));
    EXPECT_EQ(w.OptionCommands().DefaultLabelOffset(), 10);
    EXPECT_EQ(f.attrs[0].offsetX, 10);
    EXPECT_EQ(f.attrs[0].offsetY, 10);
    EXPECT_EQ(f.attrs[MaxPoints - 1].offsetY, 10);
}

TEST(OptionCommands, PointSizeTakesPositiveIntegersOnly) {
    struct TCase {
        const char* typed; // null: cancelled
        int16_t size;
        int messages14;
    } cases[] = {{"7", 7, 0}, {"0", 4, 1}, {"-3", 4, 1}, {nullptr, 4, 0}};
    for (const TCase& c : cases) {
        TOptionsTestWin w;
        Script().Clear();
        // 4 is the size that the refused and the cancelled rows must keep.
        w.MutableView().SetPointSize(4);
        AnswerPrompt(c.typed);
        ASSERT_TRUE(w.Command(CmPointSizeId));
        EXPECT_EQ(w.ViewState().pointSize, c.size) << (c.typed ? c.typed : "cancel");
        // Cancelling is silent, while a number that is not positive brings one message; both leave
        // the size as it was.
        EXPECT_EQ(CountMessages(CodePositiveValue), c.messages14);
        EXPECT_EQ(w.IsModified(), c.size != 4);
        // The prompt leaves a record even when it is cancelled, so its caption can be checked in
        // every row.
        const TInteractionRecord* prompt = Script().Records().empty() ? nullptr : &Script().Records()[0];
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->caption, "tamanho do ponto é um inteiro positivo");
    }
}

TEST(OptionCommands, FontChoicesModifyTheDocument) {
    struct TCase {
        int command;
        // A chosen font marks the document as modified, with one exception: the axis label font
        // while the axes are not shown. Cancelling leaves the mark alone in the rows of both
        // commands.
        bool axes, chosen, modified;
    } cases[] = {
        {CmLabelFontId, false, true, true},      {CmLabelFontId, false, false, false},
        {CmAxisLabelFontId, true, true, true},   {CmAxisLabelFontId, false, true, false},
        {CmAxisLabelFontId, true, false, false},
    };
    for (const TCase& c : cases) {
        TOptionsTestWin w;
        w.Fonts().fontsBelongToDocument = false;
        w.MutableAxesSettings().axesShown = c.axes;
        Script().Clear();
        // The answer has to be queued before the command runs, because the command opens the font
        // dialog and takes the answer from the script.
        if (c.chosen)
            Script().AnswerFont(TFontChoice{});
        else
            Script().AnswerFontCancel();
        ASSERT_TRUE(w.Command(c.command));
        EXPECT_EQ(w.IsModified(), c.modified) << c.command << " axes " << c.axes << " chosen " << c.chosen;
        // Exactly one font dialog must have opened in each row, also for the axis labels while the
        // axes are hidden.
        ASSERT_EQ(Script().Records().size(), 1u);
        EXPECT_EQ(Script().Records()[0].kind, TInteractionRecord::Kind::Font);
    }
}

TEST(OptionCommands, LabelStyleOpensItsDialog) {
    TOptionsTestWin w;
    Script().Clear();
    Script().AnswerDialog("LABHIDE").Press(IdCancel);
    ASSERT_TRUE(w.Command(CmLabelStyleId));
    // No answer left over means that the dialog named LABHIDE did open and used it up.
    EXPECT_EQ(Script().PendingAnswers(), 0u);
}

TEST(OptionCommands, HeaderEditsTheFigureDescription) {
    TOptionsTestWin w;
    Script().Clear();
    // The old text differs from the typed one, so the check below cannot pass on a description
    // that was left unchanged.
    w.SetFigureDescription("antiga");
    AnswerPrompt("uma figura nova");
    ASSERT_TRUE(w.Command(CmHeaderId));
    EXPECT_EQ(w.FigureDescription(), "uma figura nova");
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(Script().Records().at(0).caption, "história inicial");
    EXPECT_EQ(Script().Records().at(0).Control(211)->text, "uma figura nova");
}

TEST(OptionCommands, SwapDialogStartsWithTheFirstAndLastLabels) {
    TOptionsTestWin w;
    // Four points take the labels A to D in order, so the first and last labels differ from those
    // of their neighbours.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(w.AddPointStep(i, 0), 0);
    ASSERT_TRUE(w.Command(CmSwapLabelsId));
    auto* dialog = dynamic_cast<TDoUndoDlg*>(w.SwapDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Texts()[0], "A");
    EXPECT_EQ(dialog->Texts()[1], "D");
    EXPECT_EQ(dialog->CommandType(), 12);
    EXPECT_EQ(dialog->UndoStepType(), 123);
    EXPECT_TRUE(dialog->IsVisible());
    // Its "do" is the window's swap.
    TDoUndoTexts texts{"A", "D"};
    // The command goes to the host directly, without the button, using the type that the dialog
    // itself reports. That ties the dialog's type to the window's swap.
    ASSERT_TRUE(w.DoUndoHost().ExecDialogCommand(dialog->CommandType(), texts, 0));
    std::string label;
    w.LabelOf(0, label);
    // Point 0 keeps its index and now carries the other label: the swap exchanges labels, not
    // points.
    EXPECT_EQ(label, "D");
}

// What the swap dialog's "trocar" does with what was typed: two labels in any case
// are swapped; a label with itself, a field naming two points or an unknown label
// is refused with its message, never passed over without a word.
TEST(OptionCommands, SwapDialogSwapsOrSaysWhy) {
    const struct {
        const char *first, *second;
        int16_t code; // 0: swapped
        const char* labelOfA;
    } cases[] = {
        {"a", "b", 0, "B"},
        {"A", "C", 0, "C"},
        {"A", "A", CodeNothingToDo, "A"},
        {"a", "A", CodeNothingToDo, "A"},
        {"a b", "C", CodeCannotUnderstand, "A"},
        {"A", "BC", CodeCannotUnderstand, "A"},
        {"A", "Q", CodeNotFound, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        TOptionsTestWin w;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(w.AddPointStep(i, 0), 0);
        ASSERT_TRUE(w.Command(CmSwapLabelsId));
        TDlg* dialog = w.SwapDialog();
        ASSERT_NE(dialog, nullptr);
        // Cleared after the dialog is open, so the message counts below cover only what the click
        // on the button brings.
        Script().Clear();
        // The count is taken after the points were added. A swap must add exactly one step to it,
        // and a refusal none.
        const int steps = w.History().Count();
        dialog->UserTypeText(DoUndoFirstEditId, c.first);
        dialog->UserTypeText(DoUndoFirstEditId + 1, c.second);
        dialog->UserClick(DoUndoDoId);
        std::string label;
        w.LabelOf(0, label);
        EXPECT_EQ(label, c.labelOfA);
        EXPECT_EQ(w.History().Count(), c.code ? steps : steps + 1);
        // The total and the count by code work together: a refusal shows one box and that box
        // carries the expected code, so a second, different message would fail the test.
        EXPECT_EQ(kvtest::CountMessageBoxes(), c.code ? 1 : 0);
        if (c.code) EXPECT_EQ(CountMessages(c.code), 1);
    }
}

// --- the ASCII dialog -----------------------------------------------------------------------------

TEST(OptionCommands, AsciiCodesAreTakenOnlyWhenAllLieIn1To255) {
    struct TCase {
        // The texts go into five consecutive edits, so the position in the row decides which
        // character gets the code. The rows take both ends of the range, step just outside each
        // end, and include a text that is no number.
        std::array<const char*, 5> typed;
        bool accepted;
    } cases[] = {
        {{"1", "1", "1", "1", "1"}, true},          {{"255", "255", "255", "255", "255"}, true},
        {{"176", "112", "86", "178", "102"}, true}, {{"0", "1", "1", "1", "1"}, false},
        {{"1", "1", "1", "1", "256"}, false},       {{"1", "x", "1", "1", "1"}, false},
    };
    for (const TCase& c : cases) {
        TOptionsTestWin w;
        Script().Clear();
        TDialogScript& s = Script().AnswerDialog("ASCII");
        for (int i = 0; i < 5; ++i)
            s.Type(AsciiFirstEditId + i, c.typed[i]);
        // OK comes last in the script, after all five edits are filled.
        s.Press(IdOk);
        ASSERT_TRUE(w.Command(CmAsciiCodesId));
        const TInteractionRecord& r = Script().Records().at(0);
        EXPECT_EQ(CountMessages(CodeOutOfRange), c.accepted ? 0 : 1) << c.typed[0] << c.typed[4];
        const TExprEngine& e = w.Expr();
        const std::array<int16_t, 5> now = {
            e.DisplayCharCode(TExprEngine::DegreeChar), e.DisplayCharCode(TExprEngine::PiChar),
            e.DisplayCharCode(TExprEngine::SqrtChar), e.DisplayCharCode(TExprEngine::SquareChar),
            e.DisplayCharCode(TExprEngine::PhiChar)};
        for (int i = 0; i < 5; ++i) {
            // A refusal is for the whole dialog: one bad field leaves all five codes at their
            // starting values, also where the other four were in range. The conditional calls
            // std::stoi for accepted rows only, so "x" does not reach it and throw.
            const int16_t expected = c.accepted ? static_cast<int16_t>(std::stoi(c.typed[i]))
                                                : std::array<int16_t, 5>{248, 227, 251, 253, 232}[i];
            EXPECT_EQ(now[i], expected) << i;
        }
        (void)r;
    }
}

TEST(OptionCommands, AsciiDialogShowsTheCodesInItsOrder) {
    TOptionsTestWin w;
    Script().Clear();
    // Cancelled without typing, so the record holds the texts that the dialog opened with.
    Script().AnswerDialog("ASCII").Press(IdCancel);
    ASSERT_TRUE(w.Command(CmAsciiCodesId));
    const TInteractionRecord& r = Script().Records().at(0);
    // Degree, pi, radical, square, golden ratio.
    const char* shown[] = {"248", "227", "251", "253", "232"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.Control(AsciiFirstEditId + i)->text, shown[i]);
    // The comparison is exact, so the space at the end of the caption counts.
    EXPECT_EQ(r.caption, "valores ASCII ");
}

// --- undo, functions, macro ------------------------------------------------------------------

TEST(OptionCommands, UndoAndRedoGoThroughTheHistory) {
    TOptionsTestWin w;
    ASSERT_EQ(w.AddPointStep(0, 0), 0);
    ASSERT_EQ(w.AddPointStep(1, 0), 0);
    ASSERT_TRUE(w.Command(CmUndoId));
    EXPECT_EQ(w.History().Steps().size(), 1u);
    // LastPoint is an index and not a count: 0 means that one point is left, and after the redo 1
    // means two.
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    ASSERT_TRUE(w.Command(CmRedoId));
    EXPECT_EQ(w.History().Steps().size(), 2u);
    EXPECT_EQ(w.Figure().LastPoint(), 1);
}

TEST(OptionCommands, FunctionDialogIsMadeOnceAndShown) {
    TOptionsTestWin w;
    ASSERT_TRUE(w.Command(CmFunctionsId));
    TFuncDlg* dialog = w.FunctionDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsVisible());
    // Hidden but not destroyed: the second command has to bring back the same object, which the
    // pointer comparison below confirms.
    dialog->Hide();
    ASSERT_TRUE(w.Command(CmFunctionsId));
    EXPECT_EQ(w.FunctionDialog(), dialog);
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_FALSE(dialog->IsHidden());
}

// Three movable points and a segment, which make steps 0 to 3 of the history. A fatal failure in
// SetUp keeps Google Test from running the test body, so the tests can rely on all four steps
// being there.
struct TMacroFixture : ::testing::Test {
    void SetUp() override {
        // The script is shared by all tests of the program, so answers and records left by an
        // earlier one have to go first.
        Script().Clear();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(w.AddMovingPoint(i, 0, 0), 0);
        // Step 03, a segment AB: a step a macro may hold.
        TStepTransaction txn = w.BeginSteps();
        // The step is entered in the history inside an open transaction, and RunAndCommit then
        // carries it out; 0 means that it succeeded.
        w.History().BeginStep(TStep(111, {0, 1, 0, 0, -1}));
        ASSERT_EQ(txn.RunAndCommit(TCommitPolicy::Redraw, false), 0);
    }
    // The listing's lines: description, blank, then the steps.
    static constexpr int SegmentLine = 5;
    TOptionsTestWin w;
};

TEST_F(TMacroFixture, DefinitionStoresRangeGivenAndResultPoints) {
    Script()
        .AnswerDialog("MACDEF")
        .Select(MacroListId, SegmentLine)
        .Click(MacroStartId)
        .Click(MacroStopId)
        .Type(MacroGivenId, "A,B")
        .Type(MacroResultId, "C, Z")
        .Press(IdOk);
    ASSERT_TRUE(w.Command(CmDefineMacroId));
    const TMacroDefinition& def = w.EngineModel().macro;
    EXPECT_EQ(def.first, 3);
    EXPECT_EQ(def.last, 3);
    // The counts are asserted and not just expected, because the entries are read by index right
    // after.
    ASSERT_EQ(def.GivenCount(), 2);
    EXPECT_EQ(def.given[0], 0);
    EXPECT_EQ(def.given[1], 1);
    ASSERT_EQ(def.ResultCount(), 1); // Z names no point
    EXPECT_EQ(def.result[0], 2);
    EXPECT_EQ(w.ListCommands().MacroCaptionText(), "macro(A,B)");
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(CountMessages(CodeMacroUndefined), 0);
}

TEST_F(TMacroFixture, NoGivenPointIsAnUndefinedMacro) {
    // Q names no point of the figure, so the list of given points comes out empty although
    // something was typed.
    Script()
        .AnswerDialog("MACDEF")
        .Select(MacroListId, SegmentLine)
        .Click(MacroStartId)
        .Type(MacroGivenId, "Q")
        .Press(IdOk);
    ASSERT_TRUE(w.Command(CmDefineMacroId));
    EXPECT_EQ(CountMessages(CodeMacroUndefined), 1);
    EXPECT_EQ(w.EngineModel().macro.GivenCount(), 0);
    EXPECT_EQ(w.ListCommands().MacroCaptionText(), "macro indefinido");
}

TEST_F(TMacroFixture, AProtectedHistoryDefinesNoMacro) {
    // The password, the mask for the history and the cleared unlocked field together put the
    // history under protection.
    w.Protection().SetPassword("segredo");
    w.Protection().mask = HistoryProtectionMask;
    w.Protection().unlocked = 0;
    w.SetModified(false);
    // An answer without a name fits whichever dialog opens. The checks below then establish that
    // there was just one and that it was not the macro dialog.
    Script().AnswerDialog().Press(IdCancel);
    ASSERT_TRUE(w.Command(CmDefineMacroId));
    ASSERT_EQ(Script().Records().size(), 1u);
    EXPECT_NE(Script().Records()[0].name, "MACDEF");
    EXPECT_FALSE(w.IsModified());
}

// --- data -------------------------------------------------------------------------------------------

struct TDataFixture : ::testing::Test {
    // A at (0, 0), B on the x axis at 3 + # and C at (0, 4), with two shown measures and a hidden
    // one. The tests work out their expected samples from these places.
    void SetUp() override {
        Script().Clear();
        ASSERT_EQ(w.AddMovingPoint(0, 0, 0), 0);
        ASSERT_EQ(w.AddMovingPoint(3, 0, 1), 0); // B at (3 + #, 0)
        ASSERT_EQ(w.AddMovingPoint(0, 4, 0), 0);
        // The replay computes the points again with the new value of #, which puts B at (3 + 1, 0)
        // = (4, 0).
        w.Expr().AnimVar(0).value = 1;
        w.ReplayHistory(nullptr, 0);
        // Type -1 measures the distance between two points and takes one column; type -4 gives a
        // point's coordinates and takes two. The last argument says whether the measure is shown.
        w.AddMeasure("AB", -1, true);
        w.AddMeasure("B", -4, true);
        w.AddMeasure("AC", -1, false); // hidden: not collected
    }
    TOptionsTestWin w;
};

TEST_F(TDataFixture, CollectingTwiceUnchangedKeepsOneSample) {
    // The result is the number of samples stored: 1 for a new one, 0 when the values equal those
    // already held.
    EXPECT_EQ(w.CollectDataSample(), 1);
    EXPECT_EQ(w.CollectDataSample(), 0);
    ASSERT_EQ(w.DataSamples().size(), 1u);
    const TDataSample& s = w.DataSamples()[0];
    // AB is 4, B(x) is 4 and B(y) is 0; the three columns without a measure stay 0.
    const Real expected[] = {4, 4, 0, 0, 0, 0};
    for (int i = 0; i < DataSampleValues; ++i)
        EXPECT_EQ(s.values[i], expected[i]) << i;

    // With # at 2, B moves to (5, 0) and AB becomes 5, so this sample differs from the first and
    // is kept.
    w.Expr().AnimVar(0).value = 2;
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(w.CollectDataSample(), 1);
    ASSERT_EQ(w.DataSamples().size(), 2u);
    EXPECT_EQ(w.DataSamples()[1].values[0], 5);
}

TEST_F(TDataFixture, APointThatCannotBeEvaluatedStillTakesItsTwoColumns) {
    w.Measures().clear();
    w.AddMeasure("B", -4, true);
    w.AddMeasure("AC", -1, true);
    // Cleared directly and not followed by a replay, which would work the point out again.
    w.Figure().defined[1] = 0; // B
    ASSERT_EQ(w.CollectDataSample(), 1);
    const TDataSample& s = w.DataSamples()[0];
    EXPECT_EQ(s.values[0], 0);
    EXPECT_EQ(s.values[1], 0);
    // A is at (0, 0) and C at (0, 4), so AC is 4. Were the undefined B to take fewer than two
    // columns, this value would slide to the left under a wrong heading.
    EXPECT_EQ(s.values[2], 4); // under "AC", not under "B(y)"
    EXPECT_EQ(w.ListCommands().DataColumnHeadings().size(), 3u);
}

TEST_F(TDataFixture, CollectingAllocatesNothingUnlessASampleIsStored) {
    // Formulas without labels: the test window's measurement hook allocates for labels.
    w.Measures().clear();
    w.AddMeasure("#*2", 0, true);
    // At 29 characters this formula does not fit the small-string buffer of the common standard
    // libraries, so a copy of the text would show up in the count.
    w.AddMeasure("3 + $ + $ + $ + $ + $ + $ + $", 0, true);
    // The first sample is stored before the counting starts. The twenty that follow have the same
    // values, so none of them makes the list grow.
    ASSERT_EQ(w.CollectDataSample(), 1);
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 20; ++i)
        w.CollectDataSample();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_EQ(w.DataSamples().size(), 1u);
}

TEST(DataSamples, ValuesWithin1e13AreTheSameSample) {
    std::vector<TDataSample> list;
    TDataSample a;
    a.values = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(StoreDataSample(list, a));
    TDataSample b = a;
    // Only the last of the six values differs, so the comparison has to reach the end of the
    // sample.
    b.values[5] += 0.5e-13L;
    EXPECT_FALSE(StoreDataSample(list, b));
    // Set from a and not added to b, so the difference is 2e-13 and does not include the earlier
    // half step.
    b.values[5] = a.values[5] + 2e-13L;
    EXPECT_TRUE(StoreDataSample(list, b));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TDataFixture, NothingToCollectStoresNothing) {
    w.Measures().clear();
    // The list is not empty here; its one measure is hidden, and that has to count as nothing to
    // collect.
    w.AddMeasure("AC", -1, false);
    EXPECT_EQ(w.CollectDataSample(), 0);
    EXPECT_TRUE(w.DataSamples().empty());
}

TEST_F(TDataFixture, TableSplitsAPointIntoXAndYColumns) {
    w.CommandState().columnWidth = 10;
    ASSERT_EQ(w.CollectDataSample(), 1);
    ASSERT_TRUE(w.Command(CmDataTableId));
    const TTextWin* table = w.ListWindow(TListWindow::Data);
    ASSERT_NE(table, nullptr);
    // Each column is padded on the left to the width of 10 and each line ends in CR LF, the last
    // one too. The hidden AC has no column.
    EXPECT_EQ(table->Buffer(), "        AB      B(x)      B(y)\r\n"
                               "   4.00000   4.00000   0.00000\r\n");
    EXPECT_EQ(table->Caption(), "dados ");
    EXPECT_TRUE(table->IsVisible());
}

TEST(DataSamples, HeadingsKeepTheirSuffixAndStopAtSixColumns) {
    std::vector<std::string> h;
    // Six characters are the width of a column. The suffix takes three of them, so the label is
    // cut to its first three letters; shorter headings are padded on the left.
    AppendDataHeadings(h, "ABCDEFGH", true, 6);
    EXPECT_EQ(h, (std::vector<std::string>{"ABC(x)", "ABC(y)"}));
    AppendDataHeadings(h, "X", false, 6);
    AppendDataHeadings(h, "P", true, 6);
    // Five columns are taken by now. Q would need two, so its x column fills the sixth and its y
    // column is dropped.
    AppendDataHeadings(h, "Q", true, 6);
    EXPECT_EQ(h, (std::vector<std::string>{"ABC(x)", "ABC(y)", "     X", "  P(x)", "  P(y)", "  Q(x)"}));
}

TEST(DataSamples, TableStopsBeforeALineThatWouldReach64000) {
    // 6000 lines of 12 characters would make 72000, more than the limit, so the table has to be
    // cut.
    std::vector<TDataSample> samples(6000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i].values[0] = static_cast<Real>(i);
    const std::vector<std::string> h = {std::string(8, ' ') + "AB"};
    const std::string text = DataTableText(h, samples, 10, [](Real v) { return std::to_string(int(v)); });
    // Header 12 characters, then lines of 12.
    EXPECT_LT(text.size(), 64000u);
    EXPECT_EQ((text.size() - 12) % 12, 0u);
    // The text is as long as it may be: the header and 5332 lines give 63996 characters, and one
    // more line would give 64008. The remainder check above rules out a line cut in the middle.
    EXPECT_GE(text.size() + 12, 64000u);
}

TEST_F(TDataFixture, TableWithoutSamplesOrColumnsShowsNothingToShow) {
    ASSERT_TRUE(w.Command(CmDataTableId));
    EXPECT_EQ(CountMessages(CodeNothingToShow), 1);
    ASSERT_EQ(w.CollectDataSample(), 1);
    // Now there is a sample but no shown measure, so the table has no columns. The same message
    // comes again, and the count below includes the first one.
    for (TTextLabel& m : w.Measures())
        m.shown = 0;
    ASSERT_TRUE(w.Command(CmDataTableId));
    EXPECT_EQ(CountMessages(CodeNothingToShow), 2);
}

TEST_F(TDataFixture, ZeroAsksBeforeFreeingTheSamples) {
    ASSERT_EQ(w.CollectDataSample(), 1);
    // The same dialog is answered twice, first with no and then with yes; the samples have to
    // survive the first answer.
    Script().AnswerDialog("YNMBOX").Press(89); // não
    ASSERT_TRUE(w.Command(CmZeroDataId));
    EXPECT_EQ(w.DataSamples().size(), 1u);
    Script().AnswerDialog("YNMBOX").Press(88); // sim
    ASSERT_TRUE(w.Command(CmZeroDataId));
    EXPECT_TRUE(w.DataSamples().empty());
    EXPECT_EQ(Script().Records().back().caption, "cuidado!");
}

TEST(OptionCommands, ColumnWidthNeedsRoomForTheDecimals) {
    struct TCase {
        const char* typed;
        int16_t width;
        int refusals;
    } cases[] = {{"7", 20, 1}, {"8", 8, 0}, {"120", 120, 0}, {"0", 20, 1}};
    for (const TCase& c : cases) {
        TOptionsTestWin w;
        // The least width depends on the number of decimals: with 5 of them 7 is refused and 8
        // accepted. The rows hold for this number alone, so it is asserted first.
        ASSERT_EQ(w.Decimals(), 5);
        Script().Clear();
        AnswerPrompt(c.typed);
        ASSERT_TRUE(w.Command(CmColumnWidthId));
        EXPECT_EQ(w.CommandState().columnWidth, c.width) << c.typed;
        EXPECT_EQ(CountMessages(CodeOutOfRange), c.refusals) << c.typed;
    }
}

// --- PiCTeX ----------------------------------------------------------------------------------------

TEST(OptionCommands, PictexExportOfAFigureWithATraceCompiles) {
    if (!kvtest::TexAvailable()) {
        // A missing TeX skips the test on a developer's machine but fails it in CI, where a skip
        // could pass unnoticed.
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The number is an offset from the first mode button of the dialog and also selects the TeX
    // runs that have to accept the result.
    for (int mode : {0, 3}) {
        TOptionsTestWin w;
        w.MoveWindow({10, 10, 500, 400});
        ASSERT_TRUE(w.Create());
        w.SyncView();
        ASSERT_EQ(w.SetViewBox(0, 0, 6, 6, false), 0);
        ASSERT_EQ(w.AddMovingPoint(0, 0, 0), 0);
        // The last argument is the factor of #, so B is at (-2 + 4#, 1) and goes from x = -2 to x
        // = 2 over the trace's range.
        ASSERT_EQ(w.AddMovingPoint(-2, 1, 4), 0); // B runs along y = 1
        // B traced while # runs from 0 to 1.
        w.EngineModel().traces.Append(TTrace(TraceKindPath, true, 0, 1, 0, 1, 20, 0, 1));
        // The trace is computed here explicitly, so the export does not depend on a paint having
        // taken place.
        w.UpdateTraces();
        const std::string path = dir.filePath(QString("traco%1.tex").arg(mode)).toStdString();
        Script().Clear();
        Script().AnswerFile(path);
        Script().AnswerDialog("PICTEX").Click(TeXModeFirstId + mode).Press(IdOk);
        ASSERT_TRUE(w.Command(CmPictexExportId));
        EXPECT_FALSE(w.IsExportingPictex());
        const kvtest::Bytes bytes = kvtest::ReadFileBytes(path);
        const std::string text(bytes.begin(), bytes.end());
        // A file that lost the trace could still compile, so the plot command is looked for
        // separately.
        EXPECT_NE(text.find("\\plot"), std::string::npos) << "the trace's path";
        for (const kvtest::TTexRun& run : kvtest::TexRuns(mode))
            kvtest::ExpectTexCompiles("trace" + std::to_string(mode), run, text);
        w.Destroy();
    }
}

} // namespace
