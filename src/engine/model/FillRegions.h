#pragma once
// The filled regions of a construction window: polygons through points or discs of
// circles, painted beneath the figure in list order (later regions over earlier ones).
// The window owns one list; the fill dialog edits it, documents store it as a 16-bit
// count followed by the 214-byte records in list order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/BinaryIO.h"
#include "kernel/Records.h"

namespace kv {

// The window's one-line text of a circle for its lists (centre, points, optionally
// radius and equation); returns whether the circle is in use.
using TDescribeCircle = std::function<bool(int circle, std::string& out, bool firstPointOnly,
                                           bool withMeasures, bool withEquation)>;

// String ids of the region texts.
inline constexpr int HatchNameStringFirst = 154; // + hatch 0..6: "sólido" .. "verticais"
inline constexpr int FillPolygonString = 796;    // "polígono"

// Where a new region goes when nothing is chosen in the list, or relative to the
// chosen region.
enum class TFillPlace { Before, After };

struct TFillRegionList {
    // In drawing order. The records' links are not used: the order is the vector's.
    std::vector<TFillRegion> regions;

    int Count() const { return static_cast<int>(regions.size()); }
    bool Empty() const { return regions.empty(); }

    // The index a new region takes. `chosen` is the region chosen in the dialog's
    // list, -1 for none: without one the region goes to the end (After) or to the
    // front (Before); with one right after or right before it.
    int InsertionIndex(int chosen, TFillPlace place) const;
    // Inserts there and renumbers; returns the new region's index.
    int Insert(const TFillRegion& region, int chosen, TFillPlace place);
    // Inserts at 0..Count() and renumbers; -1 and no change for another index.
    int InsertAt(const TFillRegion& region, int index);
    // Removes one region and renumbers; false for an index outside the list.
    bool Remove(int index);
    void Clear() { regions.clear(); }
    // Sequence numbers 0, 1, 2 ... in list order.
    void Renumber();
};

// The hatch's name (string 154 + hatch); the name of 0 for a hatch out of range.
std::string HatchName(int hatch);
// A region read from or written as the figure's labels: FillRegionLabels.h.

// --- document block ----------------------------------------------------------------------

// The count and the records in list order. False and nothing written when the list
// is longer than a 16-bit count can say.
bool WriteFillRegions(TBinaryWriter& w, const TFillRegionList& list);
// The regions in file order; a count of 0 or less reads none. 0, or 11 when the count
// promises more records than the block holds or a record is refused (a point list
// without its -1 within 100 entries, a point or circle index outside the tables, a
// colour or hatch out of range); on 11 `into` is left as it was.
uint16_t ReadFillRegions(TBinaryReader& r, TFillRegionList* into);

} // namespace kv
