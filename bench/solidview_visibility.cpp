// The 3-D view's hot paths: the hidden-point test over a scene of many faces and
// some curved objects, through the plain loop and through the frame's screen grid
// (with the grid's build), the visible flags of a full point table, and the
// hidden-line primitives (a sampled segment, an arc) on a device context that draws
// nothing.

#include <benchmark/benchmark.h>

#include <cmath>

#include "kernel/Capacities.h"
#include "kernel/Random.h"
#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solid/model/Frames.h"
#include "solidview/model/SolidViewModel.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Visibility.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

// A device context that only counts what it is asked to draw.
class TNullDc : public TDeviceContext {
protected:
    void DoPolyline(const TPoint*, int count) override { drawn += count; }
    void DoPolygon(const TPoint*, int count) override { drawn += count; }
    void DoRectangle(const TRect&) override {}
    void DoEllipse(const TRect&) override {}
    void DoArc(int, const TRect&, TPoint, TPoint) override {}
    void DoFillRect(const TRect&, const TBrush&) override {}
    void DoSetPixel(int, int, TColorRef) override {}
    void DoFillRegion(const TRegion&, const TBrush&) override {}
    void DoClipChanged() override {}
    void DoTextOut(int, int, std::string_view) override {}
    void DoTextOutUtf8(int, int, std::string_view) override {}
    void DoBitBlt(int, int, int, int, const TBitmap&, int, int, TBlitRop) override {}
    void DoDrawPicture(const TEmfPicture&, const TRect&) override {}
    void DoSaveRestore(bool, int) override {}

public:
    long drawn = 0;
};

// A grid of `n` x `n` small boxes (6 faces each) in the plane z = 0 seen from above at
// an angle, with two cylinders and a hemisphere standing among them, and the point
// table filled with points scattered over it.
struct TViewScene {
    explicit TViewScene(int n) : random(49) {
        TFigureModel& m = *model.figure;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                Box(TVec3(i * 1.5L, j * 1.5L, 0),
                    TVec3(i * 1.5L + 1, j * 1.5L + 1, 0.5L + (i + j) % 3 * 0.5L));
        const int16_t a = Point(2, 2, 0), b = Point(2, 2, 3), c = Point(5, 4, 0), d = Point(5, 4, 2);
        m.AddSurface(TSurfaceRec(0, a, b, -1, -1, 0.6L, 0.6L, 3, 2 * FarAway));
        m.AddSurface(TSurfaceRec(0, c, d, -1, -1, 0.4L, 0.4L, 2, 2 * FarAway));
        const int16_t e = Point(8, 8, 1), f = Point(8, 8, 2);
        m.AddSurface(TSurfaceRec(3, e, f, -1, -1, 1, 0, 0, 0));
        UpdateSurfaceFrames(m);
        const Real span = n * 1.5L;
        model.camera.observer = TVec3(-span, -span * 0.8L, span);
        model.camera.viewCentre = TVec3(span / 2, span / 2, 0.5L);
        SetupCamera(model.camera);
        view.SetArea(TViewArea{0, 0, 800, 600, false});
        view.SetViewCentreHalf(0, 0, span * 0.45L, span * 0.35L, false);
        ProjectPoints(model, view, -1);
        model.sceneTolerance = 1e-4L * span;
        ctx = MakeSolidViewContext(model, view, TSolidViewOptions{SolidModeDotted, false, true, 4});
        ctx.assumeConvex = false;
        for (TVec3& p : samples)
            p = TVec3(random.Uniform(0, span), random.Uniform(0, span), random.Uniform(0, 2));
        // The rest of the point table, scattered over the scene.
        while (m.LastPoint() < MaxPoints - 1)
            Point(random.Uniform(0, span), random.Uniform(0, span), random.Uniform(0, 2));
        ProjectPoints(model, view, -1);
    }
    int16_t Point(Real x, Real y, Real z) { return model.figure->AddPoint3D(x, y, z, 0, -1); }
    // The context with the frame's screen grid built.
    TSolidViewContext Gridded() {
        grid.Build(ctx);
        TSolidViewContext gridded = ctx;
        gridded.grid = &grid;
        return gridded;
    }
    void Box(TVec3 lo, TVec3 hi) {
        TFigureModel& m = *model.figure;
        const int16_t b = static_cast<int16_t>(m.LastPoint() + 1);
        for (int k = 0; k < 8; ++k)
            Point(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : quads) {
            TFaceRec f;
            const int16_t v[4] = {static_cast<int16_t>(b + q[0]), static_cast<int16_t>(b + q[1]),
                                  static_cast<int16_t>(b + q[2]), static_cast<int16_t>(b + q[3])};
            f.SetVertices(4, v);
            m.AddFace(f);
        }
    }
    TSolidViewModel model;
    TWorldView view;
    TRandom random;
    TSolidViewContext ctx;
    TVisibilityGrid grid;
    TVec3 samples[1024];
};

// 13 x 13 boxes: the face table full (1001 faces, the last boxes short of some).
constexpr int SceneSide = 13;

void BM_PointVisiblePlainLoop(benchmark::State& state) {
    TViewScene s(SceneSide);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(IsPointVisible(s.ctx, s.samples[i++ & 1023]));
}
BENCHMARK(BM_PointVisiblePlainLoop);

void BM_PointVisibleGrid(benchmark::State& state) {
    TViewScene s(SceneSide);
    const TSolidViewContext ctx = s.Gridded();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(IsPointVisible(ctx, s.samples[i++ & 1023]));
}
BENCHMARK(BM_PointVisibleGrid);

void BM_GridBuild(benchmark::State& state) {
    TViewScene s(SceneSide);
    TVisibilityGrid grid;
    for (auto _ : state) {
        grid.Build(s.ctx);
        benchmark::DoNotOptimize(grid.CellsX());
    }
}
BENCHMARK(BM_GridBuild);

// The visible flags of a full point table (7878 points), the grid built first.
void BM_UpdateAllPointVisibility(benchmark::State& state) {
    TViewScene s(SceneSide);
    for (auto _ : state)
        UpdateAllPointVisibility(s.Gridded(), *s.model.figure);
}
BENCHMARK(BM_UpdateAllPointVisibility)->Unit(benchmark::kMillisecond);

void BM_DrawSegment3DSampled(benchmark::State& state) {
    TViewScene s(SceneSide);
    const TSolidViewContext ctx = s.Gridded();
    TNullDc dc;
    const Real span = SceneSide * 1.5L;
    for (auto _ : state)
        DrawSegment3D(ctx, dc, TVec3(0, span / 2, 0.25L), TVec3(span, span / 2, 0.25L), TPen{}, TPen{});
    benchmark::DoNotOptimize(dc.drawn);
}
BENCHMARK(BM_DrawSegment3DSampled)->Unit(benchmark::kMicrosecond);

void BM_DrawArc3D(benchmark::State& state) {
    TViewScene s(SceneSide);
    const TSolidViewContext ctx = s.Gridded();
    TNullDc dc;
    const Real span = SceneSide * 1.5L;
    const TVec3 centre(span / 2, span / 2, 1);
    for (auto _ : state)
        DrawArc3D(ctx, dc, centre, TVec3(span / 3, 0, 0), TVec3(0, span / 3, 0), 0, 6.283185307179586476925L,
                  151, TPenAttr{0, 1, 0}, 1, true);
    benchmark::DoNotOptimize(dc.drawn);
}
BENCHMARK(BM_DrawArc3D)->Unit(benchmark::kMicrosecond);

} // namespace
