/*
 * Keeps the pen that new construction steps copy, in a modeless style box, and supplies the
 * document with the executor rows and environment its steps run with. The box is created hidden
 * with the window and shown by a command; its controls edit one pen, which StyleBoxPen reads
 * whether or not the box is visible. The executor supply and the box's remembered position are
 * members of this level, so the destructor detaches both before they go.
 */
#include "engine/win/Figr09Win.h"

#include <utility>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/LabelSteps.h"
#include "engine/model/StyleBox.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

// --- the current-style box -----------------------------------------------------------------

TCTSDlg::TCTSDlg(TFigr09Win& window) : TDlg(&window, StyleBoxResource), window_(window) {}

void TCTSDlg::SetupWindow() {
    TDlg::SetupWindow();
    ClearList(WidthListId);
    // A row's index serves as the width itself, here and in EvControlChanged: selecting row 3 asks
    // for width 3.
    for (int w = 0; w <= MaxStyleBoxWidth; ++w)
        AddString(WidthListId, std::to_string(w));
    SetSelIndex(WidthListId, pen_.width);
    ShowStyleName();
}

void TCTSDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(ColourId, &TCTSDlg::CmColour);
    table.On(StyleId, &TCTSDlg::CmStyle);
}

void TCTSDlg::EvControlChanged(int id) {
    TDlg::EvControlChanged(id);
    if (id != WidthListId) return;
    const int index = GetSelIndex(WidthListId);
    // A negative index means no row is selected; the pen keeps its width.
    if (index < 0) return;
    SelectStyleBoxWidth(pen_, static_cast<int16_t>(index));
    // The helper above gets the whole pen, not just the width, so the style name is written again
    // in case the style changed with it.
    ShowStyleName();
}

void TCTSDlg::CmStyle() {
    NextStyleBoxLineStyle(pen_);
    ShowStyleName();
}

void TCTSDlg::CmColour() {
    // The colour window gets the address of the pen's colour and edits it in place, so the box
    // must outlive that use.
    window_.OpenColorWindow(LoadString(StyleBoxCaptionString), &pen_.colour, 0);
}

// The colour window is hidden first because it works on this box's pen. A modeless box is then
// only hidden, not destroyed, so its pen stays available to later steps.
void TCTSDlg::CmCancel() {
    window_.HideColorWindow();
    if (IsModal())
        TDlg::CmCancel();
    else
        Hide();
}

void TCTSDlg::ShowStyleName() {
    SetItemText(StyleNameId, window_.LineStyleName(pen_.style));
}

// --- the window -------------------------------------------------------------------------------

TFigr09Win::TFigr09Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigrWin(owner, std::move(title), capacities, std::move(model)) {
    for (int i = 0; i < 6; ++i) {
        lineStyleNames_[static_cast<size_t>(i)] = LoadString(StringLineStyleFirst + i);
        // Names longer than 40 characters are cut to 40; shorter ones stay as loaded.
        if (lineStyleNames_[static_cast<size_t>(i)].size() > 40)
            lineStyleNames_[static_cast<size_t>(i)].resize(40);
    }
    Dialogs().Put(StyleBoxResource, std::make_unique<TCTSDlg>(*this))->SetRememberedPos(&styleBoxPos_);
    Document().SetExecutorSupply(&executorSupply_);
}

TFigr09Win::~TFigr09Win() {
    // The box remembers its place in this level's members.
    Dialogs().Clear();
    // The supply is destroyed with this level's members, before the base destructor runs, so the
    // document must not keep its address.
    Document().SetExecutorSupply(nullptr);
}

TPenAttr TFigr09Win::StyleBoxPen() const {
    const auto* box = Dialogs().Find<TCTSDlg>(StyleBoxResource);
    // With no box registered, the answer is the same pen a new box starts with.
    return box ? box->Pen() : TPenAttr{0, 1, 0};
}

void TFigr09Win::CleanupWindow() {
    // The box goes with the window; the object stays for a window created again.
    if (TCTSDlg* box = StyleBox()) box->Destroy();
    TFigrWin::CleanupWindow();
}

void TFigr09Win::SetupWindow() {
    TFigrWin::SetupWindow();
    // Created hidden; the command shows it.
    if (TCTSDlg* box = StyleBox(); box && box->Create()) box->Hide();
}

void TFigr09Win::SetupCommands(TCommandTable& table) {
    TFigrWin::SetupCommands(table);
    table.On(CmCurrentStyleId, &TFigr09Win::CmCurrentStyle);
}

void TFigr09Win::CmCurrentStyle() {
    TCTSDlg* box = StyleBox();
    // A box not yet created, or destroyed along with its window, is created here on demand; if
    // that fails, nothing is shown.
    if (!box || (!box->IsCreated() && !box->Create())) return;
    box->Show();
    box->ClearHidden();
}

const std::string& TFigr09Win::LineStyleName(int style) const {
    // The result is a reference, so an out-of-range style needs an empty string that outlives the
    // call.
    static const std::string none;
    return style >= 0 && style < 6 ? lineStyleNames_[static_cast<size_t>(style)] : none;
}

std::span<const TExecutorRow> TFigr09Win::TWindowExecutors::KindRows() {
    return window_.Kind().executorRows;
}

TExecEnvironment TFigr09Win::TWindowExecutors::Environment() {
    const TConstructionKind& kind = window_.Kind();
    // A kind without step hooks runs with this window's own default geometry and placements.
    if (!kind.stepHooks)
        return TExecEnvironment{window_.Expr(), window_.Random(), window_.geometry_, window_.placements_};
    const TConstructionKind::TStepHooks hooks = kind.stepHooks(window_);
    return TExecEnvironment{window_.Expr(), window_.Random(), hooks.geometry, hooks.placements};
}

} // namespace kv
