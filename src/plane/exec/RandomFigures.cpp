// Random figures of the plane window and random points on segments and circles.
//
// A figure is drawn only at a first execution (the creating command, a macro, or the
// redraw of every random step); the draw is kept where the replay finds it again: the
// vertices in the point slots the figure will occupy, a point's parameter in its
// TPointDef, the sides and angle of a Euclidean quadrilateral or right triangle in the
// step's reals. A replay therefore rebuilds the same figure without drawing.
//
// Nothing is written before the figure is known to fit: a figure without room for its
// points or segments returns 116 or 117 and leaves the tables as they were.

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/Random.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/RandomDraws.h"
#include "view/Clip.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// Description words.
constexpr int StringRandomTrapezium = 3321;
constexpr int StringRandomParallelogram = 3322;
constexpr int StringRandomIsoscelesTrapezium = 3328;
constexpr int StringRandomRectangle = 3329;

// "<new labels> = <words> (style)".
void DescribeFigure(const TExecContext& ctx, std::string* out, int n, int words) {
    if (!out) return;
    const int16_t codes[] = {DescLastLabels, static_cast<int16_t>(n),     ' ', '=',           ' ',
                             DescString,     static_cast<int16_t>(words), ' ', DescStyleNote, 3,
                             DescEnd};
    DescribeStep(ctx, out, codes);
}

// Style, a fresh group (or the given one) and the closed polygon over the written
// vertices.
int16_t FinishPolygon(TExecContext& ctx, int n, int16_t group) {
    TFigureModel& m = ctx.model;
    m.SetCurrentStyle(ctx.step, 3);
    return m.AddPolygon(n, group, 1) == n ? int16_t{0} : CodeOutOfLabels;
}

// The random-objects byte, then the polygon and its description.
int16_t FinishRandomPolygon(TExecContext& ctx, std::string* description, int n, int16_t group, int words) {
    ctx.model.randomFigureFlag = true;
    if (const int16_t code = FinishPolygon(ctx, n, group)) return code;
    DescribeFigure(ctx, description, n, words);
    return 0;
}

// A target point for the hyperbolic motions, its y drawn before its x: about the
// centre of the disk, or about (cx, 1) in the half-plane.
TVec2 HypTarget(TExecContext& ctx, bool halfPlaneForm) {
    TRandomDraws d(ctx);
    const Real third = static_cast<Real>(0.3);
    if (halfPlaneForm) {
        const Real y = 1 + d.Between(-third, third);
        const Real x = ctx.Geometry().ViewBox().centre.x + d.Between(-third, third);
        return {x, y};
    }
    const Real y = d.Between(-third, third);
    return {d.Between(-third, third), y};
}

// The trapezia, the parallelogram and the rectangle are Euclidean shapes: a step of
// theirs in a hyperbolic document keeps its slots and makes nothing.
int16_t EuclideanOnly(TFigureModel& m, int n) {
    m.ReserveObjects(n, n, 0, 0, 0);
    return CodeNotFound;
}

// The trapezia and the rectangle: `draw` writes the four vertices into their slots at a
// first execution, from the window's generator and view box.
template <class Draw>
int16_t RandomEuclideanQuadrilateral(TExecContext& ctx, std::string* description, int words, Draw&& draw) {
    TFigureModel& m = ctx.model;
    if (const int16_t code = PolygonRoom(m, 4)) return RefuseForRoom(ctx, code, 4, 4);
    if (m.IsHyperbolic()) return EuclideanOnly(m, 4);
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        draw(d, ctx.Geometry().ViewBox(), NewPointSlots(m));
    }
    // The random-objects byte is set at every execution, as the other random figures
    // set it: a document that is read back (replayed without drawing) can still be made
    // random again.
    return FinishRandomPolygon(ctx, description, 4, m.NextGroup(), words);
}

// --- 54 random circle ---------------------------------------------------------------------

int16_t StepRandomCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (const int16_t code = FigureRoom(m, 2, 0)) return RefuseForRoom(ctx, code, 2, 0, 1);
    if (m.LastCircle() >= m.CircleCap()) return RefuseForRoom(ctx, CodeNoRoom, 2, 0, 1);
    TVec2* P = NewPointSlots(m);
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        const TViewBox box = ctx.Geometry().ViewBox();
        if (m.IsHyperbolic()) {
            TVec2 point(d.Between(static_cast<Real>(0.3), static_cast<Real>(0.6)), 0);
            const Real y = d.Between(static_cast<Real>(-0.3), static_cast<Real>(0.3));
            const TVec2 centre(d.Between(static_cast<Real>(-0.3), static_cast<Real>(0.3)), y);
            MoveFromOrigin(THypModel::Disk, centre, point);
            P[0] = centre;
            P[1] = point;
            if (IsHalfPlaneFigure(m)) {
                DiskToHalfPlane(P[0]);
                DiskToHalfPlane(P[1]);
            }
        } else {
            const Real y =
                box.centre.y + d.Between(static_cast<Real>(0.1), static_cast<Real>(0.2)) * box.halfHeight;
            const Real x =
                box.centre.x + d.Between(static_cast<Real>(0.1), static_cast<Real>(0.2)) * box.halfWidth;
            const Real phi = d.Unit() * 2 * Pi80;
            const Real rho = d.Between(static_cast<Real>(0.25), static_cast<Real>(0.65)) * box.halfWidth;
            P[0] = TVec2(x, y);
            P[1] = box.centre + rho * TVec2(cosl(phi), sinl(phi));
        }
    }
    const int16_t centre = static_cast<int16_t>(m.LastPoint() + 1);
    if (m.AddPoints(2, 0, false, 0, 0) != 2) return CodeOutOfLabels;
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t c = m.AddCircle(centre, static_cast<int16_t>(centre + 1), 360);
    m.circleSizes[c].radius =
        PlaneDistance(m.IsHyperbolic(), m.hypModel, m.points[centre], m.points[centre + 1]);
    DescribeFigure(ctx, description, 2, StringRandomCircle);
    return 0;
}

// --- 57 random trapezium -----------------------------------------------------------------

int16_t StepRandomTrapezium(TExecContext& ctx, std::string* description) {
    return RandomEuclideanQuadrilateral(
        ctx, description, StringRandomTrapezium, [](TRandomDraws& d, const TViewBox& box, TVec2* P) {
            const Real cx = box.centre.x, cy = box.centre.y, hx = box.halfWidth, hy = box.halfHeight;
            const Real phi = d.Unit() * 2 * Pi80;
            const Real lo = static_cast<Real>(0.8), hi = static_cast<Real>(0.9);
            const Real e = d.Between(lo, hi), f = d.Between(lo, hi), g = d.Between(lo, hi),
                       h = d.Between(lo, hi);
            const Real lo2 = static_cast<Real>(0.6), hi2 = static_cast<Real>(0.7);
            const Real a = d.Between(lo2, hi2), b = d.Between(lo2, hi2), c = d.Between(lo2, hi2),
                       dd = d.Between(lo2, hi2);
            const TVec2 dir(cosl(phi), sinl(phi));
            const TVec2 lower(cx, cy - (static_cast<Real>(0.3) + static_cast<Real>(0.2) * d.Unit()) * hy);
            TVec2 p = lower, q = lower + dir;
            ClipSegment(cx - a * hx, cx + b * hx, cy - c * hy, cy + dd * hy, p, q, true);
            P[0] = p;
            P[1] = q;
            const TVec2 upper(cx, cy + (static_cast<Real>(0.3) + static_cast<Real>(0.2) * d.Unit()) * hy);
            p = upper + dir;
            q = upper;
            ClipSegment(cx - e * hx, cx + f * hx, cy - g * hy, cy + h * hy, p, q, true);
            P[2] = p;
            P[3] = q;
        });
}

// --- 59, 65, 75 random parallelogram, kite and rhombus ---------------------------------------

// Hyperbolic kite or rhombus about the centre of the disk, carried to a random target.
void HypKiteOrRhombus(TExecContext& ctx, bool kite) {
    TFigureModel& m = ctx.model;
    TRandomDraws d(ctx);
    TVec2* P = NewPointSlots(m);
    if (kite) {
        P[0] = TVec2(d.Between(static_cast<Real>(-0.7), static_cast<Real>(-0.2)), 0);
        P[1] = TVec2(0, d.Between(static_cast<Real>(-0.6), static_cast<Real>(-0.3)));
        P[2] = TVec2(d.Between(static_cast<Real>(0.2), static_cast<Real>(0.7)), 0);
        P[3] = TVec2(0, -P[1].y);
    } else {
        P[0] = TVec2(d.Between(static_cast<Real>(-0.6), static_cast<Real>(-0.3)), 0);
        P[1] = TVec2(0, d.Between(static_cast<Real>(-0.6), static_cast<Real>(-0.3)));
        P[2] = -1 * P[0];
        P[3] = -1 * P[1];
    }
    // A half-plane target must lie in the half-plane, for the rhombus as for the kite.
    const TVec2 target = HypTarget(ctx, IsHalfPlaneFigure(m));
    for (int i = 0; i < 4; ++i)
        MoveFromOrigin(m.hypModel, target, P[i]);
}

int16_t RandomQuadrilateral(TExecContext& ctx, std::string* description, int words) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    if (const int16_t code = PolygonRoom(m, 4)) return RefuseForRoom(ctx, code, 4, 4);
    const bool kite = s.type == 65;
    if (m.IsHyperbolic()) {
        if (s.type == 59) return EuclideanOnly(m, 4);
        if (ctx.firstExecution) HypKiteOrRhombus(ctx, kite);
    } else {
        if (ctx.firstExecution) {
            TRandomDraws d(ctx);
            const TViewBox box = ctx.Geometry().ViewBox();
            s.reals[3] = d.Unit() * static_cast<Real>(0.4) * box.halfWidth;
            s.reals[4] = d.Unit() * static_cast<Real>(0.4) * box.halfHeight;
            s.reals[0] = box.halfWidth;
            s.reals[1] = static_cast<Real>(0.5) + 2 * d.Unit();
            s.reals[2] = s.type == 59
                             ? (static_cast<Real>(0.3) + static_cast<Real>(0.7) * d.Unit()) * box.halfHeight
                         : kite ? d.Unit() * box.halfWidth + static_cast<Real>(0.3)
                                : s.reals[0];
        }
        // The sides and angle stay in the reals: a replay rebuilds the same shape from
        // the first vertex and the direction of the first side.
        ctx.Placements().PlaceQuadrilateral(ctx, kite ? 58 : 56);
    }
    return FinishRandomPolygon(ctx, description, 4, m.NextGroup(), words);
}

int16_t StepRandomParallelogram(TExecContext& ctx, std::string* description) {
    return RandomQuadrilateral(ctx, description, StringRandomParallelogram);
}
int16_t StepRandomKite(TExecContext& ctx, std::string* description) {
    return RandomQuadrilateral(ctx, description, StringRandomKite);
}
int16_t StepRandomRhombus(TExecContext& ctx, std::string* description) {
    return RandomQuadrilateral(ctx, description, StringRandomRhombus);
}

// --- 60, 73 random triangle and isosceles triangle ----------------------------------------

int16_t RandomTriangle(TExecContext& ctx, std::string* description, bool isosceles) {
    TFigureModel& m = ctx.model;
    if (const int16_t code = PolygonRoom(m, 3)) return RefuseForRoom(ctx, code, 3, 3);
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        const Real rho = m.IsHyperbolic() ? static_cast<Real>(0.618)
                                          : static_cast<Real>(0.705) * ctx.Geometry().ViewBox().halfWidth;
        Real a[3];
        if (isosceles) {
            a[0] = 116 * d.Unit() + 122;
            a[1] = 116 * d.Unit() + 242;
            a[2] = 2 * a[0] - a[1];
        } else {
            // One vertex in each 120-degree sector, 2 degrees inside it at least.
            for (int i = 0; i < 3; ++i)
                a[i] = 116 * d.Unit() + 120 * (i + 1) + 2;
        }
        TVec2* P = NewPointSlots(m);
        for (int i = 0; i < 3; ++i) {
            P[i] = rho * TVec2(cosl(a[i] * DegToRad80), sinl(a[i] * DegToRad80));
            if (IsHalfPlaneFigure(m)) DiskToHalfPlane(P[i]);
        }
    }
    return FinishRandomPolygon(ctx, description, 3, isosceles ? m.NextGroup() : int16_t{0},
                               isosceles ? StringRandomIsoscelesTriangle : StringRandomTriangle);
}

int16_t StepRandomTriangle(TExecContext& ctx, std::string* description) {
    return RandomTriangle(ctx, description, false);
}
int16_t StepRandomIsoscelesTriangle(TExecContext& ctx, std::string* description) {
    return RandomTriangle(ctx, description, true);
}

// --- 61 random right triangle --------------------------------------------------------------

int16_t StepRandomRightTriangle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    if (const int16_t code = PolygonRoom(m, 3)) return RefuseForRoom(ctx, code, 3, 3);
    if (m.IsHyperbolic()) {
        if (ctx.firstExecution) {
            TRandomDraws d(ctx);
            TVec2* P = NewPointSlots(m);
            P[0] = TVec2(d.Between(static_cast<Real>(0.4), static_cast<Real>(0.7)), 0);
            P[1] = TVec2(0, d.Between(static_cast<Real>(0.4), static_cast<Real>(0.7)));
            P[2] = HypTarget(ctx, IsHalfPlaneFigure(m));
            // The legs along the axes keep their right angle under the motion.
            MoveFromOrigin(m.hypModel, P[2], P[0]);
            MoveFromOrigin(m.hypModel, P[2], P[1]);
        }
    } else {
        if (ctx.firstExecution) {
            TRandomDraws d(ctx);
            s.reals[0] = Pi80 / 2;
            s.reals[1] = static_cast<Real>(0.7) * ctx.Geometry().ViewBox().halfWidth;
            s.reals[2] = static_cast<Real>(0.2) + static_cast<Real>(1.2) * d.Unit();
        }
        if (const int16_t code = ctx.Placements().PlaceTriangleASA(ctx)) return code;
    }
    return FinishRandomPolygon(ctx, description, 3, m.NextGroup(), StringRandomRightTriangle);
}

// --- 62 random inscribed or convex polygon --------------------------------------------------

int16_t StepRandomPolygon(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int n = s.refs[0];
    // One sector of at least one degree per vertex: 360 div n must not vanish.
    if (n < 3 || n > RandomPolygonMaxSides) {
        ReserveFitting(m, std::min(n, static_cast<int>(MaxPoints)), std::min(n, static_cast<int>(MaxPoints)));
        return CodeOutOfRange;
    }
    if (const int16_t code = PolygonRoom(m, n)) return RefuseForRoom(ctx, code, n, n);
    const bool convex = s.variant != 0;
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        const TViewBox box = ctx.Geometry().ViewBox();
        const Real y = d.Between(static_cast<Real>(-0.4), static_cast<Real>(0.4));
        const TVec2 target(d.Between(static_cast<Real>(-0.4), static_cast<Real>(0.4)), y);
        Real rho = m.IsHyperbolic() ? static_cast<Real>(0.618) : std::min(box.halfWidth, box.halfHeight);
        Real sx = 1, sy = 1;
        if (convex) {
            rho *= static_cast<Real>(0.75);
            sx = static_cast<Real>(1.4) + static_cast<Real>(0.5) * d.Unit();
            sy = static_cast<Real>(0.8) + static_cast<Real>(0.4) * d.Unit();
        }
        const int w = 360 / n;
        const TVec2 centre = m.IsHyperbolic() ? TVec2(0, 0) : box.centre;
        TVec2* P = NewPointSlots(m);
        for (int i = 1; i <= n; ++i) {
            const Real a = (d.Unit() * (w - 4) + i * w + 2) * DegToRad80;
            TVec2 v(static_cast<Real>(0.6) * rho * cosl(a) * sx, static_cast<Real>(0.6) * rho * sinl(a) * sy);
            v = centre + v;
            if (m.IsHyperbolic()) {
                if (IsHalfPlaneFigure(m)) {
                    TVec2 t = target;
                    DiskToHalfPlane(t);
                    MoveFromOrigin(m.hypModel, t, v);
                } else {
                    MoveFromOrigin(m.hypModel, target, v);
                }
            }
            P[i - 1] = v;
        }
    }
    m.randomFigureFlag = true;
    if (const int16_t code = FinishPolygon(ctx, n, convex ? int16_t{0} : m.NextGroup())) return code;
    if (description) {
        const int16_t codes[] = {
            DescLastLabels,
            static_cast<int16_t>(n),
            ' ',
            '=',
            ' ',
            DescString,
            static_cast<int16_t>(convex ? StringRandomConvexPolygon : StringRandomInscribedPolygon),
            ' ',
            '(',
            DescNumber,
            static_cast<int16_t>(n),
            ')',
            ' ',
            DescStyleNote,
            3,
            DescEnd};
        DescribeStep(ctx, description, codes);
    }
    return 0;
}

// --- 71, 72 random isosceles trapezium and rectangle ---------------------------------------

int16_t StepRandomIsoscelesTrapezium(TExecContext& ctx, std::string* description) {
    return RandomEuclideanQuadrilateral(
        ctx, description, StringRandomIsoscelesTrapezium, [](TRandomDraws& d, const TViewBox& box, TVec2* P) {
            const Real cx = box.centre.x, cy = box.centre.y, hx = box.halfWidth, hy = box.halfHeight;
            const Real x1 = cx - (static_cast<Real>(0.5) * d.Unit() + static_cast<Real>(0.2)) * hx;
            const Real x2 = x1 + static_cast<Real>(1.3) * hx;
            const Real x4 = cx + (static_cast<Real>(0.1) - d.Unit()) * hx;
            const Real y1 = cy - static_cast<Real>(0.4) * d.Unit() * hy;
            const Real y3 = cy + (static_cast<Real>(0.3) * d.Unit() + static_cast<Real>(0.5)) * hy;
            P[0] = TVec2(x1, y1);
            P[1] = TVec2(x2, y1);
            P[2] = TVec2(x1 + x2 - x4, y3);
            P[3] = TVec2(x4, y3);
        });
}

int16_t StepRandomRectangle(TExecContext& ctx, std::string* description) {
    return RandomEuclideanQuadrilateral(
        ctx, description, StringRandomRectangle, [](TRandomDraws& d, const TViewBox& box, TVec2* P) {
            const Real rho = static_cast<Real>(0.705) * box.halfWidth;
            // A rectangle inscribed in a circle about the world origin.
            for (int i = 0; i < 2; ++i) {
                const Real a = (58 * d.Unit() + 70 * (i + 1) + 2) * DegToRad80;
                P[i] = rho * TVec2(cosl(a), sinl(a));
                P[i + 2] = -1 * P[i];
            }
        });
}

// --- 81, 82 random points ----------------------------------------------------------------------

// The parameter slot of the point the step is about to make; null when none is left.
TPointDef* NextDef(TFigureModel& m) {
    const int slot = m.LastPoint() + 1;
    return slot < MaxPoints ? &m.defs[slot] : nullptr;
}

int16_t StepRandomPointOnSegment(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1), seg = ctx.SegmentRef(2);
    if (a < 0 || b < 0 || seg < 0 || !m.segments[seg].shown) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return CodeNotFound;
    }
    if (ctx.firstExecution)
        if (TPointDef* def = NextDef(m)) def->parameter = TRandomDraws(ctx).Fraction10000();
    m.randomFigureFlag = true;
    if (const int16_t code = StepMovablePointOnSegment(ctx, description)) return code;
    TPointDef& def = m.defs[m.LastPoint()];
    def.Set(PointGroupFixed, seg, -1, a, b);
    return 0;
}

int16_t StepRandomPointOnCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t c = ctx.DefinedPointRef(0), q = ctx.DefinedPointRef(1), circle = ctx.CircleRef(2);
    if (c < 0 || q < 0 || circle < 0 || !m.circles[circle].shown) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return CodeNotFound;
    }
    if (ctx.firstExecution)
        if (TPointDef* def = NextDef(m)) def->parameter = TRandomDraws(ctx).Unit();
    m.randomFigureFlag = true;
    if (const int16_t code = StepMovablePointOnCircle(ctx, description)) return code;
    TPointDef& def = m.defs[m.LastPoint()];
    def.Set(PointGroupFixed, -1, circle, c, q);
    return 0;
}

} // namespace

std::span<const TExecutorRow> RandomFigureRows() {
    static constexpr TExecutorRow rows[] = {
        {54, ExecLevelFigrC1Win, &StepRandomCircle},
        {57, ExecLevelFigrC1Win, &StepRandomTrapezium},
        {59, ExecLevelFigrC1Win, &StepRandomParallelogram},
        {60, ExecLevelFigrC1Win, &StepRandomTriangle},
        {61, ExecLevelFigrC1Win, &StepRandomRightTriangle},
        {62, ExecLevelFigrC1Win, &StepRandomPolygon},
        {65, ExecLevelFigrC1Win, &StepRandomKite},
        {71, ExecLevelFigrC1Win, &StepRandomIsoscelesTrapezium},
        {72, ExecLevelFigrC1Win, &StepRandomRectangle},
        {73, ExecLevelFigrC1Win, &StepRandomIsoscelesTriangle},
        {75, ExecLevelFigrC1Win, &StepRandomRhombus},
        {81, ExecLevelFigrC1Win, &StepRandomPointOnSegment},
        {82, ExecLevelFigrC1Win, &StepRandomPointOnCircle},
    };
    return rows;
}

} // namespace kv
