#include "engine/win/Figr11Win.h"

#include <string>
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
    : TFigr10Win(owner, std::move(title), capacities, std::move(model)) {
    // A step changes what the circle dialogs list and what the ring dialog can undo.
    for (const char* resource : {"TANBOX", "TANCC", "DELCIRC", "INTLC", "INTCC", "SODDY"})
        Dialogs().OnRefresh(resource, [](TDlg& dlg) {
            if (auto* circles = dynamic_cast<TCircDlg*>(&dlg)) circles->FillCircleLists();
        });
    Dialogs().OnRefresh("CIRRING", [](TDlg& dlg) {
        if (auto* ring = dynamic_cast<TRingDlg*>(&dlg)) ring->RefreshUndo();
    });
}

TFigr11Win::~TFigr11Win() {
    // The dialogs hold this level's hosts.
    Dialogs().Clear();
}

// --- the modeless dialogs of this level ----------------------------------------------------

TDoUndoDlg* TFigr11Win::DivideDialog() const {
    return Dialogs().Find<TDoUndoDlg>("CDIVIS");
}
TDoUndoDlg* TFigr11Win::RelativeDialog(int k) const {
    return Dialogs().Find<TDoUndoDlg>("RELCOO" + std::to_string(k));
}
TDoUndoDlg* TFigr11Win::AttachDialog() const {
    return Dialogs().Find<TDoUndoDlg>("GLUEREG");
}
TArcDlg* TFigr11Win::ArcDialog() const {
    return Dialogs().Find<TArcDlg>("CENRAD");
}
TCircCircDlg* TFigr11Win::CommonTangentDialog() const {
    return Dialogs().Find<TCircCircDlg>("TANCC");
}
TCircCircDlg* TFigr11Win::CircleCircleDialog() const {
    return Dialogs().Find<TCircCircDlg>("INTCC");
}
TLCIntDlg* TFigr11Win::LineCircleDialog() const {
    return Dialogs().Find<TLCIntDlg>("INTLC");
}
TTanDlg* TFigr11Win::TangentDialog() const {
    return Dialogs().Find<TTanDlg>("TANBOX");
}
TDelCircDlg* TFigr11Win::DeleteCircleDialog() const {
    return Dialogs().Find<TDelCircDlg>("DELCIRC");
}
TSoddyDlg* TFigr11Win::SoddyDialog() const {
    return Dialogs().Find<TSoddyDlg>("SODDY");
}
TRingDlg* TFigr11Win::RingDialog() const {
    return Dialogs().Find<TRingDlg>("CIRRING");
}
TFillDlg* TFigr11Win::FillDialog() const {
    return Dialogs().Find<TFillDlg>("FILLDLG");
}
TCopyDlg* TFigr11Win::CopyDialog() const {
    return Dialogs().Find<TCopyDlg>("COPY");
}
TDoUndoDlg* TFigr11Win::MirrorDialog() const {
    return Dialogs().Find<TDoUndoDlg>("MIRRA");
}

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
