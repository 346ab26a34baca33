#include "platform/Window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "QtBridge.h"
#include "platform/PolledKeys.h"

namespace kv {

TWindow::TWindow(TWindow* parent, std::string title) : parent_(parent), title_(std::move(title)) {
    if (parent_) parent_->AddChild(this);
}

TWindow::~TWindow() {
    shuttingDown_ = true;
    while (!children_.empty())
        delete children_.back(); // each child removes itself
    for (auto& [id, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
    if (widget_) {
        if (auto* b = qobject_cast<TWidgetBridge*>(widget_)) b->Detach();
        widget_->hide();
        widget_->deleteLater();
        widget_ = nullptr;
    }
    DropPolledKeysOf(this);
    ForgetDeletedWindow(this); // perhaps deleted by its holder while its shut-down's deletion waits
    if (parent_) parent_->RemoveChild(this);
}

void TWindow::AddChild(TWindow* child) {
    children_.push_back(child);
}

void TWindow::RemoveChild(TWindow* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

QWidget* TWindow::CreateWidget(QWidget* parentWidget) {
    return new TWidgetBridge(this, parentWidget);
}

bool TWindow::Create() {
    if (widget_) return true;
    QWidget* parentWidget = nullptr;
    if (parent_) {
        if (!IsTopLevel()) {
            if (!parent_->IsCreated()) return false;
            parentWidget = parent_->ClientWidget();
        } else if (parent_->widget_) {
            parentWidget = parent_->widget_->window();
        }
    }
    widget_ = CreateWidget(parentWidget);
    if (!widget_) return false;
    ApplyStateToWidget();
    SetupWindow();
    if (widget_ && visible_) widget_->show();
    return widget_ != nullptr;
}

void TWindow::ApplyStateToWidget() {
    widget_->setWindowTitle(QString::fromStdString(title_));
    if (rectSet_) widget_->setGeometry(rect_.x, rect_.y, std::max(rect_.width, 1), std::max(rect_.height, 1));
    widget_->setEnabled(enabled_);
    if (hasBackground_) SetBackgroundColor(background_[0], background_[1], background_[2]);
    // Child windows are visible unless hidden before creation; top-level ones wait for Show.
    if (!IsTopLevel() && !hiddenBeforeCreate_) visible_ = true;
}

void TWindow::SetupWindow() {
    for (TWindow* child : std::vector<TWindow*>(children_))
        if (!child->IsTopLevel() && !child->IsCreated()) child->Create();
}

void TWindow::CleanupWindow() {}

void TWindow::Destroy() {
    if (!widget_) return;
    CleanupWindow();
    for (TWindow* child : std::vector<TWindow*>(children_))
        child->Destroy();
    for (auto& [id, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
    QWidget* w = widget_;
    if (auto* b = qobject_cast<TWidgetBridge*>(w)) b->Detach();
    if (auto* b = qobject_cast<TFrameBridge*>(w)) b->Detach();
    if (auto* b = qobject_cast<TDialogBridge*>(w)) b->Detach();
    rect_ = WindowRect();
    rectSet_ = true;
    widget_ = nullptr;
    WidgetDestroyed();
    w->hide();
    // Destroy may run inside one of the widget's own event handlers.
    w->deleteLater();
}

void TWindow::SetCaption(std::string title) {
    title_ = std::move(title);
    if (widget_) widget_->setWindowTitle(QString::fromStdString(title_));
}

void TWindow::Show() {
    visible_ = true;
    hiddenBeforeCreate_ = false;
    if (widget_) ShowWidget();
}

void TWindow::ShowInFront() {
    QWidget* dialog = InnermostModalRun() ? InnermostModalRun()->Widget() : nullptr;
    if (widget_ && IsTopLevel() && dialog && dialog != widget_->window()) {
        // A modal dialog blocks every window but those that stand on it: this one
        // becomes a transient of the dialog, which also keeps it above the dialog.
        // The window manager learns of that when the window is mapped.
        widget_->winId();
        dialog->winId();
        QWindow* own = widget_->windowHandle();
        QWindow* over = dialog->windowHandle();
        if (own && over && own->transientParent() != over) {
            if (widget_->isVisible()) widget_->hide();
            own->setTransientParent(over);
        }
    }
    Show();
    if (!widget_ || !IsTopLevel()) return;
    widget_->raise();
    widget_->activateWindow();
}

void TWindow::ShowWidget() {
    widget_->show();
}

void TWindow::Hide() {
    visible_ = false;
    if (!widget_) hiddenBeforeCreate_ = true;
    if (widget_) widget_->hide();
}

void TWindow::EnableWindow(bool on) {
    enabled_ = on;
    if (widget_) widget_->setEnabled(on);
}

void TWindow::MoveWindow(const TWindowRect& rect) {
    const TWindowRect client = ClientRect();
    rect_ = rect;
    rectSet_ = true;
    if (widget_) widget_->setGeometry(rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1));
    // A window on the screen hears of its new size from the display. One without a
    // native window, or hidden (the toolkit holds its resize event until it shows), is
    // told now, so that it never paints at a size it has not taken.
    if (widget_ && widget_->isVisible()) return;
    const TWindowRect now = ClientRect();
    if (now.width != client.width || now.height != client.height) EvSize(now.width, now.height);
}

TWindowRect TWindow::WindowRect() const {
    if (!widget_) return rect_;
    QRect g = widget_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

TWindowRect TWindow::ClientRect() const {
    QWidget* client = ClientWidget();
    if (!client) return {0, 0, rect_.width, rect_.height};
    return {0, 0, client->width(), client->height()};
}

void TWindow::SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue) {
    hasBackground_ = true;
    background_[0] = red, background_[1] = green, background_[2] = blue;
    if (QWidget* client = ClientWidget()) {
        QPalette palette = client->palette();
        palette.setColor(QPalette::Window, QColor(red, green, blue));
        client->setPalette(palette);
        client->setAutoFillBackground(true);
    }
}

void TWindow::Invalidate() {
    if (QWidget* client = ClientWidget()) client->update();
}

void TWindow::SetFocus() {
    if (QWidget* client = ClientWidget()) client->setFocus();
}

bool TWindow::CanClose() {
    for (TWindow* child : std::vector<TWindow*>(children_))
        if (!child->CanClose()) return false;
    return true;
}

void TWindow::CloseWindow() {
    if (CanClose()) ShutDownWindow();
}

void TWindow::ShutDownWindow() {
    Destroy();
    if (TMainWindowOwner* owner = MainWindowOwner(); owner && owner->IsMainWindow(this)) {
        owner->MainWindowShutDown();
        return;
    }
    if (parent_) {
        parent_->RemoveChild(this);
        parent_ = nullptr;
    } else if (!DeletesWhenShutDown(this)) {
        return; // whoever holds it deletes it
    }
    SetDeleteWhenShutDown(this, false);
    DeleteWindowLater(this);
}

void TWindow::EvClose() {
    CloseWindow();
}

void TWindow::SetTimer(int id, int milliseconds) {
    KillTimer(id);
    auto* timer = new QTimer();
    timer->setInterval(std::max(milliseconds, 0));
    QObject::connect(timer, &QTimer::timeout, timer, [this, id] { EvTimer(id); });
    timers_[id] = timer;
    timer->start();
}

void TWindow::KillTimer(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater(); // we may be inside its timeout
    timers_.erase(it);
}

bool TWindow::HasTimer(int id) const {
    return timers_.count(id) != 0;
}

void TWindow::EvTimer(int) {}
void TWindow::EvPaint() {}
void TWindow::EvFirstShown() {}
void TWindow::EvSize(int, int) {}
void TWindow::EvLButtonDown(const TMouseInfo&) {}
void TWindow::EvLButtonUp(const TMouseInfo&) {}
void TWindow::EvLButtonDblClk(const TMouseInfo&) {}
void TWindow::EvRButtonDown(const TMouseInfo&) {}
void TWindow::EvRButtonUp(const TMouseInfo&) {}
void TWindow::EvMouseMove(const TMouseInfo&) {}
bool TWindow::EvKeyDown(const TKeyChord&) {
    return false;
}

// --- the life of window objects ----------------------------------------------------------

namespace {

// The windows waiting for their deferred deletion; one deleted meanwhile by
// whoever held it leaves the set, and its reaper then does nothing.
std::unordered_set<TWindow*>& AwaitingDeletion() {
    static std::unordered_set<TWindow*> windows;
    return windows;
}

// The windows that delete themselves when shut down, in the order they were marked.
std::vector<TWindow*>& DeletedWhenShutDown() {
    static std::vector<TWindow*> windows;
    return windows;
}

// Deletes a window object when the event loop gets to it.
class TWindowReaper : public QObject {
public:
    explicit TWindowReaper(TWindow* window) : window_(window) {}
    ~TWindowReaper() override {
        if (AwaitingDeletion().erase(window_) != 0) delete window_;
    }

private:
    TWindow* window_;
};

// Windows shut down while a key poll runs the event queue. Qt would delete them
// before the poll returns (the deletion was asked for in an event nested
// inside the poll), under the long loop that still uses its window; they wait
// until the poll is over, and go when control is back in the event loop.
std::vector<TWindow*>& HeldDuringPoll() {
    static std::vector<TWindow*> held;
    return held;
}

// The modal dialog runs under way, the innermost last.
std::vector<TWindow*>& ModalRuns() {
    static std::vector<TWindow*> runs;
    return runs;
}

TMainWindowOwner* mainWindowOwner = nullptr;

} // namespace

void DeleteWindowLater(TWindow* window) {
    if (!window || !AwaitingDeletion().insert(window).second) return;
    if (IsCollectingPolledKeys()) {
        HeldDuringPoll().push_back(window);
        return;
    }
    (new TWindowReaper(window))->deleteLater();
}

void SetDeleteWhenShutDown(TWindow* window, bool on) {
    if (!window) return;
    std::erase(DeletedWhenShutDown(), window);
    if (on) DeletedWhenShutDown().push_back(window);
}

bool DeletesWhenShutDown(const TWindow* window) {
    const std::vector<TWindow*>& windows = DeletedWhenShutDown();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void ForgetDeletedWindow(TWindow* window) {
    AwaitingDeletion().erase(window);
    std::erase(DeletedWhenShutDown(), window);
}

void ReleaseWindowsHeldDuringPoll() {
    std::vector<TWindow*> held;
    held.swap(HeldDuringPoll());
    for (TWindow* window : held)
        (new TWindowReaper(window))->deleteLater();
}

std::vector<TWindow*> WindowsDeletedWhenShutDown() {
    return DeletedWhenShutDown();
}

void BeginModalRun(TWindow* dialog) {
    ModalRuns().push_back(dialog);
}

void EndModalRun(TWindow* dialog) {
    std::erase(ModalRuns(), dialog);
}

TWindow* InnermostModalRun() {
    return ModalRuns().empty() ? nullptr : ModalRuns().back();
}

TMainWindowOwner* MainWindowOwner() {
    return mainWindowOwner;
}

void SetMainWindowOwner(TMainWindowOwner* owner) {
    mainWindowOwner = owner;
}

// --- the plain widget bridge -------------------------------------------------------

TWindow* WindowOfWidget(const QWidget* widget) {
    if (auto* b = qobject_cast<const TWidgetBridge*>(widget)) return b->Target();
    if (auto* b = qobject_cast<const TFrameBridge*>(widget)) return b->Target();
    if (auto* b = qobject_cast<const TDialogBridge*>(widget)) return b->Target();
    return nullptr;
}

TWidgetBridge::TWidgetBridge(TWindow* target, QWidget* parent) : QWidget(parent), target_(target) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {
TMouseInfo MouseInfo(const QMouseEvent* event) {
    TMouseInfo m;
    QPoint p = event->position().toPoint();
    m.x = p.x();
    m.y = p.y();
    switch (event->button()) {
    case Qt::LeftButton:
        m.button = TMouseButton::Left;
        break;
    case Qt::RightButton:
        m.button = TMouseButton::Right;
        break;
    case Qt::MiddleButton:
        m.button = TMouseButton::Middle;
        break;
    default:
        m.button = TMouseButton::None;
        break;
    }
    Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier) m.modifiers |= ModShift;
    if (mods & Qt::ControlModifier) m.modifiers |= ModCtrl;
    if (mods & Qt::AltModifier) m.modifiers |= ModAlt;
    m.leftDown = event->buttons() & Qt::LeftButton;
    m.rightDown = event->buttons() & Qt::RightButton;
    return m;
}
} // namespace

void TWidgetBridge::paintEvent(QPaintEvent*) {
    if (!target_) return;
    if (!shown_) {
        shown_ = true;
        target_->EvFirstShown();
    }
    target_->EvPaint();
}

void TWidgetBridge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (target_) target_->EvSize(width(), height());
}

void TWidgetBridge::mousePressEvent(QMouseEvent* event) {
    if (!target_) return;
    TMouseInfo m = MouseInfo(event);
    if (m.button == TMouseButton::Left) target_->EvLButtonDown(m);
    if (m.button == TMouseButton::Right) target_->EvRButtonDown(m);
}

void TWidgetBridge::mouseReleaseEvent(QMouseEvent* event) {
    if (!target_) return;
    TMouseInfo m = MouseInfo(event);
    if (m.button == TMouseButton::Left) target_->EvLButtonUp(m);
    if (m.button == TMouseButton::Right) target_->EvRButtonUp(m);
}

void TWidgetBridge::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!target_) return;
    TMouseInfo m = MouseInfo(event);
    if (m.button == TMouseButton::Left) target_->EvLButtonDblClk(m);
}

void TWidgetBridge::mouseMoveEvent(QMouseEvent* event) {
    if (target_) target_->EvMouseMove(MouseInfo(event));
}

void TWidgetBridge::keyPressEvent(QKeyEvent* event) {
    if (target_ && target_->EvKeyDown(ChordFromQtKey(event->key(), event->modifiers())))
        event->accept();
    else
        event->ignore();
}

void TWidgetBridge::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (target_) target_->EvClose();
}

} // namespace kv
