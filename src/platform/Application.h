#pragma once
// The application object: owns the Qt application and runs the event loop.
// Right after Qt has started, the numeric locale goes back to "C" (Qt follows the
// user's locale, and under pt_BR numbers would be written with decimal commas).

#include <memory>
#include <string>

#include "platform/Window.h"

namespace kv {

class TFrameWindow;

class TApplication : public TMainWindowOwner {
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
    void CloseMainWindow() override;
    void Quit(int exitCode);

    TFrameWindow* MainWindow() const { return mainWindow_.get(); }
    bool IsMainWindow(const TWindow* window) const override;
    bool HasMainWindow() const override { return mainWindow_ != nullptr; }
    void SetMainWindow(TFrameWindow* frame); // takes ownership

protected:
    // Builds the main window with SetMainWindow.
    virtual void InitMainWindow();

private:
    // The main window shut down: the windows nobody holds go with it, and the event
    // loop ends.
    void MainWindowShutDown() override;

    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    std::unique_ptr<TFrameWindow> mainWindow_;
};

// Gives every window of the program the icon resources/icons/<name>.svg;
// false (nothing changed) when there is no such icon.
bool SetApplicationIcon(const std::string& name);

// The life of window objects (DeleteWindowLater, SetDeleteWhenShutDown, ...):
// Window.h.

// Runs pending deferred deletions now (tests; the end of the program).
void FlushDeferredDeletes();
// Lets the event loop run once: pending events, timers and deferred deletions.
void ProcessPendingEvents();

} // namespace kv
