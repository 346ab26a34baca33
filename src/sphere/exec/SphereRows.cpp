#include "sphere/exec/SphereRows.h"

#include <vector>

#include "solid/exec/SolidExec.h"
#include "sphere/exec/SphereExec.h"

namespace kv {

namespace {

int16_t SphereStepNotBuilt(TExecContext&, std::string*) {
    return CodeNotFound;
}

// The executor of a type among the topics' rows; the not-built answer otherwise.
TExecutor SphereTopicExecutor(int16_t type) {
    const std::span<const TExecutorRow> topics[] = {
        SphereCircleStepRows(), SphereLineStepRows(),    SphereTriangleRows(),
        SphereFigureRows(),     SphereWholeFigureRows(),
    };
    for (const std::span<const TExecutorRow> rows : topics)
        for (const TExecutorRow& row : rows)
            if (row.type == type) return row.executor;
    return SphereStepNotBuilt;
}

std::vector<TExecutorRow> MakeSphereRows() {
    std::vector<TExecutorRow> rows;
    for (const TDispatchEntry& e : DispatchList())
        if (e.levels & ExecLevelFigrSWin)
            rows.push_back(TExecutorRow{e.type, ExecLevelFigrSWin, SphereTopicExecutor(e.type)});
    return rows;
}

// An angle-side-angle triangle has no placement on the sphere (its menu offers
// none), and the solid model's own steps that no spherical command makes place their
// points off the sphere: no spherical document holds one. One that did would open
// once, and saved, never again.
bool NoSphericalPlacement(const TStep&, const TStepLimits&) {
    return false;
}

// The solid model's steps the spherical window makes itself: free points, deleted
// points and points by coordinates (normalised on the sphere).
bool SphereMakesSolidStep(int16_t type) {
    return type == 121 || type == 141 || type == 422;
}

std::vector<TExecutorRow> MakeSphereKindRows() {
    const std::span<const TExecutorRow> solid = SolidExecutorRows();
    std::vector<TExecutorRow> rows(solid.begin(), solid.end());
    const std::span<const TExecutorRow> sphere = SphereExecutorRows();
    rows.insert(rows.end(), sphere.begin(), sphere.end());
    return rows;
}

} // namespace

bool SphereTypeBuilt(int16_t type) {
    return SphereTopicExecutor(type) != SphereStepNotBuilt;
}

std::span<const TExecutorRow> SphereExecutorRows() {
    static const std::vector<TExecutorRow> rows = MakeSphereRows();
    return rows;
}

std::span<const TExecutorRow> SphereKindExecutorRows() {
    static const std::vector<TExecutorRow> rows = MakeSphereKindRows();
    return rows;
}

std::span<const TStepShape> SphereStepShapes() {
    static const std::vector<TStepShape> shapes = [] {
        std::vector<TStepShape> all = {{51, "", NoSphericalPlacement}};
        for (const TExecutorRow& row : SolidExecutorRows())
            if (!SphereMakesSolidStep(row.type) && !SphereTypeBuilt(row.type))
                all.push_back({row.type, "", NoSphericalPlacement});
        for (const TPolyhedronEntry& p : PolyhedronList())
            all.push_back({p.type, "", NoSphericalPlacement});
        const std::span<const TStepShape> solid = SolidStepShapes();
        all.insert(all.end(), solid.begin(), solid.end());
        return all;
    }();
    return shapes;
}

} // namespace kv
