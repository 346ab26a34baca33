#include "engine/win/FuncWin.h"

#include <utility>

namespace kv {

TFuncWin::TFuncWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model, int32_t tableSize)
    : TFillWin(owner, std::move(title), std::move(model), tableSize) {}

TFuncWin::~TFuncWin() = default;

} // namespace kv
