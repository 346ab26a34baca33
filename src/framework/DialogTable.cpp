/*
 * Owns dialogs in a vector of keyed entries searched from the front, beside a separate list of
 * refresh rules found by the same keys. Open goes through Make, and Make through Put, so a key has
 * one entry at most. The objects live on the heap, so a returned pointer survives growth of the
 * vector and ends when its dialog is replaced, removed or cleared.
 */
#include "framework/DialogTable.h"

#include <algorithm>
#include <utility>

namespace kv {

TDialogTable::~TDialogTable() {
    Clear();
}

TDialogTable::TEntry* TDialogTable::Entry(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

const TDialogTable::TEntry* TDialogTable::Entry(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.key == key; });
    return it == entries_.end() ? nullptr : &*it;
}

TDlg* TDialogTable::Find(std::string_view key) const {
    const TEntry* e = Entry(key);
    return e ? e->dialog.get() : nullptr;
}

TDlg* TDialogTable::Make(std::string_view key, const TMake& make) {
    if (TDlg* dialog = Find(key)) return dialog;
    return make ? Put(key, make()) : nullptr;
}

TDlg* TDialogTable::Open(std::string_view key, const TMake& make) {
    TDlg* dialog = Make(key, make);
    if (!dialog) return nullptr;
    // A failed Create returns before Show, and the entry stays, so the next Open tries the same
    // object again.
    if (!dialog->IsCreated() && !dialog->Create()) return nullptr;
    dialog->Show();
    dialog->ClearHidden();
    return dialog;
}

std::vector<TDlg*> TDialogTable::All() const {
    std::vector<TDlg*> out;
    out.reserve(entries_.size());
    for (const TEntry& e : entries_)
        out.push_back(e.dialog.get());
    return out;
}

TDlg* TDialogTable::Put(std::string_view key, std::unique_ptr<TDlg> dialog) {
    if (!dialog) return nullptr;
    // A replacement takes over the entry of the old dialog and so keeps its place in the order All
    // reports.
    if (TEntry* e = Entry(key)) {
        // The old dialog leaves the table before it goes, so that nothing its
        // clean-up calls finds it there.
        std::unique_ptr<TDlg> old = std::exchange(e->dialog, std::move(dialog));
        old->Destroy();
        return e->dialog.get();
    }
    entries_.push_back(TEntry{std::string(key), std::move(dialog)});
    return entries_.back().dialog.get();
}

void TDialogTable::Remove(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.key == key; });
    if (it == entries_.end()) return;
    std::unique_ptr<TDlg> old = std::move(it->dialog);
    entries_.erase(it);
    old->Destroy();
}

void TDialogTable::DestroyAll() {
    // The loop walks the vector itself, so nothing run by a Destroy may add or remove entries
    // here.
    for (TEntry& e : entries_)
        e.dialog->Destroy();
}

void TDialogTable::Clear() {
    // The test for empty is made afresh each round, so entries that a dialog's clean-up adds or
    // removes are taken into account.
    while (!entries_.empty()) {
        std::unique_ptr<TDlg> old = std::move(entries_.back().dialog);
        entries_.pop_back();
        old->Destroy();
    }
}

void TDialogTable::OnRefresh(std::string_view key, TRefresh refresh) {
    auto it = std::find_if(rules_.begin(), rules_.end(), [&](const TRule& r) { return r.key == key; });
    if (it != rules_.end())
        it->refresh = std::move(refresh);
    else
        rules_.push_back(TRule{std::string(key), std::move(refresh)});
}

void TDialogTable::RefreshAll() {
    // By index: a rule may open or close dialogs; it adds no rules.
    for (size_t i = 0; i < rules_.size(); ++i) {
        // Looked up at its turn, since an earlier rule may have removed or replaced this dialog.
        TDlg* dialog = Find(rules_[i].key);
        if (dialog && dialog->IsCreated() && rules_[i].refresh) rules_[i].refresh(*dialog);
    }
}

} // namespace kv
