// What the solid executors share: room, refusal, the placement of a new solid's
// reference vertex, the new points in their group and the faces with their planes.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/Faces.h"

namespace kv {

// Each test is on the last index its table would have after the step: with LastPoint() at 9 and 4
// more points the last one stands at 13, which must not pass MaxPoints - 1. A count of 0 adds
// nothing to its sum.
bool SolidRoomFor(const TFigureModel& m, const TSolidStepCounts& counts) {
    return m.LastPoint() + counts.points <= MaxPoints - 1 && m.LastFace() + counts.faces <= m.FaceCap() &&
           m.LastSurface() + counts.surfaces <= m.SurfaceCap();
}

int16_t RefuseSolidStep(TFigureModel& m, int16_t code, int points) {
    // A step that makes no points skips the reservation and only hands its code back.
    if (points > 0) m.ReserveObjects(points, 0, 0, 0, 0);
    return code;
}

// The value kind of a point result.
constexpr int16_t SolidPointResultKind = -4;

// A positive result of the evaluator is an error and goes through FormulaFault; zero and negative
// results tell the kind of value found. The value is written before any of the checks, so a caller
// may use it only when 0 is returned.
int16_t EvalSolidText(TExecContext& ctx, int field, TTextRule rule, Real& value) {
    char text[StepTextFieldBytes + 1];
    const std::string_view t = ctx.step.FieldText(field);
    // The field's view carries no end mark of its own to rely on, so at most StepTextFieldBytes
    // bytes are copied; the buffer's extra byte holds the terminator.
    const size_t n = std::min(t.size(), static_cast<size_t>(StepTextFieldBytes));
    std::memcpy(text, t.data(), n);
    text[n] = '\0';
    TVec3 v;
    const int16_t result = ctx.Evaluator().Evaluate(text, v);
    value = v.x;
    if (result > 0) return FormulaFault(result);
    bool refused = !std::isfinite(value);
    // A result of -4 is refused here but passes under AnyValue, with the x coordinate as the
    // number. PlainNumber below refuses every kind other than 0, and a value that is not finite
    // fails under all three rules.
    if (rule == TTextRule::Number) refused = refused || result == SolidPointResultKind;
    if (rule == TTextRule::PlainNumber) refused = refused || result != 0;
    return refused ? CodeCannotUnderstand : int16_t{0};
}

namespace {

// What an older step's object must be besides an entry of the table.
enum class TIndexedNeed { Entry, InUse, Shown };

// The pointer leads into the figure's own table, so it holds only while that table is not resized.
// Null stands both for an index outside the table and for an object that lacks the needed state.
const TSurfaceRec* IndexedObject(const TFigureModel& m, int16_t index, TIndexedNeed need) {
    if (!m.IsSurfaceIndex(index)) return nullptr;
    const TSurfaceRec& s = m.surfaces[index];
    if ((need == TIndexedNeed::InUse && !s.inUse) || (need == TIndexedNeed::Shown && !s.shown))
        return nullptr;
    return &s;
}

// Writes the object's defining points 0..n-1 into references first...
void CopyIndexedPoints(TStep& step, const TSurfaceRec& s, int first, int n) {
    for (int k = 0; k < n; ++k)
        step.refs[first + k] = s.points[k];
}

} // namespace

// Turns object indices in the references into the objects' defining points, kinds and parameters.
// The step type stays the same, so a second call would take the new point indices for object
// indices: call it once per stored step. On CodeNotFound the step is unchanged; types not listed
// pass through with 0.
int16_t RewriteOlderSurfaceStep(const TFigureModel& model, TStep& step) {
    int16_t* r = step.refs;
    // The objects the stored form names: one in reference `at`, or two in 0 and 1.
    auto one = [&](int at, TIndexedNeed need) { return IndexedObject(model, r[at], need); };
    switch (step.type) {
    case 374:
        if (const TSurfaceRec* o = one(2, TIndexedNeed::Entry)) {
            // The object was looked up before this line, which matters because its index in
            // reference 2 is now overwritten: references 2 and 3 receive its points 0 and 1.
            CopyIndexedPoints(step, *o, 2, 2);
            return 0;
        }
        break;
    case 377:
    case 378:
        if (const TSurfaceRec* o = one(2, TIndexedNeed::InUse)) {
            // Type 377 keeps three points in references 2 to 4 and the kind in 5; type 378 keeps
            // four in 2 to 5 and the kind in 6.
            const int n = step.type == 377 ? 3 : 4;
            const int16_t kind = o->kind;
            CopyIndexedPoints(step, *o, 2, n);
            r[2 + n] = kind;
            return 0;
        }
        break;
    case 379:
        if (const TSurfaceRec* o = one(0, TIndexedNeed::Entry)) {
            // The kind replaces the index in reference 0, the four points follow in 1 to 4, and
            // the parameters go into the reals from 0 on.
            r[0] = o->kind;
            CopyIndexedPoints(step, *o, 1, 4);
            std::copy(std::begin(o->params), std::end(o->params), step.reals);
            return 0;
        }
        break;
    case 375:
    case 376:
    case 388: {
        const TIndexedNeed need = step.type == 388 ? TIndexedNeed::Shown : TIndexedNeed::Entry;
        const TSurfaceRec* a = one(0, need);
        const TSurfaceRec* b = one(1, need);
        // Both objects must be found before anything is written, because the first copy overwrites
        // references 0 and 1, where both indices stand.
        if (!a || !b) break;
        const TSurfaceRec first = *a, second = *b;
        CopyIndexedPoints(step, first, 0, 2);
        if (step.type == 375) {
            CopyIndexedPoints(step, second, 2, 2);
            step.reals[0] = first.params[1];
            step.reals[1] = second.params[1];
        } else if (step.type == 376) {
            // The second object's four points fill references 2 to 5, so its kind follows in 6.
            // For type 388 below it is three points and the kind in 5.
            CopyIndexedPoints(step, second, 2, 4);
            r[6] = second.kind;
        } else {
            CopyIndexedPoints(step, second, 2, 3);
            r[5] = second.kind;
            step.reals[0] = first.params[1];
        }
        return 0;
    }
    default:
        return 0;
    }
    return CodeNotFound;
}

int16_t CheckSolidStep(TExecContext& ctx, TSolidStepCounts& counts) {
    // The counts must be bounded before the room check, since a refusal for lack of room reserves
    // counts.points points.
    if (!SolidStepCounts(ctx.step, counts)) return CodeOutOfRange;
    if (!SolidRoomFor(ctx.model, counts)) return RefuseSolidStep(ctx.model, CodeNoRoom, counts.points);
    return 0;
}

TVec3 PlaceSolidAnchor(TExecContext& ctx, TSolidHooks& hooks, TVec3 lo, TVec3 hi, TVec3 shift) {
    TVec3& slot = ctx.model.points3[ctx.model.LastPoint() + 1];
    // The slot lies just past the last point and is not part of the table until the points are
    // added. A replay ignores lo, hi and shift.
    if (ctx.firstExecution) slot = hooks.PlaceNewSolid(lo, hi) + shift;
    return slot;
}

int AddSolidPoints(TExecContext& ctx, int n) {
    TFigureModel& m = ctx.model;
    // The group number is taken once, before the points are added, so that all n share it.
    const int16_t group = m.NextGroup();
    return m.AddPoints(n, group, ctx.firstExecution, 1, PointMarkColourDot);
}

namespace {

int16_t AppendClosedFace(TSolidHooks& hooks, TFaceRec& face) {
    TSolidModel& model = hooks.Model();
    const int16_t index = model.figure->AddFace(face);
    // A full table gives a negative index, which names no face to compute a plane for; it is
    // returned as it came.
    if (index >= 0) ComputeFacePlane(model, index);
    return index;
}

} // namespace

int16_t AppendSolidFace(TSolidHooks& hooks, const int16_t* vertices, int n) {
    TFaceRec face;
    // A vertex count that the record refuses ends here, before the figure's face table is touched.
    if (!face.SetVertices(n, vertices)) return -1;
    return AppendClosedFace(hooks, face);
}

int16_t AppendSolidFaceRange(TSolidHooks& hooks, int16_t first, int n) {
    TFaceRec face;
    if (!face.SetVertexRange(n, first)) return -1;
    return AppendClosedFace(hooks, face);
}

} // namespace kv
