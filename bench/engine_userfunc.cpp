// Calls of user functions are expanded inside every evaluation of a step text, so
// during replays and drags: the expansion alone and a whole evaluation with calls.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/UserFunctions.h"

using namespace kv;

namespace {

TUserFunctionList SampleList() {
    TUserFunctionList list;
    list.Append("F", "X*X+1");
    list.Append("MAX", "[F](X)-[SIN](X)");
    list.Append("G", "[MAX](X)+2X");
    list.Append("UNUSED", "X");
    return list;
}

class THooks : public TExprHooks {
public:
    TUserFunctionList list = SampleList();
    TUserFunctionExpander expander;
    int16_t ExpandUserFunctions(char* text, int limit) override { return expander.Expand(list, text, limit); }
};

} // namespace

// The expansion alone of one formula (copied afresh: it is expanded in place).
static void ExpandFormula(benchmark::State& state, const char* formula) {
    TUserFunctionList list = SampleList();
    TUserFunctionExpander expander;
    char text[MaxFormulaLength + 1];
    for (auto _ : state) {
        std::strcpy(text, formula);
        benchmark::DoNotOptimize(expander.Expand(list, text, MaxFormulaLength));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK_CAPTURE(ExpandFormula, NestedCalls, "[G](#*30)+[F](2)");
BENCHMARK_CAPTURE(ExpandFormula, NoCalls, "2[SIN](#*30)+$^2-[SQRT](3)");

static void BM_EvaluateFormulaWithCalls(benchmark::State& state) {
    THooks hooks;
    TExprEngine engine(2, &hooks);
    char text[64];
    TVec3 value;
    for (auto _ : state) {
        std::strcpy(text, "[G](#*30)+[F](2)");
        benchmark::DoNotOptimize(engine.Evaluate(text, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_EvaluateFormulaWithCalls);
