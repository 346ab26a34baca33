#include "platform/SystemMetrics.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace kv {

namespace {
QSize PrimaryScreenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}
} // namespace

int ScreenWidth() {
    return PrimaryScreenSize().width();
}

int ScreenHeight() {
    return PrimaryScreenSize().height();
}

int CaptionHeight() {
    QStyle* style = QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 24;
}

int MenuBarHeight() {
    QMenuBar bar;
    bar.addMenu("X");
    return bar.sizeHint().height();
}

} // namespace kv

#include "platform/Window.h"

namespace kv {

TWindowRect ScreenRectOf(const TWindow& window) {
    TWindowRect r = window.WindowRect();
    if (QWidget* w = window.Widget()) {
        if (w->isWindow()) return r;
        QPoint p = w->mapToGlobal(QPoint(0, 0));
        return {p.x(), p.y(), r.width, r.height};
    }
    // No native window: add the parents' offsets up to the top-level window.
    for (const TWindow* p = window.IsTopLevel() ? nullptr : window.Parent(); p;
         p = p->IsTopLevel() ? nullptr : p->Parent()) {
        TWindowRect pr = p->WindowRect();
        r.x += pr.x;
        r.y += pr.y;
    }
    return r;
}

} // namespace kv
