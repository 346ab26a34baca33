// Data collection, as every drag step and animation frame runs it while "&Coletar"
// is on: six measurement texts evaluated and compared with the stored samples.
#include <benchmark/benchmark.h>

#include "AppMain.h"
#include "engine/win/MacWin.h"

namespace {

class TBenchWin : public kv::TMacWin {
public:
    TBenchWin() : TMacWin(nullptr, "dados") {
        for (const char* formula : {"#*2", "$+#", "sin(#)", "#^2+$", "3*@", "#-&"})
            AddMeasure(formula, 0, true);
    }
};

// A sample equal to the last of `stored` samples is discarded after the comparison
// with every one of them.
void BM_CollectDiscarded(benchmark::State& state) {
    TBenchWin w;
    const int stored = static_cast<int>(state.range(0));
    for (int i = 0; i < stored; ++i) {
        w.Expr().AnimVar(0).value = i * 0.001L;
        w.CollectDataSample();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(w.CollectDataSample());
    state.counters["samples"] = static_cast<double>(w.DataSamples().size());
}
BENCHMARK(BM_CollectDiscarded)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
