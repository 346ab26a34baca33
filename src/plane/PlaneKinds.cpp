#include "plane/PlaneKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "plane/Figr2Win.h"
#include "plane/PlaneKindValue.h"
#include "plane/PlanePainters.h"

namespace kv {

const TConstructionKind& PlaneKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigr11Win::RegisterDialogs(k.dialogs);
        TAttachCommands::RegisterDialogs(k.dialogs, [](TCommandTarget& t) -> TAttachCommands& {
            return static_cast<TFigrDWin&>(t).Attachments();
        });
        TPointCreatorCommands::RegisterDialogs(k.dialogs, [](TCommandTarget& t) -> TPointCreatorCommands& {
            return static_cast<TFigrDWin&>(t).PointCreators();
        });
        k.paint.figureLayer = &PlaneFigureLayer;
        k.paint.topLayer = &PlaneTopLayer;
        k.paint.figure = &PlaneFigure;
        k.paint.shapes = &PlaneShapes;
        return k;
    }();
    return kind;
}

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
