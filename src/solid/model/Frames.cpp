/*
 * Recomputes the three frame vectors of a curved object from its defining points, choosing the
 * routine by the object's kind. Each routine finds the object, copies the points its kind reads
 * through a bit mask, and only then writes the frame, so a bad index or point leaves the old frame
 * as it was. The axial and disc-like families share one helper each. Some routines take a length
 * from the first parameter, while the great circle writes that parameter itself.
 */
#include "solid/model/Frames.h"

#include <cmath>

namespace kv {

namespace {

// The positions of the object's defining points 0..3 that the kind reads (mask bit
// k for point k): false when one of them is not a point of the table.
bool DefiningPoints(const TFigureModel& m, const TSurfaceRec& s, unsigned mask, TVec3 (&p)[4]) {
    if (m.points3.empty()) return false;
    for (int k = 0; k < 4; ++k) {
        if (!(mask & (1u << k))) continue;
        // A failure here may leave p partly filled, so callers must return before using any of it.
        if (!m.IsPointIndex(s.points[k])) return false;
        p[k] = m.points3[s.points[k]];
    }
    return true;
}

TSurfaceRec* Surface(TFigureModel& m, int i) {
    return m.IsSurfaceIndex(i) ? &m.surfaces[i] : nullptr;
}

// F3 = P1 - P0 and the unit basis across it.
void UnitAxialFrame(TFigureModel& m, int i) {
    TSurfaceRec* s = Surface(m, i);
    TVec3 p[4];
    if (!s || !DefiningPoints(m, *s, 0b0011, p)) return;
    TVec3* F = s->frame;
    // F3 stays unnormalised until the basis across it has been built; all three are then scaled
    // separately, so coincident points give no usable axis.
    F[2] = p[1] - p[0];
    Vec3OrthoBasis(F[2], F[0], F[1], false);
    Vec3Normalize(F[0]);
    Vec3Normalize(F[1]);
    Vec3Normalize(F[2]);
}

void DiscLikeFrame(TFigureModel& m, int i) {
    TSurfaceRec* s = Surface(m, i);
    TVec3 p[4];
    if (!s || !DefiningPoints(m, *s, 0b0111, p)) return;
    TVec3* F = s->frame;
    F[2] = p[1] - p[0];
    F[0] = p[2] - p[0];
    F[1] = Vec3Cross(F[2], F[0]);
    // The cross product has length |F3| |F1| sin of their angle, which means nothing for drawing,
    // so only its direction is kept.
    Vec3SetLength(F[1], s->params[0]);
}

} // namespace

void SetAxialFrame(TFigureModel& model, int i) {
    UnitAxialFrame(model, i);
}

void SetSphereFrame(TFigureModel& model, int i) {
    UnitAxialFrame(model, i);
}

void SetDiscFrame(TFigureModel& model, int i) {
    DiscLikeFrame(model, i);
}

void SetSpherePlaneCircleFrame(TFigureModel& model, int i) {
    DiscLikeFrame(model, i);
}

void SetLatitudeFrame(TFigureModel& model, int i) {
    TSurfaceRec* s = Surface(model, i);
    TVec3 p[4];
    // Mask 0b1010 reads points 1 and 3 only; p[0] and p[2] are not filled.
    if (!s || !DefiningPoints(model, *s, 0b1010, p)) return;
    TVec3* F = s->frame;
    F[2] = p[1] - p[3];
    Vec3OrthoBasis(F[2], F[0], F[1], false);
    Vec3SetLength(F[0], s->params[0]);
    Vec3SetLength(F[1], s->params[0]);
}

void SetMeridianFrame(TFigureModel& model, int i) {
    TSurfaceRec* s = Surface(model, i);
    TVec3 p[4];
    if (!s || !DefiningPoints(model, *s, 0b0111, p)) return;
    s->frame[0] = p[1] - p[0];
    s->frame[1] = p[2] - p[0];
    s->frame[2] = TVec3(0, 0, 1);
}

void SetGreatCircleFrame(TFigureModel& model, int i) {
    TSurfaceRec* s = Surface(model, i);
    TVec3 p[4];
    if (!s || !DefiningPoints(model, *s, 0b1101, p)) return;
    TVec3* F = s->frame;
    F[0] = p[2] - p[0];
    // Refreshed on every call, so the parameter follows the points when they move.
    s->params[0] = sqrtl(Vec3Dot(F[0], F[0]));
    TVec3 n = Vec3Cross(F[0], p[3] - p[0]);
    F[2] = TVec3(0, 0, 1);
    // With n a unit vector perpendicular to F1, n x F1 has the length of F1. For F1 = (2, 0, 0)
    // and P3 - P0 = (1, 1, 0), n becomes (0, 0, 1) and F2 = (0, 2, 0).
    if (Vec3Normalize(n))
        F[1] = Vec3Cross(n, F[0]);
    else
        Vec3OrthoBasis(F[0], F[1], F[2], true);
}

void SetSphereCylinderCurveFrame(TFigureModel& model, int i) {
    TSurfaceRec* s = Surface(model, i);
    TVec3 p[4];
    if (!s || !DefiningPoints(model, *s, 0b1111, p)) return;
    TVec3* F = s->frame;
    F[2] = p[3] - p[2];
    F[0] = p[0] - p[1];
    // When P0 and P1 practically coincide there is no direction for F1, so both cross vectors come
    // from the axis alone.
    if (Vec3Dot(F[0], F[0]) >= EpsFine)
        F[1] = Vec3Cross(F[2], F[0]);
    else
        Vec3OrthoBasis(F[2], F[0], F[1], false);
    Vec3Normalize(F[0]);
    Vec3Normalize(F[1]);
    Vec3Normalize(F[2]);
}

void SetConicFrame(TFigureModel& model, int i) {
    TSurfaceRec* s = Surface(model, i);
    TVec3 p[4];
    if (!s || !DefiningPoints(model, *s, 0b1111, p)) return;
    s->frame[2] = p[1] - p[0];
    s->frame[0] = p[2] - p[0];
    s->frame[1] = p[3] - p[0];
}

void UpdateSurfaceFrame(TFigureModel& model, int i) {
    if (!model.IsSurfaceIndex(i)) return;
    const int kind = model.surfaces[i].kind;
    if (kind < 0) return;
    // The order of the tests matters: "kind <= 13" means 11 to 13 only because the lower kinds are
    // already taken. Kinds above 16 match nothing and keep their frame.
    if (kind < 3)
        SetAxialFrame(model, i);
    else if (kind < 6)
        SetSphereFrame(model, i);
    else if (kind == 6)
        SetDiscFrame(model, i);
    else if (kind == 7)
        SetLatitudeFrame(model, i);
    else if (kind == 8)
        SetMeridianFrame(model, i);
    else if (kind == 9 || kind == 15 || kind == 16)
        SetGreatCircleFrame(model, i);
    else if (kind == 10)
        SetSphereCylinderCurveFrame(model, i);
    else if (kind <= 13)
        SetConicFrame(model, i);
    else if (kind == 14)
        SetSpherePlaneCircleFrame(model, i);
}

void UpdateSurfaceFrames(TFigureModel& model) {
    for (int i = 0; i <= model.LastSurface(); ++i)
        if (model.surfaces[i].inUse) UpdateSurfaceFrame(model, i);
}

} // namespace kv
