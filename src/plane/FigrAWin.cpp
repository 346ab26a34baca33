#include "plane/FigrAWin.h"

#include <utility>

namespace kv {

TFigrAWin::TFigrAWin(TWindow* owner, std::string title, bool hyperbolic)
    : TMacWin(owner, std::move(title), TFigureCapacities::Plane(hyperbolic)) {}

TFigrAWin::~TFigrAWin() = default;

} // namespace kv
