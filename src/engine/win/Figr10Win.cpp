#include "engine/win/Figr10Win.h"

#include <utility>

namespace kv {

TFigr10Win::TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigr09Win(owner, std::move(title), capacities, std::move(model)) {}

TFigr10Win::~TFigr10Win() = default;

int16_t TFigr10Win::ResetObjectTables() {
    return 0;
}

bool TFigr10Win::CommitAndFitView() {
    if (!FinishStep(0)) return false;
    FitViewToFigure(true);
    return true;
}

bool TFigr10Win::CommitAndRedraw() {
    if (CommitStep() != 0) return false;
    InvalidateBuffer(2);
    Invalidate();
    return true;
}

} // namespace kv
