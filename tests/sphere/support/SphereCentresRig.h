#pragma once
// A window-free rig for the sphere's construction steps: a figure of the spherical
// capacities, the sphere's hooks over it, an evaluator of dimension 3, a seeded
// generator and the spherical kind's executor table over the engine's common rows,
// with a history, so that a step runs as a command through a step transaction, is
// replayed, and is listed as the history list shows it.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "kernel/Codepage.h"
#include "kernel/Random.h"
#include "solid/model/SolidModel.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/exec/SphereRows.h"

namespace kvtest {

struct TSphereCentresRig : kv::TStepSite {
    explicit TSphereCentresRig(uint64_t seed = 1)
        : model(kv::TFigureCapacities::Spherical()), random(seed), hooks(model),
          table(kv::EngineCommonRows(), kv::SphereKindExecutorRows()) {}

    kv::TFigureModel& Fig() { return *model.figure; }
    kv::TExecContext Context(kv::TStep& step, bool first) {
        return kv::TExecContext{Fig(), step, first, env};
    }

    // Objects put in outside the history, now and again wherever the figure is made
    // again from the history (after a given-back step), between the same steps.
    void Place(std::function<void(kv::TFigureModel&)> place) {
        place(Fig());
        placed.emplace_back(history.Steps().size(), std::move(place));
    }
    // A defined point at the unit vector of p, outside the history; its index.
    int16_t Point(kv::TVec3 p) {
        kv::Vec3Normalize(p);
        Place([p](kv::TFigureModel& f) { f.AddPoint3D(p.x, p.y, p.z, -1, -1); });
        return Fig().LastPoint();
    }
    // A shown great-circle segment ab with its record, outside the history.
    int16_t Line(int16_t a, int16_t b) {
        Place([a, b](kv::TFigureModel& f) {
            const int16_t s = f.AddSegment(a, b);
            f.segments[s].shown = 1;
            f.SphericalSegmentCurve(s, a, b);
        });
        return Fig().LastSegment();
    }
    // A free point made by its step (it reads the slot after the last point).
    int16_t FreePoint(kv::TVec3 p) {
        kv::Vec3Normalize(p);
        Fig().points3[Fig().LastPoint() + 1] = p;
        Command(kv::TStep(121));
        return Fig().LastPoint();
    }
    // A segment made by its step.
    int16_t SegmentStep(int16_t a, int16_t b) {
        Command(kv::TStep(111, {a, b}));
        return Fig().LastSegment();
    }

    // A command: the step with the first-execution flag through a transaction, then
    // committed; a failure gives everything back and answers its code.
    int16_t Command(const kv::TStep& step) {
        kv::TStepTransaction txn(*this);
        history.BeginStep(step);
        txn.Run(true);
        return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }
    // The step as a replay runs it, on the figure as it stands.
    int16_t Replayed(kv::TStep& step) {
        kv::TExecContext ctx = Context(step, false);
        return table.Execute(step.type, ctx, nullptr);
    }
    void Replay() {
        kv::TReplayer replayer(Fig(), table, env);
        replayer.Replay(history.Steps());
    }
    // The listing line of the last step of the history (UTF-8), after a replay of
    // the steps before it.
    std::string Describe() {
        std::span<kv::TStep> steps = history.Steps();
        const int last = static_cast<int>(steps.size()) - 1;
        kv::TReplayer replayer(Fig(), table, env);
        kv::TReplayRequest upTo;
        upTo.lastPosition = last - 1;
        replayer.Replay(steps, upTo);
        kv::TExecContext ctx = Context(steps[last], false);
        std::string text;
        table.Execute(steps[last].type, ctx, &text);
        return kv::Cp1252ToUtf8(text);
    }
    // The step's listing line (UTF-8) as a replay on the figure as it stands writes it
    // (it makes its objects again).
    std::string DescribeOnFigure(kv::TStep& step) {
        kv::TExecContext ctx = Context(step, false);
        std::string text;
        table.Execute(step.type, ctx, &text);
        return kv::Cp1252ToUtf8(text);
    }

    kv::TFigureModel& Figure() override { return Fig(); }
    kv::THistory& History() override { return history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    int16_t Execute(kv::TStep& step, bool first) override {
        kv::TExecContext ctx = Context(step, first);
        return table.Execute(step.type, ctx, nullptr);
    }
    // The history made again over cleared tables, with the placed objects between
    // the steps they followed.
    void Rebuild() override {
        Fig().ResetObjectTables();
        std::span<kv::TStep> steps = history.Steps();
        size_t next = 0;
        for (size_t i = 0; i <= steps.size(); ++i) {
            for (; next < placed.size() && placed[next].first == i; ++next)
                placed[next].second(Fig());
            if (i < steps.size()) Execute(steps[i], false);
        }
    }

    kv::TSolidModel model;
    kv::TExprEngine evaluator{3};
    kv::TRandom random;
    kv::TSphereHooks hooks;
    kv::TExecEnvironment env{evaluator, random, hooks, hooks};
    kv::TExecutorTable table;
    kv::THistory history;
    bool modified = false;
    std::vector<std::pair<size_t, std::function<void(kv::TFigureModel&)>>> placed;
};

} // namespace kvtest
