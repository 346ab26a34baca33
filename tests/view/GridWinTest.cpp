// The grid window level: PiCTeX export to a file (and what the user hears when the
// file cannot be written), the axes and grid commands and the two modeless dialogs
// on the window.
#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "ViewTestWin.h"
#include "framework/ColWin.h"
#include "framework/CommandIds.h"
#include "platform/Bitmap.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "support/Files.h"
#include "view/GridWin.h"

using namespace kv;
using kvtest::AnswerPrompt;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TViewTestWin;

namespace {

// The buttons "sim" and "não" of the yes/no/cancel box.
constexpr int YesButton = 88, NoButton = 89;

// Counts the boxes among the script's records whose caption and text both match the loaded
// resource strings. A box that shares only the caption is not counted, and rewording the resources
// does not break the tests.
int CountSuccess() {
    int n = 0;
    for (const TInteractionRecord& r : Script().Records())
        n += r.kind == TInteractionRecord::Kind::MessageBox &&
             r.caption == LoadString(SuccessCaptionString) && r.text == LoadString(PictexSavedString);
    return n;
}

// Goes through the raw bytes, so CR LF pairs arrive as they are on disk; the export test depends
// on this to check the line ends.
std::string ReadText(const std::string& path) {
    kvtest::Bytes b = kvtest::ReadFileBytes(path);
    return std::string(b.begin(), b.end());
}

} // namespace

// --- PiCTeX export --------------------------------------------------------------------------

TEST(GridWinPictex, WritesTheWholePictureWithCrLfAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("figura.tex").toStdString();
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    // The axes are off in a new window. Turning them on gives the export both axes and the figure
    // to write as rules.
    w.MutableAxesSettings().axesShown = true;
    Script().Clear();
    // The answers are queued before the command because the export runs its dialogs inside
    // CmExportPictex. They are given in the order the dialogs come up: the file name first, then
    // the options.
    Script().AnswerFile(path);
    // The mode buttons have consecutive ids, so the first id plus 2 selects mode 2, which the last
    // check finds stored in the window.
    Script().AnswerDialog("PICTEX").Click(TeXModeFirstId + 2).Press(IdOk);
    w.CmExportPictex();

    // The records stand in the order in which things were shown: 0 is the file dialog, 1 the
    // options. No overwrite question comes between them because the temporary directory is new and
    // the file does not exist yet.
    const TInteractionRecord& save = Script().Records().at(0);
    EXPECT_EQ(save.kind, TInteractionRecord::Kind::SaveFile);
    EXPECT_EQ(save.file.defaultExt, "TEX");
    // This has to be fatal: the next line indexes the first filter, which an empty list does not
    // have.
    ASSERT_FALSE(save.file.filters.empty());
    EXPECT_EQ(save.file.filters[0].patterns.at(0), "*.tex");
    const TInteractionRecord& options = Script().Records().at(1);
    EXPECT_EQ(options.name, "PICTEX");
    // The dialog opens with the default width of 8, written with two decimals, and box number 1.
    EXPECT_EQ(options.Control(TeXWidthId)->text, "8.00");
    EXPECT_EQ(options.Control(TeXBoxId)->text, "1");
    EXPECT_EQ(CountSuccess(), 1);
    EXPECT_FALSE(w.IsExportingPictex());

    const std::string text = ReadText(path);
    // Mode 2: no box, pictex read, no trailer but the picture's end.
    EXPECT_EQ(text.find("\\setbox"), std::string::npos);
    EXPECT_NE(text.find("\\input pictex\r\n"), std::string::npos);
    EXPECT_NE(text.find("\\setshadesymbol"), std::string::npos);
    EXPECT_NE(text.find("putrule from"), std::string::npos); // the axes and the figure
    const std::string end = "\\endpicture\r\n";
    // The size is compared first because size_t has no negative values: for a text shorter than
    // the ending the subtraction would wrap to a huge position and compare would throw.
    EXPECT_TRUE(text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0);
    // Every line ends with CR LF.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "at " << at;
    // Mode and width stay for the next export of the window.
    EXPECT_EQ(w.PictexOptions().mode, 2);
}

// An export can fail when the file is opened or later when it is written, and each row covers one
// of these. Either way the user must get exactly one message with the matching code, no success
// box, and a window that no longer counts as exporting.
TEST(GridWinPictex, FailuresAreReportedAndNeverCalledSuccess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string fullDevice = dir.filePath("cheio.tex").toStdString();
    ASSERT_TRUE(QFile::link("/dev/full", QString::fromStdString(fullDevice)));
    struct TCase {
        const char* name;
        std::string path;
        bool asksOverwrite; // only regular files are overwritten
        int16_t code;
    } cases[] = {
        {"missing folder", dir.filePath("nada/figura.tex").toStdString(), false, CodeCannotOpen},
        // The system's always-full device (under a name with the extension the
        // save dialog would add) takes the open and refuses every byte.
        {"full device", fullDevice, false, CodeCannotSave},
    };
    for (const TCase& c : cases) {
        // A new window for each row, so that options or flags left by one failed export cannot
        // influence the next.
        TViewTestWin w;
        ASSERT_TRUE(w.Create());
        Script().Clear();
        Script().AnswerFile(c.path);
        if (c.asksOverwrite) Script().AnswerDialog("YNCMBOX").Press(YesButton);
        Script().AnswerDialog("PICTEX").Press(IdOk);
        w.CmExportPictex();
        // Exactly one: a device that refuses every byte must not give one message for each write.
        EXPECT_EQ(CountMessages(c.code), 1) << c.name;
        EXPECT_EQ(CountSuccess(), 0) << c.name;
        // No answer is left over, so the options dialog was reached in both rows. The bad path is
        // therefore reported after the options were accepted, not when the name was chosen.
        EXPECT_EQ(Script().PendingAnswers(), 0u) << c.name;
        EXPECT_FALSE(w.IsExportingPictex()) << c.name;
    }
}

// Walks through the three places where the user can back out, each one dialog later than the one
// before. ExportPictex is called directly with its own drawing callback, so the test can tell
// whether drawing ever began.
TEST(GridWinPictex, RefusalsEndTheExportBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string existing = dir.filePath("velho.tex").toStdString();
    kvtest::WriteFileBytes(existing, {'v', 'e', 'l', 'h', 'o'});
    struct TCase {
        const char* name;
        std::function<void()> script;
    } cases[] = {
        {"save dialog cancelled", [] { Script().AnswerFileCancel(); }},
        {"overwrite refused",
         [&] {
             // Naming a file that exists brings up the overwrite question. No options answer is
             // queued here, since the refusal has to end the export before that dialog.
             Script().AnswerFile(existing);
             Script().AnswerDialog("YNCMBOX").Press(NoButton);
         }},
        {"options cancelled",
         [&] {
             Script().AnswerFile(existing);
             // Agreeing to overwrite is not yet enough to touch the file: it must keep its content
             // until the options are accepted too.
             Script().AnswerDialog("YNCMBOX").Press(YesButton);
             Script().AnswerDialog("PICTEX").Press(IdCancel);
         }},
    };
    for (const TCase& c : cases) {
        TViewTestWin w;
        ASSERT_TRUE(w.Create());
        Script().Clear();
        c.script();
        bool drawn = false;
        // The result is false for a cancelled export just as no message of success is shown; the
        // callback's flag proves that nothing was drawn on the way.
        EXPECT_FALSE(w.ExportPictex(true, [&](TDeviceContext&) { drawn = true; })) << c.name;
        EXPECT_FALSE(drawn) << c.name;
        EXPECT_EQ(ReadText(existing), "velho") << c.name;
        EXPECT_EQ(CountSuccess(), 0) << c.name;
        EXPECT_EQ(Script().PendingAnswers(), 0u) << c.name;
    }
}

// Runs the options dialog alone, one typed set of fields for each row. A refused Ok must show one
// message, keep the dialog open and leave the caller's options as they were.
TEST(GridWinPictex, OptionsAreCheckedInOrderAndTheDialogStaysOpen) {
    struct TCase {
        const char* name;
        int mode;
        // The fields are typed as text so that the limits are tested as the user meets them. Box
        // 255 is accepted and 256 refused in modes 0 and 1, while mode 3 does not look at the box
        // at all. Box 300 together with proportion -1 gives 17 and not 14, which shows that the
        // box is checked first. The width 1e5000 is larger than even an 80-bit long double can
        // hold (about 1.2e4932).
        const char *box, *width, *proportion;
        int16_t code; // 0: accepted
    } cases[] = {
        {"width below 0.1", 2, "1", "0.09", "0", 17},
        {"box 256 in a TeX box", 0, "256", "8", "0", 17},
        {"box -1 in a LaTeX box", 1, "-1", "8", "0", 17},
        {"box 256 needs no box in mode 3", 3, "256", "8", "0", 0},
        {"box before proportion", 0, "300", "8", "-1", 17},
        {"negative proportion", 2, "1", "8", "-0.5", 14},
        {"overflowing width", 2, "1", "1e5000", "0", 17},
        {"good", 1, "255", "12.5", "0.25", 0},
    };
    for (const TCase& c : cases) {
        TTeXOptions options;
        // Zero keeps the proportion field in use. With a negative start value the field is off and
        // not read, as the end of this test shows, and the row with -0.5 could not be refused.
        options.proportion = 0;
        Script().Clear();
        Script()
            .AnswerDialog("PICTEX")
            .Click(TeXModeFirstId + c.mode)
            .Type(TeXBoxId, c.box)
            .Type(TeXWidthId, c.width)
            .Type(TeXProportionId, c.proportion)
            .Press(IdOk);
        TTeXDlg dlg(nullptr, &options);
        const int result = dlg.Execute();
        // Ok is the only button in the script, so a dialog that refuses it does not end with IdOk;
        // Execute then gives IdCancel.
        EXPECT_EQ(result, c.code ? IdCancel : IdOk) << c.name;
        if (c.code) {
            EXPECT_EQ(CountMessages(c.code), 1) << c.name;
            // The last record is the dialog's own, although a message was shown while it was open.
            // One refused close means that Ok was pressed once and turned down.
            EXPECT_EQ(Script().Records().back().refusedCloses, 1) << c.name;
            EXPECT_EQ(options.width, 8) << c.name; // nothing stored
        }
    }
    TTeXOptions options;
    options.proportion = -0.75L; // no white space: the field is off and not read
    Script().Clear();
    // A typed -3 would be refused if the field were read, so an accepted Ok proves that it is
    // skipped.
    Script().AnswerDialog("PICTEX").Type(TeXProportionId, "-3").Press(IdOk);
    TTeXDlg dlg(nullptr, &options);
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_FALSE(Script().Records().back().Control(TeXProportionId)->text.empty());
    // Comparing exactly is fine because -0.75 has an exact binary form; the stored value must be
    // the old one and not a converted text.
    EXPECT_EQ(options.proportion, -0.75L);
}

// --- commands ---------------------------------------------------------------------------------

TEST(GridWinCommands, TogglesFollowTheirCheckMarks) {
    struct TCase {
        int command;
        // Tells whether one use of the command had its effect, starting from the defaults. The
        // opaque labels are on at the start, so their row is negated: the first use turns them
        // off.
        std::function<bool(const TAxesGridSettings&)> setting;
        // Whether the command marks the document as modified. Showing the axes and solid arrows
        // does not; the label and dashed-line settings do.
        bool modifies;
    } cases[] = {
        {CmToggleAxesId, [](auto& s) { return s.axesShown; }, false},
        {CmSolidArrowsId, [](auto& s) { return s.solidArrows; }, false},
        {CmOpaqueLabelsId, [](auto& s) { return !s.opaqueLabels; }, true},
        {CmColorDashedId, [](auto& s) { return s.colorDashedLines; }, true},
    };
    for (const TCase& c : cases) {
        TViewTestWin w;
        ASSERT_TRUE(w.Create());
        // The menu is updated only once, here. The marks are read after each command without
        // another update, so the command itself has to keep them right.
        w.UpdateMenu(0);
        // The first mark is read instead of assumed, because not all of these settings start off.
        const bool before = w.FindMenuItem(c.command)->checked;
        EXPECT_TRUE(w.Command(c.command));
        EXPECT_TRUE(c.setting(w.AxesSettings())) << c.command;
        EXPECT_NE(w.FindMenuItem(c.command)->checked, before) << c.command;
        EXPECT_EQ(w.IsModified(), c.modifies) << c.command;
        EXPECT_TRUE(w.Command(c.command));
        EXPECT_EQ(w.FindMenuItem(c.command)->checked, before) << c.command;
    }
}

TEST(GridWinCommands, WidthAndPiPrompts) {
    // Each row answers the prompt of one command and names the settings field it should reach. The
    // pointer to member lets one loop check five different fields.
    struct TCase {
        int command;
        const char* text; // null: cancelled
        int16_t code;     // shown; 0 none
        int16_t TAxesGridSettings::*field;
        // The field's value afterwards. After a refusal or a cancel this is the default, 1 for the
        // axis width and 112 for the pi character. 70000 does not fit in 16 bits: it must be
        // refused, where a plain conversion would wrap it to 70000 - 65536 = 4464.
        int16_t expected;
        // Typing the value that is already there does not mark the document, and neither does a
        // new pi character, although it is stored.
        bool modified;
    } cases[] = {
        {CmAxisWidthId, "3", 0, &TAxesGridSettings::axisWidthScreen, 3, true},
        {CmAxisWidthId, "-3", 14, &TAxesGridSettings::axisWidthScreen, 1, false},
        {CmAxisWidthId, "1", 0, &TAxesGridSettings::axisWidthScreen, 1, false}, // unchanged
        {CmAxisWidthId, "dois", 1, &TAxesGridSettings::axisWidthScreen, 1, false},
        {CmAxisWidthId, "70000", 17, &TAxesGridSettings::axisWidthScreen, 1, false},
        {CmAxisWidthId, nullptr, 0, &TAxesGridSettings::axisWidthScreen, 1, false},
        {CmAxisPrintWidthId, "0", 0, &TAxesGridSettings::axisWidthPrint, 1, true}, // at least 1
        {CmThicknessId, "0", 0, &TAxesGridSettings::gridWidthScreen, 0, true},
        {CmGridPrintWidthId, "5", 0, &TAxesGridSettings::gridWidthPrint, 5, true},
        {CmPiCharacterId, "31", 17, &TAxesGridSettings::piChar, 112, false},
        {CmPiCharacterId, "256", 17, &TAxesGridSettings::piChar, 112, false},
        {CmPiCharacterId, "960", 17, &TAxesGridSettings::piChar, 112, false},
        {CmPiCharacterId, "32", 0, &TAxesGridSettings::piChar, 32, false},
    };
    for (const TCase& c : cases) {
        TViewTestWin w;
        ASSERT_TRUE(w.Create());
        Script().Clear();
        // A null text stands for cancelling the prompt.
        AnswerPrompt(c.text);
        // True means that the command was handled, so it is also the answer after a cancel or a
        // refused value.
        EXPECT_TRUE(w.Command(c.command));
        // The null text of the cancelled row must not reach the string concatenation, so it is
        // replaced by a word.
        const std::string name = std::to_string(c.command) + " " + (c.text ? c.text : "cancel");
        const TInteractionRecord& prompt = Script().Records().at(0);
        if (c.command == CmPiCharacterId) {
            EXPECT_EQ(prompt.caption, "escala do eixo do símbolo pi") << name;
            EXPECT_EQ(prompt.Control(231)->text, "use valores ASCII") << name;
        } else {
            EXPECT_EQ(prompt.caption, "entrada") << name;
            const bool print = c.command == CmAxisPrintWidthId || c.command == CmGridPrintWidthId;
            EXPECT_EQ(prompt.Control(231)->text, print ? "espessura impressa" : "espessura exibida") << name;
        }
        // Without an error the prompt must be the only record, which rules out any message, not
        // just one particular code.
        if (c.code)
            EXPECT_EQ(CountMessages(c.code), 1) << name;
        else
            EXPECT_EQ(Script().Records().size(), 1u) << name;
        EXPECT_EQ(w.AxesSettings().*c.field, c.expected) << name;
        EXPECT_EQ(w.IsModified(), c.modified) << name;
    }
}

// Each zoom key puts a view on the stack and each use of the last-view command takes one off. Two
// keys followed by two steps back must therefore end at the starting width with the item grey
// again.
TEST(GridWinCommands, LastViewIsGreyedOnAnEmptyStack) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.UpdateMenu(0);
    EXPECT_FALSE(w.FindMenuItem(CmPreviousViewId)->enabled);
    const Real start = w.ViewState().halfWidth;
    // The key goes through the accelerator table and not straight to the command, so the key
    // binding is tested as well. Page Down widens the view.
    EXPECT_TRUE(w.TranslateAccelerator(TKeyChord{KeyPageDown, 0}));
    EXPECT_GT(w.ViewState().halfWidth, start);
    EXPECT_TRUE(w.FindMenuItem(CmPreviousViewId)->enabled);
    EXPECT_TRUE(w.TranslateAccelerator(TKeyChord{KeyPageUp, 0}));
    EXPECT_TRUE(w.Command(CmPreviousViewId));
    EXPECT_TRUE(w.Command(CmPreviousViewId));
    // Equality is exact: stepping back has to restore the starting width without any rounding left
    // over.
    EXPECT_EQ(w.ViewState().halfWidth, start);
    EXPECT_FALSE(w.FindMenuItem(CmPreviousViewId)->enabled);
}

TEST(GridWinCommands, EqualScalesOnlyInCornerMode) {
    TViewTestWin w;
    // The size is set before the window is created; the unequal scales further down need an area
    // that is wider than high.
    w.MoveWindow({10, 10, 400, 300});
    ASSERT_TRUE(w.Create());
    w.SyncView();
    // Both enablers start as enabled, so the first one can only end up disabled through
    // CeEqualScales.
    TCommandEnabler centre(CmEqualScalesId, true);
    w.CeEqualScales(centre);
    EXPECT_FALSE(centre.Enabled());
    // Corners 8 wide and 8 high on a wider than high area: y is coarser.
    ASSERT_EQ(w.SetViewBox(0, 0, 4, 4, true), 0);
    // A copy and not a reference, because the command below replaces the view and the old edges
    // are still needed for comparison.
    const TViewState box = w.ViewState();
    ASSERT_GT(box.unitsPerPixelY, box.unitsPerPixelX);
    TCommandEnabler corner(CmEqualScalesId, true);
    w.CeEqualScales(corner);
    EXPECT_TRUE(corner.Enabled());
    // Gives both axes one scale and leaves corner mode. To keep the whole old view visible it must
    // use the coarser scale, here that of y; with the finer one the top and bottom would be cut
    // off.
    w.Command(CmEqualScalesId);
    const TViewState& v = w.ViewState();
    EXPECT_FALSE(v.cornerMode);
    EXPECT_NEAR(double(v.unitsPerPixelX), double(v.unitsPerPixelY), 1e-15);
    // The whole former view stays visible.
    EXPECT_LE(v.xmin, box.xmin);
    // The y scale is kept, so these edges should match the old ones up to rounding, which the
    // tolerance allows for. In x the view grows, so no tolerance is needed there.
    EXPECT_LE(v.ymin, box.ymin + 1e-12L);
    EXPECT_GE(v.ymax, box.ymax - 1e-12L);
}

TEST(GridWinCommands, ResetViewMarksTheDocument) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(w.SetViewByCentre(3, 3, 1), 0);
    // Cleared after the setup, so that the flag checked at the end can only come from the reset.
    w.SetModified(false);
    w.Command(CmResetViewId);
    EXPECT_EQ(w.ViewState().centre.x, 0);
    EXPECT_EQ(w.ViewState().halfWidth, 5);
    // The reset leaves nothing on the stack, so the last-view command cannot go back behind it.
    EXPECT_EQ(w.View().StackSize(), 0u);
    EXPECT_TRUE(w.IsModified());
}

// The colour picker edits the dashed-line colour the item pens use.
TEST(GridWinCommands, DashedLineColourThroughThePicker) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.Command(CmDashedLineColorId);
    TColWin* picker = w.ColorWindow();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Caption(), "cor da reta tracejada");
    // The picker hands out a pointer to the index it edits; it must be there before the lines
    // below read and write through it.
    ASSERT_NE(picker->EditedIndex(), nullptr);
    EXPECT_EQ(*picker->EditedIndex(), 20);
    *picker->EditedIndex() = 5; // what a click on a swatch does
    // Writing the index does not inform the window by itself. ColorChanged does, and the picker's
    // callback code tells it which colour was edited.
    w.ColorChanged(picker->CallbackCode());
    // The colour is visible in three places, and all of them must agree, or the pens would draw
    // with another colour than the settings hold.
    EXPECT_EQ(w.DashedLines().color, 5);
    EXPECT_EQ(w.MakePenContext().dashedLineColor, 5);
    EXPECT_EQ(w.AxesSettings().dashedLineColor, 5);
    EXPECT_TRUE(w.IsModified());
}

// The derived world sizes follow the view.
TEST(GridWinCommands, DerivedSizesFollowTheView) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.SyncView();
    // Set after the sync, so the sizes must be recomputed by the change of view itself, with no
    // paint in between.
    ASSERT_EQ(w.SetViewByCentre(0, 0, 50), 0);
    const TViewState& v = w.ViewState();
    // A major tick is 10 pixels long by default, half of it on each side of the axis: at 0.25
    // units per pixel that is 0.25 * 10 * 0.5 = 1.25 units. The comparison is exact, so the
    // factors are multiplied here in the order that gives the same rounding.
    EXPECT_EQ(w.AxesSettings().halfMajorTick.x, v.unitsPerPixelX * 10 * 0.5L);
    EXPECT_EQ(w.AxesSettings().minorTick.y, v.unitsPerPixelY * 7);
}

// The grid never takes the background's colour.
TEST(GridWinDrawing, GridOfTheBackgroundColourTurnsBlack) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    // Makes the clash on purpose: the grid's slot gets the colour index of slot 0, the background.
    w.Colors().indices[GridColorSlot] = w.Colors().indices[0];
    w.MutableAxesSettings().gridFlags = GridRectangular | 15;
    // Drawing goes to a bitmap of the window's size, so nothing has to be on screen. The context
    // is declared after the bitmap and is therefore destroyed before it.
    TBitmap bitmap(w.AreaWidth(), w.AreaHeight());
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap);
    w.DrawAxesAndGrid(*dc);
    // The replacement is written into the window's own colour table, not just used for this
    // drawing. The 0 here is a colour index, not slot 0.
    EXPECT_EQ(w.Colors().indices[GridColorSlot], 0);
}

// --- the dialogs on the window --------------------------------------------------------------

// The window with its view dialog open.
class GridWinViewDialog : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use dlg without
    // checking it again.
    void SetUp() override {
        ASSERT_TRUE(w.Create());
        w.SyncView();
        w.Command(CmViewDialogId);
        dlg = w.ViewDialog();
        ASSERT_NE(dlg, nullptr);
    }
    TViewTestWin w;
    // Belongs to the window, not to the fixture, and is gone once the window is destroyed.
    TViewDlg* dlg = nullptr;
};

// Bad input is stopped at two levels: the dialog refuses what it can judge from its fields, and
// the window refuses the rest. The call counters of the test window show which level was reached.
TEST_F(GridWinViewDialog, ReportsBadFieldsThroughTheWindow) {
    EXPECT_EQ(dlg->FocusItem(), ViewCentreXId);
    Script().Clear();
    dlg->UserClick(ViewCornerModeId);
    dlg->UserTypeText(ViewLeftId, "2");
    dlg->UserTypeText(ViewRightId, "1");
    dlg->UserClick(IdOk);
    EXPECT_EQ(CountMessages(6), 1);
    dlg->UserClick(ViewCentreModeId);
    dlg->UserTypeText(ViewWidthId, "0");
    dlg->UserClick(IdOk);
    EXPECT_EQ(CountMessages(14), 1);
    // None of the refused values may leave a view on the stack, or the last-view command would
    // step back to a view that never changed.
    EXPECT_EQ(w.View().StackSize(), 0u);
    // Corners too close for the window's numbers to tell apart are refused by the window.
    dlg->UserClick(ViewCornerModeId);
    dlg->UserTypeText(ViewLeftId, "1e20");
    dlg->UserTypeText(ViewRightId, "1e20");
    dlg->UserTypeText(ViewBottomId, "0");
    dlg->UserTypeText(ViewTopId, "1");
    dlg->UserClick(IdOk);
    EXPECT_EQ(CountMessages(17), 1);
    EXPECT_EQ(w.ViewState().halfWidth, 5);
    // One call in all: the reversed corners 2 and 1 were stopped in the dialog, and only the 1e20
    // pair got as far as the window.
    EXPECT_EQ(w.boxCalls, 1);
    dlg->UserClick(ViewCentreModeId);

    // The field holds the whole width while the view keeps half of it, so 4 becomes a half width
    // of 2.
    dlg->UserTypeText(ViewWidthId, "4");
    dlg->UserClick(IdOk);
    EXPECT_EQ(w.ViewState().halfWidth, 2);
    // The earlier attempt with width 0 is not counted, as it never reached the window.
    EXPECT_EQ(w.centreCalls, 1);
    // The dialog is modeless: an accepted Ok applies the values and leaves it open.
    EXPECT_FALSE(dlg->IsHidden());
}

TEST_F(GridWinViewDialog, FollowsViewChangesButNotRepaints) {
    const std::string width = dlg->GetItemText(ViewWidthId);
    // Stands for a half-finished entry. It must survive a sync that changes nothing, or every
    // repaint would wipe out what the user is typing.
    dlg->UserTypeText(ViewWidthId, "7");
    w.SyncView(); // what every paint does
    EXPECT_EQ(dlg->GetItemText(ViewWidthId), "7");
    // A real change of view does refill the fields and replaces the typed 7.
    w.Command(CmZoomOutId);
    EXPECT_EQ(dlg->GetItemText(ViewWidthId), w.FormatNumber(2 * w.ViewState().halfWidth));
    EXPECT_NE(dlg->GetItemText(ViewWidthId), width);
    w.Command(CmPreviousViewId);
    EXPECT_EQ(dlg->GetItemText(ViewWidthId), width);
    // A hidden dialog is left alone and filled again when shown.
    dlg->UserClick(IdCancel);
    // Cancel only hides the dialog, so dlg stays usable below.
    EXPECT_TRUE(dlg->IsHidden());
    w.Command(CmZoomOutId);
    w.Command(CmViewDialogId);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_EQ(dlg->GetItemText(ViewWidthId), w.FormatNumber(2 * w.ViewState().halfWidth));
}

TEST(GridWinDialogs, GridDialogAppliesToTheWindow) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.Command(CmGridDialogId);
    TGridDlg* dlg = w.GridDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->UserClick(GridAxesId);
    // The interval belongs to the view state and not to the axes settings, so Apply has to update
    // both.
    dlg->UserTypeText(GridIntervalXId, "2");
    dlg->UserClick(GridApplyId);
    EXPECT_TRUE(w.AxesSettings().axesShown);
    EXPECT_EQ(w.ViewState().tickIntervalX, 2);
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(w.ViewState().axesChanged);
    w.UpdateMenu(0);
    EXPECT_TRUE(w.FindMenuItem(CmToggleAxesId)->checked);
    dlg->UserClick(IdCancel);
    EXPECT_TRUE(dlg->IsHidden());
    // Shown again with the window's values, also those changed meanwhile.
    w.Command(CmToggleAxesId);
    w.Command(CmGridDialogId);
    // The same object comes back: hiding did not destroy it, and the command did not create a
    // second one.
    EXPECT_EQ(w.GridDialog(), dlg);
    EXPECT_FALSE(dlg->IsHidden());
    EXPECT_FALSE(dlg->IsChecked(GridAxesId));
    // The applied interval comes back in the dialog's own format with six decimals, not as it was
    // typed.
    EXPECT_EQ(dlg->GetItemText(GridIntervalXId), "2.000000");
}

// Settings taken as a whole (a document read) reach the pens, the derived sizes and an open dialog.
TEST(GridWinDialogs, SettingsTakenWholeReachEverything) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.SyncView();
    // Opened before the settings change, so the check at the end proves that an open dialog is
    // refreshed in place.
    w.Command(CmGridDialogId);
    ASSERT_NE(w.GridDialog(), nullptr);
    TAxesGridSettings s;
    s.colorDashedLines = true;
    s.dashedLineColor = 7;
    s.majorTickLength = 20;
    s.tickLabelFlags = TickLabelsY;
    w.SetAxesSettings(s);
    EXPECT_TRUE(w.DashedLines().colorize);
    EXPECT_EQ(w.DashedLines().color, 7);
    // The settings handed over carry no sizes for this view, so the window has to derive them: 20
    // pixels give 10 on each side of the axis.
    EXPECT_EQ(w.AxesSettings().halfMajorTick.x, w.ViewState().unitsPerPixelX * 20 * 0.5L);
    EXPECT_TRUE(w.GridDialog()->IsChecked(GridLabelsYId));
}

TEST(GridWinDialogs, ClosingTheWindowClosesBoth) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.Command(CmGridDialogId);
    w.Command(CmViewDialogId);
    ASSERT_TRUE(w.GridDialog() && w.ViewDialog());
    EXPECT_TRUE(w.GridDialog()->IsCreated());
    // Destroying the window must also clear its dialog pointers. A pointer fetched earlier must
    // not be used after this, which is why the checks ask the window again.
    w.Destroy();
    EXPECT_EQ(w.GridDialog(), nullptr);
    EXPECT_EQ(w.ViewDialog(), nullptr);
}
