// The user-function dialog against a scripted window: what "entrar" refuses and with
// which message and focus, the body test, editing, copying and deleting, and the
// document's modified flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExprStubHook.h"
#include "engine/UserFunctions.h"
#include "engine/dialogs/FuncDlg.h"
#include "platform/CommandTable.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

class TFuncDlgHost : public TFuncDialogHost, public test::TStubMeasureHook {
public:
    TUserFunctionList list;
    TUserFunctionExpander expander;
    TExprEngine engine{2, this};
    int rebuilds = 0;
    int modified = 0;

    TUserFunctionList& UserFunctions() override { return list; }
    TExprEngine& ExprEngine() override { return engine; }
    void RebuildFigure() override { ++rebuilds; }
    void MarkModified() override { ++modified; }
    void ShowError(int16_t code) override { MessageBox(nullptr, LoadString(400 + code), "hmm..."); }
    int16_t ExpandUserFunctions(char* text, int limit) override { return expander.Expand(list, text, limit); }
};

class FuncDlg : public ::testing::Test {
protected:
    TFuncDlgHost host;
    TFuncDlg dlg{nullptr, host};

    void SetUp() override {
        kvtest::Script().Clear();
        ASSERT_TRUE(dlg.HasTemplate());
        ASSERT_TRUE(dlg.Create());
        dlg.Show();
    }
    void TearDown() override { dlg.Destroy(); }

    void Enter(const char* name, const char* body) {
        dlg.UserTypeText(FuncNameId, name);
        dlg.UserTypeText(FuncBodyId, body);
        dlg.UserClick(FuncEnterId);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < dlg.ItemCount(FuncListId); ++i)
            lines.push_back(dlg.ItemString(FuncListId, i));
        return lines;
    }
    int Messages() const { return kvtest::CountMessageBoxes(); }
};

TEST_F(FuncDlg, EnterRefusesWithTheMessageAndFocusOfTheFirstFault) {
    host.list.Append("G", "X+1");
    struct {
        const char* name;
        const char* body;
        int16_t code;
        int focus;
    } cases[] = {
        {"", "X", CodeEmptyField, FuncNameId}, // said as every dialog says an empty field
        {"F", "", CodeEmptyField, FuncBodyId},
        {"", "", CodeEmptyField, FuncBodyId},
        {"F(", "X", 1, FuncNameId},
        {"F1", "X", 1, FuncNameId},
        {"F_", "X", 1, FuncNameId},
        {"F[", "X", 1, FuncNameId},
        {"F#", "X", 1, FuncNameId},
        {"\xc3\x89", "X", 1, FuncNameId}, // an accented letter
        {"x", "X", 1, FuncNameId},
        {"Y", "X", 1, FuncNameId},
        {"Z", "X", 1, FuncNameId},
        {"PER", "X", 1, FuncNameId},
        {"pie", "X", 1, FuncNameId},
        {"SECTOR", "X", 1, FuncNameId},
        {"CIR", "X", 1, FuncNameId},
        {"VOL", "X", 1, FuncNameId},
        {"ANGP", "X", 1, FuncNameId},
        {"ARC", "X", 1, FuncNameId},
        {"SVOL", "X", 1, FuncNameId},
        {"CVOL", "X", 1, FuncNameId},
        {"sin", "X", 1, FuncNameId}, // keywords, as the hint's rule says
        {"SQRT", "X", 1, FuncNameId},
        {"g", "X", 122, FuncNameId}, // a listed name is taken
        // the body test: misleading texts become "não posso entender"
        {"F", "X+", 1, FuncBodyId},        // 8, syntax
        {"F", "()", 1, FuncBodyId},        // 12, nothing left
        {"F", "[LN](X-X)", 1, FuncBodyId}, // 36, the arithmetic failed
        {"F", "(X", 1, FuncBodyId},        // 123, parentheses
        {"F", "[FOO](X)", 1, FuncBodyId},
        {"F", "X!", 1, FuncBodyId},
        {"F", "X+Q", 54, FuncBodyId}, // other codes keep their own text
    };
    for (const auto& c : cases) {
        kvtest::Script().Clear();
        dlg.SetFocusItem(0);
        Enter(c.name, c.body);
        EXPECT_EQ(Messages(), 1) << c.name << " " << c.body;
        EXPECT_EQ(kvtest::CountMessages(c.code), 1) << c.name << " " << c.body;
        EXPECT_EQ(dlg.FocusItem(), c.focus) << c.name << " " << c.body;
        EXPECT_EQ(host.list.Count(), 1) << c.name;
    }
    EXPECT_EQ(host.modified, 0);
}

TEST_F(FuncDlg, EnterStoresAppendsAndWarnsWithoutArgument) {
    Enter("f", "x*x+1");
    EXPECT_EQ(Messages(), 0);
    Enter("MAX", "[F](X)+A");
    Enter("G", "[MAX](2)");        // no X: a warning, stored all the same
    Enter("H", "[X](A)*[MAX](3)"); // the coordinate function is no argument
    EXPECT_EQ(kvtest::CountMessages(CodeNoX), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"F(X) = X*X+1", "MAX(X) = [F](X)+A", "G(X) = [MAX](2)",
                                                 "H(X) = [X](A)*[MAX](3)"}));
    EXPECT_EQ(host.modified, 4);
    EXPECT_EQ(host.rebuilds, 0); // a new function changes no step
    EXPECT_EQ(dlg.GetItemText(FuncNameId), "");
    EXPECT_EQ(dlg.GetItemText(FuncBodyId), "");
    EXPECT_EQ(dlg.FocusItem(), FuncNameId);
    // The stored functions are called from any formula of the window.
    std::string formula = "[G](0)";
    TVec3 v;
    EXPECT_EQ(host.engine.Evaluate(formula, v), -kind::Mixed);
    EXPECT_EQ(v.x, 6); // 2*2+1 plus A.x
}

// The formula symbols are typed and shown as the characters they are, while the
// list keeps the bytes formulas hold.
TEST_F(FuncDlg, SymbolsAreTypedAndShownAsTheirCharacters) {
    Enter("C", "2*\u03C0*X+\u221A(X)+X\u00B2+\u03C6");
    ASSERT_EQ(host.list.Count(), 1);
    EXPECT_EQ(host.list[0].Body(), "2*\xE3*X+\xFB(X)+X\xFD+\xE8");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"C(X) = 2*\u03C0*X+\u221A(X)+X\u00B2+\u03C6"}));
    dlg.UserSelect(FuncListId, 0);
    dlg.UserClick(FuncEditId);
    EXPECT_EQ(dlg.GetItemText(FuncBodyId), "2*\u03C0*X+\u221A(X)+X\u00B2+\u03C6");
}

TEST_F(FuncDlg, EditingRenamesChecksTheNewNameAndRebuilds) {
    Enter("F", "X+1");
    Enter("G", "X+2");
    dlg.UserSelect(FuncListId, 1);
    dlg.UserClick(FuncEditId);
    EXPECT_EQ(dlg.EditingIndex(), 1);
    EXPECT_EQ(dlg.GetItemText(FuncNameId), "G");
    EXPECT_EQ(dlg.GetItemText(FuncBodyId), "X+2");
    EXPECT_EQ(dlg.FocusItem(), FuncNameId);

    // Another function's name, or a keyword, is refused in the editing mode too.
    kvtest::Script().Clear();
    Enter("F", "X+2");
    Enter("COS", "X+2");
    EXPECT_EQ(kvtest::CountMessages(CodeDuplicateLabel), 1);
    EXPECT_EQ(kvtest::CountMessages(CodeCannotUnderstand), 1);
    EXPECT_EQ(dlg.EditingIndex(), 1);
    EXPECT_EQ(host.rebuilds, 0);

    // Its own name is fine.
    const int modifiedBefore = host.modified;
    Enter("G", "X*3");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"F(X) = X+1", "G(X) = X*3"}));
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_EQ(host.modified, modifiedBefore + 1);
    EXPECT_EQ(dlg.EditingIndex(), -1);
}

TEST_F(FuncDlg, CopyingStoresANewFunction) {
    Enter("F", "X+1");
    dlg.UserClick(FuncCopyId); // the only function needs no selection
    EXPECT_EQ(dlg.GetItemText(FuncBodyId), "X+1");
    EXPECT_EQ(dlg.EditingIndex(), -1);
    kvtest::Script().Clear();
    dlg.UserClick(FuncEnterId); // the same name is taken
    EXPECT_EQ(kvtest::CountMessages(CodeDuplicateLabel), 1);
    dlg.UserTypeText(FuncNameId, "G");
    dlg.UserClick(FuncEnterId);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"F(X) = X+1", "G(X) = X+1"}));

    // Copying after "editar" leaves the editing mode: the edited record stays as it was.
    dlg.UserSelect(FuncListId, 0);
    dlg.UserClick(FuncEditId);
    dlg.UserSelect(FuncListId, 1);
    dlg.UserClick(FuncCopyId);
    dlg.UserTypeText(FuncNameId, "H");
    dlg.UserClick(FuncEnterId);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"F(X) = X+1", "G(X) = X+1", "H(X) = X+1"}));
}

TEST_F(FuncDlg, ChoosingNeedsASelectionOnlyAmongSeveral) {
    kvtest::Script().Clear();
    dlg.UserClick(FuncEditId); // an empty list: nothing happens
    EXPECT_EQ(Messages(), 0);
    Enter("F", "X+1");
    Enter("G", "X+2");
    dlg.SetSelIndex(FuncListId, -1);
    for (int button : {FuncEditId, FuncCopyId, FuncDeleteId})
        dlg.UserClick(button);
    EXPECT_EQ(kvtest::CountMessages(CodeMakeSelection), 3);
    EXPECT_EQ(host.list.Count(), 2);
    EXPECT_EQ(dlg.EditingIndex(), -1);
}

TEST_F(FuncDlg, DeletingMarksTheDocumentModifiedAndSelectsANeighbour) {
    Enter("F", "X+1");
    Enter("G", "X+2");
    Enter("H", "X+3");
    const int modifiedBefore = host.modified;
    dlg.UserSelect(FuncListId, 1);
    dlg.UserClick(FuncDeleteId);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"F(X) = X+1", "H(X) = X+3"}));
    EXPECT_EQ(host.modified, modifiedBefore + 1); // the deletion is not lost on closing
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_EQ(dlg.GetSelIndex(FuncListId), 1);
    EXPECT_EQ(dlg.FocusItem(), FuncNameId);
    dlg.UserClick(FuncDeleteId); // the last entry: the first is selected
    EXPECT_EQ(dlg.GetSelIndex(FuncListId), 0);
    dlg.SetSelIndex(FuncListId, -1);
    dlg.UserClick(FuncDeleteId); // the only function needs no selection
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(host.modified, modifiedBefore + 3);
}

TEST_F(FuncDlg, DeletingAroundTheEditedRecordKeepsTheRightOne) {
    Enter("F", "X+1");
    Enter("G", "X+2");
    Enter("H", "X+3");
    dlg.UserSelect(FuncListId, 2);
    dlg.UserClick(FuncEditId);
    dlg.UserSelect(FuncListId, 0);
    dlg.UserClick(FuncDeleteId); // a record before the edited one
    EXPECT_EQ(dlg.EditingIndex(), 1);
    dlg.UserTypeText(FuncBodyId, "X+4");
    dlg.UserClick(FuncEnterId);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"G(X) = X+2", "H(X) = X+4"}));

    dlg.UserSelect(FuncListId, 1);
    dlg.UserClick(FuncEditId);
    dlg.UserClick(FuncDeleteId); // the edited record itself
    EXPECT_EQ(dlg.EditingIndex(), -1);
    dlg.UserTypeText(FuncNameId, "K");
    dlg.UserClick(FuncEnterId); // a new function, nothing written past the list
    EXPECT_EQ(Lines(), (std::vector<std::string>{"G(X) = X+2", "K(X) = X+4"}));
}

TEST_F(FuncDlg, RefreshShowsAReplacedListAndEndsEditing) {
    Enter("F", "X+1");
    dlg.UserClick(FuncEditId);
    host.list.Clear();
    host.list.Append("Q", "X");
    dlg.Refresh();
    EXPECT_EQ(dlg.EditingIndex(), -1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Q(X) = X"}));
}

TEST_F(FuncDlg, ClosingHides) {
    dlg.UserClick(IdCancel);
    EXPECT_TRUE(dlg.IsHidden());
    EXPECT_FALSE(dlg.IsEnded());
}

TEST(FuncDlgLogic, BodyTestMessages) {
    for (int16_t code : {int16_t{8}, CodeEmptyField, int16_t{36}, int16_t{123}, int16_t{1}})
        EXPECT_EQ(BodyTestMessage(code), 1) << code;
    for (int16_t code : {6, 17, 54})
        EXPECT_EQ(BodyTestMessage(code), code);
}

} // namespace
} // namespace kv
