#include "engine/exec/StepChecks.h"

#include "engine/exec/BasicSteps.h"
#include "kernel/LabelCode.h"

namespace kv {

namespace {

bool Within(int16_t v, int count) {
    return v >= -1 && v < count;
}

// The bound a role letter names; -1 for a letter that is no index.
int TableSize(char role, const TStepLimits& limits) {
    switch (role) {
    case 'p':
        return limits.points;
    case 'n':
        return MaxPoints;
    case 's':
        return limits.segments;
    case 'c':
        return limits.circles;
    case 'e':
        return limits.hypercycles;
    case 'h':
        return limits.horocycles;
    case 'l':
        return LabelCodeCount;
    case 'S':
        return limits.room.segments;
    case 'C':
        return limits.room.circles;
    case 'E':
        return limits.room.hypercycles;
    case 'H':
        return limits.room.horocycles;
    default:
        return -1;
    }
}

bool RolesFit(const TStep& step, const char* refs, const TStepLimits& limits) {
    for (int k = 0; k < StepRefCount && refs[k] != '\0'; ++k) {
        const int size = TableSize(refs[k], limits);
        if (size >= 0 && !Within(step.refs[k], size)) return false;
    }
    return true;
}

// Triples (first point, last point, object) from reference 0 up to the first negative
// first point: the deletions of lines (142) and circles (143).
template <char Object> bool DeletedTriplesFit(const TStep& s, const TStepLimits& limits) {
    for (int i = 0; i < DeleteTriplesPerStep; ++i) {
        const int k = 3 * i;
        if (s.refs[k] < 0) break;
        const char roles[] = {'p', 'p', Object};
        for (int j = 0; j < 3; ++j)
            if (!Within(s.refs[k + j], TableSize(roles[j], limits))) return false;
    }
    return true;
}

// Pen attributes: the count in reference 0, the lines (variant 1) or circles from
// reference 4.
bool PenObjectsFit(const TStep& s, const TStepLimits& limits) {
    if (!CountWithin(s, 0, PenObjectsPerStep)) return false;
    const int size = s.variant == 1 ? limits.segments : limits.circles;
    for (int k = 4; k < 4 + s.refs[0]; ++k)
        if (!Within(s.refs[k], size)) return false;
    return true;
}

bool ChainCountFits(const TStep& s, const TStepLimits&) {
    return CountWithin(s, 0, ChainMaxCircles);
}

constexpr TStepShape EngineShapes[] = {
    {91, "pp"},
    {101, "pps"},
    {102, "ppc"},
    {111, "pp"},
    {112, ".s"},
    {116, "pp"},
    {117, "pp"},
    {120, "lpl"},
    {123, "pp"},
    {129, "pp"},
    {142, "", DeletedTriplesFit<'s'>},
    {143, "", DeletedTriplesFit<'c'>},
    {146, "p"},
    {147, "pp"},
    {160, "", PenObjectsFit},
    {169, "", ChainCountFits},
    {201, "pps"},
    {202, "ppc"},
    {207, "e"},
    {209, "h"},
};

const TStepShape* FindShape(std::span<const TStepShape> shapes, int16_t type) {
    for (const TStepShape& s : shapes)
        if (s.type == type) return &s;
    return nullptr;
}

// The shape of a type: the kind's first, then the engine's; null for a type without
// fixed roles.
const TStepShape* ShapeOf(int16_t type, std::span<const TStepShape> kindShapes) {
    const TStepShape* shape = FindShape(kindShapes, type);
    return shape ? shape : FindShape(EngineStepShapes(), type);
}

bool ShapeFits(const TStep& step, std::span<const TStepShape> kindShapes, const TStepLimits& limits) {
    const TStepShape* shape = ShapeOf(step.type, kindShapes);
    if (!shape) return true;
    return RolesFit(step, shape->refs, limits) && (!shape->counts || shape->counts(step, limits));
}

} // namespace

TStepLimits::TStepLimits(const TFigureCapacities& caps)
    : room(caps), segments(caps.segments), circles(caps.circles), hypercycles(caps.hypercycles),
      horocycles(caps.horocycles), faces(caps.faces), surfaces(caps.surfaces) {}

TStepLimits TStepLimits::Existing(const TFigureModel& model) {
    TStepLimits limits(model.Capacities());
    limits.points = model.LastPoint() + 1;
    limits.segments = model.LastSegment() + 1;
    limits.circles = model.LastCircle() + 1;
    limits.hypercycles = model.LastHypercycle() + 1;
    limits.horocycles = model.LastHorocycle() + 1;
    limits.faces = model.LastFace() + 1;
    limits.surfaces = model.LastSurface() + 1;
    return limits;
}

std::span<const TStepShape> EngineStepShapes() {
    return EngineShapes;
}

bool PointListFits(const TStep& step, int first, int limit, const TStepLimits& limits) {
    for (int k = first; k < StepRefCount && k < first + limit && step.refs[k] >= 0; ++k)
        if (step.refs[k] >= limits.points) return false;
    return true;
}

bool CountWithin(const TStep& step, int k, int max) {
    return k >= 0 && k < StepRefCount && step.refs[k] >= 0 && step.refs[k] <= max;
}

bool StoredStepFits(const TStep& step, const TExecutorTable& table, std::span<const TStepShape> kindShapes,
                    const TFigureCapacities& caps) {
    // A type this kind has no executor of its own for (the base version does nothing)
    // cannot come from one of its documents.
    const TExecutorTable::TRow* row = table.Find(step.type);
    if (!row || (row->isVirtual && row->suppliedBy == ExecLevelBase)) return false;
    // The solid window keeps faces and surfaces where the plane keeps lines and
    // circles. The sphere's steps record the ends of its line and circle tables (a
    // turn or mirror image of many great circles passes the faces' capacity).
    const bool solid = caps.geometry == TFigureGeometry::Space;
    if (!Within(step.lastPoint, MaxPoints) || !Within(step.lastSegment, solid ? caps.faces : caps.segments) ||
        !Within(step.lastCircle, solid ? caps.surfaces : caps.circles))
        return false;
    return ShapeFits(step, kindShapes, caps);
}

bool StepNamesExistingObjects(const TStep& step, std::span<const TStepShape> kindShapes,
                              const TFigureModel& model) {
    return ShapeFits(step, kindShapes, TStepLimits::Existing(model));
}

int FirstUnfitStep(std::span<const TStep> steps, const TExecutorTable& table,
                   std::span<const TStepShape> kindShapes, const TFigureCapacities& caps) {
    for (size_t i = 0; i < steps.size(); ++i)
        if (!StoredStepFits(steps[i], table, kindShapes, caps)) return static_cast<int>(i);
    return -1;
}

} // namespace kv
