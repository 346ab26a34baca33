// The spherical rotation with reuse as a replay runs it: 2000 selected points of a
// 5000-point figure turned by 30 degrees, most images falling on points already there.
// The reuse lookups go through the solid model's grid; the images beyond the figure are
// given back before every run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/ExprEngine.h"
#include "engine/exec/Transform.h"
#include "kernel/Random.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/model/SphereModel.h"

using namespace kv;

namespace {

void BM_SphereRotate2000Of5000(benchmark::State& state) {
    TSphereModel model;
    TFigureModel& m = *model.figure;
    TExprEngine evaluator{3};
    TRandom random{3};
    TSphereHooks hooks{model};
    TExecEnvironment env{evaluator, random, hooks, hooks};
    const TVec3 axis{0, 0, 1};
    const Real turn =
        static_cast<Real>(30) * static_cast<Real>(3.141592653589793238462643383279502884L) / 180;
    const Real c = cosl(turn), s = sinl(turn);
    m.AddPoint3D(axis.x, axis.y, axis.z, -1, -1);
    TVec3 base[2999];
    for (TVec3& p : base) {
        p = RandomSpherePoint(random);
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
    }
    for (int k = 0; k < 2000; ++k) {
        const TVec3 p = Vec3RotateAboutAxis(axis, c, s, base[k]);
        m.AddPoint3D(p.x, p.y, p.z, -1, -1);
    }
    // A tenth of the copies are missing: those images are new points.
    for (int i = 3000; i <= 4999; i += 10)
        m.defined[i] = 0;
    const TFigureModel::TTableEnds ends = m.TableEnds();
    TStep step(146, {0});
    step.SetTexts("30", "1", "");
    step.variant = 1;
    const auto select = [&m] {
        std::fill(m.imageFlags.begin(), m.imageFlags.end(), uint8_t{0});
        for (int i = 1; i <= 2000; ++i)
            m.imageFlags[i] = 1;
    };
    // The command's first execution stores what the replays keep to.
    select();
    TExecContext first{m, step, true, env};
    if (StepRotateDilate(first, nullptr) != 0) state.SkipWithError("the rotation failed");
    const int made = m.LastPoint();
    for (auto _ : state) {
        m.GiveBackTo(ends);
        select();
        TExecContext ctx{m, step, false, env};
        benchmark::DoNotOptimize(StepRotateDilate(ctx, nullptr));
    }
    if (m.LastPoint() != made) state.SkipWithError("a replay made other points");
    state.counters["new points"] = static_cast<double>(made - 4999);
}
BENCHMARK(BM_SphereRotate2000Of5000)->Unit(benchmark::kMillisecond);

} // namespace
