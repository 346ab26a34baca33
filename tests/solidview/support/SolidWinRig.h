#pragma once
// The real solid window (TFigrRWin) without a screen, for the tests that run its
// menus and documents: it leaves the settings file alone, its drawing area is
// 500 x 500 pixels, its generator is seeded (1); Cleared() empties the document as
// set-up does. A small figure made by steps as
// the commands make them: free points by typed coordinates, a cube from the library,
// a cylinder on an axis between two of the points and a sphere about a third.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/exec/ExecContext.h"
#include "engine/model/StepTypes.h"
#include "solidview/FigrRWin.h"
#include "solidview/commands/ViewCommands.h"

namespace kvtest {

// The library rows the tests build ("cubo").
inline constexpr int16_t SolidRigCubeType = 317;

class TSolidRigWin : public kv::TFigrRWin {
public:
    explicit TSolidRigWin(std::string title = "sem nome1.kv3") : TFigrRWin(nullptr, std::move(title)) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        Random().Seed(1);
    }
    // As set-up does: the point slots as a new document has them. Not done by the
    // constructor: a window that lays rows of its own over the kind's must have them in
    // place when its table is first built.
    TSolidRigWin& Cleared() {
        ClearDocument();
        return *this;
    }

    // A step run as a command through the window's transaction: 0, else the code.
    int16_t RunStep(const kv::TStep& step) {
        kv::TStepTransaction txn = BeginSteps();
        History().BeginStep(step);
        txn.Run(true);
        return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }
    // A free point made by typed coordinates; its index.
    int16_t FreePoint(const char* x, const char* y, const char* z) {
        kv::TStep s(kv::StepTypePointByCoordinates3D, {-1});
        s.SetTexts(x, y, z);
        EXPECT_EQ(RunStep(s), 0);
        return Figure().LastPoint();
    }
};

// Free points A (3, 0, 0), B (3, 0, 2), C (-3, 0, 1) and D (0, 3, 1), a cube of edge
// 2, a cylinder of radius 1 on AB and a sphere of radius 1 about C; unmodified.
inline void SolidSampleFigure(TSolidRigWin& w) {
    const int16_t a = w.FreePoint("3", "0", "0"), b = w.FreePoint("3", "0", "2");
    const int16_t c = w.FreePoint("-3", "0", "1");
    w.FreePoint("0", "3", "1");
    EXPECT_EQ(w.AddLibrarySolidStep(SolidRigCubeType, "2", -1, false), 0);
    kv::TStep cylinder(kv::StepTypeCylinder, {0, a, b, 2});
    cylinder.SetTexts("1", "", "");
    EXPECT_EQ(w.RunStep(cylinder), 0);
    kv::TStep sphere(kv::StepTypeSphere, {c, -1, 1});
    sphere.SetTexts("1", "", "");
    EXPECT_EQ(w.RunStep(sphere), 0);
    // The steps commit quietly, which leaves the view to their caller: the points are
    // projected as the window's redraw after a step does (a paint no longer does it).
    w.ProjectPoints(-1);
    w.SetModified(false);
}

} // namespace kvtest
