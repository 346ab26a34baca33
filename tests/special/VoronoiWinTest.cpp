// The Voronoi window without a screen: its document kind, the right button that adds
// and deletes sites (also after every slot was used once), the left button that
// drags a site whatever the mouse mode, and the view's corners.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/Palette.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "special/FigrVWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

class TVoronoiTestWin : public TFigrVWin {
public:
    TVoronoiTestWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        kvtest::Script().Clear();
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
    ~TVoronoiTestWin() override { kvtest::Script().Clear(); }

    TPoint PixelAt(TVec2 p) const {
        TPoint q;
        WorldToPixel(p, &q);
        return q;
    }
    static TMouseInfo VorMouse(TPoint p, TMouseButton button, bool left, bool right) {
        return kvtest::TPlaneTestWin::Info(p, button, left, right);
    }
    void RightClick(TVec2 p) { EvRButtonDown(VorMouse(PixelAt(p), TMouseButton::Right, false, true)); }
    void Drag(TVec2 from, TVec2 to) {
        EvLButtonDown(VorMouse(PixelAt(from), TMouseButton::Left, true, false));
        EvMouseMove(VorMouse(PixelAt(0.5L * (from + to)), TMouseButton::None, true, false));
        EvMouseMove(VorMouse(PixelAt(to), TMouseButton::None, true, false));
        EvLButtonUp(VorMouse(PixelAt(to), TMouseButton::Left, false, false));
    }
    int Sites() {
        TVoronoiSites sites;
        TVoronoiCell cells[VoronoiMaxSites];
        ComputeCells(sites, cells);
        return sites.count;
    }
};

TEST(VoronoiWin, DocumentsArePlaneDocumentsOfTheirOwnKind) {
    TVoronoiTestWin w;
    EXPECT_EQ(w.DocumentKind(), 1936);
    EXPECT_FALSE(w.IsHyperbolic());
}

TEST(VoronoiWin, RightClicksAddAndDeleteSites) {
    TVoronoiTestWin w;
    w.RightClick({1, 1});
    ASSERT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_TRUE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.Figure().attrs[0].labelShown, 0) << "a site shows no label";
    EXPECT_EQ(w.Figure().attrs[0].mark, 1);
    w.RightClick({-2, 3});
    EXPECT_EQ(w.Sites(), 2);
    // On a site: it goes, its slot stays.
    w.RightClick({1, 1});
    EXPECT_FALSE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.Figure().LastPoint(), 1);
    EXPECT_EQ(w.Sites(), 1);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

TEST(VoronoiWin, AfterEverySlotWasUsedASiteCanStillBeDeleted) {
    TVoronoiTestWin w;
    for (int i = 0; i < VoronoiMaxSites; ++i)
        w.RightClick({-4.0L + 0.35L * i, (i % 2) ? 1.0L : -1.0L});
    ASSERT_EQ(w.Figure().LastPoint(), VoronoiMaxSites - 1);
    w.RightClick({-4.0L, -1.0L}); // the first site
    EXPECT_FALSE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.Sites(), VoronoiMaxSites - 1);
    EXPECT_EQ(kvtest::CountMessages(4), 0);
    // Empty space: no room, although a site was deleted.
    w.RightClick({3, 3});
    EXPECT_EQ(kvtest::CountMessages(4), 1);
    EXPECT_EQ(w.Figure().LastPoint(), VoronoiMaxSites - 1);
}

TEST(VoronoiWin, TheLeftButtonDragsASite) {
    TVoronoiTestWin w;
    w.RightClick({1, 1});
    w.RightClick({-2, -2});
    w.Drag({1, 1}, {2, 3});
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].x), 2.0, 0.05);
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].y), 3.0, 0.05);
}

TEST(VoronoiWin, TheCornersFollowTheView) {
    TVoronoiTestWin w;
    const TViewState& s = w.ViewState();
    EXPECT_EQ(w.Corners()[0], (TVec2{s.xmin, s.ymax}));
    EXPECT_EQ(w.Corners()[1], (TVec2{s.xmax, s.ymax}));
    EXPECT_EQ(w.Corners()[2], (TVec2{s.xmax, s.ymin}));
    EXPECT_EQ(w.Corners()[3], (TVec2{s.xmin, s.ymin}));
}

} // namespace

namespace {

// "Copiar bitmap" of a window of six sites: away from the bisectors, the axes and
// the sites' marks every pixel has its nearest site's colour.
TEST(VoronoiWinPicture, PixelsTakeTheColourOfTheirNearestSite) {
    TVoronoiTestWin w;
    ASSERT_TRUE(w.Create());
    w.Show();
    const TVec2 at[] = {{-3, -2}, {2, -1}, {0.5L, 3}, {-1, 1}, {3, 2.5L}, {-3.5L, 3.5L}};
    for (TVec2 p : at)
        w.RightClick(p);
    ASSERT_EQ(w.Figure().LastPoint(), 5);
    // The picture copies the layers as the last frame left them.
    w.RenderFrame();
    kvtest::Script().Clear();
    w.Command(CmCopyBitmapId);
    const TBitmap* b = w.CopiedBitmap();
    ASSERT_NE(b, nullptr);
    const Real unit = w.ViewState().unitsPerPixelX;
    int checked = 0;
    for (int py = 8; py < b->Height() - 8; py += 3)
        for (int px = 8; px < b->Width() - 8; px += 3) {
            const TVec2 x{w.PixelToWorldX(px), w.PixelToWorldY(py)};
            int nearest = 0, second = -1;
            auto d2 = [&](int i) {
                const TVec2 v = x - w.Figure().points[i];
                return v.x * v.x + v.y * v.y;
            };
            for (int i = 1; i < 6; ++i)
                if (d2(i) < d2(nearest)) nearest = i;
            for (int i = 0; i < 6; ++i)
                if (i != nearest && (second < 0 || d2(i) < d2(second))) second = i;
            const TVec2 gap = w.Figure().points[second] - w.Figure().points[nearest];
            const Real toBisector =
                (d2(second) - d2(nearest)) / (2 * std::sqrt(gap.x * gap.x + gap.y * gap.y));
            if (toBisector < 2 * unit) continue;
            if (std::fabs(x.x) < 20 * unit || std::fabs(x.y) < 20 * unit) continue; // the axes and ticks
            if (std::sqrt(d2(nearest)) < 8 * unit) continue;                        // the mark
            ++checked;
            ASSERT_EQ(b->Pixel(px, py), PaletteColor(nearest + 1)) << px << " " << py << " site " << nearest;
        }
    EXPECT_GT(checked, 1000);
    w.Destroy();
}

} // namespace
