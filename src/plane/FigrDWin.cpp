#include "plane/FigrDWin.h"

#include <utility>

namespace kv {

TFigrDWin::TFigrDWin(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrC2Win(owner, std::move(title), hyperbolic) {}

TFigrDWin::~TFigrDWin() = default;

void TFigrDWin::SetDefaultHyperbolicView() {
    TWorldView& view = MutableView();
    if (IsHalfPlane()) {
        view.SetViewCentreHalf(HalfPlaneViewCentre.x, HalfPlaneViewCentre.y, HalfPlaneViewHalfWidth,
                               HalfPlaneViewHalfHeight, false);
    } else {
        view.SetViewCentreHalf(0, 0, DiskViewHalf, DiskViewHalf, false);
    }
    SyncView();
}

void TFigrDWin::ClearDocument() {
    TFigrC2Win::ClearDocument();
    if (IsHyperbolic()) SetDefaultHyperbolicView();
    Figure().readingVersion = CurrentFormatVersion;
    dragging_ = false;
}

void TFigrDWin::RefreshObjectDialogs() {
    if (!dragging_) TFigrC2Win::RefreshObjectDialogs();
}

int16_t TFigrDWin::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    ClearTraceMarks();
    return TFigrC2Win::SetViewByCentre(cx, cy, halfWidth);
}

bool TFigrDWin::PreviousView() {
    ClearTraceMarks();
    const Real oldHalfWidth = ViewState().halfWidth, oldHalfHeight = ViewState().halfHeight;
    if (!TFigrC2Win::PreviousView()) return false;
    RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, oldHalfWidth, oldHalfHeight);
    InvalidateBuffer(0);
    Invalidate();
    return true;
}

} // namespace kv
