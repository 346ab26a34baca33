// On a real display (sphere_on_x_display): the common tangents of two circles, made by
// their step in a shown spherical window, are painted along their great-circle arcs.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdlib>

#include "framework/Palette.h"
#include "kernel/SphereMeasure.h"
#include "sphere/support/SphereShot.h"
#include "sphere/support/SphereStepsFixture.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// Works on its own copy, so callers can pass a sum or cross product directly.
TVec3 SphStepsOnScreenUnit(TVec3 v) {
    Vec3Normalize(v);
    return v;
}

TEST(SphereOnScreenSteps, CommonTangentsArePaintedAlongTheirArcs) {
    kvtest::Script().Clear();
    kvtest::TSphStepsFigure f;
    ASSERT_TRUE(f.w.Create());
    f.w.Show();
    kvtest::Settle();
    // Two circles on the side of the observer.
    const TVec3 toward = f.w.Limb().direction;
    // Square to the view direction; the cross product would vanish if that direction lay along z.
    const TVec3 across = SphStepsOnScreenUnit(Vec3Cross(toward, TVec3{0, 0, 1}));
    // The centres sit atan(0.35), about 19 degrees, either side of the view direction.
    const TVec3 c1 = SphStepsOnScreenUnit(toward + static_cast<Real>(0.35) * across);
    const TVec3 c2 = SphStepsOnScreenUnit(toward - static_cast<Real>(0.35) * across);
    const TVec3 up = SphStepsOnScreenUnit(Vec3Cross(across, toward));
    // Since up is square to both centres, the offsets give angular radii atan(0.12) and atan(0.2),
    // about 7 and 11 degrees, so the circles stay apart.
    const int16_t a = f.P(c1), b = f.P(SphStepsOnScreenUnit(c1 + static_cast<Real>(0.12) * up));
    const int16_t c = f.P(c2), d = f.P(SphStepsOnScreenUnit(c2 + static_cast<Real>(0.2) * up));
    const int16_t k1 = f.Circle(a, b), k2 = f.Circle(c, d);
    TStep s(137, {a, b, k1, c, d, k2});
    // Colour 4 is what the pixel search below looks for.
    s.SetStyle(6, TPenAttr{4, 1, 0});
    ASSERT_EQ(f.Run(s), 0);
    f.w.InvalidateBuffer(TFigrSWin::LayerBackground);
    f.w.Invalidate();
    kvtest::Settle(300);
    const QImage shot = f.w.ClientWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (const char* path = std::getenv("KORVANE_SHOT"))
        shot.save(QString(path) + "sphere_common_tangents.png");
    const TColorRef pen = PaletteColor(4);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // The last four points are read as two end pairs: LastPoint() - 3 and - 2, then - 1 and -
        // 0.
        const TVec3 t1 = f.At(f.m.LastPoint() - 3 + 2 * k), t2 = f.At(f.m.LastPoint() - 2 + 2 * k);
        int seen = 0;
        for (int i = 1; i <= 7; ++i) {
            // Eighths 1/8 to 7/8 leave out the ends; normalizing the chord point puts it on the
            // great-circle arc.
            const Real u = static_cast<Real>(i) / 8;
            seen +=
                kvtest::SphereShotColourNear(f.w, shot, SphStepsOnScreenUnit((1 - u) * t1 + u * t2), pen, 2);
        }
        // Two of the seven samples may miss.
        EXPECT_GE(seen, 5);
    }
    f.w.Destroy();
    kvtest::Settle();
}

} // namespace
