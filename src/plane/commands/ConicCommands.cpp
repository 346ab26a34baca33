/*
 * Opens the two conic dialogs of Euclidean windows and turns a typed coordinate into a
 * construction step. The three-point dialog gets a callback into CreatePointOnConic, so the dialog
 * itself needs no knowledge of steps. The dialogs are owned by the host and looked up by resource
 * name each time, which is why no pointer to them is kept here.
 */
#include "plane/commands/ConicCommands.h"

#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "kernel/MessageCodes.h"
#include "plane/dialogs/ConicDlg.h"
#include "plane/model/Conics.h"
#include "plane/model/PlaneModel.h"
#include "platform/CommandTable.h"

namespace kv {

void TConicCommands::Register(TCommandTable& table, TModuleOf<TConicCommands> of) {
    TModuleCommands<TConicCommands> m(table, of);
    m.On(CmConic3Id, &TConicCommands::CmConic3);
    m.On(CmConic5Id, &TConicCommands::CmConic5);
}

void TConicCommands::CmConic3() {
    if (host_.IsHyperbolic()) return;
    host_.ShowDialog("CONIC3PT", [this] {
        auto dialog = std::make_unique<TConicDlg>(host_);
        dialog->SetPointCreator([this](int conic, const std::string& coordinate) {
            return CreatePointOnConic(conic, coordinate);
        });
        return dialog;
    });
}

void TConicCommands::CmConic5() {
    if (host_.IsHyperbolic()) return;
    host_.ShowDialog("CONIC5PT", [this] { return std::make_unique<TConicRecDlg>(host_); });
}

TConicDlg* TConicCommands::ConicDialog() const {
    // Null while the dialog does not exist; Refresh relies on that to skip it.
    return dynamic_cast<TConicDlg*>(host_.Dialog("CONIC3PT"));
}

TConicRecDlg* TConicCommands::Conic5Dialog() const {
    return dynamic_cast<TConicRecDlg*>(host_.Dialog("CONIC5PT"));
}

void TConicCommands::Refresh() {
    if (TConicDlg* three = ConicDialog()) three->Refill();
    if (TConicRecDlg* five = Conic5Dialog()) five->Refill();
}

int16_t TConicCommands::CreatePointOnConic(int conic, const std::string& coordinate) {
    const auto& conics = host_.Model().conics;
    // The number indexes the document's list directly, so -1 or the list's size is refused before
    // a step is begun.
    if (conic < 0 || conic >= static_cast<int>(conics.size())) return CodeInconsistent;
    const TPlaneConic& c = conics[static_cast<size_t>(conic)];
    // The step has to be filled in before the transaction runs it.
    TStep& step = host_.History().BeginStep(StepTypePointOnConic,
                                            {ConicStepKind(c.kind), c.points[0], c.points[1], c.points[2]});
    step.SetTexts(coordinate, c.expression, {});
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    txn.Commit(TCommitPolicy::FitView);
    return code;
}

} // namespace kv
