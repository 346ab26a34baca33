// Points and lines derived from existing ones: the point in a triangle, the turned
// rays, parallels, perpendiculars and altitude feet, the Poincaré arc, and the
// constructions of the hyperbolic window (the two parallels through a point, the
// hypercycle, the horocycle and the common perpendicular).

#include <algorithm>
#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

// Each sum is the last index after the additions, so the limits are inclusive: with LastPoint() at
// MaxPoints - 2 one more point fits and two do not. The steps ask this before they add anything,
// which keeps a refusal from leaving half a construction behind.
bool PlaneTablesFit(const TFigureModel& m, int points, int lines, int circles) {
    return m.LastPoint() + points <= MaxPoints - 1 && m.LastSegment() + lines <= m.SegmentCap() &&
           m.LastCircle() + circles <= m.CircleCap();
}

int16_t AddPlanePoint(TFigureModel& m, TVec2 p, int16_t group) {
    return m.AddPoint(p.x, p.y, group, -1) < 0 ? int16_t{-1} : m.LastPoint();
}

// The two flags choose the kind of line: false, false is the segment from a to b, false, true the
// ray from a through b, and true, true the full line. Returns the new index, or -1 when the
// segment is refused.
int16_t AddPlaneLine(TFigureModel& m, int16_t a, int16_t b, bool extendFirst, bool extendLast) {
    const int16_t i = m.AddSegment(a, b);
    if (i < 0) return -1;
    m.segments[i].extendedFirst = extendFirst;
    m.segments[i].extendedLast = extendLast;
    // Every execution, a listing's included: the listing replays into fresh tables.
    if (m.IsHyperbolic() && i < m.segmentCurves.size()) {
        // The slot is cleared first so that nothing of an earlier curve remains under the new one.
        m.segmentCurves[i] = TModelCurve{};
        m.HyperbolicSegmentCurve(i, a, b);
    }
    return i;
}

namespace {

// Distance from P to the second point of a Euclidean parallel or perpendicular, as a multiple of
// |AB|.
constexpr Real PerpendicularLengthFactor = 1.2345678910111213L;
// Where the hyperbolic parallels put their second points along the way to the ideal
// end, and the same fraction seen from the real axis of the half-plane.
constexpr Real ParallelFraction = 0.693L;
constexpr Real HalfPlaneParallelFraction = 0.307L;
constexpr Real RadiansToDegrees = 180 / Pi80;
// Compared with the index the next circle would get, so 999 is the highest the Poincaré arc may
// use. This limit has its own message code, apart from the general test for room.
constexpr int16_t CircleLimit = 1000;
constexpr int16_t ColourDarkBlue = 6;
constexpr int16_t ColourKiwi = 5;

// Words of the descriptions.
constexpr int16_t WordTriangle = 2360; // "triângulo"

// Kinds of the perpendicular step.
constexpr int16_t KindParallel = 2;
// The perpendicular and the parallel become full lines through P; the altitude is a segment that
// stops at the foot.
constexpr int16_t KindPerpendicular = 3;
constexpr int16_t KindAltitude = 4;

// A shown line record named by reference k, -1 otherwise.
int16_t ShownLineRef(const TExecContext& ctx, int k) {
    // A hidden line gives the same -1 as a missing one, so callers need a single test for both.
    const int16_t line = ctx.SegmentRef(k);
    return line >= 0 && ctx.model.segments[line].shown ? line : int16_t{-1};
}

int16_t ShownCircleRef(const TExecContext& ctx, int k) {
    const int16_t circle = ctx.CircleRef(k);
    return circle >= 0 && ctx.model.circles[circle].shown ? circle : int16_t{-1};
}

// The first and last listed points of a line record, both defined; false otherwise.
bool LineEnds(const TFigureModel& m, int16_t line, int16_t& first, int16_t& last) {
    // The count is tested before the list is read: one point fixes no line, and a count above
    // MaxPointsOnSegment would lead outside the list. On false the two outputs may already have
    // been overwritten, so callers must not use them then.
    const TSegmentRec& r = m.segments[line];
    if (r.count < 2 || r.count > MaxPointsOnSegment) return false;
    first = r.points[0];
    last = r.LastPoint();
    return m.IsPointDefined(first) && m.IsPointDefined(last);
}

// The point V + (B - V) turned by theta, at RayTurnFactor of |VB| from V in the
// Euclidean plane, and a ray from V through it in the current style.
int16_t AddTurnedRay(TFigureModel& m, int16_t v, int16_t b, Real theta, int16_t group) {
    // Callers set the current style beforehand, since the ray takes it. If the point is refused,
    // the result is -1 and no line is added, because the ray would have no second point.
    const TVec2 V = m.points[v], B = m.points[b];
    TVec2 p;
    if (m.IsHyperbolic()) {
        HypTurnRay(m.hypModel, V, B, theta, p);
    } else {
        // The rotation works on the vector from V, so V is subtracted before it and added back
        // after it; scaling u leaves the direction of the ray alone and only sets how far out the
        // new point stands.
        TVec2 u = B - V;
        Vec2Rotate(&u, theta);
        p = V + RayTurnFactor * u;
    }
    const int16_t q = AddPlanePoint(m, p, group);
    if (q < 0) return -1;
    return AddPlaneLine(m, v, q, false, true);
}

// Writes a text of at most 40 characters into text field `field` of the step.
void SetTextField(TStep& step, int field, std::string_view text) {
    // The whole field is zeroed and at most StepTextFieldBytes - 1 bytes are copied, so a zero
    // always ends the text and no tail of a longer earlier text survives. Anything beyond that
    // length is cut off.
    char* f = step.textArea + field * StepTextFieldBytes;
    std::fill(f, f + StepTextFieldBytes, '\0');
    std::copy_n(text.data(), std::min(text.size(), static_cast<size_t>(StepTextFieldBytes - 1)), f);
}

} // namespace

// --- the point in a triangle ------------------------------------------------------------

static int16_t StepPointInTriangle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(1), b = ctx.DefinedPointRef(2), c = ctx.DefinedPointRef(3);
    int16_t code = a < 0 || b < 0 || c < 0 ? CodeNotFound : int16_t{0};
    Real u = 0, v = 0;
    const int16_t cu = EvalStepNumber(ctx, 0, u);
    const int16_t cv = EvalStepNumber(ctx, 1, v);
    // Both numbers are evaluated even when a vertex is missing. A fault in a number replaces
    // CodeNotFound, and the second number's fault takes precedence over the first's.
    if (cu || cv) code = cv ? cv : cu;
    if (!code && !PlaneTablesFit(m, 1, 0, 0)) code = CodeNoRoom;
    // The counts passed on failure are those a successful run creates, here one point and no line.
    // The other steps follow the same rule, so a change to what a step builds must change its
    // failure calls too.
    if (code) return ReserveAndFail(m, code, 1, 0);
    const TVec2 A = m.points[a], B = m.points[b], C = m.points[c];
    // The group of A whenever B and C carry it, free points' group 0 included.
    const int16_t g = m.defs[a].group;
    // One vertex from another group is enough to make the new point PointGroupFixed.
    const int16_t group = m.defs[b].group == g && m.defs[c].group == g ? g : PointGroupFixed;
    // u and v are coordinates along AB and AC. With A = (0, 0), B = (4, 0), C = (0, 4), u = 0.25
    // and v = 0.5 the point is (1, 2). It lies in the triangle when both are at least 0 and their
    // sum is at most 1; other values put it outside.
    AddPlanePoint(m, A + u * (B - A) + v * (C - A), group);
    const int16_t d[] = {DescNewest, ' ',      DescString, StringOn, ' ',       DescString, WordTriangle,
                         ' ',        DescRef1, DescRef2,   DescRef3, ' ',       DescString, StringAt,
                         ' ',        '(',      DescText1,  ',',      DescText2, ')',        DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- turned rays ---------------------------------------------------------------------------

static int16_t StepBisectAngle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), v = ctx.DefinedPointRef(1), c = ctx.DefinedPointRef(2);
    int16_t code = a < 0 || v < 0 || c < 0 ? CodeNotFound : int16_t{0};
    // This compares point indices, not positions, and runs only when all three points were found,
    // so CodeNotFound takes precedence here.
    if (!code && (a == v || v == c || a == c)) code = CodeDuplicateLabel;
    if (!code && !PlaneTablesFit(m, 1, 1, 0)) code = CodeNoRoom;
    if (code) return ReserveAndFail(m, code, 1, 1);
    const int16_t abc[] = {a, v, c};
    const int16_t group = GroupRule(m, abc, 3);
    const TVec2 A = m.points[a], V = m.points[v], C = m.points[c];
    // The angle is measured from VA to VC, and half of it turns VA onto the bisector: for 80
    // degrees the ray stands 40 degrees from either side. The order A, V, C must match the turn
    // from a below, or the ray would leave the angle.
    const Real angle = m.IsHyperbolic() ? HypAngle(m.hypModel, A, V, C) : Vec2SignedAngle(A, V, C);
    m.SetCurrentStyle(ctx.step, 3);
    AddTurnedRay(m, v, a, angle / 2, group);
    if (description) {
        std::string labels;
        for (int16_t p : abc)
            m.AppendLabel(labels, p);
        // The description takes the three labels from the step's text, so the field has to be
        // filled before DescribeStep runs. Without a description the step's text is left alone.
        SetTextField(ctx.step, 2, labels);
        const int16_t d[] = {
            DescString,        StringRay, ' ',       DescRef1, DescNewest,    ' ', DescString,
            StringBisectAngle, ' ',       DescText3, ' ',      DescStyleNote, 3,   DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

static int16_t StepAngleByValue(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t v = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    // The last failing test gives the code.
    int16_t code = 0;
    if (v < 0 || b < 0) code = CodeNotFound;
    // The raw references are compared, not the points found. Two equal references therefore report
    // CodeDuplicateLabel even if neither names a defined point, replacing the CodeNotFound set
    // just before; a fault in the number replaces both.
    if (ctx.Ref(0) == ctx.Ref(1)) code = CodeDuplicateLabel;
    Real degrees = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 0, degrees)) code = fault;
    if (!code && !PlaneTablesFit(m, 1, 1, 0)) code = CodeNoRoom;
    if (code) return ReserveAndFail(m, code, 1, 1);
    const int16_t vb[] = {v, b};
    m.SetCurrentStyle(ctx.step, 3);
    // The value is entered in degrees and the turn needs radians: 30 becomes about 0.5236. The ray
    // through B is the zero direction, and only V and B decide the group.
    AddTurnedRay(m, v, b, degrees * DegToRad, GroupRule(m, vb, 2));
    const int16_t d[] = {DescString, StringAngle, ' ',       DescRef1, DescRef0,      DescNewest, ' ',
                         '=',        ' ',         DescText1, ' ',      DescStyleNote, 3,          DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- parallels, perpendiculars and altitude feet -----------------------------------------

static int16_t StepPerpendicularOrParallel(TExecContext& ctx, std::string* description) {
    // References 0 to 2 are P and the two points A and B that give the direction, 3 is the line
    // record and 4 the kind. The line must be shown for every kind, although only the altitude
    // changes it, by adding its foot.
    TFigureModel& m = ctx.model;
    const int16_t p = ctx.DefinedPointRef(0), a = ctx.DefinedPointRef(1), b = ctx.DefinedPointRef(2);
    const int16_t line = ShownLineRef(ctx, 3);
    const int16_t kind = ctx.Ref(4);
    const bool knownKind = kind == KindParallel || kind == KindPerpendicular || kind == KindAltitude;
    if (p < 0 || a < 0 || b < 0 || line < 0 || !knownKind) return ReserveAndFail(m, CodeNotFound, 1, 1);
    if (!PlaneTablesFit(m, 1, 1, 0)) return ReserveAndFail(m, CodeNoRoom, 1, 1);
    const TVec2 P = m.points[p], A = m.points[a], B = m.points[b];
    TVec2 Q;
    if (m.IsHyperbolic()) {
        const int mode = kind == KindAltitude ? HypPerpFoot : HypPerpSecondPoint;
        // The altitude asks for the foot itself, so unlike the Euclidean branch no intersection
        // has to follow.
        if (HypPerpendicular(m.hypModel, A, B, P, Q, mode) != 0) return ReserveAndFail(m, CodeNotFound, 1, 1);
    } else {
        // With A = (0, 0), B = (2, 0) and P = (1, 3), d is about (2.469, 0), so the parallel gets
        // Q = (3.469, 3). The quarter turn makes d = (0, 2.469) and the perpendicular gets Q = (1,
        // 5.469).
        TVec2 d = PerpendicularLengthFactor * (B - A);
        if (kind != KindParallel) d = TVec2(-d.y, d.x);
        Q = P + d;
        if (kind == KindAltitude) {
            Real t = 0, s = 0;
            TVec2 foot;
            // For an altitude the first Q serves only to give the direction. The line PQ is cut
            // with AB and the foot takes its place: in the example above (1, 5.469) becomes (1,
            // 0). Without an intersection the step fails before anything is added.
            if (Vec2IntersectLines(P, Q, A, B, t, s, foot) != 0) return ReserveAndFail(m, CodeNotFound, 1, 1);
            Q = foot;
        }
    }
    const int16_t pab[] = {p, a, b};
    const int16_t q = AddPlanePoint(m, Q, GroupRule(m, pab, 3));
    m.SetCurrentStyle(ctx.step, 5);
    const bool full = kind != KindAltitude;
    AddPlaneLine(m, p, q, full, full);
    int16_t code = 0;
    // The foot also joins the record of the base line. If that record refuses it, the point and
    // the segment already exist and the description is still written, but the step returns
    // CodeNoRoom.
    if (kind == KindAltitude && !InsertPointInLine(m, q, line)) code = CodeNoRoom;
    const int16_t word = kind == KindParallel ? StringParallelTo : StringPerpendicularTo;
    const int16_t d[] = {DescRef0, DescNewest, ' ', DescString,    word, ' ',
                         DescRef1, DescRef2,   ' ', DescStyleNote, 5,    DescEnd};
    DescribeStep(ctx, description, d);
    return code;
}

// --- the Poincaré arc --------------------------------------------------------------------

static int16_t StepPoincareArc(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t circle = ShownCircleRef(ctx, 0);
    const int16_t p = ctx.DefinedPointRef(1), q = ctx.DefinedPointRef(2);
    int16_t kc = -1, kf = -1;
    // The circle K is known by its centre and its first listed point, and the count is tested
    // before that point is read.
    if (circle >= 0 && m.circles[circle].count >= 1) {
        kc = m.circles[circle].centre;
        kf = m.circles[circle].points[0];
    }
    if (p < 0 || q < 0 || !m.IsPointDefined(kc) || !m.IsPointDefined(kf))
        return ReserveAndFail(m, CodeNotFound, 3, 0, 1);
    if (m.LastCircle() + 1 >= CircleLimit) return ReserveAndFail(m, CodeTooManyCircles, 3, 0, 1);
    const TVec2 C = m.points[kc], F = m.points[kf], P = m.points[p], Q = m.points[q];
    const Real R = Vec2Distance(&C, &F);
    // Both points must lie inside K by at least Eps; a point on the circle is refused. The test is
    // negated as a whole so that a NaN distance, for which every comparison is false, is refused
    // as well.
    if (!(Vec2Distance(&C, &P) + Eps <= R && Vec2Distance(&C, &Q) + Eps <= R))
        return ReserveAndFail(m, CodeOutOfRange, 3, 0, 1);
    TGeodesic g;
    if (const int16_t code = Vec2OrthogonalCircle(C, F, P, Q, g)) return ReserveAndFail(m, code, 3, 0, 1);
    // A straight arc is a diameter of K: its centre point stands at K's centre.
    if (g.straight) g.centre = C;
    if (!PlaneTablesFit(m, 3, 0, 1)) return ReserveAndFail(m, CodeNoRoom, 3, 0, 1);
    const int16_t four[] = {p, q, kc, kf};
    const int16_t group = GroupRule(m, four, 4);
    // The order of these three additions matters: the description names the centre as the third
    // newest point and the ends as the second newest and the newest.
    const int16_t centre = AddPlanePoint(m, g.centre, group);
    const int16_t e1 = AddPlanePoint(m, g.end[0], group);
    const int16_t e2 = AddPlanePoint(m, g.end[1], group);
    // The signed angle at the centre from the first end to the second gives the extent of the arc,
    // so it has to start from the same end that AddCircle receives. For a diameter the centre lies
    // between the ends and the angle is a half turn.
    const Real degrees = Vec2SignedAngle(g.end[0], g.centre, g.end[1]) * RadiansToDegrees;
    const int16_t arc = m.AddCircle(centre, e1, degrees);
    TCircleRec& rec = m.circles[arc];
    rec.AddPoint(e2);
    // A diameter is marked as not curved, yet it keeps a centre and a radius like any other arc.
    rec.curved = g.straight ? 0 : 1;
    m.circleSizes[arc].radius = Vec2Distance(&g.centre, &g.end[0]);
    const int16_t d[] = {DescString,
                         StringArc,
                         ' ',
                         DescSecondNewest,
                         DescNewest,
                         ' ',
                         DescString,
                         StringThroughWord,
                         ' ',
                         DescRef1,
                         DescRef2,
                         ' ',
                         DescString,
                         StringCentre,
                         ' ',
                         DescThirdNewest,
                         ',',
                         ' ',
                         DescString,
                         StringPerpendicularTo,
                         ' ',
                         DescString,
                         StringCircleWord,
                         ' ',
                         DescLabel,
                         kc,
                         DescLabel,
                         kf,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- the hyperbolic parallels through a point ------------------------------------------------

namespace {

// The second point of the parallel from P towards the ideal point E.
TVec2 ParallelPoint(THypModel model, TVec2 P, TVec2 E) {
    // A geodesic meets the model's boundary at right angles, so its circle also passes through the
    // mirror image of P in that boundary. P, the image and E then fix the circle, and the result
    // is a point on it between P and E.
    TVec2 mirror;
    if (model == THypModel::Disk) {
        const Real r2 = Vec2Dot(&P, &P);
        // At the centre of the disk the image would lie at infinity and 1 / r2 would overflow or
        // divide by zero. The geodesic is a diameter there, so the point is taken straight along
        // E.
        if (r2 < EpsFine) return ParallelFraction * E;
        // Inversion in the unit circle: P = (0.5, 0) has r2 = 0.25 and the image (2, 0).
        mirror = (1 / r2) * P;
    } else {
        mirror = TVec2(P.x, -P.y);
    }
    TVec2 o;
    if (!Vec2Circumcenter(P, mirror, E, &o)) {
        // The parallel is straight in the model: along the diameter through P, or
        // the vertical line through P, towards E whichever side of P it lies.
        if (model == THypModel::Disk) return P + ParallelFraction * (E - P);
        // An end below P is approached by shrinking the height, an end above it by growing it in
        // the same ratio. For P.y = 2 the new height is 0.614 on the way down and about 6.51 on
        // the way up, so it stays positive in both cases.
        return E.y < P.y ? TVec2(P.x, HalfPlaneParallelFraction * P.y)
                         : TVec2(P.x, P.y / HalfPlaneParallelFraction);
    }
    TVec2 u = P - o;
    // Turning about the circle's centre keeps the point on the geodesic, and a fraction below 1
    // stops it short of the ideal end: an arc of 100 degrees is followed for 69.3. The sign of the
    // angle gives the direction towards E.
    Vec2Rotate(&u, ParallelFraction * Vec2SignedAngle(P, o, E));
    return o + u;
}

} // namespace

// The geometry comes from P and the stored curve of the line, so the line needs an entry in
// segmentCurves. A and B must be defined but serve only to choose the group.
static int16_t StepHyperbolicParallels(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t p = ctx.DefinedPointRef(0), a = ctx.DefinedPointRef(1), b = ctx.DefinedPointRef(2);
    const int16_t line = ShownLineRef(ctx, 3);
    if (!m.IsHyperbolic() || p < 0 || a < 0 || b < 0 || line < 0 || line >= m.segmentCurves.size())
        return ReserveAndFail(m, CodeNotFound, 2, 2);
    if (!PlaneTablesFit(m, 2, 2, 0)) return ReserveAndFail(m, CodeNoRoom, 2, 2);
    const TModelCurve& curve = m.segmentCurves[line];
    // The ends are copied before the loop because AddPlaneLine writes to segmentCurves while it
    // runs.
    const TVec2 ends[2] = {curve.points[0], curve.points[1]};
    const int16_t pab[] = {p, a, b};
    const int16_t group = GroupRule(m, pab, 3);
    m.SetCurrentStyle(ctx.step, 4);
    for (const TVec2& e : ends) {
        // The first pass heads for the curve's first end and the second for the other, which makes
        // their points the second newest and the newest in the description.
        const int16_t q = AddPlanePoint(m, ParallelPoint(m.hypModel, m.points[p], e), group);
        AddPlaneLine(m, p, q, false, true);
    }
    const int16_t d[] = {
        DescRef0, DescSecondNewest, ' ', DescString, StringParallelTo, ' ', DescText1, ';', ' ',
        DescRef0, DescNewest,       ' ', DescString, StringParallelTo, ' ', DescText1, ' ', DescStyleNote,
        4,        DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- hypercycle and horocycle ------------------------------------------------------------------

namespace {

// A shown record with a single point and the given colour; the shape of the curve is worked out
// separately by the caller.
TSegmentRec CurveThrough(int16_t point, int16_t colour) {
    TSegmentRec r;
    r.count = 1;
    r.points[0] = point;
    r.shown = 1;
    r.pen = TPenAttr{colour, 1, 0};
    return r;
}

} // namespace

static int16_t StepHypercycle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t line = ShownLineRef(ctx, 0), a = ctx.DefinedPointRef(1);
    int16_t first = -1, last = -1;
    // The size test covers the curve entry of the line. LineEnds runs last, once the line index is
    // known to be valid, and its two points are needed only for the description.
    if (!m.IsHyperbolic() || line < 0 || a < 0 || line >= m.segmentCurves.size() ||
        !LineEnds(m, line, first, last))
        return ReserveAndFail(m, CodeNotFound, 0, 0, 0, 1);
    if (m.LastHypercycle() >= m.HypercycleCap()) return ReserveAndFail(m, CodeNoRoom, 0, 0, 0, 1);
    // Reserving moves LastHypercycle() on to the new slot, so the index must be read afterwards;
    // read before, it would name the previous hypercycle and overwrite it.
    m.ReserveObjects(0, 0, 0, 1, 0);
    const int16_t n = m.LastHypercycle();
    m.hypercycles[n] = CurveThrough(a, ColourDarkBlue);
    m.HypercycleCurve(n, line, a);
    const int16_t d[] = {
        DescString, StringHypercycleWord, ' ', '(', DescLabel, first, DescLabel, last, ',', DescRef1, ')',
        DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

static int16_t StepHorocycle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t r0 = ctx.DefinedPointRef(0), r1 = ctx.DefinedPointRef(1);
    const int16_t line = ShownLineRef(ctx, 2), a = ctx.DefinedPointRef(3);
    if (!m.IsHyperbolic() || r0 < 0 || r1 < 0 || line < 0 || a < 0)
        return ReserveAndFail(m, CodeNotFound, 0, 0, 0, 0, 1);
    // The point the horocycle passes through must be listed on the referenced line. Lying on it by
    // position is not enough, and after this test the line plays no further part.
    if (m.segments[line].IndexOf(a) < 0) return ReserveAndFail(m, CodeInconsistent, 0, 0, 0, 0, 1);
    if (m.LastHorocycle() >= m.HorocycleCap()) return ReserveAndFail(m, CodeNoRoom, 0, 0, 0, 0, 1);
    m.ReserveObjects(0, 0, 0, 0, 1);
    const int16_t n = m.LastHorocycle();
    m.horocycles[n] = CurveThrough(a, ColourKiwi);
    // The curve is computed from the two points of references 0 and 1 and the point a.
    m.HorocycleCurve(n, r0, r1, a);
    const int16_t d[] = {DescString, StringHorocycleWord, ' ', '(', DescText1, ',', DescRef3, ')', DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- the common perpendicular ---------------------------------------------------------------------

static int16_t StepCommonPerpendicular(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t l1 = ShownLineRef(ctx, 0), l2 = ShownLineRef(ctx, 1);
    int16_t f1 = -1, e1 = -1, f2 = -1, e2 = -1;
    TVec2 foot1, foot2;
    // The order of the tests is needed: LineEnds fills in the four point indices that
    // HypCommonPerpendicular then uses. Lines that cross or share an ideal end have no common
    // perpendicular, and a false result ends the step with CodeNotFound.
    if (!m.IsHyperbolic() || l1 < 0 || l2 < 0 || !LineEnds(m, l1, f1, e1) || !LineEnds(m, l2, f2, e2) ||
        !HypCommonPerpendicular(m.hypModel, m.points[f1], m.points[e1], m.points[f2], m.points[e2], foot1,
                                foot2))
        return ReserveAndFail(m, CodeNotFound, 2, 1);
    if (!PlaneTablesFit(m, 2, 1, 0)) return ReserveAndFail(m, CodeNoRoom, 2, 1);
    const int16_t four[] = {f1, e1, f2, e2};
    const int16_t group = GroupRule(m, four, 4);
    const int16_t p1 = AddPlanePoint(m, foot1, group);
    const int16_t p2 = AddPlanePoint(m, foot2, group);
    // A full line refuses the foot: the caller rolls the step back. Both feet join
    // their lines or neither does, so no line keeps a point that is given back.
    int16_t code = 0;
    if (!InsertPointInLine(m, p1, l1)) {
        code = CodeNoRoom;
    } else if (!InsertPointInLine(m, p2, l2)) {
        // The first foot was accepted before the second was refused, so it is taken out again
        // here.
        m.segments[l1].RemovePoint(p1);
        code = CodeNoRoom;
    }
    m.SetCurrentStyle(ctx.step, 3);
    // The line is added even after a foot was refused, so from here on the step has made its two
    // points and one line whatever code it returns.
    AddPlaneLine(m, p1, p2, true, true);
    const int16_t d[] = {DescSecondNewest, DescNewest, ' ',       DescString, StringPerpendicularTo, ' ',
                         DescText1,        ',',        DescText2, ' ',        DescStyleNote,         3,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return code;
}

std::span<const TExecutorRow> PlaneConstructionRows() {
    // The returned span only refers to this table, which must therefore be static to outlive the
    // call. Each row ties a step's number to the function that executes it.
    static constexpr TExecutorRow rows[] = {
        {106, ExecLevelFigrC2Win, StepPointInTriangle},
        {113, ExecLevelFigrC2Win, StepBisectAngle},
        {114, ExecLevelFigrC2Win, StepAngleByValue},
        {115, ExecLevelFigrC2Win, StepPerpendicularOrParallel},
        {118, ExecLevelFigrC2Win, StepPoincareArc},
        {119, ExecLevelFigrC2Win, StepHyperbolicParallels},
        {130, ExecLevelFigrC2Win, StepHypercycle},
        {138, ExecLevelFigrC2Win, StepHorocycle},
        {139, ExecLevelFigrC2Win, StepCommonPerpendicular},
    };
    return rows;
}

} // namespace kv
