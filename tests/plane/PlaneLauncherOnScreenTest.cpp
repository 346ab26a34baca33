// From the launcher on a real display: "&Janela > &2-dim" and its key open a plane
// window with its own menu bar, the menus that need points greyed; what one window
// sets comes back in the next; "&Janela > &Hiperbólica" opens the disk.
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenuBar>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "app/WindowKinds.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "plane/Figr2Win.h"
#include "plane/PlaneKinds.h"
#include "plane/support/PlaneScreen.h"
#include "platform/Keys.h"
#include "platform/SettingsDirectory.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Pixel;
using kvtest::Settle;

constexpr int CmOpaqueLabelsId = 220;
constexpr int CmMouseRotationId = 126;

// The texts and the enabled states of a window's native menu bar.
struct TNativeBar {
    std::vector<std::string> texts;
    std::vector<bool> enabled;
};

TNativeBar NativeBar(TWindow& w) {
    TNativeBar out;
    QWidget* top = w.Widget() ? w.Widget()->window() : nullptr;
    QMenuBar* bar = top ? top->findChild<QMenuBar*>() : nullptr;
    if (!bar) return out;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        out.texts.push_back(a->text().toStdString());
        out.enabled.push_back(a->isEnabled());
    }
    return out;
}

// The top-level texts of a menu resource.
std::vector<std::string> ResourceBar(const char* name) {
    TFrameWindow probe(nullptr, "menu");
    EXPECT_TRUE(probe.AssignMenu(name));
    std::vector<std::string> out;
    for (const TMenuItem& item : probe.MenuBar())
        if (item.kind != TMenuItem::Kind::Separator) out.push_back(item.text);
    return out;
}

TEST(PlaneOnScreenLauncher, TheWindowMenuOpensBothKindsAndTheOptionsComeBack) {
    kvtest::Script().Clear();
    for (const char* file : {"korvane2.ini", "razaravu.ini"})
        std::remove((SettingsDirectory() + file).c_str());
    TFigrFrame frame(nullptr, "Korvane");
    // The plane kinds as the program registers them, each window noted as it opens.
    TWindowFactory real;
    RegisterPlaneWindowKinds(real);
    std::vector<TFigr2Win*> opened;
    for (TWindowKind kind : {TWindowKind::Plane, TWindowKind::Hyperbolic})
        frame.Kinds().Register(
            kind,
            [&, kind](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
                TWindow* w = real.Build(kind, parent, title, setup);
                opened.push_back(dynamic_cast<TFigr2Win*>(w));
                return w;
            });
    frame.MoveWindow({10, 10, 300, 120});
    ASSERT_TRUE(frame.Create());
    frame.Show();
    Settle();
    if (frame.UseDefaults()) {
        ASSERT_TRUE(frame.ChooseMenuItem(CmUseDefaultsId));
    }
    ASSERT_FALSE(frame.UseDefaults());

    // "&Janela > &2-dim".
    ASSERT_NE(frame.FindMenuItem(CmIdPlane), nullptr);
    EXPECT_EQ(frame.FindMenuItem(CmIdPlane)->text, "&2-dim");
    ASSERT_TRUE(frame.ChooseMenuItem(CmIdPlane));
    Settle();
    ASSERT_EQ(opened.size(), 1u);
    TFigr2Win* plane = opened[0];
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->IsCreated());
    EXPECT_TRUE(plane->IsVisible());
    EXPECT_EQ(plane->Caption().rfind("sem nome1.kv2", 0), 0u) << plane->Caption();
    TNativeBar bar = NativeBar(*plane);
    EXPECT_EQ(bar.texts, ResourceBar("FIG2MENU"));
    ASSERT_GT(bar.texts.size(), static_cast<size_t>(AnimMenuPosition));
    for (int position : {TransformMenuPosition, EditMenuPosition, AnimMenuPosition})
        EXPECT_FALSE(bar.enabled[static_cast<size_t>(position)]) << bar.texts[static_cast<size_t>(position)];
    EXPECT_EQ(bar.texts[static_cast<size_t>(TransformMenuPosition)], "&Transf");
    EXPECT_EQ(bar.texts[static_cast<size_t>(EditMenuPosition)], "&Editar");
    EXPECT_EQ(bar.texts[static_cast<size_t>(AnimMenuPosition)], "A&nim");
    EXPECT_TRUE(bar.enabled[0]);

    // A mouse mode and "Op&aco" off, chosen from the window's menu, then the window
    // goes (it writes its settings file as it does).
    ASSERT_TRUE(plane->AxesSettings().opaqueLabels);
    ASSERT_TRUE(plane->ChooseMenuItem(CmMouseRotationId));
    ASSERT_TRUE(plane->ChooseMenuItem(CmOpaqueLabelsId));
    EXPECT_EQ(plane->MouseMode(), CmMouseRotationId);
    EXPECT_FALSE(plane->AxesSettings().opaqueLabels);
    plane->Destroy();
    delete plane;
    Settle();

    // The next one, by its key (F2), has them back.
    ASSERT_TRUE(frame.TranslateAccelerator({KeyF1 + 1, 0}));
    Settle();
    ASSERT_EQ(opened.size(), 2u);
    TFigr2Win* again = opened[1];
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Caption().rfind("sem nome2.kv2", 0), 0u) << again->Caption();
    EXPECT_TRUE(again->SettingsWereRead()) << again->SettingsReadCode();
    EXPECT_EQ(again->MouseMode(), CmMouseRotationId);
    EXPECT_FALSE(again->AxesSettings().opaqueLabels);
    again->Destroy();
    delete again;
    Settle();

    // "&Janela > &Hiperbólica": its own menu and the disk, white inside a black rim.
    EXPECT_EQ(frame.FindMenuItem(CmIdHyperbolic)->text, "&Hiperbólica");
    ASSERT_TRUE(frame.ChooseMenuItem(CmIdHyperbolic));
    Settle(500);
    ASSERT_EQ(opened.size(), 3u);
    TFigr2Win* hyperbolic = opened[2];
    ASSERT_NE(hyperbolic, nullptr);
    EXPECT_TRUE(hyperbolic->IsHyperbolic());
    EXPECT_EQ(NativeBar(*hyperbolic).texts, ResourceBar("FIGHMENU"));
    hyperbolic->Colors().indices[0] = 7; // a background the disk's white stands out from
    hyperbolic->InvalidateBuffer(TFigr10Win::LayerBackground);
    hyperbolic->Invalidate();
    Settle(400);
    const QImage shot = hyperbolic->ClientWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const TColorRef white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
    EXPECT_EQ(Pixel(*hyperbolic, shot, {0, 0}), white);
    EXPECT_EQ(Pixel(*hyperbolic, shot, {0.6L, -0.6L}), white);
    EXPECT_EQ(Pixel(*hyperbolic, shot, {0.85L, 0.85L}), PaletteColor(7)) << "outside the disk";
    bool rim = false;
    TPoint from, to;
    hyperbolic->WorldToPixel({0.95L, 0}, &from);
    hyperbolic->WorldToPixel({1.05L, 0}, &to);
    for (int x = from.x; x <= to.x && !rim; ++x) {
        const QColor c = shot.pixelColor(x, from.y);
        rim = Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                  static_cast<uint8_t>(c.blue())) == black;
    }
    EXPECT_TRUE(rim);
    hyperbolic->Destroy();
    delete hyperbolic;
    Settle();
    frame.Destroy();
    for (const char* file : {"korvane2.ini", "razaravu.ini"})
        std::remove((SettingsDirectory() + file).c_str());
}

} // namespace
} // namespace kv
