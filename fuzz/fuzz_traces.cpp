// The trace block of construction documents. Whatever the reader accepts must hold
// traces the drawing can take (kinds 1 to 3, a variable 0..5 or a point index inside
// the capacity, steps not negative, finite start and end, a palette colour) and write
// out and read back to the same bytes; a refused block leaves the list as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "engine/model/Traces.h"
#include "kernel/BinaryIO.h"
#include "kernel/Capacities.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader r(data, size);
    TTraceSet set;
    set.Append(TTrace(TraceKindFigure, true, 1, 0, 0, 1, 5, 3, 0));
    if (set.Read(r) != 0) {
        FUZZ_CHECK(set.Count() == 1 && set[0].control == 1);
        return 0;
    }
    for (int i = 0; i < set.Count(); ++i) {
        const TTrace& t = set[i];
        FUZZ_CHECK(t.kind >= TraceKindPath && t.kind <= TraceKindFigureLabels);
        if (t.controlIsVariable)
            FUZZ_CHECK(t.control >= 0 && t.control < TraceVariableCount);
        else
            FUZZ_CHECK(t.control >= 0 && t.control < MaxPoints);
        if (t.kind == TraceKindPath) FUZZ_CHECK(t.tracedPoint >= 0 && t.tracedPoint < MaxPoints);
        FUZZ_CHECK(t.steps >= 0);
        FUZZ_CHECK(std::isfinite(t.start) && std::isfinite(t.end));
        FUZZ_CHECK(t.Colour() < PaletteColorCount);
        FUZZ_CHECK(t.next == nullptr);
    }
    TBinaryWriter w;
    FUZZ_CHECK(set.Write(w));
    TBinaryReader again(w.Data());
    TTraceSet second;
    FUZZ_CHECK(second.Read(again) == 0);
    FUZZ_CHECK(again.AtEnd());
    TBinaryWriter w2;
    second.Write(w2);
    FUZZ_CHECK(w2.Data() == w.Data());
    return 0;
}
