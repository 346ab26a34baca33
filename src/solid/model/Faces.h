#pragma once
// The planes of the faces and a face typed as a label list.

#include <cstdint>
#include <string_view>

#include "engine/model/FigureModel.h"
#include "solid/model/SolidModel.h"

namespace kv {

// The plane of face i: the unit normal (C - B) x (A - B) of the first consecutive
// vertices A, B, C (taken round the face) that span a plane, and d = normal . A. A
// face with fewer than three vertices, or whose vertices all lie on one line, gets
// a zero normal, which users of the planes skip. Nothing for an index outside the
// faces.
void ComputeFacePlane(TSolidModel& model, int face);
// With p negative the planes of every face, otherwise of every face that has p
// among its vertices, shown or not.
void UpdateFacePlanesOfPoint(TSolidModel& model, int point);
// Whether a face plane has a normal.
inline bool HasNormal(const TPlaneRec& plane) {
    return plane.a != 0 || plane.b != 0 || plane.c != 0;
}

// The face of a typed label list: at most 24 points in the typed order, labels
// without a point skipped. The vertex count, or 0 (face untouched) when no point is
// named or one of them is undefined.
int FaceFromLabels(TFigureModel& model, std::string_view text, TFaceRec& face);

// Why point p may not be deleted: 134 ("necessário para a circunferência") when a
// curved object in use has it among its defining points (slots 0 up to its class
// word), 133 ("necessário para o segmento") when a shown face has it as a vertex, 0
// when it is free.
int16_t SolidPointNeeded(const TFigureModel& model, int point);

// The mean of the face's vertices; the origin for a face without valid vertices.
TVec3 FaceCentroid(const TFigureModel& model, const TFaceRec& face);

} // namespace kv
