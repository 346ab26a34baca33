// The Penrose tiling's hot paths: replaying the moves (undo, redo, rotation and
// loading all rebuild this way), the look-ups and the hit test, on a tiling of
// about 600 tiles grown with forced tiles; and loading and undoing on the largest
// tiling the tables hold (a generated move list of a deflated sun's patch).
#include <benchmark/benchmark.h>

#include <vector>

#include "kernel/Random.h"
#include "special/penrose/PenroseTiling.h"

namespace {

using namespace kv;

#include "special_penrose_moves.inc"

std::vector<TPenroseMove> FullMoves() {
    std::vector<TPenroseMove> moves;
    for (const auto& m : FullTilingMoves)
        moves.push_back(TPenroseMove{m[0], m[1], m[2], m[3], 0});
    // One user action at the end: the last twenty moves undo together.
    for (size_t i = moves.size() - 20; i + 1 < moves.size(); ++i)
        moves[i].endOfAction = 1;
    return moves;
}

// A pattern load: reset, the moves copied in, the whole replay.
void BM_LoadFullTiling(benchmark::State& state) {
    const std::vector<TPenroseMove> moves = FullMoves();
    TPenroseTiling p(TPenroseKind::Kites);
    for (auto _ : state) {
        p.LoadMoves(FullTilingOrientation, moves.data(), static_cast<int>(moves.size()));
        benchmark::DoNotOptimize(p.LastTile());
    }
    state.counters["tiles"] = p.LastTile() + 1;
    state.counters["edges"] = p.LastEdge() + 1;
}
BENCHMARK(BM_LoadFullTiling)->Unit(benchmark::kMillisecond);

// Undoing the last action: a full replay of everything before it (a load puts it
// back between the timed undos).
void BM_UndoOnFullTiling(benchmark::State& state) {
    const std::vector<TPenroseMove> moves = FullMoves();
    TPenroseTiling p(TPenroseKind::Kites);
    p.LoadMoves(FullTilingOrientation, moves.data(), static_cast<int>(moves.size()));
    for (auto _ : state) {
        p.Undo();
        benchmark::DoNotOptimize(p.LastTile());
        state.PauseTiming();
        p.LoadMoves(FullTilingOrientation, moves.data(), static_cast<int>(moves.size()));
        state.ResumeTiming();
    }
    state.counters["tiles"] = p.LastTile() + 1;
}
BENCHMARK(BM_UndoOnFullTiling)->Unit(benchmark::kMillisecond);

TPenroseTiling& Grown(TPenroseKind kind) {
    static TPenroseTiling* tilings[2] = {nullptr, nullptr};
    TPenroseTiling*& p = tilings[kind == TPenroseKind::Kites ? 0 : 1];
    if (p) return *p;
    p = new TPenroseTiling(kind);
    p->Rules().forced = true;
    const TPenroseMove first{0, 0, 1, 7, 0};
    p->LoadMoves(0, &first, 1);
    TRandom rng(kind == TPenroseKind::Kites ? 1 : 3);
    for (int i = 0; i < 5000 && p->LastTile() < 600; ++i) {
        std::vector<int16_t> free;
        for (int16_t e = 0; e <= p->LastEdge(); ++e)
            if ((p->Edge(e).side[0] < 0) != (p->Edge(e).side[1] < 0)) free.push_back(e);
        if (free.empty()) break;
        p->AttachAtEdge(free[static_cast<size_t>(rng.Next31()) % free.size()],
                        static_cast<int16_t>(rng.Next31() % 2));
    }
    return *p;
}

void BM_ReplayMoves(benchmark::State& state) {
    TPenroseTiling& p = Grown(static_cast<TPenroseKind>(state.range(0)));
    for (auto _ : state) {
        p.ResetTiling(p.Orientation());
        p.ReplayMoves();
        benchmark::DoNotOptimize(p.LastTile());
    }
    state.counters["tiles"] = p.LastTile() + 1;
}
BENCHMARK(BM_ReplayMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FindVertex(benchmark::State& state) {
    TPenroseTiling& p = Grown(TPenroseKind::Kites);
    int16_t v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindVertex(p.Vertex(v)));
        v = static_cast<int16_t>((v + 1) % (p.LastVertex() + 1));
    }
}
BENCHMARK(BM_FindVertex);

void BM_FindEdge(benchmark::State& state) {
    TPenroseTiling& p = Grown(TPenroseKind::Kites);
    int16_t e = 0;
    for (auto _ : state) {
        bool from = false;
        benchmark::DoNotOptimize(p.FindEdge(p.Edge(e).second, p.Edge(e).first, &from));
        e = static_cast<int16_t>((e + 1) % (p.LastEdge() + 1));
    }
}
BENCHMARK(BM_FindEdge);

void BM_TileAtPoint(benchmark::State& state) {
    TPenroseTiling& p = Grown(TPenroseKind::Kites);
    int16_t t = 0;
    for (auto _ : state) {
        const TPenroseTile& x = p.Tile(t);
        const TVec2 c = 0.25L * (p.Vertex(x.v[0]) + p.Vertex(x.v[1]) + p.Vertex(x.v[2]) + p.Vertex(x.v[3]));
        benchmark::DoNotOptimize(p.TileAtPoint(c));
        t = static_cast<int16_t>((t + 1) % (p.LastTile() + 1));
    }
}
BENCHMARK(BM_TileAtPoint);

} // namespace
