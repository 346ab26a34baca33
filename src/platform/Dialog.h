#pragma once
// TDialog: a dialog built from a template of resources/ and addressed by control
// id. Dialog code reads and writes its controls by id at any time: before the
// native dialog exists, while it is shown and after it ended.
//
// Modal: Execute() hands the dialog to the interaction interface (Interaction.h),
// which shows it (the program) or plays a script against it (tests). Modeless:
// Create() and Show(); EndDialog then destroys the native window, the object stays.
//
// Buttons send their id as a command to the dialog: IdOk runs CmOk (the close
// check CanClose, then EndDialog(IdOk)), IdCancel runs CmCancel. Check boxes and
// radio buttons send their id too when the dialog has a handler for it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Controls.h"
#include "platform/Window.h"

namespace kv {

class TDialog : public TWindow {
public:
    // The caption comes from the template.
    TDialog(TWindow* parent, std::string resourceName);
    ~TDialog() override;

    bool IsTopLevel() const override { return true; }
    const std::string& ResourceName() const { return resourceName_; }
    bool HasTemplate() const { return template_ != nullptr; }

    // Modal run; returns the code given to EndDialog, -1 when the template is missing.
    int Execute();
    bool IsModal() const { return modal_; }
    void EndDialog(int code);
    bool IsEnded() const { return ended_; }
    int Result() const { return result_; }

    // --- controls by id ---
    bool HasControl(int id) const { return Find(id) != nullptr; }
    const std::vector<TControl>& Controls() const { return controls_; }
    std::string GetItemText(int id) const;
    void SetItemText(int id, std::string_view text);
    void SetTextLimit(int id, int maxChars);
    bool IsChecked(int id) const;
    // Checking a radio button clears the others of its group.
    void SetCheck(int id, bool on);
    void EnableItem(int id, bool on);
    bool IsItemEnabled(int id) const;
    void ShowItem(int id, bool on);
    bool IsItemVisible(int id) const;
    void SetFocusItem(int id);
    // The control last given the focus by SetFocusItem (0 for none).
    int FocusItem() const { return focusId_; }
    // List and combo boxes.
    void ClearList(int id);
    int AddString(int id, std::string_view text); // index of the new item (sorted boxes keep order)
    int ItemCount(int id) const;
    std::string ItemString(int id, int index) const;
    int GetSelIndex(int id) const;
    void SetSelIndex(int id, int index);
    void DeleteString(int id, int index);
    // Multiple-selection list boxes (MULTISELECT): the selected items in order, and
    // selecting one item without touching the others.
    std::vector<int> GetSelIndices(int id) const;
    void SetItemSelected(int id, int index, bool on);
    // A font of the control's own (lists and edits that show labels or formulas).
    void SetItemFont(int id, const TLogFont& font);
    const TLogFont* ItemFont(int id) const;
    // Edits: the text goes in at the caret (the end until the caret is placed) and
    // the caret moves behind it; the limit applies.
    void InsertItemText(int id, std::string_view text);
    void SetCaret(int id, int pos);
    int Caret(int id) const;
    // Marks an edit's whole text as selected on screen, so that typing replaces it.
    void SelectItemText(int id);
    // Scroll bars.
    void SetScrollRange(int id, int low, int high);
    void SetScrollPos(int id, int pos);
    int GetScrollPos(int id) const;
    // What a click in the trough moves (at least 1).
    void SetScrollPage(int id, int page);
    int GetScrollPage(int id) const;

    // --- what the user does (native widgets and scripted runs come through here) ---
    void UserTypeText(int id, std::string_view text); // replaces the text; the limit applies
    void UserClick(int id);                           // buttons, check boxes, radio buttons
    // In a multiple-selection list box: toggles the item (index -1 clears them all).
    void UserSelect(int id, int index);
    // A function key (KeyF1 ..) pressed in an edit.
    void UserKey(int id, int key);
    void UserScroll(int id, int pos);
    void UserEndScroll(int id); // the end of a scroll (a drag released)

    // Grows or shrinks a laid-out dialog to fit its controls' current texts
    // (dialogs with coordinates keep their size).
    void AdjustSize();

    // For modal runs by the interaction implementations: the native dialog without showing it.
    bool CreateForModalRun();
    // The modal dialog running now, the innermost when one runs from another; nullptr
    // when none does.
    static TDialog* RunningModal();

protected:
    void SetupCommands(TCommandTable& table) override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void WidgetDestroyed() override;

    virtual void CmOk();
    virtual void CmCancel();
    // The user changed an edit's text, a selection or a scroll position.
    virtual void EvControlChanged(int id);
    virtual void EvListDoubleClick(int id);
    // A function key in an edit, after the edit's own handling; true when used.
    virtual bool EvEditKey(int id, int key);
    // A scroll bar's movement came to its end.
    virtual void EvScrollEnded(int id);

private:
    friend class TDialogBridge;
    friend struct TDialogWidgets;
    TControl* Find(int id);
    const TControl* Find(int id) const;
    void Push(TControl& control);
    void PushGroup(int group);
    void Clicked(TControl& control, bool fromWidget);

    std::string resourceName_;
    const TDialogTemplate* template_;
    std::vector<TControl> controls_;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;
    int focusId_ = 0;
    bool pushing_ = false; // mirroring state into widgets: their signals are ours
};

} // namespace kv
