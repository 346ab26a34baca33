#pragma once
// TFrameWindow: a top-level window with a title, a menu bar and accelerators,
// placement (normal geometry, maximised, minimised) and an optional client window.
//
// Menus: before a popup opens, the enablers of its commands run (greyed, check
// mark, text). Commands placed directly on the menu bar are refreshed after every
// command and by UpdateMenuEnables. A menu item or accelerator runs its command
// only when its enabler leaves it enabled; a greyed command's accelerator does nothing.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/Resources.h"
#include "platform/Window.h"

namespace kv {

enum class TShowState { Normal, Maximized, Minimized };

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, std::string title, TWindow* client = nullptr);
    ~TFrameWindow() override;

    bool IsTopLevel() const override { return true; }
    // Every frame window of the program that exists now, in the order they were built.
    static std::vector<TFrameWindow*> AllFrames();
    // The application's main window closes the program: every other window that
    // stands on its own is asked first, as closing it would ask (saving work).
    bool CanClose() override;
    TWindow* Client() const { return client_; }
    QWidget* ClientWidget() const override;

    // --- menu ---
    // Replaces the menu by the named resource; false (menu unchanged) when there is none.
    bool AssignMenu(std::string_view resourceName);
    void SetMenu(std::vector<TMenuItem> bar);
    const std::vector<TMenuItem>& MenuBar() const { return menu_; }
    // For structural changes; call MenuChanged afterwards.
    std::vector<TMenuItem>& EditMenuBar() { return menu_; }
    void MenuChanged();
    TMenuItem* FindMenuItem(int id);
    void CheckMenuItem(int id, bool on);
    void EnableMenuItem(int id, bool on);
    void SetMenuItemText(int id, std::string text);
    // What happens before the popup opens: its commands' enablers run.
    void PreparePopup(TMenuItem& popup);
    // The popup at the menu-bar index (nullptr when that is not a popup).
    TMenuItem* BarPopup(int index);
    // Runs every enabler of the menu (bar items and all popups).
    void UpdateMenuEnables();
    // The user chooses a menu item: runs the command when its enabler allows. True when it ran.
    bool ChooseMenuItem(int id);

    // --- accelerators ---
    bool AssignAccelerators(std::string_view resourceName);
    void SetAccelerators(std::vector<TAccelEntry> entries);
    const std::vector<TAccelEntry>& Accelerators() const { return accels_; }
    std::optional<int> FindAccelerator(const TKeyChord& key) const;
    // True when the key is an accelerator of this frame; its command then runs
    // when its enabler allows (a greyed command's key is swallowed).
    bool TranslateAccelerator(const TKeyChord& key);

    // --- placement ---
    // The last position and size in the normal state (neither maximised nor minimised).
    TWindowRect NormalGeometry() const;
    void SetNormalGeometry(const TWindowRect& rect);
    // In the normal state the same as SetNormalGeometry.
    void MoveWindow(const TWindowRect& rect) override;
    TShowState ShowState() const { return state_; }
    bool IsMaximized() const { return state_ == TShowState::Maximized; }
    bool IsMinimized() const { return state_ == TShowState::Minimized; }
    void Maximize();
    void Minimize();
    void Restore();
    void BringToTop();

    // --- files dropped from the desktop ---
    // While accepted, files dropped anywhere on the frame reach EvDropFiles,
    // local paths in the order of the drop.
    void DragAcceptFiles(bool on);
    bool AcceptsDroppedFiles() const { return acceptDrops_; }
    virtual void EvDropFiles(const std::vector<std::string>& paths);

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void WidgetDestroyed() override;
    void ShowWidget() override;
    // The frame's window is mapped before its menu bar is measured, and the bar is shown
    // and laid out as Show returns, before the event loop paints the window: measuring the
    // bar's texts reads the system's fonts, which the first time takes longer than the rest
    // of the program's start. For a frame whose size is set (the bar cannot change it) and
    // whose client does not mind a second size before its first paint.
    void SetMenuBarAfterMap(bool on) { menuBarAfterMap_ = on; }

    // The toolkit's exit command: asks the application's main window to close.
    void CmExit();

private:
    friend class TFrameBridge;
    void BuildNativeMenu();
    void SyncNativeMenu();
    void AfterCommand();
    std::string DisplayText(const TMenuItem& item) const;
    void NativeGeometryChanged();
    void NativeStateChanged();

    TWindow* client_;
    std::vector<TMenuItem> menu_;
    std::vector<TAccelEntry> accels_;
    TWindowRect normal_{};
    bool normalSet_ = false;
    TShowState state_ = TShowState::Normal;
    bool acceptDrops_ = false;
    bool menuBarAfterMap_ = false;
    struct TNative;
    std::unique_ptr<TNative> native_;
};

} // namespace kv
