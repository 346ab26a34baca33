#pragma once
// TWindow: a window object. It exists, answers commands, keeps its title,
// geometry, timers and children before it has a native window; Create() makes
// the native window and then calls SetupWindow. All window logic therefore runs
// in tests, with or without native windows (QT_QPA_PLATFORM=offscreen).
//
// Ownership: a window with a parent belongs to it (the parent deletes its
// children). A window that shuts itself down (CloseWindow) is deleted shortly
// after, when control is back in the event loop, unless it has no parent and is
// not the application's main window (its owner deletes it then).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CommandTable.h"
#include "platform/Keys.h"

class QWidget;
class QTimer;

namespace kv {

struct TWindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TWindowRect&) const = default;
};

enum class TMouseButton { None, Left, Right, Middle };

struct TMouseInfo {
    int x = 0, y = 0; // client pixels
    TMouseButton button = TMouseButton::None;
    unsigned modifiers = 0; // TKeyModifier bits
    bool leftDown = false, rightDown = false;
};

class TWindow : public TCommandTarget {
public:
    TWindow(TWindow* parent, std::string title);
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindow* Parent() const { return parent_; }
    const std::vector<TWindow*>& Children() const { return children_; }
    // Frames and dialogs are windows of their own on the screen; other windows
    // live inside their parent's client area.
    virtual bool IsTopLevel() const { return false; }

    // --- native window ---
    bool Create();
    bool IsCreated() const { return widget_ != nullptr; }
    // Destroys the native window (the object stays); CleanupWindow runs first.
    void Destroy();
    QWidget* Widget() const { return widget_; }
    // Where child windows place their widgets.
    virtual QWidget* ClientWidget() const { return widget_; }

    // --- state kept with or without a native window ---
    void SetCaption(std::string title);
    const std::string& Caption() const { return title_; }
    void Show();
    // A top-level window shown from a modal dialog's run: in front of that dialog and
    // not blocked by it, so that it can be read, scrolled and used while the dialog
    // waits for its answer. Without a modal run, shown and brought to the front.
    void ShowInFront();
    void Hide();
    bool IsVisible() const { return visible_; }
    void EnableWindow(bool on);
    bool IsWindowEnabled() const { return enabled_; }
    // Position (screen for top-level windows, parent's client area otherwise) and size.
    // A new client size reaches EvSize, with or without a native window on the screen.
    virtual void MoveWindow(const TWindowRect& rect);
    TWindowRect WindowRect() const;
    // The client area: (0, 0, width, height).
    TWindowRect ClientRect() const;
    void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue);
    void Invalidate();
    void SetFocus();

    // --- closing ---
    // Default: true when every child can close.
    virtual bool CanClose();
    // When CanClose agrees, ShutDownWindow.
    void CloseWindow();
    // Destroys the native window and lets go of the object (see above).
    virtual void ShutDownWindow();
    // The user closes the window (title bar). Default: CloseWindow.
    virtual void EvClose();

    // --- timers (milliseconds); EvTimer receives the id ---
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    // --- hooks ---
    virtual void EvTimer(int id);
    virtual void EvPaint(); // inside the native paint event
    // The native window is on the screen for the first time, at the size it shows in:
    // delivered once per native window, just before its first paint event.
    virtual void EvFirstShown();
    virtual void EvSize(int width, int height);
    virtual void EvLButtonDown(const TMouseInfo& mouse);
    virtual void EvLButtonUp(const TMouseInfo& mouse);
    virtual void EvLButtonDblClk(const TMouseInfo& mouse);
    virtual void EvRButtonDown(const TMouseInfo& mouse);
    virtual void EvRButtonUp(const TMouseInfo& mouse);
    virtual void EvMouseMove(const TMouseInfo& mouse);
    // A key pressed in this window that no accelerator took; true when handled.
    virtual bool EvKeyDown(const TKeyChord& key);

protected:
    // After the native window exists: creates the child windows (base behaviour).
    virtual void SetupWindow();
    // Before the native window goes away.
    virtual void CleanupWindow();
    // Builds the native widget (frames and dialogs build their own kind).
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    // The widget is going away; drop pointers into it.
    virtual void WidgetDestroyed() {}
    // Makes the created native window visible (frames restore their show state).
    virtual void ShowWidget();

private:
    friend class TApplication;
    friend class TFrameWindow;
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);
    void ApplyStateToWidget();

    TWindow* parent_;
    std::vector<TWindow*> children_;
    std::string title_;
    QWidget* widget_ = nullptr;
    bool visible_ = false;
    bool enabled_ = true;
    TWindowRect rect_{0, 0, 0, 0};
    bool rectSet_ = false;
    bool hasBackground_ = false;
    uint8_t background_[3] = {0, 0, 0};
    std::map<int, QTimer*> timers_;
    bool shuttingDown_ = false;
    bool hiddenBeforeCreate_ = false;
};

// --- the life of window objects --------------------------------------------------------

// Deletes the window object once control is back in the event loop
// (or at the next FlushDeferredDeletes); asking again before then changes nothing.
void DeleteWindowLater(TWindow* window);
// Ownership of a window without a parent that nobody holds (a document window
// the launcher opened): its shut-down deletes it as DeleteWindowLater does, once,
// and the main window's shut-down takes every such window with it.
void SetDeleteWhenShutDown(TWindow* window, bool on);
bool DeletesWhenShutDown(const TWindow* window);
// Inside the platform layer: the windows marked so, in the order they were marked.
std::vector<TWindow*> WindowsDeletedWhenShutDown();
// Inside the platform layer: a window being deleted is forgotten by the above
// (one deleted by its holder while its deletion waits is not deleted again).
void ForgetDeletedWindow(TWindow* window);
// Inside the platform layer: the key poll hands over the windows shut down
// while it ran the event queue (see KeyPoll.h).
void ReleaseWindowsHeldDuringPoll();

// Inside the platform layer: the modal dialog runs under way (TDialog::Execute), the
// innermost last; null without one.
void BeginModalRun(TWindow* dialog);
void EndModalRun(TWindow* dialog);
TWindow* InnermostModalRun();

// The application object as the windows see it: which window is the program's main
// window, whose shut-down ends the program. The application installs itself.
class TMainWindowOwner {
public:
    virtual bool IsMainWindow(const TWindow* window) const = 0;
    virtual bool HasMainWindow() const = 0;
    virtual void CloseMainWindow() = 0;
    virtual void MainWindowShutDown() = 0;

protected:
    ~TMainWindowOwner() = default;
};
TMainWindowOwner* MainWindowOwner();
void SetMainWindowOwner(TMainWindowOwner* owner);

} // namespace kv
