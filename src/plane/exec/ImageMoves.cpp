/*
 * Moves the working copies of the selected points: by a vector, by the hyperbolic motion that
 * takes one point to another, or by reflection in a line. The moves share one loop, which reads
 * the selection from the model and writes only the image copies, so the model's points stay
 * unchanged here. A refused step can still reserve the object numbers recorded in it, and the text
 * of a translation is put together as a row of codes.
 */
#include <algorithm>

#include "engine/exec/Transform.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneHooks.h"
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
    // The transport writes to a separate variable, so a copy it cannot carry keeps its position.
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

int16_t RefuseImageStep(TExecContext& ctx, int16_t code) {
    const TStep& s = ctx.step;
    TFigureModel& m = ctx.model;
    if (s.number >= 0)
        m.ReserveObjects(s.lastPoint - m.LastPoint(), s.lastSegment - m.LastSegment(),
                         s.lastCircle - m.LastCircle(), 0, 0);
    return code;
}

// Writes 9 + 2 + 7 = 18 codes in either geometry, with no terminator, so t needs room for 18.
int TranslationText(const TExecContext& ctx, int firstNewPoint, int16_t* t) {
    constexpr int16_t WordAxis = 122; // "eixo"
    const TFigureModel& m = ctx.model;
    const auto n = static_cast<int16_t>(std::clamp(m.LastPoint() - firstNewPoint, 0, MaxPoints - 1));
    int len = 0;
    auto put = [&](std::initializer_list<int16_t> codes) {
        for (int16_t x : codes)
            t[len++] = x;
    };
    put({25, n, 5, 32, 61, 32, 5, StringTranslate, 32});
    if (ctx.step.variant)
        put({5, StringTheirImages});
    else
        put({32, 2});
    if (m.IsHyperbolic())
        put({59, 32, 5, WordAxis, 32, 10, 11});
    else
        put({32, 40, 1, 41, 42, 10, 11});
    return len;
}

} // namespace kv
