// The painting test window created for real on a display: what each layer holds
// reaches the screen (background, traces computed after the paint, fill region,
// trace mark), and the traces follow a new step.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>

#include "engine/support/PaintTestWin.h"
#include "framework/Palette.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;
using kvtest::TPaintTestWin;

QImage Shot(TPaintTestWin& w) {
    w.Invalidate();
    Settle(300);
    return w.ClientWidget()->grab().toImage();
}

TColorRef At(const QImage& image, TPoint p) {
    const QColor c = image.pixelColor(p.x, p.y);
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

TEST(PaintingOnScreen, TheWindowShowsItsLayers) {
    kvtest::Script().Clear();
    TPaintTestWin w;
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    w.SyncView();
    ASSERT_EQ(w.SetViewByCentre(0, 0, 5), 0);

    // A red square region in the figure layer.
    const int first = w.Fixed(-4, -3);
    w.Fixed(-2, -3), w.Fixed(-2, -1), w.Fixed(-4, -1);
    TFillRegion region;
    for (int i = 0; i < 4; ++i)
        region.points[i] = static_cast<int16_t>(first + i);
    region.points[4] = -1;
    region.colour = 12;
    w.Figure().fillRegions.regions.push_back(region);
    // A point on the circle about (1, 1) of radius 2, traced while # runs once round,
    // 3 pixels wide, in colour 9.
    w.Hash() = 0.1L;
    const int moving = w.OnCircle({1, 1}, 2);
    w.Traces().Append(TTrace(TraceKindPath, true, 0, static_cast<int16_t>(moving), 0, 1, 64, 9, 3));
    // A mark of the temporary trace on a fixed point.
    const int marked = w.Fixed(3, -3);
    w.TracedPoints()[0] = static_cast<int16_t>(marked);
    w.RecordTraceMarks();
    ASSERT_EQ(w.TraceMarks().size(), 1u);
    ASSERT_TRUE(w.TracesStale());

    const QImage shot = Shot(w);
    ASSERT_FALSE(shot.isNull());
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(QString(path) + "-layers.png");
    EXPECT_FALSE(w.TracesStale()) << "the traces were computed after the paint";
    auto pixel = [&](TVec2 p) {
        TPoint q;
        w.WorldToPixel(p, &q);
        return At(shot, q);
    };
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    EXPECT_EQ(pixel({4.5L, 4}), background);
    EXPECT_EQ(pixel({-3, -2}), PaletteColor(12)) << "fill region";
    EXPECT_EQ(pixel({3, 1}), w.DeviceColor(9, true)) << "the trace at # = 0";
    EXPECT_EQ(pixel({-1, 1}), w.DeviceColor(9, true)) << "the trace at # = 0.5";
    EXPECT_EQ(pixel({3, -3}), w.DeviceColor(w.Colors().indices[6], true)) << "trace mark";

    // A new step: the traces follow the history after the paint, and the background
    // with them.
    w.ResetCounts();
    w.Fixed(0, -3.5L);
    const QImage after = Shot(w);
    EXPECT_FALSE(w.TracesStale());
    EXPECT_GE(w.backgrounds, 1);
    EXPECT_GE(w.figureLayers, 1);
    EXPECT_EQ(At(after,
                 [&] {
                     TPoint q;
                     w.WorldToPixel({-1, 1}, &q);
                     return q;
                 }()),
              w.DeviceColor(9, true));
    w.Destroy();
}

} // namespace
} // namespace kv
