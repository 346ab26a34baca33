#include "view/GridWin.h"

#include <utility>

namespace kv {

TGridWin::TGridWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TOLMWing(owner, std::move(title), std::move(model)) {}

TGridWin::~TGridWin() = default;

} // namespace kv
