#pragma once
// What the random and given-measure figures share: draws from the window's seeded
// generator and the room checks made before anything is written.

#include <cstdint>

#include "engine/exec/ExecContext.h"
#include "engine/exec/Transform.h"
#include "kernel/Random.h"

namespace kv {

// Random inscribed and convex polygons give each vertex a sector of 360 div n degrees,
// which must keep at least one degree.
inline constexpr int RandomPolygonMaxSides = 360;

// Draws from the context's generator.
class TRandomDraws {
public:
    explicit TRandomDraws(TExecContext& ctx) : random_(ctx.Random()) {}
    // a + (r mod 1000000) (b - a) 1e-6.
    Real Between(Real a, Real b) { return random_.Uniform(a, b); }
    Real Unit() { return random_.Uniform(0, 1); }
    // (r mod 10000) 0.0001.
    Real Fraction10000() { return (random_.Next31() % 10000) * static_cast<Real>(0.0001); }

private:
    TRandom& random_;
};

// The slots after the last point, where a figure's first execution leaves the
// positions its replays find again.
inline TVec2* NewPointSlots(TFigureModel& m) {
    return &m.points[m.LastPoint() + 1];
}

// Whether the figure is hyperbolic and shown in the half-plane model.
inline bool IsHalfPlaneFigure(const TFigureModel& m) {
    return m.IsHyperbolic() && m.hypModel == THypModel::HalfPlane;
}

// 0 when `points` more points and `segments` more segments fit, else 116 (points) or
// 117 (segments).
inline int16_t FigureRoom(const TFigureModel& m, int points, int segments) {
    if (points < 0 || m.LastPoint() + points > MaxPoints - 1) return CodeOutOfLabels;
    if (segments < 0 || m.LastSegment() + segments > m.SegmentCap()) return CodeTooManyLines;
    return 0;
}
inline int16_t PolygonRoom(const TFigureModel& m, int n) {
    return FigureRoom(m, n, n);
}

// Reserves up to n points and n segments, as far as the tables reach (n clamped at 0).
inline void ReserveFitting(TFigureModel& m, int points, int segments, int circles = 0) {
    m.ReserveObjects(points > 0 ? points : 0, segments > 0 ? segments : 0, circles > 0 ? circles : 0, 0, 0);
}

// A step without room for its objects: the command's first execution writes nothing
// (the command drops the step as it stands); a committed step in a replay reserves what
// fits, so that the steps after it keep their indices as far as the tables allow.
inline int16_t RefuseForRoom(TExecContext& ctx, int16_t code, int points, int segments, int circles = 0) {
    if (ctx.step.number >= 0) ReserveFitting(ctx.model, points, segments, circles);
    return code;
}

} // namespace kv
