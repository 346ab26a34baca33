/*
 * Hands out the point tables a window works on and switches them between the two hyperbolic
 * models. Tables() decides at each call between the document's tables and the window's own, and
 * the other accessors go through it.
 */
#include "view/PreFigrWin.h"

#include <algorithm>
#include <utility>

namespace kv {

// ownDefined_ takes its length from ownPlane_, so ownPlane_ must stay declared first.
TPreFigrWin::TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model,
                         int32_t tableSize)
    : TOLMWinm(owner, std::move(title), std::move(model)),
      ownPlane_(static_cast<size_t>(std::max<int32_t>(tableSize, 0))), ownDefined_(ownPlane_.size(), 0) {}

TPreFigrWin::~TPreFigrWin() = default;

void TPreFigrWin::AllocateSpaceTable() {
    ownSpace_.assign(ownPlane_.size(), TVec3{});
}

TPictureModel::TPointTables TPreFigrWin::Tables() const {
    // Windows of points are windows of the picture level: their models are picture models.
    auto& model = static_cast<TPictureModel&>(const_cast<TPreFigrWin*>(this)->Model());
    TPictureModel::TPointTables t = model.PointTables();
    if (t.plane.empty()) {
        auto& own = const_cast<TPreFigrWin&>(*this);
        return {own.ownPlane_, own.ownDefined_, own.ownSpace_};
    }
    // Cutting to the shorter length keeps one index valid in both tables; a shorter space table
    // counts as none.
    const size_t n = std::min(t.plane.size(), t.defined.size());
    return {t.plane.first(n), t.defined.first(n),
            t.space.size() >= n ? t.space.first(n) : std::span<TVec3>{}};
}

void TPreFigrWin::SetHalfPlane(bool on, int32_t count) {
    if (on == halfPlane_) return;
    if (count < 0 || count > TableSize()) count = TableSize();
    // HypModel() still names the old model here, so the flag may change only afterwards.
    HypConvertPoints(PlanePoints().data(), count, HypModel(), on ? THypModel::HalfPlane : THypModel::Disk);
    halfPlane_ = on;
}

} // namespace kv
