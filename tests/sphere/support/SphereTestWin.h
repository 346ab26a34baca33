#pragma once
// TEST DOUBLE, not a window kind: the spherical window (TFigrSWin) without a screen,
// settings neither read nor written, a seeded generator (1) and an area of
// 500 x 500 pixels. Point() puts a point straight into the tables (no history);
// RunStep and FreePoint make steps as commands do.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "sphere/FigrSWin.h"

namespace kvtest {

class TSphereTestWin : public kv::TFigrSWin {
public:
    TSphereTestWin() : TFigrSWin(nullptr, "esfera de teste") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        Random().Seed(1);
    }

    using TFigrSWin::StoreKindSettings;
    using TFigrSWin::TakeKindSettings;

    // A defined point of the sphere with the next free label; its index.
    int16_t Point(kv::Real x, kv::Real y, kv::Real z) {
        Figure().AddPoint3D(x, y, z, -1, -1);
        return Figure().LastPoint();
    }
    // A step run as a command runs it: committed when it succeeds, dropped with its
    // code when it fails.
    int16_t RunStep(int16_t type, std::initializer_list<int16_t> refs) {
        History().BeginStep(type, refs);
        const int16_t code = RunPendingStep(true);
        if (code > 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
    // A free point at latitude and longitude (radians), made by its step; its index.
    int16_t FreePoint(kv::Real lat, kv::Real lon) {
        Figure().points3[Figure().LastPoint() + 1] = {cosl(lat) * cosl(lon), cosl(lat) * sinl(lon),
                                                      sinl(lat)};
        EXPECT_EQ(RunStep(121, {FreeLabelCode()}), 0);
        return Figure().LastPoint();
    }
};

} // namespace kvtest
