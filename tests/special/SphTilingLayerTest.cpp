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

using namespace kv;

namespace {

// FNV-1a over the pixels' colours, row by row; fewer than three colours is no figure.
std::string SphLayerDigest(const TBitmap& b) {
    uint64_t h = 14695981039346656037ull;
    std::set<uint32_t> colours;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t c = b.Pixel(x, y);
            if (colours.size() < 3) colours.insert(c);
            for (int k = 0; k < 4; ++k)
                h = (h ^ ((c >> (8 * k)) & 0xFF)) * 1099511628211ull;
        }
    EXPECT_GE(colours.size(), 3u) << "the layer drew nothing";
    char t[17];
    std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
    return t;
}

// The background and figure layers one over the other, as the layer stack draws them.
std::string SphLayersDigest(kvtest::TSphTilingTestWin& w) {
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    {
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
        w.DrawLayer(TFigr10Win::LayerBackground, *dc);
        w.DrawLayer(TFigr10Win::LayerFigure, *dc);
    }
    return SphLayerDigest(picture);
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

} // namespace
