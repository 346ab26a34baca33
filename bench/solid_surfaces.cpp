// The replay of curved-object steps, as every animation frame and drag runs it: unit
// and axis cylinders, frustums and cones, spheres in every form, circles on a sphere,
// a stack of 5 x 5 x 5 spheres, the intersections of lines, spheres, discs and cones,
// and attribute steps on faces and objects.

#include <benchmark/benchmark.h>

#include <vector>

#include "SolidBenchScene.h"
#include "solid/exec/SurfaceSteps.h"

using namespace kv;
using kvbench::BenchTexts;

namespace {

// Every reference listed, from reference 0 on.
TStep SurfaceRefsBench(int16_t type, std::initializer_list<int16_t> refs) {
    TStep s(type);
    int i = 0;
    for (int16_t r : refs)
        s.refs[i++] = r;
    return s;
}

// The curved objects, intersections and attributes of the figure.
void AddSurfaceSteps(kvbench::TSolidBenchScene& s) {
    std::vector<TStep>& steps = s.steps;
    // Points 0..8 by their coordinates.
    const char* points[][3] = {{"0", "0", "0"}, {"4", "0", "0"},      {"0", "4", "0"},
                               {"0", "0", "4"}, {"1", "1", "1"},      {"1", "1", "3"},
                               {"3", "1", "1"}, {"-3", "1.2", "1.1"}, {"4", "1.2", "1.3"}};
    for (auto& p : points)
        steps.push_back(BenchTexts(TStep(422, {0}), p[0], p[1], p[2]));
    steps.push_back(BenchTexts(TStep(351, {0, -1, -1, 4}), "1", "2"));
    steps.push_back(BenchTexts(TStep(351, {1, 0, 3, 2}), "2", "", "0.5"));
    steps.push_back(BenchTexts(TStep(351, {2, 4, 5, 1}), "1.5"));
    steps.push_back(BenchTexts(TStep(352, {0, 3}), "3"));
    steps.push_back(BenchTexts(TStep(357, {4, 5}), "30"));
    steps.push_back(BenchTexts(TStep(358, {4, 6, 5}), "45"));
    steps.push_back(TStep(359, {4, 5, 6, 1}));
    steps.push_back(TStep(361, {4, 5, 0}));
    steps.push_back(TStep(363, {0, 1, 2, 3}));
    steps.push_back(BenchTexts(TStep(365, {4, 5}), "0.25"));
    steps.push_back(TStep(366, {0, 1, 2, 3}));
    steps.push_back(BenchTexts(TStep(369, {5, 250, 125}), "0.5"));
    steps.push_back(BenchTexts(TStep(370, {4, 6, 5}), "20", "-60"));
    steps.push_back(BenchTexts(TStep(373, {7, 8, 0, 1, 2}), "PQ", "ABC"));
    steps.push_back(BenchTexts(TStep(374, {7, 8, 4, 5}), "PQ", "EF"));
    steps.push_back(BenchTexts(TStep(375, {4, 5, 6, 5}), "EF", "GF"));
    steps.push_back(SurfaceRefsBench(376, {4, 5, 4, 5, -1, -1, KindCone}));
    steps.push_back(SurfaceRefsBench(378, {7, 8, 4, 5, -1, -1, KindCone}));
    TStep face(380, {0, 1, 2});
    face.variant = 1;
    face.refs[StepRefCount - 1] = 3;
    steps.push_back(BenchTexts(face, "ABC"));
    steps.push_back(TStep(381, {0, 7}));
    steps.push_back(TStep(384, {0}));
    TStep centre(387, {0});
    centre.variant = 1;
    steps.push_back(BenchTexts(centre, "ABC"));
    steps.push_back(TStep(383));
    s.Build();
}

void BM_ReplaySurfaceSteps(benchmark::State& state) {
    kvbench::TSolidBenchScene s;
    AddSurfaceSteps(s);
    TReplayer replayer(*s.model.figure, s.table, s.env);
    for (auto _ : state)
        benchmark::DoNotOptimize(replayer.Replay(s.steps));
    state.counters["points"] = s.model.figure->LastPoint() + 1;
    state.counters["surfaces"] = s.model.figure->LastSurface() + 1;
    state.counters["undefined"] = [&s] {
        int n = 0;
        for (int i = 0; i <= s.model.figure->LastPoint(); ++i)
            n += s.model.figure->defined[i] == 0;
        return n;
    }();
}
BENCHMARK(BM_ReplaySurfaceSteps);

} // namespace
