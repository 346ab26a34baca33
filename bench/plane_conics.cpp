// The conics of a plane window drawn on a 1000 x 700 off-screen bitmap: 40 three-point
// conics (ellipses, hyperbolas, directrix conics with a formula, parabolas) and 40
// five-point conics of every drawable kind, recomputed from their points as every
// paint of the figure layer does. "allocs" counts allocations per frame after warm-up.
#include <random>

#include "AllocationCounter.h"
#include "AppMain.h"
#include "plane/FigrEWin.h"
#include "plane/model/Conics.h"
#include "plane/paint/ConicPaint.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

class TBenchConicWin : public kv::TFigrEWin {
public:
    TBenchConicWin() : TFigrEWin(nullptr, "bench", false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        SetViewByCentre(0, 0, 10);
    }
};

void Fill(TBenchConicWin& w) {
    kv::TFigureModel& f = w.Figure();
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> x(-8, 8), y(-6, 6);
    const char* formulas[] = {"1.0", "0.5", "1", "2*1.5"};
    for (int i = 0; i < 40; ++i) {
        kv::TPlaneConic c;
        for (auto& p : c.points)
            p = f.AddPoint(x(rng), y(rng), 0, -1);
        c.kind = static_cast<int16_t>(i % 3);
        c.expression = formulas[i % 4];
        c.colour = static_cast<int16_t>(1 + i % 5);
        w.PlaneModel().conics.push_back(c);
    }
    for (int i = 0; i < 40; ++i) {
        kv::TConic5Node n;
        kv::InitConic5Node(&n);
        for (int k = 0; k < 5; ++k) {
            // Every fourth set has three collinear points: a pair of lines.
            const bool onLine = i % 4 == 0 && k < 3;
            n.points[k] = onLine ? f.AddPoint(k, 0.5 * k, 0, -1) : f.AddPoint(x(rng), y(rng), 0, -1);
        }
        n.colour = static_cast<int16_t>(2 + i % 4);
        w.PlaneModel().conics5.push_back(n);
    }
    f.AddSegment(0, 1);
    w.History().BeginStep(111, {0, 1, 0, 0, 0});
    w.RunPendingStep(true);
    w.CommitStep();
}

void BM_PlaneConics(benchmark::State& state) {
    TBenchConicWin w;
    Fill(w);
    kv::TBitmap bitmap(1000, 700);
    auto dc = kv::MakeBitmapDc(bitmap);
    kv::DrawConics(w.PaintContext(*dc)); // warm-up
    long frames = 0;
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        kv::DrawConics(w.PaintContext(*dc));
        ++frames;
        kv::bench::KeepPicture(bitmap);
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_PlaneConics)->Unit(benchmark::kMillisecond);

// The five-point solve and classification alone.
void BM_Conic5Compute(benchmark::State& state) {
    const kv::TVec2 points[5] = {{3, 0.1L}, {0.2L, 2}, {-3, 0}, {0, -2}, {1.8L, 1.6L}};
    kv::TConic5Node node;
    kv::InitConic5Node(&node);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::ComputeConic5(points, &node));
        benchmark::DoNotOptimize(node.shape[0]);
    }
}
BENCHMARK(BM_Conic5Compute);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
