// The solid kind's executor rows and the shapes of their steps, each joined from the
// topics in one order.

#include <vector>

#include "solid/exec/SolidExec.h"

namespace kv {

namespace {

template <class T> std::vector<T> JoinTopics(std::initializer_list<std::span<const T> (*)()> topics) {
    std::vector<T> all;
    for (auto topic : topics)
        for (const T& entry : topic())
            all.push_back(entry);
    return all;
}

} // namespace

std::span<const TExecutorRow> SolidExecutorRows() {
    static const std::vector<TExecutorRow> rows = JoinTopics<TExecutorRow>(
        {SpacePointRows, PolyhedronRows, CurvedSolidRows, SpaceIntersectionRows, AttributeRows,
         DerivedPointRows, SpaceTransformRows, PlaneCutRows, SpaceTriangleRows});
    return rows;
}

std::span<const TStepShape> SolidStepShapes() {
    static const std::vector<TStepShape> shapes = JoinTopics<TStepShape>(
        {SpacePointShapes, PolyhedronShapes, CurvedSolidShapes, SpaceIntersectionShapes, AttributeShapes,
         DerivedPointShapes, SpaceTransformShapes, PlaneCutShapes, SpaceTriangleShapes});
    return shapes;
}

} // namespace kv
