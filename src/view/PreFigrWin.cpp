#include "view/PreFigrWin.h"

#include <utility>

namespace kv {

TPreFigrWin::TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TOLMWinm(owner, std::move(title), std::move(model)) {}

TPreFigrWin::~TPreFigrWin() = default;

} // namespace kv
