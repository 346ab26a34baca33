// The engine's document blocks as a document body holds them: history, user functions
// and graph settings one after another. Whatever each reader accepts must hold sound
// values, write out and read back to the same bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "engine/io/EngineBlocks.h"

using namespace kv;

namespace {

template <typename Read, typename Write>
void RoundTrip(const std::vector<uint8_t>& bytes, Read read, Write write) {
    TBinaryReader again(bytes);
    FUZZ_CHECK(read(again) == 0);
    FUZZ_CHECK(again.AtEnd());
    TBinaryWriter w;
    write(w);
    FUZZ_CHECK(w.Data() == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader r(data, size);

    std::vector<TStep> steps;
    if (ReadHistoryBlock(r, &steps) != 0) return 0;
    for (size_t i = 0; i < steps.size(); ++i)
        FUZZ_CHECK(steps[i].number == static_cast<int16_t>(i));
    TBinaryWriter history;
    FUZZ_CHECK(WriteHistoryBlock(history, steps));
    RoundTrip(
        history.Data(), [&](TBinaryReader& in) { return ReadHistoryBlock(in, &steps); },
        [&](TBinaryWriter& w) { WriteHistoryBlock(w, steps); });

    std::vector<TUserFunc> functions;
    int skipped = 0;
    if (ReadUserFunctionBlock(r, &functions, &skipped) != 0) return 0;
    for (const TUserFunc& f : functions) {
        FUZZ_CHECK(IsValidUserFunctionName(f.Name()));
        for (char c : f.Body())
            FUZZ_CHECK(IsUserFunctionBodyByte(static_cast<unsigned char>(c)));
    }
    TBinaryWriter list;
    FUZZ_CHECK(WriteUserFunctionBlock(list, functions));
    RoundTrip(
        list.Data(),
        [&](TBinaryReader& in) {
            uint16_t code = ReadUserFunctionBlock(in, &functions, &skipped);
            FUZZ_CHECK(skipped == 0);
            return code;
        },
        [&](TBinaryWriter& w) { WriteUserFunctionBlock(w, functions); });

    // Sound defaults, as a window's set-up makes them.
    const TGraphSettings defaults = MakeGraphSettings(TGraphLook(), DefaultGraphPlacement({1024, 768, 30}));
    TGraphSettings graph;
    if (ReadGraphSettingsBlock(r, defaults, &graph) != 0) return 0;
    FUZZ_CHECK(graph.tickIntervalX > 0 && graph.tickIntervalY > 0);
    FUZZ_CHECK(graph.halfWidth > 0 && graph.halfHeight > 0 && graph.aspect > 0);
    FUZZ_CHECK(graph.zoomFactor > 1);
    FUZZ_CHECK(graph.xmin < graph.xmax && graph.ymin < graph.ymax);
    FUZZ_CHECK(std::isfinite(graph.centre.x) && std::isfinite(graph.centre.y));
    FUZZ_CHECK(graph.markerMode >= GraphMarkerModeMin && graph.markerMode <= GraphMarkerModeMax);
    FUZZ_CHECK(graph.horizontalChoice >= 0 && graph.verticalChoice >= 0);
    // What was accepted is stable: written and read again it needs no repair and
    // writes the same bytes, but for the tick intervals, which are stored minus 1 and
    // may round by their last bit.
    TBinaryWriter first;
    WriteGraphSettingsBlock(first, graph);
    TBinaryReader again(first.Data());
    TGraphSettings reread;
    int repaired = -1;
    FUZZ_CHECK(ReadGraphSettingsBlock(again, defaults, &reread, &repaired) == 0);
    FUZZ_CHECK(repaired == 0 && again.AtEnd());
    TBinaryWriter second;
    WriteGraphSettingsBlock(second, reread);
    FUZZ_CHECK(second.Size() == first.Size());
    constexpr size_t TickFirst = 20, TickEnd = 40;
    for (size_t i = 0; i < first.Size(); ++i)
        FUZZ_CHECK((i >= TickFirst && i < TickEnd) || first.Data()[i] == second.Data()[i]);
    for (auto [a, b] : {std::pair{graph.tickIntervalX, reread.tickIntervalX},
                        std::pair{graph.tickIntervalY, reread.tickIntervalY}})
        FUZZ_CHECK(std::fabs(a - b) <= std::fabs(a) * 1e-18L + 1e-18L);
    return 0;
}
