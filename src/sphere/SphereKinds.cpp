#include "sphere/SphereKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKindValue.h"

namespace kv {

const TConstructionKind& SphereKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = KindOfLevelRows<&TFigrQWin::RegisterDialogs>();
        k.newRegularPolygon = &TFigrQWin::NewRegularPolygonOf;
        k.describeCircle = &DescribeCircleInGeometry;
        k.addFillPointAt = [](TCommandTarget& t, TPoint pixel) {
            static_cast<TFigrSWin&>(t).AddFillPointOnSphere(pixel);
        };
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
