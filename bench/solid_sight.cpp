// The sight tests as the hidden-point test asks them (answer only, a point against
// the observer), and a whole reprojection of a full figure: 7878 points and 1001
// faces. Also the image reuse lookup through the grid against the scan.

#include <benchmark/benchmark.h>

#include <cmath>

#include "kernel/Random.h"
#include "solid/model/Camera.h"
#include "solid/model/Frames.h"
#include "solid/model/PointGrid.h"
#include "solid/model/SightTests.h"
#include "solid/model/SolidModel.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

struct TSightScene {
    TSightScene() : random(48) {
        TFigureModel& m = *model.figure;
        auto point = [&m](Real x, Real y, Real z) {
            m.AddPoint3D(x, y, z, -1, -1);
            return m.LastPoint();
        };
        const int16_t c = point(0, 0, 0), top = point(0, 0, 3), rim = point(2, 0, 0);
        disc = m.AddSurface(TSurfaceRec(6, c, top, rim, -1, 2, 0, 0, 0));
        cylinder = m.AddSurface(TSurfaceRec(0, c, top, -1, -1, 1.5L, 0, 3, 2 * FarAway));
        sphere = m.AddSurface(TSurfaceRec(3, c, top, -1, -1, 1.5L, -1, 0, 0));
        UpdateSurfaceFrames(m);
        observer = TVec3(60, 80, 60);
        // Points all round the objects: some hidden, some not.
        for (TVec3& p : samples)
            p = TVec3(random.Uniform(-4, 4), random.Uniform(-4, 4), random.Uniform(-1, 4));
    }
    TSolidModel model;
    TRandom random;
    int16_t disc = -1, cylinder = -1, sphere = -1;
    TVec3 observer;
    TVec3 samples[1024];
};

void BM_SightDisc(benchmark::State& state) {
    TSightScene s;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            IntersectSegmentDisk(*s.model.figure, s.disc, s.samples[i++ & 1023], s.observer, nullptr));
    }
}
BENCHMARK(BM_SightDisc);

void BM_SightCylinder(benchmark::State& state) {
    TSightScene s;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntersectLineCone(*s.model.figure, s.cylinder, s.samples[i++ & 1023],
                                                   s.observer, nullptr, nullptr, nullptr));
    }
}
BENCHMARK(BM_SightCylinder);

void BM_SightSphere(benchmark::State& state) {
    TSightScene s;
    size_t i = 0;
    int16_t mask = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntersectSegmentSphere(*s.model.figure, s.sphere, s.samples[i++ & 1023],
                                                        s.observer, &mask, nullptr));
    }
}
BENCHMARK(BM_SightSphere);

// 7878 points on a sphere of radius 10 and 1001 quadrilateral faces over them.
void BM_ProjectAllPoints(benchmark::State& state) {
    TSolidModel model;
    TFigureModel& m = *model.figure;
    TRandom random(7);
    for (int i = 0; i < MaxPoints; ++i) {
        const Real t = random.Uniform(0, 3.14159L), f = random.Uniform(0, 6.28318L);
        m.AddPoint3D(10 * sinl(t) * cosl(f), 10 * sinl(t) * sinl(f), 10 * cosl(t), -1, -1);
    }
    for (int k = 0; k < MaxFaces; ++k) {
        TFaceRec face;
        const int16_t v[4] = {static_cast<int16_t>(4 * k), static_cast<int16_t>(4 * k + 1),
                              static_cast<int16_t>(4 * k + 2), static_cast<int16_t>(4 * k + 3)};
        face.SetVertices(4, v);
        m.AddFace(face);
    }
    model.camera.sceneMin = TVec3(-10, -10, -10);
    model.camera.sceneMax = TVec3(10, 10, 10);
    model.camera.viewCentre = TVec3(0, 0, 0);
    model.camera.observer = AdjustObserver(model.camera);
    SetupCamera(model.camera);
    TWorldView view;
    for (auto _ : state) {
        ProjectPoints(model, view, -1);
        benchmark::DoNotOptimize(m.screenX[MaxPoints - 1]);
    }
}
BENCHMARK(BM_ProjectAllPoints)->Unit(benchmark::kMicrosecond);

// Images of 2000 points looked up among 6000: the grid against the scan.
void BM_ReuseLookup(benchmark::State& state) {
    const bool grid = state.range(0) != 0;
    TFigureModel m(TFigureCapacities::Solid());
    TRandom random(3);
    for (int i = 0; i < 6000; ++i)
        m.AddPoint3D(random.Uniform(-5, 5), random.Uniform(-5, 5), random.Uniform(-5, 5), -1, -1);
    const Real tol = 1e-8L;
    TPointGrid index;
    for (auto _ : state) {
        int found = 0;
        if (grid) index.Build(m, tol);
        for (int i = 0; i < 2000; ++i) {
            const TVec3 p = m.points3[i * 3] + TVec3(i % 2 ? 0 : 1, 0, 0);
            found += (grid ? index.Find(m, p) : m.PointNear3D(p, tol)) >= 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReuseLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One dot product of two space points, for reading the figures above on a busy
// machine: the sight tests cost a few dozen such operations.
void BM_DotCalibration(benchmark::State& state) {
    TSightScene s;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vec3Dot(s.samples[i++ & 1023], s.observer));
    }
}
BENCHMARK(BM_DotCalibration);

} // namespace
