// Applying a macro document to a figure. The input holds the macro's given and result
// point lists, its step range and its history; whatever they hold, an application
// either succeeds and can be taken back, or fails and leaves the target as it was.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Macro.h"
#include "engine/exec/Replay.h"
#include "engine/io/EngineBlocks.h"
#include "engine/model/History.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneHooks.h"

using namespace kv;

namespace {

// Longer histories only make the runs slow.
constexpr size_t MaxFuzzSteps = 64;

// One figure with all that running its steps needs. The members are built in declaration order, so
// env must stay after evaluator, random and hooks, and replayer after model, table and env,
// because each is constructed from those before it.
struct TSide {
    TSide() : random(5), table(EngineCommonRows(), {}), replayer(model, table, env) {
        hooks.SetViewBox({TVec2(0, 0), 8, 6});
    }
    TMacroFigure View() {
        TMacroFigure view{model, history, replayer};
        view.table = &table;
        view.environment = &env;
        return view;
    }
    // Runs a step as a new command: it opens as pending in the history, executes on the model and
    // is then committed. A nonzero code from either call ends the run, so pass only steps that
    // must succeed on the current figure.
    void Command(const TStep& step) {
        TStep& pending = history.BeginStep(step);
        TExecContext ctx{model, pending, true, env};
        FUZZ_CHECK(table.Execute(pending.type, ctx, nullptr) == 0);
        FUZZ_CHECK(history.CommitStep() == 0);
    }

    TFigureModel model;
    TExprEngine evaluator{2};
    TRandom random;
    TPlaneHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    TExecutorTable table;
    THistory history;
    TReplayer replayer;
};

struct TUnlocked : TUndoRedoHost {
    void RebuildAfterUndoRedo() override {}
};

// Compared before and after an application. Only the extent of the history, tables and fills is
// covered, so a point that moved without changing a count goes unnoticed.
struct TCounts {
    int steps, points, segments, circles, fills;
    bool operator==(const TCounts&) const = default;
};

TCounts CountsOf(const TSide& s) {
    return {s.history.Count(), s.model.LastPoint(), s.model.LastSegment(), s.model.LastCircle(),
            s.model.fillRegions.Count()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader r(data, size);
    TMacroDefinition def;
    if (ReadMacroPointList(r, &def.given) != 0 || ReadMacroPointList(r, &def.result) != 0) return 0;
    def.first = r.I16();
    def.last = r.I16();
    std::vector<TStep> steps;
    if (!r.Ok() || ReadHistoryBlock(r, &steps) != 0 || steps.size() > MaxFuzzSteps) return 0;

    // Both sides outlive the call and are reused for the next input, so everything an earlier
    // input left must be replaced or cleared below.
    static TSide* macro = new TSide;
    static TSide* target = new TSide;
    macro->history.Assign(std::move(steps));
    // The replay's outcome is not checked: a history that reads well may still hold steps that
    // cannot be carried out.
    macro->replayer.Replay(macro->history.Steps());
    // A fresh target: two triangles and a line.
    target->history.FreeHistory();
    target->model.fillRegions.Clear();
    target->model.ResetObjectTables();
    TStep triangle(53, {-1, -1, -1, 2, 0, -1});
    triangle.SetTexts("3", "4", "5");
    target->Command(triangle);
    target->Command(TStep(116, {0, 2, 1, 0, 0}));
    target->Command(triangle);
    target->replayer.Replay(target->history.Steps());
    // Taken after the replay, so the baseline is the figure the history itself yields.
    const TCounts before = CountsOf(*target);

    TMacroState state;
    const std::vector<int16_t> points = state.DefaultTargetPoints(def, target->model);
    if (state.MapGivenPoints(def, macro->history, target->model, points, false) != 0) return 0;
    TMacroFigure m = macro->View(), t = target->View();
    const int16_t code = state.ApplyMacro(def, m, t);
    if (code != 0) {
        FUZZ_CHECK(CountsOf(*target) == before);
        FUZZ_CHECK(!state.HasMark());
        return 0;
    }
    FUZZ_CHECK(state.Marks().size() == 2);
    TUnlocked host;
    // An undo may be refused; only one that reports success must restore the counts.
    if (state.UndoApply(t, host) == 0) FUZZ_CHECK(CountsOf(*target) == before);
    return 0;
}
