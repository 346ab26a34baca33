/*
 * Turns the two texts of an altitude dialog into executed steps. The dialog's row calls
 * DoAltitude3D, RunAltitudeCommand parses the texts and calls back once per group, and the
 * callback runs that step and dresses the new foot.
 */
#include "solid/commands/AltitudeCommands.h"

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Records.h"
#include "solid/exec/AltitudeGroups.h"

namespace kv {

void TAltitudeCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TAltitudeCommands> of) {
    TModuleDialogs<TAltitudeCommands> d(table, of);
    // Kind 2 lands on 32 + 2 - 1 = 33, the plane dialog. The lambda copies kind because it
    // outlives the loop.
    for (int kind : {1, 2})
        d.On(DialogAltitudeOnLine + kind - 1, [kind](TAltitudeCommands& m, const TDialogArgs& a) {
            return m.DoAltitude3D(kind, a.texts[0], a.texts[1]);
        });
}

int16_t TAltitudeCommands::DoAltitude3D(int kind, const std::string& labels, const std::string& point) {
    return RunAltitudeCommand(host_.Figure(), kind, labels, point, [this](const TStep& step) {
        TStepTransaction txn = host_.BeginSteps();
        host_.History().BeginStep(step);
        txn.Run(true);
        // Leave before touching attributes: only after a successful commit is the last point the
        // new foot.
        if (!txn.Commit(TCommitPolicy::Redraw)) return txn.Code();
        // The new foot shows its label beside it.
        TFigureModel& figure = host_.Figure();
        TPointAttr& attr = figure.attrs[figure.LastPoint()];
        attr.labelShown = 1;
        attr.mark = PointMarkFilledDot;
        host_.RefreshLinearDialog();
        return int16_t{0};
    });
}

} // namespace kv
