#include "engine/win/MacWin.h"

#include <utility>

namespace kv {

TMacWin::TMacWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model, int32_t tableSize)
    : TFigr11Win(owner, std::move(title), std::move(model), tableSize) {}

TMacWin::~TMacWin() = default;

} // namespace kv
