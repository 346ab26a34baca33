/*
 * Ties a notepad to the document window that owns it. The caption is built from the owner's file
 * name, and opening or hiding the notepad marks the owner modified. The owner may be null: the
 * caption then has empty brackets and the owner steps are skipped.
 */
#include "framework/NoteWin.h"

#include "kernel/Paths.h"
#include "platform/Resources.h"

namespace kv {

TNoteWin::TNoteWin(TFileMsgWin* owner, std::string title, std::string fileName, std::string_view text,
                   int fontSlot)
    : TTextWin(owner, std::move(title), std::move(fileName), text, fontSlot), ownerWindow_(owner) {
    AssignMenu("NOTEMENU");
    AssignAccelerators("NOTEMENU");
}

void TNoteWin::ClearNotes() {
    SetBuffer({});
    ShowText();
    SetNoteTitle();
}

void TNoteWin::SetNoteTitle() {
    std::string owner = ownerWindow_ ? FileNameWithoutDir(ownerWindow_->FileName()) : std::string();
    titleText_ = LoadString(93) + " [" + owner + "]";
    SetCaption(titleText_);
}

bool TNoteWin::OpenNotes() {
    // The protection check comes first, so a refusal neither shows the notepad nor marks the
    // document modified.
    if (ownerWindow_ && !ownerWindow_->CheckProtection(ProtectNotepad)) return false;
    Show();
    hidden_ = false;
    if (ownerWindow_) ownerWindow_->SetModified(true);
    return true;
}

bool TNoteWin::CanClose() {
    return true; // the notes belong to the owner's document, which asks about saving
}

void TNoteWin::HideWindow() {
    TTextWin::HideWindow();
    if (ownerWindow_) ownerWindow_->SetModified(true);
}

void TNoteWin::SetTitle(bool saving, std::string_view suffix) {
    if (saving)
        TTextWin::SetTitle(saving, suffix);
    else
        SetNoteTitle();
}

} // namespace kv
