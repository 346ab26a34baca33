/*
 * Builds a fixed scene from loop counters alone, so each call adds the same geometry. Points go
 * into the model first and faces then refer to them by index; no two faces of different solids or
 * tiles share a point.
 */
#pragma once
// The large scene of the hidden-line benchmarks: 83 boxes standing on a floor of 495
// separate square tiles, and 8 triangles above them: 83 x 6 + 495 + 8 = 1001 faces,
// 83 x 12 + 495 x 4 + 8 x 3 = 3000 edges and 2668 points, seen from (-20, -30, 40)
// towards (18, 8, 0.5).

#include <initializer_list>

#include "engine/model/FigureModel.h"
#include "kernel/Records.h"
#include "kernel/Vec3.h"

namespace kvbench {

inline const kv::TVec3 HiddenSceneObserver(-20, -30, 40);
inline const kv::TVec3 HiddenSceneCentre(18, 8, 0.5L);

inline void BuildHiddenScene(kv::TFigureModel& m) {
    using kv::Real;
    const auto point = [&m](Real x, Real y, Real z) { return m.AddPoint3D(x, y, z, 0, -1); };
    const auto face = [&m](std::initializer_list<int16_t> v) {
        kv::TFaceRec f;
        f.SetVertices(static_cast<int>(v.size()), v.begin());
        m.AddFace(f);
    };
    for (int k = 0; k < 495; ++k) {
        // 33 tiles to a row, 15 rows; the 1.1 pitch leaves a 0.1 gap between unit tiles. Tile 34
        // starts at (1.1, 1.1).
        const Real x = (k % 33) * 1.1L, y = (k / 33) * 1.1L;
        const int16_t a = point(x, y, 0), b = point(x + 1, y, 0), c = point(x + 1, y + 1, 0),
                      d = point(x, y + 1, 0);
        face({a, b, c, d});
    }
    for (int k = 0; k < 83; ++k) {
        const Real x = (k % 11) * 3.3L + 0.2L, y = (k / 11) * 2.2L + 0.2L;
        const kv::TVec3 lo(x, y, 0), hi(x + 1.5L, y + 1.2L, 0.6L + (k % 4) * 0.5L);
        // Taken before the corners are added: the faces below need the eight to get consecutive
        // indices from here.
        const int16_t b = static_cast<int16_t>(m.LastPoint() + 1);
        for (int i = 0; i < 8; ++i)
            point(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        // Bits 0, 1 and 2 of i pick high x, y and z: corner 5 is (hi.x, lo.y, hi.z). The cast
        // avoids narrowing inside the braces.
        const auto c = [b](int i) { return static_cast<int16_t>(b + i); };
        // All six faces run counterclockwise seen from outside the box.
        face({c(0), c(2), c(3), c(1)});
        face({c(4), c(5), c(7), c(6)});
        face({c(0), c(1), c(5), c(4)});
        face({c(2), c(6), c(7), c(3)});
        face({c(0), c(4), c(6), c(2)});
        face({c(1), c(3), c(7), c(5)});
    }
    for (int k = 0; k < 8; ++k) {
        const Real x = k * 4.5L;
        // Lowest corner at z = 3, clear of the tallest box at 0.6 + 3 x 0.5 = 2.1.
        const int16_t a = point(x, 2, 3), b = point(x + 2, 3, 3.5L), c = point(x + 1, 6, 3.2L);
        face({a, b, c});
    }
}

} // namespace kvbench
