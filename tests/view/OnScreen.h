#pragma once
// Helpers of the on-screen suites: letting the display catch up, showing a test
// window at a fixed place and size, and a screenshot of its client area.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

namespace kvtest {

inline void Settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window at (40, 40), 520 x 420, created, shown and its view in step.
template <class TWin> bool ShowOnScreen(TWin& w) {
    w.MoveWindow({40, 40, 520, 420});
    if (!w.Create()) return false;
    w.Show();
    Settle();
    w.SyncView();
    return true;
}

template <class TWin> QImage Shot(TWin& w) {
    w.ClientWidget()->repaint();
    Settle(100);
    return w.ClientWidget()->grab().toImage();
}

} // namespace kvtest
