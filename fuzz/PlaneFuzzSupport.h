#pragma once
// What the targets over plane windows compare of a figure a refused file must leave.

#include <utility>

#include "FuzzCheck.h"
#include "engine/io/EngineBlocks.h"
#include "engine/model/FigureModel.h"
#include "kernel/BinaryIO.h"

// The history, the ends of the point, line and circle tables and the points' places.
template <class Window> void AppendPlaneFigure(kv::TBinaryWriter& out, Window& w) {
    FUZZ_CHECK(kv::WriteHistoryBlock(out, std::as_const(w.History()).Steps()));
    const kv::TFigureModel& f = w.Figure();
    out.I16(f.LastPoint());
    out.I16(f.LastSegment());
    out.I16(f.LastCircle());
    for (int i = 0; i <= f.LastPoint(); ++i)
        out.Vec2(f.points[i]);
}
