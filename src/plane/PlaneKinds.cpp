#include "plane/PlaneKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "kernel/StringIds.h"
#include "plane/Figr2Win.h"
#include "plane/PlaneKindValue.h"
#include "platform/Resources.h"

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
        k.tools.Lay(PlaneToolRows(), [](TCommandTarget& t) -> TPlaneToolHost& {
            return static_cast<TFigrDWin&>(t).PlaneTools();
        });
        return k;
    }();
    return kind;
}

const TConstructionKind& PlaneTopKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = PlaneKind();
        k.openMacroWindow = [](TCommandTarget& t) {
            auto& target = static_cast<TFigrEWin&>(t);
            auto* macro = new TFigrEWin(target.Parent(), LoadString(StringMacro), target.IsHyperbolic(),
                                        target.IsHalfPlane(), true);
            macro->BecomeMacroWindowOf(target);
            if (macro->Create()) macro->Show();
        };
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
