#include "plane/PlaneKinds.h"

#include "framework/WindowFactory.h"
#include "plane/Figr2Win.h"

namespace kv {

namespace {

TWindow* MakePlaneWindow(TWindow* parent, const std::string& title, const TKindWindowSetup& setup,
                         bool hyperbolic) {
    auto* window = new TFigr2Win(parent, title, hyperbolic);
    ApplyKindSetup(*window, setup);
    window->SetKindFactory(setup.factory);
    return window;
}

} // namespace

void RegisterPlaneWindowKinds(TWindowFactory& factory) {
    factory.Register(TWindowKind::Plane,
                     [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                         return MakePlaneWindow(parent, title, setup, false);
                     });
    factory.Register(TWindowKind::Hyperbolic,
                     [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                         return MakePlaneWindow(parent, title, setup, true);
                     });
}

} // namespace kv
