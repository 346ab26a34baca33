/*
 * Copies the model's animation variables, symbols and view into an evaluator and geometry hooks,
 * then runs the history's steps through a replayer that works on the model's own figure. The
 * evaluator has to be complete before the replay starts, because the steps are evaluated with
 * these values. The hooks refer back to the model for number format, angle options and user
 * functions, so the model must outlive them.
 */
#include "plane/model/PlaneReplay.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "engine/ExprEngine.h"
#include "engine/UserFunctions.h"
#include "engine/exec/Replay.h"
#include "kernel/NumberText.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneHooks.h"

namespace kv {

namespace {

// The evaluator's view of the model: its figure's measurements, its number format
// and its user functions.
class TModelExprHooks : public TExprHooks {
public:
    explicit TModelExprHooks(const TPlaneModel& model) : model_(model) {}
    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        const TPlaneWindowValues& v = model_.windowValues;
        return EvalPlaneMeasureTokens(engine, *model_.figure, {v.positiveAngles, v.counterClockwise});
    }
    std::string FormatNumber(Real value) const override {
        const int decimals = model_.windowValues.decimals;
        // With 5 decimals the field is 7 wide.
        return FormatReal(value, decimals + 2, decimals);
    }
    int16_t ExpandUserFunctions(char* text, int limit) override {
        return expander_.Expand(model_.userFunctions, text, limit);
    }

private:
    const TPlaneModel& model_;
    TUserFunctionExpander expander_;
};

// The placements see the model's view.
class TModelGeometry : public TPlaneHooks {
public:
    explicit TModelGeometry(const TPlaneModel& model) {
        // The view is read once, at construction, so it must be final before the replay.
        const TViewState& s = model.view.State();
        SetViewBox({s.centre, s.halfWidth, s.halfHeight});
        SetUnitsPerPixel(s.unitsPerPixelX);
        SetAutoExtend(model.windowValues.autoExtend);
    }
};

} // namespace

int ReplayPlaneModel(TPlaneModel& m, const TExecutorTable& table, std::span<const TStepShape> kindShapes) {
    TModelExprHooks hooks(m);
    // Declared after the hooks it points to, so it is destroyed before them.
    TExprEngine expr(2, &hooks);
    const TPlaneWindowValues& v = m.windowValues;
    for (size_t i = 0; i < v.animVars.size(); ++i)
        expr.AnimVar(static_cast<int>(i)) = v.animVars[i];
    // Time is no entry of animVars, so its value and maximum are set separately; its other fields
    // stay as the evaluator made them.
    TAnimVar& time = expr.AnimVar(TExprEngine::TimeVar);
    time.value = v.time;
    time.maximum = v.timeMax;
    expr.SetShowUnits(v.showUnits);
    constexpr TExprEngine::DisplayChar Chars[] = {
        TExprEngine::SquareChar, TExprEngine::PiChar,     TExprEngine::PhiChar,   TExprEngine::SqrtChar,
        TExprEngine::DegreeChar, TExprEngine::SpareChar1, TExprEngine::SpareChar2};
    // Chars must keep the order of the symbols array, as the two are paired by index: entry 0 is
    // the square, 253 by default. The eighth symbol, the axes' pi, has no partner here and is not
    // passed on.
    for (size_t i = 0; i < std::size(Chars); ++i)
        expr.SetDisplayCharCode(Chars[i], v.symbols[i]);
    // A replay takes the values its steps stored; the generator only stands by.
    TRandom random(1);
    TModelGeometry geometry(m);
    TExecEnvironment environment{expr, random, geometry, geometry};
    TReplayer replayer(*m.figure, table, environment);
    TReplayRequest request;
    request.initialMark = m.history.initialMark;
    request.refuseAbsentObjects = true;
    request.kindShapes = kindShapes;
    const int count = replayer.Replay(m.history.Steps(), request);
    // Step 0 can be the refused one, hence the test against zero. The count of steps already run
    // is then dropped, and the figure is left partly rebuilt.
    return replayer.RefusedStep() >= 0 ? -1 : count;
}

} // namespace kv
