#include "view/PreFigrWin.h"

#include <algorithm>
#include <utility>

namespace kv {

TPreFigrWin::TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model,
                         int32_t tableSize)
    : TOLMWinm(owner, std::move(title), std::move(model)),
      ownPlane_(static_cast<size_t>(std::max<int32_t>(tableSize, 0))), ownDefined_(ownPlane_.size(), 0) {}

TPreFigrWin::~TPreFigrWin() = default;

void TPreFigrWin::AllocateSpaceTable() {
    ownSpace_.assign(ownPlane_.size(), TVec3{});
}

namespace {

// The document's tables cut to one length, or the window's own.
template <class TTables, class TOwnPlane, class TOwnDefined, class TOwnSpace>
TTables CutTables(const TTables& t, TOwnPlane& plane, TOwnDefined& defined, TOwnSpace& space) {
    if (t.plane.empty()) return {plane, defined, space};
    const size_t n = std::min(t.plane.size(), t.defined.size());
    return {t.plane.first(n), t.defined.first(n),
            t.space.size() >= n ? t.space.first(n) : decltype(t.space){}};
}

} // namespace

TPictureModel::TReadPointTables TPreFigrWin::Tables() const {
    // Windows of points are windows of the picture level: their models are picture models.
    const auto& model = static_cast<const TPictureModel&>(const_cast<TPreFigrWin*>(this)->Model());
    return CutTables(model.ReadPointTables(), ownPlane_, ownDefined_, ownSpace_);
}

TPictureModel::TPointTables TPreFigrWin::WritableTables() {
    auto& model = static_cast<TPictureModel&>(Model());
    return CutTables(model.PointTables(), ownPlane_, ownDefined_, ownSpace_);
}

void TPreFigrWin::SetHalfPlane(bool on, int32_t count) {
    if (on == halfPlane_) return;
    if (count < 0 || count > TableSize()) count = TableSize();
    HypConvertPoints(PlanePoints().data(), count, HypModel(), on ? THypModel::HalfPlane : THypModel::Disk);
    halfPlane_ = on;
}

} // namespace kv
