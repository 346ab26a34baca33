// The transformation steps as undo, drags, animation frames and tilings run them:
// one image pass of a rotation over a large figure (points, lines through them, the
// line index refilled), and the replay of a history that rotates a figure twelve
// times, each rotation turning the images of the one before.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "../tests/engine/StepMix.h"
#include "engine/exec/Transform.h"

using namespace kv;

// n points in pairs, a line through each pair, all selected; no reuse of points.
static void BM_RotateImagePass(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    kvtest::TEngineRig rig(3);
    TFigureModel& m = rig.model;
    for (int i = 0; i < points; ++i)
        m.AddPoint(i * 0.01L, (i % 7) * 0.3L, -1, -1);
    for (int i = 0; i + 1 < points; i += 2)
        m.AddSegment(static_cast<int16_t>(i), static_cast<int16_t>(i + 1));
    std::string range;
    m.DefinedLabelRange(range);
    TStep step = kvtest::TextStep(146, {0}, "30", "1", range.c_str());
    step.refs[39] = 1;
    const int p = m.LastPoint(), s = m.LastSegment();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.Run(step));
        m.ReserveObjects(p - m.LastPoint(), s - m.LastSegment(), 0, 0, 0);
    }
    state.counters["points"] = points;
    state.counters["lines"] = s + 1;
}
BENCHMARK(BM_RotateImagePass)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A mixed figure of 200 steps, then a rotation of all its points and eleven
// repetitions; one whole replay per iteration.
static void BM_ReplayTwelveRotations(benchmark::State& state) {
    kvtest::TEngineRig rig(4);
    kvtest::TStepMix mix(rig, 4);
    mix.Add(200);
    std::string range;
    rig.model.DefinedLabelRange(range);
    TStep rotation = kvtest::TextStep(146, {0}, "30", "1", range.c_str());
    rotation.refs[39] = 1;
    rig.Command(rotation);
    for (int k = 1; k < 12; ++k) {
        TStep again = rig.history.Steps().back();
        again.number = -1;
        again.variant = 1;
        rig.Command(again);
    }
    rig.Replay();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.Replay());
    state.counters["points"] = rig.model.LastPoint() + 1;
    state.counters["lines"] = rig.model.LastSegment() + 1;
}
BENCHMARK(BM_ReplayTwelveRotations)->Unit(benchmark::kMicrosecond);

// The line pass alone, with the index and with the comparison of every pair of lines
// it replaces: the copies of 1000 lines against the 1000 lines before the pass.
template <bool Indexed> static void BM_ImageLinePass(benchmark::State& state) {
    kvtest::TEngineRig rig(3);
    TFigureModel& m = rig.model;
    for (int i = 0; i < 2000; ++i)
        m.AddPoint(i * 0.01L, (i % 7) * 0.3L, -1, -1);
    for (int i = 0; i + 1 < 2000; i += 2)
        m.AddSegment(static_cast<int16_t>(i), static_cast<int16_t>(i + 1));
    TImageWork& work = rig.hooks.Images();
    for (int i = 0; i < 2000; ++i) {
        m.selected[i] = 1;
        work.imageOf[i] = static_cast<int16_t>((i + 2) % 2000);
    }
    TStep step(146);
    TExecContext ctx = rig.Context(step, true);
    const int s = m.LastSegment();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Indexed ? CreateImageLines(ctx, -1) : CreateImageLinesBruteForce(ctx, -1));
        m.ReserveObjects(0, s - m.LastSegment(), 0, 0, 0);
    }
}
BENCHMARK(BM_ImageLinePass<true>)->Name("BM_ImageLinePass/index")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageLinePass<false>)->Name("BM_ImageLinePass/pairs")->Unit(benchmark::kMicrosecond);

// The hyperbolic motions of one image pass: n points of the disk (or of the
// half-plane) rotated and dilated, or reflected in a geodesic; no reuse of points.
static void BM_HyperbolicImagePass(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const bool reflect = state.range(1) != 0;
    kvtest::TEngineRig rig(3, TFigureCapacities::Plane(true));
    TFigureModel& m = rig.model;
    m.hypModel = state.range(2) ? THypModel::HalfPlane : THypModel::Disk;
    for (int i = 0; i < points; ++i) {
        const Real t = i * 0.003L;
        if (m.hypModel == THypModel::Disk)
            m.AddPoint(0.8L * cosl(t) * (i % 5) / 5, 0.8L * sinl(t) * (i % 5) / 5, -1, -1);
        else
            m.AddPoint(cosl(t) * (i % 5), 0.2L + (i % 7) * 0.3L, -1, -1);
    }
    std::string range;
    m.DefinedLabelRange(range);
    TStep step = reflect ? kvtest::TextStep(147, {0, 1}, "", range.c_str())
                         : kvtest::TextStep(146, {0}, "30", "0.8", range.c_str());
    step.refs[39] = 1;
    const int p = m.LastPoint();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.Run(step));
        m.ReserveObjects(p - m.LastPoint(), 0, 0, 0, 0);
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_HyperbolicImagePass)
    ->ArgsProduct({{2000}, {0, 1}, {0, 1}})
    ->ArgNames({"points", "reflect", "halfplane"})
    ->Unit(benchmark::kMicrosecond);
