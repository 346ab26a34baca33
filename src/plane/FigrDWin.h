#pragma once
// TFigrDWin: the drag tool's flags, the default views of the hyperbolic models, the
// document reset of the plane window and its view changes.

#include <string>

#include "plane/FigrC2Win.h"

namespace kv {

// The default views: the disk with a small margin; the half-plane above the axis.
inline constexpr Real DiskViewHalf = 1.07L;
inline constexpr TVec2 HalfPlaneViewCentre{0, 2};
inline constexpr Real HalfPlaneViewHalfWidth = 2.3L;
inline constexpr Real HalfPlaneViewHalfHeight = 2;

class TFigrDWin : public TFigrC2Win {
public:
    TFigrDWin(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrDWin() override;

    bool Dragging() const { return dragging_; }
    void SetDragging(bool on) { dragging_ = on; }
    bool RebuildLinesWhileDragging() const { return rebuildLines_; }
    void SetRebuildLinesWhileDragging(bool on) { rebuildLines_ = on; }

    // The model's default view (no push on the view stack).
    void SetDefaultHyperbolicView();

    // The engine's reset, then the model's view, the file version and the lists.
    void ClearDocument() override;
    // Nothing happens while a point is dragged.
    void RefreshObjectDialogs() override;
    // Commits the pending step and paints at once.
    bool CommitAndRedraw() override;
    int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth) override;
    bool PreviousView() override;

private:
    bool dragging_ = false;
    bool rebuildLines_ = false;
};

} // namespace kv
