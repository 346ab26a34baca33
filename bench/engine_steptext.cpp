// Step descriptions and dispatch: a listing replay renders one description per step
// and every replay looks up one executor per step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "engine/model/StepText.h"

using namespace kv;

namespace {

// Times rendering of step descriptions from code lists, and executor lookup by step type. The
// figure answers the renderer's queries with constants and one prepared step, so the figure's own
// computations add almost nothing to the time. Figure, code lists and executor table are built
// before the timed loops.
class TBenchFigure : public TStepTextSource {
public:
    // The step member is initialised before this body runs, so its texts and references can be
    // filled here.
    TBenchFigure() {
        step.SetTexts("3", "45", "");
        step.refs[0] = 0;
        step.refs[1] = 1;
        step.refs[3] = 4;
        step.refs[4] = 1;
        step.refs[5] = 0;
    }
    const TStep& CurrentStep() const override { return step; }
    int LastPointIndex() const override { return 99; }
    // Codes equal indices, so points 0 to 99 agree with the range 0 to 99 given by
    // DefinedLabelRange; change them together.
    int PointLabelCode(int i) const override { return i; }
    Real PointParameter(int) const override { return 0.5; }
    // Returns the number of coordinates written; xyz[2] stays untouched.
    int PointCoordinates(int, Real* xyz) const override {
        xyz[0] = 1.25;
        xyz[1] = -3;
        return 2;
    }
    bool DefinedLabelRange(int& lowest, int& highest) const override {
        lowest = 0;
        highest = 99;
        return true;
    }
    TStepNumberFormat NumberFormat() const override { return {}; }
    // The views refer to string literals, so they remain valid after the call.
    std::string_view StringText(int id) const override {
        switch (id) {
        case 146:
            return "cor";
        case 230:
            return "espessura";
        case 231:
            return "estilo";
        case 189:
            return "segmento";
        case 199:
            return "graus";
        default:
            return "kiwi";
        }
    }
    std::string_view LineStyleName(int) const override { return "tracejado"; }

    TStep step{64};
};

void BM_RenderSegmentDescription(benchmark::State& state) {
    TBenchFigure figure;
    const std::vector<int16_t> codes = {4,  2, 32, 61, 32,  5,  189, 40, 1, 59,
                                        32, 2, 32, 5,  199, 41, 32,  30, 3};
    std::string out;
    for (auto _ : state) {
        StepText(figure, &out, codes, 256);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderSegmentDescription);

void BM_RenderNumbersAndCoordinates(benchmark::State& state) {
    TBenchFigure figure;
    const std::vector<int16_t> codes = {9, 32, 24, 32, 27, 32, 26};
    char line[256];
    for (auto _ : state) {
        StepText(figure, line, sizeof line, codes);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_RenderNumbersAndCoordinates);

void BM_FindExecutorForEveryType(benchmark::State& state) {
    TExecutorTable table;
    for (auto _ : state) {
        // Summing the hits and keeping the sum stops the compiler from dropping the lookups. One
        // iteration covers types 0 to 599, so divide its time by 600 for one lookup.
        int found = 0;
        for (int type = 0; type < 600; ++type)
            found += table.Find(type) != nullptr;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindExecutorForEveryType);

} // namespace
