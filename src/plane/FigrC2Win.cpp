#include "plane/FigrC2Win.h"

#include <utility>

#include "plane/PlaneKinds.h"

namespace kv {

TFigrC2Win::TFigrC2Win(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrC1Win(owner, std::move(title), hyperbolic) {}

TFigrC2Win::~TFigrC2Win() = default;

std::span<const TExecutorRow> TFigrC2Win::KindExecutorRows() const {
    return PlaneExecutorRows();
}

TViewBox TFigrC2Win::THooks::ViewBox() const {
    const TViewState& v = window_.ViewState();
    return {v.centre, v.halfWidth, v.halfHeight};
}

} // namespace kv
