#pragma once
// The images of the 3-D transformation and copy steps: the selected points' copies
// are moved (translation, dilation, rotation by the model's rotation matrix,
// reflection in a plane), then CreateImagesOfSelection makes image points, faces
// whose vertices are all selected and curved objects whose defining points are, and
// ReserveStepPoints keeps the step's point count the same at every replay.

#include <cstdint>

#include "engine/exec/ExecContext.h"
#include "engine/exec/ImageWork.h"
#include "solid/model/SolidModel.h"

namespace kv {

// --- the rotation matrix ---------------------------------------------------------------
// The rotation by theta about the unit axis u (not normalised here), counter-clockwise
// seen from the tip of u.
void SetRotationMatrix(TSolidModel& model, TVec3 u, Real theta);
// v := M v.
void RotateVector(const TSolidModel& model, TVec3& v);

// --- moves of the copies of the selected points 0..last --------------------------------
void TranslateImages(const TFigureModel& model, TImageWork& work, TVec3 v);
// X := C + k (X - C).
void DilateImages(const TFigureModel& model, TImageWork& work, TVec3 centre, Real k);
// Sets the rotation matrix, then X := C + M (X - C).
void RotateImages(TSolidModel& model, TImageWork& work, TVec3 centre, TVec3 u, Real theta);
// In the plane through P with unit normal n.
void ReflectImages(const TFigureModel& model, TImageWork& work, TVec3 P, TVec3 n);

// --- making the images -----------------------------------------------------------------
// The last indices of the tables before a step made its images.
struct TImageStart {
    int16_t points = -1, faces = -1, surfaces = -1;
};

// Images of the selected points (the label one more prime, else the next subscript,
// else the first free one; with reuse an existing point at the copy), then of each
// shown face whose vertices all have images unless a face made before has the same
// vertex set, then hides face `hideFace` (when >= 0), then images of the curved
// objects in use whose defining points all have images, whose frames are computed.
// What does not fit is left out: 0, or 4 ("sem mais espaço") when a point, a face or
// a curved object could not be made. `start` receives the tables' ends before.
int16_t CreateImagesOfSelection(TExecContext& ctx, int16_t type, bool reuse, int16_t group, int16_t hideFace,
                                TImageStart* start = nullptr);
// The image of shown face f through the map: false when f is not shown or not a face,
// or one of its vertices has no image.
bool CopyFaceRemapped(const TFigureModel& model, const TImageWork& work, int f, TFaceRec& out);
// The image of curved object c in use through the map (empty slots stay empty): false
// when it is out of use or a defining point has no image.
bool CopySurfaceRemapped(const TFigureModel& model, const TImageWork& work, int c, TSurfaceRec& out);
// The first curved object (in use or not) of the kind whose first n defining points
// are the listed ones and, with `param`, whose second parameter is within 1e-13 of
// it; -1 when none.
int16_t FindSurface(const TFigureModel& model, int16_t kind, const int16_t* points, int n,
                    const Real* param = nullptr);
// After a step made its images. First execution: the step records the last point
// index. Replay: the table is brought back to the recorded index (kept within the
// step's start and 7877): missing points are added undefined with the next free
// labels; surplus points are dropped, and faces this step made that name them are
// hidden, curved objects it made that name them go out of use.
void ReserveStepPoints(TExecContext& ctx, const TImageStart& start);

} // namespace kv
