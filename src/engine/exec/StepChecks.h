#pragma once
// What a stored step alone decides, checked before a document's or a macro's history
// is taken: its type has an executor of this kind, the references that name points,
// lines, circles, curves and labels lie within their tables, the counts it carries fit
// the capacities, and the last indices its first execution recorded lie within the
// tables. Geometry that merely fails (a formula without a value, points that do not
// meet) is no business of these checks: such a step keeps failing on replay with its
// own code.
//
// Each step type with fixed reference roles has a shape: the common rows' shapes live
// here, a window kind adds those of its own rows.
//
// The same shapes check a read history once more as it is first replayed: then every
// object a step names must exist before the step runs, so that a document cannot name
// a point, line or circle that its figure never makes.

#include <cstdint>
#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/model/FigureModel.h"
#include "kernel/Records.h"

namespace kv {

// What the references of a stored step are measured against. `room` is what the
// tables can hold (for the counts of objects a step makes); the bounds are one past the
// last index a step may name: the capacities before a history is taken, the objects
// that exist when a step is about to be replayed.
struct TStepLimits {
    // Names bounded by the tables' capacities (implicit: the checks that run with a
    // step's execution pass the model's capacities).
    TStepLimits(const TFigureCapacities& caps);
    // Names bounded by the objects the model holds now.
    static TStepLimits Existing(const TFigureModel& model);

    TFigureCapacities room;
    int points = MaxPoints;
    int segments = 0, circles = 0, hypercycles = 0, horocycles = 0, faces = 0, surfaces = 0;
};

// The counts and lists of a step whose references are not fixed roles; true when they
// fit the limits.
using TStepCountCheck = bool (*)(const TStep& step, const TStepLimits& limits);

struct TStepShape {
    int16_t type;
    // One letter per reference from reference 0: p point, s line (segment record),
    // c circle, e hypercycle, h horocycle, l label code; anything else ('.') is not an
    // index. Each index lies in -1 .. its bound - 1.
    // A slot the step writes with an object it makes itself is a result, never a name
    // it needs before it runs: n for a point, S, C, E, H for a line, circle, hypercycle
    // or horocycle. A result is bounded by its table's capacity, also on replay.
    const char* refs;
    TStepCountCheck counts = nullptr;
};

// Shapes of the engine's common rows.
std::span<const TStepShape> EngineStepShapes();

// The index of the first step that does not fit (-1 when all do): a type without an
// executor of the table's kind, a reference or count past its table, or a recorded
// last index outside its table. `kindShapes` come before the engine's.
int FirstUnfitStep(std::span<const TStep> steps, const TExecutorTable& table,
                   std::span<const TStepShape> kindShapes, const TFigureCapacities& caps);
bool StoredStepFits(const TStep& step, const TExecutorTable& table, std::span<const TStepShape> kindShapes,
                    const TFigureCapacities& caps);
// Whether every object the step names exists in `model` as it stands before the step
// runs (the shape's roles and lists, bounded by the objects the model holds).
bool StepNamesExistingObjects(const TStep& step, std::span<const TStepShape> kindShapes,
                              const TFigureModel& model);

// Helpers for kinds' count checks.
// References first .. before the first negative one, at most `limit` of them, are
// points within the limits (entries past the limit are not read).
bool PointListFits(const TStep& step, int first, int limit, const TStepLimits& limits);
// Reference k holds a count within 0..max.
bool CountWithin(const TStep& step, int k, int max);

} // namespace kv
