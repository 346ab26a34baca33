// The lookups that step executors run at every replay: keeping the ordered point
// list of a line (plane and hyperbolic arc) and finding existing objects in large
// tables.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"

using namespace kv;

namespace {

constexpr int LinePoints = MaxPointsOnSegment;

// Points 0..n-1 on a line (plane) or on one geodesic of the disk (hyperbolic), in a
// scrambled order along it.
void PlacePoints(TFigureModel& m, bool hyperbolic) {
    for (int i = 0; i < LinePoints; ++i) {
        const Real s = static_cast<Real>((i * 17) % LinePoints + 1) / (LinePoints + 1);
        if (hyperbolic) {
            // The geodesic with ideal ends at 70 and 110 degrees.
            const Real half = 20 * DegToRad, phi = (200 + 140 * s) * DegToRad;
            m.AddPoint(std::tan(half) * std::cos(phi), 1 / std::cos(half) + std::tan(half) * std::sin(phi), 0,
                       -1);
        } else {
            m.AddPoint(s, 2 * s, 0, -1);
        }
    }
}

void InsertAlong(benchmark::State& state, bool hyperbolic) {
    TFigureModel m(TFigureCapacities::Plane(hyperbolic));
    PlacePoints(m, hyperbolic);
    const int16_t line = m.AddSegment(0, 1);
    if (hyperbolic) m.HyperbolicSegmentCurve(line, 0, 1);
    for (auto _ : state) {
        m.segments[line].count = 2;
        for (int16_t p = 2; p < LinePoints; ++p)
            benchmark::DoNotOptimize(InsertPointInLine(m, p, line));
    }
    state.SetItemsProcessed(state.iterations() * (LinePoints - 2));
}

} // namespace

static void BM_InsertPointsAlongPlaneLine(benchmark::State& state) {
    InsertAlong(state, false);
}
BENCHMARK(BM_InsertPointsAlongPlaneLine);

static void BM_InsertPointsAlongHyperbolicArc(benchmark::State& state) {
    InsertAlong(state, true);
}
BENCHMARK(BM_InsertPointsAlongHyperbolicArc);

// The line through two points when it is the last of a full segment table.
static void BM_FindLineThroughFullTable(benchmark::State& state) {
    TFigureModel m;
    for (int i = 0; i < 200; ++i)
        m.AddPoint(i, 0, 0, -1);
    while (m.AddSegment(static_cast<int16_t>((m.LastSegment() + 1) % 150), 150) >= 0) {
    }
    m.segments[m.LastSegment()] = TSegmentRec(198, 199, 0, 1, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindLineThrough(m, 199, 198));
    state.SetItemsProcessed(state.iterations() * MaxSegments);
}
BENCHMARK(BM_FindLineThroughFullTable);

// A face equal to the last of a full face table of the solid window.
static void BM_FindEqualFaceFullTable(benchmark::State& state) {
    TFigureModel m(TFigureCapacities::Solid());
    for (int i = 0; i < 40; ++i)
        m.AddPoint3D(i, 0, 0, 0, -1);
    for (int i = 0; i < MaxFaces; ++i) {
        const int16_t v[4] = {static_cast<int16_t>(i % 30), static_cast<int16_t>(i % 30 + 1),
                              static_cast<int16_t>(i % 30 + 2),
                              static_cast<int16_t>(i == MaxFaces - 1 ? 39 : 35)};
        TFaceRec f;
        f.SetVertices(4, v);
        m.AddFace(f);
    }
    TFaceRec query = m.faces[MaxFaces - 1];
    for (auto _ : state)
        benchmark::DoNotOptimize(FindEqualFace(m, query, m.LastPoint(), m.LastFace()));
    state.SetItemsProcessed(state.iterations() * MaxFaces);
}
BENCHMARK(BM_FindEqualFaceFullTable);
