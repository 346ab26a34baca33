#pragma once
// The local frames of curved objects: three vectors derived from an object's
// defining points, in which drawing, cutting, intersecting and hiding work. A frame
// is never stored: it is computed when the object is made, after its images are
// made, and after points moved.
//
// An object whose defining points (those its kind reads) are not all points of the
// table keeps its frame; frames of coincident points stay zero or unnormalised, and
// their users decide what such an object shows.

#include "engine/model/FigureModel.h"

namespace kv {

// Every object in use, by its kind; objects out of use keep their frames.
void UpdateSurfaceFrames(TFigureModel& model);
// The frame of object i by its kind; nothing for an index outside the table.
void UpdateSurfaceFrame(TFigureModel& model, int i);

// One routine per family (object index i):
// cylinder, frustum, cone; sphere family: F3 the unit direction P0 -> P1, F1 and F2
// the unit basis across it.
void SetAxialFrame(TFigureModel& model, int i);
void SetSphereFrame(TFigureModel& model, int i);
// Disc and sphere-plane circle: F3 = P1 - P0, F1 = P2 - P0, F2 = F3 x F1 given the
// length of the first parameter.
void SetDiscFrame(TFigureModel& model, int i);
void SetSpherePlaneCircleFrame(TFigureModel& model, int i);
// Latitude circle: F3 = P1 - P3 (towards the pole), F1, F2 across it with the length
// of the first parameter.
void SetLatitudeFrame(TFigureModel& model, int i);
// Meridian: F1 = P1 - P0, F2 = P2 - P0, F3 = (0, 0, 1).
void SetMeridianFrame(TFigureModel& model, int i);
// Great circle and its arcs: F1 = P2 - P0 (its length becomes the first parameter),
// F2 of the same length across F1 in the plane of P0, P2, P3, F3 = (0, 0, 1); for
// collinear P0, P2, P3 F2 and F3 from the scaled basis of F1.
void SetGreatCircleFrame(TFigureModel& model, int i);
// Sphere-cylinder curve: F3 = unit(P3 - P2), F1 = unit(P0 - P1), F2 = unit(F3 x F1).
void SetSphereCylinderCurveFrame(TFigureModel& model, int i);
// Conics: F3 = P1 - P0, F1 = P2 - P0, F2 = P3 - P0.
void SetConicFrame(TFigureModel& model, int i);

} // namespace kv
