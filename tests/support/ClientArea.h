#pragma once
// Helpers of the tests that drive a window on a display: mouse events on its client
// area, and a picture of it for a look at what a test saw.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <cstdlib>

#include "platform/DcTypes.h"
#include "platform/Window.h"
#include "support/NativeDialog.h"

namespace kvtest {

// A mouse event at pixel `at` of the window's client area, sent as the display sends it.
inline void SendClientMouse(const kv::TWindow& w, QEvent::Type type, kv::TPoint at, Qt::MouseButton button,
                            Qt::MouseButtons held) {
    QWidget* widget = w.ClientWidget();
    const QPointF local(at.x, at.y);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// With KORVANE_SHOT set, the window's client area repainted and saved as that path
// followed by `name`.
inline void SaveClientShotIfAsked(kv::TWindow& w, const char* name) {
    if (const char* path = std::getenv("KORVANE_SHOT")) {
        w.Invalidate();
        Settle(200);
        w.ClientWidget()->grab().toImage().save(QString(path) + name);
    }
}

} // namespace kvtest
