/*
 * Makes the images of a 3-D transformation or copy step. The moves change only the copied
 * positions of the selected points, so those copies must be filled beforehand.
 * CreateImagesOfSelection then turns them into points and uses the resulting point map to carry
 * over faces and curved objects. ReserveStepPoints comes last and needs the table ends that
 * CreateImagesOfSelection noted, so that later steps find their points at the same indices on a
 * replay.
 */
#include "solid/exec/SolidImages.h"

#include <algorithm>
#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/Transform.h"
#include "engine/model/Lookups.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/Faces.h"
#include "solid/model/Frames.h"

namespace kv {

namespace {

// Applies the move to the copies only; the figure's own points keep their positions. The 3-D copy
// table is prepared before it is indexed.
template <class Move> void MoveSelected(const TFigureModel& m, TImageWork& work, Move move) {
    work.Prepare3D();
    const int last = m.LastPoint();
    for (int i = 0; i <= last; ++i)
        if (m.selected[i]) move(work.copy3[i]);
}

int16_t ImageOf(const TImageWork& work, int16_t point) {
    // Answers -1 for an index outside the table and for a map that has not been set up, so callers
    // need only test for a negative result.
    return point >= 0 && point < MaxPoints && !work.imageOf.empty() ? work.imageOf[point] : int16_t{-1};
}

// Whether a face or curved object made after `since` names a point beyond `last`.
bool NamesPointBeyond(const TFaceRec& f, int last) {
    // The count is clamped so that a record with a bad one cannot lead the loop past the vertex
    // array.
    const int n = std::clamp<int>(f.count, 0, MaxFaceVertices);
    for (int k = 0; k < n; ++k)
        if (f.vertices[k] > last) return true;
    return false;
}
bool NamesPointBeyond(const TSurfaceRec& s, int last) {
    // Empty slots hold -1 and so never count as beyond last, which is at least -1 here.
    return std::any_of(std::begin(s.points), std::end(s.points), [last](int16_t p) { return p > last; });
}

} // namespace

void SetRotationMatrix(TSolidModel& model, TVec3 u, Real theta) {
    // The rows are those of cI + s[u]x + (1 - c)uu^T. For u = (0, 0, 1) and a quarter turn, c = 0,
    // s = 1 and k = 1, the rows are (0, -1, 0), (1, 0, 0) and (0, 0, 1), which take (1, 0, 0) to
    // (0, 1, 0). An axis that is not of unit length gives no rotation.
    const Real c = cosl(theta), s = sinl(theta), k = 1 - c;
    model.rotation[0] = TVec3(k * u.x * u.x + c, k * u.x * u.y - s * u.z, k * u.x * u.z + s * u.y);
    model.rotation[1] = TVec3(k * u.y * u.x + s * u.z, k * u.y * u.y + c, k * u.y * u.z - s * u.x);
    model.rotation[2] = TVec3(k * u.z * u.x - s * u.y, k * u.z * u.y + s * u.x, k * u.z * u.z + c);
}

void RotateVector(const TSolidModel& model, TVec3& v) {
    // All three products are formed from the old v before it is assigned; writing the components
    // one by one would mix old and new values.
    v = TVec3(Vec3Dot(model.rotation[0], v), Vec3Dot(model.rotation[1], v), Vec3Dot(model.rotation[2], v));
}

void TranslateImages(const TFigureModel& model, TImageWork& work, TVec3 v) {
    MoveSelected(model, work, [v](TVec3& x) { x = x + v; });
}

void DilateImages(const TFigureModel& model, TImageWork& work, TVec3 centre, Real k) {
    MoveSelected(model, work, [centre, k](TVec3& x) { x = centre + k * (x - centre); });
}

void RotateImages(TSolidModel& model, TImageWork& work, TVec3 centre, TVec3 u, Real theta) {
    // The matrix is set once for all points and stays in the model afterwards, replacing the one
    // that stood there.
    SetRotationMatrix(model, u, theta);
    MoveSelected(*model.figure, work, [&model, centre](TVec3& x) {
        TVec3 r = x - centre;
        RotateVector(model, r);
        x = centre + r;
    });
}

void ReflectImages(const TFigureModel& model, TImageWork& work, TVec3 P, TVec3 n) {
    // Twice the signed distance from the plane is taken off along n, which is right only for a
    // unit normal. With P and n both (0, 0, 1), a point at height 3 has distance 2 and lands at 3
    // - 4 = -1.
    MoveSelected(model, work, [P, n](TVec3& x) { x = x - (2 * Vec3Dot(x - P, n)) * n; });
}

bool CopyFaceRemapped(const TFigureModel& model, const TImageWork& work, int f, TFaceRec& out) {
    if (!model.IsFaceIndex(f) || !model.faces[f].shown) return false;
    const TFaceRec& face = model.faces[f];
    const int n = face.count;
    if (n < 0 || n > MaxFaceVertices) return false;
    // Starting from the whole record keeps the face's other attributes. The result goes to out
    // only at the end, so a failure leaves out untouched.
    TFaceRec copy = face;
    for (int k = 0; k < n; ++k) {
        const int16_t image = ImageOf(work, face.vertices[k]);
        if (image < 0) return false;
        copy.vertices[k] = image;
    }
    // The slot after the last vertex repeats the first to close the outline, and it still names an
    // original point. A triangle 4, 5, 6 with images 10, 11, 12 becomes 10, 11, 12, 10.
    if (n > 0) copy.vertices[n] = copy.vertices[0];
    out = copy;
    return true;
}

bool CopySurfaceRemapped(const TFigureModel& model, const TImageWork& work, int c, TSurfaceRec& out) {
    if (!model.IsSurfaceIndex(c) || !model.surfaces[c].inUse) return false;
    TSurfaceRec copy = model.surfaces[c];
    for (int16_t& p : copy.points) {
        if (p == -1) continue;
        const int16_t image = ImageOf(work, p);
        if (image < 0) return false;
        p = image;
    }
    out = copy;
    return true;
}

int16_t FindSurface(const TFigureModel& model, int16_t kind, const int16_t* points, int n,
                    const Real* param) {
    n = std::clamp(n, 0, 4);
    for (int i = 0; i <= model.LastSurface(); ++i) {
        const TSurfaceRec& s = model.surfaces[i];
        // The points must agree position by position, so the same points in another order do not
        // match. With n = 0 the kind alone decides.
        if (s.kind != kind || !std::equal(points, points + n, s.points)) continue;
        // Written as a negated comparison so that a parameter that is not a number counts as
        // different.
        if (param && !(fabsl(s.params[1] - *param) <= EpsFine)) continue;
        return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t CreateImagesOfSelection(TExecContext& ctx, int16_t type, bool reuse, int16_t group, int16_t hideFace,
                                TImageStart* start) {
    TFigureModel& m = ctx.model;
    // The ends are fixed before anything is added: the loops below run to them and so never make
    // images of this step's own images. The caller's start is set even when the step is then
    // refused.
    TImageStart ends{m.LastPoint(), m.LastFace(), m.LastSurface()};
    if (start) *start = ends;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    if (ends.points < 0) return 0;
    TSolidModel& model = hooks->Model();
    TImageWork& work = hooks->Images3D();
    std::fill(m.imageFlags.begin(), m.imageFlags.end(), uint8_t{0});
    // Entries left from an earlier step would let faces and curved objects be attached to the
    // wrong points.
    std::fill(work.imageOf.begin(), work.imageOf.end(), int16_t{-1});

    // Lack of room ends only the pass it occurs in. The later passes still run with the images
    // made so far, and the code is kept for the return.
    int16_t code = 0;
    if (reuse) hooks->BeginImages(m);
    for (int j = 0; j <= ends.points; ++j) {
        if (!m.selected[j]) continue;
        if (m.LastPoint() >= MaxPoints - 1) {
            code = CodeNoRoom;
            break;
        }
        const int16_t label = ImageLabelCode(m, m.attrs[j].labelCode, work.alwaysNextLabel);
        const int16_t image = hooks->AddImagePoint(ctx, static_cast<int16_t>(j), group, label, type, reuse);
        if (image < 0) {
            code = CodeNoRoom;
            break;
        }
        // A reused point is flagged just like a new one.
        m.imageFlags[image] = 1;
    }
    // The loop is left by break rather than return, so the grid is switched off on a failure too.
    // Without reuse this call changes nothing.
    hooks->EndImages();

    for (int f = 0; f <= ends.faces; ++f) {
        TFaceRec image;
        // Only faces up to the old end are searched for an equal one.
        if (!CopyFaceRemapped(m, work, f, image) || FindEqualFace(m, image, m.LastPoint(), ends.faces) >= 0)
            continue;
        const int16_t added = m.AddFace(image);
        if (added < 0) {
            code = CodeNoRoom;
            break;
        }
        ComputeFacePlane(model, added);
    }
    // This has to wait until the faces are copied: CopyFaceRemapped skips hidden faces, so hiding
    // it earlier would lose its image.
    if (hideFace >= 0 && m.IsFaceIndex(hideFace)) m.faces[hideFace].shown = 0;

    bool surfaceAdded = false;
    for (int c = 0; c <= ends.surfaces; ++c) {
        TSurfaceRec image;
        if (!CopySurfaceRemapped(m, work, c, image)) continue;
        if (m.AddSurface(image) < 0) {
            code = CodeNoRoom;
            break;
        }
        surfaceAdded = true;
    }
    // One update after the loop serves all the added objects.
    if (surfaceAdded) UpdateSurfaceFrames(m);
    return code;
}

void ReserveStepPoints(TExecContext& ctx, const TImageStart& start) {
    TFigureModel& m = ctx.model;
    TStep& step = ctx.step;
    if (ctx.firstExecution) {
        // This recorded index is what each replay brings the table back to.
        step.lastPoint = m.LastPoint();
        return;
    }
    // A stored count from a document is bounded: never below what stood before the
    // step, never past the table.
    const int target = std::clamp<int>(step.lastPoint, std::max<int>(start.points, -1), MaxPoints - 1);
    const int last = m.LastPoint();
    if (target < last) {
        // Faces and curved objects naming points about to be dropped are put out of sight first.
        // Starting after the old ends leaves those of earlier steps alone.
        for (int f = start.faces + 1; f <= m.LastFace(); ++f)
            if (f >= 0 && NamesPointBeyond(m.faces[f], target)) m.faces[f].shown = 0;
        for (int c = start.surfaces + 1; c <= m.LastSurface(); ++c)
            if (c >= 0 && NamesPointBeyond(m.surfaces[c], target)) m.surfaces[c].inUse = 0;
        for (int i = target + 1; i <= last; ++i)
            m.imageFlags[i] = 0;
        TSolidHooks* hooks = SolidHooksOf(ctx);
        if (hooks) {
            TImageWork& work = hooks->Images3D();
            // Map entries to dropped points are cleared, so that a later lookup does not return an
            // index past the table's end.
            for (int16_t& image : work.imageOf)
                if (image > target) image = -1;
        }
    }
    // The signed difference serves both ways: a recorded 20 with the table at 17 reserves 3
    // points, and with the table at 22 it passes -2 to drop two.
    if (target != last) m.ReserveObjects(target - last, 0, 0, 0, 0);
}

} // namespace kv
