// The ray-traced picture of a 1000 x 700 area: three library solids (a cube, a
// rhombicosidodecahedron and an elongated square cupola) and four spheres, through
// the ray caster's per-frame preparation and the pool's rows on 1, 2 and all threads
// (for the two-core figure run under taskset -c 0,1). The large hidden-line scene
// (1001 faces, 3000 edges) is ray traced on 1 and 2 threads against its floor: a
// plain depth-buffer pass of the same faces and edges on one thread.
// A frame is the window's: the preparation and the rows shared among the pool's threads
// (the calling thread one of them). Beside its wall time: how long the preparation
// took (its pieces' wall times summed over the threads) and how much of it ran on one
// thread alone, the processor time of the whole process and its ratio to the wall (two
// threads sharing the frame evenly come near 2), each thread's processor time and rows
// per frame, and how late the last thread to join took its first piece. Every frame
// must render every row, and the last picture must be the one a single thread renders
// after the plain Prepare.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

#include "HiddenScene.h"
#include "PixelFloor.h"
#include "SolidBenchScene.h"
#include "solid/model/Camera.h"
#include "solid/model/Edges.h"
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

double ClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A frame's figures summed over the frames, and whether every frame did its work.
class TRayFrameMeter {
public:
    explicit TRayFrameMeter(int threads) : threads_(threads) {}
    // One frame: the preparation and the picture on the pool.
    void Frame(TRayCaster& caster, TRayTracePool& pool, const TSolidViewContext& ctx,
               std::vector<TColorRef>& pixels) {
        const double wall0 = ClockMs(CLOCK_MONOTONIC), cpu0 = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
        const bool done = pool.PrepareAndRender(caster, ctx, pixels, nullptr);
        const double wall2 = ClockMs(CLOCK_MONOTONIC), cpu2 = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
        ++frames_;
        wall_ += wall2 - wall0;
        serial_ += pool.LastSerialPrepareMs();
        cpu_ += cpu2 - cpu0;
        int rows = 0;
        double low = 1e300, high = 0, latest = 0;
        int fewest = caster.Height(), most = 0;
        for (const TRayWorkerLoad& load : pool.LastLoad()) {
            rows += load.rows;
            low = std::min(low, load.cpuMs), high = std::max(high, load.cpuMs);
            fewest = std::min(fewest, load.rows), most = std::max(most, load.rows);
            latest = std::max(latest, load.startMs);
            prepare_ += load.prepareMs;
        }
        workerLow_ += low, workerHigh_ += high, startLatest_ += latest;
        rowsFewest_ += fewest, rowsMost_ += most;
        complete_ = complete_ && done && rows == caster.Height() &&
                    pixels.size() == static_cast<size_t>(caster.Width()) * caster.Height();
    }
    // False (and the benchmark stopped) unless every frame rendered every row and the
    // last picture is `reference`.
    bool Report(benchmark::State& state, const std::vector<TColorRef>& pixels,
                const std::vector<TColorRef>& reference) {
        if (!complete_ || pixels != reference) {
            state.SkipWithError(!complete_ ? "a frame did not render every row"
                                           : "the picture is not the single thread's");
            return false;
        }
        const double n = std::max(frames_, 1);
        state.counters["wall_ms"] = wall_ / n;
        state.counters["prepare_ms"] = prepare_ / n;
        state.counters["serial_ms"] = serial_ / n;
        state.counters["worker_start_max_ms"] = startLatest_ / n;
        state.counters["cpu_ms"] = cpu_ / n;
        state.counters["cpu_per_wall"] = wall_ > 0 ? cpu_ / wall_ : 0;
        state.counters["worker_cpu_min_ms"] = workerLow_ / n;
        state.counters["worker_cpu_max_ms"] = workerHigh_ / n;
        state.counters["worker_rows_min"] = rowsFewest_ / n;
        state.counters["worker_rows_max"] = rowsMost_ / n;
        state.counters["threads"] = threads_;
        return true;
    }

private:
    int threads_;
    int frames_ = 0;
    double wall_ = 0, prepare_ = 0, serial_ = 0, cpu_ = 0, workerLow_ = 0, workerHigh_ = 0, startLatest_ = 0;
    double rowsFewest_ = 0, rowsMost_ = 0;
    bool complete_ = true;
};

// The picture one thread renders, the reference of every other thread count.
std::vector<TColorRef> SingleThreadPicture(const TSolidViewContext& ctx) {
    TRayCaster caster;
    caster.Prepare(ctx);
    TRayTracePool pool(1);
    std::vector<TColorRef> pixels;
    pool.Render(caster, pixels, nullptr);
    return pixels;
}

void BM_RayTrace(benchmark::State& state) {
    static TRayBenchScene scene;
    if (scene.built.model.figure->LastFace() < 60) state.SkipWithError("the library solids were not built");
    static const std::vector<TColorRef> reference = SingleThreadPicture(scene.ctx);
    TRayCaster caster;
    const int threads = static_cast<int>(state.range(0));
    TRayTracePool pool(threads);
    TRayFrameMeter meter(threads);
    std::vector<TColorRef> pixels;
    for (auto _ : state)
        meter.Frame(caster, pool, scene.ctx, pixels);
    if (!meter.Report(state, pixels, reference)) return;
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

// The 1001 faces and 3000 edges of the hidden-line benchmark's scene, seen as there.
struct THiddenRayScene {
    THiddenRayScene() {
        kvbench::BuildHiddenScene(*model.figure);
        model.camera.observer = kvbench::HiddenSceneObserver;
        model.camera.viewCentre = kvbench::HiddenSceneCentre;
        SetupCamera(model.camera);
        view.SetArea(TViewArea{0, 0, 1000, 700, false});
        view.SetViewCentreHalf(0, 0, 24, 16.8L, false);
        ProjectPoints(model, view, -1);
        BuildEdgeList(*model.figure, model.edges);
        ctx = MakeSolidViewContext(model, view, TSolidViewOptions{SolidModeRayTraced, false, true, 4});
    }
    TSolidViewModel model;
    TWorldView view;
    TSolidViewContext ctx;
};

// A plain depth buffer: every point projected, every face split into a fan of
// triangles filled with the reciprocal depth interpolated across the screen, every
// edge walked pixel by pixel against the depths, in double.
class TDepthBufferFloor {
public:
    void Draw(const TSolidViewModel& model, const TWorldView& view) {
        const TFigureModel& m = *model.figure;
        const TCameraState& camera = model.camera;
        const int w = static_cast<int>(view.Area().width), h = static_cast<int>(view.Area().height);
        colour_.assign(static_cast<size_t>(w) * h, Rgb(255, 255, 255));
        depth_.assign(static_cast<size_t>(w) * h, 0.0);
        points_.resize(static_cast<size_t>(m.LastPoint() + 1));
        const double vx = static_cast<double>(-camera.view.x), vy = static_cast<double>(-camera.view.y),
                     vz = static_cast<double>(-camera.view.z);
        const double vl = std::sqrt(vx * vx + vy * vy + vz * vz);
        for (int p = 0; p <= m.LastPoint(); ++p) {
            int32_t x = 0, y = 0;
            ProjectToPixel(camera, view, m.points3[p], x, y);
            const TVec3 r = m.points3[p] - camera.observer;
            const double z = (static_cast<double>(r.x) * vx + static_cast<double>(r.y) * vy +
                              static_cast<double>(r.z) * vz) /
                             vl;
            points_[static_cast<size_t>(p)] = {static_cast<double>(x), static_cast<double>(y),
                                               z > 0 ? 1 / z : 0};
        }
        for (int f = 0; f <= m.LastFace(); ++f) {
            const TFaceRec& face = m.faces[f];
            const TColorRef c = Rgb(40 + f % 200, 90, 140);
            for (int k = 1; k + 1 < face.count; ++k)
                Triangle(points_[static_cast<size_t>(face.vertices[0])],
                         points_[static_cast<size_t>(face.vertices[k])],
                         points_[static_cast<size_t>(face.vertices[k + 1])], c, w, h);
        }
        for (int e = 0; e < model.edges.Count(); ++e)
            Line(points_[static_cast<size_t>(model.edges[e].first)],
                 points_[static_cast<size_t>(model.edges[e].second)], w, h);
    }
    const std::vector<TColorRef>& Pixels() const { return colour_; }

private:
    struct TScreenPoint {
        double x, y, q; // pixel, reciprocal depth
    };
    void Triangle(TScreenPoint a, TScreenPoint b, TScreenPoint c, TColorRef colour, int w, int h) {
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0) return;
        const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x})));
        const int x1 = std::min(w - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
        const int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y})));
        const int y1 = std::min(h - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
        const double s = 1 / area;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double l0 = ((b.x - x) * (c.y - y) - (b.y - y) * (c.x - x)) * s;
                const double l1 = ((c.x - x) * (a.y - y) - (c.y - y) * (a.x - x)) * s;
                const double l2 = 1 - l0 - l1;
                if (l0 < 0 || l1 < 0 || l2 < 0) continue;
                const double q = l0 * a.q + l1 * b.q + l2 * c.q;
                const size_t i = static_cast<size_t>(y) * w + x;
                if (q <= depth_[i]) continue;
                depth_[i] = q;
                colour_[i] = colour;
            }
    }
    void Line(TScreenPoint a, TScreenPoint b, int w, int h) {
        const int steps = static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
        const double n = std::max(steps, 1);
        for (int k = 0; k <= steps; ++k) {
            const double u = k / n;
            const int x = static_cast<int>(std::lround(a.x + u * (b.x - a.x)));
            const int y = static_cast<int>(std::lround(a.y + u * (b.y - a.y)));
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const size_t i = static_cast<size_t>(y) * w + x;
            const double q = a.q + u * (b.q - a.q);
            if (q * 1.001 < depth_[i]) continue;
            colour_[i] = Rgb(0, 0, 0);
        }
    }
    std::vector<TScreenPoint> points_;
    std::vector<TColorRef> colour_;
    std::vector<double> depth_;
};

void BM_RayTraceHiddenScene(benchmark::State& state) {
    static THiddenRayScene scene;
    if (scene.model.figure->LastFace() != 1000 || scene.model.edges.Count() != 3000)
        state.SkipWithError("the scene is not 1001 faces and 3000 edges");
    static const std::vector<TColorRef> reference = SingleThreadPicture(scene.ctx);
    TRayCaster caster;
    const int threads = static_cast<int>(state.range(0));
    TRayTracePool pool(threads);
    TRayFrameMeter meter(threads);
    std::vector<TColorRef> pixels;
    TDepthBufferFloor floor;
    kv::bench::DrawVersusFloor(
        state,
        [&] {
            meter.Frame(caster, pool, scene.ctx, pixels);
            benchmark::DoNotOptimize(pixels.data());
        },
        [&] {
            floor.Draw(scene.model, scene.view);
            benchmark::DoNotOptimize(floor.Pixels().data());
        });
    if (!meter.Report(state, pixels, reference)) return;
    const TColorRef background = caster.BackgroundColour();
    state.counters["covered"] =
        static_cast<double>(
            std::count_if(pixels.begin(), pixels.end(), [&](TColorRef c) { return c != background; })) /
        static_cast<double>(std::max<size_t>(pixels.size(), 1));
}

BENCHMARK(BM_RayTraceHiddenScene)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
