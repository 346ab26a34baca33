/*
 * Replaces each measurement in an expression's token list by its numeric value, working on the
 * points of a space figure. The main loop walks the tokens, gathers the labels after a function or
 * in a bare list into a point buffer, deletes the consumed tokens, checks the point count and has
 * the measure object compute the value. That object supplies the accepted functions, the point
 * limit and whether a bar may separate two planes, so the same loop can serve different sets of
 * measurements. After an error the scan goes on but computes no more values.
 */
#include "solid/model/MeasureTokens.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "kernel/SphereMeasure.h"
#include "kernel/Vec3.h"

namespace kv {

namespace {

// The functions the 3-D windows measure.
bool IsSolidMeasureFunction(int code) {
    switch (code) {
    case tok::Angle:
    case tok::SVol:
    case tok::CVol:
    case tok::Pie:
    case tok::Cir:
    case tok::CoordX:
    case tok::CoordY:
    case tok::CoordZ:
    case tok::Per:
    case tok::Arc:
    case tok::DoubleLt:
        return true;
    default:
        return false;
    }
}

// The hull volume and the angle of parallelism belong to other windows: the tree
// would silently read them as 0.
bool IsForeignSolidFunction(int code) {
    return code == tok::Vol || code == tok::AngP;
}

// The angle of the planes P0 P1 P2 and P3 P4 P5 from their normals (P1 - P0) x
// (P2 - P0) and (P4 - P3) x (P5 - P3), in degrees; false for a collinear triple.
bool DihedralDegrees(const TSpacePoints& p, Real& degrees) {
    // The order of the points fixes the side each normal takes: swapping two points of one triple
    // flips its normal and turns 60 degrees into 120. A collinear triple gives a zero cross
    // product, which cannot be normalised.
    TVec3 n1 = Vec3Cross(p[1] - p[0], p[2] - p[0]);
    TVec3 n2 = Vec3Cross(p[4] - p[3], p[5] - p[3]);
    if (!Vec3Normalize(n1) || !Vec3Normalize(n2)) return false;
    degrees = Vec3Angle(n1, ZeroVec3, n2) * RadToDeg;
    return true;
}

// The value of a measurement whose points fit it: 0, or 1 for a dihedral angle of a
// collinear triple.
int16_t MeasureInSpace(int function, bool dihedral, TSpacePoints& p, TExprToken& value) {
    Real* v = value.value;
    const int n = p.Count();
    // A bar has already settled what is measured, so this comes before any look at the function.
    if (dihedral) {
        value.kind = kind::Dihedral;
        return DihedralDegrees(p, v[0]) ? int16_t{0} : CodeCannotUnderstand;
    }
    const TVec3 a = p[0];
    switch (function) {
    case tok::CoordX:
    case tok::CoordY:
    case tok::CoordZ:
        v[0] = function == tok::CoordX ? a.x : function == tok::CoordY ? a.y : a.z;
        v[1] = a.y;
        v[2] = a.z;
        value.kind = kind::Number;
        return 0;
    case tok::Angle:
        v[0] = Vec3Angle(a, p[1], p[2]) * RadToDeg;
        value.kind = kind::Angle;
        return 0;
    case tok::DoubleLt:
        // The argument is n - 1, the index of the last point and not the count; the polygon call
        // below does the same.
        v[0] = Vec3SolidAngle(p.Data(), n - 1);
        value.kind = kind::SolidAngle;
        return 0;
    case tok::SVol:
        v[0] = SphereVolume(p.Data());
        value.kind = VolumeKind;
        return 0;
    case tok::CVol:
        v[0] = ConeVolume(p.Data());
        value.kind = VolumeKind;
        return 0;
    case tok::Pie: {
        const Real r = Vec3Distance(a, p[1]);
        v[0] = PiDouble * r * r;
        value.kind = kind::Area;
        return 0;
    }
    case tok::Cir:
        v[0] = TwoPi * Vec3Distance(a, p[1]);
        value.kind = kind::Length;
        return 0;
    case tok::Arc:
        // Radius times the angle in radians, hence no RadToDeg: radius 2 and a right angle give
        // about 3.14.
        v[0] = Vec3Distance(a, p[1]) * Vec3Angle(a, p[1], p[2]);
        value.kind = kind::Length;
        return 0;
    default: // "[PER](" and bare lists
        break;
    }
    // A bare list is read by its length: one point gives its position, two their distance, three
    // or more an area. The perimeter function is kept out of the short cases so that it always
    // goes through the polygon routine.
    if (function != tok::Per && n == 1) {
        v[0] = a.x;
        v[1] = a.y;
        v[2] = a.z;
        value.kind = kind::Point;
    } else if (function != tok::Per && n == 2) {
        v[0] = v[1] = Vec3Distance(a, p[1]);
        value.kind = kind::Length;
    } else {
        TVec2 measures;
        Vec3PolygonAreaPerimeter(p.Data(), n - 1, measures);
        v[0] = function == tok::Per ? measures.y : measures.x;
        value.kind = function == tok::Per ? kind::Length : kind::Area;
    }
    return 0;
}

class TSolidMeasures final : public TSpaceMeasures {
public:
    int PointLimit() const override { return SolidMeasurePointLimit; }
    bool DihedralBars() const override { return true; }
    bool IsFunction(int code) const override { return IsSolidMeasureFunction(code); }
    bool IsForeign(int code) const override { return IsForeignSolidFunction(code); }
    int16_t Measure(int function, bool dihedral, TSpacePoints& points, TExprToken& value) const override {
        return MeasureInSpace(function, dihedral, points, value);
    }
};

} // namespace

TSpacePoints::TSpacePoints(const TFigureModel& figure, int limit)
    : figure_(figure), limit_(std::clamp(limit, 0, SolidMeasurePointLimit)) {}

int16_t TSpacePoints::Add(int code) {
    if (count_ >= limit_) return CodeOutOfRange;
    const int16_t point = figure_.PointOfLabel(code);
    const bool defined = figure_.IsPointDefined(point) && !figure_.points3.empty();
    // An undefined point still takes a slot, filled with the origin, so that later tests on the
    // number of points judge the list as typed. A full buffer, in contrast, adds nothing.
    points_[static_cast<size_t>(count_++)] = defined ? figure_.points3[point] : ZeroVec3;
    return defined ? int16_t{0} : exprerr::UndefinedPoint;
}

int16_t TSpacePoints::AddBetween(int from, int to) {
    // Both ends are left out: from 2 to 5 this is 2 and adds 3 and 4, from 5 to 2 it adds 4 and 3.
    // The first end is already in the buffer and the caller's next round adds the other. Equal or
    // adjacent labels add nothing.
    const int between = std::abs(to - from) - 1;
    if (between <= 0) return 0;
    // Tested for the whole run first, so a run that does not fit adds none of its points.
    if (between > limit_ - count_) return CodeOutOfRange;
    const int step = to > from ? 1 : -1;
    int16_t error = 0;
    for (int k = 1; k <= between; ++k)
        if (const int16_t e = Add(from + k * step)) error = e;
    return error;
}

// Reads labels, ranges and bars from first on and returns the index of the first token that does
// not belong to the list, last + 1 when all do. Errors do not stop it, so the caller can still
// remove the complete list.
int CollectSpacePoints(const TExprToken* t, int first, int last, TSpacePoints& points, bool function,
                       bool dihedralBars, int16_t& error, bool& dihedral) {
    const auto fail = [&error](int16_t code) {
        if (code) error = code;
    };
    int previousLabel = -1; // the label code just before, -1 when the token before is none
    int i = first;
    for (; i <= last; ++i) {
        const int c = t[i].code;
        if (tok::IsLabel(c)) {
            previousLabel = c - tok::LabelBase;
            fail(points.Add(previousLabel));
            continue;
        }
        if (c == tok::Bar && dihedralBars) {
            if (function)
                fail(CodeCannotUnderstand);
            else if (points.Count() == 3)
                dihedral = true;
            else
                fail(CodeInconsistent);
        } else if (c == tok::Range) {
            // A range needs a label directly on both sides. The one after it is only looked at
            // here and is added in the next round.
            if (points.Count() == 0 || previousLabel < 0 || i == last || !tok::IsLabel(t[i + 1].code))
                fail(CodeInconsistent);
            else
                fail(points.AddBetween(previousLabel, t[i + 1].code - tok::LabelBase));
        } else {
            break;
        }
        // Cleared after a bar or a range, so a second range directly behind either is refused.
        previousLabel = -1;
    }
    return i;
}

int16_t EvalSpaceMeasureTokens(TExprEngine& engine, const TFigureModel& figure, const TSpaceMeasures& m) {
    // Once set, later measurements are still collected and removed but not computed;
    // a later error replaces it.
    int16_t error = 0;
    const auto fail = [&error](int16_t code) {
        if (code) error = code;
    };
    // The end is read anew in each round because the list shrinks as measurements are removed.
    for (int at = 0; at <= engine.LastToken(); ++at) {
        TExprToken* t = engine.Tokens();
        const int code = t[at].code;
        if (code == tok::Range || (code == tok::Bar && m.DihedralBars())) { // outside any list of labels
            fail(CodeInconsistent);
            continue;
        }
        if (m.IsForeign(code)) {
            fail(CodeCannotUnderstand);
            continue;
        }
        const bool function = m.IsFunction(code);
        if (!function && !tok::IsLabel(code)) continue;

        TSpacePoints points(figure, m.PointLimit());
        bool dihedral = false;
        // A function's list starts behind its token, a bare list at the token itself. For a bare
        // list of three labels at index 2, i is 5 and tokens 3 and 4 are deleted; with no points
        // behind a function, i is at + 1 and the range is empty.
        const int i = CollectSpacePoints(t, function ? at + 1 : at, engine.LastToken(), points, function,
                                         m.DihedralBars(), error, dihedral);
        // The measurement's own token stays and takes the value (a bare list keeps its
        // first label).
        engine.DeleteTokens(at + 1, i - 1);
        // Fetched again after the deletion, since the earlier pointer may no longer match the
        // list.
        t = engine.Tokens();

        if (function && m.TakesRadius(code) && points.Count() == 0 && at < engine.LastToken() &&
            t[at + 1].code == tok::Number) {
            // A function that takes a radius may be followed by a plain number instead of points;
            // the number token is then removed and the result stored in the function's place.
            const Real r = t[at + 1].value[0];
            if (r < 0) {
                fail(CodeCannotUnderstand);
                continue;
            }
            if (error) continue;
            engine.DeleteTokens(at + 1, at + 1);
            TExprToken value{};
            value.code = tok::Number;
            m.MeasureRadius(code, r, value);
            engine.Tokens()[at] = value;
            continue;
        }
        // Code 0 stands for a bare list, here and in the call of Measure.
        if (!tok::MeasurePointCountFits(function ? code : 0, dihedral, points.Count()))
            fail(CodeCannotUnderstand);
        if (error) continue;
        TExprToken value{};
        value.code = tok::Number;
        fail(m.Measure(function ? code : 0, dihedral, points, value));
        // The token becomes a number, so the finished value is not taken for a measurement again.
        if (!error) engine.Tokens()[at] = value;
    }
    // On failure the list stays shortened and partly evaluated, and EndMeasurements is not called,
    // so it must not be evaluated further.
    if (error) return error;

    engine.EndMeasurements();
    return 0;
}

int16_t EvalSolidMeasureTokens(TExprEngine& engine, const TFigureModel& figure) {
    return EvalSpaceMeasureTokens(engine, figure, TSolidMeasures{});
}

} // namespace kv
