#pragma once
// The Voronoi window's one mouse tool, whatever the mouse mode: the plane's point
// drag moves a site under the left button, and the right press deletes the site
// within reach or adds one while the point table has room.

#include <cstdint>
#include <memory>

#include "plane/tools/PlaneTools.h"

namespace kv {

// The mark of a site the mouse added.
inline constexpr int16_t VoronoiSiteMark = 1;

// What the site tool asks of the Voronoi window beyond the plane's host.
class TVoronoiToolHost {
public:
    virtual ~TVoronoiToolHost() = default;
    virtual TPlaneToolHost& Plane() = 0;
    // The point drawn within PickPixels of the pixel, -1.
    virtual int16_t SiteAtPixel(TPoint pixel) const = 0;
    // The cells are drawn anew.
    virtual void CellsChanged() = 0;
};

// The site tool: the plane's point drag with the sites' right press. A site the
// right press adds is marked with VoronoiSiteMark and its label hidden.
std::unique_ptr<TMouseTool> MakeSiteTool(TVoronoiToolHost& host, int16_t mode);

} // namespace kv
