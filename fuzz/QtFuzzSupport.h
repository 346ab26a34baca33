#pragma once
// Picture targets draw with Qt: a GUI application on the off-screen platform.

#include <QGuiApplication>
#include <cstdlib>

inline void StartOffscreenQt(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: Qt's font caches stay reachable until the process ends.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
}
