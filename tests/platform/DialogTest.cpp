/*
 * Exercises kv dialogs built from text templates, in two ways: modally through Execute, where a
 * queued script plays the user, and modelessly through Create, where the tests drive the Qt
 * widgets themselves. TTestDlg carries the usual data path: its members fill the controls in
 * SetupWindow, input changes the controls, and an accepted close copies them back. The templates
 * must be registered before a dialog names them, so the tests that use them call a load helper
 * first. Scripted runs leave records in the shared ScriptedInteraction object, and the tests
 * compare these with the dialog's own members and results.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>

#include "platform/Dialog.h"
#include "platform/FrameWindow.h"
#include "platform/Interaction.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"

using namespace kv;

namespace {

// Controls are addressed by number, and labels nobody addresses share -1. The four radio buttons
// form two groups: 251 and 252 inside the GROUPBOX, 253 and 254 from the GROUP mark on. The tests
// depend on these ids, so a change here has to be repeated in TTestDlg and in the test bodies.
const char* const DialogText = R"(
DIALOG TESTDLG "dados"
    STATIC -1 "&nome"
    EDIT 211 ""
    STATIC -1 "senha"
    MASKEDIT 212 ""
    CHECKBOX 271 "moldura"
    CHECKBOX 272 "impressora a cor"
    GROUPBOX -1 "medida"
        RADIO 251 "largura"
        RADIO 252 "escala"
    END
    ROW
        RADIO 253 "x" GROUP
        RADIO 254 "y"
    END
    LISTBOX 301 "" SORTED
    COMBOBOX 302 "" DROPLIST
    SCROLLBAR 303 ""
    BUTTON 1 "ok" DEFAULT
    BUTTON 2 "cancelar"
END
DIALOG TESTPLACEDDLG "fixo" SIZE 240 120
    STATIC 231 "rótulo" AT 10 10 100 20
    EDIT 211 "" AT 120 10 100 20
    BUTTON 1 "ok" AT 80 60 80 24
END
)";

// Scans the controls in order and returns the widget of the first match, so it is of use only for
// ids that are unique in the template. An unknown id gives nullptr.
QWidget* WidgetOf(const TDialog& dlg, int id) {
    for (const TControl& c : dlg.Controls())
        if (c.id == id) return c.widget;
    return nullptr;
}

// The static flag registers the text once per process, however many tests call this. A failed
// ASSERT_TRUE returns from this helper only, not from the calling test, and leaves the flag false
// so that the next caller tries again.
void LoadDialogFixture() {
    static bool loaded = false;
    if (!loaded) {
        auto errors = AddResourceText("dialog-fixture.kvr", DialogText);
        ASSERT_TRUE(errors.empty()) << errors[0];
        loaded = true;
    }
}

// A dialog bound to caller data, read back by its close check.
class TTestDlg : public TDialog {
public:
    // Caller data: SetupWindow reads these members, and CanClose writes them back only when it
    // accepts.
    std::string name = "Ana", password;
    bool frame = true, colour = false;
    int choice = 1; // 1 width, 2 scale
    // Greatest number of characters for edit 211; 0 means no limit.
    int limit = 0;

    explicit TTestDlg(TWindow* parent = nullptr) : TDialog(parent, "TESTDLG") {}

protected:
    // Members must be set before Execute or Create, because this is where they reach the controls.
    // It overwrites whatever the controls held before.
    void SetupWindow() override {
        TDialog::SetupWindow();
        SetTextLimit(211, limit);
        SetItemText(211, name);
        SetItemText(212, password);
        SetCheck(271, frame);
        SetCheck(272, colour);
        SetCheck(choice == 1 ? 251 : 252, true);
        SetCheck(253, true);
        // List contents outlive a run, and one dialog object may be executed several times, so the
        // list is emptied first; otherwise the strings would pile up.
        ClearList(301);
        for (const char* s : {"pera", "abacate", "uva"})
            AddString(301, s);
        ClearList(302);
        for (const char* s : {"um", "dois"})
            AddString(302, s);
        SetScrollRange(303, 0, 50);
        // 10 lies inside the range 0 to 50 set just before, and it is the starting point for the
        // scroll arithmetic in the scroll bar test.
        SetScrollPos(303, 10);
    }
    // The empty-name check comes before the first assignment, so a refused close leaves every
    // member as it was, not half updated.
    bool CanClose() override {
        if (GetItemText(211).empty()) {
            // The message box is an interaction of its own and gets its own record while the
            // dialog is still running.
            MessageBox(this, "nada a fazer", "hmm...");
            return false;
        }
        name = GetItemText(211);
        password = GetItemText(212);
        frame = IsChecked(271);
        colour = IsChecked(272);
        // Reading 252 alone is enough, since 251 and 252 exclude each other: 252 checked gives 2,
        // anything else gives 1.
        choice = IsChecked(252) ? 2 : 1;
        return true;
    }
};

} // namespace

TEST(Dialog, ScriptedRunReturnsOkWithTheEditedValues) {
    LoadDialogFixture();
    TScriptedInteraction& s = *ScriptedInteraction();
    // The steps are only queued here and are played when Execute runs. Each click flips the
    // starting state: frame goes from true to false, colour from false to true, and choice from 1
    // to 2.
    s.AnswerDialog("TESTDLG")
        .Type(211, "Bia")
        .Type(212, "segredo")
        .Click(271)
        .Click(272)
        .Click(252)
        .Press(IdOk);
    TTestDlg dlg;
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(dlg.name, "Bia");
    EXPECT_EQ(dlg.password, "segredo");
    EXPECT_FALSE(dlg.frame);
    EXPECT_TRUE(dlg.colour);
    EXPECT_EQ(dlg.choice, 2);
    const TInteractionRecord* r = s.Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, TInteractionRecord::Kind::Dialog);
    EXPECT_EQ(r->name, "TESTDLG");
    EXPECT_EQ(r->caption, "dados");
    EXPECT_EQ(r->result, IdOk);
    EXPECT_FALSE(r->leftOpen);
    ASSERT_NE(r->Control(211), nullptr);
    EXPECT_EQ(r->Control(211)->text, "Bia");
    EXPECT_FALSE(r->Control(251)->checked); // radio buttons of one group exclude each other
    EXPECT_TRUE(r->Control(252)->checked);
    EXPECT_TRUE(r->Control(253)->checked); // another group keeps its choice
    EXPECT_FALSE(dlg.IsCreated());
}

TEST(Dialog, CloseCheckRefusingOkKeepsTheDialogOpen) {
    LoadDialogFixture();
    TScriptedInteraction& s = *ScriptedInteraction();
    // The first OK meets an empty name and is refused, so the script carries on in the same
    // dialog; the second OK finds "Caio" and is accepted.
    s.AnswerDialog().Type(211, "").Press(IdOk).Type(211, "Caio").Press(IdOk);
    TTestDlg dlg;
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(dlg.name, "Caio");
    // The nested message box finishes first and takes index 0, while the dialog that opened it is
    // recorded at index 1. The exact count needs a recorder that is empty when the test starts.
    ASSERT_EQ(s.Records().size(), 2u);
    EXPECT_EQ(s.Records()[0].kind, TInteractionRecord::Kind::MessageBox); // shown by the close check
    EXPECT_EQ(s.Records()[0].text, "nada a fazer");
    EXPECT_EQ(s.Records()[1].refusedCloses, 1);
}

TEST(Dialog, ScriptRunningOutCancelsAndLeavesCallerDataAlone) {
    LoadDialogFixture();
    TScriptedInteraction& s = *ScriptedInteraction();
    // The only OK is refused and no step follows, so the run ends as a cancel instead of hanging.
    s.AnswerDialog().Type(211, "").Press(IdOk);
    TTestDlg dlg;
    EXPECT_EQ(dlg.Execute(), IdCancel);
    EXPECT_EQ(dlg.name, "Ana");
    EXPECT_TRUE(s.Last()->leftOpen);

    // Cancel does not copy the controls back: "Davi" was typed, yet name stays "Ana".
    s.AnswerDialog().Type(211, "Davi").Press(IdCancel);
    EXPECT_EQ(dlg.Execute(), IdCancel);
    EXPECT_EQ(dlg.name, "Ana");

    // No answer queued at all: cancelled at once, never waiting.
    EXPECT_EQ(dlg.Execute(), IdCancel);
    // The result alone cannot tell this case from a scripted cancel; the answered flag does.
    EXPECT_FALSE(s.Last()->answered);
}

TEST(Dialog, TextLimitAppliesToTypingInCharacters) {
    LoadDialogFixture();
    ScriptedInteraction()->AnswerDialog().Type(211, "açúcar demais").Press(IdOk);
    TTestDlg dlg;
    dlg.limit = 6;
    EXPECT_EQ(dlg.Execute(), IdOk);
    // Six characters take eight bytes in UTF-8 here, as "ç" and "ú" need two each. Cutting at six
    // bytes would have left "açúc".
    EXPECT_EQ(dlg.name, "açúcar");
    EXPECT_EQ(LimitUtf8("ãé", 1), "ã");
    EXPECT_EQ(LimitUtf8("abc", 0), "abc");
}

TEST(Dialog, ListComboAndScrollBar) {
    LoadDialogFixture();
    // Index 2 counts in the sorted order abacate, pera, uva, not in the order of insertion. The
    // combo box is unsorted, so index 1 is "dois".
    ScriptedInteraction()->AnswerDialog().Select(301, 2).Select(302, 1).Scroll(303, 70).Press(IdOk);
    TTestDlg dlg;
    EXPECT_EQ(dlg.Execute(), IdOk);
    EXPECT_EQ(dlg.ItemCount(301), 3);
    EXPECT_EQ(dlg.ItemString(301, 0), "abacate"); // sorted list
    EXPECT_EQ(dlg.ItemString(301, 2), "uva");
    EXPECT_EQ(dlg.GetSelIndex(301), 2);
    EXPECT_EQ(dlg.GetSelIndex(302), 1);
    EXPECT_EQ(dlg.GetScrollPos(303), 50); // clamped to the range
    EXPECT_EQ(ScriptedInteraction()->Last()->Control(302)->selection, 1);
}

TEST(Dialog, MissingTemplateFailsWithoutShowing) {
    TDialog dlg(nullptr, "NOSUCHDIALOG");
    EXPECT_FALSE(dlg.HasTemplate());
    // A dialog without a template returns -1, apart from IdOk and IdCancel, and leaves no record.
    EXPECT_EQ(dlg.Execute(), -1);
    EXPECT_TRUE(ScriptedInteraction()->Records().empty());
}

TEST(Dialog, ModelessDialogMirrorsItsNativeControls) {
    LoadDialogFixture();
    TTestDlg dlg;
    dlg.SetItemText(211, "antes"); // controls exist before the native dialog
    EXPECT_EQ(dlg.GetItemText(211), "antes");
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(dlg, 211));
    ASSERT_NE(edit, nullptr);
    // The earlier "antes" is gone because Create runs SetupWindow, which writes name into the
    // edit.
    EXPECT_EQ(edit->text(), "Ana"); // set by SetupWindow
    EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(dlg, 212))->echoMode(), QLineEdit::Password);

    // The user types into the native edit and clicks the native check box.
    edit->setFocus();
    // QLineEdit inserts the event's text, not its key code, so the "x" argument is what matters.
    // The caret stands at the end after the text was set, hence "Anax".
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QCoreApplication::sendEvent(edit, &key);
    EXPECT_EQ(dlg.GetItemText(211), "Anax");
    auto* box = qobject_cast<QCheckBox*>(WidgetOf(dlg, 271));
    ASSERT_NE(box, nullptr);
    box->click();
    EXPECT_FALSE(dlg.IsChecked(271));
    dlg.SetCheck(271, true);
    EXPECT_TRUE(box->isChecked());
    dlg.EnableItem(272, false);
    EXPECT_FALSE(WidgetOf(dlg, 272)->isEnabled());
    dlg.UserClick(272); // a greyed control does not react
    EXPECT_FALSE(dlg.IsChecked(272));
    EXPECT_EQ(qobject_cast<QListWidget*>(WidgetOf(dlg, 301))->count(), 3);

    // OK on a modeless dialog runs the close check and destroys only the native window.
    dlg.UserClick(IdOk);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.Result(), IdOk);
    EXPECT_FALSE(dlg.IsCreated());
    EXPECT_EQ(dlg.name, "Anax");
}

// Dialogs ask the window manager for a title and a close button only, with or
// without an owner window.
TEST(Dialog, NoMinimiseOrMaximiseButtons) {
    LoadDialogFixture();
    TFrameWindow owner(nullptr, "dono");
    ASSERT_TRUE(owner.Create());
    // The casts give both entries the same type, which the braced list needs to deduce its element
    // type.
    for (TWindow* parent : {static_cast<TWindow*>(nullptr), static_cast<TWindow*>(&owner)}) {
        TDialog dlg(parent, "TESTDLG");
        ASSERT_TRUE(dlg.Create());
        const Qt::WindowFlags flags = dlg.Widget()->windowFlags();
        // CustomizeWindowHint turns off Qt's default title bar hints, so only the buttons asked
        // for explicitly remain.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Matters most for the owned dialog: a Qt widget with a parent is embedded in it unless it
        // carries a window flag.
        EXPECT_TRUE(dlg.Widget()->isWindow());
        dlg.Destroy();
    }
    owner.Destroy();
}

TEST(Dialog, TemplateWithCoordinatesPlacesControls) {
    LoadDialogFixture();
    TDialog dlg(nullptr, "TESTPLACEDDLG");
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.WindowRect().width, 240);
    EXPECT_EQ(dlg.WindowRect().height, 120);
    QWidget* edit = WidgetOf(dlg, 211);
    ASSERT_NE(edit, nullptr);
    // The rectangle is the template's AT 120 10 100 20, taken over unscaled and relative to the
    // parent widget.
    EXPECT_EQ(edit->geometry(), QRect(120, 10, 100, 20));
    dlg.Destroy();
}

namespace {

const char* const MultiText = R"(
DIALOG TESTMULTIDLG "lista"
    EDIT 211 ""
    LISTBOX 293 "" MULTISELECT
    BUTTON 2 "fechar"
END
)";

// Records the function keys its edit hands over.
class TKeyDlg : public TDialog {
public:
    TKeyDlg() : TDialog(nullptr, "TESTMULTIDLG") {}
    std::vector<std::pair<int, int>> keys;

protected:
    // Keeps control id and key in order of arrival, so a test can check both at once.
    bool EvEditKey(int id, int key) override {
        keys.emplace_back(id, key);
        return true;
    }
};

void LoadMultiFixture() {
    static bool loaded = false;
    if (!loaded) {
        ASSERT_TRUE(AddResourceText("dialog-multi-fixture.kvr", MultiText).empty());
        loaded = true;
    }
}

} // namespace

TEST(Dialog, MultipleSelectionListKeepsOneMarkPerItem) {
    LoadMultiFixture();
    TKeyDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    for (const char* s : {"a", "b", "c", "d"})
        dlg.AddString(293, s);
    dlg.UserSelect(293, 1);
    dlg.UserSelect(293, 3);
    EXPECT_EQ(dlg.GetSelIndices(293), (std::vector<int>{1, 3}));
    auto* list = qobject_cast<QListWidget*>(WidgetOf(dlg, 293));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_TRUE(list->item(3)->isSelected());
    EXPECT_FALSE(list->item(0)->isSelected());
    dlg.UserSelect(293, 1); // a second click takes the item out again
    EXPECT_EQ(dlg.GetSelIndices(293), std::vector<int>{3});
    // The user selects natively.
    list->item(0)->setSelected(true);
    EXPECT_EQ(dlg.GetSelIndices(293), (std::vector<int>{0, 3}));
    // Deleting keeps the marks with their items.
    dlg.DeleteString(293, 0);
    EXPECT_EQ(dlg.ItemCount(293), 3);
    // Of the marks 0 and 3, the first goes with its item, and the item at 3 moves up to index 2.
    EXPECT_EQ(dlg.GetSelIndices(293), std::vector<int>{2});
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(2)->isSelected());
    // Index -1 addresses the whole list, so this clears every mark.
    dlg.SetItemSelected(293, -1, false);
    EXPECT_TRUE(dlg.GetSelIndices(293).empty());
    EXPECT_FALSE(list->item(2)->isSelected());
    dlg.Destroy();
}

TEST(Dialog, ControlFontCaretInsertionAndFunctionKeys) {
    LoadMultiFixture();
    TKeyDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    TLogFont font;
    font.height = -23;
    font.SetFace("Courier New");
    dlg.SetItemFont(293, font);
    // A negative font height ends up as a pixel size without its sign: -23 gives 23.
    EXPECT_EQ(WidgetOf(dlg, 293)->font().pixelSize(), 23);
    EXPECT_EQ(*dlg.ItemFont(293), font);
    EXPECT_EQ(dlg.ItemFont(211), nullptr);

    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(dlg, 211));
    ASSERT_NE(edit, nullptr);
    dlg.SetTextLimit(211, 6);
    // The literal is split because a hex escape swallows every hex digit that follows; "c" and "d"
    // would otherwise become part of \xa9. The same goes for the split literals below.
    dlg.SetItemText(211, "a\xc3\xa9"
                         "cd");   // "aécd"
    dlg.InsertItemText(211, "X"); // no caret placed: at the end
    EXPECT_EQ(dlg.GetItemText(211), "a\xc3\xa9"
                                    "cdX");
    edit->setCursorPosition(2); // the user puts the caret after "é"
    EXPECT_EQ(dlg.Caret(211), 2);
    dlg.InsertItemText(211, "\xcf\x80\xcf\x80"); // "ππ": only one fits the limit
    EXPECT_EQ(dlg.GetItemText(211), "a\xc3\xa9\xcf\x80"
                                    "cdX");
    EXPECT_EQ(edit->text(), QString::fromUtf8("aéπcdX"));
    // The caret moves by the one character that went in, from 2 to 3, not by the two offered.
    EXPECT_EQ(dlg.Caret(211), 3);
    dlg.SelectItemText(211);
    EXPECT_EQ(edit->selectedText(), edit->text());
    // The whole text is selected at this point, but insertion does not replace the selection, so
    // the six characters still fill the limit.
    dlg.InsertItemText(211, "Z"); // full: nothing goes in
    EXPECT_EQ(dlg.GetItemText(211), "a\xc3\xa9\xcf\x80"
                                    "cdX");

    edit->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &f1);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &f5);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
    QCoreApplication::sendEvent(edit, &x);
    // Function keys are numbered consecutively, so KeyF1 + 4 is F5. The typed "y" is missing
    // because ordinary characters are not handed over.
    EXPECT_EQ(dlg.keys, (std::vector<std::pair<int, int>>{{211, KeyF1}, {211, KeyF1 + 4}}));
    dlg.UserKey(211, KeyF1 + 2);
    EXPECT_EQ(dlg.keys.back(), (std::pair<int, int>{211, KeyF1 + 2}));
    dlg.Destroy();
}

namespace {
// Counts scroll movements and scroll ends of control 303.
class TScrollCountDlg : public TTestDlg {
public:
    int moves = 0, ends = 0;

protected:
    // The comparison adds 1 for control 303 and 0 for others.
    void EvControlChanged(int id) override { moves += id == 303; }
    void EvScrollEnded(int id) override { ends += id == 303; }
};
} // namespace

TEST(Dialog, ScrollBarReportsTheEndOfEachScroll) {
    LoadDialogFixture();
    TScrollCountDlg dlg;
    ASSERT_TRUE(dlg.Create());
    auto* bar = qobject_cast<QScrollBar*>(WidgetOf(dlg, 303));
    ASSERT_NE(bar, nullptr);
    // A step of the arrows or the trough is a whole scroll.
    dlg.SetScrollPage(303, 7);
    EXPECT_EQ(bar->pageStep(), 7);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dlg.GetScrollPos(303), 17);
    // One page from 10 gives 17. A count of exactly 1 also shows that the range, position and page
    // set by code are not reported as changes.
    EXPECT_EQ(dlg.moves, 1);
    EXPECT_EQ(dlg.ends, 1);
    // A drag moves several times and ends once, on release.
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    bar->setSliderPosition(30);
    // The one earlier move plus two drag positions make 3; no end is counted while the slider is
    // held down.
    EXPECT_EQ(dlg.moves, 3);
    EXPECT_EQ(dlg.ends, 1);
    bar->setSliderDown(false);
    EXPECT_EQ(dlg.ends, 2);
    EXPECT_EQ(dlg.GetScrollPos(303), 30);
    // Scripted users end their scrolls explicitly.
    dlg.UserScroll(303, 5);
    dlg.UserEndScroll(303);
    EXPECT_EQ(dlg.moves, 4);
    EXPECT_EQ(dlg.ends, 3);
    dlg.Destroy();
}

TEST(Dialog, ControlsLeftBehindByADeletedDialogNoLongerReachIt) {
    // The native controls are deleted from the event loop, after the dialog object
    // may be gone: a focus change or a key in that gap must not call into it.
    LoadDialogFixture();
    // Held by pointer so that the dialog can be destroyed in mid-test while its widgets live on.
    auto dlg = std::make_unique<TTestDlg>();
    ASSERT_TRUE(dlg->Create());
    dlg->Show();
    dlg->AddString(301, "um");
    dlg->AddString(301, "dois");
    // QPointer turns null when its widget is deleted, which lets the test see whether the widgets
    // still exist without touching freed memory.
    QPointer<QListWidget> list = qobject_cast<QListWidget*>(WidgetOf(*dlg, 301));
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(WidgetOf(*dlg, 211));
    QPointer<QScrollBar> bar = qobject_cast<QScrollBar*>(WidgetOf(*dlg, 303));
    ASSERT_TRUE(list && edit && bar);
    dlg.reset();
    ASSERT_TRUE(list && edit && bar); // still waiting for the event loop
    // Each of the following calls makes a widget emit a signal or receive a key that the dialog
    // would normally handle.
    list->setCurrentRow(1);
    edit->setText("depois");
    bar->setValue(bar->maximum());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &key);
    // No event loop runs here, so the pending deletions are delivered by hand; only then does the
    // list pointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
}
