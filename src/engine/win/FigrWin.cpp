#include "engine/win/FigrWin.h"

#include <utility>

namespace kv {

TFigrWin::TFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model, int32_t tableSize)
    : TFuncWin(owner, std::move(title), std::move(model), tableSize) {}

TFigrWin::~TFigrWin() = default;

} // namespace kv
