#include "engine/win/Figr11Win.h"

#include <utility>

#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/CopyDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/dialogs/FuncDlg.h"
#include "engine/dialogs/RingDlg.h"
#include "engine/win/GraphWin.h"

namespace kv {

TFigr11Win::TFigr11Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigr10Win(owner, std::move(title), capacities, std::move(model)) {}

TFigr11Win::~TFigr11Win() = default;

void TFigr11Win::SetupCommands(TCommandTable& table) {
    TFigr10Win::SetupCommands(table);
    SetupLineCommands(table);
    SetupCircleCommands(table);
    SetupOptionCommands(table);
    SetupUnitCommands(table);
    SetupAnimCommands(table);
}

bool TFigr11Win::QuerySave() {
    if (Figure().LastPoint() < 0) return true;
    TGraphWin* graph = graph_.get();
    const bool graphOpen = graph && !graph->IsHidden();
    if (graphOpen && graph->IsModified()) SetModified(true);
    if (!TFigr10Win::QuerySave()) return false;
    if (graph) graph->SetModified(false);
    return true;
}

void TFigr11Win::NewDocument() {
    if (!QuerySave() || Figure().LastPoint() < 0) return;
    if (graph_) {
        // Closed: the next opening seeds it from the cleared document.
        graph_->Hide();
        graph_->SetHiddenFlag(true);
        graphReseed_ = true;
    }
    ClearDocument();
    // As a window that has just opened: untitled, and the next save asks for a name.
    SetFileName(UntitledName());
    MarkUnnamed();
    SetTitle(false);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    UpdateMenu(0);
}

void TFigr11Win::UpdateMenu(int redraw) {
    CheckMenu(CmMonitorTracesId, CommandState().monitorTraces);
    TFigr10Win::UpdateMenu(redraw);
}

void TFigr11Win::SyncStepCounts(TStep& step) {
    TExecContext ctx{Figure(), step, FirstExecution(), Environment(), nullptr};
    kv::SyncStepCounts(ctx);
}

} // namespace kv
