#pragma once
// TEST DOUBLE, not a window kind: the construction engine's top level with plane
// capacities, for the window-level tests until the plane window lands.
//
// - ResetObjectTables clears the tables as the plane window does (every label free,
//   every point undefined, every last index -1, group counter 0; 7878 back).
// - ReplayHistory is the window's own (counted); the geometry hooks are the
//   Euclidean plane's placements over a fixed view box (ViewBox), with library
//   polyhedra recorded on the probe. The test's value (TestKind) gives them and the
//   rows; a double built on this one lays its own over them in its constructor.
// - Measurements: a run of one label is the point, of two labels their distance
//   (the stub hook of the expression tests, fed with the figure's points).
// - Step type 121 stands for a construction step: it adds one point with the label
//   code of reference 0 (or the next free one); on the first execution it draws the
//   point from the window's generator in [-5, 5] x [-5, 5] unless reals 2 is 1
//   (then reals 0 and 1 are kept), and stores it in reals 0 and 1.
// - Library polyhedra record what reached the builder.
// Fixtures take a factory (EngineTestKinds.h), so that the same tests run on the
// plane window too; the free helpers below serve either window.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/ExprStubHook.h"
#include "engine/model/StepTypes.h"
#include "engine/win/MacWin.h"
#include "kernel/Random.h"
#include "plane/exec/PlaneHooks.h"
#include "support/TestKind.h"

namespace kvtest {

// What the fixtures count and record on a test window of any kind.
struct TEngineProbe {
    virtual ~TEngineProbe() = default;
    int replays = 0;
    int polyhedra = 0;
    kv::TPolyhedronCall lastPolyhedron;
};

// A window's hooks that record on the probe the library polyhedra reaching them, in
// place of building them; the rest is the given hooks' own.
template <class THooksBase> class TPolyhedronProbeHooks : public THooksBase {
public:
    template <class... Args>
    explicit TPolyhedronProbeHooks(TEngineProbe& probe, Args&&... args)
        : THooksBase(std::forward<Args>(args)...), probe_(probe) {}
    int16_t BuildPolyhedronFromTables(kv::TExecContext&, const kv::TPolyhedronCall& call,
                                      std::string*) override {
        probe_.lastPolyhedron = call;
        ++probe_.polyhedra;
        return 0;
    }

private:
    TEngineProbe& probe_;
};

// The probe of a test window (every fixture window has one).
inline TEngineProbe& Probe(kv::TMacWin& w) {
    return dynamic_cast<TEngineProbe&>(w);
}

// The test's construction step: one point with the label code of reference 0 (or the
// next free one); on the first execution drawn from the window's generator in
// [-5, 5] x [-5, 5] unless reals 2 is 1 (then reals 0 and 1 are kept).
inline int16_t ExecTestPoint(kv::TExecContext& ctx, std::string*) {
    if (ctx.firstExecution && ctx.step.reals[2] != 1) {
        ctx.step.reals[0] = ctx.Random().Uniform(-5, 5);
        ctx.step.reals[1] = ctx.Random().Uniform(-5, 5);
    }
    const int16_t group = ctx.model.NextGroup();
    if (ctx.model.AddPoint(ctx.step.reals[0], ctx.step.reals[1], group, ctx.Ref(0)) < 0) {
        ctx.model.ReserveObjects(1, 0, 0, 0, 0);
        return 4;
    }
    return 0;
}

// Builds, executes (first execution) and commits a point step as a command does; the code.
inline int16_t AddPointStep(kv::TMacWin& w, kv::Real x, kv::Real y, int16_t code = -1) {
    kv::TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(kv::StepTypeFreePoint, {code}, {x, y, 1});
    return txn.RunAndCommit(kv::TCommitPolicy::Redraw);
}
inline int16_t AddRandomPointStep(kv::TMacWin& w) {
    kv::TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(kv::StepTypeFreePoint, {-1}, {0, 0, 0});
    return txn.RunAndCommit(kv::TCommitPolicy::Redraw);
}

class TEngineTestWin : public kv::TMacWin, public TEngineProbe {
public:
    explicit TEngineTestWin(bool hyperbolic = false)
        : TMacWin(nullptr, "construção de teste", kv::TFigureCapacities::Plane(hyperbolic)) {
        SetKind(testKind_);
    }

    void ReplayHistory(std::string* listing, int replayFlag) override {
        ++replays;
        TMacWin::ReplayHistory(listing, replayFlag);
    }

    // The view the placements see (the window-free rig's box).
    static kv::TViewBox ViewBox() { return {kv::TVec2(1, 2), 8, 6}; }

    int16_t EvalMeasureTokens(kv::TExprEngine& engine) override {
        // Formulas without labels leave the map alone, so replays allocate nothing.
        bool labels = false;
        for (int i = 0; i <= engine.LastToken(); ++i)
            labels = labels || kv::tok::IsLabel(engine.Tokens()[i].code);
        if (!labels) return stub_.EvalMeasureTokens(engine);
        stub_.points.clear();
        const kv::TFigureModel& f = Figure();
        for (int i = 0; i <= f.LastPoint(); ++i)
            if (f.defined[i]) stub_.points[f.LabelCodeOf(i)] = f.points[i];
        return stub_.EvalMeasureTokens(engine);
    }

    int16_t AddPointStep(kv::Real x, kv::Real y, int16_t code = -1) {
        return kvtest::AddPointStep(*this, x, y, code);
    }
    int16_t AddRandomPointStep() { return kvtest::AddRandomPointStep(*this); }

    static constexpr int16_t StepTypePoint = kv::StepTypeFreePoint;

protected:
    static constexpr kv::TExecutorRow TestRows[] = {{StepTypePoint, kv::ExecLevelFigrC2Win, &ExecTestPoint}};
    // The window's value; a double built on this one lays its rows or hooks on it.
    kv::TConstructionKind& TestKind() { return testKind_; }

    // The plane's placements over the fixed box; library polyhedra recorded on the probe.
    class THooks : public TPolyhedronProbeHooks<kv::TPlaneHooks> {
    public:
        explicit THooks(TEngineProbe& probe) : TPolyhedronProbeHooks(probe) {
            SetViewBox(TEngineTestWin::ViewBox());
        }
    };

private:
    static kv::TConstructionKind::TStepHooks HooksOf(kv::TCommandTarget& t) {
        THooks& hooks = static_cast<TEngineTestWin&>(t).hooks_;
        return {hooks, hooks};
    }

    kv::test::TStubMeasureHook stub_;
    THooks hooks_{*this};
    kv::TConstructionKind testKind_ = TestKindOf(Kind(), TestRows, &HooksOf);
};

} // namespace kvtest
