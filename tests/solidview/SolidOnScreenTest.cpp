// The solid window from the launcher on a real display, driven as a user drives it:
// F3 opens "sem nome1.kv3"; "&Unidades > &Poliedro > &Clássicos ..." builds "cubo"
// and "icosaedro truncado" from the library dialog's own widgets; three presses of
// the right arrow turn the observer; "&Arquivo > Salvar &como ..." saves. The window
// is closed and the file dropped on the launcher opens again with the same history,
// every 80-bit coordinate, the observer and the display mode, and saves to the same
// bytes. Then a picture in each display mode: drawn pixels inside the solids'
// projected outlines (face colours in "&Pintada" and "&Raio-traçado"), the background
// everywhere else. KORVANE_SHOT=<prefix> saves the pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "framework/Palette.h"
#include "platform/Application.h"
#include "platform/SettingsDirectory.h"
#include "solidview/FigrRMWin.h"
#include "solidview/SolidKinds.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Native;
using kvtest::Settle;

// The native action at the end of a path of captions through the window's menu bar;
// each popup on the way is opened once, so that its items are brought up to date.
QAction* SolidMenuAction(TWindow& w, const std::vector<std::string>& path) {
    QWidget* top = w.Widget() ? w.Widget()->window() : nullptr;
    QMenuBar* bar = top ? top->findChild<QMenuBar*>() : nullptr;
    if (!bar) return nullptr;
    QList<QAction*> actions = bar->actions();
    for (size_t i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions) {
            // An item with a key shows it after a tab.
            const std::string text = a->text().toStdString();
            if (text == path[i] || text.rfind(path[i] + "\t", 0) == 0) found = a;
        }
        if (!found) return nullptr;
        if (i + 1 == path.size()) return found;
        if (!found->menu()) return nullptr;
        found->menu()->popup({0, 0});
        Settle(50);
        actions = found->menu()->actions();
        found->menu()->hide();
    }
    return nullptr;
}

// Chooses the item as a click on it does; false when it is missing or greyed.
bool ChooseSolidItem(TWindow& w, const std::vector<std::string>& path) {
    QAction* a = SolidMenuAction(w, path);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    Settle(200);
    return true;
}

void PressSolidKey(QWidget* widget, int key) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    Settle(150);
}

// The library dialog's row of that name chosen in its list, then "construir".
void BuildFromLibrary(TPolyLibDlg& dlg, int categoryRadio, const std::string& name) {
    if (categoryRadio >= 0) {
        auto* radio = Native<QAbstractButton>(dlg, categoryRadio);
        ASSERT_NE(radio, nullptr);
        radio->click();
        Settle(50);
    }
    auto* list = Native<QListWidget>(dlg, PolyLibListId);
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> rows = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1) << name;
    list->setCurrentItem(rows[0]);
    Settle(50);
    auto* build = Native<QAbstractButton>(dlg, PolyLibBuildId);
    ASSERT_NE(build, nullptr);
    build->click();
    Settle(200);
}

// What the reopened document must match.
struct TSolidSnapshot {
    std::vector<TStep> steps;
    std::vector<TVec3> points;
    TVec3 observer;
    int16_t mode = 0;
};

TSolidSnapshot SnapshotOf(TFigrRWin& w) {
    TSolidSnapshot s;
    for (const TStep& step : w.History().Steps())
        s.steps.push_back(step);
    for (int i = 0; i <= w.Figure().LastPoint(); ++i)
        s.points.push_back(w.Figure().points3[i]);
    s.observer = w.Camera().observer;
    s.mode = w.DisplayMode();
    return s;
}

bool SolidSameBits(Real a, Real b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// --- the pictures ---------------------------------------------------------------------------

using TPixelPolygon = std::vector<std::pair<double, double>>;

// The convex outline of the projected vertices of points first..last.
TPixelPolygon ProjectedOutline(const TFigrRWin& w, int first, int last) {
    std::vector<std::pair<double, double>> p;
    for (int i = first; i <= last; ++i) {
        int32_t x = 0, y = 0;
        w.ProjectToPixel(w.Figure().points3[i], x, y);
        p.emplace_back(x, y);
    }
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    const auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    TPixelPolygon hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// The signed distance of a pixel to a convex outline: negative inside.
double OutlineDistance(const TPixelPolygon& hull, double x, double y) {
    double worst = -1e300;
    for (size_t i = 0; i < hull.size(); ++i) {
        const auto a = hull[i], b = hull[(i + 1) % hull.size()];
        const double ex = b.first - a.first, ey = b.second - a.second, len = std::hypot(ex, ey);
        if (len == 0) continue;
        // Counter-clockwise in (x, y) with y downwards: the inside lies to the left.
        worst = std::max(worst, ((x - a.first) * ey - (y - a.second) * ex) / len);
    }
    return worst;
}

TColorRef SolidShotPixel(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

bool IsGreyShade(TColorRef c) {
    const int r = RgbRed(c), g = RgbGreen(c), b = RgbBlue(c);
    return std::abs(r - g) < 12 && std::abs(g - b) < 12 && std::abs(r - b) < 12;
}

struct TSolidShotCounts {
    int inside = 0, insideDrawn = 0, insideColoured = 0, insideFaceColour = 0;
    int outside = 0, outsideDrawn = 0;
};

TSolidShotCounts CountSolidShot(const QImage& image, const std::vector<TPixelPolygon>& outlines,
                                TColorRef background, const std::set<TColorRef>& faceColours) {
    TSolidShotCounts n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            double d = 1e300;
            for (const TPixelPolygon& hull : outlines)
                d = std::min(d, OutlineDistance(hull, x + 0.5, y + 0.5));
            const TColorRef c = SolidShotPixel(image, x, y);
            if (d < -3) {
                ++n.inside;
                n.insideDrawn += c != background;
                n.insideColoured += c != background && !IsGreyShade(c);
                n.insideFaceColour += faceColours.count(c) != 0;
            } else if (d > 3) {
                ++n.outside;
                n.outsideDrawn += c != background;
            }
        }
    return n;
}

QImage SolidShot(TWindow& w, const char* name) {
    w.Invalidate();
    Settle(600);
    const QImage image = w.ClientWidget()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const char* prefix = std::getenv("KORVANE_SHOT")) image.save(QString(prefix) + name);
    return image;
}

TEST(SolidOnScreen, LibrarySolidsBuiltTurnedSavedAndReopenedFromTheLauncher) {
    kvtest::Script().Clear();
    QTemporaryDir dir;
    const std::string path = dir.filePath("solidos.kv3").toStdString();
    TFigrFrame frame(nullptr, "Korvane");
    TWindowFactory real;
    RegisterSolidWindowKinds(real);
    std::vector<TWindow*> opened;
    frame.Kinds().Register(TWindowKind::Solid,
                           [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                               TWindow* w = real.Build(TWindowKind::Solid, parent, title, setup);
                               opened.push_back(w);
                               return w;
                           });
    frame.MoveWindow({10, 10, 300, 120});
    ASSERT_TRUE(frame.Create());
    frame.Show();
    Settle();

    // F3 on the launcher.
    PressSolidKey(frame.Widget(), Qt::Key_F3);
    Settle(300);
    ASSERT_EQ(opened.size(), 1u);
    auto* w = dynamic_cast<TFigrRMWin*>(opened[0]);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->Caption().rfind("sem nome1.kv3", 0), 0u) << w->Caption();
    w->SetWriteSettings(false);
    w->MoveWindow({40, 40, 640, 520});
    Settle(300);

    // The library dialog builds the cube and the truncated icosahedron.
    ASSERT_TRUE(ChooseSolidItem(*w, {"&Unidades", "&Poliedro", "&Clássicos ..."}));
    TPolyLibDlg* lib = w->PolyLibDialog();
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(lib->IsVisible());
    BuildFromLibrary(*lib, -1, "cubo");
    ASSERT_EQ(w->History().Count(), 1);
    const int cubeLast = w->Figure().LastPoint();
    EXPECT_EQ(cubeLast, 7);
    EXPECT_EQ(w->Figure().LastFace(), 5);
    BuildFromLibrary(*lib, PolyLibFirstCategoryId + 1, "icosaedro truncado");
    ASSERT_EQ(w->History().Count(), 2);
    EXPECT_EQ(w->Figure().LastPoint(), cubeLast + 60);
    EXPECT_EQ(w->Figure().LastFace(), 5 + 32);
    ASSERT_NE(Native<QAbstractButton>(*lib, IdCancel), nullptr);
    Native<QAbstractButton>(*lib, IdCancel)->click(); // "fechar"
    Settle(100);

    // Three presses of the right arrow turn the observer about the vertical axis by
    // three rotation steps, at the same height and distance.
    const TVec3 before = w->Camera().observer;
    const Real step = w->SolidViewModel().options.rotationStep;
    for (int i = 0; i < 3; ++i)
        PressSolidKey(w->ClientWidget(), Qt::Key_Right);
    const TVec3 after = w->Camera().observer;
    EXPECT_NEAR(static_cast<double>(atan2l(after.y, after.x) - atan2l(before.y, before.x)),
                static_cast<double>(3 * step), 1e-12);
    EXPECT_NEAR(static_cast<double>(hypotl(after.x, after.y)),
                static_cast<double>(hypotl(before.x, before.y)), 1e-12);
    EXPECT_EQ(after.z, before.z);

    // Hidden lines dotted, then "Salvar como".
    ASSERT_TRUE(ChooseSolidItem(*w, {"&Ver", "&Aparência", "P&ontilhar retas escondidas"}));
    EXPECT_EQ(w->DisplayMode(), SolidModeDotted);
    kvtest::Script().AnswerFile(path);
    ASSERT_TRUE(ChooseSolidItem(*w, {"&Arquivo", "Salvar &como ..."}));
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    EXPECT_FALSE(w->IsModified());
    const kvtest::Bytes first = kvtest::ReadFileBytes(path);
    ASSERT_FALSE(first.empty());
    const TSolidSnapshot saved = SnapshotOf(*w);

    // The window closes as its title bar's button closes it.
    w->Widget()->window()->close();
    Settle(300);
    FlushDeferredDeletes();
    w = nullptr;

    // The file dropped on the launcher opens in a new solid window.
    frame.EvDropFiles({path});
    Settle(500);
    ASSERT_EQ(opened.size(), 2u);
    auto* again = dynamic_cast<TFigrRMWin*>(opened[1]);
    ASSERT_NE(again, nullptr);
    again->SetWriteSettings(false);
    EXPECT_TRUE(again->IsVisible());
    const TSolidSnapshot read = SnapshotOf(*again);
    ASSERT_EQ(read.steps.size(), saved.steps.size());
    for (size_t i = 0; i < read.steps.size(); ++i) {
        EXPECT_EQ(read.steps[i].type, saved.steps[i].type) << i;
        EXPECT_EQ(read.steps[i].FieldText(0), saved.steps[i].FieldText(0)) << i;
        for (size_t r = 0; r < 6; ++r)
            EXPECT_TRUE(SolidSameBits(read.steps[i].reals[r], saved.steps[i].reals[r])) << i << " real " << r;
    }
    ASSERT_EQ(read.points.size(), saved.points.size());
    for (size_t i = 0; i < read.points.size(); ++i)
        EXPECT_TRUE(SolidSameBits(read.points[i].x, saved.points[i].x) &&
                    SolidSameBits(read.points[i].y, saved.points[i].y) &&
                    SolidSameBits(read.points[i].z, saved.points[i].z))
            << "point " << i;
    EXPECT_TRUE(SolidSameBits(read.observer.x, saved.observer.x) &&
                SolidSameBits(read.observer.y, saved.observer.y) &&
                SolidSameBits(read.observer.z, saved.observer.z));
    EXPECT_EQ(read.mode, SolidModeDotted);
    EXPECT_FALSE(again->IsModified());
    // Saved again over itself ("&Salvar" stays greyed while nothing changed): the
    // same bytes.
    EXPECT_FALSE(SolidMenuAction(*again, {"&Arquivo", "&Salvar"})->isEnabled());
    kvtest::Script().AnswerFile(path);
    ASSERT_TRUE(ChooseSolidItem(*again, {"&Arquivo", "Salvar &como ..."}));
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    const kvtest::Bytes second = kvtest::ReadFileBytes(path);
    EXPECT_EQ(second, first) << "first difference at " << kvtest::FirstDifference(second, first);

    // A picture in each display mode; a new window shows no axes, so only the solids
    // are drawn.
    ASSERT_FALSE(again->AxesSettings().axesShown);
    const TColorRef background = PaletteColor(again->Colors().indices[0]);
    std::set<TColorRef> faceColours;
    const TSolidViewContext ctx = again->ViewContext();
    for (int f = 0; f <= again->Figure().LastFace(); ++f)
        faceColours.insert(ctx.fillColors[static_cast<size_t>(again->Figure().faces[f].colour)]);
    struct TModeCase {
        std::vector<std::string> item;
        int16_t mode;
        const char* shot;
    };
    const TModeCase modes[] = {
        {{"&Ver", "&Aparência", "&Pintada"}, SolidModePainted, "solid_painted.png"},
        {{"&Ver", "&Aparência", "P&ontilhar retas escondidas"}, SolidModeDotted, "solid_dotted.png"},
        {{"&Ver", "&Aparência", "&Mostrar retas escondidas"}, SolidModeShown, "solid_shown.png"},
        {{"&Ver", "&Aparência", "&Raio-traçado"}, SolidModeRayTraced, "solid_raytraced.png"},
    };
    for (const TModeCase& m : modes) {
        SCOPED_TRACE(m.shot);
        if (again->DisplayMode() != m.mode) {
            ASSERT_TRUE(ChooseSolidItem(*again, m.item));
        }
        ASSERT_EQ(again->DisplayMode(), m.mode);
        const QImage shot = SolidShot(*again, m.shot);
        const std::vector<TPixelPolygon> outlines = {
            ProjectedOutline(*again, 0, cubeLast),
            ProjectedOutline(*again, cubeLast + 1, again->Figure().LastPoint())};
        const TSolidShotCounts n = CountSolidShot(shot, outlines, background, faceColours);
        ASSERT_GT(n.inside, 1000);
        ASSERT_GT(n.outside, 1000);
        std::printf("%s: inside %d drawn %d coloured %d face colour %d; outside %d drawn %d\n", m.shot,
                    n.inside, n.insideDrawn, n.insideColoured, n.insideFaceColour, n.outside, n.outsideDrawn);
        // Nothing but the background away from the solids.
        EXPECT_LE(n.outsideDrawn, n.outside / 1000);
        if (m.mode == SolidModePainted || m.mode == SolidModeRayTraced) {
            // Faces fill the outlines: in their own colours when painted, in lit shades
            // of them when ray traced; the red pentagons show in both.
            EXPECT_GE(n.insideDrawn, n.inside * 95 / 100);
            EXPECT_GE(n.insideColoured, n.inside * 5 / 100);
            if (m.mode == SolidModePainted) {
                EXPECT_GE(n.insideFaceColour, n.inside * 80 / 100);
            }
        } else {
            // Edges only: some pixels drawn, most of the inside left as the background.
            EXPECT_GT(n.insideDrawn, 200);
            EXPECT_LE(n.insideDrawn, n.inside / 2);
            EXPECT_EQ(n.insideColoured, 0);
        }
    }

    again->Destroy();
    delete again;
    Settle();
    frame.Destroy();
    std::remove((SettingsDirectory() + "korvane3.ini").c_str());
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

} // namespace
} // namespace kv
