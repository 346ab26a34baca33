// Formulas that measure the plane figure, evaluated through the window's evaluator as
// every replay and drag does for measurement texts and typed coordinates. Besides the
// time, the counter "allocs" gives the allocations per evaluation after warm-up
// (the goal is none).
#include <cmath>
#include <cstring>

#include "AllocationCounter.h"
#include "AppMain.h"
#include "plane/FigrEWin.h"

namespace {

class TBenchPlaneWin : public kv::TFigrEWin {
public:
    TBenchPlaneWin(bool hyperbolic, bool halfPlane)
        : TFigrEWin(nullptr, "bench", hyperbolic, halfPlane, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        // A..Z on a circle inside the disk (and its half-plane image).
        for (int k = 0; k < 26; ++k) {
            kv::TVec2 p(0.7L * std::cos(k * 0.24L), 0.7L * std::sin(k * 0.24L));
            if (halfPlane) kv::DiskToHalfPlane(p);
            Figure().AddPoint(p.x, p.y, 0, -1);
        }
    }
};

void Measure(benchmark::State& state, bool hyperbolic, bool halfPlane, const char* formula) {
    TBenchPlaneWin w(hyperbolic, halfPlane);
    char text[256];
    const size_t length = std::strlen(formula) + 1;
    kv::TVec3 value;
    std::memcpy(text, formula, length);
    w.Evaluate(text, value); // warm-up: the evaluator's buffers grow once
    long evaluations = 0;
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        std::memcpy(text, formula, length);
        benchmark::DoNotOptimize(w.Evaluate(text, value));
        ++evaluations;
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["allocs"] = evaluations ? static_cast<double>(allocations) / evaluations : 0;
}

constexpr const char* Mixed = "AB+[PER](A->Z)+<ABC+[ARC](CDE)+[SECTOR](FGH)+[CIR](IJ)+[X](K)*[Y](L)";
constexpr const char* Polygon = "A->Z";

void BM_PlaneMeasuresEuclidean(benchmark::State& state) {
    Measure(state, false, false, Mixed);
}
BENCHMARK(BM_PlaneMeasuresEuclidean);

void BM_PlaneMeasuresDisk(benchmark::State& state) {
    Measure(state, true, false, Mixed);
}
BENCHMARK(BM_PlaneMeasuresDisk);

void BM_PlaneMeasuresHalfPlane(benchmark::State& state) {
    Measure(state, true, true, Mixed);
}
BENCHMARK(BM_PlaneMeasuresHalfPlane);

void BM_PlaneAreaOf26GonDisk(benchmark::State& state) {
    Measure(state, true, false, Polygon);
}
BENCHMARK(BM_PlaneAreaOf26GonDisk);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
