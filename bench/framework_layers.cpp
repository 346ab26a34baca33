// Painting the cached layers: bringing the stack up to date after the top layer or
// the middle one changed, at a typical window size.
#include <benchmark/benchmark.h>

#include "framework/LayerStack.h"
#include "platform/DeviceContext.h"

namespace {

void RedrawFrom(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    kv::TLayerStack stack;
    stack.Rebuild(2, 800, 600);
    const kv::TLayerStack::TDrawLayer draw = [](int i, kv::TDeviceContext& dc) {
        dc.SetPixel(i, i, kv::Rgb(0, 0, 0));
    };
    stack.Ensure(2, draw);
    for (auto _ : state) {
        stack.Invalidate(level);
        stack.Ensure(2, draw);
    }
}
BENCHMARK(RedrawFrom)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
