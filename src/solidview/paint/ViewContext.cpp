/*
 * Builds a paint's starting context from borrowed models and palette colours, and limits how often
 * a long drawing polls for a stop.
 */
#include "solidview/paint/ViewContext.h"

#include <chrono>

#include "framework/Palette.h"

namespace kv {

int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TTimedStop::StopRequested() {
    const int64_t now = clock_();
    // With an interval of 4000, a poll at 10000 makes 13999 answer false unasked and 14000 poll
    // again.
    if (asked_ && now - last_ < interval_) return false;
    asked_ = true;
    last_ = now;
    return inner_.StopRequested();
}

TSolidViewContext MakeSolidViewContext(const TSolidModel& model, const TWorldView& view,
                                       const TSolidViewOptions& options) {
    TSolidViewContext ctx;
    // The context owns none of these, so figure, model and view must outlive it.
    ctx.figure = model.figure.get();
    ctx.model = &model;
    ctx.view = &view;
    ctx.options = options;
    ctx.assumeConvex = model.options.assumeConvex;
    for (int i = 0; i < PaletteColorCount; ++i) {
        ctx.pens.itemColors[i] = PaletteColor(i);
        ctx.fillColors[i] = PaletteColor(i);
    }
    return ctx;
}

} // namespace kv
