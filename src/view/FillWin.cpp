#include "view/FillWin.h"

#include <utility>

namespace kv {

TFillWin::TFillWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TPreFigrWin(owner, std::move(title), std::move(model)) {}

TFillWin::~TFillWin() = default;

} // namespace kv
