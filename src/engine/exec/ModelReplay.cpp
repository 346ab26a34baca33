/*
 * Wires a model's stored settings into an expression evaluator, then runs its history through a
 * TReplayer. The window values must be in the evaluator before the replay starts; a model without
 * them leaves the evaluator's defaults. While steps run, the evaluator calls back through an
 * adapter that passes section and measure tokens to the kind's hooks and takes number format and
 * user functions from the model.
 */
#include "engine/exec/ModelReplay.h"

#include <string>

#include "engine/ExprEngine.h"
#include "engine/UserFunctions.h"
#include "engine/model/EngineModel.h"
#include "engine/model/KindDocument.h"
#include "kernel/NumberText.h"
#include "kernel/Random.h"

namespace kv {

int16_t TModelHooks::EvalSectionTokens(TExprEngine&) {
    return 0;
}

namespace {

// The evaluator's view of the model: the kind's measurements of its figure, its
// number format and its user functions.
class TModelExprHooks : public TExprHooks {
public:
    TModelExprHooks(const TEngineModel& model, TModelHooks& hooks) : model_(model), hooks_(hooks) {}
    int16_t EvalSectionTokens(TExprEngine& engine) override { return hooks_.EvalSectionTokens(engine); }
    int16_t EvalMeasureTokens(TExprEngine& engine) override { return hooks_.EvalMeasureTokens(engine); }
    std::string FormatNumber(Real value) const override {
        const TWindowValues* v = model_.WindowValues();
        if (!v) return TExprHooks::FormatNumber(value);
        // The second argument follows the decimals: 3 decimals give FormatReal(value, 5, 3).
        return FormatReal(value, v->decimals + 2, v->decimals);
    }
    int16_t ExpandUserFunctions(char* text, int limit) override {
        return expander_.Expand(model_.userFunctions, text, limit);
    }

private:
    const TEngineModel& model_;
    TModelHooks& hooks_;
    TUserFunctionExpander expander_;
};

} // namespace

int ReplayModel(TEngineModel& m, const TExecutorTable& table, TModelHooks& hooks,
                std::vector<TReplayFailure>* failures, std::span<const TStepShape> kindShapes) {
    // Declared before the evaluator, which is given its address, so that it is destroyed after it.
    TModelExprHooks exprHooks(m, hooks);
    TExprEngine expr(hooks.Dimension(), &exprHooks);
    if (const TWindowValues* v = m.WindowValues()) {
        for (size_t i = 0; i < v->animVars.size(); ++i)
            expr.AnimVar(static_cast<int>(i)) = v->animVars[i];
        // Unlike the variables above, copied whole, time takes only its value and maximum.
        TAnimVar& time = expr.AnimVar(TExprEngine::TimeVar);
        time.value = v->timeVar.value;
        time.maximum = v->timeVar.maximum;
        expr.SetShowUnits(v->showUnits);
        for (size_t i = 0; i < std::size(DocumentDisplayChars); ++i)
            expr.SetDisplayCharCode(DocumentDisplayChars[i], v->symbols[i]);
    }
    // A replay takes the values its steps stored; the generator only stands by.
    TRandom random(1);
    TExecEnvironment environment{expr, random, hooks.Geometry(), hooks.Placements()};
    TReplayer replayer(*m.figure, table, environment);
    TReplayRequest request;
    request.initialMark = m.history.initialMark;
    request.failures = failures;
    request.refuseAbsentObjects = true;
    request.kindShapes = kindShapes;
    const int count = replayer.Replay(m.history.Steps(), request);
    // The count alone cannot tell: a refusal at position 0 returns 0, as an empty history does, so
    // RefusedStep decides.
    return replayer.RefusedStep() >= 0 ? -1 : count;
}

} // namespace kv
