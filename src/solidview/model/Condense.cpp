#include "solidview/model/Condense.h"

#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/SolidModel.h"

namespace kv {

namespace {

// The labels a condensed step keeps of its face.
constexpr int CondenseLabelChars = StepTextFieldBytes - 1;
constexpr int16_t CondenseWhite = 1;

// The model being condensed into, as the step transaction sees it.
class TCondenseSite : public TStepSite {
public:
    TCondenseSite(TSolidModel& model, const TExecutorTable& table, TExecEnvironment& environment)
        : model_(model), table_(table), environment_(environment) {}
    TFigureModel& Figure() override { return *model_.figure; }
    THistory& History() override { return model_.history; }
    bool Modified() const override { return modified_; }
    void SetModified(bool on) override { modified_ = on; }
    int16_t Execute(TStep& step, bool first) override {
        TExecContext ctx{*model_.figure, step, first, environment_, nullptr};
        return table_.Execute(step.type, ctx, nullptr);
    }

private:
    TSolidModel& model_;
    const TExecutorTable& table_;
    TExecEnvironment& environment_;
    bool modified_ = false;
};

} // namespace

int16_t BuildCondensedHistory(const TFigureModel& from, TSolidModel& into, const TExecutorTable& table,
                              const std::function<std::string(int16_t)>& colourName) {
    TFigureModel& to = *into.figure;
    if (from.points3.empty() || to.points3.empty()) return CodeNothingToDo;
    // The shown faces, and the points they use numbered in point order.
    std::vector<int> faces;
    std::vector<int16_t> renumbered(static_cast<size_t>(from.LastPoint() + 1), -1);
    for (int i = 0; i <= from.LastFace(); ++i) {
        const TFaceRec& face = from.faces[i];
        if (!face.shown) continue;
        faces.push_back(i);
        for (int k = 0; k < face.count; ++k)
            if (from.IsPointIndex(face.vertices[k])) renumbered[static_cast<size_t>(face.vertices[k])] = 0;
    }
    int16_t last = -1;
    for (int p = 0; p <= from.LastPoint(); ++p) {
        if (renumbered[static_cast<size_t>(p)] < 0) continue;
        renumbered[static_cast<size_t>(p)] = ++last;
        to.points3[last] = from.points3[p];
        to.attrs[last] = from.attrs[p];
    }

    // The steps are first executions in the new model, with its own evaluator; none of
    // them reads a formula or draws a random value.
    TExprEngine expr(3);
    TRandom random(1);
    TSolidHooks hooks(into);
    TExecEnvironment environment{expr, random, hooks, hooks};
    TCondenseSite site(into, table, environment);
    TStepTransaction txn(site);
    // Each step runs and joins the new history; the first that fails ends it all.
    const auto append = [&txn]() -> int16_t {
        txn.Run(true);
        return txn.Append();
    };

    into.history.BeginStep(StepTypeRetrievedPoints, {last});
    if (const int16_t code = append()) return code;
    // A first execution shows new points its own way; these keep how they were shown.
    for (int p = 0; p <= from.LastPoint(); ++p)
        if (const int16_t q = renumbered[static_cast<size_t>(p)]; q >= 0) to.attrs[q] = from.attrs[p];
    std::string labels, name;
    for (const int i : faces) {
        const TFaceRec& face = from.faces[i];
        labels.clear();
        from.FaceLabelsText(labels, i, CondenseLabelChars);
        TStep& add = into.history.BeginStep(StepTypeAddOrDeleteFace);
        add.variant = 1;
        int n = 0;
        for (int k = 0; k < face.count; ++k)
            if (from.IsPointIndex(face.vertices[k]))
                add.refs[n++] = renumbered[static_cast<size_t>(face.vertices[k])];
        add.refs[StepRefCount - 1] = static_cast<int16_t>(n);
        add.SetTexts(labels, "", "");
        if (const int16_t code = append()) return code;
        const int16_t made = to.LastFace();
        if (face.colour != CondenseWhite) {
            TStep& colour = into.history.BeginStep(StepTypeFaceColor, {made, face.colour});
            name = colourName ? colourName(face.colour) : std::string();
            if (name.size() > static_cast<size_t>(CondenseLabelChars)) name.resize(CondenseLabelChars);
            colour.SetTexts(labels, name, "");
            if (const int16_t code = append()) return code;
        }
        if (face.transparent) {
            TStep& clear = into.history.BeginStep(StepTypeToggleTransparency, {made});
            clear.variant = 0;
            clear.SetTexts(labels, "", "");
            if (const int16_t code = append()) return code;
        }
    }
    txn.Commit(TCommitPolicy::Quiet);
    return 0;
}

} // namespace kv
