#pragma once
// The figures one window kind hands another through the window factory: the
// giver fills one, the taker's receiver builds from it. Neither kind sees the
// other; both see this.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"

namespace kv {

class TWindow;

// A prism or pyramid to build in a new 3-D window on a polygon of a plane window.
struct TSolidOnBase {
    bool prism = true;
    TWindow* owner = nullptr;  // the new window's parent
    std::string title;         // "prisma.kv3" or "pirâmide.kv3"
    std::vector<int16_t> base; // point indices of the plane window, in order
    // The plane window's point coordinates and point records.
    std::span<const TVec2> points;
    std::span<const TPointAttr> attrs;
    // The apex (or the top's first vertex) from the first base vertex: dx, dy and the height.
    TVec3 apexOffset;
};

} // namespace kv
