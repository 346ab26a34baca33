#pragma once
// The part of a command module's host that every window level answers the same way:
// the window's figure, history, open document (the step site) and style, its codes, dialogs, layers and
// menu. A level's hosts derive from this over the module hosts they serve and add
// only what their topics need.
//
//   class TFigrXWin::THosts final : public TWindowCommandHost<TFigrXWin, TFooHost, TBarHost> { ... };

#include <cstdint>

#include "engine/commands/CommandHost.h"

namespace kv {

// The figure read without changing it, as some dialogs' hosts ask for it: every window
// level's host answers both forms, so that neither hides the other.
class TFigureReader {
public:
    virtual ~TFigureReader() = default;
    virtual const TFigureModel& Figure() const = 0;
};

template <class Window, class... Hosts>
class TWindowCommandHost : public virtual TFigureReader, public Hosts... {
public:
    explicit TWindowCommandHost(Window& window) : w_(window) {}

    TFigureModel& Figure() override { return w_.Figure(); }
    const TFigureModel& Figure() const override { return w_.Figure(); }
    THistory& History() override { return w_.History(); }
    TStepSite& StepSite() override { return w_.Document(); }
    TPenAttr StyleBoxPen() override { return w_.StyleBoxPen(); }
    void ShowCode(int16_t code) override { w_.ShowCode(code); }
    TWindow* DialogParent() override { return &w_; }
    void FitViewToFigure() override { w_.FitViewToFigure(true); }
    void RedrawLayer(int layer) override {
        w_.InvalidateBuffer(layer);
        w_.Invalidate();
    }
    void Repaint() override { w_.Invalidate(); }
    void MarkModified() override { w_.SetModified(true); }
    void UpdateMenu(int redraw) override { w_.UpdateMenu(redraw); }
    void RefreshObjectDialogs() override { w_.RefreshObjectDialogs(); }
    void ShowDoUndoDialog(const TDoUndoRequest& request) override { w_.ShowDoUndoDialog(request); }

protected:
    Window& w_;
};

} // namespace kv
