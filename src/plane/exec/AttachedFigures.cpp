// A regular polygon built on a segment, the glide reflection of the selection, a copy
// of the selection carried from one segment onto another, and the rectangular and
// triangular arrays of equal tangent circles.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/PolygonOnSide.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/MessageCodes.h"
#include "kernel/RegularPolygon.h"
#include "kernel/StringIds.h"
#include "kernel/Vec2.h"
#include "plane/exec/PlaneExec.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

constexpr Real Tiny = static_cast<Real>(1e-16);

constexpr int16_t WordRectArray = 233; // "arranjo retangular de círculos "
constexpr int16_t WordTriArray = 234;  // "arranjo triangular de círculos"

Real Dist(TVec2 p, TVec2 q) {
    return Vec2Distance(&p, &q);
}

int16_t Clamped(int value) {
    return static_cast<int16_t>(std::clamp(value, 0, MaxPoints - 1));
}

// Vertex scratch of the regular polygons: grows to the largest polygon once.
std::vector<TVec2>& PolygonScratch() {
    static thread_local std::vector<TVec2> scratch;
    return scratch;
}

} // namespace

// --- regular polygon on a segment ---------------------------------------------------------------

int16_t PlacePlanePolygonOnSide(const TFigureModel& m, int16_t a, int16_t b, int n, TVec3* vertices) {
    std::vector<TVec2>& x = PolygonScratch();
    if (x.size() < static_cast<size_t>(n)) x.resize(static_cast<size_t>(n));
    x[0] = m.points[a];
    x[1] = m.points[b];
    int16_t code = 0;
    if (m.IsHyperbolic()) {
        const Real d = HypDistance(m.hypModel, x[0], x[1]);
        const Real alpha = 2 * asinl(cosl(Pi80 / n) / coshl(d / 2));
        code = HypRegularPolygon(m.hypModel, x.data(), n, alpha);
    } else {
        code = Vec2PolygonOnSide(x.data(), static_cast<int16_t>(n));
    }
    if (code) return CodeNotFound;
    // Copied as bytes: 80-bit loads and stores through the FPU would cost a replay more
    // than the polygon's arithmetic.
    for (int i = 2; i < n; ++i) {
        std::memcpy(&vertices[i].x, &x[i].x, sizeof(Real));
        std::memcpy(&vertices[i].y, &x[i].y, sizeof(Real));
    }
    return 0;
}

namespace {

// The plane's polygon on a side: a count outside the tables is inconsistent and claims
// nothing, the ends are checked before the room, and the sides take the step's style.
struct TPlanePolygonOnSide {
    static constexpr int16_t badCountCode = CodeInconsistent;
    static constexpr bool claimBadCount = false;
    static constexpr bool roomBeforeEnds = false;
    static constexpr int styleRef = 4;
    static int16_t FindVertex(const TFigureModel& m, const TVec3& at, Real tolerance) {
        return m.PointNear(at.x, at.y, tolerance);
    }
    static int16_t AddVertex(TExecContext& ctx, const TVec3& at, int16_t group) {
        return ctx.model.AddPoint(at.x, at.y, group, -1) < 0 ? int16_t{-1} : ctx.model.LastPoint();
    }
    static void AddSide(TFigureModel& m, int16_t a, int16_t b) { AddPlaneLine(m, a, b, false, false); }
};

} // namespace

static int16_t StepAttachRegularPolygon(TExecContext& ctx, std::string* description) {
    return RunRegularPolygonOnSide<TPlanePolygonOnSide>(ctx, description);
}

// --- glide reflection ------------------------------------------------------------------------------

static int16_t StepGlideReflect(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    int16_t code = a < 0 || b < 0 ? CodeNotFound : int16_t{0};
    Real k = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 0, k)) code = fault;
    TVec2 normal;
    if (!code) {
        const TVec2 d = m.points[b] - m.points[a];
        normal = TVec2(-d.y, d.x);
        if (!Vec2Normalize(&normal)) code = CodeCannotUnderstand;
    }
    if (code) return RefuseImageStep(ctx, code);
    if (s.variant)
        m.SelectLabels({});
    else
        m.SelectLabels(s.FieldText(1));
    const int p = m.LastPoint(), l = m.LastSegment(), c = m.LastCircle();
    ctx.Geometry().CopyPointsForImages(ctx);
    if (m.IsHyperbolic()) {
        TranslateImagesHyperbolic(ctx, a, b);
        ctx.Geometry().ReflectImages(ctx, a, b);
    } else {
        TranslateImages(ctx, k * (m.points[b] - m.points[a]));
        ReflectImagesInLine(ctx, m.points[a], normal);
    }
    code = FinishImageStep(ctx, ctx.step.type, p, l, c, -1);
    if (code || !description) return code;
    int16_t t[40];
    int len = TranslationText(ctx, p, t);
    for (int16_t x : std::initializer_list<int16_t>{59, 32, 5, StringAnd, 32, 5, StringReflect, 32, 10, 11})
        t[len++] = x;
    DescribeStep(ctx, description, std::span<const int16_t>(t, len));
    return 0;
}

// --- a figure carried from one segment onto another ----------------------------------------------

static int16_t StepAttachFigure(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    int16_t q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = ctx.DefinedPointRef(i);
    int16_t code = 0;
    if (q[0] < 0 || q[1] < 0 || q[2] < 0 || q[3] < 0) code = CodeNotFound;
    if (ctx.Ref(0) == ctx.Ref(1) || ctx.Ref(2) == ctx.Ref(3)) code = CodeDuplicateLabel;
    if (q[0] >= 0 && q[1] >= 0 && Dist(m.points[q[0]], m.points[q[1]]) < Tiny) code = CodeOutOfRange;
    if (code) return RefuseImageStep(ctx, code);
    const TVec2 A = m.points[q[0]], B = m.points[q[1]], C = m.points[q[2]], D = m.points[q[3]];
    m.SelectLabels(s.FieldText(0));
    const int p = m.LastPoint(), l = m.LastSegment(), c = m.LastCircle();
    ctx.Geometry().CopyPointsForImages(ctx);
    TranslateImages(ctx, C - A);
    const Real turn = Vec2SignedAngle(B + (C - A), C, D);
    ctx.Geometry().RotateDilateImages(ctx, q[2], Dist(C, D) / Dist(A, B), turn);
    const int excluded = m.IsSegmentIndex(ctx.Ref(4)) ? ctx.Ref(4) : -1;
    code = FinishImageStep(ctx, ctx.step.type, p, l, c, excluded);
    if (code) return code;
    const int16_t codes[] = {DescLastLabelsUpTo,
                             Clamped(m.LastPoint() - p),
                             12,
                             ' ',
                             '=',
                             ' ',
                             DescString,
                             StringAttach,
                             ' ',
                             DescString,
                             StringCopyWord,
                             '(',
                             DescText1,
                             ')',
                             ' ',
                             DescString,
                             StringWith,
                             ' ',
                             DescRef0,
                             DescRef1,
                             ' ',
                             '=',
                             '=',
                             '>',
                             ' ',
                             DescRef2,
                             DescRef3};
    DescribeStep(ctx, description, codes);
    return 0;
}

// --- arrays of equal tangent circles -------------------------------------------------------------

namespace {

// The counts an array step keeps: e circles on 2e free points, each circle centred at
// its first point and passing through its second.
struct TArrayCounts {
    int alongX = 0; // circles along x; the triangle's bottom row
    int alongY = 0; // circles along y (rectangular)
    int circles = 0;
};

// The counts the references claim agree with each other: 0, or 6 ("dado
// inconsistente") and nothing reserved, since none of them can be trusted.
int16_t ArrayCounts(const TExecContext& ctx, bool triangular, TArrayCounts& out) {
    const int alongY = ctx.Ref(0), alongX = triangular ? ctx.Ref(0) : ctx.Ref(1);
    if (alongY < 1 || alongX < 1 || alongY > MaxPoints || alongX > MaxPoints) return CodeInconsistent;
    const long long e = triangular ? static_cast<long long>(alongX) * (alongX + 1) / 2
                                   : static_cast<long long>(alongY) * alongX;
    if (e > MaxPoints || ctx.Ref(3) != e || ctx.Ref(2) != 2 * e) return CodeInconsistent;
    out.alongX = alongX;
    out.alongY = alongY;
    out.circles = static_cast<int>(e);
    return 0;
}

// The labels and the words of an array's description.
void DescribeArray(const TExecContext& ctx, std::string* description, int first, int points,
                   std::initializer_list<int16_t> words) {
    if (!description) return;
    int16_t t[40];
    int len = 0;
    if (points < 13) {
        t[len++] = 4;
        t[len++] = static_cast<int16_t>(points);
    } else {
        for (int16_t x :
             {int16_t{6}, static_cast<int16_t>(first), int16_t{6}, static_cast<int16_t>(first + 1),
              int16_t{46}, int16_t{46}, int16_t{46}, int16_t{4}, int16_t{2}})
            t[len++] = x;
    }
    for (int16_t x : {int16_t{32}, int16_t{61}, int16_t{32}})
        t[len++] = x;
    for (int16_t x : words)
        t[len++] = x;
    for (int16_t x :
         {int16_t{32}, int16_t{40}, int16_t{1}, int16_t{41}, int16_t{32}, int16_t{30}, int16_t{4}})
        t[len++] = x;
    DescribeStep(ctx, description, std::span<const int16_t>(t, len));
}

// Radius, room, registration of the points and the circles; `place` writes the
// coordinates of the 2e slots after the last point.
template <class Place>
int16_t MakeArray(TExecContext& ctx, std::string* description, bool triangular, Place&& place) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TArrayCounts counts;
    if (const int16_t bad = ArrayCounts(ctx, triangular, counts)) return bad;
    const int e = counts.circles;
    Real r = 0;
    int16_t code = EvalStepNumber(ctx, 0, r);
    if (!code && !(r >= Tiny)) code = CodePositiveValue;
    if (!code && !PlaneTablesFit(m, 2 * e, 0, e)) code = CodeNoRoom;
    if (code) {
        m.ReserveObjects(2 * e, 0, e, 0, 0);
        return code;
    }
    const int first = m.LastPoint() + 1;
    place(&m.points[first], counts, r);
    if (m.AddPoints(2 * e, m.NextGroup(), ctx.firstExecution, 1, 0) != 2 * e) return CodeOutOfLabels;
    m.SetCurrentStyle(s, 4);
    for (int t = 0; t < e; ++t) {
        const auto centre = static_cast<int16_t>(first + 2 * t);
        const int16_t circle = m.AddCircle(centre, static_cast<int16_t>(centre + 1), 360);
        if (circle < 0) return CodeNoRoom;
        // Soddy's search and the circle lists read the radius from here.
        if (circle < static_cast<int>(m.circleSizes.size()))
            m.circleSizes[circle].radius = Dist(m.points[centre], m.points[centre + 1]);
    }
    if (triangular)
        DescribeArray(ctx, description, first, 2 * e, {5, WordTriArray});
    else
        DescribeArray(ctx, description, first, 2 * e,
                      {23, static_cast<int16_t>(counts.alongY), 120, 23, static_cast<int16_t>(counts.alongX),
                       32, 5, WordRectArray});
    return 0;
}

} // namespace

static int16_t StepRectCircleArray(TExecContext& ctx, std::string* description) {
    const bool first = ctx.firstExecution;
    const TVec2 centre = ctx.Geometry().ViewBox().centre;
    return MakeArray(ctx, description, false, [&](TVec2* P, const TArrayCounts& k, Real r) {
        TVec2 start(centre.x - (k.alongX - 1) * r, centre.y - (k.alongY - 1) * r), u(r, 0), w(0, 2 * r);
        if (!first) {
            // The first circle steers the direction along x, the second centre the one
            // along y.
            start = P[0];
            TVec2 du = P[1] - start;
            if (Vec2SetLength(&du, r)) u = du;
            if (k.alongY > 1) {
                TVec2 dw = P[2] - start;
                if (Vec2SetLength(&dw, 2 * r)) w = dw;
            }
        }
        for (int i = 0; i < k.alongX; ++i)
            for (int j = 0; j < k.alongY; ++j) {
                const int t = i * k.alongY + j;
                P[2 * t] = start + static_cast<Real>(2 * i) * u + static_cast<Real>(j) * w;
                P[2 * t + 1] = P[2 * t] + u;
            }
    });
}

static int16_t StepTriCircleArray(TExecContext& ctx, std::string* description) {
    const bool first = ctx.firstExecution;
    const TVec2 centre = ctx.Geometry().ViewBox().centre;
    return MakeArray(ctx, description, true, [&](TVec2* P, const TArrayCounts& k, Real r) {
        // A replay keeps every point where it stands.
        if (!first) return;
        const Real h = Sqrt3 * r;
        const Real x0 = centre.x - (k.alongX - 1) * r, y0 = centre.y - (k.alongX - 1) * h / 3;
        int t = 0;
        for (int i = 0; i < k.alongX; ++i)
            for (int j = 0; j < k.alongX - i; ++j, ++t) {
                P[2 * t] = TVec2(x0 + (2 * j + i) * r, y0 + i * h);
                P[2 * t + 1] = P[2 * t] + TVec2(r, 0);
            }
    });
}

std::span<const TExecutorRow> AttachedFigureRows() {
    static constexpr TExecutorRow rows[] = {
        {149, ExecLevelFigrC2Win, StepAttachRegularPolygon}, {150, ExecLevelFigrC2Win, StepGlideReflect},
        {155, ExecLevelFigrC2Win, StepAttachFigure},         {167, ExecLevelFigrC2Win, StepRectCircleArray},
        {168, ExecLevelFigrC2Win, StepTriCircleArray},
    };
    return rows;
}

} // namespace kv
