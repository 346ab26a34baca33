#pragma once
// The two dialogs of document protection: "ASKPW", the password question asked
// before a protected feature is used, and TPwdDlg ("SETPW"), where the author sets
// or removes the password, the protected features and the author card.
//
// Passwords are typed into masked edits and handed over as Windows-1252 bytes, the
// encoding of the protection block. The dialogs wipe their password edits as soon
// as they have read them (and on cancel), so no copy of a password outlives the
// dialog, not even in what a scripted run records.

#include <string>
#include <string_view>

#include "framework/Dialogs.h"
#include "framework/Protection.h"

namespace kv {

// Control ids of the protection dialogs.
inline constexpr int PwdEditId = 211;
inline constexpr int PwdConfirmId = 212;
inline constexpr int PwdAuthorId = 213;
inline constexpr int PwdDateId = 214;
inline constexpr int PwdEmailId = 215;
inline constexpr int PwdHomePageId = 216;
inline constexpr int PwdSavingBoxId = 271;
inline constexpr int PwdHistoryBoxId = 272;
inline constexpr int PwdNotepadBoxId = 273;
inline constexpr int PwdAuthorCardBoxId = 274;
// "remover" has an id of its own, so that Esc and closing the dialog never remove
// the protection; the dialog ends with this id when the protection was removed.
inline constexpr int PwdRemoveId = 281;

// Most characters of a password and of each author text.
inline constexpr int PwdMaxChars = 99;

// Overwrites a text before letting it go.
void WipeText(std::string& text);
// The Windows-1252 bytes of an edit's UTF-8 text; false when some character has no
// such byte (it would be stored as a stand-in that other characters share).
bool PasswordBytes(std::string_view utf8, std::string* bytes);

// "ASKPW": one masked edit (211) of at most 99 characters, initially empty. After
// OK, `bytes` holds the password typed, and Representable() tells whether every
// character of it had a Windows-1252 byte; the edit itself is already wiped.
class TAskPwdDlg : public TGenDlg {
public:
    TAskPwdDlg(TWindow* parent, std::string* bytes);
    bool Representable() const { return representable_; }

protected:
    bool CanClose() override;
    void CmCancel() override;

private:
    bool representable_ = false;
};

// What "SETPW" needs of its window: telling a problem with the entries.
class TPwdHost {
public:
    virtual ~TPwdHost() = default;
    virtual void ShowEntryError(int code) = 0;
};

// "SETPW" (caption "proteção"). "adicionar" (IdOk) stores a new password, mask and
// author card in the window's protection block and ends with IdOk; "remover" clears
// mask, password and author card and ends with PwdRemoveId; Esc, closing and
// "cancelar" end with IdCancel and change nothing. Problems with the entries are
// shown through the window and keep the dialog open.
class TPwdDlg : public TDlg {
public:
    TPwdDlg(TWindow* parent, TPwdHost& host, TProtectionBlock* block);

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
    bool CanClose() override; // "adicionar"
    void CmCancel() override;

private:
    void CmRemove();
    void WipePasswordEdits();
    // The code of the entries' first problem, 0 when they may be stored.
    int CheckEntries(std::string* password, int16_t* mask);

    TPwdHost& host_;
    TProtectionBlock* block_;
};

} // namespace kv
