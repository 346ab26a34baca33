#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/model/Lookups.h"
#include "kernel/Sphere.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/Camera.h"
#include "sphere/exec/SphereExec.h"

namespace kv {

int16_t SphereRoomCode(const TFigureModel& m, int points, int lines, int circles, int16_t pointsCode) {
    if (points > 0 && m.LastPoint() + points > MaxPoints - 1) return pointsCode;
    if (lines > 0 && m.LastSegment() + lines > m.SegmentCap()) return CodeTooManyLines;
    if (circles > 0 && m.LastCircle() + circles > m.CircleCap()) return CodeNoRoom;
    return 0;
}

int16_t AddSpherePoint(TExecContext& ctx, TVec3 p, int16_t group) {
    if (ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, group, -1) < 0) return -1;
    return ctx.model.LastPoint();
}

int16_t AddSphereLine(TFigureModel& m, int16_t a, int16_t b, bool wholeCircle) {
    const int16_t s = m.AddSegment(a, b);
    if (s < 0) return s;
    m.segments[s].extendedFirst = m.segments[s].extendedLast = wholeCircle ? 1 : 0;
    // Equal ends (an altitude from a point of its line) span no great circle: the
    // record holds the point, not what an earlier replay left in the slot.
    if (!m.SphericalSegmentCurve(s, a, b))
        m.segmentGreatCircles[s] = TGreatCircleRec{m.points3[a], {}, {}, 0};
    return s;
}

int16_t AddSphereCircle(TFigureModel& m, int16_t centre, int16_t first, Real arcDegrees) {
    const int16_t i = m.AddCircle(centre, first, arcDegrees);
    if (i < 0) return i;
    const TVec3 c = m.points3[centre], p = m.points3[first];
    TSphCircleFrame& frame = m.circleFrames[i];
    SphCircleFrame(c, p, frame, frame.height);
    m.circleSizes[i].radius = acosl(std::clamp(Vec3Dot(c, p), Real{-1}, Real{1}));
    return i;
}

bool SphereLineShown(const TFigureModel& m, int n) {
    return m.IsSegmentIndex(n) && m.segments[n].shown;
}

bool SphereCircleShown(const TFigureModel& m, int n) {
    return m.IsCircleIndex(n) && m.circles[n].shown;
}

int16_t SphereStepTriangle(TExecContext& ctx, int16_t (&tri)[3], int16_t& group, bool writeLabels) {
    if (writeLabels) return GetStepTriangleLabels(ctx.model, ctx.step, tri, group);
    // Kept between executions: a replay allocates nothing once it has grown.
    thread_local std::string labels;
    return GetStepTriangle(ctx.model, ctx.step, tri, labels, group);
}

TVec3 SphereObserverDirection(TExecContext& ctx) {
    TVec3 w{0, 0, 1};
    if (const TSolidHooks* hooks = SolidHooksOf(ctx)) {
        const TVec3 observer = hooks->Model().camera.observer;
        TVec3 unit = observer;
        if (Vec3Normalize(unit)) w = unit;
    }
    return w;
}

void ProjectSpherePoints(TExecContext& ctx, int first, int last) {
    const TSolidHooks* hooks = SolidHooksOf(ctx);
    TFigureModel& m = ctx.model;
    if (!hooks || m.points3.empty()) return;
    for (int i = std::max(first, 0); i <= last && i < MaxPoints; ++i) {
        int32_t x = 0, y = 0;
        if (hooks->ProjectToPixel(m.points3[i], x, y)) {
            m.screenX[i] = x;
            m.screenY[i] = y;
            m.points[i] = ProjectPoint(hooks->Model().camera, m.points3[i]);
        }
    }
}

void SphereTurnFromPole(TVec3 centre, TVec3& p, bool toPole) {
    if (SphRotateFromPole(centre, p, toPole) || centre.z > 0) return;
    // The centre stands at the south pole: a half turn about the x axis is its own
    // inverse and takes it to the north pole.
    p = TVec3{p.x, -p.y, -p.z};
}

} // namespace kv
