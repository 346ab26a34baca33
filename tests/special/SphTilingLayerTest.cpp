// The spherical tiling's figure layer in the painted mode as the sphere turns and
// zooms, pixel for pixel: each view's digest as the layer drew it when every fill was
// worked out anew at every paint. What the window keeps of its fills from one paint to
// the next must follow every change of the figure (a moved vertex, a region gone, the
// whole tiling turned), and the fills allocate nothing once they were painted in the
// views they are painted in.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/AllocationCounter.h"
#include "engine/dialogs/FillDlg.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/support/TilingTestWin.h"
#include "sphere/exec/SphereTess.h"
#include "support/PixelDigest.h"

using namespace kv;

namespace {

// The background and figure layers one over the other, as the layer stack draws them.
std::string SphLayersDigest(kvtest::TSphTilingTestWin& w) {
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    {
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
        w.DrawLayer(TFigr10Win::LayerBackground, *dc);
        w.DrawLayer(TFigr10Win::LayerFigure, *dc);
    }
    return kvtest::LayerPixelDigest(picture);
}

// The (2,3,5) tiling painted, its mirrors drawn, in a fixed fill colour.
void BuildPaintedSphTiling(kvtest::TSphTilingTestWin& w) {
    w.Colors().indices[FillColourSlot] = 6;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind235, 0), 0);
    ASSERT_GT(w.Figure().fillRegions.Count(), 0);
    w.SetDisplayMode(SolidModePainted);
    w.SetHideLines(false);
    w.FitViewToScene();
}

struct TSphViewCase {
    const char* name;
    int turns, tilts, zoomsIn;
    const char* digest;
};

// Turned (the limb cuts other tiles), tilted, and zoomed in until the view's sides cut
// the fills too.
constexpr TSphViewCase SphViews[] = {
    {"fitted", 0, 0, 0, "1d05d2cfe8232078"},
    {"turned once", 1, 0, 0, "e4c646840f6450a6"},
    {"turned three times", 3, 0, 0, "b9431c44cd45f3e6"},
    {"tilted up", 0, 1, 0, "ba5098bf244ceeba"},
    {"turned and tilted", 5, 2, 0, "4a15076c8ae8fab4"},
    {"zoomed in twice", 2, 0, 2, "c7987147f216035d"},
    {"zoomed in four times", 1, 1, 4, "3d136ea6c5d7a6eb"},
};

TEST(SphTilingLayer, TurnedTiltedAndZoomedViewsKeepTheirPixels) {
    kvtest::TSphTilingTestWin w;
    BuildPaintedSphTiling(w);
    // One window through every view, so that whatever it keeps is kept across views.
    for (const TSphViewCase& v : SphViews) {
        w.FitViewToScene();
        for (int k = 0; k < v.turns; ++k)
            w.CmTurnLeft();
        for (int k = 0; k < v.tilts; ++k)
            w.CmTiltUp();
        for (int k = 0; k < v.zoomsIn; ++k)
            w.CmZoomIn();
        EXPECT_EQ(SphLayersDigest(w), v.digest) << v.name;
        for (int k = 0; k < v.tilts; ++k)
            w.CmTiltDown();
        for (int k = 0; k < v.turns; ++k)
            w.CmTurnRight();
    }
}

// A figure change applied to a tiling window seen from `observer`.
struct TSphFigureChange {
    const char* name;
    void (*apply)(TFigureModel& f, TVec3 observer);
};

TVec3 SphTurnedAboutZ(TVec3 p, Real angle) {
    return {cosl(angle) * p.x - sinl(angle) * p.y, sinl(angle) * p.x + cosl(angle) * p.y, p.z};
}

// The region whose first point the observer sees best.
TFillRegion& SphFacingRegion(TFigureModel& f, TVec3 observer, int skip = 0) {
    int best = -1;
    for (int k = 0, n = f.fillRegions.Count(); k < n; ++k)
        if (k != skip - 1 &&
            (best < 0 || Vec3Dot(observer, f.points3[f.fillRegions.regions[k].points[0]]) >
                             Vec3Dot(observer, f.points3[f.fillRegions.regions[best].points[0]])))
            best = k;
    return f.fillRegions.regions[best];
}

const TSphFigureChange SphFigureChanges[] = {
    {"a vertex moved",
     [](TFigureModel& f, TVec3 observer) {
         TVec3& p = f.points3[SphFacingRegion(f, observer).points[0]];
         p = p + TVec3{0.02L, -0.03L, 0.01L};
         Vec3Normalize(p);
     }},
    {"a region gone",
     [](TFigureModel& f, TVec3 observer) {
         const TFillRegion& r = SphFacingRegion(f, observer);
         f.fillRegions.Remove(static_cast<int>(&r - f.fillRegions.regions.data()));
     }},
    {"a region through other points",
     [](TFigureModel& f, TVec3 observer) {
         TFillRegion& r = SphFacingRegion(f, observer);
         const int self = static_cast<int>(&r - f.fillRegions.regions.data());
         r.points[1] = SphFacingRegion(f, observer, self + 1).points[1];
     }},
    {"the whole tiling turned",
     [](TFigureModel& f, TVec3) {
         for (int i = 0; i <= f.LastPoint(); ++i)
             f.points3[i] = SphTurnedAboutZ(f.points3[i], 0.3L);
     }},
};

// Whatever the window keeps of its fills follows the figure: after each change its
// layer is the one of a window that paints the changed figure for the first time,
// in the view it painted before the change and in another.
TEST(SphTilingLayer, KeptFillsFollowEveryFigureChange) {
    for (const TSphFigureChange& change : SphFigureChanges) {
        kvtest::TSphTilingTestWin w, fresh;
        BuildPaintedSphTiling(w);
        BuildPaintedSphTiling(fresh);
        const std::string before = SphLayersDigest(w);
        w.CmTurnLeft();
        SphLayersDigest(w);
        w.CmTurnRight();
        change.apply(w.Figure(), w.Camera().observer);
        change.apply(fresh.Figure(), fresh.Camera().observer);
        const std::string after = SphLayersDigest(w);
        EXPECT_NE(after, before) << change.name << ": the change shows";
        EXPECT_EQ(after, SphLayersDigest(fresh)) << change.name;
        w.CmTurnLeft();
        fresh.CmTurnLeft();
        EXPECT_EQ(SphLayersDigest(w), SphLayersDigest(fresh)) << change.name << ", turned";
    }
}

// Once the layer has been painted in the views it turns between, painting it again in
// them allocates nothing.
TEST(SphTilingLayer, FigureLayerAllocatesNothingOnceWarm) {
    kvtest::TSphTilingTestWin w;
    BuildPaintedSphTiling(w);
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
    long allocations = 0;
    for (int round = 0; round < 2; ++round)
        for (int view = 0; view < 2; ++view) {
            view == 0 ? w.CmTurnRight() : w.CmTurnLeft();
            if (round == 1) kvtest::StartCountingAllocations();
            w.DrawLayer(TFigr10Win::LayerFigure, *dc);
            if (round == 1) allocations += kvtest::StopCountingAllocations();
        }
    EXPECT_EQ(allocations, 0);
}

} // namespace
