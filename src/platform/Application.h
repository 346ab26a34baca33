#pragma once
// The application object: owns the Qt application and runs the event loop.
// Right after Qt has started, the numeric locale goes back to "C" (Qt follows the
// user's locale, and under pt_BR numbers would be written with decimal commas).

#include <memory>
#include <string>

namespace kv {

class TWindow;
class TFrameWindow;

class TApplication {
public:
    // Creates the Qt application unless one exists already (the test entry makes its own).
    TApplication(int& argc, char** argv);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    static TApplication* Current();

    // InitMainWindow, create and show the main window, run the event loop;
    // returns the exit code. Ends when the main window has been shut down.
    int Run();
    // Asks the main window to close (it may refuse, CanClose).
    void CloseMainWindow();
    void Quit(int exitCode);

    TFrameWindow* MainWindow() const { return mainWindow_.get(); }
    void SetMainWindow(TFrameWindow* frame); // takes ownership

protected:
    // Builds the main window with SetMainWindow.
    virtual void InitMainWindow();

private:
    friend class TWindow;
    void MainWindowShutDown();

    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    std::unique_ptr<TFrameWindow> mainWindow_;
};

// Gives every window of the program the icon resources/icons/<name>.svg;
// false (nothing changed) when there is no such icon.
bool SetApplicationIcon(const std::string& name);

// Deletes the window object once control is back in the event loop
// (or at the next FlushDeferredDeletes); asking again before then changes nothing.
void DeleteWindowLater(TWindow* window);
// Ownership of a window without a parent that nobody holds (a document window
// the launcher opened): its shut-down deletes it as DeleteWindowLater does, once,
// and the main window's shut-down takes every such window with it.
void SetDeleteWhenShutDown(TWindow* window, bool on);
bool DeletesWhenShutDown(const TWindow* window);
// Inside the platform layer: a window being deleted is forgotten by the above
// (one deleted by its holder while its deletion waits is not deleted again).
void ForgetDeletedWindow(TWindow* window);
// Inside the platform layer: the key poll hands over the windows shut down
// while it ran the event queue (see KeyPoll.h).
void ReleaseWindowsHeldDuringPoll();
// Runs pending deferred deletions now (tests; the end of the program).
void FlushDeferredDeletes();
// Lets the event loop run once: pending events, timers and deferred deletions.
void ProcessPendingEvents();

} // namespace kv
