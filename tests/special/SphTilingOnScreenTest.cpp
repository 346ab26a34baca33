// The spherical tilings window the launcher opens, on a real display: "&Tess >
// (2,3,&5)" builds the tiling; a vertex dragged by mouse events turns it as one body
// (every distance kept); printed twice to PDF, pdftoppm reads two identical pages with
// the tiling's colours on them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "engine/model/History.h"
#include "kernel/Sphere.h"
#include "platform/SettingsDirectory.h"
#include "special/FigrWWin.h"
#include "special/SpecialKinds.h"
#include "support/ClientArea.h"
#include "support/NativeDialog.h"
#include "support/PrintedPdfPage.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

// Takes the spherical tiling from the launcher's menu to printed pages on one window and one
// figure, so each stage needs the one before it. The launcher's factory is wrapped to catch the
// window it opens, the window's own menu then fills it, and mouse events turn it. The dot products
// of all point pairs, taken before and after the drag, decide whether the turn was rigid. The
// turned figure is what gets printed, in colour, as two pages compared pixel by pixel.
constexpr TWindowRect SphTilingScreenPlace{60, 60, 640, 560};

// Lists the dot product of each pair with i <= j, so n points give n(n+1)/2 numbers: 1953 for 62
// points. A rotation keeps them all, while a vertex moved alone would change its products with the
// others.
std::vector<Real> SphTilingScreenGram(const TFigureModel& f) {
    std::vector<Real> g;
    for (int i = 0; i <= f.LastPoint(); ++i)
        for (int j = i; j <= f.LastPoint(); ++j)
            g.push_back(Vec3Dot(f.points3[i], f.points3[j]));
    return g;
}

} // namespace

TEST(TilingOnScreen, SphericalTilingTurnedByADragPrintsTheSamePageTwice) {
    kvtest::Script().Clear();
    std::remove((SettingsDirectory() + "tess.ini").c_str());
    TFigrFrame frame(nullptr, "Korvane");
    TWindowFactory real;
    RegisterSpecialWindowKinds(real);
    TFigrWWin* w = nullptr;
    // The replacement builder passes the work on to the factory `real` and only notes the result.
    // It holds `real` and `w` by reference, so both must live as long as the frame can open
    // windows.
    frame.Kinds().Register(
        TWindowKind::SphTiling,
        [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            TWindow* made = real.Build(TWindowKind::SphTiling, parent, title, setup);
            w = dynamic_cast<TFigrWWin*>(made);
            return made;
        });
    frame.MoveWindow({10, 10, 300, 120});
    ASSERT_TRUE(frame.Create());
    frame.Show();
    Settle();
    const TMenuItem* item = frame.FindMenuItem(CmIdSphTiling);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Esférica");
    ASSERT_TRUE(frame.ChooseMenuItem(CmIdSphTiling));
    Settle();
    ASSERT_NE(w, nullptr);
    w->MoveWindow(SphTilingScreenPlace);
    Settle();
    // LastPoint is an index, so -1 means an empty figure: the points counted below all come from
    // the menu command.
    EXPECT_EQ(w->Figure().LastPoint(), -1);

    ASSERT_TRUE(w->ChooseMenuItem(CmSphericalTessFirstId + 3));
    Settle();
    ASSERT_EQ(w->History().Count(), 1);
    const TFigureModel& f = w->Figure();
    // The mirrors cut the sphere into 120 triangles with 12 + 20 + 30 = 62 corners, and half of
    // the triangles, 60, are filled.
    ASSERT_EQ(f.LastPoint() + 1, 62);
    ASSERT_EQ(f.fillRegions.Count(), 60);

    // A vertex on the near side, away from the limb.
    int vertex = -1;
    for (int i = 0; i <= f.LastPoint() && vertex < 0; ++i)
        if (w->IsPointVisible(i) && f.points3[i].z > 0.5L) vertex = i;
    for (int i = 0; i <= f.LastPoint() && vertex < 0; ++i)
        if (w->IsPointVisible(i)) vertex = i;
    ASSERT_GE(vertex, 0);
    const std::vector<Real> before = SphTilingScreenGram(f);
    const TVec3 start = f.points3[vertex];
    int32_t x = 0, y = 0;
    w->ProjectToPixel(start, x, y);
    const TPoint from{x, y}, to{x + 45, y + 30};
    kvtest::SendClientMouse(*w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing makes the last move land exactly on `to`: the first is 5 and 3
    // pixels off `from`, the eighth 45 and 30.
    for (int i = 1; i <= 8; ++i)
        kvtest::SendClientMouse(*w, QEvent::MouseMove,
                                {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8},
                                Qt::NoButton, Qt::LeftButton);
    Settle(30);
    kvtest::SendClientMouse(*w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Settle(100);
    // A drag that did nothing would pass the comparison of dot products too, so the vertex must
    // first be shown to have moved.
    EXPECT_GT(Vec3TaxicabDistance(f.points3[vertex], start), 0.05L);
    const std::vector<Real> after = SphTilingScreenGram(f);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(after[i]), static_cast<double>(before[i]), 1e-15) << i;
    }
    if (const char* file = std::getenv("KORVANE_SHOT"))
        w->ClientWidget()->grab().toImage().save(QString(file) + "-esferica.png");

    QTemporaryDir dir;
    TPrintLayout layout = w->PrintLayout();
    layout.colorPrinter = 1;
    w->SetPrintLayout(layout);
    const QImage first = kvtest::PrintedPdfPage(*w, dir, "primeira");
    const QImage second = kvtest::PrintedPdfPage(*w, dir, "segunda");
    // Two null images compare equal, so this must come before the comparison of the pages.
    ASSERT_FALSE(first.isNull()) << "pdftoppm (poppler-utils) is needed";
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(first == second) << "two prints of the same figure differ";
    if (const char* file = std::getenv("KORVANE_SHOT")) first.save(QString(file) + "-esferica-impressa.png");
    // The page carries more than the paper: the sphere and its coloured triangles.
    int coloured = 0;
    // Looks at one pixel in nine. Unequal channels mean a colour, so white paper and black or grey
    // lines do not count.
    for (int py = 0; py < first.height(); py += 3)
        for (int px = 0; px < first.width(); px += 3) {
            const QRgb c = first.pixel(px, py);
            coloured += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
        }
    EXPECT_GT(coloured, 100);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    w->Destroy();
    delete w;
    Settle();
}

} // namespace kv
