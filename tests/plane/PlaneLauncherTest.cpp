// The launcher opens real plane windows (offscreen), and what one window sets comes
// back in the next through its settings file.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/FigrFrame.h"
#include "app/WindowKinds.h"
#include "framework/CommandIds.h"
#include "plane/Figr2Win.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "platform/SettingsDirectory.h"

using namespace kv;

TEST(PlaneLauncher, TheLauncherOpensPlaneAndHyperbolicWindows) {
    std::remove((SettingsDirectory() + "korvane2.ini").c_str());
    std::remove((SettingsDirectory() + "razaravu.ini").c_str());
    TFigrFrame frame(nullptr, "Korvane");
    // Windows read their settings files only while the defaults are not asked for.
    if (frame.UseDefaults()) {
        ASSERT_TRUE(frame.ChooseMenuItem(CmUseDefaultsId));
    }
    ASSERT_FALSE(frame.UseDefaults());
    EXPECT_TRUE(frame.QueryCommand(CmIdPlane).Enabled());
    EXPECT_TRUE(frame.QueryCommand(CmIdHyperbolic).Enabled());

    TWindow* first = frame.OpenKindWindow(TWindowKind::Plane, "");
    auto* plane = dynamic_cast<TFigr2Win*>(first);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->Caption().rfind("sem nome1.kv2", 0), 0u) << plane->Caption();
    EXPECT_FALSE(plane->IsHyperbolic());
    // The plane hands its solids to the solid kind through the launcher's factory.
    EXPECT_EQ(plane->KindFactory(), &frame.Kinds());
    plane->SetMouseMode(126);
    plane->MutableAxesSettings().opaqueLabels = false;
    plane->Destroy();
    delete plane;

    TWindow* second = frame.OpenKindWindow(TWindowKind::Plane, "");
    auto* again = dynamic_cast<TFigr2Win*>(second);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->SettingsWereRead()) << again->SettingsReadCode();
    EXPECT_EQ(again->MouseMode(), 126);
    EXPECT_FALSE(again->AxesSettings().opaqueLabels);
    again->Destroy();
    delete again;

    TWindow* third = frame.OpenKindWindow(TWindowKind::Hyperbolic, "");
    auto* hyperbolic = dynamic_cast<TFigr2Win*>(third);
    ASSERT_NE(hyperbolic, nullptr);
    EXPECT_TRUE(hyperbolic->IsHyperbolic());
    // The view is centred on the disk and shows all of it.
    EXPECT_NEAR(hyperbolic->ViewState().centre.x, 0, 1e-15);
    EXPECT_NEAR(hyperbolic->ViewState().centre.y, 0, 1e-15);
    EXPECT_GE(std::min(hyperbolic->ViewState().halfWidth, hyperbolic->ViewState().halfHeight), 1.07L - 1e-12);
    EXPECT_EQ(hyperbolic->Colors().indices[ModelSlot], WhitePaletteIndex);
    // Its background: the disk, white inside a black rim.
    const TWindowRect client = hyperbolic->ClientRect();
    ASSERT_GT(client.width, 10);
    TBitmap picture(client.width, client.height);
    {
        auto dc = MakeBitmapDc(picture);
        hyperbolic->PaintBackground(*dc);
    }
    TPoint centre, rim, inside;
    hyperbolic->WorldToPixel({0, 0}, &centre);
    hyperbolic->WorldToPixel({1, 0}, &rim);
    hyperbolic->WorldToPixel({0.9L, 0}, &inside);
    EXPECT_EQ(picture.Pixel(centre.x, centre.y), Rgb(255, 255, 255));
    EXPECT_EQ(picture.Pixel(inside.x, inside.y), Rgb(255, 255, 255));
    bool dark = false;
    for (int dx = -2; dx <= 2; ++dx)
        dark = dark || picture.Pixel(rim.x + dx, rim.y) == Rgb(0, 0, 0);
    EXPECT_TRUE(dark);
    hyperbolic->Destroy();
    delete hyperbolic;
}
