#pragma once
// Helpers of the on-screen suites: letting the display catch up, showing a test
// window at a fixed place and size, a screenshot of its client area, and reading
// what the window shows.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include "ViewTestWin.h"
#include "support/NativeDialog.h"

namespace kvtest {

// The window at (40, 40), 520 x 420, created, shown and its view in step; false
// when it has no native window.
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

// The middle of the dark run in the row, -1 when the row has none.
inline double DarkColumn(const QImage& image, int row) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, row)) < 128) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? -1 : (first + last) / 2.0;
}

} // namespace kvtest
