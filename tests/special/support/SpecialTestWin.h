#pragma once
// The special windows without a screen: no settings file read or written, a 500 x 500
// drawing area with the default view, and a seeded generator, so that each test sees
// the same figure.

#include <cstdint>

#include "platform/Window.h"

namespace kvtest {

template <class W> void PrepareSpecialWin(W& w, uint64_t seed) {
    w.SetReadSettings(false);
    w.SetWriteSettings(false);
    w.MoveWindow({0, 0, 500, 500});
    w.SetAreaToClient();
    w.SyncView();
    w.SetRandomSeed(seed);
}

} // namespace kvtest
