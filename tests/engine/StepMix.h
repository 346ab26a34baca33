#pragma once
// A window-free rig for the engine's executors and replay: a plane figure model,
// the evaluator, a seeded generator, the plane kinds' hooks (Euclidean placements), the executor
// table of the common rows, a history and a replayer. Commands run a new step once
// with the first-execution flag through a step transaction, as a window's commands
// do: committed on success, everything given back on failure. A generator of mixed random steps drives the
// replay tests and the replay benchmark.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneHooks.h"

namespace kvtest {

struct TEngineRig : kv::TStepSite {
    explicit TEngineRig(uint64_t seed = 1, const kv::TFigureCapacities& caps = kv::TFigureCapacities{})
        : model(caps), random(seed), table(kv::EngineCommonRows(), {}), replayer(model, table, env) {
        hooks.SetViewBox({kv::TVec2(1, 2), 8, 6});
    }

    kv::TExecContext Context(kv::TStep& step, bool first) {
        return kv::TExecContext{model, step, first, env};
    }

    // Executes a step on its own, as a command's first execution does.
    int16_t Run(kv::TStep& step, std::string* description = nullptr, bool first = true) {
        kv::TExecContext ctx = Context(step, first);
        return table.Execute(step.type, ctx, description);
    }

    // A command: runs the step with the first-execution flag and commits it; a
    // failure gives back everything and answers its code.
    int16_t Command(const kv::TStep& step) {
        kv::TStepTransaction txn(*this);
        history.BeginStep(step);
        txn.Run(true);
        return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }

    // The transaction's view of the rig.
    kv::TFigureModel& Figure() override { return model; }
    kv::THistory& History() override { return history; }
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    int16_t Execute(kv::TStep& step, bool first) override { return Run(step, nullptr, first); }

    int Replay(const kv::TReplayRequest& request = {}) { return replayer.Replay(history.Steps(), request); }

    kv::TFigureModel model;
    kv::TExprEngine evaluator{2};
    kv::TRandom random;
    kv::TPlaneHooks hooks;
    kv::TExecEnvironment env{evaluator, random, hooks, hooks};
    kv::TExecutorTable table;
    kv::THistory history;
    kv::TReplayer replayer;
    bool modified = false;
};

inline kv::TStep TextStep(int16_t type, std::initializer_list<int16_t> refs, const char* t1,
                          const char* t2 = "", const char* t3 = "") {
    kv::TStep s(type, refs);
    s.SetTexts(t1, t2, t3);
    return s;
}

// Random steps of the basic kinds over what the figure holds, each run as a command.
class TStepMix {
public:
    TStepMix(TEngineRig& rig, uint64_t seed) : rig_(rig), random_(seed) {}

    // Adds steps until `count` more were committed; returns how many attempts failed.
    int Add(int count) {
        int failed = 0;
        for (int made = 0; made < count;) {
            if (rig_.Command(Next()) == 0)
                ++made;
            else
                ++failed;
        }
        return failed;
    }

    // One random step run as a command: its code (0 committed).
    int16_t TryOne() { return rig_.Command(Next()); }

private:
    int Pick(int n) { return static_cast<int>(random_.Next31() % n); }
    kv::Real Uniform(kv::Real a, kv::Real b) { return random_.Uniform(a, b); }

    int16_t DefinedPoint() {
        const kv::TFigureModel& m = rig_.model;
        for (int tries = 0; tries < 50; ++tries) {
            int i = Pick(m.LastPoint() + 1);
            if (m.defined[i]) return static_cast<int16_t>(i);
        }
        return -1;
    }
    int16_t ShownSegment() {
        const kv::TFigureModel& m = rig_.model;
        for (int tries = 0; tries < 50 && m.LastSegment() >= 0; ++tries) {
            int i = Pick(m.LastSegment() + 1);
            if (m.segments[i].shown && m.segments[i].count < 40) return static_cast<int16_t>(i);
        }
        return -1;
    }
    int16_t ShownCircle() {
        const kv::TFigureModel& m = rig_.model;
        for (int tries = 0; tries < 50 && m.LastCircle() >= 0; ++tries) {
            int i = Pick(m.LastCircle() + 1);
            if (m.circles[i].shown && m.circles[i].count < 40) return static_cast<int16_t>(i);
        }
        return -1;
    }
    std::string Number(kv::Real a, kv::Real b) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4Lf", Uniform(a, b));
        return text;
    }

    kv::TStep Triangle() {
        switch (Pick(3)) {
        case 0: {
            kv::Real a = Uniform(2, 4), b = Uniform(2, 4), c = Uniform(2, 4);
            char t[3][32];
            std::snprintf(t[0], 32, "%.3Lf", a);
            std::snprintf(t[1], 32, "%.3Lf", b);
            std::snprintf(t[2], 32, "%.3Lf", c);
            return TextStep(53, {-1, -1, -1, 2, 0, -1}, t[0], t[1], t[2]);
        }
        case 1:
            return TextStep(51, {-1, -1, -1, 3, 0, -1}, Number(20, 70).c_str(), Number(1, 3).c_str(),
                            Number(20, 70).c_str());
        default:
            return TextStep(52, {-1, -1, -1, 1, 1, -1}, Number(1, 3).c_str(), Number(20, 150).c_str(),
                            Number(1, 3).c_str());
        }
    }

    kv::TStep Next() {
        kv::TFigureModel& m = rig_.model;
        if (m.LastPoint() < 2 || Pick(25) == 0) return Triangle();
        const int16_t a = DefinedPoint(), b = DefinedPoint();
        switch (Pick(12)) {
        case 0:
        case 1:
        case 2: {
            static const int16_t types[] = {111, 116, 117};
            return kv::TStep(types[Pick(3)], {a, b, -1, static_cast<int16_t>(Pick(8)), 0, 0});
        }
        case 3:
            return kv::TStep(91, {a, b, -1, static_cast<int16_t>(Pick(8)), 0, 0});
        case 4: {
            int16_t s = ShownSegment();
            if (s < 0) return Triangle();
            static const char* texts[] = {"0.3+0.1*2", "1/3", "2/(1+4)", "0.25*3-0.1"};
            return TextStep(101, {m.segments[s].points[0], m.segments[s].LastPoint(), s}, texts[Pick(4)]);
        }
        case 5: {
            int16_t c = ShownCircle();
            if (c < 0) return Triangle();
            static const char* texts[] = {"45+15", "360/7", "2*50-30", "120"};
            return TextStep(102, {m.circles[c].centre, m.circles[c].points[0], c}, texts[Pick(4)]);
        }
        case 6: {
            int16_t s = ShownSegment();
            if (s < 0) return Triangle();
            m.defs[m.LastPoint() + 1].parameter = Uniform(0.1L, 0.9L);
            return kv::TStep(201, {m.segments[s].points[0], m.segments[s].LastPoint(), s});
        }
        case 7: {
            int16_t c = ShownCircle();
            if (c < 0) return Triangle();
            m.defs[m.LastPoint() + 1].parameter = Uniform(0, 1);
            return kv::TStep(202, {m.circles[c].centre, m.circles[c].points[0], c});
        }
        case 8: {
            static const int16_t types[] = {56, 58, 63};
            return TextStep(types[Pick(3)], {-1, -1, -1, 4, 0, -1}, Number(1, 3).c_str(),
                            Number(30, 120).c_str(), Number(1, 3).c_str());
        }
        case 9: {
            int16_t s = ShownSegment(), t = ShownSegment();
            kv::TStep step(160, {2, static_cast<int16_t>(Pick(25)), static_cast<int16_t>(Pick(5)),
                                 static_cast<int16_t>(1 + Pick(3)), s, t});
            step.variant = 1;
            return step;
        }
        case 10:
            return TextStep(129, {a, b, -1, 5, 0, 0}, Number(0.2L, 3).c_str());
        default:
            return Triangle();
        }
    }

    TEngineRig& rig_;
    kv::TRandom random_;
};

} // namespace kvtest
