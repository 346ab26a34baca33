#pragma once
// A Penrose window of either kind, created off screen at a fixed size, without the
// settings file: what the window tests run on.

#include <gtest/gtest.h>

#include "special/PenrWin.h"

namespace kv::test {

struct TPenroseTestWin {
    explicit TPenroseTestWin(TPenroseKind kind, int width = 600, int height = 500)
        : w(nullptr, kind == TPenroseKind::Kites ? "sem nome1.kit" : "sem nome1.rho", kind) {
        w.SetReadSettings(false);
        w.SetWriteSettings(false);
        w.MoveWindow({0, 0, width, height});
        EXPECT_TRUE(w.Create());
        // Set-up puts the window at the placement of its (unread) settings.
        w.MoveWindow({0, 0, width, height});
        w.SyncView();
    }
    ~TPenroseTestWin() { w.Destroy(); }
    TPenrWin w;
};

} // namespace kv::test
