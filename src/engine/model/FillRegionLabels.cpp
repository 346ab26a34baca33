/*
 * Typed point labels become a polygon region here, and a region becomes a line of text. The model
 * parses and writes the labels. A negative circle index marks a polygon: one function sets it, the
 * other tests it.
 */
#include "engine/model/FillRegionLabels.h"

#include <algorithm>
#include <array>

#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

int PolygonFromLabels(TFigureModel& model, std::string_view labels, TFillRegion* region) {
    // The parser places a mark after every token, so room for twice the points.
    constexpr int Room = 2 * FillRegionMaxPoints + 1;
    std::array<int16_t, Room + 1> list;
    int16_t last = model.ParseLabelList(labels, list.data(), Room);
    // Slots the loop below leaves untouched stay -1, which ends the list.
    std::fill(std::begin(region->points), std::end(region->points), int16_t{-1});
    region->circle = -1;
    int n = 0;
    // `last` is an inclusive index, so a negative one keeps no points and the result is 0.
    for (int i = 0; i <= last && n < FillRegionMaxPoints; ++i) {
        int16_t p = list[i];
        if (p == LabelListMark) continue;
        // The outline stops at the first point that is not there to draw.
        if (!model.IsPointDefined(p)) break;
        region->points[n++] = p;
    }
    return n;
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
        // The returned in-use flag is ignored; only the text is taken.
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

} // namespace kv
