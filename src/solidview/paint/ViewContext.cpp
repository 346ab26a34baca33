#include "solidview/paint/ViewContext.h"

#include "framework/Palette.h"

namespace kv {

TSolidViewContext MakeSolidViewContext(const TSolidModel& model, const TWorldView& view,
                                       const TSolidViewOptions& options) {
    TSolidViewContext ctx;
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
