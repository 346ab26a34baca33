/*
 * Measures groups of points on the unit sphere for formulas. EvalSphereMeasureTokens wraps the
 * angle options in a TSphereMeasures and hands it with the figure to the shared pass
 * EvalSpaceMeasureTokens; the overrides tell that pass what the sphere accepts. Measure leads to
 * MeasureOnSphere, which picks the measurement by function code or, without one, by the number of
 * points, and writes the result and its kind into the token. Signed angles go through FoldAngle
 * first.
 */
#include "sphere/model/SphereMeasureTokens.h"

#include <cmath>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "kernel/SphereMeasure.h"
#include "kernel/Vec3.h"
#include "solid/model/MeasureTokens.h"

namespace kv {

namespace {

// The functions the sphere measures.
bool IsSphereMeasureFunction(int code) {
    return code == tok::Angle || code == tok::Pie || code == tok::Cir || code == tok::Arc;
}

// Measurements of the other windows (coordinates, perimeters, parallelism, volumes,
// solid angles): the tree would silently read them as 0.
bool IsForeignSphereFunction(int code) {
    switch (code) {
    case tok::CoordX:
    case tok::CoordY:
    case tok::CoordZ:
    case tok::Per:
    case tok::AngP:
    case tok::Vol:
    case tok::SVol:
    case tok::CVol:
    case tok::DoubleLt:
    case tok::Bar:
        return true;
    default:
        return false;
    }
}

// fullTurn must be in the unit of a. With the fold on, -30 of 360 becomes 330 counter-clockwise
// and 30 otherwise; with it off, -30 stays.
Real FoldAngle(TSphereAngleOptions options, Real a, Real fullTurn) {
    if (!options.fold || a >= 0) return a;
    return options.counterClockwise ? a + fullTurn : -a;
}

// The area of the cap of angular radius d on the unit sphere.
Real CapArea(Real d) {
    // A radius of pi/2 gives 2 pi, half the sphere; pi gives 4 pi, all of it.
    return TwoPi * (1 - cosl(d));
}

void MeasureOnSphere(int function, TSphereAngleOptions options, TSpacePoints& p, TExprToken& value) {
    Real* v = value.value;
    const int n = p.Count();
    const TVec3 a = p[0];
    switch (function) {
    case tok::Angle:
        v[0] = FoldAngle(options, SphAngle(a, p[1], p[2], false) * RadToDeg, 360);
        value.kind = kind::Angle;
        return;
    case tok::Pie:
        v[0] = CapArea(SphDistance(a, p[1]));
        // A third point cuts the cap to a sector: radius pi/2 and angle pi/2 give 2 pi / 4. The
        // absolute value keeps the area positive when the fold is off.
        if (n == 3) v[0] *= fabsl(FoldAngle(options, SphAngle(a, p[1], p[2], false), TwoPi)) / TwoPi;
        value.kind = kind::Area;
        return;
    case tok::Cir:
        // The chord, not the arc: the circle about A through B measured in space.
        v[0] = TwoPi * Vec3Distance(a, p[1]);
        value.kind = kind::Length;
        return;
    case tok::Arc:
        v[0] = Vec3Angle(a, p[1], p[2]) * Vec3Distance(p[1], a);
        value.kind = kind::Length;
        return;
    default:
        break;
    }
    if (n == 1) {
        v[0] = a.x;
        v[1] = a.y;
        v[2] = a.z;
        value.kind = kind::Point;
    } else if (n == 2) {
        v[0] = v[1] = SphDistance(a, p[1]);
        value.kind = kind::Length;
    } else {
        TVec2 measures;
        // n - 1 is the last vertex's index, 2 for a triangle. The closing copies go into the list
        // behind it.
        SphPolygonAreaPerimeter(p.Data(), n - 1, measures);
        v[0] = measures.x;
        v[1] = measures.y;
        v[2] = 0;
        value.kind = kind::Area;
    }
}

// The sphere has no dihedral angles: a bar ends a run of labels.
class TSphereMeasures final : public TSpaceMeasures {
public:
    explicit TSphereMeasures(TSphereAngleOptions options) : options_(options) {}

    int PointLimit() const override { return SphereMeasurePointLimit; }
    bool DihedralBars() const override { return false; }
    bool IsFunction(int code) const override { return IsSphereMeasureFunction(code); }
    bool IsForeign(int code) const override { return IsForeignSphereFunction(code); }
    bool TakesRadius(int function) const override { return function == tok::Pie || function == tok::Cir; }
    void MeasureRadius(int function, Real r, TExprToken& value) const override {
        value.kind = function == tok::Pie ? kind::Area : kind::Length;
        // With r taken as a chord, pi r^2 is exactly the cap's area: r = sqrt 2 gives 2 pi, as
        // CapArea(pi/2) does.
        value.value[0] = function == tok::Pie ? PiDouble * r * r : TwoPi * r;
    }
    int16_t Measure(int function, bool dihedral, TSpacePoints& points, TExprToken& value) const override {
        (void)dihedral;
        MeasureOnSphere(function, options_, points, value);
        return 0;
    }

private:
    TSphereAngleOptions options_;
};

} // namespace

int16_t EvalSphereMeasureTokens(TExprEngine& engine, const TFigureModel& figure,
                                TSphereAngleOptions options) {
    return EvalSpaceMeasureTokens(engine, figure, TSphereMeasures(options));
}

} // namespace kv
