// Figures whose measures the user types: the regular and star polygon, the segment of
// given length and direction, the point grid, the circle by centre and radius, the arc
// to a point and the arc of a given angle; and the copy of a subfigure and the vector
// sum. What such a figure leaves free (a polygon's first vertices, a segment's first
// point, a grid's origin, a copy's turn and centre) is drawn at the first execution
// and kept in the point slots, as the random figures keep theirs.
//
// Counts come from the step and are checked at every execution: a count outside its
// range gives 17 and reserves what the step would have made, as far as it fits.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "kernel/RegularPolygon.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/RandomDraws.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// Typed lengths and angles below this are refused, so zero and negative values fail the same test.
// The circle step also compares a squared distance from the disk's centre with it.
constexpr Real NearZero = static_cast<Real>(1e-16);
// An absolute tolerance on distances in the current geometry; it does not scale with the size of
// the figure.
constexpr Real SameDistance = static_cast<Real>(1e-13);

// Description words.
constexpr int StringRegularPolygon = 3332;
constexpr int StringGrid = 3333;
constexpr int StringCopy = 3334;
constexpr int StringMagnified = 3335;
constexpr int StringThrough = 3336;
constexpr int StringRadius = 3337;

// Step limits.
constexpr int CircleCountLimit = 1000;

// The step's text `field` as a number: 0, CodeEmptyField, or 1.
int16_t Number(TExecContext& ctx, int field, Real& value) {
    return EvalStepNumber(ctx, field, value);
}

// The first slot after the last registered point. Steps write coordinates here before they add the
// points, so room must be checked before anything is stored. On a replay the slots are read for
// what the first execution drew.
TVec2* Slots(TFigureModel& m) {
    return &m.points[m.LastPoint() + 1];
}

// The model is consulted only when the window is hyperbolic, so a Euclidean window gives false
// whatever hypModel holds.
bool HalfPlane(const TFigureModel& m) {
    return m.IsHyperbolic() && m.hypModel == THypModel::HalfPlane;
}

Real Distance(const TFigureModel& m, TVec2 p, TVec2 q) {
    return PlaneDistance(m.IsHyperbolic(), m.hypModel, p, q);
}

// p turned about c by `radians`, in the window's geometry.
TVec2 TurnedAbout(const TFigureModel& m, TVec2 c, TVec2 p, Real radians) {
    if (m.IsHyperbolic()) {
        TVec2 x;
        HypRotateAbout(m.hypModel, c, p, radians, x);
        return x;
    }
    // In the Euclidean plane the offset from c is turned and added back, so p keeps its distance
    // from c.
    TVec2 v = p - c;
    Vec2Rotate(&v, radians);
    return c + v;
}

// --- 55 regular and star polygon --------------------------------------------------------------

// The vertices of a hyperbolic star {n/k} (k > 1): on a circle about a random centre,
// visited with stride k, each component of a compound star one base angle further.
void HypStarVertices(TExecContext& ctx, TVec2* P, int n, int k, Real side) {
    TFigureModel& m = ctx.model;
    TRandomDraws d(ctx);
    // Both coordinates stay within 0.3, so the centre is at most about 0.42 from the origin, well
    // inside the unit disk.
    const Real third = static_cast<Real>(0.3);
    // x is drawn in a statement of its own because C++ leaves the evaluation order of arguments
    // open. Two draws inside one constructor call could swap x and y between builds.
    const Real x = d.Between(-third, third);
    TVec2 centre(x, d.Between(-third, third));
    // The bounds of the draw are meant for the disk, so the centre is drawn there and converted
    // afterwards.
    if (HalfPlane(m)) DiskToHalfPlane(centre);
    // sinh(R) sin(pi k / n) = sinh(s / 2) in the right triangle of a side.
    const Real R = asinhl(sinhl(side / 2) / sinl(Pi80 * k / n));
    // The star is first laid out about the model's origin, where a hyperbolic circle is a
    // Euclidean one with the same centre. Its radius therefore only needs converting from
    // hyperbolic length.
    const Real r = HypDistanceToRadius(R);
    // The star falls into gcd(n, k) separate components. For {6/2} that is 2: c = 0 visits
    // positions 0, 2, 4 and c = 1 visits 1, 3, 5, giving two triangles. When n and k have no
    // common factor, a single round visits all n positions.
    const int g = std::gcd(n, k);
    int at = 0;
    for (int c = 0; c < g; ++c)
        for (int j = 0; j < n / g; ++j) {
            // The quarter turn puts the first vertex straight above the origin; j * k + c then
            // counts base angles of 360 / n degrees.
            const Real a = Pi80 / 2 + 2 * Pi80 * (static_cast<Real>(j) * k + c) / n;
            TVec2 v(r * cosl(a), r * sinl(a));
            MoveFromOrigin(m.hypModel, centre, v);
            P[at++] = v;
        }
}

int16_t StepRegularPolygon(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int n = s.refs[0];
    const bool star = s.variant != 0;
    // This reference has two uses: for a star it is the stride k, for a plain polygon in the
    // hyperbolic plane the value 2 selects the typed angle as the measure instead of the side.
    const int mode = s.refs[1];
    const int k = star ? mode : 1;
    // A polygon needs three vertices and a star a step between 1 and n - 1; neither
    // may pass the tables.
    int16_t code = n < 3 || k < 1 || k >= n ? CodeOutOfRange : FigureRoom(m, n, n);
    Real side = 0, alpha = 0;
    // Text 0 must hold a positive number even in angle mode, where the side read here is replaced
    // later. Each test runs only while code is 0, so the first failure is the one reported.
    if (!code) code = Number(ctx, 0, side);
    if (!code && side < NearZero) code = CodePositiveValue;
    const bool angleMode = m.IsHyperbolic() && !star && mode == 2;
    if (!code && m.IsHyperbolic()) {
        // Side and angle determine each other in a hyperbolic regular polygon, so one is computed
        // from the other here.
        if (angleMode) {
            Real degrees = 0;
            code = Number(ctx, 1, degrees);
            if (!code && degrees < NearZero) code = CodePositiveValue;
            // The angle sum must stay below that of a Euclidean polygon.
            if (!code && n * (180 - degrees) < 360 + static_cast<Real>(1e-13)) code = CodeInconsistent;
            if (!code) {
                alpha = degrees * DegToRad80;
                // h is cosh(side / 2). The angle test above keeps it greater than 1, so the square
                // root is real. For n = 4 and 60 degrees, h = 0.7071 / 0.5 = 1.414 and the side is
                // 2 ln(1.414 + 1) = 1.763.
                const Real h = cosl(Pi80 / n) / sinl(alpha / 2);
                side = 2 * logl(h + sqrtl(h * h - 1));
            }
        } else {
            // The same relation solved for the angle. The clamp keeps rounding from pushing the
            // argument outside the domain of asinl. As the side shrinks to 0 the angle nears the
            // Euclidean one, 90 degrees for a square.
            alpha = 2 * asinl(std::clamp(cosl(Pi80 * k / n) / coshl(side / 2), Real{-1}, Real{1}));
        }
    }
    // Only the first execution draws and places vertices. Later ones repeat the checks above and
    // go on with what the slots hold.
    if (!code && ctx.firstExecution) {
        TVec2* P = Slots(m);
        TRandomDraws d(ctx);
        if (m.IsHyperbolic() && k > 1) {
            HypStarVertices(ctx, P, n, k, side);
        } else if (m.IsHyperbolic()) {
            const Real third = static_cast<Real>(0.3);
            const Real x = d.Between(-third, third);
            P[0] = TVec2(x, d.Between(-third, third));
            // A provisional second vertex: P[0] turned a quarter about the origin and doubled. It
            // stays inside the disk, at most about 0.85 from the origin, and differs from P[0]
            // unless P[0] is the origin itself.
            P[1] = 2 * TVec2(-P[0].y, P[0].x);
            // Both points must be in the window's model before the distance between them is set in
            // that model.
            if (HalfPlane(m)) {
                DiskToHalfPlane(P[0]);
                DiskToHalfPlane(P[1]);
            }
            if (!HypPointAtDistance(m.hypModel, P[0], P[1], side)) code = CodeCoincident;
            if (!code) code = HypRegularPolygon(m.hypModel, P, n, alpha);
        } else {
            const TViewBox box = ctx.Geometry().ViewBox();
            const Real fifth = static_cast<Real>(0.2);
            // The first vertex lies within a fifth of the half width and half height around the
            // window's centre, so the figure starts near the middle at any zoom.
            const Real x = box.centre.x + d.Between(-fifth, fifth) * box.halfWidth;
            P[0] = TVec2(x, box.centre.y + d.Between(-fifth, fifth) * box.halfHeight);
            // The direction of the first side. With n = 4 and k = 1 it is 135 + 90 = 225 degrees.
            const Real theta = 3 * Pi80 * k / n + Pi80 / 2;
            P[1] = P[0] + side * TVec2(cosl(theta), sinl(theta));
            if (!Vec2SetDistance(&P[0], &P[1], side)) code = CodeCoincident;
            if (!code && Vec2StarPolygon(P, static_cast<int16_t>(n), static_cast<int16_t>(k), side, false))
                code = CodeCoincident;
        }
    }
    // Without room nothing is written: the command drops the step as it is.
    if (code) {
        // n may itself be the refused value, so the count is capped at the table size. A polygon
        // has as many sides as vertices, so one count serves for both.
        const int count = std::min(n, static_cast<int>(MaxPoints));
        if (IsRoomRefusal(code)) return RefuseForRoom(ctx, code, count, count);
        ReserveFitting(m, count, count);
        return code;
    }
    m.randomFigureFlag = true;
    m.SetCurrentStyle(s, 3);
    // The coordinates are already in the slots, so only the count, a new group and the stride are
    // handed over.
    if (m.AddPolygon(n, m.NextGroup(), k) != n) return CodeOutOfLabels;
    if (description) {
        // The longest wording, a hyperbolic star, takes 12 + 3 + 3 + 1 + 5 = 24 entries. Anything
        // added to the pieces below must keep the total within 32.
        int16_t codes[32];
        int c = 0;
        for (int16_t v : {int16_t{4}, static_cast<int16_t>(n), int16_t{32}, int16_t{61}, int16_t{32},
                          int16_t{5}, static_cast<int16_t>(StringRegularPolygon), int16_t{32}, int16_t{40},
                          int16_t{23}, static_cast<int16_t>(n), int16_t{59}})
            codes[c++] = v;
        if (star) {
            codes[c++] = 23;
            codes[c++] = static_cast<int16_t>(mode);
            codes[c++] = 59;
        }
        if (angleMode) {
            for (int16_t v : {int16_t{5}, static_cast<int16_t>(StringAngle), int16_t{32}, int16_t{2}})
                codes[c++] = v;
        } else {
            if (m.IsHyperbolic())
                for (int16_t v : {int16_t{5}, static_cast<int16_t>(StringLength), int16_t{32}})
                    codes[c++] = v;
            codes[c++] = 1;
        }
        for (int16_t v : {int16_t{41}, int16_t{32}, int16_t{30}, int16_t{3}, int16_t{0}})
            codes[c++] = v;
        DescribeStep(ctx, description, std::span<const int16_t>(codes, static_cast<size_t>(c)));
    }
    return 0;
}

// --- 64 segment of given length and direction ------------------------------------------------

int16_t StepSegmentByLength(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    Real length = 0, degrees = 0;
    int16_t code = Number(ctx, 0, length);
    // A length of zero would make both ends coincide, and a negative one would reverse the typed
    // direction.
    if (!code && length < NearZero) code = CodeCannotUnderstand;
    if (!code) code = Number(ctx, 1, degrees);
    if (code) {
        // Two points and one segment, the same counts a successful run adds.
        m.ReserveObjects(2, 1, 0, 0, 0);
        return code;
    }
    // This must come before the write to P[1], which happens at every execution and uses the
    // second free slot.
    if (const int16_t room = FigureRoom(m, 2, 1)) return RefuseForRoom(ctx, room, 2, 1);
    TVec2* P = Slots(m);
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        const TViewBox box = ctx.Geometry().ViewBox();
        // The offset from the window's centre is at most a tenth of a unit each way and, unlike
        // the polygon's, does not scale with the window. A draw of 0.25 gives 0.05.
        const Real y = box.centre.y + static_cast<Real>(0.1) * (1 - 2 * d.Unit());
        P[0] = TVec2(box.centre.x + static_cast<Real>(0.1) * (1 - 2 * d.Unit()), y);
    }
    // The second point follows the texts at every replay.
    P[1] = P[0] + length * TVec2(cosl(degrees * DegToRad80), sinl(degrees * DegToRad80));
    // Taken before AddPoints, because LastPoint() moves on once the two points are registered.
    const int16_t first = static_cast<int16_t>(m.LastPoint() + 1);
    if (m.AddPoints(2, m.NextGroup(), false, 0, 0) != 2) return CodeOutOfLabels;
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t seg = m.AddSegment(first, static_cast<int16_t>(first + 1));
    if (m.IsHyperbolic()) m.HyperbolicSegmentCurve(seg, first, static_cast<int16_t>(first + 1));
    const int16_t codes[] = {DescLastLabels,
                             2,
                             ' ',
                             '=',
                             ' ',
                             DescString,
                             StringSegmentWord,
                             ' ',
                             '(',
                             DescText1,
                             ';',
                             DescText2,
                             ' ',
                             DescString,
                             StringDegreesWord,
                             ')',
                             ' ',
                             DescStyleNote,
                             3,
                             DescEnd};
    DescribeStep(ctx, description, codes);
    return 0;
}

// --- 66 grid ----------------------------------------------------------------------------------

int16_t StepGrid(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int cols = s.refs[0], rows = s.refs[1];
    const bool lines = s.variant != 0;
    // Shared by the refusals that are not about room. The counts may be the very values at fault,
    // so they are clamped first: -3 columns count as 0. With lines there is one segment for each
    // row and each column, hence c + r.
    auto refuse = [&](int16_t code) {
        const int c = std::clamp(cols, 0, GridMaxCount), r = std::clamp(rows, 0, GridMaxCount);
        ReserveFitting(m, c * r, lines ? c + r : 0);
        return code;
    };
    if (cols < GridMinCount || cols > GridMaxCount || rows < GridMinCount || rows > GridMaxCount)
        return refuse(CodeOutOfRange);
    Real width = 0, height = 0, degrees = 0;
    int16_t code = Number(ctx, 0, width);
    if (!code) code = Number(ctx, 1, height);
    if (!code) code = Number(ctx, 2, degrees);
    // Only the two sizes must be positive; the angle may be any number.
    if (!code && (width < NearZero || height < NearZero)) code = CodeCannotUnderstand;
    if (code) return refuse(code);
    if (const int16_t room = FigureRoom(m, cols * rows, lines ? cols + rows : 0))
        return RefuseForRoom(ctx, room, cols * rows, lines ? cols + rows : 0);
    const Real theta = degrees * DegToRad80;
    // u runs along a row and v is u turned by a quarter, so the grid is rectangular at any angle.
    const TVec2 u(cosl(theta), sinl(theta)), v(-sinl(theta), cosl(theta));
    // n points in a row leave n - 1 gaps: width 6 with 4 columns gives steps of 2. The range test
    // has to come first, since a single row or column would divide by zero here.
    const TVec2 colStep = (width / (cols - 1)) * u, rowStep = (height / (rows - 1)) * v;
    TVec2* P = Slots(m);
    // On a replay the slot still holds the grid's first point, so the whole grid is rebuilt from
    // it and the current texts. It is copied by value because the loop below writes to P[0] as
    // well.
    TVec2 origin = P[0];
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        const TViewBox box = ctx.Geometry().ViewBox();
        const Real y = box.centre.y - d.Unit() * box.halfHeight;
        origin = TVec2(box.centre.x - d.Unit() * box.halfWidth, y);
    }
    // Points are stored row by row: with 4 columns, row 2 and column 1 are at index 2 * 4 + 1 = 9.
    // The line builder below depends on this order.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            P[i * cols + j] = origin + static_cast<Real>(i) * rowStep + static_cast<Real>(j) * colStep;
    const int first = m.LastPoint() + 1;
    if (m.AddPoints(cols * rows, m.NextGroup(), false, 0, 0) != cols * rows) return CodeOutOfLabels;
    if (lines) {
        m.SetCurrentStyle(s, 3);
        // Builds one grid line from a start index and a stride, 1 along a row and cols along a
        // column. With first = 10, 4 columns and 3 rows, the second column starts at 11 and holds
        // 11, 15, 19.
        auto line = [&](int start, int stride, int count) {
            const int16_t a = static_cast<int16_t>(start),
                          b = static_cast<int16_t>(start + stride * (count - 1));
            // AddSegment is given only the two ends, so the record's point list is rewritten to
            // hold the points between them too, in order along the line.
            const int16_t index = m.AddSegment(a, b);
            TSegmentRec& rec = m.segments[index];
            for (int t = 0; t < count; ++t)
                rec.points[t] = static_cast<int16_t>(start + stride * t);
            // Entries past the count are set to -1 so that they name no point. The list must be
            // able to hold GridMaxCount entries; raising that limit needs a matching array.
            std::fill(rec.points + count, std::end(rec.points), int16_t{-1});
            rec.count = static_cast<int16_t>(count);
            if (m.IsHyperbolic()) m.HyperbolicSegmentCurve(index, a, b);
        };
        for (int i = 0; i < rows; ++i)
            line(first + i * cols, 1, cols);
        for (int j = 0; j < cols; ++j)
            line(first + j, cols, rows);
    }
    if (description) {
        const int16_t codes[] = {DescLabel,
                                 static_cast<int16_t>(first),
                                 '-',
                                 DescNewest,
                                 ' ',
                                 '=',
                                 ' ',
                                 DescNumber,
                                 static_cast<int16_t>(cols),
                                 '-',
                                 DescString,
                                 StringBy,
                                 '-',
                                 DescNumber,
                                 static_cast<int16_t>(rows),
                                 ' ',
                                 DescString,
                                 StringGrid,
                                 ' ',
                                 '(',
                                 DescText1,
                                 ';',
                                 DescText2,
                                 ';',
                                 DescText3,
                                 ' ',
                                 DescString,
                                 StringDegreesWord,
                                 ')',
                                 ' ',
                                 DescStyleNote,
                                 3,
                                 DescEnd};
        DescribeStep(ctx, description, codes);
    }
    return 0;
}

// --- 90 copy of a subfigure ---------------------------------------------------------------------

int16_t StepCopySubfigure(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    m.SelectLabels(CopySubfigureVertices(s));
    // The last indexes before anything is added. They go to FinishImageStep, and p also gives the
    // number of new points for the description.
    const int p = m.LastPoint(), l = m.LastSegment(), c = m.LastCircle();
    TGeometryHooks& geometry = ctx.Geometry();
    geometry.CopyPointsForImages(ctx);
    if (ctx.firstExecution) {
        TRandomDraws d(ctx);
        // The angle is drawn even when the variant does not use it, so the draws for the centre
        // come at the same place in the sequence either way.
        const Real phi = d.Unit() * 2 * Pi80;
        const TViewBox box = ctx.Geometry().ViewBox();
        // The centre may fall anywhere in the window: with box centre 0, half width 10 and a draw
        // of 0.75, x is -10 + 15 = 5.
        const Real x = box.centre.x - box.halfWidth + 2 * box.halfWidth * d.Unit();
        const TVec2 o(x, box.centre.y - box.halfHeight + 2 * box.halfHeight * d.Unit());
        const Real factor = s.reals[0];
        TImageWork& work = geometry.Images();
        for (int i = 0; i <= p; ++i) {
            if (!m.selected[i]) continue;
            // Scaling and turning share the centre o. With factor 2, o = (1, 1) and a point (3,
            // 2), v is (4, 2) and the unturned copy lands at (5, 3).
            TVec2 v = factor * (m.points[i] - o);
            if (s.variant) Vec2Rotate(&v, phi);
            work.copy[i] = o + v;
        }
    }
    m.NextGroup();
    // The objects of the copy are made here, so the description must wait until this has
    // succeeded; LastPoint() then counts them.
    if (const int16_t code = FinishImageStep(ctx, StepTypeCopySubfigure, p, l, c, -1)) return code;
    if (description) {
        const int16_t codes[] = {DescLastLabelsUpTo,
                                 static_cast<int16_t>(std::clamp(m.LastPoint() - p, 0, MaxPoints - 1)),
                                 12,
                                 ' ',
                                 '=',
                                 ' ',
                                 DescString,
                                 StringCopy,
                                 ' ',
                                 '(',
                                 DescText2,
                                 ')',
                                 ' ',
                                 DescString,
                                 StringMagnified,
                                 ' ',
                                 DescText1,
                                 DescEnd};
        DescribeStep(ctx, description, codes);
    }
    return 0;
}

// --- 92 circle by centre and radius ------------------------------------------------------------

int16_t StepCircleCentreRadius(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    Real r = 0;
    // The last failing test gives the code.
    int16_t code = Number(ctx, 0, r);
    if (!code && r < NearZero) code = CodePositiveValue;
    const int16_t c = ctx.DefinedPointRef(0);
    if (c < 0) code = CodeNotFound;
    // LastCircle() + 1 is the number of circles in use. With a cap of 500 the step still runs when
    // the last index is 499 and is refused at 500; the fixed limit of 1000 applies whatever the
    // cap.
    if (m.LastCircle() + 1 >= std::min(CircleCountLimit, m.CircleCap() + 1)) code = CodeNoRoom;
    // The step adds a point on the circle besides the circle itself. Unlike the two tests above,
    // this one does not replace an earlier code.
    if (!code && m.LastPoint() >= MaxPoints - 1) code = CodeOutOfLabels;
    if (code) {
        m.ReserveObjects(1, 0, 1, 0, 0);
        return code;
    }
    const int k = ctx.Ref(1);
    const TVec2 C = m.points[c];
    TVec2 P;
    if (!m.IsHyperbolic()) {
        // k counts ten-thousandths of a full turn, so 2500 puts the point a quarter turn from the
        // x direction.
        const Real psi = 2 * Pi80 * static_cast<Real>(0.0001) * k;
        P = C + r * TVec2(cosl(psi), sinl(psi));
    } else {
        TVec2 P0;
        if (HalfPlane(m)) {
            // Along a vertical line of the half-plane, distance is the logarithm of the ratio of
            // heights. Multiplying the height by e^r therefore moves exactly r upwards: from
            // height 2 with r = 1 to about 5.44.
            P0 = TVec2(C.x, C.y * expl(r));
        } else {
            const Real rho = sqrtl(C.x * C.x + C.y * C.y);
            if (rho * rho < NearZero) {
                // No outward direction at the centre of the disk: along +x.
                P0 = TVec2(tanhl(r / 2), 0);
            } else {
                // Moves C outwards along its own ray by hyperbolic distance r; dividing by rho
                // turns C into a unit direction. With rho = 0.5 and r = ln 2, E is 3 and the new
                // radius is 2.5 / 3.5 = 0.714.
                const Real E = expl(r) * (rho + 1);
                P0 = ((E + rho - 1) / (E + 1 - rho) / rho) * C;
            }
        }
        // Turning about C keeps the distance r, so whatever k is, the point stays on the required
        // circle.
        HypRotateAbout(m.hypModel, C, P0, static_cast<Real>(k), P);
    }
    if (m.AddPoint(P.x, P.y, PointGroupFixed, -1) < 0) {
        m.ReserveObjects(1, 0, 1, 0, 0);
        return CodeOutOfLabels;
    }
    const int16_t point = m.LastPoint();
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t circle = m.AddCircle(c, point, 360);
    m.circleSizes[circle].radius = Distance(m, C, P);
    const int16_t codes[] = {DescString, StringCircleWord, ' ', DescString,    StringThrough,
                             ' ',        DescNewest,       ' ', DescString,    StringCentre,
                             ' ',        DescRef0,         ' ', DescString,    StringRadius,
                             ' ',        DescText1,        ' ', DescStyleNote, 3,
                             DescEnd};
    DescribeStep(ctx, description, codes);
    return 0;
}

// --- 93 arc to a point ------------------------------------------------------------------------

int16_t StepArcToPoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1), c = ctx.DefinedPointRef(2);
    int16_t code = a < 0 || b < 0 || c < 0 ? CodeNotFound : int16_t{0};
    if (!code && m.LastCircle() + 1 >= std::min(CircleCountLimit, m.CircleCap() + 1)) code = CodeNoRoom;
    // The end point c must be as far from the centre a as the start b, or it would not lie on the
    // arc. The leading !code also keeps undefined references from being used as indexes.
    if (!code &&
        fabsl(Distance(m, m.points[a], m.points[b]) - Distance(m, m.points[a], m.points[c])) > SameDistance)
        code = CodeInconsistent;
    if (code) {
        // The arc joins points that already exist, so only a circle is reserved.
        m.ReserveObjects(0, 0, 1, 0, 0);
        return code;
    }
    const TVec2 A = m.points[a], B = m.points[b], C = m.points[c];
    Real radians = m.IsHyperbolic() ? HypAngle(m.hypModel, B, A, C) : Vec2SignedAngle(B, A, C);
    // The angle from b to c is signed. A nonzero variant asks for the positive way round, so -90
    // degrees becomes 270; otherwise the sign is kept.
    if (ctx.step.variant && radians < 0) radians += 2 * Pi80;
    m.SetCurrentStyle(ctx.step, 3);
    // AddCircle takes the opening in degrees, while the hyperbolic extent below is stored in
    // radians.
    const int16_t circle = m.AddCircle(a, b, radians / DegToRad80);
    m.circles[circle].AddPoint(c);
    if (m.IsHyperbolic()) m.circleSizes[circle].extent = radians;
    m.circleSizes[circle].radius = Distance(m, A, B);
    const int16_t codes[] = {DescRef1,  DescRef2, ' ',           '=',        ' ',          DescString,
                             StringArc, ';',      ' ',           DescString, StringCentre, ' ',
                             DescRef0,  ' ',      DescStyleNote, 3,          DescEnd};
    DescribeStep(ctx, description, codes);
    return 0;
}

// --- 94 arc of a given angle -------------------------------------------------------------------

int16_t StepArcByAngle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    // The last failing test gives the code.
    int16_t code =
        m.LastCircle() + 1 >= std::min(CircleCountLimit, m.CircleCap() + 1) ? CodeNoRoom : int16_t{0};
    Real degrees = 0;
    // A bad number replaces the missing-room code, and an undefined point below replaces both. The
    // label test at the end speaks only when nothing else has failed.
    if (const int16_t fault = Number(ctx, 0, degrees)) code = fault;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    if (a < 0 || b < 0) code = CodeNotFound;
    if (!code && m.LastPoint() >= MaxPoints - 1) code = CodeOutOfLabels;
    if (code) {
        m.ReserveObjects(1, 0, 1, 0, 0);
        return code;
    }
    const Real radians = degrees * DegToRad80;
    const TVec2 P = TurnedAbout(m, m.points[a], m.points[b], radians);
    const int16_t ga = m.defs[a].group;
    // The new point joins the group of a and b only when both share a group numbered 1 or higher.
    // Groups 3 and 3 give 3, while 3 and 4 give PointGroupFixed.
    const int16_t group = ga >= 1 && ga == m.defs[b].group ? ga : PointGroupFixed;
    if (m.AddPoint(P.x, P.y, group, -1) < 0) {
        m.ReserveObjects(1, 0, 1, 0, 0);
        return CodeOutOfLabels;
    }
    const int16_t p = m.LastPoint();
    m.SetCurrentStyle(ctx.step, 3);
    const int16_t circle = m.AddCircle(a, b, degrees);
    m.circles[circle].AddPoint(p);
    if (m.IsHyperbolic()) m.circleSizes[circle].extent = radians;
    m.circleSizes[circle].radius = Distance(m, m.points[a], m.points[b]);
    // Reference 2 affects only the wording: when it is 0 or more, the typed angle is left out of
    // the description. The arc is the same in both cases.
    if (ctx.Ref(2) >= 0) {
        const int16_t codes[] = {DescRef1,  DescNewest, ' ',           '=',        ' ',          DescString,
                                 StringArc, ';',        ' ',           DescString, StringCentre, ' ',
                                 DescRef0,  ' ',        DescStyleNote, 3,          DescEnd};
        DescribeStep(ctx, description, codes);
    } else {
        const int16_t codes[] = {DescRef1,      DescNewest, ' ',          '=',       ' ',      DescString,
                                 StringArc,     ' ',        '(',          DescText1, ')',      ';',
                                 ' ',           DescString, StringCentre, ' ',       DescRef0, ' ',
                                 DescStyleNote, 3,          DescEnd};
        DescribeStep(ctx, description, codes);
    }
    return 0;
}

// --- 208 vector sum ---------------------------------------------------------------------------

int16_t StepVectorSum(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int k = ctx.Ref(0);
    // The pairs and the base must lie within the references.
    if (k < 1 || k > VectorSumMaxPairs) {
        m.ReserveObjects(1, 1, 0, 0, 0);
        return CodeOutOfRange;
    }
    int16_t list[StepRefCount];
    // References 1 to 2k are the start and end points of the k vectors, and reference 2k + 1 is
    // the base. With k = 2, list[0..1] and list[2..3] are the pairs and list[4] is the base.
    int16_t code = ctx.DefinedPointRefs(1, 2 * k + 1, list);
    if (code) {
        m.ReserveObjects(1, 1, 0, 0, 0);
        return code;
    }
    if (const int16_t room = FigureRoom(m, 1, 1)) return RefuseForRoom(ctx, room, 1, 1);
    const int16_t o = list[2 * k];
    // The sum starts at the base and adds end minus start for each pair: base (0, 0) with vectors
    // (1, 2) and (3, -1) gives (4, 1).
    TVec2 P = m.points[o];
    for (int i = 0; i < k; ++i)
        P = P + (m.points[list[2 * i + 1]] - m.points[list[2 * i]]);
    if (m.AddPoint(P.x, P.y, PointGroupFixed, -1) < 0) {
        m.ReserveObjects(1, 1, 0, 0, 0);
        return CodeOutOfLabels;
    }
    const int16_t p = m.LastPoint();
    // The pen is changed for this one segment and then put back, so later objects do not inherit
    // it.
    const TPenAttr style = m.currentStyle;
    m.currentStyle = TPenAttr{0, 0, 0};
    const int16_t seg = m.AddSegment(o, p);
    m.currentStyle = style;
    if (m.IsHyperbolic()) m.HyperbolicSegmentCurve(seg, o, p);
    const int16_t codes[] = {DescLabel,       o,   DescNewest, ' ',       '=', ' ',    DescString,
                             StringVectorSum, ' ', '(',        DescText1, ')', DescEnd};
    DescribeStep(ctx, description, codes);
    return 0;
}

} // namespace

std::span<const TExecutorRow> GivenMeasureRows() {
    // The array must be static: the returned span only points at it and would dangle if the rows
    // were a plain local.
    static constexpr TExecutorRow rows[] = {
        {55, ExecLevelFigrC1Win, &StepRegularPolygon},
        {64, ExecLevelFigrC1Win, &StepSegmentByLength},
        {66, ExecLevelFigrC1Win, &StepGrid},
        {90, ExecLevelFigrC1Win, &StepCopySubfigure},
        {92, ExecLevelFigrC1Win, &StepCircleCentreRadius},
        {93, ExecLevelFigrC1Win, &StepArcToPoint},
        {94, ExecLevelFigrC1Win, &StepArcByAngle},
        {208, ExecLevelFigrC1Win, &StepVectorSum},
    };
    return rows;
}

} // namespace kv
