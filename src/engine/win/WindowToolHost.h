#pragma once
// The part of a drag tool host (engine/tools/DragToolHost.h) that every construction
// window answers the same way, whatever its geometry: the engine's host, the marks, the
// replay and the rubber band's steps. A kind's tool host derives from this over its own
// host interface and adds only what its geometry answers.
//
//   class TFigrXWin::TToolHost final : public TWindowToolHost<TFigrXWin, TXToolHost> { ... };

#include <cstdint>

#include "engine/tools/DragToolHost.h"
#include "engine/win/Figr11Win.h"

namespace kv {

template <class Window, class Host> class TWindowToolHost : public Host {
public:
    explicit TWindowToolHost(Window& window) : w_(window) {}

    TFigureToolHost& Base() override { return Engine().FigureToolHost(); }
    void ClearMarks() override {
        Engine().ClearTraceMarks();
        Engine().ClearGraphMarks();
    }
    void Replay() override { Engine().ReplayHistory(nullptr, 0); }
    TPenAttr StyleBoxPen() const override { return Engine().StyleBoxPen(); }
    bool MouseDeleteAllowed() const override { return Engine().MouseDeleteAllowed(); }
    int16_t MouseDeleteLine(int a, int b, int line) override { return Engine().MouseDeleteLine(a, b, line); }
    int16_t DeleteCircle(int circle) override { return Engine().DeleteCircle(circle); }
    void RefreshObjectDialogs() override { Engine().RefreshObjectDialogs(); }
    int16_t MouseDeletePoint(int point) override { return Engine().MouseDeletePoint(point); }

protected:
    // The window as the engine's levels give it (a kind may keep some of these
    // operations out of its public face).
    TFigr11Win& Engine() const { return w_; }

    Window& w_;
};

} // namespace kv
