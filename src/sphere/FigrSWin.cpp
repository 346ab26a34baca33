#include "sphere/FigrSWin.h"

#include <memory>
#include <utility>

namespace kv {

TFigrSWin::TFigrSWin(TWindow* owner, std::string title, bool macroWindow)
    : TFigrQWin(owner, std::move(title), std::make_unique<TSphereModel>(), true), macroWindow_(macroWindow),
      sphereHooks_(*this, SphereModel()) {
    SetMouseMode(MouseModeSphereSegments);
    SetupCamera();
}

TFigrSWin::~TFigrSWin() = default;

void TFigrSWin::SetupCamera() {
    SetupSphereCamera(SphereModel());
}

bool TFigrSWin::IsPointVisible(int point) const {
    const TFigureModel& f = Figure();
    if (point < 0 || point >= static_cast<int>(f.points3.size())) return false;
    return SpherePointVisible(Camera().observer, f.points3[point], DisplayMode());
}

void TFigrSWin::UpdateAllPointVisibility() {
    UpdateSphereVisibility(SphereModel());
}

void TFigrSWin::RestoreFigureView() {
    SphereModel().RestoreSphereView();
    RedrawScene(true);
}

void TFigrSWin::ModelReplaced() {
    TFigrQWin::ModelReplaced();
    sphereHooks_.SetModel(SphereModel());
}

} // namespace kv
