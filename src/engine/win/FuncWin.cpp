#include "engine/win/FuncWin.h"

#include <utility>

namespace kv {

namespace {
std::unique_ptr<TEngineModel> ModelOrNew(std::unique_ptr<TEngineModel> model,
                                         const TFigureCapacities& capacities) {
    return model ? std::move(model) : std::make_unique<TEngineModel>(capacities);
}
} // namespace

// The levels below get no tables of their own: they are bound to the figure's.
TFuncWin::TFuncWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                   std::unique_ptr<TEngineModel> model)
    : TFillWin(owner, std::move(title), ModelOrNew(std::move(model), capacities), 0),
      expr_(Figure().IsThreeDimensional() ? 3 : 2, &hooks_) {
    SetHyperbolic(Figure().IsHyperbolic());
    SetSpherical(Figure().IsSpherical());
    BindFigureTables();
}

TFuncWin::~TFuncWin() = default;

void TFuncWin::BindFigureTables() {
    TFigureModel& f = Figure();
    BindPointTables(f.points.span(), f.defined.span(), f.points3.span());
}

void TFuncWin::ModelReplaced() {
    TFillWin::ModelReplaced();
    BindFigureTables();
    // A hyperbolic document comes in the model it was read into.
    if (IsHyperbolic()) AdoptHalfPlaneFlag(Figure().hypModel == THypModel::HalfPlane);
}

void TFuncWin::SetHalfPlane(bool on, int32_t count) {
    TFillWin::SetHalfPlane(on, count);
    Figure().hypModel = HypModel();
}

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
