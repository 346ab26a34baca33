/*
 * Builds the tables of callbacks through which the engine drives the plane windows, and registers
 * makers for the Euclidean and hyperbolic kinds. The engine hands each window callback a general
 * command target, which is cast down to the plane window level that has the needed method. The
 * launcher's value starts as a copy of the shared one and adds the opening of a macro window. Both
 * makers go through one helper and differ only in the geometry flag.
 */
#include "plane/PlaneKinds.h"

#include <memory>

#include "engine/kind/ConstructionKind.h"
#include "framework/WinPlacement.h"
#include "framework/WindowFactory.h"
#include "kernel/StringIds.h"
#include "plane/Figr2Win.h"
#include "plane/PlaneKindValue.h"
#include "plane/doc/PlaneKindDocument.h"
#include "plane/io/PlaneBlocks.h"
#include "plane/model/PlaneModel.h"
#include "platform/Resources.h"
#include "plane/PlanePainters.h"

namespace kv {

// The value is built on the first call and kept for the life of the program; later calls return
// the same object. It holds no window, so several windows can share it.
const TConstructionKind& PlaneKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigr11Win::RegisterDialogs(k.dialogs);
        // The commands belong to a part of the window, so the second argument tells the engine how
        // to reach that part from the target. The cast is unchecked: this kind must be given only
        // to windows derived from TFigrDWin.
        TAttachCommands::RegisterDialogs(k.dialogs, [](TCommandTarget& t) -> TAttachCommands& {
            return static_cast<TFigrDWin&>(t).Attachments();
        });
        TPointCreatorCommands::RegisterDialogs(k.dialogs, [](TCommandTarget& t) -> TPointCreatorCommands& {
            return static_cast<TFigrDWin&>(t).PointCreators();
        });
        TFigrC2Win::RegisterSteps(k);
        // Each call makes a new document, and the caller owns it.
        k.makeDocument = [](TCommandTarget& t) -> std::unique_ptr<TKindDocument> {
            auto document = std::make_unique<TPlaneKindDocument>();
            // A window that shows either hyperbolic model opens a document in the model
            // it was saved in.
            document->SetOpensInStoredModel(static_cast<TFigrEWin&>(t).IsHyperbolic());
            return document;
        };
        k.modelBodyRead = [](TEngineModel& model) {
            // The measurements dialog's place is kept on the screen.
            TPlaneWindowValues& v = static_cast<TPlaneModel&>(model).windowValues;
            // The screen is asked at each reading of a model, not once when the kind is built, so
            // a stored place is fitted to the screen in use now.
            const TScreenInfo screen = TScreenInfo::Current();
            PlaceMeasureDialog(&v.measureDialogX, v.measureDialogY, screen.width, screen.height);
        };
        k.beforeDocumentTaken = [](TCommandTarget& t) { static_cast<TFigrEWin&>(t).BeforeDocumentTaken(); };
        k.documentTaken = [](TCommandTarget& t) { static_cast<TFigrEWin&>(t).DocumentTaken(); };
        k.pointNeeded = &TFigrCWin::PointNeededInPlane;
        // Nothing is refreshed while a point is dragged.
        k.refreshObjectDialogs = [](TCommandTarget& t) {
            auto& w = static_cast<TFigrDWin&>(t);
            if (!w.Dragging()) w.Dialogs().RefreshAll();
        };
        k.restoreFigureView = [](TCommandTarget& t) { static_cast<TFigrDWin&>(t).RestorePlaneView(); };
        k.fitViewToFigure = [](TCommandTarget& t, bool extend) {
            static_cast<TFigrDWin&>(t).FitPlaneView(extend);
        };
        k.describeCircle = &DescribeCircleInGeometry;
        // The tool rows are shared, while the host they act on is looked up from the target at
        // each use.
        k.tools.Lay(PlaneToolRows(), [](TCommandTarget& t) -> TPlaneToolHost& {
            return static_cast<TFigrDWin&>(t).PlaneTools();
        });
        k.paint.figureLayer = &PlaneFigureLayer;
        k.paint.topLayer = &PlaneTopLayer;
        k.paint.figure = &PlaneFigure;
        k.paint.shapes = &PlaneShapes;
        return k;
    }();
    return kind;
}

const TConstructionKind& PlaneTopKind() {
    static const TConstructionKind kind = [] {
        // Working on a copy keeps the macro row out of the value that PlaneKind hands to other
        // windows.
        TConstructionKind k = PlaneKind();
        k.openMacroWindow = [](TCommandTarget& t) {
            auto& target = static_cast<TFigrEWin&>(t);
            // The macro window gets the target's own parent, so it stands beside the target, and
            // it takes over both geometry flags.
            auto* macro = new TFigrEWin(target.Parent(), LoadString(StringMacro), target.IsHyperbolic(),
                                        target.IsHalfPlane(), true);
            // The link to the target is made before the window is created, and the window is shown
            // only if creation succeeds.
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
    // The setup and the factory are put in place before the caller gets the window, which is
    // neither created on screen nor shown here.
    ApplyKindSetup(*window, setup);
    window->SetKindFactory(setup.factory);
    return window;
}

} // namespace

// The factory keeps these makers and runs them when a window of the kind is asked for; no window
// is made at registration.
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
