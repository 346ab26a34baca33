#include "view/PreFigrWin.h"

#include <algorithm>
#include <utility>

namespace kv {

TPreFigrWin::TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model,
                         int32_t tableSize)
    : TOLMWinm(owner, std::move(title), std::move(model)),
      plane_(static_cast<size_t>(std::max<int32_t>(tableSize, 0))), defined_(plane_.size(), 0) {}

TPreFigrWin::~TPreFigrWin() = default;

void TPreFigrWin::SetHalfPlane(bool on, int32_t count) {
    if (on == halfPlane_) return;
    if (count < 0 || count > TableSize()) count = TableSize();
    HypConvertPoints(plane_.data(), count, HypModel(), on ? THypModel::HalfPlane : THypModel::Disk);
    halfPlane_ = on;
}

} // namespace kv
