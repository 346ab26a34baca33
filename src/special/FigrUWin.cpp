#include "special/FigrUWin.h"

#include <utility>

#include "engine/dialogs/FillDlg.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "platform/Resources.h"
#include "special/SpecialDocuments.h"
#include "special/SpecialKindValue.h"
#include "special/tiling/TilingLibrary.h"
#include "special/tiling/TriangleGroups.h"

namespace kv {

namespace {

constexpr int GroupTextSize = 20;
constexpr int16_t FirstFillColour = 4, FillColourChoices = 7;
constexpr Real TilingViewHalf = 1.07L;

} // namespace

TFigrUWin::TFigrUWin(TWindow* owner, std::string title)
    : TFigrEWin(owner, std::move(title), true, false, false) {
    AssignMenu("HTESSMENU");
    AssignAccelerators("HTESSMENU");
    // The tiling lives in the disk: its menu has no way to the other model.
    SetKind(HypTilingKind());
    SetMainHelpName("HTESSHELP");
    SetSettingsName(TilingSettingsFile);
    SetDragHighlight(false);
    SetMouseMode(MouseModeDragPoints);
    SetHideLines(true);
    SetAlwaysNextLabel(true);
    // A dragged vertex moves the whole tiling: every line's curve follows.
    SetRebuildLinesWhileDragging(true);
    TColorSlots& colors = Colors();
    colors.indices[FillColourSlot] =
        static_cast<int16_t>(FirstFillColour + Random().Next31() % FillColourChoices);
    colors.callbackCodes[FillColourSlot] = FillColourChangedCode;
    // Asks before losing a change exactly when what Salvar writes has changed.
    DecideModifiedBySavedContent();
}

void TFigrUWin::SetupWindow() {
    TFigrEWin::SetupWindow();
    // The empty disk as the settings left it is no change of the user's.
    ClearModified();
}

TFigrUWin::~TFigrUWin() = default;

void TFigrUWin::SetupCommands(TCommandTable& table) {
    TFigrEWin::SetupCommands(table);
    table.On(CmHyperbolicTessId, &TFigrUWin::HyperbolicTilingDialog);
}

void TFigrUWin::HyperbolicTilingDialog() {
    std::string p = std::to_string(group_[0]), q = std::to_string(group_[1]), r = std::to_string(group_[2]);
    TGenDlg dlg(this, "HTESS", GroupTextSize, &p, &q, &r);
    if (dlg.Execute() != IdOk) return;
    BuildHyperbolicTiling(GroupLeadingNumber(p), GroupLeadingNumber(q), GroupLeadingNumber(r));
}

int16_t TFigrUWin::BuildHyperbolicTiling(int p, int q, int r) {
    const THyperbolicGroupCheck check = CheckHyperbolicGroup(p, q, r);
    if (check.code != 0) {
        ShowCode(check.code);
        return check.code;
    }
    ClearDocument();
    group_ = {static_cast<int16_t>(p), static_cast<int16_t>(q), static_cast<int16_t>(r)};
    const std::string title = TessStepTitle(HyperbolicTitleString, p, q, r);
    TStep& step =
        History().BeginStep(StepTypeHyperbolicTess, {group_[0], group_[1], group_[2], check.depth, -1, -1});
    const int16_t code = RunFigureBuildingStep(step, title, [this] {
        MutableView().SetViewCentreHalf(0, 0, TilingViewHalf, TilingViewHalf, false);
    });
    // A new document: Salvar asks where it goes, not over the file opened last nor
    // into the working folder under the tiling's title.
    if (code == 0) MarkUnnamed();
    return code;
}

void TFigrUWin::ColorChanged(int32_t code) {
    if (code == FillColourChangedCode)
        RecolourEveryFill(Colors().indices[FillColourSlot]);
    else
        TFigrEWin::ColorChanged(code);
}

} // namespace kv
