// The scene drawing of the 3-D view by display mode over a generated scene of 1001
// faces and 3000 edges in a 1000 x 700 area: mode 1 (hidden lines dotted) with and
// without assumed convexity, mode 0 (painted, back to front) and mode 2 (every edge
// over its halo). Each iteration does what one drawing of the figure layer does: the
// edge list and the frame's screen grid, then the scene.

#include <benchmark/benchmark.h>

#include "engine/NullDc.h"
#include "solid/model/Camera.h"
#include "solid/model/Edges.h"
#include "solidview/model/SolidViewModel.h"
#include "solidview/paint/Scene.h"
#include "solidview/paint/Visibility.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

// 83 boxes standing on a floor of 495 separate square tiles, and 8 triangles above
// them: 83 x 6 + 495 + 8 = 1001 faces, 83 x 12 + 495 x 4 + 8 x 3 = 3000 edges.
struct THiddenScene {
    THiddenScene() {
        for (int k = 0; k < 495; ++k) {
            const Real x = (k % 33) * 1.1L, y = (k / 33) * 1.1L;
            const int16_t a = Point(x, y, 0), b = Point(x + 1, y, 0), c = Point(x + 1, y + 1, 0),
                          d = Point(x, y + 1, 0);
            Face({a, b, c, d});
        }
        for (int k = 0; k < 83; ++k) {
            const Real x = (k % 11) * 3.3L + 0.2L, y = (k / 11) * 2.2L + 0.2L;
            Box(TVec3(x, y, 0), TVec3(x + 1.5L, y + 1.2L, 0.6L + (k % 4) * 0.5L));
        }
        for (int k = 0; k < 8; ++k) {
            const Real x = k * 4.5L;
            const int16_t a = Point(x, 2, 3), b = Point(x + 2, 3, 3.5L), c = Point(x + 1, 6, 3.2L);
            Face({a, b, c});
        }
        model.camera.observer = TVec3(-20, -30, 40);
        model.camera.viewCentre = TVec3(18, 8, 0.5L);
        SetupCamera(model.camera);
        view.SetArea(TViewArea{0, 0, 1000, 700, false});
        view.SetViewCentreHalf(0, 0, 24, 16.8L, false);
        ProjectPoints(model, view, -1);
        model.sceneTolerance = 1e-4L * 40;
        BuildEdgeList(*model.figure, model.edges);
    }
    int16_t Point(Real x, Real y, Real z) { return model.figure->AddPoint3D(x, y, z, 0, -1); }
    void Face(std::initializer_list<int16_t> v) {
        TFaceRec f;
        f.SetVertices(static_cast<int>(v.size()), v.begin());
        model.figure->AddFace(f);
    }
    void Box(TVec3 lo, TVec3 hi) {
        const int16_t b = static_cast<int16_t>(model.figure->LastPoint() + 1);
        for (int k = 0; k < 8; ++k)
            Point(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        const auto c = [b](int i) { return static_cast<int16_t>(b + i); };
        Face({c(0), c(2), c(3), c(1)});
        Face({c(4), c(5), c(7), c(6)});
        Face({c(0), c(1), c(5), c(4)});
        Face({c(2), c(6), c(7), c(3)});
        Face({c(0), c(4), c(6), c(2)});
        Face({c(1), c(3), c(7), c(5)});
    }
    TSolidViewContext Context(int16_t mode, bool convex) {
        TSolidViewContext ctx = MakeSolidViewContext(model, view, TSolidViewOptions{mode, false, true, 4});
        ctx.assumeConvex = convex;
        return ctx;
    }
    TSolidViewModel model;
    TWorldView view;
    TVisibilityGrid grid;
    TDepthOrder sort;
};

void DrawMode(benchmark::State& state, int16_t mode, bool convex) {
    static THiddenScene scene;
    if (scene.model.figure->LastFace() != 1000 || scene.model.edges.Count() != 3000)
        state.SkipWithError("the scene is not 1001 faces and 3000 edges");
    kvtest::TNullDc dc;
    for (auto _ : state) {
        BuildEdgeList(*scene.model.figure, scene.model.edges);
        TSolidViewContext ctx = scene.Context(mode, convex);
        scene.grid.Build(ctx);
        ctx.grid = &scene.grid;
        benchmark::DoNotOptimize(ctx);
        switch (mode) {
        case SolidModePainted:
            DrawPainted(ctx, dc, scene.sort);
            break;
        case SolidModeShown:
            DrawHiddenShown(ctx, dc, scene.sort);
            break;
        default:
            DrawHiddenDotted(ctx, dc);
            break;
        }
    }
}

void BM_HiddenDottedConvex(benchmark::State& state) {
    DrawMode(state, SolidModeDotted, true);
}
void BM_HiddenDottedSampled(benchmark::State& state) {
    DrawMode(state, SolidModeDotted, false);
}
void BM_Painted(benchmark::State& state) {
    DrawMode(state, SolidModePainted, true);
}
void BM_HiddenShown(benchmark::State& state) {
    DrawMode(state, SolidModeShown, true);
}

BENCHMARK(BM_HiddenDottedConvex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenDottedSampled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Painted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenShown)->Unit(benchmark::kMillisecond);

} // namespace
