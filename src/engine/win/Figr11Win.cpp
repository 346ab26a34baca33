#include "engine/win/Figr11Win.h"

#include <utility>

namespace kv {

TFigr11Win::TFigr11Win(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model, int32_t tableSize)
    : TFigr10Win(owner, std::move(title), std::move(model), tableSize) {}

TFigr11Win::~TFigr11Win() = default;

} // namespace kv
