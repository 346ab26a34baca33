// The step transaction over a window-free site: a step that fails after touching
// every table leaves the figure, the history and the modified marks as they were,
// whichever table ran out of room; the commit policies keep exactly the codes they
// name; a multi-step transaction gives back all its steps; and over a random mix of
// real steps in small tables every failing command leaves no trace.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "StepMix.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "support/FigureSnapshot.h"

using namespace kv;
using kvtest::FigureLines;
using kvtest::HistoryLines;
using kvtest::SameLines;
using TTable = TFigureModel::TTable;

namespace {

// A figure with a few objects of every kind and an executor the test writes.
class TTestSite : public TStepSite {
public:
    TTestSite() : model(TFigureCapacities{120, 30, 6, 6, 8, 5, TFigureGeometry::Euclidean, false}) {
        for (int k = 0; k < 4; ++k)
            model.AddPoint(k, k * k, 0, -1);
        model.segments[model.AddSegment(0, 1)].shown = 1;
        model.circles[model.AddCircle(2, 3, 360)].shown = 1;
        model.ReserveObjects(0, 0, 0, 1, 1);
        TFaceRec face;
        face.SetVertices6(3, 0, 1, 2, -1, -1, -1);
        model.AddFace(face);
        model.AddSurface(TSurfaceRec{});
        model.fillRegions.regions.resize(1);
        model.currentStyle = {2, 1, 0};
        model.SetGroupCounter(3);
        history.BeginStep(121);
        history.CommitStep();
        history.modified = false;
    }

    TFigureModel& Figure() override { return model; }
    THistory& History() override { return history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    int16_t Execute(TStep& step, bool first) override { return executor(step, first); }
    void Committed(TCommitPolicy policy) override { committed.push_back(policy); }
    void ShowCode(int16_t code) override { shown.push_back(code); }
    void Rebuild() override { ++rebuilt; }

    std::vector<std::string> State() const {
        std::vector<std::string> lines = FigureLines(model);
        for (std::string& line : HistoryLines(history, modified))
            lines.push_back(std::move(line));
        return lines;
    }

    TFigureModel model;
    THistory history;
    bool modified = false;
    std::function<int16_t(TStep&, bool)> executor = [](TStep&, bool) { return int16_t{0}; };
    std::vector<TCommitPolicy> committed;
    std::vector<int16_t> shown;
    int rebuilt = 0;
};

// Appends to every table it can, puts its new point on the old line and circle,
// changes the style and the group counter, and answers `code`.
int16_t Greedy(TFigureModel& m, int16_t code) {
    m.SetCurrentStyle(TStep(1, {5, 5, 5}), 0);
    m.NextGroup();
    const int16_t label = m.AddPoint(9, 9, m.GroupCounter(), -1);
    const int16_t p = label >= 0 ? m.PointOfLabel(label) : int16_t{-1};
    if (p >= 0) {
        m.segments[0].InsertPoint(p, 1);
        m.circles[0].points[m.circles[0].count++] = p;
    }
    m.ReserveObjects(2, 1, 1, 1, 1);
    const int16_t s = m.AddSegment(0, 2);
    if (s >= 0) m.segments[s].shown = 1;
    m.AddCircle(1, 2, 90);
    m.AddFace(TFaceRec{});
    m.AddSurface(TSurfaceRec{});
    m.fillRegions.regions.emplace_back();
    return code;
}

TEST(StepTransaction, AFailingStepLeavesNothingWhicheverTableIsFull) {
    // -1 for "no table full": the step then makes everything it meant to and still fails.
    for (int full = -1; full < TFigureModel::TableCount; ++full) {
        SCOPED_TRACE(full < 0 ? "none full" : kvtest::TableName(static_cast<TTable>(full)));
        TTestSite site;
        if (full >= 0) kvtest::FillTable(site.model, static_cast<TTable>(full));
        site.executor = [&](TStep&, bool) { return Greedy(site.model, 6); };
        const std::vector<std::string> before = site.State();
        {
            TStepTransaction txn(site);
            site.history.BeginStep(300);
            EXPECT_EQ(txn.Run(true), 6);
            EXPECT_NE(site.model.TableEnds(), txn.Ends()); // it did append somewhere
        }
        EXPECT_TRUE(SameLines(before, site.State()));
        EXPECT_TRUE(site.committed.empty());
        // It ran, so it may have changed older objects too: the figure is made again.
        EXPECT_EQ(site.rebuilt, 1);
    }
}

TEST(StepTransaction, CommitPoliciesKeepTheCodesTheyName) {
    const struct {
        TCommitPolicy policy;
        int16_t code;
        bool kept;
    } cases[] = {
        {TCommitPolicy::Redraw, 0, true},
        {TCommitPolicy::Redraw, -1, false},
        {TCommitPolicy::Redraw, 6, false},
        {TCommitPolicy::FitView, 0, true},
        {TCommitPolicy::FitView, -2, false},
        {TCommitPolicy::RedrawAtOnce, 0, true},
        {TCommitPolicy::RedrawAtOnce, -1, true},
        {TCommitPolicy::RedrawAtOnce, 2, false},
        {TCommitPolicy::KeepUnlessNoRoom, 0, true},
        {TCommitPolicy::KeepUnlessNoRoom, 6, true},
        {TCommitPolicy::KeepUnlessNoRoom, 4, false},
        {TCommitPolicy::KeepUnlessNoRoom, 116, false},
        {TCommitPolicy::KeepUnlessNoRoom, 117, false},
        {TCommitPolicy::Quiet, 0, true},
        {TCommitPolicy::Quiet, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << static_cast<int>(c.policy) << " code " << c.code);
        TTestSite site;
        site.executor = [&](TStep&, bool) { return Greedy(site.model, c.code); };
        const std::vector<std::string> before = site.State();
        TStepTransaction txn(site);
        site.history.BeginStep(300);
        txn.Run(true);
        EXPECT_EQ(txn.Commit(c.policy), c.kept);
        EXPECT_TRUE(txn.Finished());
        if (c.kept) {
            EXPECT_EQ(site.history.Count(), 2);
            EXPECT_TRUE(site.history.modified);
            EXPECT_EQ(site.model.LastPoint(), 3 + 3); // one point added, two reserved
            ASSERT_EQ(site.committed.size(), 1u);
            EXPECT_EQ(site.committed[0], c.policy);
        } else {
            EXPECT_TRUE(SameLines(before, site.State()));
            EXPECT_TRUE(site.committed.empty());
        }
        EXPECT_TRUE(site.shown.empty());
        EXPECT_FALSE(txn.Commit(c.policy)); // finished once
    }
}

TEST(StepTransaction, AFullHistoryRefusesTheCommitAndEverythingGoesBack) {
    for (TCommitPolicy policy : {TCommitPolicy::Redraw, TCommitPolicy::RedrawAtOnce, TCommitPolicy::Quiet}) {
        TTestSite site;
        std::vector<TStep> steps(MaxHistorySteps, TStep(121));
        ASSERT_EQ(site.history.Assign(std::move(steps)), 0);
        site.executor = [&](TStep&, bool) { return Greedy(site.model, 0); };
        const std::vector<std::string> before = site.State();
        TStepTransaction txn(site);
        site.history.BeginStep(300);
        EXPECT_EQ(txn.Run(true), 0);
        EXPECT_FALSE(txn.Commit(policy));
        EXPECT_EQ(txn.Code(), CodeNoRoom);
        EXPECT_TRUE(SameLines(before, site.State()));
        // Told by the window unless the caller tells it.
        EXPECT_EQ(site.shown.size(), policy == TCommitPolicy::Redraw ? 1u : 0u);
    }
}

// The one run-and-commit of every command: 0 only when the step was kept, else the
// code that stopped it, shown once unless the caller asked to tell it itself.
TEST(StepTransaction, RunAndCommitAnswersWhatStoppedTheStepAndShowsItOnce) {
    using P = TCommitPolicy;
    const struct {
        P policy;
        int16_t code;     // the executor's answer
        bool fullHistory; // the history has no room left
        bool pending;     // a step was begun
        int16_t answer;
        std::vector<int16_t> shown;
    } cases[] = {
        {P::Redraw, 0, false, true, 0, {}},
        {P::Redraw, 6, false, true, 6, {6}},
        {P::Redraw, -1, false, true, -1, {}},
        {P::FitView, 9, false, true, 9, {9}},
        {P::RedrawAtOnce, -1, false, true, 0, {}},
        {P::RedrawAtOnce, 2, false, true, 2, {2}},
        {P::KeepUnlessNoRoom, 6, false, true, 0, {}},
        {P::KeepUnlessNoRoom, 4, false, true, 4, {4}},
        {P::Quiet, 6, false, true, 6, {}},
        // The history's refusal stands for the step's success, told once.
        {P::Redraw, 0, true, true, CodeNoRoom, {CodeNoRoom}},
        {P::RedrawAtOnce, 0, true, true, CodeNoRoom, {CodeNoRoom}},
        {P::KeepUnlessNoRoom, 6, true, true, CodeNoRoom, {CodeNoRoom}},
        {P::Quiet, 0, true, true, CodeNoRoom, {}},
        // Nothing begun is nothing made: 2, "não posso encontrar".
        {P::Redraw, 0, false, false, 2, {2}},
        {P::Quiet, 0, false, false, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "policy " << static_cast<int>(c.policy) << " code " << c.code
                     << (c.fullHistory ? " full" : "") << (c.pending ? "" : " none begun"));
        TTestSite site;
        if (c.fullHistory) {
            ASSERT_EQ(site.history.Assign(std::vector<TStep>(MaxHistorySteps, TStep(121))), 0);
        }
        site.executor = [&](TStep&, bool) { return Greedy(site.model, c.code); };
        const std::vector<std::string> before = site.State();
        const int steps = site.history.Count();
        TStepTransaction txn(site);
        if (c.pending) site.history.BeginStep(300);
        EXPECT_EQ(txn.RunAndCommit(c.policy), c.answer);
        EXPECT_TRUE(txn.Finished());
        EXPECT_EQ(site.shown, c.shown);
        if (c.answer == 0) {
            EXPECT_EQ(site.history.Count(), steps + 1);
            EXPECT_EQ(site.committed, std::vector<TCommitPolicy>{c.policy});
        } else {
            EXPECT_TRUE(SameLines(before, site.State()));
            EXPECT_TRUE(site.committed.empty());
        }
    }
}

TEST(StepTransaction, RunWithoutAPendingStepRunsNothingAndCommitsNothing) {
    TTestSite site;
    int runs = 0;
    site.executor = [&](TStep&, bool) { return static_cast<int16_t>(++runs); };
    TStepTransaction txn(site);
    EXPECT_EQ(txn.Run(true), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(txn.Commit(TCommitPolicy::Redraw));
    EXPECT_EQ(site.history.Count(), 1);
}

TEST(StepTransaction, TheFirstExecutionFlagReachesTheExecutor) {
    for (bool first : {false, true}) {
        TTestSite site;
        bool seen = !first;
        site.executor = [&](TStep&, bool f) {
            seen = f;
            return int16_t{0};
        };
        TStepTransaction txn(site);
        site.history.BeginStep(300);
        txn.Run(first);
        EXPECT_EQ(seen, first);
    }
}

TEST(StepTransaction, AppendedStepsGoBackWithALaterFailureAndTheFigureIsRebuilt) {
    TTestSite site;
    site.modified = false;
    const std::vector<std::string> before = site.State();
    int16_t code = 0;
    site.executor = [&](TStep&, bool) { return Greedy(site.model, code); };
    {
        TStepTransaction txn(site);
        for (int k = 0; k < 2; ++k) {
            site.history.BeginStep(300);
            txn.Run(true);
            EXPECT_EQ(txn.Append(), 0);
        }
        EXPECT_EQ(site.history.Count(), 3);
        code = 9;
        site.history.BeginStep(300);
        EXPECT_EQ(txn.Run(true), 9);
        EXPECT_EQ(txn.Append(), 9);
        EXPECT_EQ(site.history.Count(), 3); // a failed step is never appended
    }
    EXPECT_EQ(site.rebuilt, 1);
    EXPECT_TRUE(SameLines(before, site.State()));
}

TEST(StepTransaction, AppendedStepsAreKeptByTheCommit) {
    TTestSite site;
    site.executor = [&](TStep&, bool) { return Greedy(site.model, 0); };
    TStepTransaction txn(site);
    for (int k = 0; k < 2; ++k) {
        site.history.BeginStep(300);
        txn.Run(true);
        ASSERT_EQ(txn.Append(), 0);
    }
    EXPECT_TRUE(txn.Commit(TCommitPolicy::Quiet));
    EXPECT_EQ(site.history.Count(), 3);
    EXPECT_EQ(site.rebuilt, 0);
}

TEST(StepTransaction, TheWindowsModifiedMarkComesBackToWhatItWas) {
    for (bool wasModified : {false, true}) {
        TTestSite site;
        site.modified = wasModified;
        site.history.modified = wasModified;
        site.executor = [&](TStep&, bool) {
            site.modified = !wasModified; // as a window's executor hook might
            return Greedy(site.model, 6);
        };
        const std::vector<std::string> before = site.State();
        {
            TStepTransaction txn(site);
            site.history.BeginStep(300);
            txn.Run(true);
        }
        EXPECT_TRUE(SameLines(before, site.State()));
    }
}

// A figure made by its history alone, rebuilt by the site's own replay: step 1 adds
// a point at (refs[0], 0) joined to the point before it; step 300 runs the test's
// spoiler, which changes older objects, draws from the generator and fails.
class TReplayingSite : public TStepSite {
public:
    TReplayingSite() : model(TFigureCapacities{40, 10, 2, 2, 4, 0, TFigureGeometry::Euclidean, false}) {
        for (int16_t k = 0; k < 4; ++k) {
            history.BeginStep(1, {k});
            Execute(history.Pending(), true);
            history.CommitStep();
        }
        history.modified = false;
    }

    TFigureModel& Figure() override { return model; }
    THistory& History() override { return history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    TRandom* Generator() override { return &random; }
    int16_t Execute(TStep& step, bool) override {
        if (step.type != 1) return spoil(model, random);
        const int16_t label = model.AddPoint(step.refs[0], 0, model.NextGroup(), -1);
        const int16_t p = model.PointOfLabel(label);
        if (p > 0) model.segments[model.AddSegment(static_cast<int16_t>(p - 1), p)].shown = 1;
        return 0;
    }

    std::vector<std::string> State() const {
        std::vector<std::string> lines = FigureLines(model);
        for (std::string& line : HistoryLines(history, modified))
            lines.push_back(std::move(line));
        return lines;
    }

    TFigureModel model;
    THistory history;
    bool modified = false;
    TRandom random{5};
    std::function<int16_t(TFigureModel&, TRandom&)> spoil;
};

// Whatever older object a failing step changed before it failed comes back, and the
// generator draws next what it would have drawn without the attempt.
TEST(StepTransaction, AFailingStepLeavesOlderObjectsAndTheGeneratorAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(TFigureModel&)> change;
    } cases[] = {
        {"a line hidden", [](TFigureModel& m) { m.segments[0].shown = 0; }},
        {"a point put into an older line", [](TFigureModel& m) { m.segments[0].InsertPoint(3, 1); }},
        {"an older point moved", [](TFigureModel& m) { m.points[1].x += 1; }},
        {"a label moved", [](TFigureModel& m) { m.RelabelPoint(2, 30); }},
        {"a point's group", [](TFigureModel& m) { m.defs[0].group = 9; }},
        {"a line's pen",
         [](TFigureModel& m) {
             m.segments[2].pen = {7, 3, 1};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReplayingSite site;
        site.spoil = [&](TFigureModel& m, TRandom& r) {
            r.Next31();
            c.change(m);
            return int16_t{6};
        };
        const std::vector<std::string> before = site.State();
        TRandom expected = site.random;
        {
            TStepTransaction txn(site);
            site.history.BeginStep(300);
            EXPECT_EQ(txn.RunAndCommit(TCommitPolicy::Quiet), 6);
        }
        EXPECT_TRUE(SameLines(before, site.State()));
        EXPECT_EQ(site.random.Next31(), expected.Next31());
    }
}

// Only a step given back puts the generator back: a kept one keeps its draws, and
// a multi-step command that fails late goes back to where it began.
TEST(StepTransaction, TheGeneratorGoesBackOnlyWithAGivenBackStep) {
    TReplayingSite site;
    site.spoil = [](TFigureModel&, TRandom& r) {
        r.Next31();
        return int16_t{0};
    };
    TRandom start = site.random;
    {
        TStepTransaction txn(site);
        site.history.BeginStep(300);
        EXPECT_EQ(txn.RunAndCommit(TCommitPolicy::Quiet), 0);
    }
    // The kept step's draw stays drawn.
    start.Next31();
    TRandom probe = site.random;
    EXPECT_EQ(probe.Next31(), start.Next31());
    TRandom kept = site.random;
    {
        TStepTransaction txn(site);
        site.history.BeginStep(300);
        txn.Run(true);
        ASSERT_EQ(txn.Append(), 0);
        site.spoil = [](TFigureModel&, TRandom& r) {
            r.Next31();
            return int16_t{9};
        };
        site.history.BeginStep(300);
        EXPECT_EQ(txn.Run(true), 9);
    }
    EXPECT_EQ(site.random.Next31(), kept.Next31());
}

// Small tables make the mix of real steps run out of room often: every command that
// fails must leave the figure and the history exactly as they were.
TEST(StepTransaction, EveryFailingCommandOfAStepMixLeavesNoTrace) {
    TFigureCapacities caps;
    caps.segments = 60;
    caps.circles = 12;
    kvtest::TEngineRig rig(11, caps);
    kvtest::TStepMix mix(rig, 11);
    int failures = 0;
    for (int k = 0; k < 400 && rig.model.LastPoint() < MaxPoints - 20; ++k) {
        const std::vector<std::string> before = FigureLines(rig.model);
        const int steps = rig.history.Count();
        if (mix.TryOne() == 0) continue;
        ++failures;
        ASSERT_EQ(rig.history.Count(), steps);
        ASSERT_TRUE(SameLines(before, FigureLines(rig.model))) << "attempt " << k;
    }
    EXPECT_GT(failures, 20);
}

} // namespace
