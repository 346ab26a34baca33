#pragma once
// TEST DOUBLE, not a window kind: the spherical window (TFigrSWin) without a screen,
// settings neither read nor written, a seeded generator (1) and an area of
// 500 x 500 pixels. Points go straight into the tables (no history).

#include <cstdint>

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
};

} // namespace kvtest
