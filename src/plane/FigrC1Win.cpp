/*
 * Passes the owner, title and geometry flag straight on to TFigrCWin.
 */
#include "plane/FigrC1Win.h"

#include <utility>

namespace kv {

TFigrC1Win::TFigrC1Win(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrCWin(owner, std::move(title), hyperbolic) {}

TFigrC1Win::~TFigrC1Win() = default;

} // namespace kv
