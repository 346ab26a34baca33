#include "engine/model/FillRegions.h"

#include <algorithm>
#include <array>

#include "engine/model/FigureModel.h"
#include "framework/DocHeader.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

// --- the list ---------------------------------------------------------------------------------

int TFillRegionList::InsertionIndex(int chosen, TFillPlace place) const {
    if (chosen < 0 || chosen >= Count()) return place == TFillPlace::After ? Count() : 0;
    return place == TFillPlace::After ? chosen + 1 : chosen;
}

int TFillRegionList::Insert(const TFillRegion& region, int chosen, TFillPlace place) {
    return InsertAt(region, InsertionIndex(chosen, place));
}

int TFillRegionList::InsertAt(const TFillRegion& region, int index) {
    if (index < 0 || index > Count()) return -1;
    auto it = regions.insert(regions.begin() + index, region);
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

int PolygonFromLabels(TFigureModel& model, std::string_view labels, TFillRegion* region) {
    // The parser places a mark after every token, so room for twice the points.
    constexpr int Room = 2 * FillRegionMaxPoints + 1;
    std::array<int16_t, Room + 1> list;
    int16_t last = model.ParseLabelList(labels, list.data(), Room);
    std::fill(std::begin(region->points), std::end(region->points), int16_t{-1});
    region->circle = -1;
    int n = 0;
    for (int i = 0; i <= last && n < FillRegionMaxPoints; ++i) {
        int16_t p = list[i];
        if (p == LabelListMark) continue;
        // The outline stops at the first point that is not there to draw.
        if (!model.IsPointDefined(p)) break;
        region->points[n++] = p;
    }
    return n;
}

std::string HatchName(int hatch) {
    if (hatch < 0 || hatch >= HatchCount) hatch = 0;
    return LoadString(HatchNameStringFirst + hatch);
}

std::string FillRegionText(const TFigureModel& model, const TFillRegion& region,
                           const TDescribeCircle& describe) {
    std::string line;
    if (region.circle < 0) {
        line = LoadString(FillPolygonString);
        line += ' ';
        std::string labels;
        model.LabelsText(region.points, labels);
        line += Cp1252ToUtf8(labels);
    } else if (describe) {
        describe(region.circle, line, true, false, false);
    }
    line += ' ';
    line += LoadString(StringWith);
    line += ' ';
    line += HatchName(region.hatch);
    line += ' ';
    line += LoadString(StringColourNameFirst + region.colour);
    return line;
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
