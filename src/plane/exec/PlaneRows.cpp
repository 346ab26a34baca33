// The plane kinds' executor rows. Kept apart from the registration, which needs the
// launcher's factory: the window levels link this without the launcher.

#include "plane/exec/PlaneRows.h"

#include <vector>

#include "plane/exec/PlaneExec.h"

namespace kv {

std::span<const TExecutorRow> PlaneExecutorRows() {
    static const std::vector<TExecutorRow> rows = [] {
        std::vector<TExecutorRow> all;
        for (auto topic : {PlanePointRows, PlaneConstructionRows, PlaneTangentRows, TriangleCentreRows,
                           PlaneInversionRows, RandomFigureRows, GivenMeasureRows, PointOnObjectRows,
                           PlaneEquationRows, AttachedFigureRows, HypCurveIntersectionRows, TilingPatchRows})
            for (const TExecutorRow& row : topic())
                all.push_back(row);
        return all;
    }();
    return rows;
}

} // namespace kv
