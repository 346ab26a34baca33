/*
 * Builds the site tool by wrapping the plane's point drag with a right-press handler. The handler
 * finds the site under the pixel, lets TVoronoiCommands::RightClick choose the action, carries it
 * out on the plane, then shows a positive code and has the cells redrawn.
 */
#include "special/voronoi/VoronoiTools.h"

#include "engine/model/FigureModel.h"
#include "kernel/MessageCodes.h"
#include "special/voronoi/VoronoiCommands.h"

namespace kv {

namespace {

void SiteRightPress(TVoronoiToolHost& host, const TToolInput& press) {
    TPlaneToolHost& plane = host.Plane();
    TFigureModel& f = plane.Base().Figure();
    int16_t hit = host.SiteAtPixel(press.pixel);
    int16_t code = 0;
    switch (TVoronoiCommands::RightClick(hit, f.LastPoint())) {
    case TVoronoiClick::Full:
        code = CodeNoRoom;
        break;
    case TVoronoiClick::AddSite: {
        // Compared with LastPoint after the pick, since a result of 0 alone does not tell whether
        // a point was added.
        const int16_t before = static_cast<int16_t>(f.LastPoint());
        TToolInput in = press;
        in.point = PointWithinPixels(plane, in.at, PickPixels);
        const int16_t picked = PickOrAddPoint(plane, in);
        // Must be tested before the plain positive codes: from PickedPointBase up, the result is a
        // point's index plus that base.
        if (picked >= PickedPointBase) {
            // The pick's own reach (in world units) found a site after all.
            hit = static_cast<int16_t>(picked - PickedPointBase);
            code = plane.MouseDeletePoint(hit);
        } else if (picked > 0) {
            code = picked;
        } else if (f.LastPoint() > before) {
            const int point = f.LastPoint();
            f.attrs[point].labelShown = 0;
            f.attrs[point].mark = VoronoiSiteMark;
        }
        break;
    }
    case TVoronoiClick::DeleteSite:
        code = plane.MouseDeletePoint(hit);
        break;
    }
    if (code > 0) plane.Base().ShowCode(code);
    host.CellsChanged();
}

} // namespace

std::unique_ptr<TMouseTool> MakeSiteTool(TVoronoiToolHost& host, int16_t mode) {
    // The handler holds host by reference, so host must outlive the tool.
    return WithRightPress(MakePointDrag(host.Plane(), mode),
                          [&host](const TToolInput& in) { SiteRightPress(host, in); });
}

} // namespace kv
