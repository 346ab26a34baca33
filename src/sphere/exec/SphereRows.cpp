#include "sphere/exec/SphereRows.h"

#include <vector>

#include "solid/exec/SolidExec.h"
#include "sphere/exec/SphereExec.h"

namespace kv {

namespace {

int16_t SphereStepNotBuilt(TExecContext&, std::string*) {
    return SphereCodeNotBuilt;
}

// The built rows of each topic; every other spherical type answers 2.
std::vector<TExecutorRow> MakeSphereRows() {
    const std::span<const TExecutorRow> topics[] = {SphereCircleStepRows(), SphereLineStepRows()};
    std::vector<TExecutorRow> rows;
    for (const TDispatchEntry& e : DispatchList()) {
        if (!(e.levels & ExecLevelFigrSWin)) continue;
        TExecutorRow row{e.type, ExecLevelFigrSWin, SphereStepNotBuilt};
        for (const std::span<const TExecutorRow> topic : topics)
            for (const TExecutorRow& built : topic)
                if (built.type == e.type) row = built;
        rows.push_back(row);
    }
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
