#pragma once
// A window-free rig for the solid model: a solid document model, the solid hooks
// over it, an evaluator of dimension 3, a seeded generator and the solid kind's
// executor table over the engine's common rows, with a history, so that a step runs
// as a command through a step transaction. Small fixtures build points, faces and
// curved objects, and the prisms and antiprisms several suites share.

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "kernel/Random.h"
#include "kernel/RefTable.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/SolidModel.h"

namespace kvtest {

struct TSolidRig : kv::TStepSite {
    explicit TSolidRig(uint64_t seed = 1)
        : random(seed), hooks(model), table(kv::EngineCommonRows(), kv::SolidExecutorRows()) {}

    kv::TFigureModel& Fig() { return *model.figure; }
    kv::TExecContext Context(kv::TStep& step, bool first) {
        return kv::TExecContext{Fig(), step, first, env};
    }

    // A defined point with the next free label; its index.
    int16_t Point(kv::Real x, kv::Real y, kv::Real z, int16_t group = -1) {
        const auto place = [=](kv::TFigureModel& to) { to.AddPoint3D(x, y, z, group, -1); };
        place(Fig());
        Placed(place);
        return Fig().LastPoint();
    }
    // A shown face through the listed points; its index.
    int16_t Face(std::initializer_list<int16_t> vertices) {
        kv::TFaceRec f;
        std::vector<int16_t> v(vertices);
        f.SetVertices(static_cast<int>(v.size()), v.data());
        Placed([f](kv::TFigureModel& to) { to.AddFace(f); });
        return Fig().AddFace(f);
    }
    // An object put in outside the history: a rebuild (after a given-back step) puts
    // it in again between the same steps.
    void Placed(std::function<void(kv::TFigureModel&)> place) {
        placed.emplace_back(history.Steps().size(), std::move(place));
    }

    // A command: runs the step with the first-execution flag through a transaction
    // and commits it; a failure gives everything back and answers its code. With
    // `executor` set, that runs instead of the table's row.
    int16_t Command(const kv::TStep& step) {
        kv::TStepTransaction txn(*this);
        history.BeginStep(step);
        txn.Run(true);
        return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }
    std::function<int16_t(kv::TExecContext&)> executor;

    kv::TFigureModel& Figure() override { return Fig(); }
    kv::THistory& History() override { return history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    int16_t Execute(kv::TStep& step, bool first) override {
        kv::TExecContext ctx = Context(step, first);
        return executor ? executor(ctx) : table.Execute(step.type, ctx, nullptr);
    }
    // The history made again over cleared tables, the placed objects between the
    // steps they followed.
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
    kv::TSolidHooks hooks;
    kv::TExecEnvironment env{evaluator, random, hooks, hooks};
    kv::TExecutorTable table;
    kv::THistory history;
    bool modified = false;
    std::vector<std::pair<size_t, std::function<void(kv::TFigureModel&)>>> placed;
};

// The bottom n-gon from point `first` (turned so that it faces down) and the top
// n-gon from first + n: the two caps of a prism or antiprism.
inline void AddCaps(TSolidRig& rig, int16_t first, int n) {
    kv::TFaceRec f;
    std::vector<int16_t> v;
    for (int k = n - 1; k >= 0; --k)
        v.push_back(static_cast<int16_t>(first + k));
    f.SetVertices(n, v.data());
    rig.Fig().AddFace(f);
    rig.Placed([f](kv::TFigureModel& to) { to.AddFace(f); });
    v.clear();
    for (int k = 0; k < n; ++k)
        v.push_back(static_cast<int16_t>(first + n + k));
    f.SetVertices(n, v.data());
    rig.Fig().AddFace(f);
    rig.Placed([f](kv::TFigureModel& to) { to.AddFace(f); });
}

// A right prism on a regular n-gon of circumradius r about (cx, cy) at heights 0 and
// h: base, top and n side quadrilaterals, all outward when seen from outside.
inline void AddPrism(TSolidRig& rig, int n, kv::Real r = 1, kv::Real h = 2, kv::Real cx = 0,
                     kv::Real cy = 0) {
    const int16_t first = static_cast<int16_t>(rig.Fig().LastPoint() + 1);
    for (int level = 0; level < 2; ++level)
        for (int k = 0; k < n; ++k)
            rig.Point(cx + r * cosl(2 * kv::Pi80 * k / n), cy + r * sinl(2 * kv::Pi80 * k / n), level * h);
    AddCaps(rig, first, n);
    auto bottom = [first, n](int k) { return static_cast<int16_t>(first + (k % n)); };
    auto top = [first, n](int k) { return static_cast<int16_t>(first + n + (k % n)); };
    for (int k = 0; k < n; ++k)
        rig.Face({bottom(k), bottom(k + 1), top(k + 1), top(k)});
}

// An antiprism: the top n-gon turned by pi / n, joined by 2n triangles.
inline void AddAntiprism(TSolidRig& rig, int n, kv::Real r = 1, kv::Real h = 1) {
    const int16_t first = static_cast<int16_t>(rig.Fig().LastPoint() + 1);
    for (int k = 0; k < n; ++k)
        rig.Point(r * cosl(2 * kv::Pi80 * k / n), r * sinl(2 * kv::Pi80 * k / n), 0);
    for (int k = 0; k < n; ++k)
        rig.Point(r * cosl(2 * kv::Pi80 * (k + 0.5L) / n), r * sinl(2 * kv::Pi80 * (k + 0.5L) / n), h);
    AddCaps(rig, first, n);
    auto bottom = [first, n](int k) { return static_cast<int16_t>(first + (k % n)); };
    auto top = [first, n](int k) { return static_cast<int16_t>(first + n + (k % n)); };
    for (int k = 0; k < n; ++k) {
        rig.Face({bottom(k), bottom(k + 1), top(k)});
        rig.Face({top(k), bottom(k + 1), top(k + 1)});
    }
}

} // namespace kvtest
