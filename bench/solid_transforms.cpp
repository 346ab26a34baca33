// The replay of the solid transformation, attach and hinge steps, as every animation
// frame and drag runs it, and the measurement of a solid figure in a formula: a polar
// tiling of 6 by 12 and a 24-sided prism, their images under each transformation
// (with reuse), a copy of the prism attached to a face of its image and a hinged
// polygon; then one formula with every form of measurement. Both report the
// allocations per run after the first (the goal is none).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "AllocationCounter.h"
#include "SolidBenchScene.h"
#include "engine/ExprEngine.h"
#include "solid/model/MeasureTokens.h"

using namespace kv;
using kvbench::BenchTexts;

namespace {

// Reference 39 stays -1: images reuse the points they fall on.
void AddTransformSteps(kvbench::TSolidBenchScene& s) {
    std::vector<TStep>& steps = s.steps;
    steps.push_back(BenchTexts(TStep(309, {1, 6, 12, 0, 1, 62}), "2")); // 0..61, 72 faces
    steps.push_back(BenchTexts(TStep(303, {24}), "1", "2"));            // 62..109, 26 faces
    steps.push_back(BenchTexts(TStep(445, {0, 1}), "3", "A-F_3"));
    steps.push_back(BenchTexts(TStep(446, {1, 0, 61}), "30", "A-F_3"));
    steps.push_back(BenchTexts(TStep(446, {2, 0, 1, 2}), "45", "", ""));
    steps.back().variant = 1;
    steps.push_back(BenchTexts(TStep(444, {5}), "-0.5", "A-F_3"));
    steps.push_back(BenchTexts(TStep(447, {0, 1, 2}), "", "A-F_3"));
    steps.push_back(BenchTexts(TStep(443, {0, 1, 2}), "1.5", "A-F_3"));
    // The prism (its first vertices 62, 63, 64) onto its own side face.
    steps.push_back(BenchTexts(TStep(455, {62, 63, 86, 63, 64, 87}), "K_1-F_3"));
    steps.push_back(BenchTexts(TStep(456, {62, 63, 64, 7}), "60"));
    s.Build();
}

void BM_ReplaySolidTransforms(benchmark::State& state) {
    kvbench::TSolidBenchScene s;
    AddTransformSteps(s);
    TReplayer replayer(*s.model.figure, s.table, s.env);
    replayer.Replay(s.steps);
    long runs = 0;
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(replayer.Replay(s.steps));
        ++runs;
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["points"] = s.model.figure->LastPoint() + 1;
    state.counters["faces"] = s.model.figure->LastFace() + 1;
    state.counters["allocs"] = runs ? static_cast<double>(allocations) / runs : 0;
}
BENCHMARK(BM_ReplaySolidTransforms)->Unit(benchmark::kMicrosecond);

class TBenchMeasureHooks : public TExprHooks {
public:
    explicit TBenchMeasureHooks(const TFigureModel& figure) : figure_(figure) {}
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        return EvalSolidMeasureTokens(engine, figure_);
    }

private:
    const TFigureModel& figure_;
};

void BM_SolidMeasureFormula(benchmark::State& state) {
    kvbench::TSolidBenchScene s;
    AddTransformSteps(s);
    TBenchMeasureHooks hooks(*s.model.figure);
    s.evaluator.SetHooks(&hooks);
    static const char formula[] =
        "<<ABCDE+ABC|ABD+[PER](A->V_2)+[SVOL](AB)+[CVOL](ABC)+[Z](H)+<ABC+[ARC](ABC)+A->Z_1";
    char text[sizeof formula];
    TVec3 value;
    long runs = 0;
    std::memcpy(text, formula, sizeof formula);
    s.evaluator.Evaluate(text, value);
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        std::memcpy(text, formula, sizeof formula);
        benchmark::DoNotOptimize(s.evaluator.Evaluate(text, value));
        ++runs;
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["allocs"] = runs ? static_cast<double>(allocations) / runs : 0;
}
BENCHMARK(BM_SolidMeasureFormula);

} // namespace
