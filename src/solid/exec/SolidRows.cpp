// The solid kind's executor rows, joined from the topics, and the shapes of their
// steps. A topic whose steps have not landed supplies nothing yet.

#include <vector>

#include "solid/exec/SolidExec.h"
#include "solid/exec/SurfaceSteps.h"

namespace kv {

std::span<const TExecutorRow> SpacePointRows() {
    return {};
}
std::span<const TExecutorRow> PolyhedronRows() {
    return {};
}
std::span<const TExecutorRow> DerivedPointRows() {
    return {};
}
std::span<const TExecutorRow> SpaceTransformRows() {
    return {};
}

std::span<const TExecutorRow> SolidExecutorRows() {
    static const std::vector<TExecutorRow> rows = [] {
        std::vector<TExecutorRow> all;
        for (auto topic : {SpacePointRows, PolyhedronRows, CurvedSolidRows, SpaceIntersectionRows,
                           AttributeRows, DerivedPointRows, SpaceTransformRows})
            for (const TExecutorRow& row : topic())
                all.push_back(row);
        return all;
    }();
    return rows;
}

std::span<const TStepShape> SolidStepShapes() {
    static const std::vector<TStepShape> shapes = [] {
        std::vector<TStepShape> all;
        for (auto topic : {CurvedSolidShapes, SpaceIntersectionShapes, AttributeShapes})
            for (const TStepShape& shape : topic())
                all.push_back(shape);
        return all;
    }();
    return shapes;
}

} // namespace kv
