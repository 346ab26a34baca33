/*
 * Builds the two kind values of the solid window level and registers with the window factory how a
 * solid window is made. A kind value is a table of plain callbacks, each given the window as its
 * command target and casting it down to TFigrRWin without a check, so these values may only be
 * used with windows of that class or above. Both values are built on first call and then shared
 * for the life of the program. A solid can also arrive from a plane window, in which case the
 * window is opened, shown and filled in one go.
 */
#include "solidview/SolidKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "engine/model/HandOvers.h"
#include "framework/WindowFactory.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "solidview/FigrRMWin.h"
#include "solidview/SolidKindValue.h"
#include "solidview/ViewPainters.h"
#include "solidview/doc/SolidKindDocument.h"

namespace kv {

const TConstructionKind& SolidKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        // The view level's rows go in first, so a member assigned further down replaces whatever
        // they put there; moving this call to the end would reverse that.
        TFigrQWin::RegisterViewRows(k);
        TLinearCommands::RegisterDialogs(k.dialogs, [](TCommandTarget& t) -> TLinearCommands& {
            return static_cast<TFigrRWin&>(t).Linear();
        });
        TSpaceTransformCommands::RegisterDialogs(k.dialogs,
                                                 [](TCommandTarget& t) -> TSpaceTransformCommands& {
                                                     return static_cast<TFigrRWin&>(t).Transforms();
                                                 });
        k.makeDocument = [](TCommandTarget&) -> std::unique_ptr<TKindDocument> {
            return std::make_unique<TSolidKindDocument>();
        };
        // The graph window showed the figure just replaced.
        k.beforeDocumentTaken = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).CloseGraphWindow(); };
        k.documentTaken = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).DocumentTaken(); };
        k.showMirrorDialog = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).ShowPlaneMirrorDialog(); };
        k.editMeasurements = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).EditSceneMeasurements(); };
        k.enterSegments = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).Linear().EnterSegments(); };
        k.showLineIntersectionDialog = [](TCommandTarget& t) {
            static_cast<TFigrRWin&>(t).ShowLinePlaneDialog();
        };
        k.refreshLinearDialog = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).RefreshFaceDialog(); };
        k.restoreFigureView = [](TCommandTarget& t) { static_cast<TFigrRWin&>(t).RestoreSceneView(); };
        k.tools.Lay(SolidToolRows(), [](TCommandTarget& t) -> TSolidToolHost& {
            return static_cast<TFigrRWin&>(t).SolidTools();
        });
        k.paint.topLayer = &SolidTopLayer;
        return k;
    }();
    return kind;
}

const TConstructionKind& SolidTopKind() {
    static const TConstructionKind kind = [] {
        // A copy: the macro row set below stays out of the value SolidKind returns.
        TConstructionKind k = SolidKind();
        k.openMacroWindow = [](TCommandTarget& t) {
            auto& target = static_cast<TFigrRWin&>(t);
            auto* macro = new TFigrRWin(target.Parent(), LoadString(StringMacro), true);
            // The macro window is tied to its target before it is created, and shown only if the
            // creation succeeds.
            macro->BecomeMacroWindowOf(target);
            if (macro->Create()) macro->Show();
        };
        return k;
    }();
    return kind;
}

int16_t OpenSolidOnPlaneBase(const TSolidOnBase& solid, const TWindowFactory* factory, TFigrRWin** made) {
    auto* window = new TFigrRMWin(solid.owner, solid.title);
    // Handed out before the creation is tried, then set back to null on failure, so the caller is
    // never left with a pointer to the deleted window.
    if (made) *made = window;
    // A new figure of the plane's: the notepad kept, neither the last document nor the
    // settings file read over it.
    TKindWindowSetup setup;
    setup.hasNotepad = true;
    setup.factory = factory;
    ApplyKindSetup(*window, setup);
    if (!window->Create()) {
        delete window;
        if (made) *made = nullptr;
        return CodeLowMemory;
    }
    // A document window has no parent: nothing else frees it once it is closed.
    SetDeleteWhenShutDown(window, true);
    window->Show();
    // A building that fails does not close the window: its code is returned while the window stays
    // open and `made` still points to it.
    return window->BuildSolidOnPlaneBase(solid.prism ? 1 : 0, static_cast<int>(solid.base.size()),
                                         solid.base.data(), solid.points, solid.attrs, solid.apexOffset);
}

void RegisterSolidWindowKinds(TWindowFactory& factory) {
    factory.Register(
        TWindowKind::Solid,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrRMWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
    // The receiver keeps the factory's address, so the factory must stay where it is for as long
    // as a solid can be handed over.
    const TWindowFactory* self = &factory;
    factory.RegisterHandOver<TSolidOnBase>(
        TWindowKind::Solid, [self](const TSolidOnBase& solid) { return OpenSolidOnPlaneBase(solid, self); });
}

} // namespace kv
