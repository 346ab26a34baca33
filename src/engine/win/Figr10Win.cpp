#include "engine/win/Figr10Win.h"

#include <utility>

namespace kv {

TFigr10Win::TFigr10Win(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model, int32_t tableSize)
    : TFigr09Win(owner, std::move(title), std::move(model), tableSize) {}

TFigr10Win::~TFigr10Win() = default;

} // namespace kv
