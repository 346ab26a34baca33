// The Voronoi window without a screen: its document kind, the right button that adds
// and deletes sites (also after every slot was used once), the left button that
// drags a site whatever the mouse mode, and the view's corners.

#include <gtest/gtest.h>

#include "plane/support/PlaneTestWin.h"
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
