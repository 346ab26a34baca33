// Special points and circles of a spherical triangle: circumcentre, orthocentre,
// circumscribed, inscribed and escribed circles; three mutually tangent circles
// about three centres and the Soddy circles tangent to three mutually tangent
// circles.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/FullCircle.h"
#include "engine/exec/SoddyCircles.h"
#include "engine/exec/TouchingCircles.h"
#include "engine/exec/Transform.h"
#include "engine/exec/TriangleText.h"
#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/Sphere.h"
#include "kernel/SphereConstruct.h"
#include "kernel/SphereMeasure.h"
#include "kernel/StringIds.h"
#include "sphere/exec/SphereExec.h"

namespace kv {

namespace {

// Adds the points in order; when one cannot be added (the labels run out) the rest
// of the slots and the circles that would follow are claimed and the answer is false.
bool SphAddPoints(TExecContext& ctx, const TVec3* p, int n, int16_t group, int circlesAfter) {
    for (int i = 0; i < n; ++i) {
        if (ctx.Geometry().AddPoint3D(ctx, p[i].x, p[i].y, p[i].z, group, -1) < 0) {
            ctx.model.ReserveObjects(n - i, 0, circlesAfter, 0, 0);
            return false;
        }
    }
    return true;
}

// A point's unit vector (the table holds unit vectors; this keeps the kernel's
// inputs unit after a document rounded them).
TVec3 SphUnitPoint(const TFigureModel& m, int16_t i) {
    TVec3 v = m.points3[i];
    Vec3Normalize(v);
    return v;
}

// Text 1 becomes the labels of the triangle in references 0..2, at every execution,
// so a renamed vertex shows in the next listing. 0, 2 (a vertex undefined) or 122
// (two vertices the same point).
int16_t SphStepTriangle(TExecContext& ctx, int16_t tri[3], TVec3 v[3], int16_t& group) {
    const int16_t code = GetStepTriangleLabels(ctx.model, ctx.step, tri, group);
    if (code) return code;
    for (int k = 0; k < 3; ++k)
        v[k] = SphUnitPoint(ctx.model, tri[k]);
    return 0;
}

// Whether the kernel's centre and touch points are points of the sphere: for three
// points on one great circle it leaves zero vectors.
bool SphAllUnit(const TVec3* v, int n) {
    for (int k = 0; k < n; ++k)
        if (!(fabsl(Vec3Dot(v[k], v[k]) - 1) < static_cast<Real>(1e-9))) return false;
    return true;
}

// --- the special points ------------------------------------------------------------------

// One new point computed from the triangle: the common start, room, the computation,
// the point and its description "P = <name>(ABC)". A failure claims the point's slot.
template <class Compute>
int16_t SphTrianglePoint(TExecContext& ctx, std::string* description, int16_t nameId, int circles,
                         Compute compute) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group;
    TVec3 v[3], p;
    int16_t code = SphStepTriangle(ctx, tri, v, group);
    if (!code && !PointsAndCirclesFit(m, 1, circles)) code = CodeNoRoom;
    if (!code) code = compute(v, p);
    if (code) {
        m.ReserveObjects(1, 0, circles, 0, 0);
        return code;
    }
    if (!SphAddPoints(ctx, &p, 1, group, circles)) return CodeOutOfLabels;
    if (circles) AddSphereFullCircle(ctx, 4, m.LastPoint(), tri[0], tri[1], tri[2]);
    DescribeTrianglePoint(ctx, description, nameId);
    return 0;
}

int16_t SphCircumcentreOf(const TVec3 v[3], TVec3& p) {
    return SphCircumcenter(v[0], v[1], v[2], p) ? int16_t{0} : CodeCollinear;
}

int16_t SphStepCircumcentre(TExecContext& ctx, std::string* description) {
    return SphTrianglePoint(ctx, description, StringCircumcentre, 0, SphCircumcentreOf);
}

int16_t SphStepCircumcircle(TExecContext& ctx, std::string* description) {
    return SphTrianglePoint(ctx, description, StringCircumcentre, 1, SphCircumcentreOf);
}

// The altitudes from C and from A are the great circles through each vertex and the
// pole of the opposite side; they cross at the orthocentre and its antipode.
int16_t SphStepOrthocentre(TExecContext& ctx, std::string* description) {
    return SphTrianglePoint(ctx, description, WordOrthocentre, 0, [](const TVec3 v[3], TVec3& h) {
        const TVec3 &A = v[0], &B = v[1], &C = v[2];
        // On one great circle every altitude passes through its poles: no orthocentre.
        if (!(fabsl(Vec3Dot(A, Vec3Cross(B, C))) >= Eps)) return CodeCollinear;
        TVec3 e0 = Vec3Cross(A, B), e1 = Vec3Cross(B, C);
        if (!Vec3Normalize(e0) || !Vec3Normalize(e1)) return CodeInconsistent;
        TVec3 a0 = Vec3Cross(C, e0), a1 = Vec3Cross(A, e1);
        if (!Vec3Normalize(a0) || !Vec3Normalize(a1)) return CodeInconsistent;
        h = Vec3Cross(a0, a1);
        if (!Vec3Normalize(h)) return CodeInconsistent;
        if (!Vec3SameHemisphere(A, B, C, h)) h = -h;
        return int16_t{0};
    });
}

// --- circles touching the sides ----------------------------------------------------------

// The sphere's side of the touching circles: touch points on BC, CA, AB (BC is
// reference 4, CA 5, AB 3), the triangle's own failure reported before missing side
// lines, the room checked before the centre, no style note in the text.
constexpr TTouchingGeometry<TVec3> SphereTouching{
    SphStepTriangle, SphAddPoints, AddSphereFullCircle, false, true,
    CodeOutOfLabels, {4, 5, 3},    TriangleTextNoStyle};

int16_t SphStepIncircle(TExecContext& ctx, std::string* description) {
    return RunTouchingCircle(
        SphereTouching, ctx, description, StringIncentre,
        [](const TVec3* v, TVec3* out) -> int16_t {
            SphIncenter(v, out);
            return SphAllUnit(out, 4) ? int16_t{0} : CodeCollinear;
        },
        [](const int16_t*) {});
}

int16_t SphStepExcircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    return RunTouchingCircle(
        SphereTouching, ctx, description, WordExcentre,
        [](const TVec3* v, TVec3* out) -> int16_t {
            if (!SphExcenter(v, out)) return CodeInconsistent;
            if (!SphAllUnit(out, 4)) return CodeCollinear;
            // For a clockwise ABC the kernel answers the antipodal circle, whose touch
            // points lie on the far halves of the three great circles: the excircle is
            // its antipode.
            if (Vec3Dot(v[0], Vec3Cross(v[1], v[2])) < 0)
                for (int k = 0; k < 4; ++k)
                    out[k] = -out[k];
            return 0;
        },
        [&](const int16_t*) {
            // The circle touches the great circles of AB and CA beyond the triangle: both
            // become whole great circles.
            for (int k : {3, 5}) {
                TSegmentRec& line = m.segments[ctx.SegmentRef(k)];
                line.extendedFirst = line.extendedLast = 1;
            }
        });
}

// --- tangent circles and Soddy circles ---------------------------------------------------

// Circle i's centre and radius (from its first listed point); false when either
// point is not defined.
bool SphCircleOf(const TFigureModel& m, int i, TVec3& centre, Real& radius) {
    const TCircleRec& c = m.circles[i];
    if (c.count < 1 || !m.IsPointDefined(c.centre) || !m.IsPointDefined(c.points[0])) return false;
    centre = SphUnitPoint(m, c.centre);
    radius = SphDistance(centre, SphUnitPoint(m, c.points[0]));
    return true;
}

// Whether the circle with centre s[0] through s[1] equals circle n (in use or not).
bool SphSameCircle(const TFigureModel& m, int n, const TVec3 s[4]) {
    TVec3 centre;
    Real radius;
    if (!m.IsCircleIndex(n) || !SphCircleOf(m, n, centre, radius)) return false;
    return SphDistance(s[0], centre) < SphTangencyTolerance &&
           fabsl(SphDistance(s[0], s[1]) - radius) < SphTangencyTolerance;
}

constexpr TTangentCirclesGeometry<TVec3> SphereTangentCircles{
    &SphereTouching,
    [](const TFigureModel& m, const int16_t p[3], TVec3 out[4]) -> int16_t {
        TVec3 v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = SphUnitPoint(m, p[i]);
        SphIncenter(v, out);
        // Centres on one great circle (or two of them equal or opposite) have no
        // incircle: the kernel leaves zero vectors, which are no points of the sphere.
        return SphAllUnit(out, 4) ? int16_t{0} : CodeInconsistent;
    },
    {},
    TriangleTextNoStyle,
    false};

int16_t SphStepTangentCircles(TExecContext& ctx, std::string* description) {
    return RunTangentCircles(SphereTangentCircles, ctx, description);
}

// "&Ponto > no &Triângulo ..." places no point on the sphere: its step makes nothing,
// and the documents that hold one number their later points so.
int16_t SphStepPointInTriangle(TExecContext&, std::string*) {
    return 0;
}

constexpr TExecutorRow SphTriangleRowTable[] = {
    {106, ExecLevelFigrSWin, &SphStepPointInTriangle}, {124, ExecLevelFigrSWin, &SphStepCircumcentre},
    {127, ExecLevelFigrSWin, &StepSoddyCircles},       {128, ExecLevelFigrSWin, &SphStepOrthocentre},
    {131, ExecLevelFigrSWin, &SphStepCircumcircle},    {132, ExecLevelFigrSWin, &SphStepIncircle},
    {133, ExecLevelFigrSWin, &SphStepTangentCircles},  {134, ExecLevelFigrSWin, &SphStepExcircle},
};

} // namespace

int16_t GatherTangentCircles(TExecContext& ctx, TVec3 centres[3], TVec3 touch[4], Real d[3], int16_t& group) {
    const TFigureModel& m = ctx.model;
    int16_t p[3];
    group = -1;
    if (ctx.DefinedPointRefs(0, 3, p)) return CodeNotFound;
    Real r[3];
    if (ctx.step.variant) {
        for (int i = 0; i < 3; ++i) {
            const int16_t k = ctx.CircleRef(7 + i);
            TVec3 unused;
            if (k < 0 || !m.circles[k].shown || !SphCircleOf(m, k, unused, r[i])) return CodeNotFound;
        }
    }
    group = GroupRule(m, p, 3);
    for (int i = 0; i < 3; ++i)
        centres[i] = SphUnitPoint(m, p[i]);
    for (int i = 0; i < 3; ++i)
        d[i] = SphDistance(centres[(i + 1) % 3], centres[(i + 2) % 3]);
    if (!ctx.step.variant) {
        SphIncenter(centres, touch);
        return 0;
    }
    if (const int16_t code = SignTouchingRadii(r, d, SphTangencyTolerance)) return code;
    // Circles i and j = i + 1 touch at T(k + 1), k = i + 2: at distance |r_i| from
    // centre i towards centre j, or away from it when circle j encloses circle i.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        TVec3& out = touch[k + 1];
        if (d[k] < Eps) {
            out = centres[i];
            continue;
        }
        TVec3 n = Vec3Cross(centres[i], centres[j]);
        if (!Vec3Normalize(n)) return CodeInconsistent;
        Real s = fabsl(r[i]);
        if (r[j] < 0) s = -s;
        out = cosl(s) * centres[i] + sinl(s) * Vec3Cross(n, centres[i]);
    }
    touch[0] = TVec3(0, 0, 0);
    return 0;
}

int16_t FindEqualCircle(const TFigureModel& model, TVec3 centre, TVec3 point) {
    const Real r = SphDistance(centre, point);
    for (int i = 0; i <= model.LastCircle(); ++i) {
        TVec3 c;
        Real radius;
        if (!model.circles[i].shown || !SphCircleOf(model, i, c, radius)) continue;
        if (SphDistance(centre, c) < SphTangencyTolerance && fabsl(radius - r) < SphTangencyTolerance)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t GatherSphereSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    int16_t group;
    return GatherTangentCircles(ctx, work.centres, work.touch, work.distances, group);
}

int16_t SolveSphereSoddyCircles(TExecContext&, TSoddyWork& work) {
    TVec3 sol[2][4];
    if (SphSoddyCircles(work.centres, work.touch + 1, sol[0], sol[1]) != 0) return CodeCollinear;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            work.solutions[k].p[i] = sol[k][i];
    return 0;
}

int16_t FindSphereSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution) {
    return FindEqualCircle(model, solution.p[0], solution.p[1]);
}

bool IsSphereSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution) {
    return SphSameCircle(model, n, solution.p);
}

int16_t AddSphereFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                            int16_t p3) {
    TFigureModel& m = ctx.model;
    m.SetCurrentStyle(ctx.step, styleRef);
    const int16_t i = AddCircleThrough(m, centre, p1, p2, p3);
    if (i < 0) return i;
    const TVec3 c = SphUnitPoint(m, centre), p = SphUnitPoint(m, p1);
    TSphCircleFrame& frame = m.circleFrames[i];
    SphCircleFrame(c, p, frame, frame.height);
    m.circleSizes[i].radius = SphDistance(c, p);
    return i;
}

std::span<const TExecutorRow> SphereTriangleRows() {
    return SphTriangleRowTable;
}

} // namespace kv
