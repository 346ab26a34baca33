/*
 * Supplies the string table, built on the first ExecStrings call, and point coordinates.
 */
#include "engine/exec/ModelStepText.h"

namespace kv {

TStepStrings& ExecStrings() {
    static TStepStrings strings;
    return strings;
}

int TModelStepTextSource::PointCoordinates(int i, Real* xyz) const {
    if (!model_.IsPointIndex(i)) return 0;
    // A non-empty points3 decides for three coordinates; points is then not read.
    if (!model_.points3.empty()) {
        xyz[0] = model_.points3[i].x;
        xyz[1] = model_.points3[i].y;
        xyz[2] = model_.points3[i].z;
        return 3;
    }
    xyz[0] = model_.points[i].x;
    xyz[1] = model_.points[i].y;
    return 2;
}

} // namespace kv
