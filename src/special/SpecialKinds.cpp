/*
 * Describes how the special windows differ from the plane window and tells a factory how to make
 * them. Each kind function copies the plane kind's table on its first call, replaces a few entries
 * and returns that same object from then on. Entries that need their window cast it down without a
 * check, so a kind may only be carried by a window of the class it names. The registration stores
 * makers, which build a window from a parent, a title and a setup.
 */
#include "special/SpecialKinds.h"

#include <memory>

#include "engine/kind/ConstructionKind.h"
#include "framework/WindowFactory.h"
#include "plane/PlaneKindValue.h"
#include "plane/PlanePainters.h"
#include "plane/doc/PlaneKindDocument.h"
#include "special/FigrGWin.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrVWin.h"
#include "special/FigrWWin.h"
#include "special/PenrWin.h"
#include "special/RGBWin.h"
#include "special/SpecialKindValue.h"

namespace kv {

const TConstructionKind& TilingKind() {
    // The lambda runs once, even with several threads calling; the reference stays valid until the
    // program ends, so windows can hold on to it.
    static const TConstructionKind kind = [] {
        TConstructionKind k = PlaneKind();
        k.documentTaken = [](TCommandTarget& t) {
            // Replacing the entry drops the plane's own handling, so that is called first and the
            // tiling is looked for afterwards.
            PlaneKind().documentTaken(t);
            static_cast<TFigrTWin&>(t).FindDocumentTiling();
        };
        // Undo and redo keep the close-up the user chose: the patch never fits a view of it.
        k.viewAfterUndoRedo = [](TCommandTarget&) {};
        return k;
    }();
    return kind;
}

const TConstructionKind& HypTilingKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = PlaneKind();
        // Each call makes a new document and hands its ownership to the caller.
        k.makeDocument = [](TCommandTarget&) -> std::unique_ptr<TKindDocument> {
            auto document = std::make_unique<TPlaneKindDocument>();
            document->SetOpensInStoredModel(false);
            return document;
        };
        return k;
    }();
    return kind;
}

const TConstructionKind& VoronoiKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = PlaneKind();
        k.paint.figureLayer = [](TFigr10Win& w, TDeviceContext& dc) { static_cast<TFigrVWin&>(w).DrawCells(dc); };
        k.checkReplayedModel = &TFigrVWin::CheckReplayedModel;
        // Only the drag mode's tool is replaced; the other modes keep the entries copied from the
        // plane.
        k.tools.On(MouseModeDragPoints, [](TCommandTarget& t, TFigureToolHost&, int16_t mode) {
            return MakeSiteTool(static_cast<TFigrVWin&>(t).SiteTools(), mode);
        });
        return k;
    }();
    return kind;
}

const TConstructionKind& RgbDemoKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = PlaneKind();
        // Painting needs a full TRGBWin, while the slider entry below gets by with TPreRGBWin,
        // where ShowBrightnessSlider is declared.
        k.paint.figureLayer = [](TFigr10Win& w, TDeviceContext& dc) { static_cast<TRGBWin&>(w).DrawMixture(dc); };
        k.showVariableSlider = [](TCommandTarget& t, int variable) {
            auto& w = static_cast<TPreRGBWin&>(t);
            // Variable 0 has to be caught here: its brightness slider is stored under the key of
            // the general variable slider, so only one of the two can stand there.
            if (variable == BrightnessVariable)
                w.ShowBrightnessSlider();
            else
                w.Animation().ShowSlider(variable);
        };
        return k;
    }();
    return kind;
}

const TConstructionKind& GuessKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k = PlaneKind();
        k.paint.topLayer = [](TFigr10Win& w, TDeviceContext& dc, int point) {
            TFigrGWin& game = static_cast<TFigrGWin&>(w);
            // The hint is painted first so that the plane's top layer lies over it. That layer is
            // called explicitly because this entry takes its place.
            if (game.HintRequested()) game.GuessHint(dc);
            PlaneTopLayer(w, dc, point);
        };
        k.transformationDone = [](TCommandTarget& t) { static_cast<TFigrGWin&>(t).CountAttempt(); };
        return k;
    }();
    return kind;
}

namespace {

TWindow* MakePenroseWindow(TWindow* parent, const std::string& title, const TKindWindowSetup& setup,
                           TPenroseKind kind) {
    // Kites and rhombs share one window class and differ only in the kind passed on here.
    auto* window = new TPenrWin(parent, title, kind);
    ApplyKindSetup(*window, setup);
    return window;
}

// The windows on the plane window level reach the other kinds through the factory.
template <class W>
TWindow* MakePlaneLevelWindow(TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
    // W needs a constructor from parent and title, and a SetKindFactory method.
    auto* window = new W(parent, title);
    ApplyKindSetup(*window, setup);
    window->SetKindFactory(setup.factory);
    return window;
}

} // namespace

void RegisterSpecialWindowKinds(TWindowFactory& factory) {
    factory.Register(TWindowKind::Voronoi, &MakePlaneLevelWindow<TFigrVWin>);
    // The game and the demo keep no documents: they close without asking.
    factory.Register(
        TWindowKind::Guess,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TFigrGWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
    factory.Register(
        TWindowKind::RgbDemo,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            auto* window = new TRGBWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
    // The tiling windows close without asking; a tiling saved from one reopens in the
    // plane windows, or in the Euclidean one through its own "&Abrir".
    factory.Register(TWindowKind::Tiling, &MakePlaneLevelWindow<TFigrTWin>);
    factory.Register(TWindowKind::HypTiling, &MakePlaneLevelWindow<TFigrUWin>);
    factory.Register(
        TWindowKind::SphTiling,
        [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            // Written out instead of using the template because this window is not given the kind
            // factory.
            auto* window = new TFigrWWin(parent, title);
            ApplyKindSetup(*window, setup);
            return window;
        });
    factory.Register(TWindowKind::Kites,
                     [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                         return MakePenroseWindow(parent, title, setup, TPenroseKind::Kites);
                     });
    factory.Register(TWindowKind::Rhombs,
                     [](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                         return MakePenroseWindow(parent, title, setup, TPenroseKind::Rhombs);
                     });
}

} // namespace kv
