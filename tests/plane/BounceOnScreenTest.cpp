// The bounce path on a display: "Sal&tar ..." with "ativar" brings the path onto the
// screen among a circle and a segment, "desativar" takes it away again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "framework/Palette.h"
#include "plane/FigrEWin.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

constexpr int CmBounceId = 806;

class TScreenBounceWin : public TFigrEWin {
public:
    TScreenBounceWin() : TFigrEWin(nullptr, "saltar na tela", false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
    }
};

QImage Shot(TWindow& w, const char* name) {
    w.Invalidate();
    kvtest::Settle(300);
    QImage image = w.ClientWidget()->grab().toImage();
    if (const char* path = std::getenv("KORVANE_SHOT")) image.save(QString(path) + name);
    return image;
}

// Whether a pixel within one of the world point has the colour.
bool ColourNear(const TFigrEWin& w, const QImage& image, TVec2 p, TColorRef colour) {
    TPoint q;
    w.WorldToPixel(p, &q);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = q.x + dx, y = q.y + dy;
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
            const QColor c = image.pixelColor(x, y);
            if (Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                    static_cast<uint8_t>(c.blue())) == colour)
                return true;
        }
    return false;
}

// The circle of radius 3 about the origin and the segment y = -2 from x = -1 to 1;
// the path starts at the origin straight down and runs up and down the y axis.
TEST(PlaneOnScreenBounce, TheCommandShowsAndHidesThePath) {
    kvtest::Script().Clear();
    TScreenBounceWin w;
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    kvtest::Settle();
    ASSERT_EQ(w.SetViewByCentre(0, 0, 5), 0);
    TFigureModel& f = w.Figure();
    const int16_t o = f.AddPoint(0, 0, 0, -1), r = f.AddPoint(3, 0, 0, -1);
    const int16_t a = f.AddPoint(-1, -2, 0, -1), b = f.AddPoint(1, -2, 0, -1);
    const int16_t d = f.AddPoint(0, -1, 0, -1);
    w.History().BeginStep(91, {o, r, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    w.History().BeginStep(111, {a, b, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    w.Colors().indices[BounceColorSlot] = 9;
    const TColorRef colour = w.DeviceColor(9, true);
    const TVec2 probes[] = {{0, 1.5L}, {0, 2.5L}, {0, -1.6L}};

    const QImage before = Shot(w, "-bounce-none.png");
    ASSERT_FALSE(before.isNull());
    for (TVec2 p : probes)
        EXPECT_FALSE(ColourNear(w, before, p, colour)) << p.y;

    std::string labels;
    f.AppendLabel(labels, o);
    f.AppendLabel(labels, d);
    kvtest::Script().AnswerDialog("BNCE").Type(211, labels).Type(212, "4").Click(252).Press(IdOk);
    ASSERT_TRUE(w.Command(CmBounceId));
    const QImage shown = Shot(w, "-bounce.png");
    for (TVec2 p : probes)
        EXPECT_TRUE(ColourNear(w, shown, p, colour)) << p.y;
    EXPECT_FALSE(ColourNear(w, shown, {1.5L, 0.5L}, colour)) << "only on the axis";

    kvtest::Script().AnswerDialog("BNCE").Press(IdOk);
    ASSERT_TRUE(w.Command(CmBounceId));
    const QImage hidden = Shot(w, "-bounce-off.png");
    for (TVec2 p : probes)
        EXPECT_FALSE(ColourNear(w, hidden, p, colour)) << p.y;
    w.Destroy();
}

} // namespace
} // namespace kv
