// The scene drawing of the 3-D view by display mode over a generated scene of 1001
// faces and 3000 edges in a 1000 x 700 area: mode 1 (hidden lines dotted) with and
// without assumed convexity, mode 0 (painted, back to front) and mode 2 (every edge
// over its halo). Each iteration does what one drawing of the figure layer does: the
// edge list and the frame's screen grid, then the scene.

#include <benchmark/benchmark.h>

#include "HiddenScene.h"
#include "engine/NullDc.h"
#include "solid/model/Camera.h"
#include "solid/model/Edges.h"
#include "solidview/model/SolidViewModel.h"
#include "solidview/paint/Scene.h"
#include "solidview/paint/Visibility.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

// The 1001 faces and 3000 edges of the large hidden-line scene.
struct THiddenScene {
    THiddenScene() {
        kvbench::BuildHiddenScene(*model.figure);
        model.camera.observer = kvbench::HiddenSceneObserver;
        model.camera.viewCentre = kvbench::HiddenSceneCentre;
        SetupCamera(model.camera);
        view.SetArea(TViewArea{0, 0, 1000, 700, false});
        view.SetViewCentreHalf(0, 0, 24, 16.8L, false);
        ProjectPoints(model, view, -1);
        model.sceneTolerance = 1e-4L * 40;
        BuildEdgeList(*model.figure, model.edges);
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
