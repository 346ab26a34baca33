/*
 * Runs the basic construction steps over a figure: polygons, circles, points on objects, lines,
 * deletions, pens, movable points and chains of circles. A step that adds objects evaluates its
 * typed texts, resolves its references, checks values and room, has the geometry's placement hooks
 * or the kernel compute coordinates, and only then adds records and renders its description. The
 * first code that arises is the one returned, with few exceptions, and it skips the work after it.
 * Later steps name objects by index, so a refused step normally still reserves as many objects as
 * it would have made. The style is set before the objects that wear it are added.
 */
#include "engine/exec/BasicSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/ExprArith.h"
#include "engine/ExprEngine.h"
#include "engine/exec/ModelStepText.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/LabelCode.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/Random.h"
#include "kernel/RegularPolygon.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// The value kind of a point result.
constexpr int16_t PointResultKind = -4;

// Evaluates text `field` (0-based) of the step: what Evaluate returned.
int16_t EvalField(TExecContext& ctx, int field, Real& value) {
    // The field view is copied to get a terminating null for the evaluator; the extra byte leaves
    // room for it when the text fills the whole field.
    char text[StepTextFieldBytes + 1];
    std::string_view t = ctx.step.FieldText(field);
    std::memcpy(text, t.data(), t.size());
    text[t.size()] = '\0';
    TVec3 v;
    int16_t result = ctx.Evaluator().Evaluate(text, v);
    value = v.x;
    // Zero and negative results are kinds of success, so only they are tested here; an infinity or
    // NaN among them becomes a refusal. Positive results are fault codes and go back as they are.
    if (result <= 0 && !std::isfinite(value)) return CodeCannotUnderstand;
    return result;
}

// A typed number: 0, CodeEmptyField for an empty text, or 1 when the text fails or
// gives a point.
int16_t EvalNumber(TExecContext& ctx, int field, Real& value) {
    // Folds the evaluator's answer into a plain code: a positive fault goes through FormulaFault,
    // the point kind -4 is refused, and the other results of zero or less all become 0. Callers
    // can therefore test for nonzero alone.
    int16_t result = EvalField(ctx, field, value);
    if (result > 0) return FormulaFault(result);
    return result == PointResultKind ? CodeCannotUnderstand : int16_t{0};
}

// Replaces text field `field` by a text cut to 40 characters.
void SetField(TStep& step, int field, std::string_view text) {
    char* f = step.textArea + field * StepTextFieldBytes;
    // Clearing the whole field first removes the tail of a longer old text, and as the copy stops
    // one byte short of the end, a terminating null is left.
    std::memset(f, 0, StepTextFieldBytes);
    std::memcpy(f, text.data(), std::min(text.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
}

// Room for n more points after the last one.
bool PointsFit(const TFigureModel& m, int n) {
    // LastPoint() is an index, not a count, and the highest index is MaxPoints - 1. With the last
    // point at MaxPoints - 4, three more end exactly at MaxPoints - 1 and fit; four do not.
    return m.LastPoint() + n <= MaxPoints - 1;
}

// A hook that reported success must have added its points: otherwise the slots are
// claimed, so that later steps keep their indices whatever the hooks do.
void ClaimMissingPoints(TFigureModel& m, int before, int n) {
    // With 7 as the last point before, n = 1 and a hook that added nothing, 7 + 1 - 7 = 1 slot is
    // claimed. If the hook added its point the difference is 0 and nothing happens.
    int missing = before + n - m.LastPoint();
    if (missing > 0) m.ReserveObjects(missing, 0, 0, 0, 0);
}

// Runs a placement that adds one point: on a code the point's slot is claimed,
// undefined; on success a point is in place whatever the hook did.
template <class Place> int16_t PlaceOnePoint(TExecContext& ctx, int16_t code, Place place) {
    // The caller passes the code it has so far, and `place` runs only when that is 0 and a slot is
    // free. The lambdas given here rely on this: they use references that may be negative and read
    // the slot after the last point. A placement that returns a code must not have added its
    // point, since one slot is claimed on top.
    TFigureModel& m = ctx.model;
    if (!code && !PointsFit(m, 1)) code = CodeNoRoom;
    const int before = m.LastPoint();
    if (!code) code = place();
    if (code) {
        m.ReserveObjects(1, 0, 0, 0, 0);
        return code;
    }
    ClaimMissingPoints(m, before, 1);
    return 0;
}

// Measures in the metric of the figure, so a radius stored from it agrees with the geometry the
// circle is drawn in; the sphere has its own path in SetSphericalCircleFrame.
Real GeometryDistance(const TFigureModel& m, TVec2 p, TVec2 q) {
    return PlaneDistance(m.IsHyperbolic(), m.hypModel, p, q);
}

} // namespace

// Gives executors elsewhere the same reading of a typed number as the steps here, since EvalNumber
// itself is local to this unit.
int16_t EvalStepNumber(TExecContext& ctx, int field, Real& value) {
    return EvalNumber(ctx, field, value);
}

// Derives a spherical circle's frame and angular radius from its centre, taken as the pole, and
// its first point. It returns false before writing anything if the figure is not spherical, has no
// space points, an index is bad or the pole cannot be normalized. The circle's record must
// therefore exist, with its first point in it, before the call.
bool SetSphericalCircleFrame(TFigureModel& m, int circle) {
    if (!m.IsSpherical() || m.points3.empty() || !m.IsCircleIndex(circle)) return false;
    const TCircleRec& rec = m.circles[circle];
    if (!m.IsPointIndex(rec.centre) || rec.count < 1 || !m.IsPointIndex(rec.points[0])) return false;
    TVec3 pole = m.points3[rec.centre], start = m.points3[rec.points[0]];
    if (!Vec3Normalize(pole)) return false;
    TSphCircleFrame& frame = m.circleFrames[circle];
    SphCircleFrame(pole, start, frame, frame.height);
    Vec3Normalize(start);
    // The radius is the angle between two unit vectors: a point a quarter turn from the pole has
    // dot product 0 and radius pi/2. Rounding can push the product slightly past 1, where acosl
    // would give NaN, hence the clamp.
    m.circleSizes[circle].radius = acosl(std::clamp(Vec3Dot(pole, start), Real{-1}, Real{1}));
    return true;
}

// --- triangles and quadrilaterals ------------------------------------------------------

namespace {

// The leg of a right triangle from the hypotenuse c and the other leg a: 0 or 6.
int16_t OtherLeg(const TFigureModel& m, Real c, Real a, Real& leg) {
    // From cosh c = cosh a * cosh b, the leg is acosh(cosh c / cosh a), written as a difference of
    // logarithms. The test is negated so that a NaN is refused along with a hypotenuse no longer
    // than the leg.
    if (m.IsHyperbolic()) {
        Real v = coshl(c) * coshl(c) - coshl(a) * coshl(a);
        if (!(v >= Eps)) return CodeInconsistent;
        leg = logl(coshl(c) + sqrtl(v)) - logl(coshl(a));
    } else if (m.IsSpherical()) {
        // Here cos c = cos a * cos b. The given leg must stay below a quarter circle, or the
        // division fails, and the hypotenuse must be longer than it, which means a smaller cosine.
        Real ca = cosl(a);
        if (!(ca >= Eps) || ca < cosl(c) + Eps) return CodeInconsistent;
        leg = acosl(std::clamp(cosl(c) / ca, Real{-1}, Real{1}));
    } else {
        // Plain Pythagoras: c = 5 and a = 3 give v = 16 and a leg of 4, while c = 3 and a = 3 give
        // 0 and are refused.
        Real v = c * c - a * a;
        if (!(v >= Eps)) return CodeInconsistent;
        leg = sqrtl(v);
    }
    return 0;
}

// Checks and converts the three values for the chosen kind, then hands over to the geometry's
// hook. Angles are turned into radians in the step's own reals; a replay does not convert them
// twice because StepTriangle evaluates the texts into the reals again first.
int16_t PlaceTriangle(TExecContext& ctx, int16_t type) {
    TStep& s = ctx.step;
    TFigureModel& m = ctx.model;
    TPlacementHooks& g = ctx.Placements();
    Real* r = s.reals;
    switch (type) {
    case 50:
        return g.PlaceTriangleAAA(ctx);
    case 51:
        // The sphere has no angle-side-angle placement: refused before the angles are
        // turned into radians, so that the step keeps what was typed.
        if (m.IsSpherical()) return CodeInconsistent;
        r[0] *= DegToRad;
        r[2] *= DegToRad;
        // The two angles must leave something for the third: 90 and 90 degrees already add up to
        // pi and are refused.
        if (r[0] + r[2] + Eps > Pi80) return CodeOutOfRange;
        return g.PlaceTriangleASA(ctx);
    case 52:
        r[1] *= DegToRad;
        return g.PlaceTriangleSAS(ctx);
    default: { // 53, and 67 once its other leg is known
        // Each entry is one side less the other two, so a positive one breaks the triangle
        // inequality. Sides 6, 2, 3 give d[0] = 1 and are refused.
        const Real d[3] = {r[0] - r[1] - r[2], r[1] - r[2] - r[0], r[2] - r[0] - r[1]};
        for (Real x : d)
            if (x > Eps) return CodeInconsistent;
        // Sides that only just close make a flat triangle, which is allowed but recorded. For 5,
        // 2, 3 the entries are 0, -6 and -4, so k = 0 and refs[20] becomes 16. The first match is
        // enough.
        for (int k = 0; k < 3; ++k)
            if (fabsl(d[k]) <= Eps) {
                s.refs[20] = static_cast<int16_t>(16 + k);
                break;
            }
        return g.PlaceTriangleSSS(ctx);
    }
    }
}

// Adds the n placed vertices as a closed polygon in the step's style: 0 or 4.
int16_t AddPlacedPolygon(TExecContext& ctx, int n) {
    // The style must be current before AddPolygon makes the sides. The 3 is the same place in the
    // step that the descriptions give after DescStyleNote.
    TFigureModel& m = ctx.model;
    int16_t group = m.NextGroup();
    m.SetCurrentStyle(ctx.step, 3);
    return m.AddPolygon(n, group, 1) == n ? int16_t{0} : CodeNoRoom;
}

// A closed polygon needs as many sides as vertices, so both limits are tested together, before a
// hook places anything.
bool PolygonFits(const TFigureModel& m, int n) {
    return PointsFit(m, n) && m.LastSegment() + n <= m.SegmentCap();
}

} // namespace

// Builds a triangle from three typed values: evaluate, check, place, add as a polygon, describe.
// Type 67 gives the hypotenuse in text 1 and a leg in text 3; its missing side is computed into
// reals[1], after which it is placed by three sides as type 53.
int16_t StepTriangle(TExecContext& ctx, std::string* description) {
    TStep& s = ctx.step;
    TFigureModel& m = ctx.model;
    const int16_t type = s.type;
    const bool hc = type == 67;
    int16_t code = 0;
    // HC has no second text: its other leg is computed.
    for (int k = 0; k < 3 && !code; ++k)
        if (!(hc && k == 1)) code = EvalNumber(ctx, k, s.reals[k]);
    // Written as !(x >= Eps) so that NaN is refused too. The middle value is exempt for type 52,
    // where it is an angle, and for type 67, where it has not been computed yet.
    if (!code &&
        (!(s.reals[0] >= Eps) || !(s.reals[2] >= Eps) || (type != 52 && !hc && !(s.reals[1] >= Eps))))
        code = CodePositiveValue;
    if (!code && hc) code = OtherLeg(m, s.reals[0], s.reals[2], s.reals[1]);
    if (!code && !PolygonFits(m, 3)) code = CodeNoRoom;
    if (!code) code = PlaceTriangle(ctx, hc ? int16_t{53} : type);
    if (!code) code = AddPlacedPolygon(ctx, 3);
    // Three points and three segments are claimed even though nothing was drawn, so that the
    // indices held by later steps still name the same objects.
    if (code) {
        m.ReserveObjects(3, 3, 0, 0, 0);
        return code;
    }
    // The kind strings follow the step types: type 52 takes the base plus 2. Type 67 lies outside
    // that run and has a string of its own.
    int16_t kind = static_cast<int16_t>(hc ? StringHypotenuseLeg : StringTriangleKindBase + (type - 50));
    if (hc) {
        // The description names only the two typed values; the computed leg has no text to show.
        const int16_t t[] = {DescLastLabels, 3,   ' ',       '=', ' ', DescString,    kind, '(',
                             DescText1,      ',', DescText3, ')', ' ', DescStyleNote, 3,    DescEnd};
        DescribeStep(ctx, description, t);
    } else {
        const int16_t t[] = {DescLastLabels, 3,   ' ',       '=',           ' ',       DescString,
                             kind,           '(', DescText1, ',',           DescText2, ',',
                             DescText3,      ')', ' ',       DescStyleNote, 3,         DescEnd};
        DescribeStep(ctx, description, t);
    }
    return 0;
}

// Builds a parallelogram, isosceles trapezium or kite from two sides, in reals 0 and 2, and an
// angle in real 1. The order matches StepTriangle: values, room, placement, polygon, description,
// with four points and four segments claimed on refusal.
int16_t StepQuadrilateral(TExecContext& ctx, std::string* description) {
    TStep& s = ctx.step;
    TFigureModel& m = ctx.model;
    Real* r = s.reals;
    int16_t code = 0;
    for (int k = 0; k < 3 && !code; ++k)
        code = EvalNumber(ctx, k, r[k]);
    // A second side of zero or less would fold the figure over: refused like the first.
    if (!code && (!(r[0] >= Eps) || !(r[1] >= Eps) || !(r[2] >= Eps))) code = CodePositiveValue;
    if (!code) {
        r[1] *= DegToRad;
        // The angle has passed the positive test in degrees and must now stay short of a straight
        // angle; 180 degrees is refused.
        if (!(r[1] < Pi80 - Eps)) code = CodeOutOfRange;
    }
    // The first execution's random place of the first vertex is kept in reals 3 and 4;
    // a replay keeps what the step holds, so a reopened figure saves the same step.
    if (ctx.firstExecution) r[3] = r[4] = 0;
    if (!code && !PolygonFits(m, 4)) code = CodeNoRoom;
    if (!code) code = ctx.Placements().PlaceQuadrilateral(ctx, s.type);
    if (!code) code = AddPlacedPolygon(ctx, 4);
    if (code) {
        m.ReserveObjects(4, 4, 0, 0, 0);
        return code;
    }
    // Any type other than 56 and 63 is named a kite, so a new quadrilateral type needs its own
    // case here.
    const int16_t kind = s.type == 56   ? StringParallelogram
                         : s.type == 63 ? StringIsoscelesTrapezium
                                        : StringKite;
    // The base plus 2 is the kind string a type 52 triangle gets, since these figures are given by
    // the same data: side, angle, side.
    const int16_t t[] = {DescLastLabels,
                         4,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringTriangleKindBase + 2,
                         ' ',
                         DescString,
                         kind,
                         ' ',
                         '(',
                         DescText1,
                         ',',
                         DescText2,
                         ',',
                         DescText3,
                         ')',
                         ' ',
                         DescStyleNote,
                         3,
                         DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// --- circles, points on objects, lines -------------------------------------------------

int16_t StepCircleCentrePoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t code = m.LastCircle() >= m.CircleCap() ? CodeNoRoom : int16_t{0};
    const int16_t c = ctx.DefinedPointRef(0), p = ctx.DefinedPointRef(1);
    // Missing points take precedence over a full circle table, because this test overwrites the
    // code set above.
    if (c < 0 || p < 0) code = CodeNotFound;
    if (code) {
        m.ReserveObjects(0, 0, 1, 0, 0);
        return code;
    }
    m.SetCurrentStyle(ctx.step, 3);
    // The last argument is the arc in degrees, 360 for a whole circle. The point p goes in as the
    // circle's first point, which the spherical frame below reads back from the record.
    const int16_t i = m.AddCircle(c, p, 360);
    if (m.IsSpherical() && !m.points3.empty()) {
        SetSphericalCircleFrame(m, i);
    } else {
        m.circleSizes[i].radius = GeometryDistance(m, m.points[c], m.points[p]);
    }
    const int16_t t[] = {DescRef0,         DescRef1, ' ',           '=', ' ',    DescString,
                         StringCircleWord, ' ',      DescStyleNote, 3,   DescEnd};
    DescribeStep(ctx, description, t);
    return 0;
}

// Places a point at the typed parameter on a segment. A fault in the text outranks a missing
// reference, and in either case PlaceOnePoint claims the slot without running the lambda, so the
// hook is not given a negative index.
int16_t StepPointOnSegment(TExecContext& ctx, std::string* description) {
    Real t = 0;
    int16_t code = EvalNumber(ctx, 0, t);
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1), seg = ctx.SegmentRef(2);
    if (!code && (a < 0 || b < 0 || seg < 0)) code = CodeNotFound;
    code = PlaceOnePoint(ctx, code, [&] { return ctx.Placements().PlacePointOnSegment(ctx, a, b, seg, t); });
    if (code) return code;
    const int16_t d[] = {DescNewest,        ' ', DescString, StringOn, ' ', DescString,
                         StringSegmentWord, ' ', DescRef0,   DescRef1, ' ', DescString,
                         StringAt,          ' ', DescText1,  DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepPointOnCircle(TExecContext& ctx, std::string* description) {
    Real degrees = 0;
    int16_t code = EvalNumber(ctx, 0, degrees);
    const int16_t c = ctx.DefinedPointRef(0), q = ctx.DefinedPointRef(1), circle = ctx.CircleRef(2);
    if (!code && (c < 0 || q < 0 || circle < 0)) code = CodeNotFound;
    // Only the angle passed to the hook is in radians; the description shows the typed text
    // followed by the word for degrees.
    const Real radians = degrees * DegToRad;
    code = PlaceOnePoint(ctx, code,
                         [&] { return ctx.Placements().PlacePointOnCircle(ctx, c, q, circle, radians); });
    if (code) return code;
    const int16_t d[] = {DescNewest,       ' ', DescString, StringOn,   ' ',           DescString,
                         StringCircleWord, ' ', DescRef0,   DescRef1,   ' ',           DescString,
                         StringAt,         ' ', DescText1,  DescString, StringDegrees, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// Draws a segment, a line (type 116) or a ray (type 117) through two defined points. All three are
// segment records and differ only in which ends are marked as extended, so the later steps on
// segments work on them alike.
int16_t StepSegment(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    int16_t code = a < 0 || b < 0 ? CodeNotFound : int16_t{0};
    if (!code && m.LastSegment() >= m.SegmentCap()) code = CodeNoRoom;
    if (code) {
        m.ReserveObjects(0, 1, 0, 0, 0);
        return code;
    }
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t i = m.AddSegment(a, b);
    const int16_t type = ctx.step.type;
    // A ray is extended past its last point alone, so it starts at a; a line is extended past both
    // ends.
    m.segments[i].extendedLast = type == 116 || type == 117;
    m.segments[i].extendedFirst = type == 116;
    // A listing replay keeps the curves of the replay before it.
    if (!description) {
        if (m.IsHyperbolic()) m.HyperbolicSegmentCurve(i, a, b);
        if (m.IsSpherical()) m.SphericalSegmentCurve(i, a, b);
    }
    const int16_t word = type == 116 ? StringLine : type == 117 ? StringRay : StringSegmentWord;
    const int16_t d[] = {DescString, word, ' ', DescRef0, DescRef1, ' ', DescStyleNote, 3, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// Flips whether a line runs on past an end. Since it flips rather than sets, the outcome depends
// on the state left by the steps before it, and a replay must start from a rebuilt figure. It adds
// no objects, so a refusal has nothing to reserve.
int16_t StepRetractSegment(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t end = ctx.Ref(0), seg = ctx.SegmentRef(1);
    if (seg < 0 || !m.segments[seg].shown) return CodeNoSuchLine;
    TSegmentRec& line = m.segments[seg];
    bool on;
    // On the sphere both ends change together, whichever end the step names, and the last one
    // decides between the words for extend and retract.
    if (m.IsSpherical()) {
        line.extendedFirst ^= 1;
        line.extendedLast ^= 1;
        on = line.extendedLast;
    } else if (end < 1) {
        line.extendedFirst ^= 1;
        on = line.extendedFirst;
    } else {
        line.extendedLast ^= 1;
        on = line.extendedLast;
    }
    int16_t first = line.points[0], last = line.LastPoint();
    if (end < 0) std::swap(first, last);
    const int16_t d[] = {DescString, static_cast<int16_t>(on ? StringExtend : StringRetract),
                         ' ',        DescLabel,
                         first,      DescLabel,
                         last,       DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// Makes the circle of points whose distances to A and B are in the ratio k, plus the three points
// that carry it. With A at 0 and B at 3 on a line and k = 2, the circle meets the line at 2 and 6,
// so its centre is at 4 and its radius is 2.
int16_t StepApolloniusCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    Real k = 0;
    int16_t code = a < 0 || b < 0 ? CodeNotFound : EvalNumber(ctx, 0, k);
    // A ratio of zero or less has no circle: the kernel would put every point on A.
    if (!code && !(k >= Eps)) code = CodePositiveValue;
    if (!code && (!PointsFit(m, 3) || m.LastCircle() >= m.CircleCap())) code = CodeNoRoom;
    if (code) {
        m.ReserveObjects(3, 0, 1, 0, 0);
        return code;
    }
    TVec2 centre, p1, p2;
    Real radius = 0;
    Vec2ApolloniusCircle(m.points[a], m.points[b], k, centre, p1, p2, radius);
    const int16_t pair[2] = {a, b};
    const int16_t group = GroupRule(m, pair, 2);
    int added = (m.AddPoint(p1.x, p1.y, group, -1) >= 0) + (m.AddPoint(p2.x, p2.y, group, -1) >= 0) +
                (m.AddPoint(centre.x, centre.y, group, -1) >= 0);
    // Some points may already be in place, so only the rest are claimed: with two added, one more
    // is reserved along with the circle, and the step still takes up three points and one circle.
    if (added < 3) {
        m.ReserveObjects(3 - added, 0, 1, 0, 0);
        return CodeNoRoom;
    }
    const int16_t c = m.LastPoint();
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t i = m.AddCircle(c, static_cast<int16_t>(c - 1), 360);
    m.circles[i].AddPoint(static_cast<int16_t>(c - 2));
    m.circleSizes[i].radius = radius;
    const int16_t d[] = {DescNewest,
                         DescSecondNewest,
                         ' ',
                         DescString,
                         StringApollonius,
                         '(',
                         DescSecondNewest,
                         DescRef0,
                         ':',
                         DescSecondNewest,
                         DescRef1,
                         ' ',
                         '=',
                         ' ',
                         DescText1,
                         ')',
                         ' ',
                         DescStyleNote,
                         3,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- deletions and pens ----------------------------------------------------------------

namespace {

// Hides the objects of the triples and writes their pairs of labels into text 1.
template <class Hide> void DeleteListed(TExecContext& ctx, Hide hide) {
    const TFigureModel& m = ctx.model;
    // Labels are appended only while the length is below StepTextFieldBytes - 1, so the buffer
    // needs room past the field for just one more pair of labels and a space. SetField cuts off
    // the excess.
    char text[StepTextFieldBytes + LabelTextBytes * 2 + 2];
    size_t length = 0;
    for (int i = 0; i < DeleteTriplesPerStep; ++i) {
        const int16_t first = ctx.Ref(3 * i), last = ctx.Ref(3 * i + 1);
        if (first < 0) break;
        // Hiding comes before the test for text room: when the field is full, the remaining
        // objects are still hidden and only their labels are left out.
        hide(ctx.Ref(3 * i + 2));
        if (length < StepTextFieldBytes - 1) {
            for (int16_t p : {first, last}) {
                if (!m.IsPointIndex(p)) continue;
                length += static_cast<size_t>(LabelText(m.LabelCodeOf(p), text + length));
            }
            text[length++] = ' ';
        }
    }
    SetField(ctx.step, 0,
             std::string_view(text, std::min(length, static_cast<size_t>(StepTextFieldBytes - 1))));
}

} // namespace

// Undefines the listed points up to the first negative reference; a reference that is not a valid
// point is passed over. The slots stay, so other indices do not move. With fromRecords the points
// are also taken out of the circles and segments that run through them.
int16_t DeletePoints(TExecContext& ctx, std::string* description, bool fromRecords) {
    TFigureModel& m = ctx.model;
    for (int k = 0; k < StepRefCount && ctx.Ref(k) >= 0; ++k) {
        const int16_t p = ctx.PointRef(k);
        if (p < 0) continue;
        m.defined[p] = 0;
        m.ReleaseLabel(p);
        if (!fromRecords) continue;
        // Records keep what they cannot do without: a circle its only point, a line
        // its last two.
        for (int c = 0; c <= m.LastCircle(); ++c)
            m.circles[c].RemovePoint(p);
        for (int s = 0; s <= m.LastSegment(); ++s)
            m.segments[s].RemovePoint(p);
    }
    // The names come from text 1, which the step already holds, because the points' labels have
    // been released by this time.
    const int16_t d[] = {DescString, StringDeletePoint, ':', ' ', DescText1, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepDeleteLine(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    DeleteListed(ctx, [&](int16_t seg) {
        // The segment is hidden, not removed: its record keeps its index for later steps, which
        // test `shown` where a hidden one will not do.
        if (m.IsSegmentIndex(seg)) m.segments[seg].shown = 0;
    });
    const int16_t d[] = {DescString, StringDeleteLine, ':', ' ', DescText1, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepDeleteCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    DeleteListed(ctx, [&](int16_t circle) {
        if (m.IsCircleIndex(circle)) m.circles[circle].shown = 0;
    });
    const int16_t d[] = {DescString, StringDeleteCircle, ':', ' ', DescText1, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// Hides the segments that exist when the step runs, lines and rays included; those added by later
// steps are not touched.
int16_t StepDeleteAllSegments(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    for (int i = 0; i <= m.LastSegment(); ++i)
        m.segments[i].shown = 0;
    const int16_t d[] = {DescString, StringAllSegmentsDeleted, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// Sets colour, line style and width on the objects listed from refs[4] on. Everything is checked
// before the first pen changes, so a refusal leaves all pens as they were. An index that names no
// object is skipped without a code.
int16_t StepPenAttributes(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TStep& s = ctx.step;
    const int16_t n = s.refs[0];
    // The count comes from the step and bounds the loop over refs below, so it is checked before
    // use.
    if (n < 0 || n > PenObjectsPerStep) return CodeInconsistent;
    const int16_t colour = s.refs[1], style = s.refs[2], width = s.refs[3];
    // Painters index the palette and the line styles with these.
    if (colour < 0 || colour >= PaletteColorCount || style < 0 || style >= LineStyleCount || width < 0)
        return CodeInconsistent;
    const bool lines = s.variant == 1;
    for (int k = 4; k < 4 + n; ++k) {
        const int16_t i = s.refs[k];
        if (lines && m.IsSegmentIndex(i)) SetPenAttr(&m.segments[i].pen, colour, width, style);
        if (!lines && m.IsCircleIndex(i)) SetPenAttr(&m.circles[i].pen, colour, width, style);
    }
    if (description) {
        // The style note reads colour, width and style, each stored minus 1.
        TStep note;
        // A copy is used because the note wants another order as well as other values, and the
        // step itself must stay as stored. Colour 3, style 1, width 2 stand in refs 1 to 3 as 3,
        // 1, 2; the note gets 2, 1, 0, that is colour, width, style, each less 1.
        note.CopyFrom(s);
        note.refs[1] = static_cast<int16_t>(colour - 1);
        note.refs[2] = static_cast<int16_t>(width - 1);
        note.refs[3] = static_cast<int16_t>(style - 1);
        const int16_t d[] = {DescString, static_cast<int16_t>(lines ? StringLine : StringArc),
                             ' ',        DescStyleNote,
                             1,          ':',
                             ' ',        DescText1,
                             DescEnd};
        DescribeStep(ctx, note, description, d);
    }
    return 0;
}

// --- movable points --------------------------------------------------------------------

namespace {

// The parameter kept in the slot of the point a step is about to make.
Real NextSlotParameter(const TFigureModel& m) {
    // Reads one slot past the last point, so it needs a free slot and must run before the point is
    // added. Calling it inside the lambda given to PlaceOnePoint meets both conditions.
    return m.defs[m.LastPoint() + 1].parameter;
}

} // namespace

int16_t StepMovablePointOnSegment(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1), seg = ctx.SegmentRef(2);
    // A movable point needs a visible segment, not just an existing one. The index test stands
    // first so that a negative seg is not used to look up the record.
    int16_t code = a < 0 || b < 0 || seg < 0 || !m.segments[seg].shown ? CodeNotFound : int16_t{0};
    code = PlaceOnePoint(ctx, code, [&] {
        const Real t = NextSlotParameter(m);
        return ctx.Placements().PlacePointOnSegment(ctx, a, b, seg, t);
    });
    if (code) return code;
    TPointDef& def = m.defs[m.LastPoint()];
    // Done after placement, when LastPoint() is the new point. The group it was given is kept, and
    // the segment and its two points are recorded as parents, with -1 for no circle.
    def.Set(def.group, seg, -1, a, b);
    const int16_t d[] = {DescString, StringMovable, ' ',      DescNewest,    ' ',
                         DescString, StringAt,      ' ',      DescParameter, ' ',
                         DescString, StringOn,      ' ',      DescString,    StringSegmentWord,
                         ' ',        DescRef0,      DescRef1, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepMovablePointOnCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t c = ctx.DefinedPointRef(0), q = ctx.DefinedPointRef(1), circle = ctx.CircleRef(2);
    int16_t code = c < 0 || q < 0 || circle < 0 || !m.circles[circle].shown ? CodeNotFound : int16_t{0};
    code = PlaceOnePoint(ctx, code, [&] {
        // The parameter is a fraction of the arc: 0.25 on a full circle is 0.25 * 360 = 90
        // degrees, about 1.5708 radians.
        const Real radians = NextSlotParameter(m) * m.circles[circle].arcAngle * DegToRad;
        return ctx.Placements().PlacePointOnCircle(ctx, c, q, circle, radians);
    });
    if (code) return code;
    TPointDef& def = m.defs[m.LastPoint()];
    def.Set(def.group, -1, circle, c, q);
    const int16_t d[] = {DescString, StringMovable, ' ',      DescNewest,    ' ',
                         DescString, StringAt,      ' ',      DescParameter, ' ',
                         DescString, StringOn,      ' ',      DescString,    StringCircleWord,
                         ' ',        DescRef0,      DescRef1, DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

namespace {

// The name of a hyperbolic curve in a text field while its description renders.
template <class Name>
void DescribeCurvePoint(TExecContext& ctx, std::string* description, int field, int16_t word, Name name) {
    // The curve's name is only needed while the text renders, so without a description the step's
    // field is left untouched.
    if (!description) return;
    static std::string scratch;
    scratch.clear();
    name(scratch);
    SetField(ctx.step, field, scratch);
    const int16_t d[] = {DescString,
                         StringMovable,
                         ' ',
                         DescNewest,
                         ' ',
                         DescString,
                         StringAt,
                         ' ',
                         DescParameter,
                         ' ',
                         DescString,
                         StringOn,
                         ' ',
                         DescString,
                         word,
                         ' ',
                         static_cast<int16_t>(field + 1),
                         DescEnd};
    DescribeStep(ctx, description, d);
    // The name was only lent to the field for rendering; emptying it keeps it from staying in the
    // step as if it had been typed.
    SetField(ctx.step, field, {});
}

} // namespace

// Puts a movable point on a hypercycle, which is usable only while it is shown, its point is
// defined and its base segment is shown. The code starts as not found and is cleared once all of
// these hold, so a bad index never reaches the hook.
int16_t StepPointOnHypercycle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t n = ctx.HypercycleRef(0);
    int16_t code = CodeNotFound;
    if (n >= 0 && n < m.hypercycleCurves.size() && m.hypercycles[n].shown) {
        const TModelCurve& curve = m.hypercycleCurves[n];
        const int16_t base = curve.refs[0], point = curve.refs[1];
        if (m.IsPointDefined(point) && m.IsSegmentIndex(base) && m.segments[base].shown) code = 0;
    }
    code = PlaceOnePoint(
        ctx, code, [&] { return ctx.Placements().PlacePointOnHypercycle(ctx, n, NextSlotParameter(m)); });
    if (code) return code;
    TPointDef& def = m.defs[m.LastPoint()];
    // A hypercycle has no parent field of its own: its index goes into the segment field, offset
    // by ParentHypercycleBase. Whatever reads that field must tell such values from real segment
    // indices.
    def.Set(def.group, static_cast<int16_t>(ParentHypercycleBase + n), -1, -1, -1);
    DescribeCurvePoint(ctx, description, 2, StringHypercycleWord,
                       [&](std::string& out) { m.HypercycleName(n, out); });
    return 0;
}

int16_t StepPointOnHorocycle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t n = ctx.HorocycleRef(0);
    int16_t code = CodeNotFound;
    if (n >= 0 && n < m.horocycleCurves.size() && m.horocycles[n].shown) {
        const TModelCurve& curve = m.horocycleCurves[n];
        code = 0;
        // Every point the horocycle is defined by must still be defined; a single missing one
        // refuses the step.
        for (int16_t p : curve.refs)
            if (!m.IsPointDefined(p)) code = CodeNotFound;
    }
    code = PlaceOnePoint(
        ctx, code, [&] { return ctx.Placements().PlacePointOnHorocycle(ctx, n, NextSlotParameter(m)); });
    if (code) return code;
    TPointDef& def = m.defs[m.LastPoint()];
    def.Set(def.group, static_cast<int16_t>(ParentHorocycleBase + n), -1, -1, -1);
    DescribeCurvePoint(ctx, description, 1, StringHorocycleWord,
                       [&](std::string& out) { m.HorocycleName(n, out); });
    return 0;
}

// --- the chain of circles --------------------------------------------------------------

namespace {

// The inner radius of a hyperbolic ring of n circles as large as the inner one.
Real CongruentRingRadius(int n) {
    // Equal touching circles put their centres on equilateral triangles of side 2R and angle
    // 2pi/n, so cosh 2R = c / (1 - c), solved here for R. For n = 7, c is about 0.6235 and R about
    // 0.545. At n = 6 the result falls to 0, and below that the root has a negative argument, so
    // the caller checks n first.
    const Real c = cosl(2 * Pi80 / n);
    return (logl(c + sqrtl(2 * c - 1)) - logl(1 - c)) / 2;
}

// T1..Tn, C1..Cn, D1..Dn after P (pts[0]), pts[1] giving the direction of C1.
int16_t PlaceChain(TExecContext& ctx, TVec2* pts, int n, int kind, Real R, Real r) {
    const TFigureModel& m = ctx.model;
    const bool ring = kind > 0;
    const Real s = sinl(Pi80 / n);
    if (!m.IsHyperbolic()) {
        // Neighbours in a ring touch when (R + r) * s = r, which gives r = R * s / (1 - s). For n
        // = 6, s = 0.5 and r = R.
        const Real outer = ring ? R * s / (1 - s) : r;
        // The third radius is the distance from P to where two neighbouring circles touch: sqrt((R
        // + r)^2 - r^2). With R = r = 1 that is sqrt(3).
        const Real radii[3] = {R, outer, sqrtl(R * (R + 2 * outer))};
        return Vec2CircleChain(pts, radii, n, ring) ? CodeInconsistent : int16_t{0};
    }
    // In the disk with P at its centre the circles are Euclidean circles about it.
    const TVec2 P = pts[0];
    TVec2 direction = pts[1];
    MoveToOrigin(m.hypModel, P, direction);
    pts[0] = TVec2(0, 0);
    pts[1] = direction;
    // A hyperbolic circle of radius R about the disk's centre has Euclidean radius tanh(R / 2). An
    // outer circle spans hyperbolic distances R to R + 2r, so half the difference of the two
    // Euclidean radii is its own.
    const Real rho = tanhl(R / 2);
    const Real outer = ring ? rho * s / (1 - s) : (tanhl((R + 2 * r) / 2) - rho) / 2;
    if (!(rho + 2 * outer < 1)) return CodeInconsistent;
    // In a ring the outer radius came out in disk measure. The far edge lies at hyperbolic
    // distance R + 2r, so r is recovered from it for placing the centres.
    if (ring) r = (2 * atanhl(rho + 2 * outer) - R) / 2;
    const Real radii[3] = {rho, outer, sqrtl(rho * (rho + 2 * outer))};
    if (Vec2CircleChain(pts, radii, n, ring)) return CodeInconsistent;
    // The model centre of a circle is not its hyperbolic centre.
    const Real centreRadius = tanhl((R + r) / 2);
    for (int i = 1; i <= n; ++i)
        Vec2SetLength(&pts[n + i], centreRadius);
    const int count = 3 * n + (ring ? 1 : 0);
    // Moves the points back to where P was. P itself is skipped and restored from its copy, so it
    // returns exactly, without rounding from the round trip.
    for (int k = 1; k < count; ++k)
        MoveFromOrigin(m.hypModel, P, pts[k]);
    pts[0] = P;
    return 0;
}

} // namespace

// Checks a chain's counts against the geometry's rules, has the geometry make it and describes it.
// A count outside the rules returns at once with nothing reserved, since the amounts are computed
// from it; after that a refusal claims the full set of points and circles.
int16_t StepCircleChain(TExecContext& ctx, std::string* description) {
    TStep& s = ctx.step;
    TFigureModel& m = ctx.model;
    TPlacementHooks& geometry = ctx.Placements();
    const TCircleChainRules rules = geometry.CircleChainRules();
    TCircleChain chain;
    chain.n = s.refs[0];
    chain.kind = s.refs[1];
    // Counts come from documents and macros: they are checked before they drive
    // reservations or divide.
    if (chain.kind < 0 || chain.kind > 2 || chain.n < (chain.Ring() ? rules.ringLeast : 1) ||
        chain.n > (chain.Ring() ? rules.ringMost : rules.openMost))
        return rules.refusal;
    chain.first = static_cast<int16_t>(m.LastPoint() + 1);
    // These are P, n points T, n centres C and the contacts D between neighbours: n in a ring, n -
    // 1 in an open chain. For n = 6 that makes 19 and 18.
    chain.points = 3 * chain.n + (chain.Ring() ? 1 : 0);
    chain.circles = chain.n + 1;
    // The step also stores its own totals; if they disagree with those computed from n and kind,
    // it is refused.
    int16_t code = s.refs[2] != chain.points || s.refs[3] != chain.circles ? CodeInconsistent : int16_t{0};
    if (!code) code = geometry.MakeCircleChain(ctx, chain);
    if (code) {
        m.ReserveObjects(chain.points, 0, chain.circles, 0, 0);
        return code;
    }
    DescribeCircleChain(ctx, description, chain.first, chain.n, chain.kind, rules.notesStyle ? 4 : -1);
    return 0;
}

// A ring needs at least three circles: for two, sin(pi / 2) is 1 and R * s / (1 - s) in PlaceChain
// would divide by zero.
TCircleChainRules TPlacementHooks::CircleChainRules() const {
    return {ChainMaxCircles, 3, ChainMaxCircles, CodeOutOfRange, true};
}

// Computes the chain in the free slots after the last point, then adds its points and circles. The
// outer radius is typed only for an open chain (kind 0); a ring derives it, and a hyperbolic ring
// of kind 2 derives R as well, whatever the text says. Refusals simply return, as StepCircleChain
// does the reserving.
int16_t TPlacementHooks::MakeCircleChain(TExecContext& ctx, const TCircleChain& chain) {
    TStep& s = ctx.step;
    TFigureModel& m = ctx.model;
    const int n = chain.n, kind = chain.kind;
    const bool ring = chain.Ring();
    Real R = 0, r = 0;
    int16_t code = EvalField(ctx, 0, R);
    if (code == PointResultKind) code = CodeCannotUnderstand;
    if (code < 0) code = 0;
    if (!code && kind == 0) {
        code = EvalField(ctx, 1, r);
        if (code == PointResultKind) code = CodeCannotUnderstand;
        if (code < 0) code = 0;
    }
    const bool congruent = m.IsHyperbolic() && kind == 2;
    if (!code && congruent && n < CongruentRingMinCircles) code = CodeOutOfRange;
    if (!code && congruent) R = CongruentRingRadius(n);
    if (!code && (!(R >= EpsFine) || (kind == 0 && !(r >= EpsFine)))) code = CodePositiveValue;
    // A hyperbolic ring fits only if R < -ln sin(pi / n); otherwise its circles would reach the
    // edge of the disk. For n = 6 the limit is ln 2, about 0.693.
    if (!code && m.IsHyperbolic() && ring && logl(sinl(Pi80 / n)) + R + Eps > 0) code = CodeInconsistent;
    // This must come before anything is written through pts, which points at slots past the last
    // point.
    if (!code && (!PointsFit(m, chain.points) || m.LastCircle() + chain.circles > m.CircleCap()))
        code = CodeNoRoom;
    if (code) return code;
    TVec2* pts = &m.points[chain.first];
    if (ctx.firstExecution) {
        TRandom& random = ctx.Random();
        TVec2 P;
        if (m.IsHyperbolic()) {
            // The range is in disk coordinates, so a half-plane figure gets the same spread after
            // conversion.
            P.x = random.Uniform(-0.3L, 0.3L);
            P.y = random.Uniform(-0.3L, 0.3L);
            if (m.hypModel == THypModel::HalfPlane) DiskToHalfPlane(P);
        } else {
            const TViewBox box = ctx.Geometry().ViewBox();
            P.x = box.centre.x + random.Uniform(-0.2L, 0.2L) * box.halfWidth;
            P.y = box.centre.y + random.Uniform(-0.2L, 0.2L) * box.halfHeight;
        }
        pts[0] = P;
        // The second point only gives the direction of the first outer circle, and 2P lies
        // straight on from P as seen from the origin. In the disk P is at most about 0.424 from
        // the centre, so 2P is still inside.
        pts[1] = 2 * P;
        if (congruent) {
            // The derived R replaces the typed text, so the description shows the real radius. The
            // L in the format requires Real to be long double.
            char text[StepTextFieldBytes];
            int length = std::snprintf(text, sizeof text, "%16.14Lf", R);
            SetField(s, 0, std::string_view(text, static_cast<size_t>(std::max(length, 0))));
        }
    }
    // A replay keeps points that the computation finds where they stand.
    TVec2 before[3 * ChainMaxCircles + 1];
    // PlaceChain overwrites the slots, so the stored positions are copied first. The array holds a
    // ring of ChainMaxCircles, which is the most the default rules let through.
    std::copy(pts, pts + chain.points, before);
    code = PlaceChain(ctx, pts, n, kind, R, r);
    if (code) return code;
    if (!ctx.firstExecution)
        for (int k = 0; k < chain.points; ++k) {
            TVec2 value = pts[k];
            pts[k] = before[k];
            SettlePoint(pts[k], value);
        }
    AddCircleChain(ctx, chain, [&](int16_t centre, int16_t p1) {
        const int16_t i = m.AddCircle(centre, p1, 360);
        // Measured from the placed points rather than taken from R or r, so the radius follows the
        // figure's metric. A negative index means no circle was added and there is nothing to
        // size.
        if (i >= 0) m.circleSizes[i].radius = GeometryDistance(m, m.points[centre], m.points[p1]);
        return i;
    });
    return 0;
}

void DescribeCircleChain(const TExecContext& ctx, std::string* description, int16_t first, int n, int kind,
                         int styleRef) {
    if (!description) return;
    const int16_t kindId = static_cast<int16_t>(StringChainBase + kind);
    const int16_t nn = static_cast<int16_t>(n);
    // Follows the layout of the points: P, the T points, the C points, then the D points. With
    // first = 10 and n = 6, T1 is 11, C1 is 17, Cn is 22 and D1 is 23; the last D is the newest
    // point.
    const int16_t t1 = static_cast<int16_t>(first + 1), c1 = static_cast<int16_t>(first + n + 1);
    const int16_t d1 = static_cast<int16_t>(first + 2 * n + 1), cn = static_cast<int16_t>(first + 2 * n);
    int16_t d[40] = {DescLabel,  first,      DescLabel, t1,  '(',      DescLabel,  c1,        DescLabel,
                     d1,         ',',        '.',       '.', '.',      ',',        DescLabel, cn,
                     DescNewest, ')',        ' ',       '=', ' ',      DescString, kindId,    ' ',
                     '(',        DescNumber, nn,        ',', DescText1};
    // The initializer fills 29 entries and the optional parts are appended from there. An open
    // chain with a style note takes 36 in all, within the 40 reserved.
    size_t k = 29;
    if (kind == 0) {
        d[k++] = ',';
        d[k++] = DescText2;
    }
    d[k++] = ')';
    if (kind == 0 && styleRef >= 0) {
        d[k++] = ' ';
        d[k++] = DescStyleNote;
        d[k++] = static_cast<int16_t>(styleRef);
    }
    d[k++] = DescEnd;
    DescribeStep(ctx, description, {d, k});
}

int16_t ExecLibraryPolyhedron(TPolyhedronBuilder& builder, TExecContext& ctx, std::string* description) {
    TPolyhedronCall call;
    // A step that yields no polyhedron call counts as done: 0 is returned, with nothing built or
    // described.
    if (!PolyhedronCallFor(ctx.step, call)) return 0;
    return builder.BuildPolyhedronFromTables(ctx, call, description);
}

// The geometry in the context serves as the builder; ExecLibraryPolyhedron takes it as a parameter
// so that another builder can be used with the same step.
int16_t StepLibraryPolyhedron(TExecContext& ctx, std::string* description) {
    return ExecLibraryPolyhedron(ctx.Geometry(), ctx, description);
}

} // namespace kv
