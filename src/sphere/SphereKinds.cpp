/*
 * Fills the tables of functions through which the engine drives a spherical window, and registers
 * that window with the factory. The launcher's table starts as a copy of the base one and gains a
 * single entry. The lambdas cast the command target without a check, so the base table needs a
 * TFigrSWin target and the launcher's a TFigrSMWin.
 */
#include "sphere/SphereKinds.h"

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "solidview/ViewPainters.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKindValue.h"
#include "sphere/doc/SphereKindDocument.h"
#include "sphere/SpherePainters.h"

namespace kv {

const TConstructionKind& SphereKind() {
    // Built on the first call and kept for the program's life, so the reference stays valid and
    // later calls skip the lambda.
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        // These registrations run before the assignments below, so a member set in both places
        // ends with the value given below.
        TFigrQWin::RegisterDialogs(k.dialogs);
        TFigrQWin::RegisterDocumentRows(k);
        TFigrSWin::RegisterSteps(k);
        k.makeDocument = [](TCommandTarget&) -> std::unique_ptr<TKindDocument> {
            return std::make_unique<TSphereKindDocument>();
        };
        k.beforeDocumentTaken = [](TCommandTarget& t) { static_cast<TFigrSWin&>(t).BeforeDocumentTaken(); };
        k.documentTaken = [](TCommandTarget& t) { static_cast<TFigrSWin&>(t).DocumentTaken(); };
        k.pointNeeded = &TFigrPWin::PointNeededInSpace;
        // The open object lists wait while a point is dragged.
        k.refreshObjectDialogs = [](TCommandTarget& t) {
            // A call during a drag queues nothing here; the lists catch up at the next call after
            // it.
            auto& w = static_cast<TFigrSWin&>(t);
            if (!w.PointDragging()) w.Dialogs().RefreshAll();
        };
        k.restoreFigureView = [](TCommandTarget& t) { static_cast<TFigrSWin&>(t).RestoreSphereView(); };
        k.fitViewToFigure = [](TCommandTarget& t, bool extend) {
            static_cast<TFigrSWin&>(t).FitSphereView(extend);
        };
        k.newRegularPolygon = &TFigrQWin::NewRegularPolygonOf;
        k.describeCircle = &DescribeCircleInGeometry;
        k.addFillPointAt = [](TCommandTarget& t, TPoint pixel) {
            // Adds a label only when the fill dialog exists, the pixel meets the sphere and a
            // point lies within the hit tolerance.
            static_cast<TFigrSWin&>(t).AddFillPointOnSphere(pixel);
        };
        // The sphere's tools replace the 3-D view level's: its points move on the sphere.
        k.tools.Lay(SphereToolRows(), [](TCommandTarget& t) -> TSphereToolHost& {
            return static_cast<TFigrSWin&>(t).SphereTools();
        });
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

const TConstructionKind& SphereTopKind() {
    static const TConstructionKind kind = [] {
        // A copy, so the macro entry set below does not reach windows using the base value.
        TConstructionKind k = SphereKind();
        k.openMacroWindow = [](TCommandTarget& t) {
            TFigrSWin* macro = static_cast<TFigrSMWin&>(t).MakeMacroWindow();
            if (macro->Create()) macro->Show();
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
            // Applied before the pointer is returned, so the caller receives a window already set
            // up.
            ApplyKindSetup(*window, setup);
            return window;
        });
}

} // namespace kv
