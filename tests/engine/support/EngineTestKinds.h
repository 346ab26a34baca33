#pragma once
// The windows the engine's parameterised fixtures run on: the engine's test double,
// the real plane window and the real solid window (where a fixture applies to a
// figure in space). The fixtures hold a TMacWin and reach the rest through
// the free helpers of EngineTestWin.h (AddPointStep, Probe).

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/StepTypes.h"
#include "engine/support/EngineTestWin.h"
#include "plane/PlaneKinds.h"
#include "plane/support/PlaneTestWin.h"
#include "solid/exec/SolidExec.h"
#include "solidview/support/SolidWinRig.h"
#include "support/TestKind.h"

namespace kvtest {

// A real window with the probe: the test's point step `Exec` laid over the kind's
// rows (in place of the kind's own step of that type), replays counted, the polyhedra
// that reach the kind's hooks recorded (the window's own hooks with the builder
// replaced), all in the test's value.
template <class Window, std::span<const kv::TExecutorRow> (*KindRows)(), kv::TExecutor Exec>
class TProbedEngineWin : public Window, public TEngineProbe {
public:
    template <class... Args> explicit TProbedEngineWin(Args&&... args) : Window(std::forward<Args>(args)...) {
        this->SetKind(testKind_);
    }

    void ReplayHistory(std::string* listing, int replayFlag) override {
        ++replays;
        Window::ReplayHistory(listing, replayFlag);
    }

private:
    using TProbeHooks = TPolyhedronProbeHooks<typename Window::THooks>;

    static std::span<const kv::TExecutorRow> Rows() {
        static const std::vector<kv::TExecutorRow> rows = [] {
            std::vector<kv::TExecutorRow> all;
            for (const kv::TExecutorRow& row : KindRows())
                if (row.type != kv::StepTypeFreePoint) all.push_back(row);
            all.push_back({kv::StepTypeFreePoint, kv::ExecLevelFigrC2Win, Exec});
            return all;
        }();
        return rows;
    }
    static kv::TConstructionKind::TStepHooks HooksOf(kv::TCommandTarget& t) {
        TProbeHooks& hooks = static_cast<TProbedEngineWin&>(t).probeHooks_;
        return {hooks, hooks};
    }

    TProbeHooks probeHooks_{*this, static_cast<Window&>(*this)};
    kv::TConstructionKind testKind_ = TestKindOf(this->Kind(), Rows(), &HooksOf);
};

// The test's point step in space: the point (reals 0, 1) in the plane z = 0, drawn and
// kept as ExecTestPoint draws and keeps it.
inline int16_t ExecTestPointInSpace(kv::TExecContext& ctx, std::string*) {
    if (ctx.firstExecution && ctx.step.reals[2] != 1) {
        ctx.step.reals[0] = ctx.Random().Uniform(-5, 5);
        ctx.step.reals[1] = ctx.Random().Uniform(-5, 5);
    }
    const int16_t group = ctx.model.NextGroup();
    if (ctx.model.AddPoint3D(ctx.step.reals[0], ctx.step.reals[1], 0, group, ctx.Ref(0)) < 0) {
        ctx.model.ReserveObjects(1, 0, 0, 0, 0);
        return 4;
    }
    return 0;
}

// The Euclidean plane window and the solid window (settings untouched, generator
// seeded; emptied as set-up does once made), each with the probe.
using TPlaneEngineTestWin = TProbedEngineWin<TPlaneTestWin, &kv::PlaneExecutorRows, &ExecTestPoint>;
using TSolidEngineTestWin = TProbedEngineWin<TSolidRigWin, &kv::SolidExecutorRows, &ExecTestPointInSpace>;

// What the fixtures are given: a window maker and its name.
struct TEngineWindowKind {
    const char* name;
    std::function<std::unique_ptr<kv::TMacWin>()> make;
};

inline constexpr std::string_view PlaneKindName = "PlaneWindow";
inline constexpr std::string_view SolidKindName = "SolidWindow";

inline const TEngineWindowKind EngineTestKinds[] = {
    {"EngineTestWin", [] { return std::make_unique<TEngineTestWin>(); }},
    {PlaneKindName.data(), [] { return std::make_unique<TPlaneEngineTestWin>(false); }},
    {SolidKindName.data(),
     [] {
         auto w = std::make_unique<TSolidEngineTestWin>();
         w->Cleared();
         return w;
     }},
};

// Test parameters print as their name.
inline void PrintTo(const TEngineWindowKind& kind, std::ostream* out) {
    *out << kind.name;
}

inline bool IsPlaneKind(const TEngineWindowKind& kind) {
    return kind.name == PlaneKindName;
}

// The solid window's points lie in space: their plane positions and pixels are the
// observer's projection, made when a command commits through the step transaction.
inline bool IsSolidKind(const TEngineWindowKind& kind) {
    return kind.name == SolidKindName;
}

} // namespace kvtest
