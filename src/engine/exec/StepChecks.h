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

#include <cstdint>
#include <span>

#include "engine/exec/Dispatch.h"
#include "engine/model/FigureModel.h"
#include "kernel/Records.h"

namespace kv {

// The counts and lists of a step whose references are not fixed roles; true when they
// fit the tables.
using TStepCountCheck = bool (*)(const TStep& step, const TFigureCapacities& caps);

struct TStepShape {
    int16_t type;
    // One letter per reference from reference 0: p point, s line (segment record),
    // c circle, e hypercycle, h horocycle, l label code; anything else ('.') is not
    // an index. Each index lies in -1 .. its table's capacity - 1.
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

// Helpers for kinds' count checks.
// References first .. before the first negative one, at most `limit` of them, are
// points within the table (entries past the limit are not read).
bool PointListFits(const TStep& step, int first, int limit);
// Reference k holds a count within 0..max.
bool CountWithin(const TStep& step, int k, int max);

} // namespace kv
