#include "engine/exec/PlaneHooks.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// Applies move(copy) to the copy of every selected point.
template <class Move> void MoveSelected(TExecContext& ctx, Move&& move) {
    TFigureModel& m = ctx.model;
    TImageWork& work = ctx.Geometry().Images();
    const int last = m.LastPoint();
    for (int i = 0; i <= last; ++i)
        if (m.selected[i]) move(work.copy[i]);
}

} // namespace

void TranslateImages(TExecContext& ctx, TVec2 v) {
    MoveSelected(ctx, [v](TVec2& x) { x = x + v; });
}

void TransportImages(TExecContext& ctx, TVec2 a, TVec2 b) {
    const THypModel model = ctx.model.hypModel;
    MoveSelected(ctx, [&](TVec2& x) {
        TVec2 moved;
        if (HypTransport(model, a, b, x, moved)) x = moved;
    });
}

void TranslateImagesHyperbolic(TExecContext& ctx, int16_t a, int16_t b) {
    const TFigureModel& m = ctx.model;
    if (!m.IsPointIndex(a) || !m.IsPointIndex(b)) return;
    TransportImages(ctx, m.points[a], m.points[b]);
}

void ReflectImagesInLine(TExecContext& ctx, TVec2 a, TVec2 n) {
    MoveSelected(ctx, [&](TVec2& x) { ReflectPointInLine(a, n, &x); });
}

} // namespace kv
