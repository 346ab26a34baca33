#include "engine/win/Figr11Win.h"

#include <utility>

namespace kv {

TFigr11Win::TFigr11Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigr10Win(owner, std::move(title), capacities, std::move(model)) {}

TFigr11Win::~TFigr11Win() = default;

void TFigr11Win::SyncStepCounts(TStep& step) {
    TExecContext ctx{Figure(), step, FirstExecution(), &Expr(), &Random(), &GeometryHooks(), nullptr};
    kv::SyncStepCounts(ctx);
}

} // namespace kv
