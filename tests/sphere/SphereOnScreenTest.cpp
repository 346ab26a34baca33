// From the launcher on a real display: "&Janela > Esférica" twice opens "sem
// nome1.kvs" and "sem nome2.kvs", each with the native menu bar of FIGSMENU and its
// unbuilt items greyed; "&Editar > &Macro > A&brir macro" opens the macro window,
// itself a spherical window shown beside its target. The painted mode shows the
// sphere's disc, the line modes its limb. KORVANE_SHOT=<prefix> saves the pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "framework/Palette.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKinds.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

constexpr int CmSphereOpenMacroId = 1114;

QMenuBar* SphereNativeBar(TWindow& w) {
    QWidget* top = w.Widget() ? w.Widget()->window() : nullptr;
    return top ? top->findChild<QMenuBar*>() : nullptr;
}

std::vector<std::string> SphereBarTexts(TWindow& w) {
    std::vector<std::string> out;
    if (QMenuBar* bar = SphereNativeBar(w))
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) out.push_back(a->text().toStdString());
    return out;
}

// The native action of an item of a popup of the bar, found by the texts on the way.
QAction* SphereNativeItem(TWindow& w, const std::vector<std::string>& path) {
    QMenuBar* bar = SphereNativeBar(w);
    if (!bar || path.empty()) return nullptr;
    QList<QAction*> actions = bar->actions();
    for (size_t i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions)
            if (a->text().toStdString().rfind(path[i], 0) == 0) found = a;
        if (!found) return nullptr;
        if (i + 1 == path.size()) return found;
        if (!found->menu()) return nullptr;
        found->menu()->popup({0, 0}); // its items are brought up to date as it opens
        Settle(50);
        actions = found->menu()->actions();
        found->menu()->hide();
    }
    return nullptr;
}

std::vector<std::string> SphereResourceBar() {
    std::vector<std::string> out;
    for (const TMenuItem& item : FindMenuTemplate("FIGSMENU")->items)
        if (item.kind != TMenuItem::Kind::Separator) out.push_back(item.text);
    return out;
}

QImage SaveSphereShot(TWindow& w, const char* name) {
    w.Invalidate();
    Settle(300);
    const QImage image = w.ClientWidget()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const char* path = std::getenv("KORVANE_SHOT")) image.save(QString(path) + name);
    return image;
}

TColorRef SpherePixel(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

// Whether the colour is on a pixel within `reach` of the sphere point's pixel.
bool SphereColourNear(const TFigrSWin& w, const QImage& image, TVec3 p, TColorRef colour, int reach) {
    int32_t x = 0, y = 0;
    w.ProjectToPixel(p, x, y);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < image.width() && y + dy < image.height() &&
                SpherePixel(image, x + dx, y + dy) == colour)
                return true;
    return false;
}

TEST(SphereOnScreenLauncher, TheWindowMenuOpensNumberedSphericalWindowsAndTheirMacroWindow) {
    kvtest::Script().Clear();
    TFigrFrame frame(nullptr, "Korvane");
    TWindowFactory real;
    RegisterSphereWindowKinds(real);
    std::vector<TFigrSMWin*> opened;
    frame.Kinds().Register(TWindowKind::Sphere,
                           [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                               TWindow* w = real.Build(TWindowKind::Sphere, parent, title, setup);
                               opened.push_back(dynamic_cast<TFigrSMWin*>(w));
                               return w;
                           });
    frame.MoveWindow({10, 10, 300, 120});
    ASSERT_TRUE(frame.Create());
    frame.Show();
    Settle();

    // "&Janela > Esférica", twice.
    ASSERT_NE(frame.FindMenuItem(CmIdSphere), nullptr);
    EXPECT_EQ(frame.FindMenuItem(CmIdSphere)->text, "Esférica");
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(frame.ChooseMenuItem(CmIdSphere));
        Settle(400);
        ASSERT_EQ(opened.size(), static_cast<size_t>(n));
        TFigrSMWin* w = opened.back();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsVisible());
        EXPECT_EQ(w->Caption().rfind("sem nome" + std::to_string(n) + ".kvs", 0), 0u) << w->Caption();
        EXPECT_EQ(SphereBarTexts(*w), SphereResourceBar());
    }
    TFigrSMWin* sphere = opened.back();
    // An item its enabler refuses on an empty figure is greyed on the screen; one that
    // always runs is not.
    QAction* print = SphereNativeItem(*sphere, {"&Arquivo", "&Imprimir ..."});
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    QAction* axes = SphereNativeItem(*sphere, {"&Ver", "&Eixos", "&Eixos"});
    ASSERT_NE(axes, nullptr);
    EXPECT_TRUE(axes->isEnabled());
    // The painted mode of a new window: the sphere's white disc on the background.
    const TColorRef background = PaletteColor(sphere->Colors().indices[0]);
    const TColorRef white = PaletteColor(1);
    ASSERT_NE(background, white);
    EXPECT_EQ(sphere->DisplayMode(), SolidModePainted);
    QImage shot = SaveSphereShot(*sphere, "sphere_painted.png");
    // The window was fitted to the sphere at its real size: as "Restaurar" fits it.
    const Real shownHalfWidth = sphere->ViewState().halfWidth;
    sphere->RestoreFigureView();
    EXPECT_NEAR(static_cast<double>(sphere->ViewState().halfWidth), static_cast<double>(shownHalfWidth),
                1e-9);
    EXPECT_TRUE(SphereColourNear(*sphere, shot, TVec3{}, white, 0));
    EXPECT_EQ(SpherePixel(shot, 2, 2), background);
    // The line modes: the limb alone (in a colour of its own here), the inside as the
    // background.
    sphere->Colors().indices[LimbColorSlot] = 4;
    const TColorRef limb = PaletteColor(4);
    for (int16_t mode : {SolidModeDotted, SolidModeShown}) {
        SCOPED_TRACE(mode);
        sphere->ViewOptions().mode = mode;
        sphere->InvalidateBuffer(TFigrSWin::LayerBackground);
        shot = SaveSphereShot(*sphere, mode == SolidModeDotted ? "sphere_dotted.png" : "sphere_shown.png");
        EXPECT_TRUE(SphereColourNear(*sphere, shot, TVec3{}, background, 0));
        // Around the whole limb (the painter's own tests hold its pieces).
        const TSphereLimb& l = sphere->Limb();
        int seen = 0;
        for (int k = 0; k < 36; ++k) {
            const Real t = static_cast<Real>(k) * 2 * 3.14159265358979323846L / 36;
            seen += SphereColourNear(*sphere, shot, l.centre + cosl(t) * l.u + sinl(t) * l.v, limb, 2);
        }
        EXPECT_GE(seen, 12);
    }

    // "A&brir macro" waits for a step in the history.
    EXPECT_FALSE(sphere->QueryCommand(CmSphereOpenMacroId).Enabled());
    sphere->History().BeginStep(1);
    ASSERT_EQ(sphere->History().CommitStep(), 0);
    ASSERT_TRUE(sphere->ChooseMenuItem(CmSphereOpenMacroId));
    Settle(400);
    ASSERT_EQ(sphere->MacroWindows().size(), 1u);
    auto* macro = dynamic_cast<TFigrSWin*>(sphere->MacroWindows()[0]);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(dynamic_cast<TFigrSMWin*>(macro), nullptr);
    EXPECT_TRUE(macro->IsVisible());
    EXPECT_TRUE(macro->IsMacroWindow());
    // Built as "macro"; once set up the macro level names its (still undefined) macro.
    EXPECT_EQ(macro->Caption(), "macro indefinido");
    EXPECT_EQ(SphereBarTexts(*macro), SphereResourceBar());
    SaveSphereShot(*macro, "sphere_macro.png");

    macro->Destroy();
    delete macro;
    for (TFigrSMWin* w : opened) {
        w->SetWriteSettings(false);
        w->Destroy();
        delete w;
    }
    Settle();
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

} // namespace
} // namespace kv
