#pragma once
// The temporary trace as a command module: a mark for each traced point at every
// recorded moment (a slider step, an animation frame, a drag), drawn over the
// figure until the marks are cleared.

#include <cstdint>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/exec/Macro.h"
#include "kernel/Vec2.h"
#include "platform/DeviceContext.h"

namespace kv {

// A mark of the temporary trace.
struct TTraceMark {
    int32_t x = 0, y = 0; // pixel position when recorded
    TVec2 world;
};

// What the temporary trace needs of its window besides the figure.
class TTemporaryTraceHost : public TCommandHost {
public:
    // The traced points, ended by -1.
    virtual const TMacroPointList& TracedPoints() const = 0;
    virtual bool IsInView(TVec2 at) const = 0;
    virtual TPoint PixelOf(TVec2 at) const = 0;
    // The marks' colour (the trace colour slot) and the window's point size.
    virtual TColorRef MarkColor() const = 0;
    virtual int PointSize() const = 0;
    // Printing and monitored traces place a mark in the view drawn now; the screen
    // shows it where it was recorded.
    virtual bool PlaceMarksAnew() const = 0;
};

class TTemporaryTrace {
public:
    explicit TTemporaryTrace(TTemporaryTraceHost& host) : host_(host) {}

    std::vector<TTraceMark>& Marks() { return marks_; }
    // A mark for each traced point that is defined and in view.
    void Record();
    void Clear() { marks_.clear(); }
    // Filled circles in the marks' colour, sized by the device's width.
    void Draw(TDeviceContext& dc) const;

private:
    TTemporaryTraceHost& host_;
    std::vector<TTraceMark> marks_; // newest last
};

} // namespace kv
