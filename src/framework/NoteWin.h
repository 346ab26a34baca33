#pragma once
// TNoteWin: the notepad of a document window. Its text is saved inside the
// owner's document; closing it marks the owner's document modified, so that
// what was written is not lost.

#include "framework/TextWin.h"

namespace kv {

class TNoteWin : public TTextWin {
public:
    TNoteWin(TFileMsgWin* owner, std::string title, std::string fileName, std::string_view text,
             int fontSlot);

    TFileMsgWin* OwnerWindow() const { return ownerWindow_; }
    // An empty notepad titled for the owner's document.
    void ClearNotes();
    // "bloco de notas [name of the owner's file]".
    void SetNoteTitle();
    // Shows the notepad when the owner's protection allows it (the password is
    // asked at most once while the document stays unlocked); marks the owner
    // modified. False when refused.
    bool OpenNotes();

    bool CanClose() override;
    void HideWindow() override;
    // The notepad's own title stays except while saving.
    void SetTitle(bool saving = false, std::string_view suffix = {}) override;

private:
    TFileMsgWin* ownerWindow_;
};

} // namespace kv
