#include "engine/exec/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"

namespace kv {

TSlowMotionKey SlowMotionKeyAction(int key) {
    if (key == ' ') return TSlowMotionKey::Next;
    // The prompt offers Q to leave: it ends slow motion as S does.
    if (key == 'S' || key == 's' || key == 'Q' || key == 'q') return TSlowMotionKey::Finish;
    return TSlowMotionKey::Ignore;
}

int ListingNumberWidth(int lastNumber) {
    if (lastNumber < 100) return 2;
    return lastNumber >= 1000 ? 4 : 3;
}

TReplayer::TReplayer(TFigureModel& model, const TExecutorTable& table, const TExecEnvironment& environment)
    : model_(model), table_(table), env_(environment) {
    description_.reserve(StepTextWorkChars + 1);
    line_.reserve(ListingLineChars + 16);
}

void TReplayer::ListStep(const TStep& step, int width, TListingSink& sink) {
    char number[16];
    int n = std::snprintf(number, sizeof number, "%0*d: ", width, static_cast<int>(step.number));
    line_.assign(number, static_cast<size_t>(std::max(n, 0)));
    line_.append(description_, 0, std::min(description_.size(), ListingLineChars));
    line_ += "\r\n";
    sink.Line(line_);
    listed_ += line_.size();
}

namespace {

// Whether point i's place is a number: the 3-D place in the 3-D figures (their plane
// table holds projections, made later), the plane place otherwise.
bool PointFinite(const TFigureModel& m, int i) {
    if (m.IsThreeDimensional())
        return i >= m.points3.size() || (std::isfinite(m.points3[i].x) && std::isfinite(m.points3[i].y) &&
                                         std::isfinite(m.points3[i].z));
    return i >= m.points.size() || (std::isfinite(m.points[i].x) && std::isfinite(m.points[i].y));
}

// A point out of reach of the arithmetic is no point: undefined, at the origin, so that
// nothing reads its place and a document holding it reads back.
void ClearNonFinitePoint(TFigureModel& m, int i) {
    if (PointFinite(m, i)) return;
    m.defined[i] = 0;
    if (m.IsThreeDimensional())
        m.points3[i] = TVec3{};
    else
        m.points[i] = TVec2{};
}

// Whether the defined points from `first` on lie at finite places.
bool PointsFinite(const TFigureModel& m, int first) {
    for (int i = std::max(first, 0); i <= m.LastPoint(); ++i)
        if (m.IsPointDefined(i) && !PointFinite(m, i)) return false;
    return true;
}

// A step that made a point out of reach made none of its points: they are left
// undefined, as a refused step leaves them.
void UndoNonFiniteStep(TFigureModel& m, int first) {
    for (int i = std::max(first, 0); i <= m.LastPoint(); ++i) {
        ClearNonFinitePoint(m, i);
        m.defined[i] = 0;
    }
}

} // namespace

int TReplayer::Replay(std::span<TStep> steps, const TReplayRequest& request) {
    if (request.resetTables) model_.ResetObjectTables();
    // Counted once for the whole run, not per table write.
    model_.NoteChange();
    listed_ = 0;
    slowFinished_ = false;
    refused_ = -1;
    const int count = request.lastPosition < 0
                          ? static_cast<int>(steps.size())
                          : std::min(static_cast<int>(steps.size()), request.lastPosition + 1);
    TListingSink* sink = request.listing;
    const int width = sink && !steps.empty() ? ListingNumberWidth(steps.back().number) : 2;
    const std::string_view impossible = sink ? ExecStrings().Get(StringImpossibleStep) : std::string_view{};
    bool slow = request.slowMotion != nullptr;

    for (int i = 0; i < count; ++i) {
        TStep& step = steps[static_cast<size_t>(i)];
        if (request.refuseAbsentObjects && !StepNamesExistingObjects(step, request.kindShapes, model_)) {
            refused_ = i;
            return i;
        }
        TExecContext ctx{model_, step, request.firstExecution, env_, sink};
        const int pointsBefore = model_.LastPoint() + 1;
        int16_t code = 0;
        if (sink) {
            description_.assign(impossible);
            code = table_.Execute(step.type, ctx, &description_);
            if (step.number > request.initialMark && listed_ < ListingCapChars) ListStep(step, width, *sink);
        } else {
            code = table_.Execute(step.type, ctx, nullptr);
        }
        // A step that made points out of reach of the arithmetic (a text such as
        // "1e99999", a stored place whose square overflows) is as lost as one its
        // executor refused.
        if (!PointsFinite(model_, pointsBefore)) {
            UndoNonFiniteStep(model_, pointsBefore);
            if (code <= 0) code = CodeInconsistent;
        }
        if (code > 0 && request.failures) request.failures->push_back({step.number, step.type, code});
        if (slow) {
            request.slowMotion->ShowStep(model_, i);
            for (;;) {
                TSlowMotionKey action = SlowMotionKeyAction(request.slowMotion->WaitKey());
                if (action == TSlowMotionKey::Next) break;
                if (action == TSlowMotionKey::Finish) {
                    slow = false;
                    slowFinished_ = true;
                    break;
                }
            }
        }
    }
    // A step may also have moved a point it did not make out of reach.
    for (int i = 0; i <= model_.LastPoint(); ++i)
        ClearNonFinitePoint(model_, i);
    // Steps of an older document are rewritten into the current form by their
    // executors as this pass runs them; once every step has run they all are.
    if (count == static_cast<int>(steps.size())) model_.readingVersion = CurrentFormatVersion;
    return count;
}

} // namespace kv
