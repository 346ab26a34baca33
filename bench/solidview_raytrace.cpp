// The ray-traced picture of a 1000 x 700 area: three library solids (a cube, a
// rhombicosidodecahedron and an elongated square cupola) and four spheres, through
// the ray caster's per-frame preparation and the pool's rows on 1, 2 and all threads
// (for the two-core figure run under taskset -c 0,1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "SolidBenchScene.h"
#include "solid/model/Camera.h"
#include "solid/model/Frames.h"
#include "solid/model/LibraryTables.h"
#include "solidview/model/SolidViewModel.h"
#include "solidview/paint/RayCaster.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

struct TRayBenchScene {
    TRayBenchScene() {
        // Library solids 1 (cube), 8 and 40, edges 2, 1 and 1.5, beside one another.
        const struct {
            int index;
            const char* edge;
        } solids[] = {{1, "2"}, {8, "1"}, {40, "1.5"}};
        for (const auto& s : solids) {
            TStep step;
            step.type = PolyLibCodes[s.index];
            step.SetTexts(s.edge, "", "");
            built.steps.push_back(step);
        }
        built.Build();
        TFigureModel& m = *built.model.figure;
        for (int k = 0; k < 4; ++k) {
            const Real x = -3 + 2.5L * k, y = 4, z = 1 + 0.5L * k;
            const int16_t c = m.AddPoint3D(x, y, z, 0, -1), p = m.AddPoint3D(x, y, z + 1, 0, -1);
            TSurfaceRec s(3, c, p, -1, -1, 1, -1, 0, 0);
            s.fillColour = static_cast<int16_t>(5 + k);
            m.AddSurface(s);
        }
        UpdateSurfaceFrames(m);
        TCameraState& camera = built.model.camera;
        camera.observer = TVec3(25, -20, 18);
        camera.viewCentre = TVec3(1, 2, 1);
        SetupCamera(camera);
        view.SetArea(TViewArea{0, 0, 1000, 700, false});
        view.SetViewCentreHalf(0, 0, 6, 4.2L, false);
        ProjectPoints(built.model, view, -1);
        ctx = MakeSolidViewContext(built.model, view, TSolidViewOptions{SolidModeRayTraced, false, true, 4});
    }
    kvbench::TSolidBenchScene built;
    TWorldView view;
    TSolidViewContext ctx;
};

void BM_RayTrace(benchmark::State& state) {
    static TRayBenchScene scene;
    if (scene.built.model.figure->LastFace() < 60) state.SkipWithError("the library solids were not built");
    TRayCaster caster;
    TRayTracePool pool(static_cast<int>(state.range(0)));
    std::vector<TColorRef> pixels;
    for (auto _ : state) {
        caster.Prepare(scene.ctx);
        pool.Render(caster, pixels, nullptr);
    }
    state.counters["faces"] = scene.built.model.figure->LastFace() + 1;
    // The share of the picture that shows an object.
    const TColorRef background = caster.BackgroundColour();
    state.counters["covered"] =
        static_cast<double>(
            std::count_if(pixels.begin(), pixels.end(), [&](TColorRef c) { return c != background; })) /
        static_cast<double>(std::max<size_t>(pixels.size(), 1));
    benchmark::DoNotOptimize(pixels.data());
}

BENCHMARK(BM_RayTrace)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
