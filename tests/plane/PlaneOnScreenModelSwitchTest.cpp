// The hyperbolic window switched to the upper half-plane from its view menu on a
// real display: the model's region is painted anew and the figure follows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdlib>

#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

class TScreenHypWin : public TFigrEWin {
public:
    TScreenHypWin() : TFigrEWin(nullptr, "modelo na tela", true, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
    }
};

QImage Shot(TWindow& w, const char* name) {
    w.Invalidate();
    Settle(300);
    QImage image = w.ClientWidget()->grab().toImage();
    if (const char* path = std::getenv("KORVANE_SHOT")) image.save(QString(path) + name);
    return image;
}

TColorRef Pixel(const TFigrEWin& w, const QImage& image, TVec2 p) {
    TPoint q;
    w.WorldToPixel(p, &q);
    const QColor c = image.pixelColor(q.x, q.y);
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

// Whether a pixel within two of the world point differs from `colour`.
bool SomethingNear(const TFigrEWin& w, const QImage& image, TVec2 p, TColorRef colour) {
    TPoint q;
    w.WorldToPixel(p, &q);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = q.x + dx, y = q.y + dy;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            const QColor c = image.pixelColor(x, y);
            if (Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                    static_cast<uint8_t>(c.blue())) != colour)
                return true;
        }
    return false;
}

TEST(PlaneOnScreenModelSwitch, TheViewMenuRedrawsTheFigureInTheHalfPlane) {
    kvtest::Script().Clear();
    TScreenHypWin w;
    w.MoveWindow({40, 40, 520, 480});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    w.Colors().indices[0] = 7; // a background the model's white stands out from
    const TColorRef white = Rgb(255, 255, 255), outside = PaletteColor(7);
    ASSERT_NE(outside, white);
    TFigureModel& f = w.Figure();
    // A vertical diameter of the disk: the geodesic x = 0 of the half-plane after the switch.
    // Free points as the steps make them (the step takes the coordinates at the next
    // slot), so that the replay after the switch keeps them.
    for (Real y : {-0.6L, 0.6L}) {
        f.points[f.LastPoint() + 1] = {0, y};
        w.History().BeginStep(121, {-1});
        ASSERT_EQ(w.RunPendingStep(true), 0);
        ASSERT_EQ(w.CommitStep(), 0);
    }
    const int16_t a = 0, b = 1;
    ASSERT_EQ(f.LastPoint(), b);
    // Drawn in colour 0, 1 pixel wide, solid.
    w.History().BeginStep(111, {a, b, 0, -1, 0, -1});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    ASSERT_NE(PaletteColor(w.Figure().segments[0].pen.colour), white);
    w.InvalidateBuffer(TFigr10Win::LayerFigure);

    const QImage disk = Shot(w, "-disk.png");
    ASSERT_FALSE(disk.isNull());
    EXPECT_EQ(Pixel(w, disk, {0.6L, 0}), white);
    EXPECT_TRUE(SomethingNear(w, disk, {0, 0.3L}, white)) << "the segment";
    const TMenuItem* item = w.FindMenuItem(CmHalfPlaneId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Semi-plano superior");

    ASSERT_TRUE(w.ChooseMenuItem(CmHalfPlaneId));
    ASSERT_TRUE(w.IsHalfPlane());
    EXPECT_EQ(w.FindMenuItem(CmHalfPlaneId)->text, "Di&sco interior");
    const QImage half = Shot(w, "-half-plane.png");
    ASSERT_FALSE(half.isNull());
    // Where the disk's picture had the outside, the half-plane is the model.
    for (TVec2 p : {TVec2{1.8L, 3.6L}, TVec2{-1.8L, 3.6L}, TVec2{1.8L, 0.4L}, TVec2{-1.8L, 0.4L}})
        EXPECT_EQ(Pixel(w, half, p), white) << p.x << "," << p.y;
    // The segment is now on the imaginary axis, between its points.
    const TVec2 pa = f.points[a], pb = f.points[b];
    EXPECT_NEAR(pa.x, 0, 1e-15L);
    EXPECT_NEAR(pb.x, 0, 1e-15L);
    EXPECT_TRUE(SomethingNear(w, half, {0, (pa.y + pb.y) / 2}, white)) << "the segment";
    EXPECT_FALSE(SomethingNear(w, half, {1.2L, (pa.y + pb.y) / 2}, white));
    w.Destroy();
}

} // namespace
} // namespace kv
