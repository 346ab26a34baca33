#include "engine/win/Figr09Win.h"

#include <utility>

namespace kv {

TFigr09Win::TFigr09Win(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model, int32_t tableSize)
    : TFigrWin(owner, std::move(title), std::move(model), tableSize) {}

TFigr09Win::~TFigr09Win() = default;

} // namespace kv
