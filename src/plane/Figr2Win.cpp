/*
 * Constructs a TFigrEWin with both trailing flags off, then gives it the top plane kind.
 */
#include "plane/Figr2Win.h"

#include <utility>

#include "plane/PlaneKindValue.h"

namespace kv {

TFigr2Win::TFigr2Win(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrEWin(owner, std::move(title), hyperbolic, false, false) {
    SetKind(PlaneTopKind());
}

TFigr2Win::~TFigr2Win() = default;

} // namespace kv
