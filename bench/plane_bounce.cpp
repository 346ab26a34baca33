// The bounce path among 50 mirrors inside a box (4 walls, 20 segments, 16 circles,
// 10 conics of the three kinds): building a path of 1000 impacts, and the paint of
// the top layer's path once it is cached (the scene gathered and compared, the
// legs drawn). "allocs" counts allocations per iteration after warm-up.
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "AppMain.h"
#include "plane/FigrEWin.h"
#include "plane/model/BouncePath.h"
#include "plane/model/Conics.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

// Times the bounce path in two ways over one scene that each benchmark builds for itself in a
// window of its own. The constructor fixes the window size and view, then puts the mirrors
// straight into the figure and conic lists and names the path's two points by label. One benchmark
// copies the mirrors and the start out of that window and calls the path builder directly, so no
// painting is timed. The other goes through the window's own drawing call and checks that its
// cached path is reused.
class TBenchBounceWin : public kv::TFigrEWin {
public:
    TBenchBounceWin() : TFigrEWin(nullptr, "bench", false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        SetViewByCentre(0, 0, 12);
        Fill();
    }

private:
    int16_t Point(double x, double y) { return Figure().AddPoint(x, y, 0, -1); }
    void Segment(int16_t a, int16_t b) {
        kv::TFigureModel& f = Figure();
        const int16_t s = f.AddSegment(a, b);
        // No history step makes these segments, so the flag is set by hand.
        f.segments[s].shown = 1;
    }
    // The fixed seed gives both benchmarks the same mirrors, so their figures describe one scene.
    // Adding or reordering a draw from the generator changes every mirror after it.
    void Fill() {
        kv::TFigureModel& f = Figure();
        std::mt19937 rng(7);
        // Centres stay within 9 of the origin and the walls stand at 10, but a radius can reach
        // 1.2, so a circle centred at x = 8.9 may cross the wall and end at 10.1.
        std::uniform_real_distribution<double> x(-9, 9), y(-9, 9), r(0.3, 1.2);
        const int16_t c0 = Point(-10, -10), c1 = Point(10, -10), c2 = Point(10, 10), c3 = Point(-10, 10);
        Segment(c0, c1);
        Segment(c1, c2);
        Segment(c2, c3);
        Segment(c3, c0);
        for (int i = 0; i < 20; ++i) {
            const double ax = x(rng), ay = y(rng);
            Segment(Point(ax, ay), Point(ax + r(rng), ay - r(rng)));
        }
        for (int i = 0; i < 16; ++i) {
            const double cx = x(rng), cy = y(rng);
            const int16_t c = f.AddCircle(Point(cx, cy), Point(cx + r(rng), cy), 360);
            f.circles[c].shown = 1;
            f.circles[c].curved = 1;
        }
        for (int i = 0; i < 10; ++i) {
            const double cx = x(rng), cy = y(rng);
            kv::TPlaneConic c;
            c.kind = static_cast<int16_t>(i % 3);
            if (c.kind == kv::ConicDirectrix) {
                c.points = {Point(cx - 1, cy - 1), Point(cx + 1, cy - 1), Point(cx, cy - 0.5)};
                // Directrix conics come three turns apart, so the parity of i flips from one to
                // the next and both values occur.
                c.value = i % 2 ? 1 : 0.5L;
            } else {
                c.points = {Point(cx - 0.6, cy), Point(cx + 0.6, cy), Point(cx, cy + 0.5)};
            }
            PlaneModel().conics.push_back(c);
        }
        const int16_t s = Point(0.1, 0.2), d = Point(1.3, 0.9);
        History().BeginStep(111, {c0, c1, 0, 0, 0});
        RunPendingStep(true);
        CommitStep();
        std::string labels;
        // Order matters: the first label becomes the start of the path and the second the point it
        // heads for.
        f.AppendLabel(labels, s);
        f.AppendLabel(labels, d);
        Bounce().SetBouncePath(labels, "1000");
    }
};

void BM_BounceBuild1000(benchmark::State& state) {
    TBenchBounceWin w;
    kv::TBounceScene scene;
    const kv::TViewState& view = w.ViewState();
    // Gathered once, ahead of the loop, so that only the path building is timed.
    kv::CollectBounceScene(w.Figure(), &w.PlaneModel().conics, w.NearPointTolerance(), view.halfWidth,
                           view.halfHeight, scene);
    const kv::TPlaneDocValues& v = w.PlaneValues();
    kv::TBounceStart start;
    start.start = w.Figure().points[v.settings[kv::PsBounceFirst]];
    start.toward = w.Figure().points[v.settings[kv::PsBounceSecond]];
    start.impacts = 1000;
    std::vector<kv::TVec2> path;
    // An untimed build lets the vector grow to its full size before allocations are counted.
    kv::BuildBouncePath(scene, start, path);
    long runs = 0;
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        kv::BuildBouncePath(scene, start, path);
        ++runs;
        benchmark::DoNotOptimize(path.back());
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["objects"] =
        static_cast<double>(scene.lines.size() + scene.circles.size() + scene.ellipses.size() +
                            scene.parabolas.size() + scene.hyperbolas.size());
    state.counters["points"] = static_cast<double>(path.size());
    state.counters["allocs"] = runs ? static_cast<double>(allocations) / runs : 0;
}
BENCHMARK(BM_BounceBuild1000)->Unit(benchmark::kMillisecond);

void BM_BouncePaintCached(benchmark::State& state) {
    TBenchBounceWin w;
    kv::TBitmap bitmap(1000, 700);
    auto dc = kv::MakeBitmapDc(bitmap);
    w.DrawBouncePath(*dc); // builds the path
    w.DrawBouncePath(*dc); // the scratch scene takes its capacity
    // Read after the warm-up paints, so the "rebuilds" counter covers the timed frames alone; 0
    // means each of them used the cached path.
    const long builds = w.Bounce().Builds();
    long frames = 0;
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        w.DrawBouncePath(*dc);
        ++frames;
        kv::bench::KeepPicture(bitmap);
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / frames : 0;
    state.counters["rebuilds"] = static_cast<double>(w.Bounce().Builds() - builds);
}
BENCHMARK(BM_BouncePaintCached)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
