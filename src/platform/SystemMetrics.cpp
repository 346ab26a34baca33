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
