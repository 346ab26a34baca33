#pragma once
// A full circle about a centre through up to three listed points, as the triangle
// circles, the tangent circles and the chain of circles make it in every geometry;
// the geometry then gives it its size (a radius, on the sphere also its frame).

#include <cstdint>

#include "engine/model/FigureModel.h"

namespace kv {

// The circle's index, or below 0 when the table is full; p2 and p3 below 0 for none.
inline int16_t AddCircleThrough(TFigureModel& m, int16_t centre, int16_t p1, int16_t p2, int16_t p3) {
    const int16_t i = m.AddCircle(centre, p1, 360);
    if (i < 0) return i;
    if (p2 >= 0) m.circles[i].AddPoint(p2);
    if (p3 >= 0) m.circles[i].AddPoint(p3);
    return i;
}

} // namespace kv
