/*
 * Turns a choice of spherical reflection group into a document holding one tiling step. A menu
 * command becomes a kind number, the dihedral kind first asks for its n, and the builder maps the
 * kind to a group, empties the document and runs the step. The group last built is kept in the
 * window and supplies the n that the next dihedral prompt offers. Fill colour changes take a
 * separate path, which recolours the fills already there.
 */
#include "special/FigrWWin.h"

#include <utility>

#include "engine/dialogs/FillDlg.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "special/SpecialDocuments.h"
#include "special/tiling/TriangleGroups.h"
#include "sphere/exec/SphereTess.h"

namespace kv {

namespace {

constexpr int SphTessInputSize = 20;
constexpr int SphTessDihedralWord = 769; // "diedral"
constexpr int16_t SphTessFirstFillColour = 4, SphTessFillColourChoices = 7;
// The command ids must stay consecutive and in kind order, because the kind is found by
// subtraction: 656 - 654 gives kind 2.
constexpr int SphTessLastCommand = CmSphericalTessFirstId + TessKind235;

} // namespace

TFigrWWin::TFigrWWin(TWindow* owner, std::string title) : TFigrSWin(owner, std::move(title)) {
    AssignMenu("STESSMENU");
    AssignAccelerators("STESSMENU");
    SetMainHelpName("STESSHELP");
    SetSettingsName(TilingSettingsFile);
    SetMouseMode(MouseModeDragPoints);
    SetHideLines(true);
    SetAlwaysNextLabel(true);
    // A dragged vertex turns the whole tiling: every mirror follows.
    SetTilingWindowFlag(true);
    TColorSlots& colors = Colors();
    // Starting colours run from 4 to 10: a draw of 9 leaves remainder 2 and gives 6.
    colors.indices[FillColourSlot] =
        static_cast<int16_t>(SphTessFirstFillColour + Random().Next31() % SphTessFillColourChoices);
    // ColorChanged recognises a change of this slot by this code.
    colors.callbackCodes[FillColourSlot] = FillColourChangedCode;
}

TFigrWWin::~TFigrWWin() = default;

void TFigrWWin::SetupCommands(TCommandTable& table) {
    TFigrSWin::SetupCommands(table);
    table.OnRange(CmSphericalTessFirstId, SphTessLastCommand, &TFigrWWin::CmTess);
}

void TFigrWWin::SphericalTilingChoice(int kind) {
    // Only the dihedral kind uses n; the builder ignores it for the others. After (2,3,4) the
    // prompt offers 4.
    int n = group_[2];
    if (kind == TessKindDihedral) {
        // The prompt names the whole range the tiling accepts.
        std::string text = std::to_string(group_[2]);
        const std::string prompt = LoadString(SphTessDihedralWord) + " [" +
                                   std::to_string(TessDihedralLeast) + "..." +
                                   std::to_string(TessDihedralMost) + "]";
        TInpDlg dlg(this, LoadString(StringInput), prompt, &text, SphTessInputSize);
        if (dlg.Execute() != IdOk) return;
        // The range is not checked here but in BuildSphericalTiling, which also covers direct
        // callers.
        n = GroupLeadingNumber(text);
    }
    BuildSphericalTiling(kind, n);
}

int16_t TFigrWWin::BuildSphericalTiling(int kind, int n) {
    std::array<int16_t, 3> group;
    switch (kind) {
    case TessKindDihedral:
        if (n < TessDihedralLeast || n > TessDihedralMost) {
            ShowCode(CodeOutOfRange);
            return CodeOutOfRange;
        }
        group = {2, 2, static_cast<int16_t>(n)};
        break;
    case TessKind233:
        group = {2, 3, 3};
        break;
    case TessKind234:
        group = {2, 3, 4};
        break;
    case TessKind235:
        group = {2, 3, 5};
        break;
    default:
        ShowCode(CodeOutOfRange);
        return CodeOutOfRange;
    }
    // Nothing is cleared until the kind and n are accepted, so a refused choice leaves the
    // document and group_ as they were.
    ClearDocument();
    group_ = group;
    const std::string title = TessStepTitle(SphericalTitleString, group[0], group[1], group[2]);
    // The kind comes first, then the group: the dihedral kind with n = 7 stores 2, 2, 7 after it.
    TStep& step = History().BeginStep(StepTypeSphericalTess,
                                      {static_cast<int16_t>(kind), group[0], group[1], group[2], -1, -1});
    return RunFigureBuildingStep(step, title, [this] { RestoreFigureView(); });
}

void TFigrWWin::ColorChanged(int32_t code) {
    if (code == FillColourChangedCode)
        RecolourEveryFill(Colors().indices[FillColourSlot]);
    else
        TFigrSWin::ColorChanged(code);
}

} // namespace kv
