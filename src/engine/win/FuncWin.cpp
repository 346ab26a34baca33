/*
 * Gives the construction windows their document model and their expression evaluator. The
 * constructor hands the fill window a model, given or new, and the evaluator reaches back into the
 * window through THooks, which forwards section, measurement and user function work to virtual
 * methods and looks up display values in the open document. Replacing the model or switching the
 * half plane also keeps the figure's hyperbolic model in step.
 */
#include "engine/win/FuncWin.h"

#include <utility>

namespace kv {

namespace {
std::unique_ptr<TEngineModel> ModelOrNew(std::unique_ptr<TEngineModel> model,
                                         const TFigureCapacities& capacities) {
    return model ? std::move(model) : std::make_unique<TEngineModel>(capacities);
}
} // namespace

// The levels below get no tables of their own: they show the figure's.
TFuncWin::TFuncWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                   std::unique_ptr<TEngineModel> model)
    : TFillWin(owner, std::move(title), ModelOrNew(std::move(model), capacities), 0),
      expr_(Figure().IsThreeDimensional() ? 3 : 2, &hooks_) {
    SetHyperbolic(Figure().IsHyperbolic());
    SetSpherical(Figure().IsSpherical());
}

TFuncWin::~TFuncWin() = default;

bool* TFuncWin::THooks::DocumentShowUnits() {
    TWindowValues* v = window_.EngineModel().WindowValues();
    return v ? &v->showUnits : nullptr;
}

// TimeVar has a field of its own; the other indices go to animVars, which may hold fewer than
// AnimVarCount entries, so an index in range can still give null.
TAnimVar* TFuncWin::THooks::DocumentAnimVar(int i) {
    TWindowValues* v = window_.EngineModel().WindowValues();
    if (!v || i < 0 || i >= TExprEngine::AnimVarCount) return nullptr;
    if (i == TExprEngine::TimeVar) return &v->timeVar;
    return static_cast<size_t>(i) < v->animVars.size() ? &v->animVars[static_cast<size_t>(i)] : nullptr;
}

int16_t* TFuncWin::THooks::DocumentDisplayChar(int which) {
    TWindowValues* v = window_.EngineModel().WindowValues();
    if (!v) return nullptr;
    // The documents keep the signs in their own order.
    for (size_t i = 0; i < std::size(DocumentDisplayChars); ++i)
        if (DocumentDisplayChars[i] == which) return &v->symbols[i];
    return nullptr;
}

void TFuncWin::ModelReplaced() {
    TFillWin::ModelReplaced();
    // A hyperbolic document comes in the model it was read into.
    if (IsHyperbolic()) AdoptHalfPlaneFlag(Figure().hypModel == THypModel::HalfPlane);
}

void TFuncWin::SetHalfPlane(bool on, int32_t count) {
    TFillWin::SetHalfPlane(on, count);
    Figure().hypModel = HypModel();
}

// The qualified call matters: a plain call would dispatch to THooks, which calls this method
// again, without end.
int16_t TFuncWin::EvalSectionTokens(TExprEngine& engine) {
    return expr_.Hooks().TExprHooks::EvalSectionTokens(engine);
}

int16_t TFuncWin::EvalMeasureTokens(TExprEngine& engine) {
    return expr_.Hooks().TExprHooks::EvalMeasureTokens(engine);
}

int16_t TFuncWin::ExpandUserFunctions(char* text, int limit) {
    return expander_.Expand(EngineModel().userFunctions, text, limit);
}

void TFuncWin::ReplayHistory(std::string*, int) {}

void TFuncWin::ProjectPoints(int) {}

} // namespace kv
