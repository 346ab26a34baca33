// The figure model's replay path: every replay resets the tables and adds the
// figure's points one by one, each taking the first free label.
#include <benchmark/benchmark.h>

#include "engine/model/FigureModel.h"

using namespace kv;

// Reset and refill the whole point table: 7878 label searches per replay.
static void BM_ReplayFullPointTable(benchmark::State& state) {
    TFigureModel model;
    for (auto _ : state) {
        model.ResetObjectTables();
        for (int i = 0; i < MaxPoints; ++i)
            benchmark::DoNotOptimize(model.AddPoint(i, 0, 0, -1));
    }
    state.SetItemsProcessed(state.iterations() * MaxPoints);
}
BENCHMARK(BM_ReplayFullPointTable);

// The label search on a full table whose only free code is the last one, after a
// label low in the table was taken again: the hint keeps the search short.
static void BM_FreeLabelCodeNearlyFull(benchmark::State& state) {
    TFigureModel model;
    model.ReserveObjects(MaxPoints - 1, 0, 0, 0, 0);
    for (auto _ : state) {
        model.ReserveObjects(-1, 0, 0, 0, 0);
        benchmark::DoNotOptimize(model.FreeLabelCode());
        model.ReserveObjects(1, 0, 0, 0, 0);
    }
}
BENCHMARK(BM_FreeLabelCodeNearlyFull);

// Reset alone: what a replay of an empty figure costs.
static void BM_ResetObjectTables(benchmark::State& state) {
    TFigureModel model(TFigureCapacities::Plane(true));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.ResetObjectTables());
}
BENCHMARK(BM_ResetObjectTables);

// A new model, as each window and each document read makes one: the object tables
// take their memory at once but build only the entries a figure reaches. Arguments:
// 0 the plane, 1 the hyperbolic plane, 2 the sphere.
static void BM_NewModel(benchmark::State& state) {
    const TFigureCapacities capacities = state.range(0) == 0   ? TFigureCapacities::Plane()
                                         : state.range(0) == 1 ? TFigureCapacities::Plane(true)
                                                               : TFigureCapacities::Spherical();
    for (auto _ : state) {
        TFigureModel model(capacities);
        benchmark::DoNotOptimize(model.segments.size());
    }
}
BENCHMARK(BM_NewModel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
