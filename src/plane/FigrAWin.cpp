#include "plane/FigrAWin.h"

#include <memory>
#include <utility>

namespace kv {

TFigrAWin::TFigrAWin(TWindow* owner, std::string title, bool hyperbolic)
    : TMacWin(owner, std::move(title), TFigureCapacities::Plane(hyperbolic),
              std::make_unique<TPlaneModel>(TFigureCapacities::Plane(hyperbolic))) {}

TFigrAWin::~TFigrAWin() = default;

} // namespace kv
