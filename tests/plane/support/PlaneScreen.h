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

// A plane window (Euclidean unless asked) that leaves the settings file alone.
class TScreenPlaneWin : public kv::TFigrEWin {
public:
    explicit TScreenPlaneWin(std::string title, bool hyperbolic = false, bool macroWindow = false)
        : TFigrEWin(nullptr, std::move(title), hyperbolic, false, macroWindow) {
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

// The colour of a pixel of the picture.
inline kv::TColorRef PixelColour(const QImage& image, kv::TPoint p) {
    const QColor c = image.pixelColor(p.x, p.y);
    return kv::Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                   static_cast<uint8_t>(c.blue()));
}

// The colour of the pixel of the world point.
inline kv::TColorRef Pixel(const kv::TFigrEWin& w, const QImage& image, kv::TVec2 p) {
    kv::TPoint q;
    w.WorldToPixel(p, &q);
    return PixelColour(image, q);
}

// Whether a pixel of the picture within `reach` of the world point satisfies `test`.
template <class Test>
bool AnyPixelNear(const kv::TFigrEWin& w, const QImage& image, kv::TVec2 p, int reach, Test&& test) {
    kv::TPoint q;
    w.WorldToPixel(p, &q);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const kv::TPoint r{q.x + dx, q.y + dy};
            if (r.x < 0 || r.y < 0 || r.x >= image.width() || r.y >= image.height()) continue;
            if (test(PixelColour(image, r))) return true;
        }
    return false;
}

// Whether a pixel within `reach` of the world point differs from `colour`.
inline bool SomethingNear(const kv::TFigrEWin& w, const QImage& image, kv::TVec2 p, kv::TColorRef colour,
                          int reach = 2) {
    return AnyPixelNear(w, image, p, reach, [colour](kv::TColorRef c) { return c != colour; });
}

// Whether a pixel within `reach` of the world point has the colour.
inline bool ColourNear(const kv::TFigrEWin& w, const QImage& image, kv::TVec2 p, kv::TColorRef colour,
                       int reach = 2) {
    return AnyPixelNear(w, image, p, reach, [colour](kv::TColorRef c) { return c == colour; });
}

} // namespace kvtest
