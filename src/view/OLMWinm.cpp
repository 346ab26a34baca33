#include "view/OLMWinm.h"

#include <utility>

namespace kv {

TOLMWinm::TOLMWinm(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TOLMWint(owner, std::move(title), std::move(model)) {}

TOLMWinm::~TOLMWinm() = default;

} // namespace kv
