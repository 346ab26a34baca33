#pragma once
// Helpers of the tests that drive dialogs as native widgets: letting the event
// loop run, and the native widget of a control.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/Dialog.h"

namespace kvtest {

// Runs the event loop for about `ms` milliseconds.
inline void Settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The native widget of the control `id` as W, nullptr when there is none.
template <class W = QWidget> W* Native(const kv::TDialog& dlg, int id) {
    for (const kv::TControl& c : dlg.Controls())
        if (c.id == id) return qobject_cast<W*>(c.widget);
    return nullptr;
}

} // namespace kvtest
