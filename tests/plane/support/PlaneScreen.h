#pragma once
// Pictures of a plane window shown on a display, and what lies near a world point
// in them. KORVANE_SHOT=<prefix> also saves each picture.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "support/NativeDialog.h"

namespace kvtest {

// A Euclidean plane window that leaves the settings file alone.
class TScreenPlaneWin : public kv::TFigrEWin {
public:
    explicit TScreenPlaneWin(std::string title) : TFigrEWin(nullptr, std::move(title), false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
    }
};

// Created and shown, with the view 5 units either side of the origin.
inline void ShowOnScreen(kv::TFigrEWin& w) {
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    ASSERT_EQ(w.SetViewByCentre(0, 0, 5), 0);
}

// The client area as it is on the screen once the window has repainted.
inline QImage Shot(kv::TWindow& w, const char* name) {
    w.Invalidate();
    Settle(300);
    QImage image = w.ClientWidget()->grab().toImage();
    if (const char* path = std::getenv("KORVANE_SHOT")) image.save(QString(path) + name);
    return image;
}

// Whether a pixel within two of the world point differs from `colour`.
inline bool SomethingNear(const kv::TFigrEWin& w, const QImage& image, kv::TVec2 p, kv::TColorRef colour) {
    kv::TPoint q;
    w.WorldToPixel(p, &q);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = q.x + dx, y = q.y + dy;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            const QColor c = image.pixelColor(x, y);
            if (kv::Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                        static_cast<uint8_t>(c.blue())) != colour)
                return true;
        }
    return false;
}

} // namespace kvtest
