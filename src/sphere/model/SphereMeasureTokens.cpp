#include "sphere/model/SphereMeasureTokens.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "kernel/SphereMeasure.h"
#include "kernel/Vec3.h"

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

// The points one measurement names, in the order they are listed. Past the limit the
// points are counted but not stored, so the whole run is still consumed.
class TSpherePointList {
public:
    explicit TSpherePointList(const TFigureModel& figure) : figure_(figure) {}

    int Count() const { return count_; }
    TVec3* Data() { return points_.data(); }
    TVec3 operator[](int i) const { return points_[static_cast<size_t>(i)]; }

    // The point of a label: 17 past the limit, 54 for a label without a defined point
    // (which still takes its place, so the count is the measurement's).
    int16_t Add(int code) {
        if (count_ >= SphereMeasurePointLimit) {
            ++count_;
            return exprerr::OutOfRange;
        }
        const int16_t point = figure_.PointOfLabel(code);
        const bool defined = figure_.IsPointDefined(point) && !figure_.points3.empty();
        points_[static_cast<size_t>(count_++)] = defined ? figure_.points3[point] : ZeroVec3;
        return defined ? int16_t{0} : exprerr::UndefinedPoint;
    }
    // The labels strictly between `from` and `to` in label-code order, downwards when
    // `to` is the lower code.
    int16_t AddBetween(int from, int to) {
        const int between = std::abs(to - from) - 1;
        if (between <= 0) return 0;
        if (between > SphereMeasurePointLimit - count_) {
            count_ = SphereMeasurePointLimit + 1;
            return exprerr::OutOfRange;
        }
        const int step = to > from ? 1 : -1;
        int16_t error = 0;
        for (int k = 1; k <= between; ++k)
            if (const int16_t e = Add(from + k * step)) error = e;
        return error;
    }

private:
    const TFigureModel& figure_;
    int count_ = 0;
    std::array<TVec3, SphereMeasurePointLimit + 2> points_;
};

bool SpherePointCountFits(int function, int n) {
    switch (function) {
    case tok::Cir:
        return n == 2;
    case tok::Angle:
    case tok::Arc:
        return n == 3;
    case tok::Pie:
        return n == 2 || n == 3;
    default:
        return n >= 1;
    }
}

Real FoldAngle(TSphereAngleOptions options, Real a, Real fullTurn) {
    if (!options.fold || a >= 0) return a;
    return options.counterClockwise ? a + fullTurn : -a;
}

// The area of the cap of angular radius d on the unit sphere.
Real CapArea(Real d) {
    return TwoPi * (1 - cosl(d));
}

void MeasureOnSphere(int function, TSphereAngleOptions options, TSpherePointList& p, TExprToken& value) {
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
        SphPolygonAreaPerimeter(p.Data(), n - 1, measures);
        v[0] = measures.x;
        v[1] = measures.y;
        v[2] = 0;
        value.kind = kind::Area;
    }
}

} // namespace

int16_t EvalSphereMeasureTokens(TExprEngine& engine, const TFigureModel& figure,
                                TSphereAngleOptions options) {
    // Once set, later measurements are still collected and removed but not computed;
    // a later error replaces it.
    int16_t error = 0;
    const auto fail = [&error](int16_t code) {
        if (code) error = code;
    };
    for (int at = 0; at <= engine.LastToken(); ++at) {
        TExprToken* t = engine.Tokens();
        const int code = t[at].code;
        if (code == tok::Range) { // outside any list of labels
            fail(exprerr::Inconsistent);
            continue;
        }
        if (IsForeignSphereFunction(code)) {
            fail(exprerr::CannotUnderstand);
            continue;
        }
        const bool function = IsSphereMeasureFunction(code);
        if (!function && !tok::IsLabel(code)) continue;

        TSpherePointList points(figure);
        int previousLabel = -1; // the label code just before, -1 when the token before is none
        int i = function ? at + 1 : at;
        const int last = engine.LastToken();
        for (; i <= last; ++i) {
            const int c = t[i].code;
            if (tok::IsLabel(c)) {
                previousLabel = c - tok::LabelBase;
                fail(points.Add(previousLabel));
                continue;
            }
            if (c != tok::Range) break;
            if (points.Count() == 0 || previousLabel < 0 || i == last || !tok::IsLabel(t[i + 1].code))
                fail(exprerr::Inconsistent);
            else
                fail(points.AddBetween(previousLabel, t[i + 1].code - tok::LabelBase));
            previousLabel = -1;
        }
        // The measurement's own token stays and takes the value (a bare run keeps its
        // first label).
        engine.DeleteTokens(at + 1, i - 1);
        t = engine.Tokens();

        if ((code == tok::Pie || code == tok::Cir) && points.Count() == 0 && at < engine.LastToken() &&
            t[at + 1].code == tok::Number) {
            const Real r = t[at + 1].value[0];
            if (r < 0) {
                fail(exprerr::CannotUnderstand);
                continue;
            }
            if (error) continue;
            engine.DeleteTokens(at + 1, at + 1);
            TExprToken value{};
            value.code = tok::Number;
            value.kind = code == tok::Pie ? kind::Area : kind::Length;
            value.value[0] = code == tok::Pie ? PiDouble * r * r : TwoPi * r;
            engine.Tokens()[at] = value;
            continue;
        }
        if (!SpherePointCountFits(function ? code : 0, points.Count())) fail(exprerr::CannotUnderstand);
        if (error) continue;
        TExprToken value{};
        value.code = tok::Number;
        MeasureOnSphere(function ? code : 0, options, points, value);
        engine.Tokens()[at] = value;
    }
    if (error) return error;

    engine.EndMeasurements();
    return 0;
}

} // namespace kv
