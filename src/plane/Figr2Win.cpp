#include "plane/Figr2Win.h"

#include <utility>

#include "engine/exec/Macro.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

TFigr2Win::TFigr2Win(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrEWin(owner, std::move(title), hyperbolic, false, false) {}

TFigr2Win::~TFigr2Win() = default;

void TFigr2Win::OpenMacroWindow() {
    auto* macro = new TFigrEWin(Parent(), LoadString(StringMacro), IsHyperbolic(), IsHalfPlane(), true);
    macro->BecomeMacroWindowOf(*this);
    if (macro->Create()) macro->Show();
}

} // namespace kv
