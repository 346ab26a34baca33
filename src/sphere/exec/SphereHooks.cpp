/*
 * Supplies the spherical versions of the steps a geometry engine calls through virtual hooks:
 * appending points, moving copies for images, measuring and placing figures. An image runs in
 * stages over a shared work buffer: the positions are copied, the selected copies are turned,
 * dilated or mirrored in place, and the result is looked up among existing points. The triangle
 * and quadrilateral placements leave their vertices in the slots after the last point, and their
 * pixels are filled in before the step appends them. The remaining hooks mostly forward to free
 * functions of the sphere.
 */
#include "sphere/exec/SphereHooks.h"

#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/model/StepTypes.h"
#include "kernel/Sphere.h"
#include "kernel/Vec3.h"
#include "solid/model/Camera.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/exec/SpherePlacement.h"

namespace kv {

namespace {

// The dilation is skipped for factors this close to 1: a pure turn keeps the
// distances exactly.
constexpr Real UnitFactorTolerance = static_cast<Real>(1e-16);

} // namespace

// The base class appends the point first, since the projection works on whatever point is last. A
// negative result must return before that, or an older point would be projected again.
int16_t TSphereHooks::AddPoint3D(TExecContext& ctx, Real x, Real y, Real z, int16_t group, int16_t code) {
    const int16_t result = TSolidHooks::AddPoint3D(ctx, x, y, z, group, code);
    if (result < 0) return result;
    if (const TWorldView* view = View()) ProjectLastPoint(ctx.model, *view);
    return result;
}

void TSphereHooks::ProjectLastPoint(TFigureModel& m, const TWorldView& view) {
    const int last = m.LastPoint();
    int32_t px = 0, py = 0;
    // The point is drawn from its place on the picture plane: a step committed
    // without a new projection of the figure shows it where it is. Every point
    // a replay makes comes through here: one projection gives both.
    m.points[last] = kv::ProjectToPixel(Model().camera, view, m.points3[last], px, py);
    m.screenX[last] = px;
    m.screenY[last] = py;
}

int TSphereHooks::CopyPointsForImages(TExecContext& ctx) {
    TFigureModel& m = ctx.model;
    TImageWork& work = Images3D();
    const int n = m.LastPoint() + 1;
    // Without a 3-D table this goes straight to the plane's copy, passing over the solid model's
    // version.
    if (m.points3.empty()) return TGeometryHooks::CopyPointsForImages(ctx);
    for (int i = 0; i < n; ++i) {
        work.copy3[i] = m.points3[i];
        work.copy[i] = m.points[i];
    }
    return n;
}

// Works on the copies, so CopyPointsForImages must have run before. The centre is read from the
// model, which stays unchanged while the copies move.
void TSphereHooks::RotateDilateImages(TExecContext& ctx, int16_t centre, Real factor, Real radians) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointIndex(centre) || m.points3.empty()) return;
    TImageWork& work = Images3D();
    const TVec3 c = m.points3[centre];
    const TVec2 turn(cosl(radians), sinl(radians));
    const bool dilate = fabsl(factor - 1) > UnitFactorTolerance;
    TVec3 axis = c;
    // Only a pure turn needs the unit axis; with a dilation the test stops at its first half and
    // the axis goes unused. A factor of 1 gives a difference of 0 and a pure turn, while -1 gives
    // 2 and takes the dilating branch.
    if (!dilate && !Vec3Normalize(axis)) return;
    const int last = m.LastPoint();
    for (int i = 0; i <= last; ++i) {
        if (!m.selected[i]) continue;
        if (dilate)
            SphRotateDilatePoint(c, turn, factor, work.copy3[i]);
        else
            work.copy3[i] = Vec3RotateAboutAxis(axis, turn.x, turn.y, work.copy3[i]);
    }
}

void TSphereHooks::ReflectImages(TExecContext& ctx, int16_t a, int16_t b) {
    TFigureModel& m = ctx.model;
    if (!m.IsPointIndex(a) || !m.IsPointIndex(b) || m.points3.empty()) return;
    TVec3 n = Vec3Cross(m.points3[a], m.points3[b]);
    if (!Vec3Normalize(n)) return;
    TImageWork& work = Images3D();
    const int last = m.LastPoint();
    for (int i = 0; i <= last; ++i)
        if (m.selected[i]) {
            TVec3& p = work.copy3[i];
            // The formula holds only for a unit normal. With n = (0, 0, 1), the copy (0.6, 0, 0.8)
            // has dot product 0.8 and becomes (0.6, 0, -0.8).
            p = p - 2 * Vec3Dot(p, n) * n;
        }
}

// Looks up the moved copy of the source, not its original position, so it belongs after the motion
// stages.
int16_t TSphereHooks::FindImagePoint(const TFigureModel& model, int16_t source) {
    if (model.points3.empty()) return -1;
    return ReusedPointNear(model, Images3D().copy3[source], true);
}

Real TSphereHooks::Distance(const TFigureModel& model, int16_t a, int16_t b) {
    return SphPointDistance(model, a, b);
}

bool TSphereHooks::ListedRadius(const TFigureModel& f, int circle, Real& radius) const {
    if (!f.IsCircleIndex(circle) || f.points3.empty()) return false;
    const TCircleRec& c = f.circles[circle];
    // The count is tested before the first listed point is read. On false the caller's radius is
    // left untouched.
    if (!f.IsPointIndex(c.centre) || c.count <= 0 || !f.IsPointIndex(c.points[0])) return false;
    // A straight distance, unlike Distance(): for points a quarter turn apart on the unit sphere
    // it gives about 1.414, not 1.571.
    radius = Vec3Distance(f.points3[c.centre], f.points3[c.points[0]]);
    return true;
}

TVec3 TSphereHooks::ObserverDirection() const {
    // Normalised in a copy, so the camera keeps its observer vector; one without a direction falls
    // back to the z axis.
    TVec3 towards = Model().camera.observer;
    return Vec3Normalize(towards) ? towards : TVec3{0, 0, 1};
}

// Must run before the vertices are appended, because it counts from the last point: with last
// point 10 and count 3 it covers slots 11 to 13. A vertex that cannot be projected keeps its
// slot's earlier pixel.
void TSphereHooks::ProjectPlaced(TFigureModel& m, int count) const {
    const int first = m.LastPoint() + 1;
    for (int i = first; i < first + count && i < MaxPoints; ++i) {
        int32_t px = 0, py = 0;
        if (ProjectToPixel(m.points3[i], px, py)) {
            m.screenX[i] = px;
            m.screenY[i] = py;
        }
    }
}

int16_t TSphereHooks::Placed(TExecContext& ctx, int16_t code, int count) const {
    if (code == 0) ProjectPlaced(ctx.model, count);
    return code;
}

// The type is ignored because one construction serves them all: a kite and a rhombus differ only
// in whether the two sides stored in the step are equal.
int16_t TSphereHooks::PlaceQuadrilateral(TExecContext& ctx, int16_t) {
    return Placed(ctx, PlaceSphTriangleSAS(ctx, ObserverDirection(), true), 4);
}

int16_t TSphereHooks::PlaceTriangleAAA(TExecContext& ctx) {
    return Placed(ctx, PlaceSphTriangleAAA(ctx, ObserverDirection()), 3);
}

int16_t TSphereHooks::PlaceTriangleSAS(TExecContext& ctx) {
    return Placed(ctx, PlaceSphTriangleSAS(ctx, ObserverDirection(), false), 3);
}

int16_t TSphereHooks::PlaceTriangleSSS(TExecContext& ctx) {
    return Placed(ctx, PlaceSphTriangleSSS(ctx, ObserverDirection()), 3);
}

// The code is returned as it comes, without the pixel pass that the triangles get through Placed.
int16_t TSphereHooks::PlacePointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t) {
    return PlaceSphPointOnSegment(ctx, a, b, segment, t);
}

int16_t TSphereHooks::PlacePointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t circle,
                                         Real radians) {
    return PlaceSphPointOnCircle(ctx, centre, point, circle, radians);
}

int16_t TSphereHooks::GatherSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    return GatherSphereSoddyCircles(ctx, work);
}

int16_t TSphereHooks::SolveSoddyCircles(TExecContext& ctx, TSoddyWork& work) {
    return SolveSphereSoddyCircles(ctx, work);
}

int16_t TSphereHooks::FindSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution) {
    return FindSphereSoddyCircle(model, solution);
}

bool TSphereHooks::IsSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution) {
    return IsSphereSoddyCircle(model, n, solution);
}

// The vertices go to the caller's array, starting with the positions of a and b, and no pixels are
// written here.
int16_t TSphereHooks::PlaceRegularPolygonOnSide(TExecContext& ctx, int16_t a, int16_t b, int n,
                                                TVec3* vertices) {
    return PlaceSpherePolygonOnSide(ctx.model, a, b, n, vertices);
}

int16_t TSphereHooks::AddPointAt(TExecContext& ctx, const TVec3& at, int16_t group) {
    return AddPoint3D(ctx, at.x, at.y, at.z, group, -1);
}

TCircleChainRules TSphereHooks::CircleChainRules() const {
    return SphereCircleChainRules();
}

int16_t TSphereHooks::MakeCircleChain(TExecContext& ctx, const TCircleChain& chain) {
    return MakeSphereCircleChain(ctx, chain);
}

int16_t TSphereHooks::AddFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                                    int16_t p3) {
    return AddSphereFullCircle(ctx, styleRef, centre, p1, p2, p3);
}

} // namespace kv
