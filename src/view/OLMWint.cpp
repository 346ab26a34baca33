#include "view/OLMWint.h"

#include <utility>

namespace kv {

TOLMWint::TOLMWint(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TGridWin(owner, std::move(title), std::move(model)) {}

TOLMWint::~TOLMWint() = default;

} // namespace kv
