#include "special/SpecialKinds.h"

#include "app/WindowKinds.h"
#include "special/PenrWin.h"

namespace kv {

namespace {

TWindow* MakePenroseWindow(TWindow* parent, const std::string& title, const TKindWindowSetup& setup,
                           TPenroseKind kind) {
    auto* window = new TPenrWin(parent, title, kind);
    window->SetHasNotepad(setup.hasNotepad);
    window->SetOpenLast(setup.openLast);
    window->SetReadSettings(setup.readSettings);
    window->SetStartupDocumentName(setup.startupFile);
    return window;
}

} // namespace

void RegisterSpecialWindowKinds(TWindowFactory& factory) {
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
