/*
 * Moves text between the protection dialogs' edits and Windows-1252 bytes, blanking the password
 * edits and temporary strings on the way. The question dialog notes whether each typed character
 * has a byte, lets its base class finish, and only then empties the edit. The setting dialog runs
 * CheckEntries first and writes to the protection block only when that returns 0, so refused
 * entries leave the block as it was.
 */
#include "framework/PasswordDialogs.h"

#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"

namespace kv {

namespace {

constexpr int AskPwdMaxLength = PwdMaxChars + 1; // a buffer with its terminator

// A block text in an edit: UTF-8, at most PwdMaxChars characters.
std::string ToEdit(const std::string& bytes) {
    return LimitUtf8(Cp1252ToUtf8(bytes), PwdMaxChars);
}

// The cut comes after the conversion, where each character is one byte, so it cannot split a
// character as a cut in UTF-8 could.
std::string FromEdit(const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    if (bytes.size() > static_cast<size_t>(PwdMaxChars)) bytes.resize(PwdMaxChars);
    return bytes;
}

} // namespace

void WipeText(std::string& text) {
    // Writing through a volatile pointer keeps the compiler from dropping the zeros as dead stores
    // ahead of clear().
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = '\0';
    text.clear();
}

bool PasswordBytes(std::string_view utf8, std::string* bytes) {
    // A zero never comes from an edit, so it marks the characters without a byte.
    *bytes = Utf8ToCp1252(utf8, '\0');
    return bytes->find('\0') == std::string::npos;
}

// --- ASKPW ----------------------------------------------------------------------------------

TAskPwdDlg::TAskPwdDlg(TWindow* parent, std::string* bytes)
    : TGenDlg(parent, "ASKPW", AskPwdMaxLength, bytes) {
    bytes->clear(); // the question always starts empty
}

// The edit is emptied only after TGenDlg::CanClose has run, so the base class still finds the
// typed text there. A password with an unrepresentable character closes the dialog all the same;
// the caller has to ask Representable().
bool TAskPwdDlg::CanClose() {
    std::string typed = GetItemText(PwdEditId);
    std::string bytes;
    representable_ = PasswordBytes(typed, &bytes);
    WipeText(bytes);
    WipeText(typed);
    TGenDlg::CanClose();
    SetItemText(PwdEditId, "");
    return true;
}

void TAskPwdDlg::CmCancel() {
    SetItemText(PwdEditId, "");
    TGenDlg::CmCancel();
}

// --- SETPW ----------------------------------------------------------------------------------

TPwdDlg::TPwdDlg(TWindow* parent, TPwdHost& host, TProtectionBlock* block)
    : TDlg(parent, "SETPW"), host_(host), block_(block) {}

void TPwdDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(PwdRemoveId, &TPwdDlg::CmRemove);
}

void TPwdDlg::SetupWindow() {
    for (int id : {PwdEditId, PwdConfirmId}) {
        SetTextLimit(id, PwdMaxChars);
        SetItemText(id, "");
    }
    const std::string* texts[] = {&block_->author, &block_->date, &block_->email, &block_->homePage};
    // The control ids 213 to 216 follow the order of `texts`: index 2 is the e-mail, in edit 215.
    for (int i = 0; i < 4; ++i) {
        SetTextLimit(PwdAuthorId + i, PwdMaxChars);
        SetItemText(PwdAuthorId + i, ToEdit(*texts[i]));
    }
    // The boxes start from fixed values and not from the block's mask, so adding a password stores
    // a wholly new mask.
    SetCheck(PwdSavingBoxId, true);
    SetCheck(PwdHistoryBoxId, false);
    SetCheck(PwdNotepadBoxId, false);
    SetCheck(PwdAuthorCardBoxId, false);
    TDlg::SetupWindow();
}

void TPwdDlg::WipePasswordEdits() {
    SetItemText(PwdEditId, "");
    SetItemText(PwdConfirmId, "");
}

// Tests in order for a missing entry, a mismatch, a character without a byte and no feature
// ticked. The two middle cases empty both edits; the others keep what was typed. `password` may be
// filled even when the code is not 0, as when no feature is ticked, so the caller has to wipe it
// on failure too.
int TPwdDlg::CheckEntries(std::string* password, int16_t* mask) {
    std::string first = GetItemText(PwdEditId);
    std::string second = GetItemText(PwdConfirmId);
    int code = 0;
    if (first.empty() || second.empty()) {
        code = CodeNothingToDo;
    } else if (first != second) {
        WipePasswordEdits();
        code = CodeDisagree;
    } else if (!PasswordBytes(first, password)) {
        // Such a character would be stored as a stand-in shared with other characters.
        WipePasswordEdits();
        code = CodeCannotUnderstand;
    } else {
        *mask = static_cast<int16_t>((IsChecked(PwdSavingBoxId) ? ProtectSaving : 0) |
                                     (IsChecked(PwdHistoryBoxId) ? ProtectHistory : 0) |
                                     (IsChecked(PwdNotepadBoxId) ? ProtectNotepad : 0));
        if (*mask == 0) code = CodeNothingToDo;
    }
    WipeText(first);
    WipeText(second);
    return code;
}

bool TPwdDlg::CanClose() {
    std::string password;
    int16_t mask = 0;
    int code = CheckEntries(&password, &mask);
    if (code != 0) {
        WipeText(password);
        host_.ShowEntryError(code);
        return false;
    }
    // Joined only after the check, so ticking the author card alone still counts as no feature
    // chosen and is refused.
    if (IsChecked(PwdAuthorCardBoxId)) mask = static_cast<int16_t>(mask | ShowAuthorCard);
    block_->mask = mask;
    block_->SetPassword(password);
    WipeText(password);
    block_->author = FromEdit(GetItemText(PwdAuthorId));
    block_->date = FromEdit(GetItemText(PwdDateId));
    block_->email = FromEdit(GetItemText(PwdEmailId));
    block_->homePage = FromEdit(GetItemText(PwdHomePageId));
    WipePasswordEdits();
    return true;
}

void TPwdDlg::CmRemove() {
    block_->mask = 0;
    // No password stays behind once the protection is gone.
    block_->passwordSlot.clear();
    block_->author.clear();
    block_->date.clear();
    block_->email.clear();
    block_->homePage.clear();
    WipePasswordEdits();
    EndDialog(PwdRemoveId);
}

void TPwdDlg::CmCancel() {
    WipePasswordEdits();
    TDlg::CmCancel();
}

} // namespace kv
