/*
 * Collects up to five texts and an option, runs one window command with them and takes that
 * command's step back. The constructor settles which texts have an edit, and set-up and reading
 * follow that decision. A successful run remembers its texts, which blocks an identical run until
 * an undo clears them, unless repeating is on. Texts are held as single bytes and converted from
 * and to UTF-8 at the controls.
 */
#include "engine/dialogs/DoUndoDlg.h"

#include "engine/ExprText.h"
#include "engine/ExprTokens.h"
#include "kernel/Codepage.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

unsigned char UpperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    // à .. þ except ÷ sit 32 above their capitals; ß has none.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    // These three sit 16 above their capitals: 0x9A becomes 0x8A.
    switch (c) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<unsigned char>(c - 0x10);
    // Subtracting 32 as above would give 0xDF, which is ß, so ÿ needs its own case.
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return c;
    }
}

// One byte is one character here, so the cut cannot split a character.
std::string_view Cut(std::string_view text) {
    return text.substr(0, std::min(text.size(), static_cast<size_t>(DoUndoTextChars)));
}

} // namespace

std::string UpperCaseCp1252(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, accented bytes would be negative and miss the range tests.
        const auto byte = static_cast<unsigned char>(c);
        // The formula symbols share their bytes with lower-case letters.
        if (byte == tok::Pi || byte == tok::Phi || byte == tok::Sqrt || byte == tok::Square) continue;
        c = static_cast<char>(UpperCp1252(byte));
    }
    return out;
}

TDoUndoDlg::TDoUndoDlg(TWindow* parent, TDoUndoHost& host, std::string resourceName, int16_t commandType,
                       int16_t undoStepType, std::string_view text1, std::string_view text2,
                       std::string_view text3, std::string_view text4, std::string_view text5,
                       TDlgPos* rememberedPos)
    : TDlg(parent, std::move(resourceName), rememberedPos), host_(host), commandType_(commandType),
      undoStepType_(undoStepType), texts_{std::string(Cut(text1)), std::string(Cut(text2)),
                                          std::string(Cut(text3)), std::string(Cut(text4)),
                                          std::string(Cut(text5))} {
    for (int i = 0; i < DoUndoTextCount; ++i)
        present_[i] = !texts_[i].empty() && HasControl(DoUndoFirstEditId + i);
}

void TDoUndoDlg::SetupWindow() {
    for (int i = 0; i < DoUndoTextCount; ++i) {
        const int edit = DoUndoFirstEditId + i;
        if (present_[i]) {
            SetTextLimit(edit, DoUndoTextChars);
            SetItemText(edit, FormulaToUtf8(texts_[i]));
        } else {
            ShowItem(edit, false);
            ShowItem(DoUndoFirstLabelId + i, false);
        }
    }
    for (int k = 0; k < DoUndoOptionCount; ++k)
        SetCheck(DoUndoFirstOptionId + k, false);
    SetCheck(DoUndoFirstOptionId, true);
    TDlg::SetupWindow();
}

void TDoUndoDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(DoUndoDoId, &TDoUndoDlg::CmDo);
    table.On(DoUndoUndoId, &TDoUndoDlg::CmUndo);
}

int TDoUndoDlg::Option() const {
    for (int k = 0; k < DoUndoOptionCount; ++k)
        if (IsChecked(DoUndoFirstOptionId + k)) return k + 1;
    return 0;
}

void TDoUndoDlg::CmDo() {
    const int option = Option();
    for (int i = 0; i < DoUndoTextCount; ++i) {
        // A text without an edit goes to the command as the constructor left it.
        if (!present_[i]) continue;
        const std::string typed = LimitUtf8(GetItemText(DoUndoFirstEditId + i), DoUndoTextChars);
        texts_[i] = UpperCaseCp1252(Utf8ToFormula(typed));
    }
    // The remembered texts start out empty, so with repeating off a run with all texts empty is
    // refused even the first time.
    if (!repeat_ && texts_ == lastDone_) {
        host_.ShowError(CodeNothingToDo);
        return;
    }
    // A failed command leaves the remembered texts alone, so the same input may be tried again.
    if (host_.ExecDialogCommand(commandType_, texts_, option)) lastDone_ = texts_;
}

void TDoUndoDlg::CmUndo() {
    host_.UndoStep(undoStepType_);
    // The same input may be done again.
    for (std::string& text : lastDone_)
        text.clear();
}

void TDoUndoDlg::CmCancel() {
    Hide();
}

} // namespace kv
