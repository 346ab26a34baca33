// The graph window's trace: # from 0 to 1 in 200 steps, each step rebuilding the
// source, evaluating both axis formulas and drawing a segment on a 600 x 600
// off-screen bitmap; and the marker of mode 5 (cross lines, dot and values).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/win/GraphWin.h"
#include "engine/win/MacWin.h"
#include "platform/Application.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

class TSourceWin : public kv::TMacWin {
public:
    TSourceWin() : TMacWin(nullptr, "fonte") {
        AddMeasure("#", 0, true);
        AddMeasure("#*#-2*#", 0, true);
    }
};

struct TGraphRig {
    TGraphRig() : graph(source) {
        graph.MoveWindow({0, 0, 600, 600});
        graph.Measures() = source.Measures();
        graph.SetChoices(0, 1);
        graph.TakeAxisRanges(kv::GraphAllVariables);
        graph.EngineModel().traces.Append(kv::TTrace(kv::TraceKindFigure, true, 0, 0, 0, 1, 200, 4, 0));
    }
    TSourceWin source;
    kv::TGraphWin graph;
};

void BM_GraphTrace200Steps(benchmark::State& state) {
    TGraphRig rig;
    kv::TBitmap bitmap(600, 600);
    auto dc = kv::MakeBitmapDc(bitmap);
    for (auto _ : state) {
        rig.graph.DrawTrace(*dc, 0);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_GraphTrace200Steps)->Unit(benchmark::kMicrosecond);

void BM_GraphMarkerMode5(benchmark::State& state) {
    TGraphRig rig;
    rig.source.EngineModel().graph.markerMode = 5;
    rig.graph.UpdateCurrentPoint();
    kv::TBitmap bitmap(600, 600);
    auto dc = kv::MakeBitmapDc(bitmap);
    for (auto _ : state) {
        rig.graph.DrawMarker(*dc);
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_GraphMarkerMode5)->Unit(benchmark::kMicrosecond);

} // namespace

// Text needs the application's font database.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
