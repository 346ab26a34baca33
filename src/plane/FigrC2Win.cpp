/*
 * Connects the plane's construction steps to the window they run in. RegisterSteps fills a kind
 * with the step tables and a function that finds the hooks of a given window. Through those hooks
 * a step reads the view and options at the moment it asks, and reaches the fill regions and
 * dialogs.
 */
#include "plane/FigrC2Win.h"

#include <utility>

#include "engine/dialogs/FillDlg.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneRows.h"

namespace kv {

TFigrC2Win::TFigrC2Win(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrC1Win(owner, std::move(title), hyperbolic) {}

TFigrC2Win::~TFigrC2Win() = default;

bool TFigrC2Win::PointWithinLine(int line, TVec2 x) const {
    // The kv:: is needed: the member of the same name would otherwise hide the free function.
    return kv::PointWithinLine(Figure(), AutoExtend(), line, x);
}

bool TFigrC2Win::PointWithinArc(int circle, TVec2 x) const {
    return kv::PointWithinArc(Figure(), circle, x);
}

void TFigrC2Win::RegisterSteps(TConstructionKind& kind) {
    kind.executorRows = PlaneExecutorRows();
    kind.stepShapes = PlaneStepShapes();
    // The kind stores no window; the target passed in must be a TFigrC2Win, whose one hooks object
    // serves both entries.
    kind.stepHooks = [](TCommandTarget& t) -> TConstructionKind::TStepHooks {
        THooks& hooks = static_cast<TFigrC2Win&>(t).hooks_;
        return {hooks, hooks};
    };
}

TViewBox TFigrC2Win::THooks::ViewBox() const {
    const TViewState& v = window_.ViewState();
    return {v.centre, v.halfWidth, v.halfHeight, v.unitsPerPixelX};
}

bool TFigrC2Win::THooks::AutoExtend() const {
    return window_.AutoExtend();
}

TPlaneHooks::TFillTarget TFigrC2Win::THooks::FillTarget() {
    return {&window_.Figure().fillRegions, window_.Colors().indices[static_cast<size_t>(FillColourSlot)],
            window_.CommandState().fillCopy};
}

void TFigrC2Win::THooks::FillRegionsChanged() {
    window_.RefreshObjectDialogs();
}

int16_t TFigrC2Win::THooks::PlacePointOnHypercycle(TExecContext& ctx, int16_t n, Real t) {
    return PlacePointOnHypercycleAt(ctx, n, t, &window_);
}

} // namespace kv
