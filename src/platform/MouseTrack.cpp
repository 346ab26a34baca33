/*
 * Follows one mouse drag with a nested event loop. TrackMouse installs an application-wide event
 * filter, grabs the mouse and blocks in the loop; the filter turns mouse events into client
 * positions, hands moves and the release to the callback, and quits the loop when the drag ends. A
 * flag shared by the file keeps a second loop from starting inside the first.
 */
#include "platform/MouseTrack.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/Window.h"

namespace kv {

namespace {

bool tracking = false;

// Takes every mouse event of the tracked widget (and, while the mouse is captured,
// of any other) before the widgets see it.
class TMouseTracker : public QObject {
public:
    // The callback and the loop are held by reference, so both must outlive the tracker.
    TMouseTracker(QWidget* widget, const std::function<void(TPoint)>& onMove, QEventLoop& loop)
        : widget_(widget), onMove_(onMove), loop_(loop) {}

    bool done = false;
    TPoint end;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The window stays while the loop runs on it: closing it waits for the release.
        if (type == QEvent::Close && widget_ && target == widget_->window() && !done) {
            event->ignore();
            return true;
        }
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        auto* from = qobject_cast<QWidget*>(target);
        // Once done is set, later mouse events go to their widgets as usual until the filter is
        // removed.
        if (!from || !widget_ || done) return false;
        const bool ours = from == widget_ || widget_->isAncestorOf(from);
        if (!ours && QWidget::mouseGrabber() != widget_) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QPoint p = mouse->position().toPoint();
        // position() is relative to the receiving widget, so an event sent to another one is
        // converted through global coordinates.
        if (from != widget_) p = widget_->mapFromGlobal(mouse->globalPosition().toPoint());
        const TPoint at{p.x(), p.y()};
        const bool released = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
        const bool lost = type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton);
        if (type == QEvent::MouseMove || released) onMove_(at);
        if (released || lost) {
            done = true;
            end = at;
            loop_.quit();
        }
        return true;
    }

private:
    QPointer<QWidget> widget_;
    const std::function<void(TPoint)>& onMove_;
    QEventLoop& loop_;
};

} // namespace

bool IsTrackingMouse() {
    return tracking;
}

bool TrackMouse(TWindow& window, const std::function<void(TPoint)>& onMove, TPoint* end) {
    QPointer<QWidget> widget = window.ClientWidget();
    if (!widget || !qApp || tracking) return false;
    QEventLoop loop;
    TMouseTracker tracker(widget, onMove, loop);
    // If the widget is destroyed during the drag the loop ends with done still false, and the
    // result is false.
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    tracking = true;
    qApp->installEventFilter(&tracker);
    // Qt lets only visible widgets grab the mouse.
    const bool grabbed = widget->isVisible();
    if (grabbed) widget->grabMouse();
    loop.exec();
    if (grabbed && widget) widget->releaseMouse();
    qApp->removeEventFilter(&tracker);
    tracking = false;
    if (!widget || !tracker.done) return false;
    if (end) *end = tracker.end;
    return true;
}

} // namespace kv
