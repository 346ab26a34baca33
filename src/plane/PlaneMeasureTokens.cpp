// The plane window's measurements inside formulas: after the evaluator has read its
// tokens, every group of point labels that measures something of the figure becomes
// one number token with the value and its kind. This runs for every formula of every
// replay and drag, so it works in place on the token array and a fixed point list.

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/ExprEngine.h"
#include "plane/FigrAWin.h"
#include "plane/doc/PlaneKindDocument.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// One measurement takes at most this many points.
inline constexpr int MeasurePointLimit = 100;

// A circle of radius r measured in its own plane: in the hyperbolic plane (curvature
// -1) the circumference is 2 pi sinh r and the disk's area 2 pi (cosh r - 1).
Real Circumference(bool hyperbolic, Real r) {
    return hyperbolic ? TwoPi * sinhl(r) : TwoPi * r;
}
Real DiskArea(bool hyperbolic, Real r) {
    return hyperbolic ? TwoPi * (coshl(r) - 1) : PiDouble * r * r;
}

// The functions this window measures; "[ANGP](" only in hyperbolic windows.
bool IsMeasureFunction(int code, bool hyperbolic) {
    switch (code) {
    case tok::Angle:
    case tok::Pie:
    case tok::Cir:
    case tok::CoordX:
    case tok::CoordY:
    case tok::Per:
    case tok::Arc:
        return true;
    case tok::AngP:
        return hyperbolic;
    default:
        return false;
    }
}

// Measurement functions of the other windows (space, sphere) and the angle of
// parallelism in a Euclidean window: no one here gives them a value, and the tree
// would silently read them as 0.
bool IsForeignFunction(int code, bool hyperbolic) {
    return code == tok::CoordZ || code == tok::Vol || code == tok::SVol || code == tok::CVol ||
           code == tok::DoubleLt || (code == tok::AngP && !hyperbolic);
}

// The points a measurement names, in the order they are listed.
class TPointCollector {
public:
    explicit TPointCollector(const TFigureModel& figure) : figure_(figure) {}

    int Count() const { return count_; }
    int16_t Error() const { return error_; }
    TVec2* Points() { return points_.data(); }
    TVec2 operator[](int i) const { return points_[static_cast<size_t>(i)]; }

    // Adds the point of a label code: false (and the error kept) when the list is full
    // or the label has no defined point. After the first error nothing is added: a
    // list already too long is not reported for the undefined labels after it.
    bool Add(int code) {
        if (error_ != 0) return false;
        if (count_ >= MeasurePointLimit) return Fail(CodeOutOfRange);
        const int16_t point = figure_.PointOfLabel(code);
        if (!figure_.IsPointDefined(point)) return Fail(exprerr::UndefinedPoint);
        points_[static_cast<size_t>(count_++)] = figure_.points[point];
        return true;
    }
    // The labels strictly between `from` and `to`, in label-code order, downwards
    // when `to` is the lower code.
    bool AddBetween(int from, int to) {
        const int between = std::abs(to - from) - 1;
        if (error_ != 0) return false;
        if (between <= 0) return true;
        if (between > MeasurePointLimit - count_) return Fail(CodeOutOfRange);
        const int step = to > from ? 1 : -1;
        for (int k = 1; k <= between; ++k)
            if (!Add(from + k * step)) return false;
        return true;
    }
    // The first error of a measurement is its result.
    bool Fail(int16_t code) {
        if (error_ == 0) error_ = code;
        return false;
    }

private:
    const TFigureModel& figure_;
    int count_ = 0;
    int16_t error_ = 0;
    // Two more for the closing copies the polygon measures write.
    std::array<TVec2, MeasurePointLimit + 2> points_;
};

// Collects the labels and ranges from token `first` on; returns the index of the
// first token after them.
int CollectPoints(const TExprToken* t, int first, int last, TPointCollector& points) {
    int previousLabel = -1; // the label code just before, -1 when the token before is none
    int i = first;
    for (; i <= last; ++i) {
        const int code = t[i].code;
        if (tok::IsLabel(code)) {
            points.Add(code - tok::LabelBase);
            previousLabel = code - tok::LabelBase;
            continue;
        }
        if (code != tok::Range) break;
        if (previousLabel < 0 || i == last || !tok::IsLabel(t[i + 1].code))
            points.Fail(CodeInconsistent);
        else
            points.AddBetween(previousLabel, t[i + 1].code - tok::LabelBase);
        previousLabel = -1;
    }
    return i;
}

} // namespace

int16_t TFigrAWin::EvalMeasureTokens(TExprEngine& engine) {
    const TCommandState& state = CommandState();
    return EvalPlaneMeasureTokens(engine, Figure(), {state.positiveAngles, state.counterClockwise});
}

int16_t EvalPlaneMeasureTokens(TExprEngine& engine, const TFigureModel& figure, TAngleSense state) {
    const bool hyperbolic = figure.IsHyperbolic();
    const THypModel model = figure.hypModel;

    const auto distance = [&](TVec2 a, TVec2 b) {
        return hyperbolic ? kv::HypDistance(model, a, b) : Vec2Distance(&a, &b);
    };
    // Signed angle at b from ba to bc, counter-clockwise positive, radians.
    const auto angle = [&](TVec2 a, TVec2 b, TVec2 c) {
        return hyperbolic ? kv::HypAngle(model, a, b, c) : Vec2SignedAngle(a, b, c);
    };
    // While negative angles are hidden they come out counter-clockwise (one full
    // turn added) or as their size.
    const auto fold = [&](Real a, Real fullTurn) {
        if (!state.positiveAngles || a >= 0) return a;
        return state.counterClockwise ? a + fullTurn : -a;
    };

    int16_t error = 0;
    for (int at = 0; at <= engine.LastToken(); ++at) {
        TExprToken* t = engine.Tokens();
        const int code = t[at].code;
        if (code == tok::Range) { // a range outside any list of labels
            error = CodeInconsistent;
            continue;
        }
        if (IsForeignFunction(code, hyperbolic)) {
            error = CodeCannotUnderstand;
            continue;
        }
        const bool function = IsMeasureFunction(code, hyperbolic);
        if (!function && !tok::IsLabel(code)) continue;

        TPointCollector points(figure);
        const int first = function ? at + 1 : at;
        const int after = CollectPoints(t, first, engine.LastToken(), points);
        // The measurement's own token stays (a plain list keeps its first label).
        engine.DeleteTokens(at + 1, after - 1);
        if (points.Error() != 0) {
            error = points.Error();
            continue;
        }
        const int n = points.Count();

        TExprToken value{};
        value.code = tok::Number;
        value.kind = kind::Number;
        Real* v = value.value;

        if ((code == tok::Pie || code == tok::Cir) && n == 0 && at < engine.LastToken() &&
            t[at + 1].code == tok::Number) {
            const Real r = t[at + 1].value[0];
            if (r < 0) {
                error = CodeCannotUnderstand;
                continue;
            }
            engine.DeleteTokens(at + 1, at + 1);
            if (code == tok::Pie) {
                v[0] = DiskArea(hyperbolic, r);
                value.kind = kind::Area;
            } else {
                v[0] = Circumference(hyperbolic, r);
                value.kind = kind::Length;
            }
            t[at] = value;
            continue;
        }
        if (!tok::MeasurePointCountFits(function ? code : 0, false, n)) {
            error = CodeCannotUnderstand;
            continue;
        }

        const TVec2 a = points[0];
        switch (function ? code : 0) {
        case tok::CoordX:
            v[0] = a.x;
            break;
        case tok::CoordY:
            v[0] = a.y;
            break;
        case tok::Angle:
            v[0] = fold(angle(a, points[1], points[2]) * RadToDeg, 360);
            value.kind = kind::Angle;
            break;
        case tok::AngP:
            v[0] = kv::HypParallelismAngle(model, a, points[1]);
            value.kind = kind::Angle;
            break;
        case tok::Cir:
            v[0] = Circumference(hyperbolic, distance(a, points[1]));
            value.kind = kind::Length;
            break;
        case tok::Pie: {
            const Real d = distance(a, points[1]);
            v[0] = DiskArea(hyperbolic, d);
            if (n == 3) v[0] *= std::fabs(fold(angle(a, points[1], points[2]), TwoPi)) / TwoPi;
            value.kind = kind::Area;
            break;
        }
        case tok::Arc:
            v[0] = Circumference(hyperbolic, distance(a, points[1])) *
                   std::fabs(fold(angle(a, points[1], points[2]), TwoPi)) / TwoPi;
            value.kind = kind::Length;
            break;
        default: { // "[PER](" and plain lists
            if (code != tok::Per && n == 1) {
                v[0] = a.x;
                v[1] = a.y;
                value.kind = kind::Point;
                break;
            }
            if (code != tok::Per && n == 2) {
                v[0] = v[1] = distance(a, points[1]);
                value.kind = kind::Length;
                break;
            }
            TVec2 measures;
            if (hyperbolic)
                kv::HypPolygonAreaPerimeter(model, points.Points(), n - 1, measures);
            else
                Vec2PolygonAreaPerimeter(points.Points(), static_cast<int16_t>(n - 1), &measures);
            v[0] = code == tok::Per ? measures.y : measures.x;
            value.kind = code == tok::Per ? kind::Length : kind::Area;
            break;
        }
        }
        t[at] = value;
    }
    if (error != 0) return error;

    engine.EndMeasurements();
    return 0;
}

} // namespace kv
