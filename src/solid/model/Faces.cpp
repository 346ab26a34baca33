/*
 * Derives the plane of each face from its vertices' coordinates, and answers questions about faces
 * and the points they use. Planes are kept in the solid model under the same index as the figure's
 * faces, so they must be recomputed whenever a vertex moves. The update for a point does this by
 * scanning the faces and recomputing those that hold it. The other functions work on the figure
 * alone and leave the planes untouched.
 */
#include "solid/model/Faces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/LabelCode.h"
#include "solid/model/SpaceInline.h"

namespace kv {

namespace {

// Whether A, B, C span a plane: the sine of the angle at B above the kernel's
// fine tolerance, so that rounding in three nearly collinear points of any size
// never passes for a normal.
bool SpanningNormal(TVec3 A, TVec3 B, TVec3 C, TVec3& normal) {
    const TVec3 u = A - B, w = C - B;
    // Taken as w x u, the normal points to the side from which A, B, C run counterclockwise.
    const TVec3 n = space::Cross(w, u);
    const Real len2 = space::Dot(n, n);
    const Real scale2 = space::Dot(u, u) * space::Dot(w, w);
    // len2 / scale2 is the squared sine at B: perpendicular sides 1 and 2 give 4 / 4 = 1. The
    // negated comparisons also refuse NaN.
    if (!(len2 >= Eps * Eps) || !(len2 > EpsFine * EpsFine * scale2) || !std::isfinite(len2)) return false;
    normal = (1 / sqrtl(len2)) * n;
    return true;
}

} // namespace

void ComputeFacePlane(TSolidModel& model, int face) {
    const TFigureModel& m = *model.figure;
    if (face < 0 || face > m.LastFace() || face >= model.facePlanes.size()) return;
    const TFaceRec& f = m.faces[face];
    TPlaneRec& plane = model.facePlanes[face];
    // Cleared first, so a face that no longer spans a plane doesn't keep its old one.
    plane = TPlaneRec{};
    const int n = std::clamp<int>(f.count, 0, MaxFaceVertices);
    if (n < 3) return;
    // Tries consecutive triples, wrapping round (with n = 4, k = 3 takes vertices 3, 0, 1), until
    // one spans a plane.
    for (int k = 0; k < n; ++k) {
        const int16_t a = f.vertices[k], b = f.vertices[(k + 1) % n], c = f.vertices[(k + 2) % n];
        if (!m.IsPointIndex(a) || !m.IsPointIndex(b) || !m.IsPointIndex(c)) continue;
        TVec3 normal;
        if (!SpanningNormal(m.points3[a], m.points3[b], m.points3[c], normal)) continue;
        plane = TPlaneRec{normal.x, normal.y, normal.z, Vec3Dot(normal, m.points3[a])};
        return;
    }
}

void UpdateFacePlanesOfPoint(TSolidModel& model, int point) {
    const TFigureModel& m = *model.figure;
    for (int f = 0; f <= m.LastFace(); ++f)
        if (point < 0 || m.faces[f].IndexOf(static_cast<int16_t>(point)) >= 0) ComputeFacePlane(model, f);
}

int FaceFromLabels(TFigureModel& model, std::string_view text, TFaceRec& face) {
    // Each label may be followed by a list mark: room for both.
    constexpr int Capacity = 2 * MaxFaceVertices + 1;
    std::array<int16_t, Capacity + 1> parsed;
    const int last = model.ParseLabelList(text, parsed.data(), Capacity);
    std::array<int16_t, MaxFaceVertices> points;
    int n = 0;
    for (int i = 0; i <= last && n < MaxFaceVertices; ++i)
        if (parsed[static_cast<size_t>(i)] != LabelListMark)
            points[static_cast<size_t>(n++)] = parsed[static_cast<size_t>(i)];
    // On 0 the caller's face is left unchanged.
    if (n < 1 || !model.AllPointsDefined(n, points.data())) return 0;
    face.SetVertices(n, points.data());
    return n;
}

int16_t SolidPointNeeded(const TFigureModel& model, int point) {
    constexpr int16_t NeededByObject = 134, NeededByFace = 133;
    if (point < 0) return 0;
    for (int i = 0; i <= model.LastSurface(); ++i) {
        const TSurfaceRec& s = model.surfaces[i];
        if (!s.inUse) continue;
        // classWord serves as the last index to check: 1 covers points 0 and 1.
        const int last = std::clamp<int>(s.classWord, 0, 3);
        for (int k = 0; k <= last; ++k)
            if (s.points[k] == point) return NeededByObject;
    }
    // Objects were checked first, so a point used by both reports 134; hidden faces don't hold a
    // point.
    for (int f = 0; f <= model.LastFace(); ++f)
        if (model.faces[f].shown && model.faces[f].IndexOf(static_cast<int16_t>(point)) >= 0)
            return NeededByFace;
    return 0;
}

TVec3 FaceCentroid(const TFigureModel& model, const TFaceRec& face) {
    TVec3 sum;
    int n = 0;
    const int count = std::clamp<int>(face.count, 0, MaxFaceVertices);
    for (int k = 0; k < count; ++k) {
        if (!model.IsPointIndex(face.vertices[k])) continue;
        sum = sum + model.points3[face.vertices[k]];
        ++n;
    }
    // The mean of the vertices, not the centre of area; the origin when none is valid.
    return n > 0 ? (static_cast<Real>(1) / n) * sum : TVec3{};
}

} // namespace kv
