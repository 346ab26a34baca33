#pragma once
// The modeless dialog "FNLIB" ("funções definidas pelo usuário") of a construction
// window: defines, edits, copies and deletes the document's user functions. The
// window creates it on first use and keeps it; "fechar" only hides it.
//
// The dialog reaches the window through TFuncDialogHost: the list it edits, the
// expression engine that tests a body (with the window's figure and functions),
// the rebuilding of the figure and the document's modified flag.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Dialogs.h"

namespace kv {

class TExprEngine;
struct TUserFunctionList;

// Control ids of "FNLIB".
inline constexpr int FuncNameId = 211;
inline constexpr int FuncBodyId = 212;
inline constexpr int FuncEnterId = 91;
inline constexpr int FuncListId = 293;
inline constexpr int FuncEditId = 51;
inline constexpr int FuncDeleteId = 52;
inline constexpr int FuncCopyId = 95;

class TFuncDialogHost {
public:
    virtual ~TFuncDialogHost() = default;
    virtual TUserFunctionList& UserFunctions() = 0;
    virtual TExprEngine& ExprEngine() = 0;
    // After a function changed or went away: replay the history, reproject every
    // point, invalidate the figure layer and repaint.
    virtual void RebuildFigure() = 0;
    virtual void MarkModified() = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
};

// What "entrar" decides for a name and a body (both upper case, Windows-1252), given
// the list and the record being edited (-1 for none): 0, or the code to show and
// whether the focus goes to the body (else to the name). The body is not evaluated here.
struct TFuncCheck {
    int16_t code = 0;
    bool focusBody = false;
};
TFuncCheck CheckFunctionFields(const TUserFunctionList& list, std::string_view name, std::string_view body,
                               int editing);
// The message the body test shows for an evaluation's positive result: the texts of
// syntax (8), empty (12), failed arithmetic (36) and parentheses (123) mislead, so
// those show 1 ("não posso entender"), as the measurement dialog does.
int16_t BodyTestMessage(int16_t result);
// Whether X stands anywhere outside square brackets.
bool BodyUsesArgument(std::string_view body);

class TFuncDlg : public TDlg {
public:
    TFuncDlg(TWindow* parent, TFuncDialogHost& host, TDlgPos* rememberedPos = nullptr);

    // After the window's list was replaced (a document read or cleared): the list is
    // shown again and the editing mode ends.
    void Refresh();
    // The record being edited, or -1.
    int EditingIndex() const { return editing_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmOk() override; // the default action is "entrar"
    void CmCancel() override;

private:
    void CmEnter();
    void CmEditFunction();
    void CmCopyFunction();
    void CmDeleteFunction();
    // The function "editar", "copiar" and "apagar" act on, or -1 (after message 15
    // when several are listed and none is selected).
    int ChooseFunction();
    void FillList();
    void ShowFunction(int index);
    void Refuse(int16_t code, bool focusBody);

    TFuncDialogHost& host_;
    int editing_ = -1;
};

} // namespace kv
