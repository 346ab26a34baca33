#include "platform/SystemMetrics.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>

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
    // What a menu bar holding one menu asks for, worked out as the bar does it (its
    // item's size from the style, framed by the bar's panel and margins) without
    // building one: a menu bar's constructor loads every image plug-in to read the
    // icon of its extension button.
    QStyle* style = QApplication::style();
    if (!style) return 20;
    const QFont font = QApplication::font("QMenuBar");
    const QFontMetrics metrics(font);
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.checkType = QStyleOptionMenuItem::NotCheckable;
    item.state = QStyle::State_Enabled;
    item.text = QStringLiteral("X");
    item.font = font;
    item.fontMetrics = metrics;
    item.palette = QApplication::palette("QMenuBar");
    const QSize itemSize = style->sizeFromContents(QStyle::CT_MenuBarItem, &item,
                                                   metrics.size(Qt::TextShowMnemonic, item.text), nullptr);
    const int frame = style->pixelMetric(QStyle::PM_MenuBarPanelWidth);
    const QSize contents(itemSize.width() + 2 * (frame + style->pixelMetric(QStyle::PM_MenuBarHMargin)),
                         itemSize.height() + 2 * (frame + style->pixelMetric(QStyle::PM_MenuBarVMargin)));
    QStyleOptionMenuItem bar;
    bar.menuItemType = QStyleOptionMenuItem::Normal;
    bar.checkType = QStyleOptionMenuItem::NotCheckable;
    bar.palette = item.palette;
    return style->sizeFromContents(QStyle::CT_MenuBar, &bar, contents, nullptr).height();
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
