#pragma once
// TEST DOUBLE, not a window kind: the solid levels' top (TFigrPSWin) without a screen,
// for the window-level tests until the 3-D view and the solid window land.
//
// - ResetObjectTables is the 3-D view's: every point undefined, every label free,
//   every last index -1, the group counter 0, and the stored 3-D positions kept.
// - After a replay the scene box is kept as the 3-D view keeps it (ComputeSceneBox),
//   the camera set up and every point projected.
// - The window's generator is seeded (1).
// - Step type 422 stands for a construction step: it adds one 3-D point with the
//   next free label at reals 0..2; on the first execution it draws the point from the
//   generator in [-5, 5]^3 unless reals 3 is 1.
// - Step type 301 stands for a step that fails late: it appends a point, a face on
//   points 0..2 and a cylinder on points 0 and 1, then refuses with 129.
// Fixtures take a factory (SolidTestKinds) and run on this window and on the real
// solid window (TFigrRWin) with the same two test steps laid over its rows.

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/model/StepTypes.h"
#include "kernel/RefTable.h"
#include "solid/FigrPSWin.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Camera.h"
#include "solid/model/SceneBox.h"
#include "solidview/model/SolidDocModel.h"
#include "solidview/support/SolidWinRig.h"
#include "support/TestKind.h"

namespace kvtest {

inline int16_t ExecTestPoint3D(kv::TExecContext& ctx, std::string*) {
    kv::TStep& s = ctx.step;
    if (ctx.firstExecution && s.reals[3] != 1)
        for (int k = 0; k < 3; ++k)
            s.reals[k] = ctx.Random().Uniform(-5, 5);
    if (ctx.model.AddPoint3D(s.reals[0], s.reals[1], s.reals[2], ctx.model.NextGroup(), -1) < 0) {
        ctx.model.ReserveObjects(1, 0, 0, 0, 0);
        return 4;
    }
    return 0;
}

inline constexpr int16_t TestFailingStepType = 301;
inline int16_t ExecTestFailing(kv::TExecContext& ctx, std::string*) {
    kv::TFigureModel& m = ctx.model;
    m.AddPoint3D(9, 9, 9, -1, -1);
    kv::TFaceRec face;
    const int16_t v[3] = {0, 1, 2};
    face.SetVertices(3, v);
    m.AddFace(face);
    m.AddSurface(kv::TSurfaceRec(0, 0, 1, -1, -1, 1, 0, 1, 2 * kv::FarAway));
    return 129;
}

class TSolidTestWin : public kv::TFigrPSWin {
public:
    TSolidTestWin() : TFigrPSWin(nullptr, "sólido de teste") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        Random().Seed(1);
        SetKind(testKind_);
    }

    void ReplayHistory(std::string* listing, int replayFlag) override {
        ++replays;
        TFigrPSWin::ReplayHistory(listing, replayFlag);
        kv::ComputeSceneBox(SolidModel());
        SetupCamera();
        ProjectPoints(-1);
    }

    // A step of the given type and references run as a command through the window's
    // transaction: 0 committed, else the code (everything given back).
    using TFigrPSWin::Command;
    int16_t Command(const kv::TStep& step) {
        kv::TStepTransaction txn = BeginSteps();
        History().BeginStep(step);
        txn.Run(true);
        return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }
    // A point at (x, y, z) made by the test's point step.
    int16_t PointStep(kv::Real x, kv::Real y, kv::Real z) {
        kv::TStep s(kv::StepTypePointByCoordinates3D, {}, {x, y, z, 1});
        return Command(s);
    }

    int replays = 0;

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const kv::TExecutorRow> TestRows() {
        static const std::vector<kv::TExecutorRow> rows = [] {
            std::vector<kv::TExecutorRow> all(kv::SolidExecutorRows().begin(), kv::SolidExecutorRows().end());
            all.push_back({kv::StepTypePointByCoordinates3D, kv::ExecLevelFigrPSWin, &ExecTestPoint3D});
            all.push_back({TestFailingStepType, kv::ExecLevelFigrPSWin, &ExecTestFailing});
            return all;
        }();
        return rows;
    }

    kv::TConstructionKind testKind_ = TestKindOf(Kind(), TestRows());
};

// The real solid window with the test's point step (in place of its own 422, the
// point by typed coordinates) and its failing step (in place of 301) laid over its
// rows.
class TSolidRealTestWin : public TSolidRigWin {
public:
    TSolidRealTestWin() {
        SetKind(testKind_);
        Cleared();
    }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const kv::TExecutorRow> TestRows() {
        static const std::vector<kv::TExecutorRow> rows = [] {
            std::vector<kv::TExecutorRow> all;
            for (const kv::TExecutorRow& row : kv::SolidExecutorRows())
                if (row.type != kv::StepTypePointByCoordinates3D && row.type != TestFailingStepType)
                    all.push_back(row);
            all.push_back({kv::StepTypePointByCoordinates3D, kv::ExecLevelFigrPSWin, &ExecTestPoint3D});
            all.push_back({TestFailingStepType, kv::ExecLevelFigrPSWin, &ExecTestFailing});
            return all;
        }();
        return rows;
    }

    kv::TConstructionKind testKind_ = TestKindOf(Kind(), TestRows());
};

// What the window fixtures are given: a window maker, a fresh document model of the
// window's own kind, and its name.
struct TSolidWindowKind {
    const char* name;
    std::function<std::unique_ptr<kv::TFigrPSWin>()> make;
    std::function<std::unique_ptr<kv::TSolidModel>()> model;
};

inline const TSolidWindowKind SolidTestKinds[] = {
    {"SolidTestWin", [] { return std::make_unique<TSolidTestWin>(); },
     [] { return std::make_unique<kv::TSolidModel>(); }},
    {"SolidWindow", [] { return std::make_unique<TSolidRealTestWin>(); },
     [] { return std::make_unique<kv::TSolidDocModel>(); }},
};

// Test parameters print as their name.
inline void PrintTo(const TSolidWindowKind& kind, std::ostream* out) {
    *out << kind.name;
}

} // namespace kvtest
