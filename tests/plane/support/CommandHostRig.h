#pragma once
// What the host doubles of the plane command modules share: a plane document
// without a window, a step site over it whose executor the test writes, and the
// codes shown. Modal dialogs have no parent; the scripted interaction answers them.

#include <functional>
#include <optional>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "plane/model/PlaneModel.h"
#include "platform/CommandTable.h"

namespace kvtest {

class TCommandRig : public kv::TStepSite {
public:
    explicit TCommandRig(bool hyperbolic = false) : model(kv::TFigureCapacities::Plane(hyperbolic)) {}

    kv::TFigureModel& Figure() override { return *model.figure; }
    kv::THistory& History() override { return model.history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    int16_t Execute(kv::TStep& step, bool first) override {
        firstRuns.push_back(first);
        return executor(step, first);
    }
    void Committed(kv::TCommitPolicy policy) override { committed.push_back(policy); }
    void ShowCode(int16_t code) override { shown.push_back(code); }
    // The rig's figure is placed by the test and its steps are stand-ins for the
    // test's executor: a history of them makes nothing again, so a rebuild leaves the
    // figure as the table ends left it, and is counted.
    void Rebuild() override { ++rebuilds; }

    // A defined free point; its index.
    int16_t Point(kv::Real x, kv::Real y) {
        const int16_t code = Figure().AddPoint(x, y, 0, -1);
        return Figure().PointOfLabel(code);
    }
    // A shown line record a-b; its index.
    int16_t Line(int16_t a, int16_t b) {
        const int16_t s = Figure().AddSegment(a, b);
        Figure().segments[s].shown = 1;
        return s;
    }
    // A shown full circle about c through p; its index.
    int16_t Circle(int16_t c, int16_t p) {
        const int16_t i = Figure().AddCircle(c, p, 360);
        Figure().circles[i].shown = 1;
        return i;
    }
    // The steps committed so far (step 0 of a blank history included).
    int Steps() const { return model.history.Count(); }
    const kv::TStep& LastStep() const { return model.history.Steps().back(); }

    kv::TPlaneModel model;
    bool modified = false;
    // The executor of every step the module runs: answers 0 unless told otherwise.
    std::function<int16_t(kv::TStep&, bool)> executor = [](kv::TStep&, bool) { return int16_t{0}; };
    std::vector<bool> firstRuns;
    int rebuilds = 0;
    std::vector<kv::TCommitPolicy> committed;
    // Codes shown, by the transaction or by the module through its host.
    std::vector<int16_t> shown;
};

// The engine host's part of a module's host double: no dialog parent (the script
// answers the dialogs), the codes shown into the rig, the rig's figure, history and
// transactions; what else the module asks of its window is counted.
template <class Host> struct TStepHostDouble : Host {
    explicit TStepHostDouble(bool hyperbolic = false) : rig(hyperbolic) {}
    kv::TFigureModel& Figure() override { return rig.Figure(); }
    kv::THistory& History() override { return rig.History(); }
    kv::TStepSite& StepSite() override { return rig; }
    kv::TPenAttr StyleBoxPen() override { return {}; }
    void ShowCode(int16_t code) override { rig.shown.push_back(code); }
    kv::TWindow* DialogParent() override { return nullptr; }
    void FitViewToFigure() override { ++fits; }
    void RedrawLayer(int layer) override { redrawn.push_back(layer); }
    void Repaint() override { ++repaints; }
    void MarkModified() override { ++modifiedMarks; }
    void UpdateMenu(int) override { ++menuUpdates; }
    void RefreshObjectDialogs() override { ++objectRefreshes; }
    void ShowDoUndoDialog(const kv::TDoUndoRequest& request) override { doUndoDialogs.push_back(request); }

    TCommandRig rig;
    std::vector<int> redrawn;
    std::vector<kv::TDoUndoRequest> doUndoDialogs;
    int fits = 0, repaints = 0, modifiedMarks = 0, menuUpdates = 0, objectRefreshes = 0;
};

// A command target that stands for the window a module's table entries run on.
template <class M> struct TModuleTarget : kv::TCommandTarget {
    explicit TModuleTarget(M& m) : module(m) {}
    static M& Of(kv::TCommandTarget& t) { return static_cast<TModuleTarget&>(t).module; }
    // Registers the module's entries in a table and runs the entry of `id` on this
    // target; false when the table has none.
    bool Run(int id) {
        kv::TCommandTable table;
        M::Register(table, &TModuleTarget::Of);
        const kv::TCommandTable::THandler* handler = table.FindHandler(id);
        if (!handler) return false;
        (*handler)(*this, id);
        return true;
    }
    // The enabler of `id` from the module's entries (nullopt: none registered).
    std::optional<bool> Enabled(int id) {
        kv::TCommandTable table;
        M::Register(table, &TModuleTarget::Of);
        const kv::TCommandTable::TEnabler* enabler = table.FindEnabler(id);
        if (!enabler) return std::nullopt;
        kv::TCommandEnabler ce(id, true);
        (*enabler)(*this, ce);
        return ce.Enabled();
    }
    M& module;
};

} // namespace kvtest
