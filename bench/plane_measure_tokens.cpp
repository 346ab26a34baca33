// Formulas that measure the plane figure, evaluated through the window's evaluator as
// every replay and drag does for measurement texts and typed coordinates. Besides the
// time, the counter "allocs" gives the allocations per evaluation after warm-up
// (the goal is none).
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "AppMain.h"
#include "plane/FigrEWin.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        std::memcpy(text, formula, length);
        benchmark::DoNotOptimize(w.Evaluate(text, value));
        ++evaluations;
    }
    counting = false;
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
