#include "sphere/exec/SphereRows.h"

#include <vector>

#include "solid/exec/SolidExec.h"

namespace kv {

namespace {

int16_t SphereStepNotBuilt(TExecContext&, std::string*) {
    return SphereCodeNotBuilt;
}

std::vector<TExecutorRow> MakeSphereRows() {
    std::vector<TExecutorRow> rows;
    for (const TDispatchEntry& e : DispatchList())
        if (e.levels & ExecLevelFigrSWin)
            rows.push_back(TExecutorRow{e.type, ExecLevelFigrSWin, SphereStepNotBuilt});
    return rows;
}

std::vector<TExecutorRow> MakeSphereKindRows() {
    const std::span<const TExecutorRow> solid = SolidExecutorRows();
    std::vector<TExecutorRow> rows(solid.begin(), solid.end());
    const std::span<const TExecutorRow> sphere = SphereExecutorRows();
    rows.insert(rows.end(), sphere.begin(), sphere.end());
    return rows;
}

} // namespace

std::span<const TExecutorRow> SphereExecutorRows() {
    static const std::vector<TExecutorRow> rows = MakeSphereRows();
    return rows;
}

std::span<const TExecutorRow> SphereKindExecutorRows() {
    static const std::vector<TExecutorRow> rows = MakeSphereKindRows();
    return rows;
}

} // namespace kv
