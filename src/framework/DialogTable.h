#pragma once
// TDialogTable: the modeless dialogs of a window, one entry per resource name.
//
// A window makes each modeless dialog on first use and keeps the object while the
// window lives: a second request shows it again. Where one resource serves several
// dialogs at once (the sliders of the animation variables) the key adds the instance.
//
// Refreshing after a step is a walk over the table: whoever knows what a dialog
// shows of the figure registers a refresh rule under its key, and the walk runs the
// rules, in the order they were registered, of the dialogs that are on the screen.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Dialogs.h"

namespace kv {

class TDialogTable {
public:
    using TMake = std::function<std::unique_ptr<TDlg>()>;
    using TRefresh = std::function<void(TDlg&)>;

    TDialogTable() = default;
    TDialogTable(const TDialogTable&) = delete;
    TDialogTable& operator=(const TDialogTable&) = delete;
    ~TDialogTable();

    // The dialog under the key; nullptr until one is put there.
    TDlg* Find(std::string_view key) const;
    // The same, when it is a D.
    template <class D> D* Find(std::string_view key) const { return dynamic_cast<D*>(Find(key)); }

    // The dialog under the key, made by `make` when there is none; nullptr when
    // `make` gives none (nothing is kept then).
    TDlg* Make(std::string_view key, const TMake& make);
    // Make, then created when it is not on the screen, shown and no longer marked
    // hidden; nullptr when nothing could be made or created (a dialog that was made
    // stays in the table).
    TDlg* Open(std::string_view key, const TMake& make);
    // Puts a dialog under the key (a null one takes nothing); one there before goes
    // off the screen and is deleted.
    TDlg* Put(std::string_view key, std::unique_ptr<TDlg> dialog);
    // The dialog under the key goes off the screen and is deleted.
    void Remove(std::string_view key);
    // Every dialog goes off the screen; the objects stay, so that a window created
    // again shows them again.
    void DestroyAll();
    // Every dialog goes off the screen and is deleted, the newest first; the refresh
    // rules stay.
    void Clear();
    std::size_t Size() const { return entries_.size(); }
    // Every dialog of the table, in the order they were made.
    std::vector<TDlg*> All() const;

    // What refreshing does for the dialog under the key (a later rule for the same
    // key replaces the earlier one and keeps its place).
    void OnRefresh(std::string_view key, TRefresh refresh);
    // After a step: the rule of each dialog that is on the screen.
    void RefreshAll();

private:
    struct TEntry {
        std::string key;
        std::unique_ptr<TDlg> dialog;
    };
    struct TRule {
        std::string key;
        TRefresh refresh;
    };
    TEntry* Entry(std::string_view key);
    const TEntry* Entry(std::string_view key) const;

    std::vector<TEntry> entries_; // in the order they were made
    std::vector<TRule> rules_;
};

} // namespace kv
