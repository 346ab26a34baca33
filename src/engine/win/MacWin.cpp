#include "engine/win/MacWin.h"

#include <utility>

namespace kv {

TMacWin::TMacWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                 std::unique_ptr<TEngineModel> model)
    : TFigr11Win(owner, std::move(title), capacities, std::move(model)) {}

TMacWin::~TMacWin() = default;

void TMacWin::OpenMacroWindow() {}

void TMacWin::ClearDocument() {
    FreeHistory();
    History().initialMark = -1;
    History().transformationFlag = false;
    Figure().ResetObjectTables();
    Figure().measures.clear();
    TFigr11Win::ClearDocument();
}

} // namespace kv
