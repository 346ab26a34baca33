#pragma once
// A plane model's figure rebuilt from its history without any window: the tables
// that documents never store (segments, circles, curves, measurement values) come
// from the steps, evaluated with the model's own view, animation variables, user
// functions, symbols and number format. A model read from a file is replayed so
// before a window takes it or draws it.

#include <cstdint>
#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/exec/StepChecks.h"
#include "plane/model/PlaneModel.h"

namespace kv {

class TExprEngine;
class TFigureModel;

// How measured angles come out: while negative angles are hidden, counter-clockwise
// (a full turn added) or as their size.
struct TAngleSense {
    bool positiveAngles = false;
    bool counterClockwise = true;
};

// Replaces the measurements of a plane figure in the evaluator's tokens by their
// values (coordinates, distances, areas, perimeters, angles, circles, sectors and
// arcs, in the figure's geometry): 0, 1 wrong number of points, a negative radius
// or a measurement the plane has not, 6 a label range without both ends, 17 more
// than 100 points, 54 an undefined point.
int16_t EvalPlaneMeasureTokens(TExprEngine& engine, const TFigureModel& figure, TAngleSense sense);

// Rebuilds the figure's tables through the kind's executor table, numbers written
// with the document's decimals in a field two wider, as a window that takes the
// document writes them. The number of steps that ran, or -1 when a step names an
// object the figure does not hold before it (the kind's step shapes, then the
// engine's): the replay stops there and the model is not to be taken.
int ReplayPlaneModel(TPlaneModel& m, const TExecutorTable& table,
                     std::span<const TStepShape> kindShapes = {});

} // namespace kv
