/*
 * Edits an ordered list of fill regions, names hatches, and moves the list to and from a document
 * block. Insert picks an index and hands over to InsertAt; InsertAt and Remove both renumber after
 * a change, so numbers match positions again. Reading builds a separate list and replaces the
 * caller's only once every record has passed.
 */
#include "engine/model/FillRegions.h"

#include <algorithm>
#include <array>

#include "framework/DocHeader.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

// --- the list ---------------------------------------------------------------------------------

int TFillRegionList::InsertionIndex(int chosen, TFillPlace place) const {
    // With 3 regions, chosen 1 gives 2 for After and 1 for Before; chosen -1 or 3 gives 3 for
    // After and 0 for Before.
    if (chosen < 0 || chosen >= Count()) return place == TFillPlace::After ? Count() : 0;
    return place == TFillPlace::After ? chosen + 1 : chosen;
}

int TFillRegionList::Insert(const TFillRegion& region, int chosen, TFillPlace place) {
    return InsertAt(region, InsertionIndex(chosen, place));
}

int TFillRegionList::InsertAt(const TFillRegion& region, int index) {
    if (index < 0 || index > Count()) return -1;
    auto it = regions.insert(regions.begin() + index, region);
    // The copy brings the caller's link along; it is cleared because the order comes from the
    // vector.
    it->next = nullptr;
    Renumber();
    return index;
}

bool TFillRegionList::Remove(int index) {
    if (index < 0 || index >= Count()) return false;
    regions.erase(regions.begin() + index);
    // Keeps every number equal to the region's position, as a file expects it.
    Renumber();
    return true;
}

void TFillRegionList::Renumber() {
    int16_t n = 0;
    for (TFillRegion& region : regions)
        region.number = n++;
}

// --- texts ------------------------------------------------------------------------------------

std::string HatchName(int hatch) {
    if (hatch < 0 || hatch >= HatchCount) hatch = 0;
    return LoadString(HatchNameStringFirst + hatch);
}

// --- document block ---------------------------------------------------------------------------

bool WriteFillRegions(TBinaryWriter& w, const TFillRegionList& list) {
    if (!BlockCountFits(list.regions.size())) return false;
    w.I16(static_cast<int16_t>(list.regions.size()));
    for (const TFillRegion& region : list.regions)
        WriteRecord(w, region);
    return true;
}

uint16_t ReadFillRegions(TBinaryReader& r, TFillRegionList* into) {
    int16_t n = r.I16();
    if (!r.Ok()) return CodeCannotOpen;
    // A negative count becomes 0 here, since the cast would make it huge. With 214-byte records,
    // 641 bytes left allow 2, so a count of 3 is refused.
    size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    // A count the bytes cannot hold is refused before anything is allocated.
    if (count > r.Remaining() / FillRegionBytes) return CodeCannotOpen;
    std::vector<TFillRegion> read(count);
    for (TFillRegion& region : read)
        if (!ReadRecord(r, &region)) return CodeCannotOpen;
    into->regions = std::move(read);
    return 0;
}

} // namespace kv
