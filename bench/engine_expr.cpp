// Formula evaluation: step texts are evaluated again at every replay, drag step and
// animation frame, so one evaluation must stay far below a frame's budget.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/ExprEngine.h"

using namespace kv;

static void BM_EvaluateTypicalFormula(benchmark::State& state) {
    TExprEngine engine;
    const char* formula = "2[SIN](#*30)+$^2-[SQRT](3)";
    char text[64];
    TVec3 value;
    for (auto _ : state) {
        std::strcpy(text, formula); // evaluation removes blanks in place
        benchmark::DoNotOptimize(engine.Evaluate(text, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_EvaluateTypicalFormula);

static void BM_EvaluateNumber(benchmark::State& state) {
    TExprEngine engine;
    char text[16];
    TVec3 value;
    for (auto _ : state) {
        std::strcpy(text, "0.5");
        benchmark::DoNotOptimize(engine.Evaluate(text, value));
    }
}
BENCHMARK(BM_EvaluateNumber);
