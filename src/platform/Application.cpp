#include "platform/Application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <clocale>
#include <unordered_set>
#include <vector>

#include "CommonDialogsQt.h"
#include "ProgramStyle.h"
#include "QtBridge.h"
#include "platform/FrameWindow.h"
#include "platform/PolledKeys.h"

namespace kv {

namespace {

TApplication* current = nullptr;

// Frames translate their accelerators before any widget sees the key, as the
// keyboard shortcuts of a menu should; while a key poll collects input, keys are
// queued for the polling loop and mouse input is dropped.
class TInputFilter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        QEvent::Type type = event->type();
        bool key = type == QEvent::KeyPress;
        bool otherInput = type == QEvent::KeyRelease || type == QEvent::MouseButtonPress ||
                          type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
                          type == QEvent::Wheel || type == QEvent::ShortcutOverride;
        if (!key && !otherInput) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget) return false;
        TWindow* window = WindowOfWidget(widget->window());
        if (!window) return false;
        if (IsCollectingPolledKeys()) {
            if (key) {
                auto* k = static_cast<QKeyEvent*>(event);
                PushPolledKey(ChordFromQtKey(k->key(), k->modifiers()), window);
            }
            return true;
        }
        if (!key) return false;
        auto* frame = dynamic_cast<TFrameWindow*>(window);
        if (!frame) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        return frame->TranslateAccelerator(ChordFromQtKey(k->key(), k->modifiers()));
    }
};

} // namespace

struct TApplication::TImpl {
    std::unique_ptr<QApplication> qtApp;
    QTranslator qtTexts;
    TInputFilter filter;
    int exitCode = 0;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<TImpl>()) {
    if (!QApplication::instance()) impl_->qtApp = std::make_unique<QApplication>(argc, argv);
    if (const QString style = QApplication::style()->name(); !style.isEmpty())
        QApplication::setStyle(NewProgramStyle(style));
    // Qt has just set the user's locale; numbers in files and formulas need the point.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs and menus (file, font and print dialogs, the editor's
    // context menu) speak the program's language whatever the user's locale.
    if (impl_->qtTexts.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&impl_->qtTexts);
    // The desktop's descriptions of file types and the dates in Qt's dialogs too.
    // Our own numbers never go through QLocale: they keep the point.
    QLocale::setDefault(ProgramLocale());
    QApplication::instance()->installEventFilter(&impl_->filter);
    current = this;
    SetMainWindowOwner(this);
}

TApplication::~TApplication() {
    // Windows that went with the main window's shut-down go before it.
    FlushDeferredDeletes();
    mainWindow_.reset();
    QCoreApplication::removeTranslator(&impl_->qtTexts);
    FlushDeferredDeletes();
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&impl_->filter);
    if (current == this) {
        current = nullptr;
        SetMainWindowOwner(nullptr);
    }
    impl_->qtApp.reset();
}

TApplication* TApplication::Current() {
    return current;
}

void TApplication::InitMainWindow() {}

void TApplication::SetMainWindow(TFrameWindow* frame) {
    mainWindow_.reset(frame);
}

int TApplication::Run() {
    InitMainWindow();
    if (!mainWindow_) return 1;
    if (!mainWindow_->Create()) return 1;
    mainWindow_->Show();
    QApplication::exec();
    return impl_->exitCode;
}

bool TApplication::IsMainWindow(const TWindow* window) const {
    return mainWindow_ && static_cast<const TWindow*>(mainWindow_.get()) == window;
}

void TApplication::CloseMainWindow() {
    if (mainWindow_) mainWindow_->CloseWindow();
}

void TApplication::Quit(int exitCode) {
    impl_->exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

void TApplication::MainWindowShutDown() {
    // The windows nobody holds agreed to close with the main window (its CanClose
    // asked them): they go with it.
    std::vector<TWindow*> windows = WindowsDeletedWhenShutDown();
    for (TWindow* window : windows)
        if (DeletesWhenShutDown(window)) window->ShutDownWindow();
    Quit(impl_->exitCode);
}

void FlushDeferredDeletes() {
    // Deleting may post further deletions (a window's widgets): repeat until quiet.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FlushDeferredDeletes();
}

} // namespace kv

namespace kv {

bool SetApplicationIcon(const std::string& name) {
    const QString path = ":/korvane/icons/" + QString::fromStdString(name) + ".svg";
    if (name.empty() || !QFile::exists(path)) return false;
    // Drawing the icon loads the image plugins: done once the event loop runs, after
    // the first window is on the screen, not before it.
    QTimer::singleShot(0, qApp, [path] { QApplication::setWindowIcon(QIcon(path)); });
    return true;
}

} // namespace kv
