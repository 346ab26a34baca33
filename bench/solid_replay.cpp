// The replay of a figure of plane cuts, as every animation frame and drag runs it:
// the library's largest solids side by side (the truncated icosidodecahedron, the
// great icosahedron, the triaugmented truncated dodecahedron, the snub dodecahedron
// and the rhombicosidodecahedron), each cut by a plane through its middle, two of them
// by an oriented cut whose upper side is discarded, a turned copy of one cut solid,
// and a box cut whose section a SLICE formula measures. Goal: within one 60 Hz frame (16 ms) per replay,
// nothing allocated after the first.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SolidBenchScene.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"

using namespace kv;
using kvbench::BenchTexts;

namespace {

// SLICE answered on the scene's figure, on scratch of its own.
class TBenchSliceHooks : public TExprHooks {
public:
    explicit TBenchSliceHooks(const TSolidModel& model) : model_(model) {}
    int16_t EvalSectionTokens(TExprEngine& engine) override {
        return EvalSolidSectionTokens(engine, *model_.figure, work_, model_.planeTolerance);
    }

private:
    const TSolidModel& model_;
    TCutWork work_;
};

std::string BenchNumber(Real v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12Lg", v);
    return text;
}

struct TCutScene : kvbench::TSolidBenchScene {
    TCutScene() : slice(model) { evaluator.SetHooks(&slice); }
    // Runs a step as its first execution and keeps it.
    void Run(TStep s) {
        s.number = static_cast<int16_t>(steps.size());
        TExecContext ctx{*model.figure, s, true, env};
        table.Execute(s.type, ctx, nullptr);
        steps.push_back(s);
    }
    // A cut of the points first..last by the plane through their mean across `normal`.
    void Cut(int first, int last, TVec3 normal, int16_t type, bool discard) {
        TFigureModel& m = *model.figure;
        TVec3 mean;
        for (int i = first; i <= last; ++i)
            mean = mean + m.points3[i];
        mean = (1.0L / (last - first + 1)) * mean;
        std::string solids;
        m.LabelOf(first, solids);
        solids += "-";
        m.LabelOf(last, solids);
        TStep s(type);
        s.SetText(BenchNumber(normal.x) + "," + BenchNumber(normal.y) + "," + BenchNumber(normal.z) + "," +
                  BenchNumber(Vec3Dot(normal, mean)) + ",");
        if (type == 450) {
            // Through the middle vertex, perpendicular to the line of the first two.
            s = TStep(450, {static_cast<int16_t>((first + last) / 2), static_cast<int16_t>(first),
                            static_cast<int16_t>(first + 1)});
        }
        SetSurfaceStepText(s, 2, solids);
        s.lastPoint = static_cast<int16_t>(m.LastPoint() + CutRoomCount(model, solids));
        Run(s);
        if (discard) {
            // The side of the vertex farthest from the plane goes.
            int16_t far = static_cast<int16_t>(first);
            for (int i = first; i <= last; ++i)
                if (fabsl(PlaneValue(model.cuttingPlane, m.points3[i])) >
                    fabsl(PlaneValue(model.cuttingPlane, m.points3[far])))
                    far = static_cast<int16_t>(i);
            TStep d = s;
            d.type = type == 450 ? 451 : 449;
            d.refs[type == 450 ? 5 : 3] = far;
            d.lastPoint = m.LastPoint();
            Run(d);
        }
    }
    TBenchSliceHooks slice;
};

// Builds the figure; the first point of the box.
int BuildCutScene(TCutScene& s) {
    TFigureModel& m = *s.model.figure;
    const TVec3 normals[] = {{0, 0, 1}, {0.6L, 0, 0.8L}, {0, 0.8L, 0.6L}, {0, 0, 1}, {0.48L, 0.6L, 0.64L}};
    int k = 0, cutFirst = 0;
    for (const int16_t type : {332, 336, 571, 330, 325}) {
        const int first = m.LastPoint() + 1;
        s.Run(BenchTexts(TStep(type), "1"));
        const int last = m.LastPoint();
        const bool oriented = k == 1 || k == 3;
        s.Cut(first, last, normals[k], oriented ? 450 : 448, oriented);
        cutFirst = first;
        ++k;
    }
    // A copy of the last cut solid, with its new points, turned by 30 degrees about the
    // line of its first two vertices; images on existing points are reused.
    std::string cut;
    m.LabelOf(cutFirst, cut);
    cut += "-";
    m.LabelOf(m.LastPoint(), cut);
    TStep turn(446, {1, static_cast<int16_t>(cutFirst), static_cast<int16_t>(cutFirst + 1)});
    s.Run(BenchTexts(turn, "30", cut.c_str()));
    const int first = m.LastPoint() + 1;
    s.Run(BenchTexts(TStep(301), "2", "2", "2"));
    s.Cut(first, m.LastPoint(), {0, 0, 1}, 448, false);
    return first;
}

// The SLICE formula of the box: three of its cut points, then its vertices and cut points.
std::string SliceFormula(const TFigureModel& m, int box) {
    std::string plane, list;
    int named = 0;
    for (int i = box; i <= m.LastPoint(); ++i) {
        if (!m.defined[i]) continue;
        m.LabelOf(i, list);
        if (i >= box + 8 && named < 3) m.LabelOf(i, plane), ++named;
    }
    return "[SLICE](" + plane + "," + list + ")";
}

void BM_ReplayPlaneCuts(benchmark::State& state) {
    TCutScene s;
    const int box = BuildCutScene(s);
    TFigureModel& m = *s.model.figure;
    const std::string formula = SliceFormula(m, box);
    TReplayer replayer(m, s.table, s.env);
    // The first replay and evaluation take the scratch they keep.
    replayer.Replay(s.steps);
    std::string text = formula;
    TVec3 value;
    s.evaluator.Evaluate(text, value);
    long runs = 0;
    Real area = 0;
    kvtest::StartCountingAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(replayer.Replay(s.steps));
        text = formula;
        s.evaluator.Evaluate(text, value);
        area = value.x;
        ++runs;
    }
    const long allocations = kvtest::StopCountingAllocations();
    state.counters["points"] = m.LastPoint() + 1;
    state.counters["faces"] = m.LastFace() + 1;
    state.counters["slice"] = static_cast<double>(area);
    state.counters["allocs"] = runs ? static_cast<double>(allocations) / runs : 0;
}
BENCHMARK(BM_ReplayPlaneCuts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
