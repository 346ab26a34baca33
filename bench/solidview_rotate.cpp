// One "&Ver > Rotacio&nar" step of the solid window on a typical figure: a 62-face
// library solid (the rhombicosidodecahedron), a cylinder and two spheres, in a
// 1000 x 700 area. Each iteration turns the observer by the rotation step (the camera
// derived again, every point projected again) and repaints the window, which rebuilds
// the three layers, in display modes 0 (painted), 1 (hidden lines dotted) and 2 (hidden
// lines shown). Goal: under 16.7 ms, one frame at 60 Hz.
//
// The same figure, made by steps (the animation replays the history when it starts),
// under "A&nim > &Unidade de rotação": one frame turns every point group about its
// centroid, projects the points again, recomputes the curved objects' frames and
// repaints the three layers, in the same three display modes and with the same goal.
//
// The same turn on the largest figure the face table holds: 1001 faces (83 boxes on a
// floor of 495 tiles and 8 triangles) with their 2669 points, and with the point table
// filled (7878 points scattered over the scene), in each display mode.
// Goals: 12 ms dotted, 10 ms with hidden lines shown.
//
// On that figure with the point table filled, a repaint of the three layers that
// changes nothing, beside a turn and a zoom step (in and out by turns), each with
// its repaint, in each display mode.

#include <benchmark/benchmark.h>

#include "AppMain.h"
#include "HiddenScene.h"
#include "engine/NullDc.h"
#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "kernel/Random.h"
#include "solidview/support/SolidViewTestWin.h"
#include "view/GridWin.h"

using namespace kv;

namespace {

// The rhombicosidodecahedron's step type.
constexpr int16_t StepRhombicosidodecahedron = 325;
constexpr int CmTurnLeft = 984;

void BuildRotateScene(kvtest::TSolidViewTestWin& w) {
    w.MoveWindow({0, 0, 1000, 700});
    w.SyncView();
    if (w.AddLibrarySolidStep(StepRhombicosidodecahedron, "2", -1, false) != 0) return;
    w.Cylinder({5, 0, 0}, 1, 3);
    const int16_t o1 = w.Point(0, 5, 1), p1 = w.Point(0, 5, 2.5L);
    w.Figure().AddSurface(TSurfaceRec(3, o1, p1, -1, -1, 1.5L, -1, 0, 0));
    const int16_t o2 = w.Point(-4, -3, 2), p2 = w.Point(-4, -3, 3);
    w.Figure().AddSurface(TSurfaceRec(3, o2, p2, -1, -1, 1, -1, 0, 0));
    UpdateSurfaceFrames(w.Figure());
    w.ComputeSceneBox();
    w.FitViewToScene();
    w.ProjectPoints(-1);
}

// Each iteration turns the observer and repaints, in the display mode of argument 0.
void TurnAndPaint(benchmark::State& state, kvtest::TSolidViewTestWin& w) {
    w.ViewOptions().mode = static_cast<int16_t>(state.range(0));
    kvtest::TNullDc dc;
    w.Paint(dc);
    for (auto _ : state) {
        w.Command(CmTurnLeft);
        w.Paint(dc);
    }
}

void BM_RotateStep(benchmark::State& state) {
    kvtest::TSolidViewTestWin w;
    BuildRotateScene(w);
    if (w.Figure().LastFace() != 61 || w.Figure().LastSurface() != 2) {
        state.SkipWithError("the figure was not built");
        return;
    }
    TurnAndPaint(state, w);
    state.counters["faces"] = w.Figure().LastFace() + 1;
}
BENCHMARK(BM_RotateStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The rotate scene with its cylinder and spheres made by steps on typed points.
bool BuildAnimatedScene(kvtest::TSolidViewTestWin& w) {
    w.MoveWindow({0, 0, 1000, 700});
    w.SyncView();
    if (w.AddLibrarySolidStep(StepRhombicosidodecahedron, "2", -1, false) != 0) return false;
    const auto point = [&w](const char* x, const char* y, const char* z) {
        return w.PointXYZ(x, y, z) == 0 ? w.Figure().LastPoint() : -1;
    };
    const int16_t a = point("5", "0", "0"), b = point("5", "0", "3");
    TStep cylinder(StepTypeCylinder, {0, a, b, 2});
    cylinder.SetTexts("1", "", "");
    if (a < 0 || b < 0 || w.RunStep(cylinder) != 0) return false;
    const struct {
        const char *x, *y, *z, *radius;
    } spheres[] = {{"0", "5", "1", "1.5"}, {"-4", "-3", "2", "1"}};
    for (const auto& s : spheres) {
        const int16_t c = point(s.x, s.y, s.z);
        TStep sphere(StepTypeSphere, {c, -1, 1});
        sphere.SetTexts(s.radius, "", "");
        if (c < 0 || w.RunStep(sphere) != 0) return false;
    }
    w.FitViewToFigure(true);
    return true;
}

void BM_AnimationFrame(benchmark::State& state) {
    kvtest::TSolidViewTestWin w;
    // The cylinder step makes its side and its two rim circles: five curved objects.
    if (!BuildAnimatedScene(w) || w.Figure().LastFace() != 61 || w.Figure().LastSurface() != 4) {
        state.SkipWithError("the figure was not built");
        return;
    }
    w.ViewOptions().mode = static_cast<int16_t>(state.range(0));
    kvtest::TNullDc dc;
    w.Paint(dc);
    if (!w.Rotation().Start()) {
        state.SkipWithError("the animation did not start");
        return;
    }
    for (auto _ : state) {
        w.Rotation().Step();
        w.Paint(dc);
    }
    state.counters["groups"] = w.Rotation().Groups();
    w.Rotation().Stop();
}
BENCHMARK(BM_AnimationFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The 1001-face figure, with the point table filled when asked; false when it was
// not built.
bool BuildLargeFigure(kvtest::TSolidViewTestWin& w, bool filled) {
    w.MoveWindow({0, 0, 1000, 700});
    w.SyncView();
    // The figure layer draws a figure with a history: one point made by a step.
    if (w.PointXYZ("0", "0", "0") != 0) return false;
    kvbench::BuildHiddenScene(w.Figure());
    // Faces written straight into the tables: their edge list, as the window builds it
    // where its steps or a read change the faces.
    w.BuildEdgeList();
    if (filled) {
        TRandom random(7);
        while (w.Figure().LastPoint() < MaxPoints - 1)
            w.Point(random.Uniform(0, 36), random.Uniform(0, 16), random.Uniform(0, 3));
    }
    w.Camera().observer = kvbench::HiddenSceneObserver;
    w.Camera().viewCentre = kvbench::HiddenSceneCentre;
    w.ComputeSceneBox();
    w.FitViewToScene();
    w.SetupCamera();
    w.ProjectPoints(-1);
    return w.Figure().LastFace() == 1000;
}

// Arguments: the display mode, and whether the point table is filled.
void BM_TurnLargeFigure(benchmark::State& state) {
    kvtest::TSolidViewTestWin w;
    if (!BuildLargeFigure(w, state.range(1) != 0)) {
        state.SkipWithError("the figure is not 1001 faces");
        return;
    }
    TurnAndPaint(state, w);
    state.counters["points"] = w.Figure().LastPoint() + 1;
}
BENCHMARK(BM_TurnLargeFigure)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Arguments: the display mode; 0 for a repaint of the three layers alone, 1 for a turn
// and 2 for a zoom step (in and out by turns), each with its repaint. The point table
// is filled.
void BM_LargeFigureView(benchmark::State& state) {
    kvtest::TSolidViewTestWin w;
    if (!BuildLargeFigure(w, true)) {
        state.SkipWithError("the figure is not 1001 faces");
        return;
    }
    w.ViewOptions().mode = static_cast<int16_t>(state.range(0));
    const int64_t change = state.range(1);
    kvtest::TNullDc dc;
    w.Paint(dc);
    int k = 0;
    for (auto _ : state) {
        if (change == 1)
            w.Command(CmTurnLeft);
        else if (change == 2)
            w.Command(++k % 2 != 0 ? CmZoomInId : CmZoomOutId);
        else
            w.InvalidateBuffer(0);
        w.Paint(dc);
    }
    state.counters["points"] = w.Figure().LastPoint() + 1;
}
BENCHMARK(BM_LargeFigureView)
    ->ArgNames({"mode", "change"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
