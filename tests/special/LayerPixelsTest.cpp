// The figure layers of the Euclidean, hyperbolic and spherical tilings, Voronoi and
// Penrose windows over their background, pixel for pixel: each picture's digest as the
// layers drew it before their drawing took its shortcuts (segments beside the view
// refused early, rows of fills written eight pixels at a time), which must not move a
// pixel; the hyperbolic and spherical tilings' as the layers drew them when they joined,
// the hyperbolic plane's as it drew its arcs' angles in extended precision, the
// Penrose tiling's close views as the layer drew them tile by tile and edge by edge,
// and the hyperbolic fills' as they found their sides' geodesics anew in every frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/dialogs/FillDlg.h"
#include "plane/FigrEWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "solidview/model/ViewOptions.h"
#include "special/FigrVWin.h"
#include "special/support/PenroseTestWin.h"
#include "special/support/TilingTestWin.h"
#include "sphere/exec/SphereTess.h"
#include "support/PixelDigest.h"

using namespace kv;

namespace {

// Layers 0 and 1 one over the other, as the layer stack draws them.
template <class W> std::string FigureLayerDigest(W& w) {
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    {
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
        w.DrawLayer(TFigr10Win::LayerBackground, *dc);
        w.DrawLayer(TFigr10Win::LayerFigure, *dc);
    }
    return kvtest::LayerPixelDigest(picture);
}

// Segments, rays and whole lines in three pens, most of them beside the view or
// crossing it, a few ending a hair outside its edges.
void AddStrayLines(TFigureModel& f, const TViewState& v) {
    std::mt19937 rng(90);
    const Real w = v.xmax - v.xmin, h = v.ymax - v.ymin;
    std::uniform_real_distribution<double> ux(-1, 2), uy(-1, 2);
    for (int i = 0; i < 400; ++i) {
        const int16_t a = f.AddPoint(v.xmin + w * ux(rng), v.ymin + h * uy(rng), 0, -1);
        const int16_t b = f.AddPoint(v.xmin + w * ux(rng), v.ymin + h * uy(rng), 0, -1);
        const int16_t s = f.AddSegment(a, b);
        f.segments[s].shown = 1;
        f.segments[s].pen = {static_cast<int16_t>(1 + i % 3), 1, 0};
        f.segments[s].extendedLast = i % 10 == 3 || i % 10 == 7;
        f.segments[s].extendedFirst = i % 10 == 7;
    }
    // Along the edges, just outside and just inside them.
    const Real e = 1e-12L * w;
    const TVec2 ends[][2] = {{{v.xmin - w, v.ymax + e}, {v.xmax + w, v.ymax + e}},
                             {{v.xmin - w, v.ymin - e}, {v.xmax + w, v.ymin - e}},
                             {{v.xmin - e, v.ymin - h}, {v.xmin - e, v.ymax + h}},
                             {{v.xmax - e, v.ymin - h}, {v.xmax - e, v.ymax + h}},
                             {{v.xmin - w, v.ymin + e}, {v.xmax, v.ymin + e}}};
    for (const auto& p : ends) {
        const int16_t s = f.AddSegment(f.AddPoint(p[0].x, p[0].y, 0, -1), f.AddPoint(p[1].x, p[1].y, 0, -1));
        f.segments[s].shown = 1;
        f.segments[s].pen = {2, 1, 0};
    }
}

struct TLayerDigestCase {
    const char* name;
    const char* digest;
};

// The pictures as the layers drew them before the shortcuts (the tilings of the
// hyperbolic and spherical windows: as they drew them when they joined the table; the
// hyperbolic plane's: before its arcs' angles were taken in double).
constexpr TLayerDigestCase LayerDigests[] = {
    {"4-6-12", "8877260c39e44b73"},
    {"4-6-12 zoomed out", "540bd2b937d30c95"},
    {"4-6-12 with stray lines", "0192b1b1ae66185b"},
    {"Voronoi", "b3952acef0e826b7"},
    {"Penrose kites", "947720f806f8ea5d"},
    {"Penrose kites close", "478b08cffb47ab56"},
    {"Penrose rhombs off centre", "d908e3ce4674ca7b"},
    {"(2,3,7)", "193f556bdf715cf5"},
    {"(2,3,5) painted", "1d05d2cfe8232078"},
    {"hyperbolic disk", "016ef9c8c793bdd5"},
    {"hyperbolic disk fitted", "95c6c37682f5e1e3"},
    {"hyperbolic disk close", "27896ac5746ce30a"},
    {"half-plane", "c86b4298b5bea4c7"},
    {"half-plane close", "74fae9193a0cf5c7"},
    {"(2,3,7) close", "692d9fc16339ca05"},
    {"(2,3,7) moved", "44e3cb01eed3da82"},
    {"disk fills", "b7802f000ff7f454"},
    {"disk fills close", "850b69a78872b89a"},
    {"half-plane fills", "e04ec25419fbdd90"},
};

std::string ExpectedDigest(const std::string& name) {
    for (const TLayerDigestCase& c : LayerDigests)
        if (name == c.name) return c.digest;
    return "?";
}

// A tiling window draws its fill colour at random when it opens (the tilings are
// filled in it); the pictures are taken in one fixed palette colour.
constexpr int16_t LayerTilingFillColour = 6;

class TVoronoiLayerWin : public TFigrVWin {
public:
    TVoronoiLayerWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        kvtest::Script().Clear();
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
    }
    ~TVoronoiLayerWin() override { kvtest::Script().Clear(); }
    void AddSite(TVec2 at) {
        TPoint p;
        WorldToPixel(at, &p);
        TMouseInfo m;
        m.x = p.x, m.y = p.y, m.button = TMouseButton::Right, m.rightDown = true;
        EvRButtonDown(m);
    }
};

// A hyperbolic plane window (disk or half-plane) on a 1000 x 700 area.
class THypPlaneLayerWin : public TFigrEWin {
public:
    explicit THypPlaneLayerWin(bool halfPlane) : TFigrEWin(nullptr, "sem nome.kvh", true, halfPlane, false) {
        kvtest::Script().Clear();
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SetAreaToClient();
        SyncView();
    }
    ~THypPlaneLayerWin() override { kvtest::Script().Clear(); }
};

// Geodesic segments, rays and whole lines in runs of pens, and circles of every
// size, a third of them arcs of either sense, some tiny and some reaching the
// model's edge: the arcs' every path (inside the view, crossing its sides, beside it).
void AddHyperbolicObjects(TFigureModel& f, bool halfPlane) {
    std::mt19937 rng(1842);
    std::uniform_real_distribution<double> disk(-0.98, 0.98), ux(-4, 4), uy(0.02, 3), arc(-330, 330);
    const int points = 300;
    for (int i = 0; i < points;) {
        TVec2 p = halfPlane ? TVec2(ux(rng), uy(rng)) : TVec2(disk(rng), disk(rng));
        if (!halfPlane && p.x * p.x + p.y * p.y >= 0.97L) continue;
        f.AddPoint(p.x, p.y, 0, -1);
        ++i;
    }
    std::uniform_int_distribution<int> pick(0, points - 1);
    for (int i = 0; i < 1500; ++i) {
        const int16_t a = static_cast<int16_t>(pick(rng));
        const int16_t b = static_cast<int16_t>((a + 1 + pick(rng) % (points - 1)) % points);
        const int16_t s = f.AddSegment(a, b);
        f.segments[s].shown = 1;
        f.segments[s].pen = {static_cast<int16_t>(1 + (i / 100) % 5), 1, 0};
        f.segments[s].extendedLast = i % 10 == 3 || i % 10 == 7;
        f.segments[s].extendedFirst = i % 10 == 7;
        f.HyperbolicSegmentCurve(s, a, b);
    }
    for (int i = 0; i < 240; ++i) {
        const int16_t c = static_cast<int16_t>(pick(rng));
        const int16_t p = static_cast<int16_t>((c + 1 + pick(rng) % (points - 1)) % points);
        const Real degrees = i % 3 == 0 ? arc(rng) : 360;
        const int16_t k = f.AddCircle(c, p, degrees);
        f.circles[k].shown = 1;
        f.circles[k].pen = {static_cast<int16_t>(2 + (i / 50) % 4), 1, 0};
        f.circles[k].curved = 1;
        f.circles[k].full = degrees == 360;
        f.circleSizes[k].extent = degrees * DegToRad;
    }
}

// Polygons over scattered points, filled solid and hatched in several colours: sides
// of every length, some crossing the view's edges, some beside it, and in the
// half-plane a few vertical ones (points sharing their x).
void AddHyperbolicFills(TFigureModel& f, bool halfPlane) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> disk(-0.97, 0.97), ux(-4, 4), uy(0.05, 3);
    const int points = 80;
    for (int i = 0; i < points;) {
        TVec2 p = halfPlane ? TVec2(ux(rng), uy(rng)) : TVec2(disk(rng), disk(rng));
        if (!halfPlane && p.x * p.x + p.y * p.y >= 0.95L) continue;
        if (halfPlane && i % 10 == 1) p.x = f.points[i - 1].x;
        f.AddPoint(p.x, p.y, 0, -1);
        ++i;
    }
    std::uniform_int_distribution<int> pick(0, points - 1), corners(3, 6);
    for (int i = 0; i < 40; ++i) {
        TFillRegion region;
        const int n = corners(rng);
        // Every tenth polygon starts with a vertical pair.
        const int start = i % 10 == 0 ? 10 * (i / 10) : pick(rng);
        for (int k = 0; k < n; ++k)
            region.points[k] = static_cast<int16_t>(k < 2 ? (start + k) % points : pick(rng));
        region.points[n] = -1;
        region.colour = static_cast<int16_t>(1 + i % 9);
        region.hatch = static_cast<int16_t>(i % 7);
        f.fillRegions.InsertAt(region, f.fillRegions.Count());
    }
}

} // namespace

TEST(LayerPixels, TilingLayersKeepTheirPixels) {
    std::string got;
    {
        kvtest::TTilingTestWin w;
        ASSERT_EQ(w.LibraryTiling(642), 0);
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("4-6-12")) << "4-6-12";
        const TViewState before = w.ViewState();
        w.Command(kvtest::ZoomOutCommand);
        w.Command(kvtest::ZoomOutCommand);
        ASSERT_GT(w.ViewState().halfWidth, before.halfWidth) << "the view did not zoom out";
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("4-6-12 zoomed out")) << "4-6-12 zoomed out";
        AddStrayLines(w.Figure(), w.ViewState());
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("4-6-12 with stray lines")) << "4-6-12 with stray lines";
    }
}

TEST(LayerPixels, VoronoiAndPenroseLayersKeepTheirPixels) {
    {
        TVoronoiLayerWin w;
        w.SetViewByCentre(0, 0, 10);
        std::mt19937 rng(1936);
        std::uniform_real_distribution<double> ux(-9, 9), uy(-6, 6);
        while (w.Figure().LastPoint() + 1 < VoronoiMaxSites)
            w.AddSite({ux(rng), uy(rng)});
        const std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("Voronoi")) << "Voronoi";
    }
    {
        test::TPenroseTestWin f(TPenroseKind::Kites, 1000, 700);
        ASSERT_TRUE(f.w.LoadPattern(11));
        TBitmap picture(f.w.AreaWidth(), f.w.AreaHeight());
        {
            std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
            f.w.DrawLayer(1, *dc);
        }
        const std::string got = kvtest::LayerPixelDigest(picture);
        EXPECT_EQ(got, ExpectedDigest("Penrose kites")) << "Penrose kites";
    }
}

// A close view of the tiling and one beside its middle: tiles wholly beside the view,
// tiles and edges cut by its sides, corners just outside it.
TEST(LayerPixels, PenroseLayerKeepsItsPixelsInCloseViews) {
    struct TCloseView {
        const char* name;
        TPenroseKind kind;
        int pattern;
        Real dx, dy, scale; // the centre moved by these half-widths, the half-width scaled
    };
    const TCloseView views[] = {
        {"Penrose kites close", TPenroseKind::Kites, 9, 0.1L, -0.05L, 0.3L},
        {"Penrose rhombs off centre", TPenroseKind::Rhombs, 1, 0.55L, 0.35L, 0.45L},
    };
    for (const TCloseView& v : views) {
        // Not shown: the area keeps the size given.
        TPenrWin w(nullptr, v.kind == TPenroseKind::Kites ? "sem nome1.kit" : "sem nome1.rho", v.kind);
        w.SetReadSettings(false);
        w.SetWriteSettings(false);
        w.MoveWindow({0, 0, 1000, 700});
        w.SyncView();
        ASSERT_TRUE(w.LoadPattern(v.pattern)) << v.name;
        ASSERT_GT(w.Tiling().LastTile(), 150) << v.name;
        const TViewState s = w.ViewState();
        ASSERT_EQ(w.SetViewByCentre(s.centre.x + v.dx * s.halfWidth, s.centre.y + v.dy * s.halfWidth,
                                    v.scale * s.halfWidth),
                  0)
            << v.name;
        w.SyncView();
        TBitmap picture(w.AreaWidth(), w.AreaHeight());
        {
            std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
            w.DrawLayer(1, *dc);
        }
        EXPECT_EQ(kvtest::LayerPixelDigest(picture), ExpectedDigest(v.name)) << v.name;
    }
}

// The cells drawn again after a site moves, after the view changes and after a site
// goes are those a window holding only the new figure draws.
TEST(LayerPixels, VoronoiLayerFollowsItsSitesAndView) {
    auto sitesOf = [](int n, int seed) {
        std::vector<TVec2> at;
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> ux(-9, 9), uy(-6, 6);
        for (int i = 0; i < n; ++i)
            at.push_back({ux(rng), uy(rng)});
        return at;
    };
    auto layerOf = [](TVoronoiLayerWin& w) {
        TBitmap picture(w.AreaWidth(), w.AreaHeight());
        {
            std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
            w.DrawLayer(TFigr10Win::LayerBackground, *dc);
            w.DrawLayer(TFigr10Win::LayerFigure, *dc);
        }
        return kvtest::LayerPixelDigest(picture);
    };
    auto freshOf = [&](const std::vector<TVec2>& at, Real cx, Real halfWidth) {
        TVoronoiLayerWin w;
        w.SetViewByCentre(cx, 0, halfWidth);
        for (const TVec2& p : at)
            w.Figure().AddPoint(p.x, p.y, 0, -1);
        return layerOf(w);
    };
    std::vector<TVec2> at = sitesOf(12, 77);
    TVoronoiLayerWin w;
    w.SetViewByCentre(0, 0, 10);
    for (const TVec2& p : at)
        w.Figure().AddPoint(p.x, p.y, 0, -1);
    const std::string first = layerOf(w);
    EXPECT_EQ(first, freshOf(at, 0, 10)) << "the first picture";
    // A site moved by a few pixels.
    at[3].x += 0.2L;
    w.Figure().points[3] = at[3];
    const std::string moved = layerOf(w);
    EXPECT_NE(moved, first) << "the moved site's cells";
    EXPECT_EQ(moved, freshOf(at, 0, 10)) << "the moved site's cells";
    // The view panned.
    w.SetViewByCentre(1.5L, 0, 10);
    EXPECT_EQ(layerOf(w), freshOf(at, 1.5L, 10)) << "the panned view";
    // The last site gone.
    w.Figure().defined[11] = 0;
    at.pop_back();
    EXPECT_EQ(layerOf(w), freshOf(at, 1.5L, 10)) << "a site fewer";
}

TEST(LayerPixels, HyperbolicAndSphericalTilingLayersKeepTheirPixels) {
    {
        kvtest::THypTilingTestWin w;
        w.Colors().indices[FillColourSlot] = LayerTilingFillColour;
        ASSERT_EQ(w.BuildHyperbolicTiling(2, 3, 7), 0);
        ASSERT_GT(w.Figure().fillRegions.Count(), 0);
        const std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("(2,3,7)")) << "(2,3,7)";
    }
    {
        kvtest::TSphTilingTestWin w;
        w.Colors().indices[FillColourSlot] = LayerTilingFillColour;
        ASSERT_EQ(w.BuildSphericalTiling(TessKind235, 0), 0);
        ASSERT_GT(w.Figure().fillRegions.Count(), 0);
        // The fills cut at the limb and the mirrors drawn as great circles over them.
        w.SetDisplayMode(SolidModePainted);
        w.SetHideLines(false);
        w.FitViewToScene();
        const std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("(2,3,5) painted")) << "(2,3,5) painted";
    }
}

TEST(LayerPixels, HyperbolicPlaneLayersKeepTheirPixels) {
    {
        THypPlaneLayerWin w(false);
        AddHyperbolicObjects(w.Figure(), false);
        std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("hyperbolic disk")) << "hyperbolic disk";
        // The disk's diameter across the area's height, then a close view of its edge.
        ASSERT_EQ(w.SetViewBox(0, 0, 1000.0L / 700, 1, false), 0);
        w.SyncView();
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("hyperbolic disk fitted")) << "hyperbolic disk fitted";
        ASSERT_EQ(w.SetViewBox(0.55L, 0.6L, 0.2L, 0.14L, false), 0);
        w.SyncView();
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("hyperbolic disk close")) << "hyperbolic disk close";
    }
    {
        THypPlaneLayerWin w(true);
        AddHyperbolicObjects(w.Figure(), true);
        std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("half-plane")) << "half-plane";
        ASSERT_EQ(w.SetViewBox(0.3L, 0.5L, 0.8L, 0.56L, false), 0);
        w.SyncView();
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("half-plane close")) << "half-plane close";
    }
}

// The hyperbolic fills' outlines in views other than the tiling's own and after the
// figure moved under a drawn layer (the tiling carried by a motion of the disk, as a
// drag of its vertex carries it), in both models.
TEST(LayerPixels, HyperbolicFillsKeepTheirPixels) {
    {
        kvtest::THypTilingTestWin w;
        w.Colors().indices[FillColourSlot] = LayerTilingFillColour;
        ASSERT_EQ(w.BuildHyperbolicTiling(2, 3, 7), 0);
        const std::string first = FigureLayerDigest(w);
        ASSERT_EQ(first, ExpectedDigest("(2,3,7)"));
        TFigureModel& f = w.Figure();
        for (int i = 0; i <= f.LastPoint(); ++i)
            MoveFromOrigin(THypModel::Disk, TVec2(0.12L, -0.07L), f.points[i]);
        std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("(2,3,7) moved")) << "(2,3,7) moved";
        // Close on the disk's edge: sides crossing the view's edges and beside it.
        ASSERT_EQ(w.SetViewBox(0.55L, 0.55L, 0.25L, 0.175L, false), 0);
        w.SyncView();
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("(2,3,7) close")) << "(2,3,7) close";
    }
    {
        THypPlaneLayerWin w(false);
        AddHyperbolicFills(w.Figure(), false);
        ASSERT_EQ(w.SetViewBox(0, 0, 1000.0L / 700, 1, false), 0);
        w.SyncView();
        std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("disk fills")) << "disk fills";
        ASSERT_EQ(w.SetViewBox(-0.3L, 0.4L, 0.3L, 0.21L, false), 0);
        w.SyncView();
        got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("disk fills close")) << "disk fills close";
    }
    {
        THypPlaneLayerWin w(true);
        AddHyperbolicFills(w.Figure(), true);
        const std::string got = FigureLayerDigest(w);
        EXPECT_EQ(got, ExpectedDigest("half-plane fills")) << "half-plane fills";
    }
}
