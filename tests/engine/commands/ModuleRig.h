#pragma once
// TEST DOUBLE: a window-free host for the command modules. A plane figure with the
// engine's and the plane's real executors, a history starting with step 0, and a
// record of what a module asked of its window: codes shown, dialogs opened, layers
// redrawn, view fits, menu updates. Modal dialogs go through the scripted
// interaction (no parent window).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/commands/CommandHost.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Random.h"
#include "plane/PlaneKinds.h"
#include "plane/exec/PlaneHooks.h"
#include "platform/CommandTable.h"

namespace kvtest {

// The figure, the executors and the transactions of the rig.
struct TModuleFigure : kv::TStepSite {
    TModuleFigure() : random(7), table(kv::EngineCommonRows(), kv::PlaneExecutorRows()) {
        hooks.SetViewBox({kv::TVec2(0, 0), 10, 10});
        history.BeginStep(11);
        history.CommitStep();
        history.modified = false;
    }

    // Points in label order A, B, C, ... at the given places.
    void AddPoints(std::initializer_list<std::pair<kv::Real, kv::Real>> places) {
        for (const auto& [x, y] : places)
            model.AddPoint(x, y, model.NextGroup(), -1);
    }
    int16_t Point(const char* label) { return model.FindLabel(label); }

    kv::TFigureModel& Figure() override { return model; }
    kv::THistory& History() override { return history; }
    bool Modified() const override { return modifiedMark; }
    void SetModified(bool on) override { modifiedMark = on; }
    int16_t Execute(kv::TStep& step, bool first) override {
        kv::TExecContext ctx{model, step, first, env};
        return table.Execute(step.type, ctx, nullptr);
    }

    kv::TFigureModel model;
    kv::TExprEngine evaluator{2};
    kv::TRandom random;
    kv::TPlaneHooks hooks;
    kv::TExecEnvironment env{evaluator, random, hooks, hooks};
    kv::TExecutorTable table;
    kv::THistory history;
    bool modifiedMark = false;
};

// The common host over the rig; `Host` is a module's host interface.
template <class Host> struct TModuleRig : Host {
    kv::TFigureModel& Figure() override { return fig.model; }
    kv::THistory& History() override { return fig.history; }
    kv::TStepSite& StepSite() override { return fig; }
    kv::TPenAttr StyleBoxPen() override { return pen; }
    void ShowCode(int16_t code) override { shown.push_back(code); }
    kv::TWindow* DialogParent() override { return nullptr; }
    void FitViewToFigure() override { ++fits; }
    void RedrawLayer(int layer) override { redrawn.push_back(layer); }
    void Repaint() override { ++repaints; }
    void MarkModified() override { ++modified; }
    void UpdateMenu(int) override { ++menuUpdates; }
    void RefreshObjectDialogs() override { ++objectRefreshes; }
    void ShowDoUndoDialog(const kv::TDoUndoRequest& request) override { dialogs.push_back(request); }

    // The last committed step.
    const kv::TStep& Last() { return *fig.history.Last(); }
    int Steps() { return fig.history.Count(); }

    TModuleFigure fig;
    kv::TPenAttr pen{7, 1, 0};
    std::vector<int16_t> shown;
    std::vector<int> redrawn;
    std::vector<kv::TDoUndoRequest> dialogs;
    int fits = 0, repaints = 0, modified = 0, menuUpdates = 0, objectRefreshes = 0;
};

// A command target that finds one module, so that a module's registration runs as
// the window's table would run it.
template <class M> struct TModuleTarget : kv::TCommandTarget {
    explicit TModuleTarget(M& m) : module(m) {}
    static M& Of(kv::TCommandTarget& t) { return static_cast<TModuleTarget&>(t).module; }
    // Runs the command's registered handler; false when the module registers none.
    bool Run(int id) {
        const kv::TCommandTable::THandler* handler = table.FindHandler(id);
        if (!handler) return false;
        (*handler)(*this, id);
        return true;
    }
    kv::TCommandEnabler Query(int id) {
        kv::TCommandEnabler ce(id, true);
        if (const kv::TCommandTable::TEnabler* enabler = table.FindEnabler(id)) (*enabler)(*this, ce);
        return ce;
    }
    M& module;
    kv::TCommandTable table;
};

} // namespace kvtest
