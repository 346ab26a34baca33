// The cells of a full Voronoi window (24 sites in a 1000 x 700 pixel view of
// 20 x 14 world units), recomputed as they are on every move of a dragged site:
// the dragged site walks a small circle, so each run sees a fresh configuration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "special/voronoi/VoronoiCells.h"

namespace {

void BM_VoronoiCellsOfAFullWindow(benchmark::State& state) {
    const kv::TVoronoiRect view{-10, 10, -7, 7};
    kv::TVec2 sites[kv::VoronoiMaxSites];
    std::mt19937 rng(1936);
    std::uniform_real_distribution<double> ux(-10, 10), uy(-7, 7);
    for (kv::TVec2& s : sites)
        s = {ux(rng), uy(rng)};
    const kv::TVec2 centre = sites[0];
    kv::TVoronoiCell cells[kv::VoronoiMaxSites];
    int step = 0;
    for (auto _ : state) {
        const long double a = 0.01L * step++;
        sites[0] = {centre.x + 0.5L * std::cos(a), centre.y + 0.5L * std::sin(a)};
        kv::VoronoiCellsOf(sites, kv::VoronoiMaxSites, view, cells);
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_VoronoiCellsOfAFullWindow)->Unit(benchmark::kMicrosecond);

} // namespace
