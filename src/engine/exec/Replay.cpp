#include "engine/exec/Replay.h"

#include <algorithm>
#include <cstdio>

#include "engine/exec/BasicSteps.h"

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

int TReplayer::Replay(std::span<TStep> steps, const TReplayRequest& request) {
    if (request.resetTables) model_.ResetObjectTables();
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
        if (sink) {
            description_.assign(impossible);
            table_.Execute(step.type, ctx, &description_);
            if (step.number > request.initialMark && listed_ < ListingCapChars) ListStep(step, width, *sink);
        } else {
            table_.Execute(step.type, ctx, nullptr);
        }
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
    // Steps of an older document are rewritten into the current form by their
    // executors as this pass runs them; once every step has run they all are.
    if (count == static_cast<int>(steps.size())) model_.readingVersion = CurrentFormatVersion;
    return count;
}

} // namespace kv
