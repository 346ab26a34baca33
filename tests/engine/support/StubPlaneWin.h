#pragma once
// TEST DOUBLE: the engine's test window with the plane executors replaced by stubs,
// so that the construction commands are checked without the plane window.
//
// A stub executor records its step (a copy, with the first-execution flag and the
// code it returned), claims the slots its real executor would take (the points,
// segments and circles of its row; claimed points become defined) and returns the
// code the test scripted for its type (0 unless told). A test may also give a type
// an action of its own, which then decides the code after the claim.
//
// Adding a type: append a row to PlaneStubRows (type, points, segments, circles),
// or pass extra rows to the constructor; a later row for the same type wins. The
// row's level is picked from the dispatch list, so only types with an executor of a
// window level can be stubbed.
//
// PointNeeded answers from a table the test fills (SetPointNeeded), 0 otherwise.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/support/EngineTestWin.h"
#include "plane/exec/PlaneHooks.h"

namespace kvtest {

// What a stub claims: the objects its real executor makes.
struct TStubRow {
    int16_t type;
    int16_t points = 0, segments = 0, circles = 0;
};

// The plane executors the common commands call.
inline constexpr TStubRow PlaneStubRows[] = {
    {103, 1, 0, 0}, // line-line intersection
    {104, 2, 0, 0}, // line-circle intersection
    {105, 2, 0, 0}, // circle-circle intersection
    {106, 1, 0, 0}, // point in a triangle
    {107, 1, 0, 0}, // incentre
    {113, 1, 1, 0}, // angle bisector
    {114, 1, 1, 0}, // angle by value
    {115, 1, 1, 0}, // perpendicular or parallel
    {118, 3, 0, 1}, // arc in the Poincaré disk
    {124, 1, 0, 0}, // circumcentre
    {125, 1, 0, 0}, // Fermat point
    {126, 1, 0, 0}, // Brocard point
    {128, 1, 0, 0}, // orthocentre
    {131, 1, 0, 1}, // circumcircle
    {132, 4, 0, 1}, // incircle
    {133, 3, 0, 3}, // tangent circles
    {134, 4, 0, 1}, // excircle
    {135, 2, 2, 0}, // tangents from a point
    {136, 1, 1, 0}, // tangent at a point
    {137, 4, 2, 0}, // common tangents
    {141, 0, 0, 0}, // delete points
    {171, 2, 0, 0}, // hyperbolic intersections
    {172, 2, 0, 0}, {173, 2, 0, 0}, {174, 2, 0, 0}, {175, 2, 0, 0},
    {176, 2, 0, 0}, {177, 2, 0, 0}, {208, 1, 1, 0}, // vector sum
};

// One run of a stub.
struct TStubRun {
    kv::TStep step;
    bool firstExecution = false;
    int16_t code = 0;
};

class TStubPlaneWin : public TEngineTestWin {
public:
    using TAction = std::function<int16_t(kv::TExecContext&)>;

    explicit TStubPlaneWin(std::span<const TStubRow> extraRows = {}, bool hyperbolic = false)
        : TEngineTestWin(hyperbolic) {
        for (const kv::TExecutorRow& row : TestRows)
            rows_.push_back(row);
        AddRows(PlaneStubRows);
        AddRows(extraRows);
        const TStubRow undefinedPoint[] = {{StepTypeUndefinedPoint, 1, 0, 0}};
        AddRows(undefinedPoint);
        Windows()[&stubHooks_] = this;
        TestKind().executorRows = rows_;
        TestKind().stepHooks = &StubHooksOf;
        TestKind().rebuildGivenBackFigure = [](kv::TCommandTarget& t) {
            static_cast<TStubPlaneWin&>(t).RebuildWhileReplaying();
        };
        // "Point needed" is answered from the test's table.
        TestKind().pointNeeded = [](kv::TCommandTarget& t, int point) {
            const std::map<int, int16_t>& needed = static_cast<TStubPlaneWin&>(t).needed_;
            auto it = needed.find(point);
            return it == needed.end() ? int16_t{0} : it->second;
        };
    }
    ~TStubPlaneWin() override { Windows().erase(&stubHooks_); }

    // The stub's undefined point: one point that stays undefined, made by a committed
    // step, so that a rebuild from the history makes it again (the centroid's type,
    // which no stubbed command builds).
    static constexpr int16_t StepTypeUndefinedPoint = 108;
    int16_t AddUndefinedPointStep() {
        kv::TStepTransaction txn = BeginSteps();
        History().BeginStep(StepTypeUndefinedPoint, {}, {});
        return txn.RunAndCommit(kv::TCommitPolicy::Redraw);
    }

    // A given-back step rebuilds the figure from the history (the window's row): the
    // stubs and their actions make their objects again, but a replay is not a run the
    // command asked for, so it neither takes a scripted code nor counts as a run.
    void RebuildWhileReplaying() {
        replaying_ = true;
        ReplayHistory(nullptr, 0);
        replaying_ = false;
    }

    // Every later run of the type returns `code`.
    void SetCode(int16_t type, int16_t code) { codes_[type] = code; }
    // The next runs of the type return these codes in order, then the SetCode one.
    void QueueCodes(int16_t type, std::initializer_list<int16_t> codes) {
        for (int16_t c : codes)
            queued_[type].push_back(c);
    }
    // Runs after the claim instead of the scripted code.
    void SetAction(int16_t type, TAction action) { actions_[type] = std::move(action); }
    void SetPointNeeded(int point, int16_t code) { needed_[point] = code; }

    const std::vector<TStubRun>& Runs() const { return runs_; }
    void ClearRuns() { runs_.clear(); }
    int RunsOf(int16_t type) const {
        int n = 0;
        for (const TStubRun& r : runs_)
            n += r.step.type == type;
        return n;
    }
    // The last run of the type; null when it never ran.
    const TStubRun* LastRunOf(int16_t type) const {
        for (auto it = runs_.rbegin(); it != runs_.rend(); ++it)
            if (it->step.type == type) return &*it;
        return nullptr;
    }
    bool IsStubbed(int16_t type) const { return claims_.count(type) != 0; }

private:
    // The stub executor is a plain function: it finds its window by the hooks the
    // step runs with.
    static std::map<const kv::TGeometryHooks*, TStubPlaneWin*>& Windows() {
        static std::map<const kv::TGeometryHooks*, TStubPlaneWin*> windows;
        return windows;
    }

    // Hooks of the stub's own, by which its executors find the window.
    static kv::TConstructionKind::TStepHooks StubHooksOf(kv::TCommandTarget& t) {
        THooks& hooks = static_cast<TStubPlaneWin&>(t).stubHooks_;
        return {hooks, hooks};
    }

    static kv::TExecLevel LevelFor(int16_t type) {
        const kv::TDispatchEntry* entry = kv::FindDispatchEntry(type);
        if (!entry) return kv::ExecLevelBase;
        for (kv::TExecLevel level :
             {kv::ExecLevelFigrC2Win, kv::ExecLevelFigrC1Win, kv::ExecLevelFigr11Win, kv::ExecLevelFigr09Win,
              kv::ExecLevelFigrWin, kv::ExecLevelFigrPSWin, kv::ExecLevelFigrSWin})
            if (entry->levels & level) return level;
        return kv::ExecLevelBase;
    }

    void AddRows(std::span<const TStubRow> rows) {
        for (const TStubRow& row : rows) {
            claims_[row.type] = row;
            rows_.push_back({row.type, LevelFor(row.type), &StubStep});
        }
    }

    static int16_t StubStep(kv::TExecContext& ctx, std::string*) {
        auto it = Windows().find(&ctx.Geometry());
        return it != Windows().end() ? it->second->RunStub(ctx) : int16_t{0};
    }

    int16_t RunStub(kv::TExecContext& ctx) {
        const int16_t type = ctx.step.type;
        const TStubRow& row = claims_[type];
        kv::TFigureModel& m = ctx.model;
        const int firstNew = m.LastPoint() + 1;
        m.ReserveObjects(row.points, row.segments, row.circles, 0, 0);
        for (int i = firstNew; i <= m.LastPoint(); ++i) {
            m.defined[i] = 1;
            m.points[i] = kv::TVec2(static_cast<kv::Real>(i), 0);
        }
        if (type == StepTypeUndefinedPoint) m.defined[m.LastPoint()] = 0;
        if (replaying_) {
            // The action makes the step's objects; its scripted code is for the command.
            if (auto a = actions_.find(type); a != actions_.end()) a->second(ctx);
            return 0;
        }
        int16_t code = 0;
        if (auto a = actions_.find(type); a != actions_.end()) {
            code = a->second(ctx);
        } else if (auto q = queued_.find(type); q != queued_.end() && !q->second.empty()) {
            code = q->second.front();
            q->second.pop_front();
        } else if (auto c = codes_.find(type); c != codes_.end()) {
            code = c->second;
        }
        TStubRun run;
        run.step.CopyFrom(ctx.step);
        run.firstExecution = ctx.firstExecution;
        run.code = code;
        runs_.push_back(run);
        return code;
    }

    std::vector<kv::TExecutorRow> rows_;
    std::map<int16_t, TStubRow> claims_;
    std::map<int16_t, int16_t> codes_;
    std::map<int16_t, std::deque<int16_t>> queued_;
    std::map<int16_t, TAction> actions_;
    std::map<int, int16_t> needed_;
    std::vector<TStubRun> runs_;
    bool replaying_ = false;
    THooks stubHooks_{*this};
};

} // namespace kvtest
