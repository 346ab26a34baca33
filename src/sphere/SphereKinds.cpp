#include "sphere/SphereKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "solidview/ViewPainters.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKindValue.h"
#include "sphere/SpherePainters.h"

namespace kv {

const TConstructionKind& SphereKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigrQWin::RegisterDialogs(k.dialogs);
        k.paint.figureLayer = &SphereFigureLayer;
        k.paint.topLayer = &SphereTopLayer;
        k.paint.figure = &SphereFigure;
        k.paint.shapes = &ViewShapes;
        k.paint.fillCircle = &SphereFillCircle;
        k.paint.pointVisible = &SphereWindowPointVisible;
        return k;
    }();
    return kind;
}

void RegisterSphereWindowKinds(TWindowFactory& factory) {
    factory.Register(
        TWindowKind::Sphere,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrSMWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
}

} // namespace kv
