#include "view/PreFigrWin.h"

#include <algorithm>
#include <utility>

namespace kv {

TPreFigrWin::TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model,
                         int32_t tableSize)
    : TOLMWinm(owner, std::move(title), std::move(model)),
      ownPlane_(static_cast<size_t>(std::max<int32_t>(tableSize, 0))), ownDefined_(ownPlane_.size(), 0),
      plane_(ownPlane_), defined_(ownDefined_) {}

TPreFigrWin::~TPreFigrWin() = default;

void TPreFigrWin::AllocateSpaceTable() {
    ownSpace_.assign(plane_.size(), TVec3{});
    space_ = ownSpace_;
}

void TPreFigrWin::BindPointTables(std::span<TVec2> plane, std::span<uint8_t> defined,
                                  std::span<TVec3> space) {
    const size_t n = std::min(plane.size(), defined.size());
    plane_ = plane.first(n);
    defined_ = defined.first(n);
    space_ = space.size() >= n ? space.first(n) : std::span<TVec3>{};
    std::vector<TVec2>().swap(ownPlane_);
    std::vector<uint8_t>().swap(ownDefined_);
    std::vector<TVec3>().swap(ownSpace_);
}

void TPreFigrWin::SetHalfPlane(bool on, int32_t count) {
    if (on == halfPlane_) return;
    if (count < 0 || count > TableSize()) count = TableSize();
    HypConvertPoints(plane_.data(), count, HypModel(), on ? THypModel::HalfPlane : THypModel::Disk);
    halfPlane_ = on;
}

} // namespace kv
