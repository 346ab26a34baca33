#pragma once
// The fill regions as the figure's labels name them: a polygon typed in the fill
// dialog, and the line of the dialog's region list. They read the figure, which holds
// the list, so they sit above both.

#include <string>
#include <string_view>

#include "engine/model/FigureModel.h"
#include "engine/model/FillRegions.h"

namespace kv {

// A polygon region from typed labels: the points of the list up to the first one that
// is not defined, at most FillRegionMaxPoints. Returns the number of points kept; the
// region's list ends with -1 after them, its circle is -1.
int PolygonFromLabels(TFigureModel& model, std::string_view labels, TFillRegion* region);

// The region list line: "polígono" and the point labels, or the circle's description
// (first point only), then " com ", the hatch name, " " and the colour name. UTF-8.
std::string FillRegionText(const TFigureModel& model, const TFillRegion& region,
                           const TDescribeCircle& describe);

} // namespace kv
