/*
 * Builds, on first call, one list pairing step types with the executors that every construction
 * kind shares, and hands out a view of it for laying over an executor table.
 */
#include "engine/exec/CommonRows.h"

#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/LabelSteps.h"
#include "engine/exec/Transform.h"

namespace kv {

std::span<const TExecutorRow> EngineCommonRows() {
    // Built once and kept for the program's run, so the returned span stays valid after the call.
    static const std::vector<TExecutorRow> rows = [] {
        constexpr TExecLevel L = ExecLevelFigr09Win;
        // Each level must be among those the type's dispatch entry lists, or Overlay refuses the
        // row.
        std::vector<TExecutorRow> v = {
            {50, L, StepTriangle},
            {51, L, StepTriangle},
            {52, L, StepTriangle},
            {53, L, StepTriangle},
            {67, L, StepTriangle},
            {56, L, StepQuadrilateral},
            {58, L, StepQuadrilateral},
            {63, L, StepQuadrilateral},
            {91, L, StepCircleCentrePoint},
            {101, L, StepPointOnSegment},
            {102, L, StepPointOnCircle},
            {111, L, StepSegment},
            {116, L, StepSegment},
            {117, L, StepSegment},
            {112, L, StepRetractSegment},
            {120, ExecLevelFigrWin, ExecRenameStep},
            {123, ExecLevelFigrWin, ExecSwapStep},
            {129, L, StepApolloniusCircle},
            {142, L, StepDeleteLine},
            {143, L, StepDeleteCircle},
            {144, L, StepDeleteAllSegments},
            {160, L, StepPenAttributes},
            {169, L, StepCircleChain},
            {201, L, StepMovablePointOnSegment},
            {202, L, StepMovablePointOnCircle},
            {207, L, StepPointOnHypercycle},
            {209, L, StepPointOnHorocycle},
        };
        // One executor serves every polyhedron, so a type added to that list needs no row here.
        for (const TPolyhedronEntry& e : PolyhedronList())
            v.push_back({e.type, L, StepLibraryPolyhedron});
        // Appended last: were a type repeated, Overlay would let the later row win.
        for (const TExecutorRow& row : TransformRows())
            v.push_back(row);
        return v;
    }();
    return rows;
}

} // namespace kv
