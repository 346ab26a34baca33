#pragma once
// The pixel floor of a layer benchmark: its lines written as plain pixels, and the
// layer and its floor timed alternately within each iteration, so that their ratio
// is measured under the same machine load.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "platform/DcTypes.h"

namespace kv::bench {

// The pixels of the line from a to b (b left out), each written once and tested
// against the w x h image (a layer's lines may end just outside it).
inline void PlainLine(uint32_t* bits, ptrdiff_t row, int w, int h, TPoint a, TPoint b, uint32_t colour) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y), sx = a.x < b.x ? 1 : -1,
              sy = a.y < b.y ? 1 : -1;
    int e = dx + dy, x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) bits[y * row + x] = colour;
        const int e2 = 2 * e;
        if (e2 >= dy) e += dy, x += sx;
        if (e2 <= dx) e += dx, y += sy;
    }
}

// Runs draw() and floor() alternately; the counters give each one's milliseconds
// and their ratio.
template <class TDraw, class TFloor> void DrawVersusFloor(benchmark::State& state, TDraw draw, TFloor floor) {
    double drawn = 0, plain = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        draw();
        const auto t1 = Clock::now();
        floor();
        const auto t2 = Clock::now();
        drawn += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawn / n;
    state.counters["floor_ms"] = plain / n;
    state.counters["ratio"] = plain > 0 ? drawn / plain : 0;
}

} // namespace kv::bench
