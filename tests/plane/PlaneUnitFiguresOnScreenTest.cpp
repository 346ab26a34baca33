// The grid of "&Unidades > &Grade ..." on a real display: chosen from the menu and
// answered with its defaults, it builds 7 x 5 points with their row and column lines
// and the window shows them.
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

constexpr int CmGridId = 716;

class TScreenGridWin : public TFigrEWin {
public:
    TScreenGridWin() : TFigrEWin(nullptr, "grade na tela", false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
    }
};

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

TEST(PlaneOnScreenUnitFigures, TheGridWithItsDefaultsHasSevenBySevenFivePointsAndItsLines) {
    kvtest::Script().Clear();
    TScreenGridWin w;
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    const TMenuItem* item = w.FindMenuItem(CmGridId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Grade ...");
    kvtest::Script().AnswerDialog("GRIDSPX").Press(IdOk);
    ASSERT_TRUE(w.ChooseMenuItem(CmGridId));
    Settle();

    const TInteractionRecord* r = kvtest::Script().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->caption, "nova grade");
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 34);
    ASSERT_EQ(f.LastSegment(), 11);
    ASSERT_EQ(w.History().Steps().size(), 1u);

    w.Invalidate();
    Settle(300);
    const QImage shot = w.ClientWidget()->grab().toImage();
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(QString(path) + "-grid.png");
    ASSERT_FALSE(shot.isNull());
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    // Halfway along the first row line and the first column line.
    const TVec2 a = f.points[0], right = f.points[1], up = f.points[7];
    EXPECT_TRUE(SomethingNear(w, shot, (a + right) * 0.5L, background)) << "a row line";
    EXPECT_TRUE(SomethingNear(w, shot, (a + up) * 0.5L, background)) << "a column line";
    // Every point lies in the view fitted to the grid.
    const TViewState& v = w.ViewState();
    for (int i = 0; i <= f.LastPoint(); ++i)
        EXPECT_TRUE(v.xmin < f.points[i].x && f.points[i].x < v.xmax && v.ymin < f.points[i].y &&
                    f.points[i].y < v.ymax)
            << i;
    w.Destroy();
}

} // namespace
} // namespace kv
