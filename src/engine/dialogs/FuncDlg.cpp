/*
 * Maintains the document's user functions from a dialog that stays open between entries. Typed
 * text is converted from UTF-8, put in upper case, checked field by field and then evaluated once
 * as a trial; only text that passes both stages reaches the host's list. The handlers share
 * editing_: -1 means the next enter appends, another value is the index of the record it
 * overwrites, so code that removes records or replaces the list must keep it in step. The list box
 * mirrors the function list by position and is refilled after each change.
 */
#include "engine/dialogs/FuncDlg.h"

#include "engine/ExprEngine.h"
#include "engine/ExprText.h"
#include "engine/ExprTokens.h"
#include "engine/UserFunctions.h"
#include "engine/io/EngineBlocks.h"
#include "kernel/Codepage.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// Only the bytes a to z change, so accented letters and symbol codes keep their values: "2x+a"
// becomes "2X+A".
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

// The first failing check decides both the code and the focus, so with both fields empty the user
// is sent to the body.
TFuncCheck CheckFunctionFields(const TUserFunctionList& list, std::string_view name, std::string_view body,
                               int editing) {
    // An empty field is said as such, as every dialog with a formula says it.
    if (body.empty()) return {CodeEmptyField, true};
    if (name.empty()) return {CodeEmptyField, false};
    // Formulas read keywords, coordinate and measurement functions inside square
    // brackets: none of them can be a function's name, in either mode.
    if (!IsFunctionNameSpelling(name) || IsReservedFunctionName(name)) return {CodeCannotUnderstand, false};
    if (list.FindOther(name, editing) >= 0) return {CodeDuplicateLabel, false};
    // What the document reader would refuse is never stored.
    for (char c : body)
        if (!IsUserFunctionBodyByte(static_cast<unsigned char>(c))) return {CodeCannotUnderstand, true};
    return {};
}

int16_t BodyTestMessage(int16_t result) {
    switch (result) {
    case exprerr::Syntax:
    case CodeEmptyField:
    case exprerr::Impossible:
    case exprerr::Parentheses:
        return CodeCannotUnderstand;
    default:
        return result;
    }
}

// The bracket state is a flag, not a depth: one ']' ends it however many '[' came before. "[AX]+2"
// gives false, "[AX]+X" gives true at the last character.
bool BodyUsesArgument(std::string_view body) {
    bool inBrackets = false;
    for (char c : body) {
        if ((c == 'X' || c == 'x') && !inBrackets) return true;
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
    }
    return false;
}

TFuncDlg::TFuncDlg(TWindow* parent, TFuncDialogHost& host, TDlgPos* rememberedPos)
    : TDlg(parent, "FNLIB", rememberedPos), host_(host) {
    SetTextLimit(FuncNameId, UserFuncNameMax);
    SetTextLimit(FuncBodyId, UserFuncBodyMax);
}

void TFuncDlg::SetupWindow() {
    FillList();
    TDlg::SetupWindow();
    SetFocusItem(FuncNameId);
}

void TFuncDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(FuncEnterId, &TFuncDlg::CmEnter);
    table.On(FuncEditId, &TFuncDlg::CmEditFunction);
    table.On(FuncDeleteId, &TFuncDlg::CmDeleteFunction);
    table.On(FuncCopyId, &TFuncDlg::CmCopyFunction);
}

void TFuncDlg::CmOk() {
    // The base handler is not called, so storing a function does not go through the usual closing
    // on OK.
    CmEnter();
}

void TFuncDlg::CmCancel() {
    Hide();
}

void TFuncDlg::Refresh() {
    // An index into the replaced list could point at an unrelated record in the new one.
    editing_ = -1;
    FillList();
}

void TFuncDlg::FillList() {
    const TUserFunctionList& list = host_.UserFunctions();
    ClearList(FuncListId);
    // ChooseFunction uses the selected line as an index into the list, so the lines must go in
    // list order.
    for (int i = 0; i < list.Count(); ++i)
        AddString(FuncListId, FormulaToUtf8(list.Line(i)));
}

// Leaves the typed text and editing_ as they are, so the user can correct the field and enter
// again in the same mode.
void TFuncDlg::Refuse(int16_t code, bool focusBody) {
    host_.ShowError(code);
    SetFocusItem(focusBody ? FuncBodyId : FuncNameId);
}

void TFuncDlg::CmEnter() {
    TUserFunctionList& list = host_.UserFunctions();
    // An index past the end of the list falls back to appending, which keeps list[editing_] below
    // in range.
    if (editing_ >= list.Count()) editing_ = -1;
    const std::string name = UpperAscii(Utf8ToCp1252(GetItemText(FuncNameId)));
    std::string body = UpperAscii(Utf8ToFormula(GetItemText(FuncBodyId)));
    // The limit is applied again here, to the converted bytes, because this is the form that is
    // checked and stored.
    if (body.size() > static_cast<size_t>(UserFuncBodyMax)) body.resize(static_cast<size_t>(UserFuncBodyMax));

    TFuncCheck check = CheckFunctionFields(list, name, body, editing_);
    if (check.code != 0) return Refuse(check.code, check.focusBody);

    // The body is evaluated with X standing for the variable #, through the window's
    // engine: its figure and the functions already listed take part.
    std::string test = SubstituteArgument(body, "#");
    TVec3 value;
    int16_t result = host_.ExprEngine().Evaluate(test, value);
    // Only positive results refuse the body; zero and negative ones go on to be stored.
    if (result > 0) return Refuse(BodyTestMessage(result), true);
    // This is a notice, not a refusal: a constant body such as "2+3" shows the message and is
    // still stored.
    if (!BodyUsesArgument(body)) host_.ShowError(CodeNoX);

    // Overwriting can change values the figure already uses, so the figure is rebuilt. Appending
    // leaves the existing records alone and skips that work.
    if (editing_ >= 0) {
        list[editing_].SetName(name);
        list[editing_].SetBody(body);
        host_.RebuildFigure();
    } else {
        list.Append(name, body);
    }
    FillList();
    SetItemText(FuncNameId, "");
    SetItemText(FuncBodyId, "");
    host_.MarkModified();
    SetFocusItem(FuncNameId);
    // Ends the editing mode after a successful store, so the next entry appends instead of
    // overwriting the same record again.
    editing_ = -1;
}

// A single function needs no selection. An empty list returns -1 without a message, so callers
// just stop.
int TFuncDlg::ChooseFunction() {
    const int count = host_.UserFunctions().Count();
    if (count == 0) return -1;
    if (count == 1) return 0;
    const int selected = GetSelIndex(FuncListId);
    if (selected >= 0 && selected < count) return selected;
    host_.ShowError(CodeMakeSelection);
    return -1;
}

// Only loads the fields; the caller sets editing_ and so decides whether enter overwrites this
// record or adds another.
void TFuncDlg::ShowFunction(int index) {
    const TUserFunc& f = host_.UserFunctions()[index];
    SetItemText(FuncNameId, Cp1252ToUtf8(f.Name()));
    SetItemText(FuncBodyId, FormulaToUtf8(f.Body()));
    SetFocusItem(FuncNameId);
}

void TFuncDlg::CmEditFunction() {
    const int index = ChooseFunction();
    if (index < 0) return;
    ShowFunction(index);
    editing_ = index;
}

void TFuncDlg::CmCopyFunction() {
    const int index = ChooseFunction();
    if (index < 0) return;
    ShowFunction(index);
    // "entrar" now stores a new function; the record shown is not overwritten.
    editing_ = -1;
}

void TFuncDlg::CmDeleteFunction() {
    const int index = ChooseFunction();
    if (index < 0) return;
    TUserFunctionList& list = host_.UserFunctions();
    list.Remove(index);
    // Removal moves later records down by one, and the index has to follow: while record 4 is
    // edited, deleting record 2 makes it record 3.
    if (editing_ == index)
        editing_ = -1; // the record being edited is gone: "entrar" would store a new one
    else if (editing_ > index)
        --editing_;
    host_.RebuildFigure();
    host_.MarkModified();
    FillList();
    if (list.Count() > 0) SetSelIndex(FuncListId, index < list.Count() ? index : 0);
    SetFocusItem(FuncNameId);
}

} // namespace kv
