#pragma once
// The main of a benchmark program that draws text: text needs the application's
// font database, so the (offscreen) application starts before the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/Application.h"

#define KORVANE_BENCHMARK_MAIN_WITH_APP()                                                                    \
    int main(int argc, char** argv) {                                                                        \
        setenv("QT_QPA_PLATFORM", "offscreen", 0);                                                           \
        kv::TApplication app(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
