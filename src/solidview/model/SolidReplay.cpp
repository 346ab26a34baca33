/*
 * Rebuilds a solid model's figure by running its stored steps with an evaluator set up from the
 * model alone. The animation values and the units switch are copied into the evaluator before the
 * first step, while the number format and the user functions are fetched from the model through
 * TSolidModelExprHooks whenever the evaluator asks.
 */
#include "solidview/model/SolidReplay.h"

#include <string>

#include "engine/ExprEngine.h"
#include "engine/UserFunctions.h"
#include "engine/exec/Replay.h"
#include "kernel/NumberText.h"
#include "kernel/Random.h"
#include "solid/exec/SolidHooks.h"

namespace kv {

namespace {

// The evaluator's view of the model: its number format and its user functions.
class TSolidModelExprHooks : public TExprHooks {
public:
    explicit TSolidModelExprHooks(const TSolidDocModel& model) : model_(model) {}
    std::string FormatNumber(Real value) const override {
        const int decimals = model_.windowValues.decimals;
        // With 3 decimals the call is FormatReal(value, 5, 3).
        return FormatReal(value, decimals + 2, decimals);
    }
    int16_t ExpandUserFunctions(char* text, int limit) override {
        return expander_.Expand(model_.userFunctions, text, limit);
    }

private:
    const TSolidDocModel& model_;
    TUserFunctionExpander expander_;
};

} // namespace

int ReplaySolidModel(TSolidDocModel& m, const TExecutorTable& table, std::span<const TStepShape> kindShapes) {
    TSolidModelExprHooks exprHooks(m);
    // The evaluator is given a pointer to the hooks, so they are declared first and outlive it.
    TExprEngine expr(3, &exprHooks);
    const TSolidWindowValues& v = m.windowValues;
    for (size_t i = 0; i < v.animVars.size(); ++i)
        expr.AnimVar(static_cast<int>(i)) = v.animVars[i];
    expr.SetShowUnits(v.showUnits);
    // A replay takes the values its steps stored; the generator only stands by.
    TRandom random(1);
    TSolidHooks hooks(m);
    TExecEnvironment environment{expr, random, hooks, hooks};
    TReplayer replayer(*m.figure, table, environment);
    TReplayRequest request;
    request.initialMark = m.history.initialMark;
    request.refuseAbsentObjects = true;
    request.kindShapes = kindShapes;
    const int count = replayer.Replay(m.history.Steps(), request);
    // A refused step outweighs the count, so a partial replay never looks like a short complete
    // one.
    return replayer.RefusedStep() >= 0 ? -1 : count;
}

} // namespace kv
