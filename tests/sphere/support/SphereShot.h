#pragma once
// Looking at a screenshot of a spherical window: whether a colour was drawn near the
// pixel of a point of the sphere.

#include <QColor>
#include <QImage>

#include "framework/Palette.h"
#include "sphere/FigrSWin.h"

namespace kvtest {

// Whether the colour is on a pixel within `reach` of the sphere point's pixel.
inline bool SphereShotColourNear(const kv::TFigrSWin& w, const QImage& image, kv::TVec3 p,
                                 kv::TColorRef colour, int reach) {
    int32_t x = 0, y = 0;
    w.ProjectToPixel(p, x, y);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            if (x + dx < 0 || y + dy < 0 || x + dx >= image.width() || y + dy >= image.height()) continue;
            const QColor c = image.pixelColor(x + dx, y + dy);
            if (kv::Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                        static_cast<uint8_t>(c.blue())) == colour)
                return true;
        }
    return false;
}

} // namespace kvtest
