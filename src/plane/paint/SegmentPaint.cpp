#include "plane/paint/SegmentPaint.h"

#include <span>

#include "platform/DeviceContext.h"
#include "view/Arc.h"
#include "view/Strokes.h"

namespace kv {

namespace {

// The segments at(0) .. at(count - 1), each passed over when the points' flags put
// both its ends beyond one and the same far line. Written once for the whole table
// and for the index's list, so that the whole table's loop pays nothing for the list.
template <class TAt>
void DrawSegmentsAt(const TPlanePaint& p, int count, TAt at, const uint8_t* sides, unsigned sided) {
    const TFigureModel& f = p.Figure();
    // The records are two cache lines each, read once a drawing: the next ones are
    // asked for ahead.
    constexpr int Ahead = 16;
    for (int k = 0; k < count; ++k) {
        if (k + Ahead < count) {
            const auto* next = reinterpret_cast<const char*>(&f.segments[at(k + Ahead)]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + sizeof(TSegmentRec) - 1);
        }
        const int i = at(k);
        const TSegmentRec& r = f.segments[i];
        if (!DrawnRecord(r.shown, r.pen)) continue;
        if (r.count >= 2 && !r.extendedFirst && !r.extendedLast) {
            const unsigned a = static_cast<uint16_t>(r.points[0]),
                           b = static_cast<uint16_t>(r.points[r.count - 1]);
            if (a < sided && b < sided && (sides[a] & sides[b] & PointFarBeside) != 0) continue;
        }
        DrawSegmentRecord(p, i, true);
    }
}

} // namespace

void DrawSegments(const TPlanePaint& p) {
    if (p.hideLines) return;
    const TFigureModel& f = p.Figure();
    TPlaneLoopPen loop(p.Dc());
    // DrawSegmentRecord's first refusal, made here from the points' flags: a large
    // tiling's thousands of segments beside a close view cost no call each.
    const TFillContext& ctx = *p.fill;
    const bool flagged =
        ctx.target == TDrawTarget::Screen && !ctx.pictex && !p.hyperbolic && ctx.pointSidesOf == &f.points[0];
    // CommonPointSides with its checks of the table made once for the loop.
    const uint8_t* sides = ctx.pointSides.data();
    const unsigned sided = flagged ? static_cast<unsigned>(ctx.pointSides.size()) : 0;
    if (flagged && p.index && p.index->Follows(f)) {
        // With the flags, the figure's index (brought up to the figure by the layer)
        // leaves out the segments wholly beyond a far line, which the flags would
        // refuse one by one.
        const std::span<const int32_t> near = p.index->SegmentsNear(ctx.farSides);
        DrawSegmentsAt(
            p, static_cast<int>(near.size()), [near](int k) { return near[static_cast<size_t>(k)]; }, sides,
            sided);
        return;
    }
    DrawSegmentsAt(
        p, f.LastSegment() + 1, [](int k) { return k; }, sides, sided);
}

void DrawSegmentRecord(const TPlanePaint& p, int i, bool keepPen) {
    const TFigureModel& f = p.Figure();
    const TSegmentRec& r = f.segments[i];
    const int16_t a = r.points[0], b = r.LastPoint();
    if (r.count < 2 || !f.IsPointIndex(a) || !f.IsPointIndex(b)) return;
    const TModelCurve* curve = f.segmentCurves.empty() ? nullptr : &f.segmentCurves[i];
    TFillContext& ctx = *p.fill;
    // A close view of a large tiling leaves thousands of segments wholly beside it:
    // on the screen they are passed over before their pen is made (a printer's or a
    // metafile's pens are written out, and stay as they were).
    if (ctx.target == TDrawTarget::Screen && !ctx.pictex && !r.extendedFirst && !r.extendedLast &&
        (!p.hyperbolic || !curve) &&
        ((CommonPointSides(ctx, &f.points[0], a, b) & PointFarBeside) != 0 ||
         ClippedSegmentBesideView(ctx, f.points[a], f.points[b])))
        return;
    TPlaneObjectPen selected(ctx, r.pen);
    if (keepPen) selected.Keep();
    DrawLineShape(p, f.points[a], f.points[b], r.extendedFirst != 0, r.extendedLast != 0, curve);
}

void DrawLineShape(const TPlanePaint& p, TVec2 a, TVec2 b, bool extendedA, bool extendedB,
                   const TModelCurve* curve) {
    TFillContext& ctx = *p.fill;
    if (!p.hyperbolic || !curve) {
        DrawExtendedLine(ctx, a, b, extendedA, extendedB);
        return;
    }
    if (curve->kind != 0) {
        DrawClippedSegment(ctx, extendedA ? curve->points[0] : a, extendedB ? curve->points[1] : b);
        return;
    }
    const TVec2& centre = curve->points[2];
    if (extendedA && extendedB) {
        DrawArcOrdered(ctx, centre, curve->points[0], curve->points[1]);
    } else {
        DrawArcBetween(ctx, centre, extendedA ? curve->points[0] : a, extendedB ? curve->points[1] : b);
    }
}

void DrawLineItem(const TPlanePaint& p, TVec2 a, TVec2 b, bool extendedA, bool extendedB, TPenAttr pen,
                  const TModelCurve* curve) {
    TPlaneObjectPen selected(*p.fill, pen);
    DrawLineShape(p, a, b, extendedA, extendedB, curve);
}

} // namespace kv
