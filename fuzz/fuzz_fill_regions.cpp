// The fill-region block of construction documents. Whatever the reader accepts must
// hold regions the painter can walk (a -1 within the record, points and circles
// inside their tables, palette colours and hatches) and write out and read back to
// the same bytes.

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "engine/model/FillRegions.h"
#include "kernel/Capacities.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader r(data, size);
    TFillRegionList list;
    if (ReadFillRegions(r, &list) != 0) {
        FUZZ_CHECK(list.Empty());
        return 0;
    }
    for (const TFillRegion& region : list.regions) {
        const int n = region.PointCount();
        FUZZ_CHECK(n <= FillRegionMaxPoints);
        for (int i = 0; i < n; ++i)
            FUZZ_CHECK(region.points[i] >= 0 && region.points[i] < MaxPoints);
        FUZZ_CHECK(region.circle >= -1 && region.circle < MaxCircles);
        FUZZ_CHECK(region.colour >= 0 && region.colour < PaletteColorCount);
        FUZZ_CHECK(region.hatch >= 0 && region.hatch < HatchCount);
        FUZZ_CHECK(region.next == nullptr);
    }
    TBinaryWriter w;
    FUZZ_CHECK(WriteFillRegions(w, list));
    TBinaryReader again(w.Data());
    TFillRegionList second;
    FUZZ_CHECK(ReadFillRegions(again, &second) == 0);
    FUZZ_CHECK(again.AtEnd());
    TBinaryWriter w2;
    WriteFillRegions(w2, second);
    FUZZ_CHECK(w2.Data() == w.Data());
    return 0;
}
