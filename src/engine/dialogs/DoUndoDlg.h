#pragma once
// TDoUndoDlg: the modeless dialog shared by many construction commands. Up to
// five texts and three options; "do" runs one of the window's dialog commands
// with them, "undo" takes the last step of the dialog's type back.
//
// The dialog's template (written by each command) may hold edits 211..215, each
// with its label 231..235, radio buttons 251..253 and the buttons 91 (do), 98
// (undo) and 2 (close). An edit whose initial text is empty is hidden with its
// label, and its text stays empty. Texts are Windows-1252 bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"

namespace kv {

inline constexpr int DoUndoTextCount = 5;
// Characters a text holds (its buffer keeps one more for the terminator).
inline constexpr int DoUndoTextChars = 39;
inline constexpr int DoUndoFirstEditId = 211;
inline constexpr int DoUndoFirstLabelId = 231;
inline constexpr int DoUndoFirstOptionId = 251;
inline constexpr int DoUndoOptionCount = 3;
inline constexpr int DoUndoDoId = 91;
inline constexpr int DoUndoUndoId = 98;

using TDoUndoTexts = std::array<std::string, DoUndoTextCount>;

// What the dialog needs of its window.
class TDoUndoHost {
public:
    virtual ~TDoUndoHost() = default;
    // Runs the window's dialog command of this type with the texts and the option
    // (0 to 3); true on success. On failure the window has shown its message.
    virtual bool ExecDialogCommand(int16_t commandType, const TDoUndoTexts& texts, int option) = 0;
    // Undoes the last step of the history only when it has this type.
    virtual void UndoStep(int16_t stepType) = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
};

// Windows-1252 upper case: ASCII and the accented letters that have a capital.
std::string UpperCaseCp1252(std::string_view text);

class TDoUndoDlg : public TDlg {
public:
    // The initial texts are cut to DoUndoTextChars.
    TDoUndoDlg(TWindow* parent, TDoUndoHost& host, std::string resourceName, int16_t commandType,
               int16_t undoStepType, std::string_view text1 = {}, std::string_view text2 = {},
               std::string_view text3 = {}, std::string_view text4 = {}, std::string_view text5 = {},
               TDlgPos* rememberedPos = nullptr);

    int16_t CommandType() const { return commandType_; }
    int16_t UndoStepType() const { return undoStepType_; }
    // Whether text i (0-based) has an edit.
    bool HasEdit(int i) const { return present_[static_cast<size_t>(i)]; }
    const TDoUndoTexts& Texts() const { return texts_; }
    const TDoUndoTexts& LastDoneTexts() const { return lastDone_; }
    // While off, "do" without a changed text is refused with "nada a fazer".
    void SetRepeat(bool on) { repeat_ = on; }
    bool Repeat() const { return repeat_; }
    // The checked option: 1 to 3, 0 when none is checked.
    int Option() const;

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // "fechar": hides the dialog.
    void CmCancel() override;

private:
    void CmDo();
    void CmUndo();

    TDoUndoHost& host_;
    int16_t commandType_;
    int16_t undoStepType_;
    TDoUndoTexts texts_;
    TDoUndoTexts lastDone_;
    std::array<bool, DoUndoTextCount> present_{};
    bool repeat_ = false;
};

} // namespace kv
