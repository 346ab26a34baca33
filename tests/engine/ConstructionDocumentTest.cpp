// The open document without a window: every transaction commits to it, and its
// listener (the window that shows it) hears once per committed transaction, with
// the policy, and never of one given back; a refused commit leaves the figure, the
// history and the modified mark exactly as they were, told once where the policy
// tells; a model read in its place is the one steps and replays go to.

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/doc/ConstructionDocument.h"
#include "engine/model/History.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneHooks.h"
#include "support/FigureSnapshot.h"

using namespace kv;
using kvtest::FigureLines;
using kvtest::HistoryLines;
using kvtest::SameLines;

namespace {

class TRecordingListener : public TDocumentListener {
public:
    void StepCommitted(TCommitPolicy policy) override { committed.push_back(policy); }
    void RebuildFigure() override { ++rebuilt; }
    void ShowCode(int16_t code) override { shown.push_back(code); }

    std::vector<TCommitPolicy> committed;
    std::vector<int16_t> shown;
    int rebuilt = 0;
};

// A plane document with the engine's rows, one triangle already made.
struct TDocumentRig {
    TDocumentRig() {
        hooks.SetViewBox({TVec2(0, 0), 10, 8});
        document.Equip({}, env);
        document.SetListener(&listener);
        history().BeginStep(Triangle("3", "4", "5"));
        EXPECT_EQ(document.Execute(history().Pending(), true), 0);
        EXPECT_EQ(document.CommitPending(), 0);
        history().modified = false;
        modified = false;
    }

    THistory& history() { return model.history; }

    // Three sides given by their lengths.
    static TStep Triangle(const char* a, const char* b, const char* c) {
        TStep s(53, {-1, -1, -1, 2, 0, -1});
        s.SetTexts(a, b, c);
        return s;
    }
    // A segment between two points.
    static TStep Segment(int16_t a, int16_t b) { return TStep(StepTypeSegment, {a, b, -1, 0, 0, 0}); }

    std::vector<std::string> State() {
        std::vector<std::string> lines = FigureLines(*model.figure);
        for (std::string& line : HistoryLines(model.history, modified))
            lines.push_back(std::move(line));
        return lines;
    }

    bool modified = false;
    TExprEngine evaluator{2};
    TRandom random{7};
    TPlaneHooks hooks;
    TExecEnvironment env{evaluator, random, hooks, hooks};
    // The document owns its model; `model` is the one it had first.
    TConstructionDocument document{std::make_unique<TEngineModel>(TFigureCapacities{
                                       60, 40, 10, 4, 4, 4, TFigureGeometry::Euclidean, false}),
                                   modified};
    TEngineModel& model = document.Model();
    TRecordingListener listener;
};

} // namespace

TEST(ConstructionDocument, EachCommitReachesTheWindowOnceAndAGivenBackStepNever) {
    using P = TCommitPolicy;
    const struct {
        const char* name;
        P policy;
        std::vector<TStep> steps; // appended in order, the last one committed
        bool kept;
        std::vector<int16_t> shown;
        int rebuilt; // a step that ran and was given back may have changed older objects
    } cases[] = {
        {"one step", P::Redraw, {TDocumentRig::Segment(0, 1)}, true, {}, 0},
        {"fit the view", P::FitView, {TDocumentRig::Triangle("2", "2", "3")}, true, {}, 0},
        {"quiet", P::Quiet, {TDocumentRig::Segment(1, 2)}, true, {}, 0},
        {"two steps, one commit",
         P::Redraw,
         {TDocumentRig::Segment(0, 1), TDocumentRig::Segment(1, 2)},
         true,
         {},
         0},
        {"no such point", P::Redraw, {TDocumentRig::Segment(0, 40)}, false, {CodeNotFound}, 1},
        {"no such point, quiet", P::Quiet, {TDocumentRig::Segment(0, 40)}, false, {}, 1},
        {"the second fails",
         P::Redraw,
         {TDocumentRig::Segment(0, 1), TDocumentRig::Segment(0, 40)},
         false,
         {CodeNotFound},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentRig rig;
        const std::vector<std::string> before = rig.State();
        const int count = rig.history().Count();
        {
            TStepTransaction txn(rig.document);
            for (size_t i = 0; i + 1 < c.steps.size(); ++i) {
                rig.history().BeginStep(c.steps[i]);
                ASSERT_EQ(txn.Run(true), 0);
                ASSERT_EQ(txn.Append(), 0);
            }
            rig.history().BeginStep(c.steps.back());
            EXPECT_EQ(txn.RunAndCommit(c.policy) == 0, c.kept);
        }
        if (c.kept) {
            EXPECT_EQ(rig.history().Count(), count + static_cast<int>(c.steps.size()));
            EXPECT_TRUE(rig.modified);
            EXPECT_TRUE(rig.history().modified);
            EXPECT_EQ(rig.listener.committed, std::vector<P>{c.policy});
        } else {
            EXPECT_TRUE(SameLines(before, rig.State()));
            EXPECT_TRUE(rig.listener.committed.empty());
        }
        EXPECT_EQ(rig.listener.shown, c.shown);
        EXPECT_EQ(rig.listener.rebuilt, c.rebuilt);
    }
}

TEST(ConstructionDocument, ARefusedCommitLeavesTheDocumentAsItWas) {
    for (TCommitPolicy policy : {TCommitPolicy::Redraw, TCommitPolicy::FitView, TCommitPolicy::Quiet}) {
        SCOPED_TRACE(static_cast<int>(policy));
        TDocumentRig rig;
        // A history with no room left: the step runs, and the history refuses it.
        std::vector<TStep> steps(rig.history().Steps().begin(), rig.history().Steps().end());
        steps.resize(MaxHistorySteps, TStep(StepTypeFreePoint));
        ASSERT_EQ(rig.history().Assign(std::move(steps)), 0);
        rig.history().modified = false;
        const std::vector<std::string> before = rig.State();

        TStepTransaction txn(rig.document);
        rig.history().BeginStep(TDocumentRig::Triangle("5", "5", "5"));
        ASSERT_EQ(txn.Run(true), 0);
        EXPECT_NE(rig.model.figure->TableEnds(), txn.Ends());
        EXPECT_FALSE(txn.Commit(policy));
        EXPECT_EQ(txn.Code(), CodeNoRoom);
        EXPECT_TRUE(SameLines(before, rig.State()));
        EXPECT_FALSE(rig.modified);
        EXPECT_TRUE(rig.listener.committed.empty());
        // Told once by the document's window unless the caller tells it.
        EXPECT_EQ(rig.listener.shown,
                  policy == TCommitPolicy::Quiet ? std::vector<int16_t>{} : std::vector<int16_t>{CodeNoRoom});
    }
}

TEST(ConstructionDocument, AModelReadInItsPlaceIsTheOneStepsAndReplaysGoTo) {
    TDocumentRig rig;
    auto fresh = std::make_unique<TEngineModel>(rig.model.figure->Capacities());
    TEngineModel& read = *fresh;
    read.history.BeginStep(TDocumentRig::Triangle("6", "8", "10"));
    read.history.CommitStep();
    const std::vector<std::string> before = FigureLines(*rig.model.figure);
    rig.document.Replayer();
    const std::unique_ptr<TDocumentModel> first = rig.document.SwapModel(std::move(fresh));
    ASSERT_EQ(first.get(), &rig.model);
    EXPECT_EQ(&rig.document.Model(), &read);

    // The replayer made for the first model rebuilds the new one: the 6-8-10 triangle.
    EXPECT_EQ(rig.document.Replayer().Replay(read.history.Steps()), 1);
    ASSERT_EQ(read.figure->LastPoint(), 2);
    const TVec2 a = read.figure->points[0], b = read.figure->points[1], c = read.figure->points[2];
    const Real perimeter = Vec2Distance(&a, &b) + Vec2Distance(&b, &c) + Vec2Distance(&c, &a);
    EXPECT_NEAR(static_cast<double>(perimeter), 24.0, 1e-9);

    TStepTransaction txn(rig.document);
    read.history.BeginStep(TDocumentRig::Segment(0, 2));
    EXPECT_EQ(txn.RunAndCommit(TCommitPolicy::Redraw), 0);
    EXPECT_EQ(read.history.Count(), 2);
    EXPECT_EQ(rig.history().Count(), 1);
    EXPECT_TRUE(SameLines(before, FigureLines(*rig.model.figure)));
}
