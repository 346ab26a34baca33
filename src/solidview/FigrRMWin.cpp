/*
 * Builds a non-macro solid window, then replaces the kind its base constructor set with
 * SolidTopKind().
 */
#include "solidview/FigrRMWin.h"

#include <utility>

#include "solidview/SolidKindValue.h"

namespace kv {

TFigrRMWin::TFigrRMWin(TWindow* owner, std::string title) : TFigrRWin(owner, std::move(title), false) {
    SetKind(SolidTopKind());
}

TFigrRMWin::~TFigrRMWin() = default;

} // namespace kv
